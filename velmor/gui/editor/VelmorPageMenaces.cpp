/*
 * Builds and drives the hazard page: a five-column wrapped grid above five memos, three category
 * boxes and five row buttons. Rows() reads the grid back into MenaceRows, and showRows writes a
 * list into it. Each row button edits a copy of the rows with a rule function fed by memoInput(),
 * which returns the row to make current; the page then shows that copy, renumbers the groups
 * (except for Correct) and recomputes the buttons. A grid click loads one group into the memos and
 * boxes with their signals blocked. Every user edit ends in UpdateMenaceButtons, which emits
 * ButtonsUpdated.
 */
#include "VelmorPageMenaces.h"

#include "PageLook.h"
#include "RiskRules.h"
#include "RowButtons.h"
#include "VelmorMemo.h"
#include "WrappedGrid.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

using namespace PageLook;

namespace
{

// The category boxes are narrow (38 pixels between the memos and the row buttons): the
// platform's drop-down button and text margins would leave too little room for "Brak", so the
// box paints its frame and a small arrow itself and gives the text the rest.
class CategoryComboBox : public QComboBox
{
public:
    explicit CategoryComboBox(QWidget *parent) : QComboBox(parent) {}

protected:
    // Paints the box in three layers: the background, then a sunken line-edit frame over it, then
    // the arrow, then the current text.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = rect();
        frame.lineWidth = 1;
        frame.state |= QStyle::State_Sunken;
        const QPalette::ColorRole role = backgroundRole();
        // The fill is inset by one pixel so that the frame drawn next covers the border.
        p.fillRect(rect().adjusted(1, 1, -1, -1), palette().brush(role));
        style()->drawPrimitive(QStyle::PE_FrameLineEdit, &frame, &p, this);
        constexpr int arrowWidth = 9;
        QStyleOption arrow;
        arrow.initFrom(this);
        // For a box 38 pixels wide, the arrow occupies x = 26..34 across the full height.
        arrow.rect = QRect(width() - arrowWidth - 3, 0, arrowWidth, height());
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &p, this);
        // The text area starts 3 pixels in and stops short of the arrow. For a width of 38 it is
        // 38 - 9 - 7 = 22 pixels wide and ends at x = 24, which leaves 2 pixels before the arrow.
        const QRect textRect(3, 0, width() - arrowWidth - 7, height());
        if (hasFocus() && isEnabled()) {
            // The highlight strip is one pixel wider than the text area on each side and 3 pixels
            // shorter at the top and bottom.
            const QRect focus = textRect.adjusted(-1, 3, 1, -3);
            p.fillRect(focus, palette().brush(QPalette::Highlight));
            p.setPen(palette().color(QPalette::HighlightedText));
        } else {
            p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                     QPalette::Text));
        }
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, currentText());
    }
};

// The five columns, in the same cell order that showRows writes and Rows reads: 0 source, 1
// hazard, 2 protection, 3 expert category, 4 employer category.
QVector<WrappedColumn> menaceColumns()
{
    using C = WrappedColumn;
    return {
        {C::GroupJoin, true, true, true, C::BlockGrowth, true},  // source
        {C::GroupJoin, false, true, true, C::BlockGrowth, true}, // hazard
        {C::NoJoin, false, false, false, C::CellGrowth, false},  // protection means
        {C::NoJoin, true, true, true, C::CellGrowth, false},     // experts' category
        {C::GroupJoin, true, true, true, C::NoGrowth, true},     // employer's assessment
    };
}

} // namespace

