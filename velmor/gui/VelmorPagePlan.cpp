/*
 * PlanGridModel holds the plan rows and turns each one into PlanColumnCount display strings with
 * PlanCells. PlanGrid paints those strings wrapped to each column's width and makes rows taller
 * when their text needs more lines. VelmorPagePlan places the grid, its column headers, a bottom
 * panel of fields and five row buttons by hand in LayoutPage, which runs again on every resize and
 * mode change. Choosing a grid row copies it into the fields with their signals blocked, and
 * typing in a field only re-evaluates the buttons. Each button runs a RiskRules edit on a copy of
 * the rows through editRows, which shows the result, renumbers the rows and updates the buttons.
 * The model never holds zero rows: an empty list is replaced by one blank row.
 */
#include "VelmorPagePlan.h"

#include "PageLook.h"
#include "RiskRules.h"
#include "RowButtons.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

using namespace PageLook;

namespace
{

// Pixel sizes for the hand layout: the header strip is 18 high, the bottom panel 140, and the grid
// gets whatever height is left between them.
constexpr int HeaderHeight = 18;
constexpr int BottomHeight = 140;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int EditHeight = 21;

enum class Align { Left, Centre, Right };

// Columns 2 and 6 are centred, columns 0 and 4 are right-aligned, and the others, 1, 3 and 5, are
// left-aligned.
Align alignmentOf(int column)
{
    switch (column) {
    case 2:
    case 6:
        return Align::Centre;
    case 0:
    case 4:
        return Align::Right;
    default:
        return Align::Left;
    }
}

TextWidthFunction fontWidthFunction(const QFont &font)
{
    const QFontMetrics metrics(font);
    // The metrics are captured by value, so the function keeps measuring in the font given here
    // even after the widget's font changes; fontChanged rebuilds it.
    return [metrics](const QString &text, int length) {
        return metrics.horizontalAdvance(text, length);
    };
}

bool filled(const QLineEdit *edit)
{
    // Any text counts, spaces included.
    return !edit->text().isEmpty();
}

bool filled(const QPlainTextEdit *memo)
{
    // A memo holding only spaces or a line break counts as filled, because the document is then
    // not empty.
    return !memo->document()->isEmpty();
}

} // namespace

// The model starts with one blank row, the same rule SetRows keeps for an empty list.
PlanGridModel::PlanGridModel(QObject *parent) : QAbstractTableModel(parent), m_rows{PlanRow()} {}

int PlanGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PlanGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : PlanColumnCount;
}

QVariant PlanGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return QVariant();
    // Each query builds the cell strings for the whole row and then picks one column; only the
    // display role is served, and alignment is left to PlanGrid's painting.
    return PlanCells(m_rows.at(index.row())).at(index.column());
}

// The view is updated through the smallest signals: rows past the old count are inserted, surplus
// rows removed, and then the shared leading rows are compared and one dataChanged covers the first
// to the last that differ. Example: with 3 old rows and 5 new ones where only row 1 differs, rows
// 3 and 4 are inserted and dataChanged covers row 1 alone. Unchanged rows lying between two
// changed ones fall inside that range too.
void PlanGridModel::SetRows(const PlanRows &newRows)
{
    const PlanRows rows = newRows.isEmpty() ? PlanRows{PlanRow()} : newRows;
    const int oldCount = int(m_rows.size());
    const int newCount = int(rows.size());
    if (newCount > oldCount) {
        beginInsertRows(QModelIndex(), oldCount, newCount - 1);
        m_rows += rows.mid(oldCount);
        endInsertRows();
    } else if (newCount < oldCount) {
        beginRemoveRows(QModelIndex(), newCount, oldCount - 1);
        m_rows.resize(newCount);
        endRemoveRows();
    }
    int first = -1;
    int last = -1;
    // Only the rows both lists share are compared; inserted rows already hold the new values.
    for (int r = 0; r < qMin(oldCount, newCount); ++r) {
        if (!(m_rows.at(r) == rows.at(r))) {
            m_rows[r] = rows.at(r);
            if (first < 0)
                first = r;
            last = r;
        }
    }
    if (first >= 0)
        emit dataChanged(index(first, 0), index(last, PlanColumnCount - 1));
}

PlanGrid::PlanGrid(QWidget *parent)
    : GridView(new PlanGridModel(nullptr), PlanRowHeight, parent),
      m_model(static_cast<PlanGridModel *>(model()))
{
    SetTextMetrics(nullptr, 0);
}

QString PlanGrid::Cell(int column, int row) const
{
    return PlanCells(m_model->Rows().at(row)).at(column);
}

