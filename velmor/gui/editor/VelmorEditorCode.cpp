/*
 * Runs the editor of the main form, a stacked page control holding a start page and one frame per
 * editor page, from the page numbered PageEditor to PageRisk. The constructor builds the frames
 * and their bodies, connects every button and menu command, and hands the form callbacks for
 * saving, layout and the table timer. PrepareEditor sets vc().EditorMode first, then clears and
 * loads each page from vc().SourceFolder, and finally clears EditorLoading so that UpdateOkButtons
 * may judge whether Ok can be pressed. Next and Previous walk the pages by mode, Ok saves through
 * SaveEditorPages into vc().TargetFolder, and Cancel clears the pages and takes away a folder or
 * node made for a new item. Both Ok and Cancel end in closeEditor, which returns the mode to
 * emIdle.
 */
#include "VelmorEditorCode.h"

#include "Cp1250Input.h"
#include "EditorLayout.h"
#include "FolderFiles.h"
#include "PageLook.h"
#include "RiskRules.h"
#include "StoreNames.h"
#include "VelmorControlCode.h"
#include "VelmorEditorDates.h"
#include "VelmorEditorFrame.h"
#include "VelmorEstimateCommands.h"
#include "VelmorHelp.h"
#include "VelmorMainCode.h"
#include "VelmorMessageBox.h"
#include "VelmorPageAcquaintance.h"
#include "VelmorPageDescription.h"
#include "VelmorPageMenaces.h"
#include "VelmorPagePlan.h"
#include "VelmorPagePreparation.h"
#include "VelmorPageRequirements.h"
#include "VelmorPageTable.h"
#include "VelmorStandardCommands.h"
#include "VelmorText.h"
#include "WrappedGrid.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

// The page numbers.
using namespace EditorLayout;

namespace
{

// A page's help context is this base plus ten times its page number, so the frame numbered 3 gets
// 8330.
constexpr int PageHelpBase = 8300;
// Used for the start page and for any index at or below PageStart.
constexpr int StartPageHelp = 2000;
// Set in the constructor and set again by every LayoutPass if something changed it.
constexpr int MinimumEditorWidth = 600;

// Shown on every frame while UpdateOkButtons refuses the name in an editable mode.
const QString NameRefusalText =
    QStringLiteral("Nazwa stanowiska nie może zawierać tabulatora ani podziału wiersza.");

// Shared by the description page and the requirement page.
const QString CardPartOneTitle =
    QStringLiteral("Karta pomiaru ryzyka zawodowego. Część I - wymagania ogólne.");

// Both new-template modes share one title; any other mode, such as emIdle, gives an empty string,
// which leaves the frames' name labels blank.
QString modeTitle(qint32 mode)
{
    switch (mode) {
    case emNewStandard:
    case emNewFromStandard:
        return QStringLiteral("Nowy szablon oceny ryzyka zawodowego na stanowisku.");
    case emViewStandard:
        return QStringLiteral("Podgląd szablonu oceny ryzyka zawodowego na stanowisku.");
    case emCorectStandard:
        return QStringLiteral("Korekta szablonu oceny ryzyka zawodowego na stanowisku.");
    case emNewEstimate:
        return QStringLiteral("Nowa ocena ryzyka zawodowego na stanowisku.");
    case emViewEstimate:
        return QStringLiteral("Podgląd oceny ryzyka zawodowego na stanowisku.");
    case emCorectEstimate:
        return QStringLiteral("Korekta oceny ryzyka zawodowego na stanowisku.");
    default:
        return QString();
    }
}

// Pages without a case here get an empty body label.
QString pageTitle(int page)
{
    switch (page) {
    case EditorLayout::PageEditor:
        return QStringLiteral("Przygotowanie do oceny stanowiska.");
    case EditorLayout::PageDescription:
    case EditorLayout::PageRequirement:
        return CardPartOneTitle;
    case EditorLayout::PageMenace:
        return QStringLiteral("Karta pomiaru ryzyka zawodowego. Część II - zagrożenia.");
    case EditorLayout::PageTable:
        return QStringLiteral("Sumaryczna kategoria ryzyka zawodowego.");
    case EditorLayout::PagePlan:
        return QStringLiteral("Plan działań korygujących i/lub zapobiegwaczych.");
    case EditorLayout::PageRisk:
        return QStringLiteral("Zapoznanie pracowników z oceną ryzyka.");
    default:
        return QString();
    }
}

// The three estimate modes; they decide whether the dates are shown and where closeEditor puts the
// focus.
bool isAssessmentMode(qint32 mode)
{
    return mode == emNewEstimate || mode == emViewEstimate || mode == emCorectEstimate;
}

} // namespace

