/*
 * A dialog picks which of three template parts to print and writes the choices into vc() only on
 * Ok. PrintStandardToolButtonClick finds the template folder chosen in the main form and loads it
 * into the editor pages when the editor is idle. It then runs the dialog, shows a wait form while
 * printing, and gathers what to print from the editor pages. PrintTemplate prints the chosen parts
 * in order and stops at the first failure. Afterwards the main window is refreshed and locked
 * again whenever the editor is not idle.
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

// Shared opening of all three print titles; each title function adds the standard name and the
// name of its part.
const QString TitleStart = QStringLiteral("Szablon oceny ryzyka zawodowego na stanowisku ");

} // namespace

TVelmorPrintStandardForm::TVelmorPrintStandardForm(QWidget *parent)
    : VelmorDialog(parent, QStringLiteral("Wydruk szablonu"), PrintStandardHelpContext, 402, 122)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 6, 8, 8);
    outer->setSpacing(4);

    GroupBox1 = new QGroupBox(QStringLiteral(" Parametry wydruku "), this);
    auto *group = new QVBoxLayout(GroupBox1);
    group->setContentsMargins(8, 2, 8, 2);
    group->setSpacing(0);
    StandardPhase1ACheckBox =
        new QCheckBox(QStringLiteral("Drukuj przygotowanie do oceny "), GroupBox1);
    StandardPhase2CheckBox = new QCheckBox(
        QStringLiteral("Drukuj kartę pomiaru ryzyka zawodowego. Część I - Wymagania ogólne"),
        GroupBox1);
    StandardPhase3CheckBox = new QCheckBox(
        QStringLiteral("Drukuj kartę pomiaru ryzyka zawodowego. Część II - Zagrożenia"), GroupBox1);
    group->addWidget(StandardPhase1ACheckBox);
    group->addWidget(StandardPhase2CheckBox);
    group->addWidget(StandardPhase3CheckBox);
    outer->addWidget(GroupBox1);

    const StandardButtons buttons =
        makeStandardButtons(QStringLiteral("Rozpoczyna wydruk dokumentacji oceny ryzyka"),
                            QStringLiteral("Rezygnuje z wydruku dokumentacji oceny ryzyka"));
    HelpButton = buttons.help;
    OkButton = buttons.ok;
    CancelButton = buttons.cancel;
    connect(OkButton, &QPushButton::clicked, this, &TVelmorPrintStandardForm::OkButtonClick);
    outer->addLayout(buttons.row);
    spreadHelpContext();
}

void TVelmorPrintStandardForm::showEvent(QShowEvent *event)
{
    // The check boxes are reloaded from vc() each time the dialog is shown, so choices left by
    // Cancel are not kept.
    FormShow();
    VelmorDialog::showEvent(event);
}

void TVelmorPrintStandardForm::FormShow()
{
    const VelmorControl &s = vc();
    StandardPhase1ACheckBox->setChecked(s.StandardPhase1A);
    StandardPhase2CheckBox->setChecked(s.StandardPhase2);
    StandardPhase3CheckBox->setChecked(s.StandardPhase3);
}

void TVelmorPrintStandardForm::OkButtonClick()
{
    VelmorControl &s = vc();
    // The flags are written only here; Cancel leaves the stored choices unchanged.
    s.StandardPhase1A = StandardPhase1ACheckBox->isChecked();
    s.StandardPhase2 = StandardPhase2CheckBox->isChecked();
    s.StandardPhase3 = StandardPhase3CheckBox->isChecked();
    done(mrOk);
}

QString TemplateSheetTitle(const QString &standardName)
{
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

// The parts print as separate jobs in a fixed order: sheet, requirements, then hazards. If one
// fails, false is returned and the later parts are skipped, while earlier ones stay printed. With
// no part chosen the result is true.
bool PrintTemplate(const TemplatePrintContent &content)
{
    const VelmorControl &s = vc();
    if (s.StandardPhase1A) {
        QTextDocument empty;
        // Without a preparation sheet, an empty document is printed in its place.
        const QTextDocument &sheet = content.PreparationSheet ? *content.PreparationSheet : empty;
        if (!VelmorPrinter::PrintRichText(TemplateSheetTitle(content.StandardName), sheet))
            return false;
    }
    if (s.StandardPhase2) {
        // Each card table gets its own sink, so it goes out as its own print job.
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

void PrintStandardToolButtonClick(TVelmorMainForm *form)
{
    VelmorControl &s = vc();
    VelmorEditor *editor = form->Editor;
    const int index = form->StandardComboBox->currentIndex();
    // With no template chosen, only the UI refresh at the end runs.
    if (index >= 0) {
        const qint64 number = form->StandardComboBox->itemData(index).toLongLong();
        s.SourceFolder = StandardFolder(s.ProgramFolder, number);
        // The source and target folders are both set to the template folder.
        s.TargetFolder = s.SourceFolder;
        const bool idle = s.EditorMode == emIdle;
        // With an editor page open its content is printed as it stands; only an idle editor
        // is loaded with the template (a template folder holds no plan and no acquaintance
        // list, so those pages have nothing to take).
        if (idle) {
            QString name;
            LoadStandardName(s.SourceFolder, name);
            editor->EditorStandardEdit()->setText(name);
            editor->Description->ClearPage();
            DescriptionData description;
            LoadDescription(s.SourceFolder, description);
            editor->Description->SetData(description);
            RequirementRows requirements{RequirementRow()};
            LoadRequirements(s.SourceFolder, requirements);
            editor->Requirements->ClearPage();
            editor->Requirements->SetRows(requirements);
            MenaceRows menaces{MenaceRow()};
            LoadMenaces(s.SourceFolder, menaces);
            editor->Menaces->ClearPage();
            editor->Menaces->SetRows(menaces);
        }

        TVelmorPrintStandardForm dialog(form);
        // The wait form and printing run only when the dialog ends with mrOk.
        if (dialog.exec() == mrOk) {
            TVelmorAbortForm wait;
            wait.AbortText->setText(
                QStringLiteral("Trwa wydruk szablonu oceny ryzyka zawodowego."));
            wait.show();
            // Processing events lets the wait form paint before printing holds the event loop.
            QApplication::processEvents();

            // The sheet is read from the folder only into an idle editor: an open page may
            // hold changes not yet saved, and those are what the user sees and prints.
            if (s.StandardPhase1A && idle)
                editor->EditorRichEdit->LoadSheet(s.SourceFolder);
            TemplatePrintContent content;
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
    // This refresh runs on every path, including Cancel and an empty template list.
    form->UpdateMainUi();
    if (s.EditorMode != emIdle)
        form->LockMainUi();
    editor->UpdateOkButtons();
}

void InstallTemplatePrinting(TVelmorMainForm *form)
{
    // Using form as the connection context ends the connection when the form is destroyed, so the
    // captured pointer is never used after that.
    QObject::connect(form->action(MainCommand::PrintStandard), &QAction::triggered, form,
                     [form] { PrintStandardToolButtonClick(form); });
}
