#include "PastedTableWidths.h"

#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <cmath>
#include <utility>

namespace
{

// More columns than a sheet's table can have: such a table is not given widths.
constexpr int MaxColumns = 1000;

struct Attribute {
    QString Name; // lower case
    QString Value;
};

struct Tag {
    QString Name; // lower case
    bool End = false;
    std::vector<Attribute> Attributes;

    QString value(QLatin1String name) const
    {
        for (const Attribute &a : Attributes)
            if (a.Name == name)
                return a.Value;
        return QString();
    }
    bool has(QLatin1String name) const
    {
        for (const Attribute &a : Attributes)
            if (a.Name == name)
                return true;
        return false;
    }
};

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Reads the tags of HTML one after the other, skipping text, comments, declarations and the
// content of scripts and style sheets. Every step moves on, so a page is read in one pass.
class TagReader
{
public:
    explicit TagReader(const QString &html) : html(html) {}

    bool next(Tag &tag)
    {
        const qsizetype n = html.size();
        while (at < n) {
            const qsizetype open = html.indexOf(u'<', at);
            if (open < 0)
                break;
            at = open + 1;
            if (QStringView(html).mid(at).startsWith(u"!--")) {
                const qsizetype close = html.indexOf(QLatin1String("-->"), at + 3);
                at = close < 0 ? n : close + 3;
                continue;
            }
            if (at < n && (html[at] == u'!' || html[at] == u'?')) {
                const qsizetype close = html.indexOf(u'>', at);
                at = close < 0 ? n : close + 1;
                continue;
            }
            tag = Tag();
            if (at < n && html[at] == u'/') {
                tag.End = true;
                ++at;
            }
            if (at >= n || !html[at].isLetter())
                continue; // a "<" of the text
            const qsizetype nameStart = at;
            while (at < n && !isSpace(html[at]) && html[at] != u'>' && html[at] != u'/')
                ++at;
            tag.Name = html.mid(nameStart, at - nameStart).toLower();
            if (!readAttributes(tag)) {
                at = n;
                break;
            }
            if (!tag.End &&
                (tag.Name == QLatin1String("script") || tag.Name == QLatin1String("style") ||
                 tag.Name == QLatin1String("textarea") || tag.Name == QLatin1String("title"))) {
                const qsizetype close =
                    html.indexOf(QLatin1String("</") + tag.Name, at, Qt::CaseInsensitive);
                at = close < 0 ? n : close;
            }
            return true;
        }
        return false;
    }

private:
    // Up to and past the tag's ">"; false when the page ends first.
    bool readAttributes(Tag &tag)
    {
        const qsizetype n = html.size();
        for (;;) {
            while (at < n && (isSpace(html[at]) || html[at] == u'/'))
                ++at;
            if (at >= n)
                return false;
            if (html[at] == u'>') {
                ++at;
                return true;
            }
            const qsizetype nameStart = at;
            while (at < n && !isSpace(html[at]) && html[at] != u'=' && html[at] != u'>' &&
                   html[at] != u'/')
                ++at;
            Attribute attribute;
            attribute.Name = html.mid(nameStart, at - nameStart).toLower();
            while (at < n && isSpace(html[at]))
                ++at;
            if (at < n && html[at] == u'=') {
                ++at;
                while (at < n && isSpace(html[at]))
                    ++at;
                if (at < n && (html[at] == u'"' || html[at] == u'\'')) {
                    const QChar quote = html[at];
                    const qsizetype close = html.indexOf(quote, at + 1);
                    if (close < 0)
                        return false;
                    attribute.Value = html.mid(at + 1, close - at - 1);
                    at = close + 1;
                } else {
                    const qsizetype valueStart = at;
                    while (at < n && !isSpace(html[at]) && html[at] != u'>')
                        ++at;
                    attribute.Value = html.mid(valueStart, at - valueStart);
                }
            }
            if (!attribute.Name.isEmpty())
                tag.Attributes.push_back(std::move(attribute));
        }
    }

    const QString &html;
    qsizetype at = 0;
};

// A length in CSS pixels ("12px", "9pt", "1in", "0", a bare number); false for one in units
// that depend on the font or the page (em, %, auto).
bool cssPixels(QString text, qreal &pixels)
{
    text = text.trimmed().toLower();
    static const std::pair<QLatin1String, qreal> units[] = {
        {QLatin1String("px"), 1.0},         {QLatin1String("pt"), 96.0 / 72},
        {QLatin1String("pc"), 16.0},        {QLatin1String("in"), 96.0},
        {QLatin1String("cm"), 96.0 / 2.54}, {QLatin1String("mm"), 96.0 / 25.4},
    };
    qreal scale = 1;
    for (const auto &[unit, perUnit] : units) {
        if (text.endsWith(unit)) {
            text.chop(unit.size());
            scale = perUnit;
            break;
        }
    }
    bool ok = false;
    const qreal value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0 || value > 1e6)
        return false;
    pixels = value * scale;
    return true;
}