// startGeometry is built from the form's start page, and LayoutPass applies a start layout to it
// for each size of the page control.
VelmorEditor::VelmorEditor(TVelmorMainForm *mainForm)
    : QObject(mainForm), form(mainForm), startGeometry(mainForm->VelmorPageStart)
{
    buildPages();
    StandardCommands = new VelmorStandardCommands(form, this);
    EstimateCommands = new VelmorEstimateCommands(form, this);
    connectCommands();
    form->EstimatePanel->setMinimumWidth(MinimumEditorWidth);
    form->VelmorPageControl->setContentsMargins(EditorLayout::PageBorder, EditorLayout::PageBorder,
                                                EditorLayout::PageBorder, EditorLayout::PageBorder);
    // The form reaches saving, layout and the table timer only through these callbacks, which all
    // act on this editor.
    form->saveEditorPages = [this] { return SaveEditorPages(); };
    form->layoutPass = [this] { LayoutPass(); };
    form->tableTick = [this] { TableTick(); };
    SummaryInformationHook() = [](const QString &text, int context) {
        ShowInformation(text, context);
    };
}

// Each frame is inserted at its own page number, so the stack's index of a frame is its page
// number; CurrentPage and showPage rely on that.
void VelmorEditor::buildPages()
{
    QStackedWidget *stack = form->VelmorPageControl;
    for (int i = PageEditor; i <= PageRisk; ++i) {
        auto *frame = new EditorPageFrame(i, stack);
        frame->BodyLabel->setText(pageTitle(i));
        // For example, the frame numbered 2 gets help context 8300 + 20 = 8320.
        VelmorHelp::SetContext(frame, PageHelpBase + 10 * i);
        pages[size_t(i)] = frame;
        stack->insertWidget(i, frame);

        // The name edit of each frame feeds EditorStandardEditChange, which copies the text into
        // all the other frames.
        QLineEdit *edit = frame->StandardEdit;
        connect(edit, &QLineEdit::textChanged, this,
                [this, edit] { EditorStandardEditChange(edit); });
        connect(frame->HelpButton, &QPushButton::clicked, this,
                &VelmorEditor::EditorHelpButtonClick);
        connect(frame->OkButton, &QPushButton::clicked, this, &VelmorEditor::EditorOkButtonClick);
        connect(frame->CancelButton, &QPushButton::clicked, this,
                &VelmorEditor::EditorCancelButtonClick);
        // Some frames have no Previous or No Next button, so those are connected only where the
        // pointer is set.
        if (frame->PreviousButton)
            connect(frame->PreviousButton, &QPushButton::clicked, this,
                    &VelmorEditor::EditorPreviousButtonClick);
        if (frame->NextButton)
            connect(frame->NextButton, &QPushButton::clicked, this,
                    &VelmorEditor::EditorNextButtonClick);
    }

    // Page 1: the two dates of an assessment, in the top panel below the name.
    QWidget *top = pages[PageEditor]->TopPanel;
    EditorDateLabel1 = new QLabel(QStringLiteral("Data oceny"), top);
    EditorDateLabel2 = new QLabel(QStringLiteral("Data następnej oceny"), top);
    EditorDateLabel1->setObjectName(QStringLiteral("EditorDateLabel1"));
    EditorDateLabel2->setObjectName(QStringLiteral("EditorDateLabel2"));
    EditorDateEdit1 = new QLineEdit(top);
    EditorDateEdit2 = new QLineEdit(top);
    EditorDateEdit1->setObjectName(QStringLiteral("EditorDateEdit1"));
    EditorDateEdit2->setObjectName(QStringLiteral("EditorDateEdit2"));
    // Ten characters is exactly the length of a date in the form dd-mm-rrrr.
    for (QLineEdit *edit : {EditorDateEdit1, EditorDateEdit2}) {
        edit->setMaxLength(10);
        edit->setValidator(new Cp1250Validator(edit));
        edit->setPlaceholderText(QStringLiteral("dd-mm-rrrr"));
        // A date change goes through the same handler as the name, which mirrors the name again
        // and refreshes the tool buttons.
        connect(edit, &QLineEdit::textChanged, this,
                [this, edit] { EditorStandardEditChange(edit); });
    }

    EditorRichEdit = new EditorSheetPage;
    EditorRichEdit->setObjectName(QStringLiteral("VelmorPageEditorBody"));
    pages[PageEditor]->setBody(EditorRichEdit);
    // Tab order of page 1: the name, the two dates, the sheet.
    QWidget::setTabOrder(EditorStandardEdit(), EditorDateEdit1);
    QWidget::setTabOrder(EditorDateEdit1, EditorDateEdit2);
    QWidget::setTabOrder(EditorDateEdit2, EditorRichEdit);
    // A change in the sheet makes the editor check again whether Ok may be enabled.
    connect(EditorRichEdit, &EditorSheetPage::UpdateOkButtons, this,
            &VelmorEditor::UpdateOkButtons);

    Description = new VelmorPageDescription;
    pages[PageDescription]->setBody(Description);

    Requirements = new EditorRequirementPage;
    pages[PageRequirement]->setBody(Requirements);
    connect(Requirements, &EditorRequirementPage::ButtonsUpdated, this,
            &VelmorEditor::UpdateOkButtons);

    Menaces = new EditorMenacePage;
    pages[PageMenace]->setBody(Menaces);
    connect(Menaces, &EditorMenacePage::ButtonsUpdated, this, &VelmorEditor::UpdateOkButtons);

    Table = new EditorTablePage;
    pages[PageTable]->setBody(Table);

    Plan = new EditorPlanPage;
    pages[PagePlan]->setBody(Plan);
    connect(Plan, &EditorPlanPage::ButtonsUpdated, this, &VelmorEditor::UpdateOkButtons);

    // The acquaintance page is given the form's person combo box.
    Acquaintance = new VelmorPageAcquaintance(form->PersonComboBox);
    pages[PageRisk]->setBody(Acquaintance);
    connect(Acquaintance, &VelmorPageAcquaintance::ButtonsUpdated, this,
            &VelmorEditor::UpdateOkButtons);

    // Ok is the editor's default button: Enter in a one-line field of a page presses it when
    // it is enabled (the spin box's text counts too).
    for (int i = PageEditor; i <= PageRisk; ++i) {
        // findChildren runs after every body has been set, so the fields of the bodies are
        // included as well as the frame's own.
        EditorPageFrame *frame = pages[size_t(i)];
        for (QLineEdit *edit : frame->findChildren<QLineEdit *>())
            connect(edit, &QLineEdit::returnPressed, frame->OkButton, [frame] {
                // Both checks apply: a disabled Ok does nothing, and a frame that is not visible
                // does not answer Enter.
                if (frame->OkButton->isEnabled() && frame->isVisible())
                    frame->OkButton->click();
            });
    }
}