void PlanGrid::SetRows(const PlanRows &rows)
{
    // The current row is read before the model changes and handed to keepCurrentRow afterwards;
    // scheduleGrowth requests a new pass over the row heights for the new text.
    const int current = CurrentRow();
    m_model->SetRows(rows);
    scheduleGrowth();
    keepCurrentRow(current);
}

void PlanGrid::SetTextMetrics(TextWidthFunction width, int lineHeight)
{
    // A null function means the widget font measures the text. A custom function and line height
    // stay in force until replaced, and fontChanged then leaves them alone.
    m_customMetrics = bool(width);
    if (m_customMetrics) {
        m_width = std::move(width);
        m_lineHeight = lineHeight;
    } else {
        m_width = fontWidthFunction(font());
        m_lineHeight = QFontMetrics(font()).height();
    }
    scheduleGrowth();
}

WrappedText PlanGrid::WrappedCell(int column, int row) const
{
    return PlanWrapText(Cell(column, row), ColumnWidthOf(column), m_width);
}

// For each row, the height needed is the largest line count times m_lineHeight over its cells.
// Rows only grow, never shrink. Example: with a line height of 15, a cell wrapping into 3 lines
// needs 45, so a 30-pixel row is resized to sectionOf(45), while a 60-pixel row stays as it is.
// The result tells whether any row changed.
bool PlanGrid::growRows()
{
    bool grew = false;
    for (int r = 0; r < RowCount(); ++r) {
        const QStringList cells = PlanCells(m_model->Rows().at(r));
        int needed = 0;
        for (int c = 0; c < PlanColumnCount; ++c) {
            // Empty cells and zero-width columns add nothing to the needed height.
            if (cells.at(c).isEmpty() || ColumnWidthOf(c) == 0)
                continue;
            const int lines = PlanWrapText(cells.at(c), ColumnWidthOf(c), m_width).LineCount();
            needed = qMax(needed, lines * m_lineHeight);
        }
        if (RowHeightOf(r) < needed) {
            verticalHeader()->resizeSection(r, sectionOf(needed));
            grew = true;
        }
    }
    return grew;
}

void PlanGrid::paintCell(QPainter &painter, int column, int row, bool selected)
{
    const QPalette &pal = palette();
    // The background is painted before the empty-text check, so blank cells still show their
    // selection colour.
    const QRect cell = paintCellBackground(painter, column, row, selected);
    const int x = cell.x();
    const int y = cell.y();
    const int width = cell.width();
    const int height = cell.height();
    const QString text = Cell(column, row);
    if (text.isEmpty())
        return;
    const WrappedText lines = PlanWrapText(text, width, m_width);
    // The block of lines is centred vertically. A 40-pixel cell with 2 lines of 15 starts 5 pixels
    // down. When there are more lines than fit, the offset goes negative and the clip rectangle
    // cuts both ends.
    int top = y + (height - lines.LineCount() * m_lineHeight) / 2;
    painter.save();
    painter.setClipRect(cell);
    painter.setFont(font());
    painter.setPen(selected ? pal.color(QPalette::Active, QPalette::HighlightedText)
                            : pal.color(QPalette::Text));
    // drawText takes a baseline, so each line is drawn at its top plus the font ascent.
    const int ascent = QFontMetrics(font()).ascent();
    const Align align = alignmentOf(column);
    for (int i = 0; i < lines.Lines.size(); ++i) {
        const int lineWidth = lines.Widths.at(i);
        // Left and right alignment keep one pixel from the cell edge; centred lines are placed
        // from the measured line width.
        int left = x + 1;
        if (align == Align::Centre)
            left = x + (width - lineWidth) / 2;
        else if (align == Align::Right)
            left = x + width - lineWidth - 1;
        painter.drawText(left, top + ascent, lines.Lines.at(i));
        top += m_lineHeight;
    }
    painter.restore();
}

void PlanGrid::fontChanged()
{
    // With custom metrics the font change is ignored; otherwise the width function and line height
    // are rebuilt from the new font.
    if (!m_customMetrics)
        SetTextMetrics(nullptr, 0);
}

