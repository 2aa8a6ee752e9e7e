/*
 * Builds the requirements page: four column titles, a four-column wrapped grid, three memos and
 * five row buttons on a bottom panel, then lays them out by mode. The rows are kept only in the
 * grid. Rows reads them back cell by cell, and each row button edits a copy through a rule
 * function that also picks the current row, then shows the copy again through showRows. Memo
 * edits, grid clicks and row edits end in UpdateRequirementButtons, which emits ButtonsUpdated. A
 * grid click copies the chosen row's first three cells into the memos.
 */
#include "VelmorPageRequirements.h"

#include "PageLook.h"
#include "RiskRules.h"
#include "RowButtons.h"
#include "VelmorMemo.h"
#include "WrappedGrid.h"

#include <QLabel>
#include <QPushButton>

using namespace PageLook;

namespace
{

// The four entries are read by position, so their order must match cellsOf and the Cell(c, r)
// indexes used in Rows and memoRow: requirement, applies to, description, answer.
QVector<WrappedColumn> requirementColumns()
{
    using C = WrappedColumn;
    return {
        {C::TextJoin, true, true, true, C::BlockGrowth, true},   // requirement
        {C::TextJoin, false, false, true, C::BlockGrowth, true}, // applies to
        {C::NoJoin, false, false, false, C::CellGrowth, false},  // description
        {C::NoJoin, true, true, true, C::CellGrowth, true},      // answer
    };
}

QStringList cellsOf(const RequirementRow &row)
{
    return {row.Text, row.AppliesTo, row.Description, row.Answer};
}

} // namespace

VelmorPageRequirements::VelmorPageRequirements(QWidget *parent) : QWidget(parent), m_geometry(this)
{
    setObjectName(QStringLiteral("VelmorPageRequirementBody"));
    // The fourth title starts empty; SetMode gives it its text in the answering modes.
    const char *titles[4] = {"Wymaganie", "Dotyczy", "Opis", ""};
    for (int i = 0; i < 4; ++i) {
        m_labels[i] = new QLabel(QString::fromUtf8(titles[i]), this);
        m_labels[i]->setObjectName(QStringLiteral("RequirementLabel%1").arg(i + 1));
    }
    m_grid = new WrappedGrid(requirementColumns(), this);
    m_grid->setObjectName(QStringLiteral("RequirementStringGrid"));
    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("VelmorPageRequirementBottomPanel2"));
    // All three memos report to the same handler, so an edit in any of them updates the buttons.
    for (int i = 0; i < 3; ++i) {
        QPlainTextEdit *&memo = m_memos[i];
        memo = new VelmorMemo(m_bottom);
        memo->setObjectName(QStringLiteral("RequirementMemo%1").arg(i + 1));
        memo->setTabChangesFocus(true);
        connect(memo, &QPlainTextEdit::textChanged, this,
                &VelmorPageRequirements::RequirementMemo1Change);
    }
    // buttons[0] to buttons[4] are taken as Clear, New, Insert, Correct and Delete, the order in
    // which the handlers are passed.
    const RowButtonSet buttons =
        MakeRowButtons(this, m_bottom, &VelmorPageRequirements::RequirementClearButtonClick,
                       &VelmorPageRequirements::RequirementNewButtonClick,
                       &VelmorPageRequirements::RequirementInsertButtonClick,
                       &VelmorPageRequirements::RequirementCorectButtonClick,
                       &VelmorPageRequirements::RequirementDeleteButtonClick);
    m_clear = buttons[0];
    m_new = buttons[1];
    m_insert = buttons[2];
    m_correct = buttons[3];
    m_delete = buttons[4];
    NameRowButtons(buttons.data(), QStringLiteral("Requirement"));

    connect(m_grid, &WrappedGrid::RowChosen, this,
            &VelmorPageRequirements::RequirementStringGridClick);
    connect(m_grid, &WrappedGrid::RowDoubleClicked, this,
            &VelmorPageRequirements::RequirementStringGridDblClick);
    resize(592, 360);
    // Runs the mode-0 setup at construction, so the read-only state, the fourth title, the layout
    // at 592 by 360 and the buttons are set before the controller picks the real mode.
    SetMode(0);
}

void VelmorPageRequirements::SetMode(qint32 mode)
{
    m_mode = mode;
    const bool viewOnly = IsViewMode(mode);
    m_grid->SetViewOnly(viewOnly);
    for (QPlainTextEdit *memo : m_memos)
        SetMemoReadOnly(memo, viewOnly);
    // The answer column is titled only where requirements are answered.
    const bool assessment = mode >= 11 && mode <= 13;
    if (m_labels[3]->text() != (assessment ? QStringLiteral("Spełnione") : QString()))
        m_labels[3]->setText(assessment ? QStringLiteral("Spełnione") : QString());
    LayoutPage();
    UpdateRequirementButtons();
}

void VelmorPageRequirements::ClearPage()
{
    m_grid->SetContent({}, {});
    // The row that stays forgets how tall the last content made it.
    m_grid->SetAllRowHeights(WrappedGrid::DefaultRowHeight);
    m_grid->SetCurrentRow(0);
    // The memos are cleared with their signals blocked, so ClearPage causes no button update of
    // its own.
    for (QPlainTextEdit *memo : m_memos) {
        const QSignalBlocker block(memo);
        memo->clear();
    }
}

void VelmorPageRequirements::SetRows(const RequirementRows &rows)
{
    // An empty list is shown as one blank row. The grid therefore keeps a row 0, which
    // UpdateRequirementButtons reads.
    showRows(rows.isEmpty() ? RequirementRows(1) : rows, 0);
}