// Routes each main menu command to the standard or estimate command object; both objects must
// exist, which is why the constructor creates them before calling this.
void VelmorEditor::connectCommands()
{
    // Generic lambda: target and handler may belong to either command class.
    auto bind = [this](MainCommand command, auto *target, auto handler) {
        connect(form->action(command), &QAction::triggered, target, handler);
    };
    bind(MainCommand::NewStandard, StandardCommands,
         &VelmorStandardCommands::NewStandardSubMenuClick);
    bind(MainCommand::NewFromStandard, StandardCommands,
         &VelmorStandardCommands::NewFromStandardSubMenuClick);
    bind(MainCommand::ViewStandard, StandardCommands,
         &VelmorStandardCommands::ViewStandardSubMenuClick);
    bind(MainCommand::CorectStandard, StandardCommands,
         &VelmorStandardCommands::CorectStandardSubMenuClick);
    bind(MainCommand::DeleteStandard, StandardCommands,
         &VelmorStandardCommands::DeleteStandardSubMenuClick);
    bind(MainCommand::NewEstimate, EstimateCommands,
         &VelmorEstimateCommands::NewEstimateSubMenuClick);
    bind(MainCommand::ViewEstimate, EstimateCommands,
         &VelmorEstimateCommands::ViewEstimateSubMenuClick);
    bind(MainCommand::CorectEstimate, EstimateCommands,
         &VelmorEstimateCommands::CorectEstimateSubMenuClick);
    bind(MainCommand::DeleteEstimate, EstimateCommands,
         &VelmorEstimateCommands::DeleteEstimateSubMenuClick);
}