VelmorPagePlan::VelmorPagePlan(QWidget *parent) : QWidget(parent)
{
    // The titles are in column order, and fromUtf8 keeps their non-ASCII letters.
    const char *titles[PlanColumnCount] = {"Lp.",   "Opis",       "Termin", "Osoba",
                                           "Kwota", "Zagrożenia", "Osoby"};
    for (int c = 0; c < PlanColumnCount; ++c) {
        m_headers[c] = new QLabel(QString::fromUtf8(titles[c]), this);
        // adjustSize makes width() the text width, which LayoutPage uses to centre these headers
        // over their columns.
        m_headers[c]->adjustSize();
    }
    PlanStringGrid = new PlanGrid(this);
    PlanStringGrid->setObjectName(QStringLiteral("PlanStringGrid"));

    m_bottom = new QWidget(this);
    // Each bottom label is sized to its text, so LayoutPage can place the edits just past the
    // label.
    auto label = [this](const char *text) {
        auto *l = new QLabel(QString::fromUtf8(text), m_bottom);
        l->adjustSize();
        return l;
    };
    m_memoLabel1 = label("Opis przedsięwzięcia (zadania)");
    m_editLabel2 = label("Termin realizacji");
    m_editLabel3 = label("Przewidywana kwota");
    m_editLabel4 = label("Osoba odpowiedzialna");
    m_memoLabel5 = label("Rodzaje zagrożeń ...");
    m_editLabel6 = label("Liczba osóby którym ...");

    // Every memo and edit reports its changes to PlanMemo1Change, so any typing re-evaluates the
    // row buttons.
    auto memo = [this]() {
        auto *m = new QPlainTextEdit(m_bottom);
        m->setTabChangesFocus(true);
        connect(m, &QPlainTextEdit::textChanged, this, &VelmorPagePlan::PlanMemo1Change);
        return m;
    };
    auto edit = [this]() {
        auto *e = new QLineEdit(m_bottom);
        connect(e, &QLineEdit::textChanged, this, &VelmorPagePlan::PlanMemo1Change);
        return e;
    };
    PlanMemo1 = memo();
    PlanEdit2 = edit();
    PlanEdit3 = edit();
    PlanEdit4 = edit();
    PlanMemo5 = memo();
    PlanEdit6 = edit();
    // The amount is a number: digits with an optional sign and at most two decimals.
    PlanEdit3->setMaxLength(20);
    PlanEdit3->setAlignment(Qt::AlignRight);
    // Example: "-12,5" is accepted, while "1.234" is not because it has a third decimal. Empty
    // text and a lone "-" also pass, and fieldsRow sends the text through PlanAmountCell.
    PlanEdit3->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9]{0,12}([.,][0-9]{0,2})?")), PlanEdit3));

    const RowButtonSet buttons = MakeRowButtons(
        this, m_bottom, &VelmorPagePlan::PlanClearButtonClick, &VelmorPagePlan::PlanNewButtonClick,
        &VelmorPagePlan::PlanInsertButtonClick, &VelmorPagePlan::PlanCorectButtonClick,
        &VelmorPagePlan::PlanDeleteButtonClick);
    // The indices follow the order of the slots passed to MakeRowButtons: clear, new, insert,
    // correct, delete.
    PlanClearButton = buttons[0];
    PlanNewButton = buttons[1];
    PlanInsertButton = buttons[2];
    PlanCorectButton = buttons[3];
    PlanDeleteButton = buttons[4];

    connect(PlanStringGrid, &PlanGrid::RowChosen, this, &VelmorPagePlan::PlanStringGridClick);
    // An initial size gives LayoutPage non-zero sizes before the first resize event arrives.
    resize(592, 360);
    // SetMode stores m_mode, which UpdatePlanButtons reads, so it runs last in the constructor,
    // after every widget exists.
    SetMode(0);
}

void VelmorPagePlan::SetMode(qint32 mode)
{
    m_mode = mode;
    const bool viewOnly = IsViewMode(mode);
    PlanStringGrid->SetViewOnly(viewOnly);
    SetMemoReadOnly(PlanMemo1, viewOnly);
    SetMemoReadOnly(PlanMemo5, viewOnly);
    for (QLineEdit *e : {PlanEdit2, PlanEdit3, PlanEdit4, PlanEdit6})
        SetEditReadOnly(e, viewOnly);
    LayoutPage();
    UpdatePlanButtons();
}

void VelmorPagePlan::ClearPage()
{
    // One blank row is shown and selected, and the fields are blanked without firing their change
    // signals.
    PlanStringGrid->SetRows({PlanRow()});
    PlanStringGrid->SetCurrentRow(0);
    setFieldsSilently(PlanRow());
}

void VelmorPagePlan::SetRows(const PlanRows &rows)
{
    showRows(rows, 0);
}

void VelmorPagePlan::showRows(const PlanRows &rows, int current)
{
    PlanStringGrid->SetRows(rows);
    PlanStringGrid->SetCurrentRow(current);
}