RequirementRows VelmorPageRequirements::Rows() const
{
    RequirementRows rows;
    rows.reserve(m_grid->RowCount());
    // Blank rows are returned too. After ClearPage, for example, this gives one row with four
    // empty fields.
    for (int r = 0; r < m_grid->RowCount(); ++r) {
        RequirementRow row;
        row.Text = m_grid->Cell(0, r);
        row.AppliesTo = m_grid->Cell(1, r);
        row.Description = m_grid->Cell(2, r);
        row.Answer = m_grid->Cell(3, r);
        rows.append(row);
    }
    return rows;
}

void VelmorPageRequirements::showRows(const RequirementRows &rows, int current)
{
    QVector<QStringList> cells;
    cells.reserve(rows.size());
    for (const RequirementRow &row : rows)
        cells.append(cellsOf(row));
    m_grid->SetContent(cells, QVector<qint32>(rows.size(), 0));
    m_grid->SetCurrentRow(current);
}

bool VelmorPageRequirements::AllRequirementsAnswered() const
{
    return ::AllRequirementsAnswered(Rows());
}

qint32 VelmorPageRequirements::CountUnmetRequirements() const
{
    return ::CountUnmetRequirements(Rows());
}

void VelmorPageRequirements::UpdateRequirementButtons()
{
    // memos is true when any memo holds text. firstRow is true when any of row 0's four cells is
    // non-empty, so a single blank row gives false.
    bool memos = false;
    for (const QPlainTextEdit *memo : m_memos)
        memos = memos || !memo->document()->isEmpty();
    bool firstRow = false;
    for (int c = 0; c < 4; ++c)
        firstRow = firstRow || !m_grid->Cell(c, 0).isEmpty();
    const RequirementButtonStates s = RequirementButtons(m_mode, memos, firstRow);
    m_clear->setEnabled(s.Clear);
    m_new->setEnabled(s.New);
    m_insert->setEnabled(s.Insert);
    m_correct->setEnabled(s.Correct);
    m_delete->setEnabled(s.Delete);
    emit ButtonsUpdated();
}

void VelmorPageRequirements::ResetRequirementRowHeights()
{
    // A list that RequirementListEmpty counts as empty keeps its heights; otherwise every row is
    // set to 8.
    if (RequirementListEmpty(Rows()))
        return;
    m_grid->SetAllRowHeights(8);
}

RequirementRow VelmorPageRequirements::memoRow() const
{
    RequirementRow row;
    row.Text = MemoText(m_memos[0]);
    row.AppliesTo = MemoText(m_memos[1]);
    row.Description = MemoText(m_memos[2]);
    return row;
}

void VelmorPageRequirements::RequirementStringGridClick()
{
    const int r = m_grid->CurrentRow();
    // Each memo is filled with its signals blocked, so the three fills cause one button update at
    // the end, not three. The answer column is not copied.
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker block(m_memos[i]);
        SetMemoText(m_memos[i], m_grid->Cell(i, r));
    }
    UpdateRequirementButtons();
}

void VelmorPageRequirements::RequirementStringGridDblClick()
{
    // Outside the answering modes a double click does nothing. Inside them, the current row's
    // answer steps to NextAnswer's value and the grid is shown again with the same current row.
    if (!IsAnsweringMode(m_mode))
        return;
    RequirementRows rows = Rows();
    const int r = m_grid->CurrentRow();
    rows[r].Answer = NextAnswer(rows.at(r).Answer);
    showRows(rows, r);
}

void VelmorPageRequirements::RequirementMemo1Change()
{
    UpdateRequirementButtons();
}

void VelmorPageRequirements::RequirementClearButtonClick()
{
    // Only the memos are emptied; the grid rows stay as they are.
    for (QPlainTextEdit *memo : m_memos) {
        const QSignalBlocker block(memo);
        memo->clear();
    }
    UpdateRequirementButtons();
}

void VelmorPageRequirements::editRows(const std::function<int(RequirementRows &)> &edit,
                                      bool resetHeights)
{
    // The edit works on a copy read from the grid, and the grid is then refilled from that copy.
    RequirementRows rows = Rows();
    const int current = edit(rows);
    showRows(rows, current);
    if (resetHeights)
        ResetRequirementRowHeights();
    UpdateRequirementButtons();
}

void VelmorPageRequirements::RequirementNewButtonClick()
{
    const RequirementRow row = memoRow();
    // memoRow fills only Text, AppliesTo and Description. Appending leaves the row heights as they
    // are, while the other row buttons reset them.
    editRows([&](RequirementRows &rows) { return RequirementNew(rows, row); }, false);
}

void VelmorPageRequirements::RequirementInsertButtonClick()
{
    const RequirementRow row = memoRow();
    // The current row is read before the grid is refilled, so the row chosen at click time is the
    // one edited.
    const int at = m_grid->CurrentRow();
    editRows([&](RequirementRows &rows) { return RequirementInsert(rows, at, row); }, true);
}

void VelmorPageRequirements::RequirementCorectButtonClick()
{
    const RequirementRow row = memoRow();
    const int at = m_grid->CurrentRow();
    editRows([&](RequirementRows &rows) { return RequirementCorrect(rows, at, row); }, true);
}

void VelmorPageRequirements::RequirementDeleteButtonClick()
{
    const int at = m_grid->CurrentRow();
    editRows([&](RequirementRows &rows) { return RequirementDelete(rows, at); }, true);
}

void VelmorPageRequirements::LayoutPage()
{
    // The target geometry comes from the page size, the mode and the measured text sizes.
    m_geometry.Apply(EditorLayout::RequirementLayout(size(), m_mode, m_geometry.TextSizes()));
}

void VelmorPageRequirements::resizeEvent(QResizeEvent *event)
{
    // The base handler runs first so that size() already holds the new size when the layout is
    // computed.
    QWidget::resizeEvent(event);
    LayoutPage();
}
