/*
 * Shows the corrective-action plan: a word-wrapped, seven-column grid of tasks above six fields
 * and five row buttons. PlanGridModel keeps the PlanRows, which always hold at least one row, and
 * changes them at the end of the list so that the rows that stay keep their heights. PlanGrid
 * wraps and paints each cell through a replaceable width function, and it only grows rows while
 * painting. Each row button copies the rows, lets a plan rule function edit the copy and choose
 * the current row, then shows the result, renumbers it and recomputes the buttons, which emits
 * ButtonsUpdated. A grid click loads its row into the fields with their signals blocked.
 */
#include "VelmorPagePlan.h"

#include "Cp1250Input.h"
#include "PageLook.h"
#include "RiskRules.h"
#include "RowButtons.h"
#include "VelmorMemo.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>

using namespace PageLook;

namespace
{

enum class Align { Left, Centre, Right };

// Matched to the header titles: deadline (2) and persons (6) are centred, number (0) and amount
// (4) are right-aligned, everything else is left-aligned.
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

// The line breaking measures prefixes of the whole rest of a paragraph; shaping all of it for
// each prefix made a long paragraph cost seconds. Only a few characters after the prefix are
// shaped with it: a kerning pair or a ligature across its end changes its width, and with it
// where the lines break.
constexpr int ShapingContext = 4;

TextWidthFunction fontWidthFunction(const QFont &font)
{
    const QFontMetrics metrics(font);
    // Returns the width of the first `length` characters, shaping at most ShapingContext
    // characters beyond them. Example: for a 500-character paragraph and length 100, only 104
    // characters are shaped. The metrics are captured by value, so later font changes need a new
    // function.
    return [metrics](const QString &text, int length) {
        return metrics.horizontalAdvance(text.left(length + ShapingContext), length);
    };
}

bool filled(const QLineEdit *edit)
{
    return !edit->text().isEmpty();
}

bool filled(const QPlainTextEdit *memo)
{
    return !memo->document()->isEmpty();
}

} // namespace

// The model starts with one default row, which keeps the at-least-one rule from the start.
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
    // Only the display role carries data; the grid paints the text itself.
    return PlanCells(m_rows.at(index.row())).at(index.column());
}

void PlanGridModel::SetRows(const PlanRows &newRows)
{
    // An empty list becomes one blank row, so the model never drops to zero rows.
    const PlanRows rows = newRows.isEmpty() ? PlanRows{PlanRow()} : newRows;
    const int oldCount = int(m_rows.size());
    const int newCount = int(rows.size());
    if (newCount > oldCount) {
        beginInsertRows(QModelIndex(), oldCount, newCount - 1);
        // Only the new tail is appended here. The loop below compares only the rows both lists
        // share.
        m_rows += rows.mid(oldCount);
        endInsertRows();
    } else if (newCount < oldCount) {
        beginRemoveRows(QModelIndex(), newCount, oldCount - 1);
        m_rows.resize(newCount);
        endRemoveRows();
    }
    int first = -1;
    int last = -1;
    // Example: old 3 rows, new 5 rows, row 1 differs. Rows 3..4 are inserted, rows 0..2 are
    // compared, and one dataChanged covers row 1, columns 0..6.
    for (int r = 0; r < qMin(oldCount, newCount); ++r) {
        if (!(m_rows.at(r) == rows.at(r))) {
            m_rows[r] = rows.at(r);
            if (first < 0)
                first = r;
            last = r;
        }
    }
    // A single signal spans every changed row, including any unchanged rows lying between them.
    if (first >= 0)
        emit dataChanged(index(first, 0), index(last, PlanColumnCount - 1));
}

PlanGrid::PlanGrid(QWidget *parent)
    : GridView(new PlanGridModel(nullptr), PlanRowHeight, parent, 1),
      m_model(static_cast<PlanGridModel *>(model()))
{
    // Installs the font's own metrics.
    SetTextMetrics(nullptr, 0);
}

QString PlanGrid::Cell(int column, int row) const
{
    return PlanCells(m_model->Rows().at(row)).at(column);
}

void PlanGrid::SetRows(const PlanRows &rows)
{
    // The current row is read before the model changes, then restored through keepCurrentRow once
    // growth has been scheduled.
    const int current = CurrentRow();
    m_model->SetRows(rows);
    scheduleGrowth();
    keepCurrentRow(current);
}

