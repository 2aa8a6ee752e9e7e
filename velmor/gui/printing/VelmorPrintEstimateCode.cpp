/*
 * Prints the risk-assessment documentation for one workstation assessment.
 * PrintEstimateSubMenuClick takes the selected assessment node and its workstation parent, loads
 * the pages into an idle editor, and lets TVelmorPrintForm set the PrintPhase switches. It then
 * gathers the editor pages' values into an EstimatePrintContent for PrintEstimate. printParts
 * walks the parts in a fixed order and stops at the first failed job, and PrintEstimate clears the
 * print caches afterwards whatever the outcome.
 */
#include "VelmorPrintEstimateCode.h"

#include "EditorRichEdit.h"
#include "PlanTables.h"
#include "ProjectStore.h"
#include "StoreNames.h"
#include "VelmorAbortCode.h"
#include "VelmorControlCode.h"
#include "VelmorEditorCode.h"
#include "VelmorMainCode.h"
#include "VelmorMessageBox.h"
#include "VelmorPageAcquaintance.h"
#include "VelmorPageDescription.h"
#include "VelmorPageMenaces.h"
#include "VelmorPagePlan.h"
#include "VelmorPagePreparation.h"
#include "VelmorPageRequirements.h"
#include "VelmorPrinter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace
{

constexpr int PrintEstimateHelpContext = 9400;

const QString TitleStart = QStringLiteral("Ocena ryzyka zawodowego na stanowisku ");

} // namespace

// Each addOption binds one box to one VelmorControl member in the order shown; finishLayout comes
// last so the button row sits below the boxes.
TVelmorPrintForm::TVelmorPrintForm(QWidget *parent)
    : VelmorPrintOptionsDialog(
          parent, QStringLiteral("Wydruk oceny ryzyka zawodowego na stanowisku pracy"), 402, 185)
{
    PrintPhase1CheckBox =
        addOption(QStringLiteral("Drukuj stronę tytułową"), &VelmorControl::PrintPhase1);
    PrintPhase1ACheckBox =
        addOption(QStringLiteral("Drukuj przygotowanie do oceny "), &VelmorControl::PrintPhase1A);
    PrintPhase2CheckBox = addOption(
        QStringLiteral("Drukuj kartę pomiaru ryzyka zawodowego. Część I - Wymagania ogólne"),
        &VelmorControl::PrintPhase2);
    PrintPhase3CheckBox =
        addOption(QStringLiteral("Drukuj kartę pomiaru ryzyka zawodowego. Część II - Zagrożenia"),
                  &VelmorControl::PrintPhase3);
    PrintPhase4CheckBox = addOption(QStringLiteral("Drukuj sumaryczną kategorię ryzyka zawodowego"),
                                    &VelmorControl::PrintPhase4);
    PrintPhase5CheckBox =
        addOption(QStringLiteral("Drukuj plan działań korygujących i/lub zapobiegawczych"),
                  &VelmorControl::PrintPhase5);
    PrintPhase6CheckBox =
        addOption(QStringLiteral("Drukuj dokument zapoznania pracowników z oceną ryzyka"),
                  &VelmorControl::PrintPhase6);
    finishLayout();
}

// For example, workstation "Spawacz" with EstimatePart::Title gives "Ocena ryzyka zawodowego na
// stanowisku Spawacz - Strona tytułowa."; the suffix literals are UTF-8, decoded by fromUtf8 to
// keep the Polish letters.
QString EstimateJobTitle(const QString &positionName, EstimatePart part)
{
    const char *suffix = "";
    switch (part) {
    case EstimatePart::Title:
        suffix = " - Strona tytułowa.";
        break;
    case EstimatePart::Preparation:
        suffix = " - Strona przygotowania do oceny.";
        break;
    case EstimatePart::Requirements:
        suffix = " - Karta pomiaru ryzyka zawodowego. Część I - wymagania ogólne.";
        break;
    case EstimatePart::Menaces:
        suffix = " - Karta pomiaru ryzyka zawodowego. Część II - zagrożenia.";
        break;
    case EstimatePart::Category:
        suffix = " - Sumaryczna kategoria ryzyka zawodowego.";
        break;
    case EstimatePart::Plan:
        suffix = " - Plan działań korygujących i/lub zapobiegawczych.";
        break;
    case EstimatePart::Acquaintance:
        suffix = " - Zapoznanie pracowników z oceną ryzyka.";
        break;
    }
    return TitleStart + positionName + QString::fromUtf8(suffix);
}