// Page 1's name edit is the copy that is read; the other frames mirror it.
QLineEdit *VelmorEditor::EditorStandardEdit() const
{
    return pages[PageEditor]->StandardEdit;
}

int VelmorEditor::CurrentPage() const
{
    return form->VelmorPageControl->currentIndex();
}

void VelmorEditor::showPage(int index)
{
    form->VelmorPageControl->setCurrentIndex(index);
}

void VelmorEditor::SetCreatedItem(const QString &folder, QTreeWidgetItem *node)
{
    createdFolder = folder;
    createdNode = node;
}

// Resets every page for the mode and, in every mode except emNewStandard, loads it from
// vc().SourceFolder.
void VelmorEditor::PrepareEditor(qint32 mode)
{
    VelmorControl &s = vc();
    s.EditorMode = mode;
    // Only the new-item modes own a folder (and a node) that Cancel may take away again.
    if (mode != emNewStandard && mode != emNewFromStandard && mode != emNewEstimate)
        SetCreatedItem(QString());
    // In view modes every page is read-only; loads is true for all modes except emNewStandard.
    const bool readOnly = IsViewMode(mode);
    const bool loads = mode != emNewStandard;
    const bool assessment = isAssessmentMode(mode);
    const QString source = s.SourceFolder;
    const QString title = modeTitle(mode);

    for (int i = PageEditor; i <= PageRisk; ++i) {
        pages[size_t(i)]->NameLabel->setText(title);
        PageLook::SetEditReadOnly(pages[size_t(i)]->StandardEdit, readOnly);
    }

    // Page 1: the sheet, the name and the dates.
    EditorDateEdit1->clear();
    EditorDateEdit2->clear();
    EditorRichEdit->ClearSheet();
    // A sheet that cannot be read opens as far as it could be read, or empty.
    if (loads)
        EditorRichEdit->LoadSheet(source);
    EditorRichEdit->SetModified(false);
    EditorRichEdit->SetReadOnly(readOnly);
    EditorStandardEdit()->clear();
    if (loads) {
        QString name;
        LoadStandardName(source, name);
        EditorStandardEdit()->setText(name);
    }
    QTreeWidgetItem *node = form->SelectedNode();
    // A new assessment bears the workstation's name, not the template's.
    if (mode == emNewEstimate && node && node->parent())
        EditorStandardEdit()->setText(node->parent()->text(0));

    // The dates are shown in all three assessment modes but can be edited only in answering modes;
    // otherwise SetFieldColour marks them as read-only.
    const bool datesEditable = IsAnsweringMode(mode);
    for (QLineEdit *edit : {EditorDateEdit1, EditorDateEdit2}) {
        edit->setEnabled(datesEditable);
        PageLook::SetFieldColour(edit, !datesEditable);
        edit->setVisible(assessment);
    }
    EditorDateLabel1->setVisible(assessment);
    EditorDateLabel2->setVisible(assessment);
    // The pages take the mode's layout at once, not only on the next tick.
    LayoutPass();
    // The dates are read from the selected node's text, the same text that EditorOkButtonClick
    // writes with EstimateNodeText.
    if (assessment && node) {
        const EstimateDates dates = DatesFromNodeText(node->text(0));
        EditorDateEdit1->setText(dates.Date);
        EditorDateEdit2->setText(dates.Next);
    }

    // Page 2: description.
    Description->ClearPage();
    Description->SetReadOnly(readOnly);
    if (loads) {
        DescriptionData description;
        LoadDescription(source, description);
        Description->SetData(description);
    }
    UpdateEditorToolButtons();

    // Page 3: card part I.
    Requirements->SetMode(mode);
    Requirements->ClearPage();
    if (loads) {
        // The rows start as one blank row, which the load is given to fill.
        RequirementRows rows{RequirementRow()};
        LoadRequirements(source, rows);
        Requirements->SetRows(rows);
    }
    Requirements->UpdateRequirementButtons();

    // Page 4: card part II; the last page of a template.
    pages[PageMenace]->NextButton->setEnabled(!IsTemplateMode(mode));
    Menaces->SetMode(mode);
    Menaces->ClearPage();
    if (loads) {
        MenaceRows rows{MenaceRow()};
        LoadMenaces(source, rows);
        Menaces->SetRows(rows);
    }
    Menaces->UpdateMenaceButtons();

    // Page 5: summary category.
    Table->SetMode(mode);
    Table->ResetCategoryTable();

    // Page 6: action plan.
    Plan->SetMode(mode);
    Plan->ClearPage();
    if (loads) {
        PlanRows rows{PlanRow()};
        LoadPlan(source, rows);
        Plan->SetRows(rows);
    }
    Plan->UpdatePlanButtons();

    // Page 7: acquaintance.
    Acquaintance->ClearPage();
    Acquaintance->SetReadOnly(readOnly);
    if (loads) {
        RiskData risk;
        LoadRisk(source, risk);
        Acquaintance->SetData(risk);
    }
    Acquaintance->UpdateRiskButtons();

    // A new template starts from zero, which keeps Ok disabled in UpdateOkButtons until the
    // sheet's text length grows above zero.
    s.EditorTextLength = loads ? EditorRichEdit->TextLength() : 0;
    // This must be cleared before UpdateOkButtons below, because that method returns at once while
    // the flag is set.
    s.EditorLoading = false;

    // The main form's controls stay locked until closeEditor calls UpdateMainUi.
    form->LockMainUi();
    UpdateOkButtons();
    showPage(PageEditor);
    EditorStandardEdit()->setFocus();
}