// A width as HTML or CSS states it: "30%", "120", "120px", "1.5in"; VariableLength for none,
// for "auto", for relative and font-relative widths.
QTextLength statedLength(const QString &text, bool css)
{
    const QString t = text.trimmed();
    if (t.endsWith(u'%')) {
        bool ok = false;
        const qreal percent = t.chopped(1).trimmed().toDouble(&ok);
        if (ok && std::isfinite(percent) && percent > 0 && percent <= 100)
            return QTextLength(QTextLength::PercentageLength, percent);
        return QTextLength();
    }
    qreal pixels = 0;
    if (!css) {
        // An attribute is a number of pixels, with or without the unit.
        QString number = t;
        if (number.endsWith(QLatin1String("px"), Qt::CaseInsensitive))
            number.chop(2);
        bool ok = false;
        pixels = number.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(pixels) || pixels > 1e6)
            return QTextLength();
    } else if (!cssPixels(t, pixels)) {
        return QTextLength();
    }
    return pixels > 0 ? QTextLength(QTextLength::FixedLength, pixels) : QTextLength();
}

// The declarations of a style attribute, last one winning, "!important" dropped.
QString cssValue(const QString &style, QLatin1String property)
{
    QString found;
    for (const QString &declaration : style.split(u';')) {
        const qsizetype colon = declaration.indexOf(u':');
        if (colon < 0 || declaration.left(colon).trimmed().compare(property, Qt::CaseInsensitive))
            continue;
        QString value = declaration.mid(colon + 1);
        const qsizetype important = value.indexOf(u'!');
        if (important >= 0)
            value.truncate(important);
        found = value.trimmed();
    }
    return found;
}

// The width the tag states, its CSS before its attribute.
QTextLength tagWidth(const Tag &tag)
{
    const QString css = cssValue(tag.value(QLatin1String("style")), QLatin1String("width"));
    if (!css.isEmpty())
        return statedLength(css, true);
    return tag.has(QLatin1String("width")) ? statedLength(tag.value(QLatin1String("width")), false)
                                           : QTextLength();
}

// The padding at a cell's left and right that its CSS states, or the table's; browsers give a
// cell one pixel when nothing does.
qreal horizontalPadding(const Tag &cell, qreal tablePadding)
{
    const QString style = cell.value(QLatin1String("style"));
    qreal left = tablePadding;
    qreal right = tablePadding;
    const QStringList sides =
        cssValue(style, QLatin1String("padding")).split(u' ', Qt::SkipEmptyParts);
    qreal pixels = 0;
    if (sides.size() == 1 && cssPixels(sides[0], pixels))
        left = right = pixels;
    else if ((sides.size() == 2 || sides.size() == 3) && cssPixels(sides[1], pixels))
        left = right = pixels;
    else if (sides.size() == 4 && cssPixels(sides[1], pixels)) {
        right = pixels;
        if (cssPixels(sides[3], pixels))
            left = pixels;
    }
    if (cssPixels(cssValue(style, QLatin1String("padding-left")), pixels))
        left = pixels;
    if (cssPixels(cssValue(style, QLatin1String("padding-right")), pixels))
        right = pixels;
    return left + right;
}

// A count such as a span, read as Qt's import reads it: a whole number, at least 1.
int spanOf(const Tag &tag, QLatin1String name)
{
    bool ok = false;
    const int span = tag.value(name).toInt(&ok);
    return ok ? qMax(1, span) : 1;
}

// A table as its tags come.
class TableBuilder
{
public:
    explicit TableBuilder(const Tag &tag) : index(0)
    {
        table.Width = tagWidth(tag);
        qreal pixels = 1;
        if (tag.has(QLatin1String("cellpadding")) &&
            cssPixels(tag.value(QLatin1String("cellpadding")), pixels))
            cellPadding = pixels;
        else
            cellPadding = 1;
    }

    std::size_t index; // of the table among those of the page

    void columnGroup(const Tag &tag)
    {
        endColumnGroup();
        inGroup = true;
        groupHasColumns = false;
        groupSpan = spanOf(tag, QLatin1String("span"));
        groupWidth = tagWidth(tag);
    }

