/*
 * Prints a template's documentation: up to three parts, the preparation sheet, the requirements
 * card and the menaces card, chosen in TVelmorPrintStandardForm through StandardPhase1A to
 * StandardPhase3. PrintStandardToolButtonClick takes the template number from the template list
 * and loads an idle editor from its folder. It then gathers the editor's values into
 * TemplatePrintContent for PrintTemplate, which stops at the first failed part and clears the
 * print caches afterwards.
 */
#include "VelmorPrintStandardCode.h"

#include "CardTables.h"
#include "EditorRichEdit.h"
#include "FolderFiles.h"
#include "StoreNames.h"
#include "VelmorAbortCode.h"
#include "VelmorControlCode.h"
#include "VelmorEditorCode.h"
#include "VelmorMainCode.h"
#include "VelmorMessageBox.h"
#include "VelmorPageDescription.h"
#include "VelmorPageMenaces.h"
#include "VelmorPagePreparation.h"
#include "VelmorPageRequirements.h"
#include "VelmorPrinter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include <memory>

namespace
{

constexpr int PrintStandardHelpContext = 9400;

const QString TitleStart = QStringLiteral("Szablon oceny ryzyka zawodowego na stanowisku ");

} // namespace

TVelmorPrintStandardForm::TVelmorPrintStandardForm(QWidget *parent)
    : VelmorPrintOptionsDialog(parent, QStringLiteral("Wydruk szablonu"), 402, 122)
{
    // Three choices only; the template dialog offers no title page, summary, plan or acquaintance
    // part.
    StandardPhase1ACheckBox = addOption(QStringLiteral("Drukuj przygotowanie do oceny "),
                                        &VelmorControl::StandardPhase1A);
    StandardPhase2CheckBox = addOption(
        QStringLiteral("Drukuj kartę pomiaru ryzyka zawodowego. Część I - Wymagania ogólne"),
        &VelmorControl::StandardPhase2);
    StandardPhase3CheckBox =
        addOption(QStringLiteral("Drukuj kartę pomiaru ryzyka zawodowego. Część II - Zagrożenia"),
                  &VelmorControl::StandardPhase3);
    finishLayout();
}

QString TemplateSheetTitle(const QString &standardName)
{
    // For example, template "Spawacz" gives "Szablon oceny ryzyka zawodowego na stanowisku Spawacz
    // - Strona przygotowania do oceny."
    return TitleStart + standardName + QStringLiteral(" - Strona przygotowania do oceny.");
}

QString TemplateRequirementTitle(const QString &standardName)
{
    return TitleStart + standardName +
           QStringLiteral(" - Karta pomiaru ryzyka zawodowego. Część I - wymagania ogólne.");
}

QString TemplateMenaceTitle(const QString &standardName)
{
    return TitleStart + standardName +
           QStringLiteral(" - Karta pomiaru ryzyka zawodowego. Część II - zagrożenia.");
}

namespace
{

bool printParts(const TemplatePrintContent &content)
{
    const VelmorControl &s = vc();
    if (s.StandardPhase1A) {
        QTextDocument empty;
        // A null sheet prints as an empty document, as one rich-text job.
        const QTextDocument &sheet = content.PreparationSheet ? *content.PreparationSheet : empty;
        if (!VelmorPrinter::PrintRichText(TemplateSheetTitle(content.StandardName), sheet))
            return false;
    }
    if (s.StandardPhase2) {
        // Each card table gets a fresh default sink of its own.
        PrinterJobSink sink;
        if (!PrintCardTable(sink, TemplateRequirementTitle(content.StandardName),
                            RequirementCardStyle(false), CardRowsOf(content.Requirements),
                            s.PrintHalvek))
            return false;
    }
    if (s.StandardPhase3) {
        PrinterJobSink sink;
        if (!PrintCardTable(sink, TemplateMenaceTitle(content.StandardName), MenaceCardStyle(false),
                            CardRowsOf(content.Menaces), s.PrintHalvek))
            return false;
    }
    return true;
}

} // namespace

// Caches are cleared after a failed part too.
bool PrintTemplate(const TemplatePrintContent &content)
{
    const bool printed = printParts(content);
    ClearPrintCaches();
    return printed;
}

void PrintStandardToolButtonClick(TVelmorMainForm *form)
{
    // While a printout runs, the command returns at once, without refreshing the window.
    if (VelmorPrinter::Busy())
        return;
    VelmorControl &s = vc();
    VelmorEditor *editor = form->Editor;
    const int index = form->StandardComboBox->currentIndex();
    // With no template chosen nothing is loaded or printed, but the window is still refreshed at
    // the end.
    if (index >= 0) {
        // The template's number is read from the chosen entry's item data and gives its folder
        // under ProgramFolder.
        const qint64 number = form->StandardComboBox->itemData(index).toLongLong();
        s.SourceFolder = StandardFolder(s.ProgramFolder, number);
        s.TargetFolder = s.SourceFolder;
        // Captured before the dialog opens, so the sheet decision below uses the mode the command
        // started in.
        const bool idle = s.EditorMode == emIdle;
        // With an editor page open its content is printed as it stands; only an idle editor
        // is loaded with the template (a template folder holds no plan and no acquaintance
        // list, so those pages have nothing to take).
        if (idle)
            editor->LoadPagesFromFolder(s.SourceFolder, false);

        TVelmorPrintStandardForm dialog(form);
        // Cancel prints nothing and leaves the stored choices unchanged.
        if (dialog.exec() == mrOk) {
            // Held until the end of this block, across the whole printout.
            const VelmorPrinter::PrintoutScope printing;
            TVelmorAbortForm wait;
            wait.AbortText->setText(
                QStringLiteral("Trwa wydruk szablonu oceny ryzyka zawodowego."));
            wait.show();
            // Lets the wait window paint before the printing takes over the event loop.
            QApplication::processEvents();

            // The sheet is read from the folder only into an idle editor: an open page may
            // hold changes not yet saved, and those are what the user sees and prints.
            if (s.StandardPhase1A && idle)
                editor->EditorRichEdit->LoadSheet(s.SourceFolder);
            TemplatePrintContent content;
            // The values come from the editor's pages, so an open page prints with its unsaved
            // edits.
            content.StandardName = editor->EditorStandardEdit()->text();
            content.PreparationSheet = editor->EditorRichEdit->EditorRichEdit->document();
            content.Requirements = editor->Requirements->Rows();
            content.Menaces = editor->Menaces->Rows();
            const bool printed = PrintTemplate(content);
            wait.hide();
            if (!printed)
                ShowWarning(QStringLiteral("Wydruk szablonu nie powiódł się."),
                            PrintStandardHelpContext);
        }
    }
    // Runs after any outcome: the window is refreshed and locked again when an editor page is
    // open.
    form->UpdateMainUi();
    if (s.EditorMode != emIdle)
        form->LockMainUi();
    editor->UpdateOkButtons();
}

void InstallTemplatePrinting(TVelmorMainForm *form)
{
    // The form is the connection's context, so the binding ends with the form.
    QObject::connect(form->action(MainCommand::PrintStandard), &QAction::triggered, form,
                     [form] { PrintStandardToolButtonClick(form); });
}