void VelmorEditor::UpdateEditorToolButtons()
{
    EditorRichEdit->UpdateEditorToolButtons();
}

// Ok is enabled only when the sheet has text, the first cell of both the menace grid and the
// requirement grid is filled, and the name is not refused. In estimate modes at least one person
// must also be on the risk list, and in answering modes both dates must be valid. For example, a
// new estimate whose second date is still empty disables Ok on all seven frames.
void VelmorEditor::UpdateOkButtons()
{
    const VelmorControl &s = vc();
    if (s.EditorLoading)
        return;
    const qint32 mode = s.EditorMode;
    bool ok = s.EditorTextLength > 0 && !Menaces->MenaceStringGrid()->Cell(0, 0).isEmpty() &&
              !Requirements->RequirementStringGrid()->Cell(0, 0).isEmpty();
    // The name goes into lists and headings of one line, as the names of the dialogs do; the
    // control characters at its ends go at Ok.
    const bool refused =
        IsEditableMode(mode) && HasInnerControlCharacter(EditorStandardEdit()->text());
    ok = ok && !refused;
    if (!IsTemplateMode(mode)) {
        ok = ok && Acquaintance->RiskListBox->count() > 0;
        if (IsAnsweringMode(mode))
            ok = ok && IsValidDateText(EditorDateEdit1->text()) &&
                 IsValidDateText(EditorDateEdit2->text());
    }
    // All seven frames get the same state, so changing page never shows a stale Ok button or a
    // stale refusal.
    for (int i = PageEditor; i <= PageRisk; ++i) {
        pages[size_t(i)]->OkButton->setEnabled(ok);
        pages[size_t(i)]->ShowNameRefusal(refused ? NameRefusalText : QString());
    }
}