namespace
{

// One page as a job of its own, with the credit line at its foot when PrintHalvek is on.
template <typename Draw> bool printPage(PrinterJobSink &sink, const QString &title, Draw draw)
{
    // A null painter means the job could not be started: nothing is drawn and EndJob is not
    // called.
    QPainter *painter = sink.BeginJob(title);
    if (!painter)
        return false;
    PrintCanvas canvas(*painter);
    draw(canvas);
    // The credit line is drawn after the page's own content, within the same job.
    if (vc().PrintHalvek)
        PrintCreditLine(canvas);
    return sink.EndJob();
}

bool printParts(const EstimatePrintContent &content)
{
    const VelmorControl &s = vc();
    const QString &name = content.PositionName;
    // One portrait sink serves every portrait part; the plan gets a landscape sink of its own
    // below.
    PrinterJobSink portrait;
    if (s.PrintPhase1) {
        // The title page's dates are taken from the assessment node's text.
        const TitlePageDates dates = TitlePageDatesOf(content.NodeText);
        if (!printPage(portrait, EstimateJobTitle(name, EstimatePart::Title),
                       [&](PrintCanvas &c) { PrintTitlePage(c, name, dates); }))
            return false;
    }
    if (s.PrintPhase1A) {
        // A null sheet prints as an empty document; the sheet goes through PrintRichText as one
        // job rather than through the sink.
        QTextDocument empty;
        const QTextDocument &sheet = content.PreparationSheet ? *content.PreparationSheet : empty;
        if (!VelmorPrinter::PrintRichText(EstimateJobTitle(name, EstimatePart::Preparation), sheet))
            return false;
    }
    if (s.PrintPhase2) {
        // The description pages and the requirements card share one title; a failed description
        // skips the card and everything after it.
        const QString title = EstimateJobTitle(name, EstimatePart::Requirements);
        if (!PrintDescriptionPages(portrait, title, name, content.Description, s.PrintHalvek))
            return false;
        if (!PrintCardTable(portrait, title, RequirementCardStyle(true),
                            CardRowsOf(content.Requirements), s.PrintHalvek))
            return false;
    }
    if (s.PrintPhase3) {
        if (!PrintCardTable(portrait, EstimateJobTitle(name, EstimatePart::Menaces),
                            MenaceCardStyle(true), CardRowsOf(content.Menaces), s.PrintHalvek))
            return false;
    }
    if (s.PrintPhase4) {
        // The summary category is computed from both the requirement and the menace rows.
        const SummaryValues values = SummaryValuesOf(content.Requirements, content.Menaces);
        if (!printPage(portrait, EstimateJobTitle(name, EstimatePart::Category),
                       [&](PrintCanvas &c) { PrintCategoryPage(c, name, values); }))
            return false;
    }
    if (s.PrintPhase5) {
        // The landscape sink exists only while the plan is printed.
        PrinterJobSink landscape(QPageLayout::Landscape);
        if (!PrintPlanPages(landscape, EstimateJobTitle(name, EstimatePart::Plan), content.Plan,
                            s.PrintHalvek))
            return false;
    }
    if (s.PrintPhase6) {
        if (!PrintAcquaintancePages(portrait, EstimateJobTitle(name, EstimatePart::Acquaintance),
                                    name, content.Risk.Measures, content.Risk.Persons,
                                    s.PrintHalvek))
            return false;
    }
    return true;
}

} // namespace