VelmorPageMenaces::VelmorPageMenaces(QWidget *parent) : QWidget(parent), m_geometry(this)
{
    setObjectName(QStringLiteral("VelmorPageMenaceBody"));
    // The fifth header starts blank. LayoutPage's ApplyCaptions step sets the employer column's
    // caption according to the mode.
    const char *titles[5] = {"Źródło zagrożenia", "Zagrożenie", "Środki ochrony", "Kategoria", ""};
    for (int i = 0; i < 5; ++i) {
        m_labels[i] = new QLabel(QString::fromUtf8(titles[i]), this);
        m_labels[i]->setObjectName(QStringLiteral("MenaceLabel%1").arg(i + 1));
    }
    m_grid = new WrappedGrid(menaceColumns(), this);
    m_grid->setObjectName(QStringLiteral("MenaceStringGrid"));
    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("VelmorPageMenaceBottomPanel2"));
    for (int i = 0; i < 5; ++i) {
        // The reference lets the assignment below fill the array slot itself.
        QPlainTextEdit *&memo = m_memos[i];
        memo = new VelmorMemo(m_bottom);
        memo->setObjectName(QStringLiteral("MenaceMemo%1").arg(i + 1));
        memo->setTabChangesFocus(true);
        // All five memos share one handler, and it only recomputes the buttons.
        connect(memo, &QPlainTextEdit::textChanged, this, &VelmorPageMenaces::MenaceMemo1Change);
    }
    for (int i = 0; i < 3; ++i) {
        QComboBox *&box = m_boxes[i];
        box = new CategoryComboBox(m_bottom);
        box->setObjectName(QStringLiteral("MenaceComboBox%1").arg(i + 1));
        // Index 0 is CategoryNone and 1..5 are the categories, so currentIndex() > 0 means a real
        // category has been chosen.
        box->addItems({CategoryNone, "1", "2", "3", "4", "5"});
        // The box is too narrow for its own list, so the popup is made wide enough for
        // CategoryNone plus 24 pixels.
        box->view()->setMinimumWidth(box->fontMetrics().horizontalAdvance(CategoryNone) + 24);
        // Index -1 shows no item, and its currentText() is empty.
        box->setCurrentIndex(-1);
        // Only the user's choice counts as a change; the program's own settings do not.
        connect(box, &QComboBox::activated, this, &VelmorPageMenaces::MenaceMemo1Change);
    }
    // The five buttons come back in the order clear, new, insert, correct, delete, which the
    // assignments below rely on.
    const RowButtonSet buttons = MakeRowButtons(
        this, m_bottom, &VelmorPageMenaces::MenaceClearButtonClick,
        &VelmorPageMenaces::MenaceNewButtonClick, &VelmorPageMenaces::MenaceInsertButtonClick,
        &VelmorPageMenaces::MenaceCorectButtonClick, &VelmorPageMenaces::MenaceDeleteButtonClick);
    m_clear = buttons[0];
    m_new = buttons[1];
    m_insert = buttons[2];
    m_correct = buttons[3];
    m_delete = buttons[4];
    NameRowButtons(buttons.data(), QStringLiteral("Menace"));

    connect(m_grid, &WrappedGrid::RowChosen, this, &VelmorPageMenaces::MenaceStringGridClick);
    connect(m_grid, &WrappedGrid::RowDoubleClicked, this,
            &VelmorPageMenaces::MenaceStringGridDblClick);
    resize(592, 380);
    // SetMode touches every widget, so it must run after all of them have been created.
    SetMode(0);
}

void VelmorPageMenaces::SetMode(qint32 mode)
{
    m_mode = mode;
    const bool viewOnly = IsViewMode(mode);
    m_grid->SetViewOnly(viewOnly);
    // Only memos 0..3 are set here. Memo 4 and box 2 belong to the third variant, and
    // UpdateMenaceButtons sets them below.
    for (int i = 0; i < 4; ++i)
        SetMemoReadOnly(m_memos[i], viewOnly);
    for (QComboBox *box : m_boxes) {
        // This enables box 2 too, but the UpdateMenaceButtons call at the end then sets it from
        // ThirdVariant. That call must stay last.
        box->setEnabled(!viewOnly);
        SetFieldColour(box, viewOnly);
    }
    LayoutPage();
    UpdateMenaceButtons();
}

void VelmorPageMenaces::ClearPage()
{
    m_grid->SetContent({}, {});
    // The row that stays forgets how tall the last content made it.
    m_grid->SetAllRowHeights(WrappedGrid::DefaultRowHeight);
    m_grid->SetCurrentRow(0);
    for (QPlainTextEdit *memo : m_memos) {
        // Blocked, so clearing triggers no button update. The caller has to call
        // UpdateMenaceButtons afterwards.
        const QSignalBlocker block(memo);
        memo->clear();
    }
}

void VelmorPageMenaces::SetRows(const MenaceRows &rows)
{
    // An empty list is shown as one default row, and row 0 becomes current.
    showRows(rows.isEmpty() ? MenaceRows(1) : rows, 0);
}