void PlanGrid::SetTextMetrics(TextWidthFunction width, int lineHeight)
{
    // Remembers whether the metrics were replaced, so that fontChanged leaves replaced metrics
    // alone.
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

bool PlanGrid::growRows()
{
    bool grew = false;
    for (int r = 0; r < RowCount(); ++r) {
        const QStringList cells = PlanCells(m_model->Rows().at(r));
        int needed = 0;
        // A row needs the line count of its tallest cell times the line height; empty cells and
        // zero-width columns are skipped. Example: cells wrapping to 1 and 3 lines at 13 pixels
        // need 39.
        for (int c = 0; c < PlanColumnCount; ++c) {
            if (cells.at(c).isEmpty() || ColumnWidthOf(c) == 0)
                continue;
            const int lines = PlanWrapText(cells.at(c), ColumnWidthOf(c), m_width).LineCount();
            needed = qMax(needed, lines * m_lineHeight);
        }
        // Rows only grow here and never shrink. SetAllRowHeights is the only way back.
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
    const QRect cell = paintCellBackground(painter, column, row, selected);
    const int x = cell.x();
    const int y = cell.y();
    const int width = cell.width();
    const int height = cell.height();
    const QString text = Cell(column, row);
    // An empty cell keeps only its background.
    if (text.isEmpty())
        return;
    const WrappedText lines = PlanWrapText(text, width, m_width);
    // Centres the block of lines. Example: height 39 with two 13-pixel lines gives top = y + 6.
    int top = y + (height - lines.LineCount() * m_lineHeight) / 2;
    painter.save();
    // The clip cuts off lines of a row that has not yet grown to fit them.
    painter.setClipRect(cell);
    painter.setFont(font());
    painter.setPen(selected ? pal.color(QPalette::Active, QPalette::HighlightedText)
                            : pal.color(QPalette::Text));
    const int ascent = QFontMetrics(font()).ascent();
    const Align align = alignmentOf(column);
    for (int i = 0; i < lines.Lines.size(); ++i) {
        const int lineWidth = lines.Widths.at(i);
        // Left-aligned text sits one pixel in, and right-aligned text one pixel short of the right
        // edge.
        int left = x + 1;
        if (align == Align::Centre)
            left = x + (width - lineWidth) / 2;
        else if (align == Align::Right)
            left = x + width - lineWidth - 1;
        // drawText places the baseline, hence the ascent added to the line's top.
        painter.drawText(left, top + ascent, lines.Lines.at(i));
        top += m_lineHeight;
    }
    painter.restore();
}

void PlanGrid::fontChanged()
{
    // Only font-based metrics follow the font; metrics set through SetTextMetrics stay.
    if (!m_customMetrics)
        SetTextMetrics(nullptr, 0);
}

VelmorPagePlan::VelmorPagePlan(QWidget *parent) : QWidget(parent), m_geometry(this)
{
    setObjectName(QStringLiteral("VelmorPagePlanBody"));
    const char *titles[PlanColumnCount] = {"Lp.",   "Opis",       "Termin", "Osoba",
                                           "Kwota", "Zagrożenia", "Osoby"};
    for (int c = 0; c < PlanColumnCount; ++c) {
        // One header label per grid column, in column order.
        m_headers[c] = new QLabel(QString::fromUtf8(titles[c]), this);
        m_headers[c]->setObjectName(QStringLiteral("PlanLabel%1").arg(c + 1));
    }
    PlanStringGrid = new PlanGrid(this);
    PlanStringGrid->setObjectName(QStringLiteral("PlanStringGrid"));

    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("VelmorPagePlanBottomPanel2"));
    auto label = [this](const char *text, const char *name) {
        auto *l = new QLabel(QString::fromUtf8(text), m_bottom);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    m_memoLabel1 = label("Opis przedsięwzięcia (zadania)", "PlanMemoLabel1");
    m_editLabel2 = label("Termin realizacji", "PlanEditLabel2");
    m_editLabel3 = label("Przewidywana kwota", "PlanEditLabel3");
    m_editLabel4 = label("Osoba odpowiedzialna", "PlanEditLabel4");
    m_memoLabel5 = label("Rodzaje zagrożeń ...", "PlanMemoLabel5");
    m_editLabel6 = label("Liczba osóby którym ...", "PlanEditLabel6");

    auto memo = [this]() {
        auto *m = new VelmorMemo(m_bottom);
        m->setTabChangesFocus(true);
        connect(m, &QPlainTextEdit::textChanged, this, &VelmorPagePlan::PlanMemo1Change);
        return m;
    };
    auto edit = [this]() {
        auto *e = new QLineEdit(m_bottom);
        e->setValidator(new Cp1250Validator(e));
        // Each line edit reports every text change to the same handler as the memos, which
        // recomputes the buttons.
        connect(e, &QLineEdit::textChanged, this, &VelmorPagePlan::PlanMemo1Change);
        return e;
    };
    // Qt's default focus chain follows construction order, so the fields are created in the order
    // the user tabs through them.
    PlanMemo1 = memo();
    PlanEdit2 = edit();
    PlanEdit3 = edit();
    PlanEdit4 = edit();
    PlanMemo5 = memo();
    PlanEdit6 = edit();
    PlanMemo1->setObjectName(QStringLiteral("PlanMemo1"));
    PlanEdit2->setObjectName(QStringLiteral("PlanEdit2"));
    PlanEdit3->setObjectName(QStringLiteral("PlanEdit3"));
    PlanEdit4->setObjectName(QStringLiteral("PlanEdit4"));
    PlanMemo5->setObjectName(QStringLiteral("PlanMemo5"));
    PlanEdit6->setObjectName(QStringLiteral("PlanEdit6"));
    // The amount is a number: digits with an optional sign and at most two decimals.
    PlanEdit3->setMaxLength(20);
    PlanEdit3->setAlignment(Qt::AlignRight);
    // This replaces the Cp1250Validator that edit() installed. The pattern accepts, for example,
    // "-1234,5": up to 12 integer digits and a dot or comma before at most two decimals.
    PlanEdit3->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9]{0,12}([.,][0-9]{0,2})?")), PlanEdit3));

    const RowButtonSet buttons = MakeRowButtons(
        this, m_bottom, &VelmorPagePlan::PlanClearButtonClick, &VelmorPagePlan::PlanNewButtonClick,
        &VelmorPagePlan::PlanInsertButtonClick, &VelmorPagePlan::PlanCorectButtonClick,
        &VelmorPagePlan::PlanDeleteButtonClick);
    PlanClearButton = buttons[0];
    PlanNewButton = buttons[1];
    PlanInsertButton = buttons[2];
    PlanCorectButton = buttons[3];
    PlanDeleteButton = buttons[4];
    NameRowButtons(buttons.data(), QStringLiteral("Plan"));

    // Unlike the hazard page, this grid reacts only to a row choice.
    connect(PlanStringGrid, &PlanGrid::RowChosen, this, &VelmorPagePlan::PlanStringGridClick);
    resize(592, 360);
    // SetMode lays out the page and updates the buttons, so it comes last.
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
    // The model keeps row 0 and only replaces its contents, which is why the height reset below is
    // needed.
    PlanStringGrid->SetRows({PlanRow()});
    // The row that stays forgets how tall the last content made it.
    PlanStringGrid->SetAllRowHeights(PlanRowHeight);
    PlanStringGrid->SetCurrentRow(0);
    // The fields are set silently, so no buttons are recomputed; UpdatePlanButtons has to follow
    // once loading is done.
    setFieldsSilently(PlanRow());
}

void VelmorPagePlan::SetRows(const PlanRows &rows)
{
    // Row 0 becomes current, and an empty list shows as one blank row through the model.
    showRows(rows, 0);
}

void VelmorPagePlan::showRows(const PlanRows &rows, int current)
{
    PlanStringGrid->SetRows(rows);
    PlanStringGrid->SetCurrentRow(current);
}

void VelmorPagePlan::setFieldsSilently(const PlanRow &row)
{
    {
        // Each widget is blocked only while its own text is set, so none of these writes reaches
        // PlanMemo1Change.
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
    PlanRow row;
    row.Task = MemoText(PlanMemo1);
    row.Deadline = PlanEdit2->text();
    // The amount is passed through PlanAmountCell before it is stored in the row.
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
    // The button rules take the mode, which fields are filled, and whether the plan counts as
    // empty.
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
    // A false result from the rule leaves the grid and its heights untouched.
    if (!::NumberPlanRows(rows))
        return;
    // Going through PlanGrid::SetRows keeps the current row.
    PlanStringGrid->SetRows(rows);
    PlanStringGrid->SetAllRowHeights(PlanRowHeight);
}

void VelmorPagePlan::PlanStringGridClick()
{
    // QVector::value returns a default row for an out-of-range index, so such a click clears the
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

void VelmorPagePlan::editRows(const std::function<int(PlanRows &)> &edit)
{
    PlanRows rows = Rows();
    // The edit works on a copy; the grid only changes through showRows.
    const int current = edit(rows);
    showRows(rows, current);
    // Numbering runs after showRows, because NumberPlanRows reads the rows back from the grid.
    NumberPlanRows();
    UpdatePlanButtons();
}

void VelmorPagePlan::PlanNewButtonClick()
{
    const PlanRow row = fieldsRow();
    // The fields are read before editRows, and the lambda runs at once inside it, so capturing by
    // reference is sufficient.
    editRows([&](PlanRows &rows) { return PlanNew(rows, row); });
}

void VelmorPagePlan::PlanInsertButtonClick()
{
    const PlanRow row = fieldsRow();
    // The target row is read before the edit, while it is still the current row.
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
    // The plan layout takes no mode, unlike the hazard page's layout.
    m_geometry.Apply(EditorLayout::PlanLayout(size(), m_geometry.TextSizes()));
}

void VelmorPagePlan::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The page is laid out again after the base handler has recorded the new size.
    LayoutPage();
}