// StandardNameMirroring stops the re-entry that each setText below would cause through
// textChanged. The name is taken from the sender's frame; a sender that is no frame's name edit,
// such as a date edit, leaves page 1's text as the one copied.
void VelmorEditor::EditorStandardEditChange(QObject *sender)
{
    VelmorControl &s = vc();
    if (s.StandardNameMirroring)
        return;
    s.StandardNameMirroring = true;
    QString name = EditorStandardEdit()->text();
    for (int i = PageEditor; i <= PageRisk; ++i)
        if (sender == pages[size_t(i)]->StandardEdit)
            name = pages[size_t(i)]->StandardEdit->text();
    for (int i = PageEditor; i <= PageRisk; ++i)
        pages[size_t(i)]->StandardEdit->setText(name);
    Acquaintance->SetPositionName(name);
    s.StandardNameMirroring = false;
    UpdateEditorToolButtons();
}

// For example, on page 4 this shows context 8300 + 40 = 8340.
void VelmorEditor::EditorHelpButtonClick()
{
    const int page = CurrentPage();
    VelmorHelp::ShowContext(page <= PageStart ? StartPageHelp : PageHelpBase + 10 * page);
}

// The summary category is computed from the menaces' highest employer category and the number of
// unmet requirements; announce is true only when Next enters the table page.
void VelmorEditor::computeSummary(bool announce)
{
    Table->ComputeSummaryCategory(Menaces->HighestEmployerCategory(),
                                  Requirements->CountUnmetRequirements(), announce);
}

// In answering modes the warnings stop the move forward. In template modes, Next on page 4 shows
// the same page again. In other modes the editor moves one page on, and entering the table page
// computes the summary with an announcement.
void VelmorEditor::EditorNextButtonClick()
{
    const qint32 mode = vc().EditorMode;
    int page = CurrentPage();
    if (page == PageRequirement && IsAnsweringMode(mode) &&
        !Requirements->AllRequirementsAnswered()) {
        ShowWarning(QStringLiteral("Uwaga. Jedno z wymagań pozostało bez odpowiedzi."), 0);
    } else if (page == PageMenace && IsAnsweringMode(mode) && !Menaces->AllMenacesAssessed()) {
        ShowWarning(QStringLiteral("Uwaga. Jedno z zagrożeń pozostało niezdefiniowane."), 0);
    } else if (IsTemplateMode(mode)) {
        // Templates walk 1, 3, 4.
        if (page == PageEditor)
            page = PageRequirement;
        else if (page == PageRequirement)
            page = PageMenace;
        showPage(page);
    } else if (page >= PageEditor && page < PageRisk) {
        showPage(++page);
        if (page == PageTable)
            computeSummary(true);
    }
    UpdateOkButtons();
}

// In template modes Previous jumps from page 3 back to page 1. Otherwise it moves back one page,
// but never below PageEditor, and coming back onto the table page computes the summary without an
// announcement.
void VelmorEditor::EditorPreviousButtonClick()
{
    const qint32 mode = vc().EditorMode;
    int page = CurrentPage();
    // The warnings only remind: the move back still happens.
    if (page == PageRequirement && IsAnsweringMode(mode) &&
        !Requirements->AllRequirementsAnswered())
        ShowWarning(QStringLiteral("Uwaga. Jedno z wymagań pozostało bez odpowiedzi."), 0);
    else if (page == PageMenace && IsAnsweringMode(mode) && !Menaces->AllMenacesAssessed())
        ShowWarning(QStringLiteral("Uwaga. Jedno z zagrożeń pozostało niezdefiniowane."), 0);
    if (IsTemplateMode(mode) && page == PageRequirement)
        page = PageEditor;
    else if (page > PageEditor)
        --page;
    showPage(page);
    if (page == PageTable)
        computeSummary(false);
    UpdateOkButtons();
}