MenaceRows VelmorPageMenaces::Rows() const
{
    MenaceRows rows;
    rows.reserve(m_grid->RowCount());
    for (int r = 0; r < m_grid->RowCount(); ++r) {
        MenaceRow row;
        row.Source = m_grid->Cell(0, r);
        // The group number is kept as the grid row's tag, not as a cell.
        row.Group = m_grid->RowTag(r);
        row.Menace = m_grid->Cell(1, r);
        row.Protection = m_grid->Cell(2, r);
        row.ExpertCategory = m_grid->Cell(3, r);
        row.EmployerCategory = m_grid->Cell(4, r);
        rows.append(row);
    }
    return rows;
}

void VelmorPageMenaces::showRows(const MenaceRows &rows, int current)
{
    QVector<QStringList> cells;
    QVector<qint32> groups;
    cells.reserve(rows.size());
    groups.reserve(rows.size());
    for (const MenaceRow &row : rows) {
        cells.append(
            {row.Source, row.Menace, row.Protection, row.ExpertCategory, row.EmployerCategory});
        groups.append(row.Group);
    }
    m_grid->SetContent(cells, groups);
    m_grid->SetCurrentRow(current);
}

bool VelmorPageMenaces::AllMenacesAssessed() const
{
    return ::AllMenacesAssessed(Rows());
}

qint32 VelmorPageMenaces::HighestEmployerCategory() const
{
    return ::HighestEmployerCategory(Rows());
}

void VelmorPageMenaces::UpdateMenaceButtons()
{
    bool anyInput = false;
    for (const QPlainTextEdit *memo : m_memos)
        anyInput = anyInput || !memo->document()->isEmpty();
    for (const QComboBox *box : m_boxes)
        anyInput = anyInput || box->currentIndex() > 0;
    // complete: both of the first two variants are fully filled, meaning boxes 0 and 1 hold a
    // category and memos 0..3 have text. The third variant stays optional.
    bool complete = m_boxes[0]->currentIndex() > 0 && m_boxes[1]->currentIndex() > 0;
    for (int i = 0; i < 4; ++i)
        complete = complete && !m_memos[i]->document()->isEmpty();
    bool firstRow = true;
    // firstRow: the first four cells of row 0 are filled, i.e. the grid holds a real entry rather
    // than the blank row.
    for (int c = 0; c < 4; ++c)
        firstRow = firstRow && !m_grid->Cell(c, 0).isEmpty();
    const MenaceButtonStates s =
        MenaceButtons(m_mode, anyInput, complete, firstRow, m_boxes[1]->currentIndex() > 0);
    m_clear->setEnabled(s.Clear);
    m_new->setEnabled(s.New);
    m_insert->setEnabled(s.Insert);
    m_correct->setEnabled(s.Correct);
    m_delete->setEnabled(s.Delete);
    // ThirdVariant from the button rules decides whether memo 4 and box 2 can be edited.
    SetMemoReadOnly(m_memos[4], !s.ThirdVariant);
    m_boxes[2]->setEnabled(s.ThirdVariant);
    SetFieldColour(m_boxes[2], !s.ThirdVariant);
    emit ButtonsUpdated();
}

void VelmorPageMenaces::RenumberMenaceGroups()
{
    MenaceRows rows = Rows();
    // When MenaceListEmpty reports the list empty, nothing is renumbered and the heights are kept.
    if (MenaceListEmpty(rows))
        return;
    RenumberGroups(rows);
    showRows(rows, m_grid->CurrentRow());
    // Heights go back to the default so that the grid measures the renumbered rows again.
    m_grid->SetAllRowHeights(WrappedGrid::DefaultRowHeight);
}

MenaceInput VelmorPageMenaces::memoInput() const
{
    MenaceInput in;
    in.Source = MemoText(m_memos[0]);
    in.Menace = MemoText(m_memos[1]);
    for (int i = 0; i < 3; ++i) {
        // Protection variant i comes from memo 2 + i, and its category from box i; a box showing
        // no item gives an empty text.
        in.Protection[i] = MemoText(m_memos[2 + i]);
        in.Category[i] = m_boxes[i]->currentText();
    }
    // The third variant is wanted only when both memo 4 has text and box 2 holds a real category.
    in.ThirdWanted = !m_memos[4]->document()->isEmpty() && m_boxes[2]->currentIndex() > 0;
    return in;
}