// Each widget's signals are blocked while its text is set, so PlanMemo1Change does not run up to
// six times; the callers run UpdatePlanButtons once afterwards.
void VelmorPagePlan::setFieldsSilently(const PlanRow &row)
{
    {
        const QSignalBlocker block(PlanMemo1);
        SetMemoText(PlanMemo1, row.Task);
    }
    {
        const QSignalBlocker block(PlanMemo5);
        SetMemoText(PlanMemo5, row.Hazards);
    }
    const QPair<QLineEdit *, QString> edits[] = {
        {PlanEdit2, row.Deadline},
        {PlanEdit3, row.Amount},
        {PlanEdit4, row.Responsible},
        {PlanEdit6, row.Persons},
    };
    for (const auto &e : edits) {
        const QSignalBlocker block(e.first);
        e.first->setText(e.second);
    }
}

PlanRow VelmorPagePlan::fieldsRow() const
{
    // Number is left at its default; NumberPlanRows fills it once the row is in the list.
    PlanRow row;
    row.Task = MemoText(PlanMemo1);
    row.Deadline = PlanEdit2->text();
    row.Amount = PlanAmountCell(PlanEdit3->text());
    row.Responsible = PlanEdit4->text();
    row.Hazards = MemoText(PlanMemo5);
    row.Persons = PlanEdit6->text();
    return row;
}

void VelmorPagePlan::UpdatePlanButtons()
{
    PlanFieldsFilled f;
    f.Task = filled(PlanMemo1);
    f.Deadline = filled(PlanEdit2);
    f.Amount = filled(PlanEdit3);
    f.Responsible = filled(PlanEdit4);
    f.Hazards = filled(PlanMemo5);
    f.Persons = filled(PlanEdit6);
    // The button rules come from the mode, which fields are non-empty and whether the row list
    // counts as empty.
    const PlanButtonStates s = PlanButtons(m_mode, f, PlanListEmpty(Rows()));
    PlanClearButton->setEnabled(s.Clear);
    PlanNewButton->setEnabled(s.New);
    PlanInsertButton->setEnabled(s.Insert);
    PlanCorectButton->setEnabled(s.Correct);
    PlanDeleteButton->setEnabled(s.Delete);
    emit ButtonsUpdated();
}

void VelmorPagePlan::NumberPlanRows()
{
    PlanRows rows = Rows();
    // When numbering changes nothing the grid is left as it is; otherwise the new numbers are
    // shown and every row goes back to PlanRowHeight, after SetRows has already scheduled the
    // growth pass.
    if (!::NumberPlanRows(rows))
        return;
    PlanStringGrid->SetRows(rows);
    PlanStringGrid->SetAllRowHeights(PlanRowHeight);
}

void VelmorPagePlan::PlanStringGridClick()
{
    // value() returns a blank PlanRow for an out-of-range index, so a current row of -1 blanks the
    // fields.
    const PlanRow row = Rows().value(PlanStringGrid->CurrentRow());
    setFieldsSilently(row);
    UpdatePlanButtons();
}

void VelmorPagePlan::PlanMemo1Change()
{
    UpdatePlanButtons();
}

void VelmorPagePlan::PlanClearButtonClick()
{
    setFieldsSilently(PlanRow());
    UpdatePlanButtons();
}

// The rows are copied, the edit returns the row to select, and the result is shown before
// NumberPlanRows, which refreshes the grid a second time only when the numbers change.
void VelmorPagePlan::editRows(const std::function<int(PlanRows &)> &edit)
{
    PlanRows rows = Rows();
    const int current = edit(rows);
    showRows(rows, current);
    NumberPlanRows();
    UpdatePlanButtons();
}

void VelmorPagePlan::PlanNewButtonClick()
{
    const PlanRow row = fieldsRow();
    // Capturing by reference is valid because editRows calls the function before returning.
    editRows([&](PlanRows &rows) { return PlanNew(rows, row); });
}

void VelmorPagePlan::PlanInsertButtonClick()
{
    const PlanRow row = fieldsRow();
    // The current row is read before the edit, since showRows changes it.
    const int at = PlanStringGrid->CurrentRow();
    editRows([&](PlanRows &rows) { return PlanInsert(rows, at, row); });
}

void VelmorPagePlan::PlanCorectButtonClick()
{
    const PlanRow row = fieldsRow();
    const int at = PlanStringGrid->CurrentRow();
    editRows([&](PlanRows &rows) { return PlanCorrect(rows, at, row); });
}

void VelmorPagePlan::PlanDeleteButtonClick()
{
    const int at = PlanStringGrid->CurrentRow();
    editRows([&](PlanRows &rows) { return PlanDelete(rows, at); });
}