// View modes have nothing to store and count as saved. An empty target or a sheet too large to
// store gives false. Templates store only the name, the sheet, the requirements and the menaces;
// answering modes also store the description, the plan and the acquaintance data.
bool VelmorEditor::SaveEditorPages()
{
    const qint32 mode = vc().EditorMode;
    const QString target = vc().TargetFolder;
    if (!IsEditableMode(mode))
        return true;
    if (target.isEmpty())
        return false;
    if (!EditorRichEdit->SheetFits())
        return false;
    const bool assessment = IsAnsweringMode(mode);
    // The pages are stored as one set: a save cut short leaves the old pages or the new ones.
    FolderContent content;
    content.StandardName = WithoutEdgeControls(EditorStandardEdit()->text());
    content.PreparationSheet = EditorRichEdit->Sheet();
    content.Requirements = Requirements->Rows();
    content.Menaces = Menaces->Rows();
    if (assessment) {
        content.Description = Description->Data();
        content.Plan = Plan->Rows();
        content.Risk = Acquaintance->Data();
    }
    if (!SaveFolder(target, content, assessment))
        return false;
    // The sheet counts as unmodified only after SaveFolder succeeds.
    EditorRichEdit->SetModified(false);
    return true;
}

// Ok does nothing in emIdle or emDeleteStandard, and in view modes it only closes. Editable modes
// save first and stay open with a warning if saving fails. A template is then put into the
// template list, and an estimate's selected node takes the new dates.
void VelmorEditor::EditorOkButtonClick()
{
    const qint32 mode = vc().EditorMode;
    if (mode == emIdle || mode == emDeleteStandard)
        return;
    if (IsEditableMode(mode)) {
        // The name as it is stored, also in the template list.
        EditorStandardEdit()->setText(WithoutEdgeControls(EditorStandardEdit()->text()));
        // A file that could not be written keeps the editor open: nothing is claimed as stored.
        if (!EditorRichEdit->SheetFits()) {
            ShowWarning(SheetTooLargeText, 0);
            return;
        }
        if (!SaveEditorPages()) {
            ShowWarning(DiskErrorText, 0);
            return;
        }
        if (IsTemplateMode(mode)) {
            qint32 number = -1;
            // The list is updated only when the target folder's name holds a template number; for
            // a correction the entry with that number is removed before the name is inserted in
            // sorted order and selected.
            if (IsStandardFolderName(QFileInfo(vc().TargetFolder).fileName(), &number)) {
                QComboBox *list = form->StandardComboBox;
                if (mode == emCorectStandard) {
                    const int old = list->findData(number);
                    if (old >= 0)
                        list->removeItem(old);
                }
                const int at =
                    TVelmorMainForm::InsertSorted(list, EditorStandardEdit()->text(), number);
                list->setCurrentIndex(at);
            }
        } else if (QTreeWidgetItem *node = form->SelectedNode()) {
            node->setText(0, EstimateNodeText(EditorDateEdit1->text(), EditorDateEdit2->text()));
            vc().ProjectModified = true;
        }
    }
    closeEditor(mode);
}

// Cancel drops whatever the new-item mode created. A new estimate's node is deleted only if it is
// still the selected node. The created folder is removed in all three new modes, and a failed
// removal warns but still closes the editor.
void VelmorEditor::EditorCancelButtonClick()
{
    const qint32 mode = vc().EditorMode;
    if (mode == emIdle || mode == emDeleteStandard)
        return;
    EditorRichEdit->ClearSheet();
    Requirements->ClearPage();
    Menaces->ClearPage();
    Plan->ClearPage();
    showPage(PageStart);
    if (mode == emNewEstimate && createdNode && createdNode == form->SelectedNode()) {
        delete createdNode;
        createdNode = nullptr;
        vc().ProjectModified = true;
    }
    if ((mode == emNewStandard || mode == emNewFromStandard || mode == emNewEstimate) &&
        !createdFolder.isEmpty() && !RemoveItemFolder(vc().ProgramFolder, createdFolder))
        ShowWarning(DiskErrorText, 0);
    closeEditor(mode);
}