void VelmorPageMenaces::setBox(int i, int index)
{
    if (m_boxes[i]->currentIndex() != index)
        m_boxes[i]->setCurrentIndex(index);
}

void VelmorPageMenaces::MenaceStringGridClick()
{
    // A grid with one row has nothing to load, so the memos keep what the user typed.
    if (m_grid->RowCount() == 1)
        return;
    const MenaceRows rows = Rows();
    // The whole group is loaded wherever in it the click landed. Example: a group of two rows
    // starting at row 4 puts row 4's protection in memo 2 and row 5's in memo 3, leaves memo 4
    // empty and sets box 2 to -1.
    const int first = FirstRowOfGroup(rows, m_grid->CurrentRow());
    const int size = GroupSize(rows, first);
    for (int i = 0; i < 5; ++i) {
        const QSignalBlocker block(m_memos[i]);
        QString text;
        if (i == 0)
            text = rows.at(first).Source;
        else if (i == 1)
            text = rows.at(first).Menace;
        else if (i - 2 < size)
            text = rows.at(first + i - 2).Protection;
        SetMemoText(m_memos[i], text);
    }
    // Each box shows what its variant holds: a category, "Brak", or no item at all.
    for (int i = 0; i < 3; ++i)
        setBox(i, i < size ? CategoryBoxIndex(rows.at(first + i).ExpertCategory) : -1);
    UpdateMenaceButtons();
}

void VelmorPageMenaces::MenaceStringGridDblClick()
{
    // Only answering modes may toggle the employer's assessment.
    if (!IsAnsweringMode(m_mode))
        return;
    MenaceRows rows = Rows();
    const int current = m_grid->CurrentRow();
    // The grid is redrawn only when the toggle reports a change.
    if (ToggleEmployerAssessment(rows, current))
        showRows(rows, current);
}

void VelmorPageMenaces::MenaceMemo1Change()
{
    UpdateMenaceButtons();
}

void VelmorPageMenaces::MenaceClearButtonClick()
{
    for (QPlainTextEdit *memo : m_memos) {
        const QSignalBlocker block(memo);
        memo->clear();
    }
    // Unlike the constructor's -1, Clear leaves every box on item 0.
    for (int i = 0; i < 3; ++i)
        setBox(i, 0);
    UpdateMenaceButtons();
}

void VelmorPageMenaces::MenaceNewButtonClick()
{
    MenaceRows rows = Rows();
    // showRows must run before renumbering, because RenumberMenaceGroups reads the rows back from
    // the grid.
    const int current = MenaceNew(rows, memoInput());
    showRows(rows, current);
    RenumberMenaceGroups();
    UpdateMenaceButtons();
}

void VelmorPageMenaces::MenaceInsertButtonClick()
{
    MenaceRows rows = Rows();
    // Insert, Correct and Delete do nothing when the grid holds a single row.
    if (rows.size() <= 1)
        return;
    const int current = MenaceInsert(rows, m_grid->CurrentRow(), memoInput());
    showRows(rows, current);
    RenumberMenaceGroups();
    UpdateMenaceButtons();
}

void VelmorPageMenaces::MenaceCorectButtonClick()
{
    MenaceRows rows = Rows();
    if (rows.size() <= 1)
        return;
    // Correct is the only row edit that skips renumbering.
    const int current = MenaceCorrect(rows, m_grid->CurrentRow(), memoInput());
    showRows(rows, current);
    UpdateMenaceButtons();
}

void VelmorPageMenaces::MenaceDeleteButtonClick()
{
    MenaceRows rows = Rows();
    if (rows.size() <= 1)
        return;
    const int current = MenaceDelete(rows, m_grid->CurrentRow());
    showRows(rows, current);
    RenumberMenaceGroups();
    UpdateMenaceButtons();
}

void VelmorPageMenaces::LayoutPage()
{
    PageGeometry g = EditorLayout::MenaceLayout(size(), m_mode, m_geometry.TextSizes());
    // The employer column's header caption follows the mode; its place hangs on its width.
    if (m_geometry.ApplyCaptions(g))
        g = EditorLayout::MenaceLayout(size(), m_mode, m_geometry.TextSizes());
    m_geometry.Apply(g);
}

void VelmorPageMenaces::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayoutPage();
}