void VelmorPagePlan::LayoutPage()
{
    // Column widths: columns 0, 2, 4 and 6 are fixed, column 3 takes 12% of the width, column 5
    // takes 20%, and column 1 takes the rest less 28. At a width of 592 that gives 71, 118 and
    // 231, for a total of 564.
    const int w = width();
    const int h = height();
    const int q1 = w * 120 / 1000;
    const int q2 = w * 200 / 1000;
    const int d = w - 16 - 56 - q1 - 56 - q2 - 16 - 28;
    const int widths[PlanColumnCount] = {16, d, 56, q1, 56, q2, 16};
    for (int c = 0; c < PlanColumnCount; ++c)
        PlanStringGrid->SetColumnWidthOf(c, widths[c]);
    MoveWidget(m_headers[0], 2, 2);
    // Headers 1, 3 and 5 are centred over their columns from their measured widths; the others sit
    // at fixed offsets.
    MoveWidget(m_headers[1], 16 + (d - m_headers[1]->width()) / 2, 2);
    MoveWidget(m_headers[2], d + 16 + 13, 2);
    MoveWidget(m_headers[3], d + 16 + 56 + (q1 - m_headers[3]->width()) / 2, 2);
    MoveWidget(m_headers[4], d + 16 + 56 + q1 + 18, 2);
    MoveWidget(m_headers[5], d + 16 + 56 + q1 + 56 + (q2 - m_headers[5]->width()) / 2, 2);
    MoveWidget(m_headers[6], w - 42, 2);
    // The grid fills the height between the header strip and the bottom panel: 202 pixels at the
    // constructor's height of 360.
    PlaceWidget(PlanStringGrid, 0, HeaderHeight, w, h - HeaderHeight - BottomHeight);

    PlaceWidget(m_bottom, 0, h - BottomHeight, w, BottomHeight);
    const int p = w;
    // The left block of fields takes 58% of the width, and half is the width of each edit in the
    // second row. At 592 that gives m = 343 and half = 71.
    const int m = p * 580 / 1000;
    const int half = (m - 200) / 2;
    const int memoTop = 18;
    const int memoHeight = 62;
    const int row2 = memoTop + memoHeight + 4;
    const int row3 = row2 + EditHeight + 6;
    const int labelDrop = 4; // labels sit level with the text of the edits beside them
    MoveWidget(m_memoLabel1, 0, 2);
    PlaceWidget(PlanMemo1, 0, memoTop, m, memoHeight);
    // The edits start where the layout puts them, or behind their labels when the labels
    // are wider in the font in use.
    const int gap = 4;
    // A label 80 pixels wide keeps the edit at 90; one 100 pixels wide pushes it to 104.
    const int edit2Left = qMax(90, m_editLabel2->width() + gap);
    MoveWidget(m_editLabel2, 0, row2 + labelDrop);
    PlaceWidget(PlanEdit2, edit2Left, row2, half, EditHeight);
    const int label3Left = edit2Left + half + gap;
    // At a width of 592 with narrow labels, the amount edit starts at 271 and is 72 wide.
    const int edit3Left = qMax(half + 200, label3Left + m_editLabel3->width() + gap);
    MoveWidget(m_editLabel3, label3Left, row2 + labelDrop);
    PlaceWidget(PlanEdit3, edit3Left, row2, m - edit3Left, EditHeight);
    const int edit4Left = qMax(116, m_editLabel4->width() + gap);
    MoveWidget(m_editLabel4, 0, row3 + labelDrop);
    PlaceWidget(PlanEdit4, edit4Left, row3, m - edit4Left, EditHeight);
    MoveWidget(m_memoLabel5, m + 4, 2);
    // The hazards memo starts beside the left block and ends 85 pixels short of the right edge,
    // before the button column. Its height of 87 covers the memo row and the second row of edits.
    PlaceWidget(PlanMemo5, m + 4, memoTop, p - m - 85, memoHeight + EditHeight + 4);
    MoveWidget(m_editLabel6, m + 4, row3 + labelDrop);
    PlaceWidget(PlanEdit6, p - 106, row3, 25, EditHeight);
    QPushButton *buttons[5] = {PlanClearButton, PlanNewButton, PlanInsertButton, PlanCorectButton,
                               PlanDeleteButton};
    // The buttons stack at a 27-pixel pitch from 4, so the last one ends at 137, inside the
    // 140-pixel panel.
    for (int i = 0; i < 5; ++i)
        PlaceWidget(buttons[i], p - 76, 4 + i * 27, ButtonWidth, ButtonHeight);
}

void VelmorPagePlan::resizeEvent(QResizeEvent *event)
{
    // The base handler runs first, then the hand layout is redone for the new size.
    QWidget::resizeEvent(event);
    LayoutPage();
}