    // A group without <col> describes as many columns as it spans.
    void endColumnGroup()
    {
        if (inGroup && !groupHasColumns)
            describeColumns(groupSpan, groupWidth);
        inGroup = false;
    }

    void column(const Tag &tag)
    {
        QTextLength width = tagWidth(tag);
        if (width.type() == QTextLength::VariableLength && inGroup)
            width = groupWidth;
        groupHasColumns = groupHasColumns || inGroup;
        describeColumns(spanOf(tag, QLatin1String("span")), width);
    }

    void row()
    {
        endColumnGroup();
        endRow();
        ++table.Rows;
        column_ = 0;
        inRow = true;
    }

    void endRow() { inRow = false; }

    // A cell of the open row, placed where Qt's import places it: after the columns that cells
    // of the rows above still take.
    void cell(const Tag &tag)
    {
        if (!inRow || tooWide)
            return;
        const qint64 row = table.Rows - 1;
        while (column_ < int(takenUntil.size()) && takenUntil[std::size_t(column_)] > row)
            ++column_;
        const int span = spanOf(tag, QLatin1String("colspan"));
        if (span > MaxColumns - column_) {
            tooWide = true;
            return;
        }
        const int rows = spanOf(tag, QLatin1String("rowspan"));
        const int end = column_ + span;
        if (int(takenUntil.size()) < end) {
            takenUntil.resize(std::size_t(end), 0);
            cellWidths.resize(std::size_t(end));
        }
        QTextLength width = tagWidth(tag);
        if (width.type() == QTextLength::FixedLength &&
            cssValue(tag.value(QLatin1String("style")), QLatin1String("box-sizing"))
                    .compare(QLatin1String("border-box"), Qt::CaseInsensitive) != 0)
            width = QTextLength(QTextLength::FixedLength,
                                width.rawValue() + horizontalPadding(tag, cellPadding));
        for (int c = column_; c < end; ++c) {
            takenUntil[std::size_t(c)] = row + rows;
            QTextLength &stated = cellWidths[std::size_t(c)];
            if (stated.type() == QTextLength::VariableLength &&
                width.type() != QTextLength::VariableLength)
                stated = QTextLength(width.type(), width.rawValue() / span);
        }
        column_ = end;
        table.Columns = qMax(table.Columns, column_);
    }

    StatedTable finish()
    {
        endColumnGroup();
        endRow();
        if (tooWide) {
            table.Columns = -1;
            return table;
        }
        for (int c = 0; c < table.Columns; ++c) {
            const QTextLength described =
                columnWidths.size() > std::size_t(c) ? columnWidths[std::size_t(c)] : QTextLength();
            table.ColumnWidths.push_back(described.type() != QTextLength::VariableLength
                                             ? described
                                             : cellWidths[std::size_t(c)]);
        }
        return table;
    }

private:
    void describeColumns(int span, const QTextLength &width)
    {
        if (tooWide || span > MaxColumns - described) {
            tooWide = true;
            return;
        }
        columnWidths.resize(std::size_t(described + span), width);
        described += span;
    }

    StatedTable table;
    qreal cellPadding = 1;
    std::vector<qint64> takenUntil; // the first row below the cell that takes the column
    std::vector<QTextLength> cellWidths;
    std::vector<QTextLength> columnWidths; // as <col> and <colgroup> describe them
    int described = 0;
    int column_ = 0;
    bool inRow = false;
    bool inGroup = false;
    bool groupHasColumns = false;
    int groupSpan = 1;
    QTextLength groupWidth;
    bool tooWide = false;
};

// The tables of the document in the order they begin.
std::vector<QTextTable *> tablesOf(QTextDocument &document)
{
    std::vector<QTextTable *> out;
    std::vector<QTextFrame *> open{document.rootFrame()};
    while (!open.empty()) {
        QTextFrame *frame = open.back();
        open.pop_back();
        if (auto *table = qobject_cast<QTextTable *>(frame))
            out.push_back(table);
        const QList<QTextFrame *> children = frame->childFrames();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            open.push_back(*it);
    }
    return out;
}