// Caches are cleared after a failed part too, not just after a full printout.
bool PrintEstimate(const EstimatePrintContent &content)
{
    const bool printed = printParts(content);
    ClearPrintCaches();
    return printed;
}

void PrintEstimateSubMenuClick(TVelmorMainForm *form)
{
    // While a printout runs, the command returns at once, without even refreshing the window.
    if (VelmorPrinter::Busy())
        return;
    VelmorControl &s = vc();
    VelmorEditor *editor = form->Editor;
    QTreeWidgetItem *node = form->SelectedNode();
    // Only an assessment node with a parent is printed; the parent's data gives the workstation
    // number and the node's own data gives the assessment number. Any other selection prints
    // nothing, but still reaches the refresh at the end.
    if (node && TVelmorMainForm::IsKind(node, nkEstimate) && node->parent()) {
        const qint32 position = TreeNodeData(TVelmorMainForm::NodeData(node->parent())).number();
        const qint32 estimate = TreeNodeData(TVelmorMainForm::NodeData(node)).number();
        // The workstation record is read into the form's CurrentPosition before the assessment
        // folder is set.
        LoadPosition(s.ProjectFolder, position, form->CurrentPosition);
        s.SourceFolder = EstimateFolder(s.ProjectFolder, position, estimate);
        s.TargetFolder = s.SourceFolder;
        // Captured before the dialog opens, so the sheet decision below uses the mode the command
        // started in.
        const bool idle = s.EditorMode == emIdle;
        // With an editor page open its content is printed as it stands.
        if (idle)
            editor->LoadPagesFromFolder(s.SourceFolder, true);

        TVelmorPrintForm dialog(form);
        // Cancel prints nothing and leaves the stored choices as they were.
        if (dialog.exec() == mrOk) {
            // Held until the end of this block, across the whole printout and the hiding of the
            // wait window.
            const VelmorPrinter::PrintoutScope printing;
            TVelmorAbortForm wait;
            wait.AbortText->setText(
                QStringLiteral("Trwa wydruk dokumentacji oceny ryzyka zawodowego."));
            wait.show();
            // Lets the wait window paint before the printing takes over the event loop.
            QApplication::processEvents();

            // The sheet is read from the folder only into an idle editor: an open page may hold
            // changes not yet saved, and those are what the user sees and prints. A folder
            // without a sheet prints an empty one, never the sheet of an earlier assessment.
            if (s.PrintPhase1A && idle)
                editor->EditorRichEdit->LoadSheet(s.SourceFolder);
            EstimatePrintContent content;
            // Every value comes from the editor's pages, so an open page prints with its unsaved
            // edits.
            content.PositionName = editor->EditorStandardEdit()->text();
            content.NodeText = node->text(0);
            content.PreparationSheet = editor->EditorRichEdit->EditorRichEdit->document();
            content.Description = editor->Description->Data();
            content.Requirements = editor->Requirements->Rows();
            content.Menaces = editor->Menaces->Rows();
            content.Plan = editor->Plan->Rows();
            content.Risk = editor->Acquaintance->Data();
            // The content points at the editor's document, which lives on after this call.
            const bool printed = PrintEstimate(content);
            wait.hide();
            if (!printed)
                ShowWarning(QStringLiteral("Wydruk oceny nie powiódł się."),
                            PrintEstimateHelpContext);
        }
    }
    // Runs after any outcome: the window is refreshed and locked again when an editor page is
    // open.
    form->UpdateMainUi();
    if (s.EditorMode != emIdle)
        form->LockMainUi();
    editor->UpdateOkButtons();
}

void InstallEstimatePrinting(TVelmorMainForm *form)
{
    // The form is the connection's context, so the binding ends when the form is destroyed.
    QObject::connect(form->action(MainCommand::PrintEstimate), &QAction::triggered, form,
                     [form] { PrintEstimateSubMenuClick(form); });
}