// Shows the start page, refreshes the main UI, and moves the focus to the project tree after an
// assessment or to the template list otherwise, when that control is enabled. It then returns the
// mode to emIdle and forgets the created item.
void VelmorEditor::closeEditor(qint32 mode)
{
    showPage(PageStart);
    form->UpdateMainUi();
    if (isAssessmentMode(mode)) {
        if (form->ProjectTreeView->isEnabled())
            form->ProjectTreeView->setFocus();
    } else if (form->StandardComboBox->isEnabled()) {
        form->StandardComboBox->setFocus();
    }
    vc().EditorMode = emIdle;
    SetCreatedItem(QString());
}

// Places the start page and every frame in the page control's client area and lays out each body,
// then runs a pending grid refresh once.
void VelmorEditor::LayoutPass()
{
    VelmorControl &s = vc();
    // The page control keeps at least its design width: the splitter cannot squeeze it.
    QWidget *panel = form->EstimatePanel;
    if (panel->minimumWidth() != MinimumEditorWidth)
        panel->setMinimumWidth(MinimumEditorWidth);

    // Every page, shown or hidden, gets the page control's client area, so that a page opened
    // later already has its columns and row heights for the present width.
    QStackedWidget *stack = form->VelmorPageControl;
    const QRect client = stack->contentsRect();
    PageLook::PlaceWidget(form->VelmorPageStart, client);
    startGeometry.Apply(EditorLayout::StartLayout(client.size()));
    for (int i = PageEditor; i <= PageRisk; ++i) {
        EditorPageFrame *frame = pages[size_t(i)];
        PageLook::PlaceWidget(frame, client);
        frame->LayoutFrame(s.EditorMode);
    }
    // A hidden page gets no resize event until it is shown: its body is laid out here.
    Description->LayoutPage();
    Requirements->LayoutPage();
    Menaces->LayoutPage();
    Table->LayoutPage();
    Plan->LayoutPage();
    Acquaintance->LayoutPage();

    // This flag is a one-shot request: the grids get new row heights and numbering once, and the
    // flag is cleared so later passes skip it.
    if (s.GridRefreshPending) {
        Requirements->ResetRequirementRowHeights();
        Menaces->RenumberMenaceGroups();
        Plan->NumberPlanRows();
        s.GridRefreshPending = false;
    }
}

// Passes each tick of the form's table timer on to the table page.
void VelmorEditor::TableTick()
{
    Table->TableTimerTimer(&form->TableTimer);
}

// Reloads the name, description, requirements and menaces from a folder, and the plan and
// acquaintance data only for an assessment. Unlike PrepareEditor, it does not touch the sheet, the
// dates, the mode or the Ok buttons.
void VelmorEditor::LoadPagesFromFolder(const QString &folder, bool assessment)
{
    QString name;
    LoadStandardName(folder, name);
    EditorStandardEdit()->setText(name);
    Description->ClearPage();
    DescriptionData description;
    LoadDescription(folder, description);
    Description->SetData(description);
    RequirementRows requirements{RequirementRow()};
    LoadRequirements(folder, requirements);
    Requirements->ClearPage();
    Requirements->SetRows(requirements);
    MenaceRows menaces{MenaceRow()};
    LoadMenaces(folder, menaces);
    Menaces->ClearPage();
    Menaces->SetRows(menaces);
    if (!assessment)
        return;
    PlanRows plan{PlanRow()};
    LoadPlan(folder, plan);
    Plan->ClearPage();
    Plan->SetRows(plan);
    RiskData risk;
    LoadRisk(folder, risk);
    Acquaintance->ClearPage();
    Acquaintance->SetData(risk);
}