// The stated widths as the table's constraints, in pixels of the sheet. A table whose width is
// known (stated in pixels, or the sum of its columns' where each states one) takes that width,
// as much of it as the sheet has, and its columns their shares of it; otherwise a column stated
// in percent takes its share of the width the table has in the sheet, and one stated in pixels
// those pixels. A column without a width takes what the others leave.
bool applyWidths(QTextTable &table, const StatedTable &stated, qreal available)
{
    const std::size_t columns = stated.ColumnWidths.size();
    qreal fixed = 0;
    std::size_t fixedColumns = 0;
    std::size_t variableColumns = 0;
    for (const QTextLength &w : stated.ColumnWidths) {
        if (w.type() == QTextLength::FixedLength) {
            fixed += w.rawValue();
            ++fixedColumns;
        } else if (w.type() == QTextLength::VariableLength) {
            ++variableColumns;
        }
    }
    if (variableColumns == columns)
        return false;
    available = qMax<qreal>(1, available);
    QTextTableFormat format = table.format();
    qreal source = stated.Width.type() == QTextLength::FixedLength ? stated.Width.rawValue() : 0;
    if (source <= 0 && fixedColumns == columns)
        source = fixed;
    qreal sheet = available;
    if (source > 0) {
        sheet = qMin(source, available);
        format.setWidth(QTextLength(QTextLength::FixedLength, sheet));
    } else if (stated.Width.type() == QTextLength::PercentageLength) {
        sheet = available * stated.Width.rawValue() / 100;
        format.setWidth(stated.Width);
    }
    std::vector<qreal> pixels(columns, -1);
    qreal total = 0;
    for (std::size_t c = 0; c < columns; ++c) {
        const QTextLength &w = stated.ColumnWidths[c];
        if (w.type() == QTextLength::PercentageLength)
            pixels[c] = sheet * w.rawValue() / 100;
        else if (w.type() == QTextLength::FixedLength)
            pixels[c] = source > 0 ? sheet * w.rawValue() / source : w.rawValue();
        total += qMax<qreal>(0, pixels[c]);
    }
    // Columns that together state more than the table has share it in their proportions.
    const qreal scale = total > sheet ? sheet / total : 1;
    QList<QTextLength> widths;
    for (const qreal w : pixels)
        widths.append(w < 0 ? QTextLength() : QTextLength(QTextLength::FixedLength, w * scale));
    format.setColumnWidthConstraints(widths);
    table.setFormat(format);
    return true;
}

} // namespace

std::vector<StatedTable> StatedTableWidths(const QString &html)
{
    std::vector<StatedTable> out;
    std::vector<TableBuilder> open;
    TagReader reader(html);
    Tag tag;
    while (reader.next(tag)) {
        const QString &name = tag.Name;
        if (name == QLatin1String("table")) {
            if (tag.End) {
                if (!open.empty()) {
                    out[open.back().index] = open.back().finish();
                    open.pop_back();
                }
                continue;
            }
            open.emplace_back(tag);
            open.back().index = out.size();
            out.emplace_back();
            continue;
        }
        if (open.empty())
            continue;
        TableBuilder &table = open.back();
        if (name == QLatin1String("tr")) {
            if (tag.End)
                table.endRow();
            else
                table.row();
        } else if ((name == QLatin1String("td") || name == QLatin1String("th")) && !tag.End) {
            table.cell(tag);
        } else if (name == QLatin1String("col") && !tag.End) {
            table.column(tag);
        } else if (name == QLatin1String("colgroup")) {
            if (tag.End)
                table.endColumnGroup();
            else
                table.columnGroup(tag);
        } else if (name == QLatin1String("thead") || name == QLatin1String("tbody") ||
                   name == QLatin1String("tfoot")) {
            table.endColumnGroup();
            table.endRow();
        }
    }
    // Tables the page leaves open end with it.
    while (!open.empty()) {
        out[open.back().index] = open.back().finish();
        open.pop_back();
    }
    return out;
}

std::vector<QTextTable *> KeepStatedTableWidths(QTextDocument &document, const QString &html,
                                                qreal width)
{
    std::vector<StatedTable> stated;
    for (StatedTable &table : StatedTableWidths(html)) {
        if (table.Columns < 0)
            return {};
        // Qt's import makes no table of one without cells.
        if (table.Rows > 0 && table.Columns > 0)
            stated.push_back(std::move(table));
    }
    const std::vector<QTextTable *> tables = tablesOf(document);
    if (tables.size() != stated.size())
        return {};
    for (std::size_t i = 0; i < tables.size(); ++i)
        if (tables[i]->rows() != stated[i].Rows || tables[i]->columns() != stated[i].Columns)
            return {};
    std::vector<QTextTable *> given;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const QTextTableFormat format = tables[i]->format();
        const qreal available =
            width - 2 * document.documentMargin() - format.leftMargin() - format.rightMargin();
        if (applyWidths(*tables[i], stated[i], available))
            given.push_back(tables[i]);
    }
    return given;
}
