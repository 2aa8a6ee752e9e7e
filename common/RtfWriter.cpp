#include "RtfWriter.h"

#include "Cp1250.h"
#include "RtfCodePages.h"
#include "RtfPicture.h"
#include "RtfReader.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

constexpr qreal TwipsPerPixel = 15.0;
constexpr int ListHangTwips = 360; // where the bullet stands, before the item's text
constexpr int HexBytesPerLine = 64;
constexpr int PictureDotsPerMeter = 3780; // 96 dots an inch

int twips(qreal pixels)
{
    return int(std::lround(qBound<qreal>(-31680 / TwipsPerPixel, pixels, 31680 / TwipsPerPixel) *
                           TwipsPerPixel));
}

// The colour a brush shows on the white paper of a sheet: none when the brush paints nothing
// (no brush, or a fully transparent colour, as word processors give every paragraph and cell
// that has no background), a translucent colour as it shows over white.
QColor shownColor(const QBrush &brush)
{
    if (brush.style() == Qt::NoBrush)
        return QColor();
    const QColor color = brush.color();
    const int alpha = color.alpha();
    if (alpha == 0)
        return QColor();
    const auto over = [alpha](int channel) {
        return (channel * alpha + 255 * (255 - alpha) + 127) / 255;
    };
    return QColor(over(color.red()), over(color.green()), over(color.blue()));
}

bool isBulletStyle(QTextListFormat::Style style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare || style == QTextListFormat::ListStyleUndefined;
}

class Writer
{
public:
    explicit Writer(const QTextDocument *document, RtfWriter::Tables tables)
        : doc(document), tablesAsText(tables == RtfWriter::Tables::AsText)
    {
        defaultFamily = RtfReader::fontName(doc->defaultFont().family());
        defaultPointSize = doc->defaultFont().pointSizeF();
        if (defaultPointSize <= 0)
            defaultPointSize = 10;
        fontIndex(defaultFamily, false); // font 0, the \deff
    }

    QByteArray write();

private:
    int fontIndex(const QString &family, bool symbol);
    int colorIndex(const QColor &color);
    QString familyOf(const QTextCharFormat &format) const;
    qreal pointSize(const QTextCharFormat &format) const;
    QByteArray attributes(const QTextCharFormat &format);
    void writeFrame(const QTextFrame *frame, bool inTable);
    void writeParagraphFormat(const QTextBlock &block, bool inTable, bool list);
    void writeRuns(const QTextBlock &block);
    void writeBlock(const QTextBlock &block, bool inTable, const char *end);
    void writeListMarker(const QTextBlock &block, QTextList *list);
    void writeTable(const QTextTable *table);
    void writeTableAsText(const QTextTable *table, bool inTable);
    void writeCell(const QTextTableCell &cell);
    void writeBorder(const char *side, qreal width, const QBrush &brush);
    std::vector<int> columnTwips(const QTextTable *table) const;
    void writeText(const QString &text, const QString &family);
    void writePicture(const QTextImageFormat &format);
    void escape(QByteArray &out, QChar c) const;
    void escapeName(QByteArray &out, QChar c) const;

    const QTextDocument *doc;
    const bool tablesAsText;
    QString defaultFamily;
    qreal defaultPointSize;
    QList<QPair<QString, bool>> fonts;
    QList<QColor> colors;
    QByteArray body;
};

int Writer::fontIndex(const QString &family, bool symbol)
{
    const QPair<QString, bool> key(family, symbol);
    const int at = int(fonts.indexOf(key));
    if (at >= 0)
        return at;
    fonts.append(key);
    return int(fonts.size()) - 1;
}

// The colour table's entry of a colour as it shows (shownColor).
int Writer::colorIndex(const QColor &color)
{
    const int at = int(colors.indexOf(color));
    if (at >= 0)
        return at + 1; // entry 0 is the automatic colour
    colors.append(color);
    return int(colors.size());
}

// The name a run's font is saved under, as it reads back; a run without one is in the
// document's default font.
QString Writer::familyOf(const QTextCharFormat &format) const
{
    const QString name = RtfReader::fontName(format.fontFamilies().toStringList().value(0));
    return name.isEmpty() ? defaultFamily : name;
}

// The size a run shows in: a web page's sizes in pixels or in steps are sizes in points on
// screen; the steps are taken from the document's default size.
qreal Writer::pointSize(const QTextCharFormat &format) const
{
    if (format.fontPointSize() > 0)
        return format.fontPointSize();
    if (const int pixels = format.intProperty(QTextFormat::FontPixelSize); pixels > 0)
        return pixels * 72.0 / 96.0;
    if (format.hasProperty(QTextFormat::FontSizeAdjustment) && format.font().pointSizeF() > 0)
        return format.font().pointSizeF();
    return defaultPointSize;
}

QByteArray Writer::attributes(const QTextCharFormat &format)
{
    QByteArray out;
    out += "\\f" + QByteArray::number(fontIndex(familyOf(format), false));
    out += "\\fs" + QByteArray::number(qBound(2, int(std::lround(pointSize(format) * 2)), 3276));
    if (format.fontWeight() >= QFont::DemiBold)
        out += "\\b";
    if (format.fontItalic())
        out += "\\i";
    if (format.fontUnderline())
        out += "\\ul";
    if (format.fontStrikeOut())
        out += "\\strike";
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        out += "\\super";
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        out += "\\sub";
    // Text in a colour that shows nothing is written in the automatic colour, so that it
    // stays readable.
    if (const QColor foreground = shownColor(format.foreground()); foreground.isValid())
        out += "\\cf" + QByteArray::number(colorIndex(foreground));
    if (const QColor background = shownColor(format.background()); background.isValid())
        out += "\\highlight" + QByteArray::number(colorIndex(background));
    return out;
}

void Writer::escape(QByteArray &out, QChar c) const
{
    const char16_t u = c.unicode();
    switch (u) {
    case '\\':
    case '{':
    case '}':
        out += '\\';
        out += char(u);
        return;
    case '\t':
        out += "\\tab ";
        return;
    case 0x2028: // line separator: a line break inside the paragraph
    case 0x000B:
        out += "\\line ";
        return;
    case 0x00A0:
        out += "\\~";
        return;
    case 0x00AD:
        out += "\\-";
        return;
    case 0x2011:
        out += "\\_";
        return;
    case 0xFFFC: // an object we cannot write
        return;
    default:
        break;
    }
    if (u < 0x20)
        return;
    if (u < 0x80) {
        out += char(u);
        return;
    }
    const unsigned char b = Cp1250::fromUnicode(c);
    if (b != '?') {
        out += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
        return;
    }
    out += "\\u" + QByteArray::number(qint16(u)) + '?';
}

// A font name has been made one line of plain characters (RtfReader::fontName), written without
// the control words of the text, which a font table does not read.
void Writer::escapeName(QByteArray &out, QChar c) const
{
    const char16_t u = c.unicode();
    if (u == '\\' || u == '{' || u == '}') {
        out += '\\';
        out += char(u);
        return;
    }
    if (u < 0x80) {
        out += char(u);
        return;
    }
    const unsigned char b = Cp1250::fromUnicode(c);
    if (b != '?')
        out += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
    else
        out += "\\u" + QByteArray::number(qint16(u)) + '?';
}

void Writer::writeText(const QString &text, const QString &family)
{
    // Characters of a symbol font go out as bytes of that font with character set 2.
    bool inSymbol = false;
    for (const QChar c : text) {
        const bool symbol = RtfCodePages::isSymbol(c);
        if (symbol != inSymbol) {
            if (symbol)
                body += "{\\f" + QByteArray::number(fontIndex(family, true)) + ' ';
            else
                body += '}';
            inSymbol = symbol;
        }
        if (symbol)
            body += "\\'" + QByteArray::number(c.unicode() & 0xFF, 16).rightJustified(2, '0');
        else
            escape(body, c);
    }
    if (inSymbol)
        body += '}';
}

void Writer::writePicture(const QTextImageFormat &format)
{
    const QImage image = RtfPicture::image(doc, format.name());
    if (image.isNull())
        return;
    QByteArray data = RtfPicture::jpegBytes(doc, format.name());
    const bool jpeg = !data.isEmpty();
    if (!jpeg) {
        // Only the pixels go out: resolution, texts and colour space that the picture brought
        // along would come back otherwise than they went and change the sheet at every save.
        QImage pixels(image.constBits(), image.width(), image.height(), image.bytesPerLine(),
                      image.format());
        pixels.setColorTable(image.colorTable());
        pixels.setDotsPerMeterX(PictureDotsPerMeter);
        pixels.setDotsPerMeterY(PictureDotsPerMeter);
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        if (!pixels.save(&buffer, "PNG"))
            return;
    }
    qreal width = format.width();
    qreal height = format.height();
    if (width <= 0 && height <= 0) {
        width = image.width();
        height = image.height();
    } else if (width <= 0) {
        width = height * image.width() / qMax(1, image.height());
    } else if (height <= 0) {
        height = width * image.height() / qMax(1, image.width());
    }
    body += "{\\pict";
    body += jpeg ? "\\jpegblip" : "\\pngblip";
    body += "\\picw" + QByteArray::number(image.width()) + "\\pich" +
            QByteArray::number(image.height());
    // A picture may be shown larger than an indent may be wide.
    const auto goal = [](qreal pixels) {
        return QByteArray::number(
            std::lround(qBound<qreal>(1, pixels, RtfPicture::MaxDisplaySide) * TwipsPerPixel));
    };
    body += "\\picwgoal" + goal(width) + "\\pichgoal" + goal(height) + "\r\n";
    const QByteArray hex = data.toHex();
    for (qsizetype at = 0; at < hex.size(); at += 2 * HexBytesPerLine) {
        body += hex.mid(at, 2 * HexBytesPerLine);
        body += "\r\n";
    }
    body += '}';
}

void Writer::writeListMarker(const QTextBlock &block, QTextList *list)
{
    const QTextListFormat lf = list->format();
    const int level = qBound(1, lf.indent(), 9);
    if (isBulletStyle(lf.style())) {
        const QByteArray symbol = QByteArray::number(fontIndex(QStringLiteral("Symbol"), true));
        body += "{\\pntext\\f" + symbol + "\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf" + symbol +
                "\\pnindent0{\\pntxtb\\'b7}}";
    } else {
        const char *kind = "\\pndec";
        switch (lf.style()) {
        case QTextListFormat::ListLowerAlpha:
            kind = "\\pnlcltr";
            break;
        case QTextListFormat::ListUpperAlpha:
            kind = "\\pnucltr";
            break;
        case QTextListFormat::ListLowerRoman:
            kind = "\\pnlcrm";
            break;
        case QTextListFormat::ListUpperRoman:
            kind = "\\pnucrm";
            break;
        default:
            break;
        }
        body += "{\\pntext\\f0 ";
        for (const QChar c : list->itemText(block))
            escape(body, c);
        body += "\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1";
        body += kind;
        body += "{\\pntxta.}}";
    }
    // The level goes out as well as the indent of the item's text, so that both are read back;
    // the bullet hangs before the text.
    if (level > 1)
        body += "\\ilvl" + QByteArray::number(level - 1);
    const QTextBlockFormat bf = block.blockFormat();
    const int li = twips(bf.leftMargin() + (bf.indent() + lf.indent()) * doc->indentWidth());
    body += "\\fi" + QByteArray::number(-qBound(0, li, ListHangTwips)) + "\\li" +
            QByteArray::number(li);
}

void Writer::writeParagraphFormat(const QTextBlock &block, bool inTable, bool list)
{
    const QTextBlockFormat bf = block.blockFormat();
    body += "\\pard";
    if (inTable)
        body += "\\intbl";
    if (QTextList *items = list ? block.textList() : nullptr) {
        writeListMarker(block, items);
    } else {
        if (const int li = twips(bf.leftMargin() + bf.indent() * doc->indentWidth()))
            body += "\\li" + QByteArray::number(li);
        if (const int fi = twips(bf.textIndent()))
            body += "\\fi" + QByteArray::number(fi);
    }
    if (const int ri = twips(bf.rightMargin()))
        body += "\\ri" + QByteArray::number(ri);
    if (const int sb = twips(bf.topMargin()))
        body += "\\sb" + QByteArray::number(sb);
    if (const int sa = twips(bf.bottomMargin()))
        body += "\\sa" + QByteArray::number(sa);
    const Qt::Alignment align = bf.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        body += "\\qc";
    else if (align & Qt::AlignJustify)
        body += "\\qj";
    else if (align & (Qt::AlignRight | Qt::AlignTrailing))
        body += "\\qr";

    QList<QTextOption::Tab> tabs = bf.tabPositions();
    std::stable_sort(tabs.begin(), tabs.end(),
                     [](const QTextOption::Tab &a, const QTextOption::Tab &b) {
                         return a.position < b.position;
                     });
    int previous = -1;
    int written = 0;
    for (const QTextOption::Tab &tab : std::as_const(tabs)) {
        const int at = twips(tab.position);
        if (at < 0 || at == previous || written == RtfReader::MaxTabs)
            continue;
        if (tab.type == QTextOption::RightTab)
            body += "\\tqr";
        else if (tab.type == QTextOption::CenterTab)
            body += "\\tqc";
        else if (tab.type == QTextOption::DelimiterTab)
            body += "\\tqdec";
        body += "\\tx" + QByteArray::number(at);
        previous = at;
        ++written;
    }
}

void Writer::writeRuns(const QTextBlock &block)
{
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const QTextCharFormat format = fragment.charFormat();
        if (format.isImageFormat()) {
            for (int i = 0; i < fragment.length(); ++i)
                writePicture(format.toImageFormat());
            continue;
        }
        body += "{\\plain" + attributes(format) + ' ';
        writeText(fragment.text(), familyOf(format));
        body += '}';
    }
}

void Writer::writeBlock(const QTextBlock &block, bool inTable, const char *end)
{
    writeParagraphFormat(block, inTable, true);
    writeRuns(block);
    // The paragraph mark carries the block's character format: the height of an empty line. In
    // a cell's first paragraph it is the cell's format, whose shading and vertical alignment
    // are the cell's, not the mark's.
    QTextCharFormat mark = block.charFormat();
    if (mark.isTableCellFormat()) {
        mark.clearProperty(QTextFormat::BackgroundBrush);
        mark.clearProperty(QTextFormat::TextVerticalAlignment);
    }
    body += "\\plain" + attributes(mark) + end + "\r\n";
}

// The paragraphs of a frame in their order; a frame that is no table is only its content.
void Writer::writeFrame(const QTextFrame *frame, bool inTable)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *child = it.currentFrame()) {
            const auto *table = qobject_cast<const QTextTable *>(child);
            if (table && !inTable && !tablesAsText)
                writeTable(table);
            else if (table)
                writeTableAsText(table, inTable);
            else
                writeFrame(child, inTable);
        } else {
            writeBlock(it.currentBlock(), inTable, "\\par");
        }
    }
}

// Column widths in twips. A table made here has them fixed; one from elsewhere may leave them
// to the content or give them in percent.
std::vector<int> Writer::columnTwips(const QTextTable *table) const
{
    const int columns = table->columns();
    const QList<QTextLength> lengths = table->format().columnWidthConstraints();
    std::vector<qreal> widths(std::size_t(columns), -1);
    qreal used = 0;
    int open = 0;
    for (int c = 0; c < columns; ++c) {
        const QTextLength length = lengths.value(c);
        if (length.type() == QTextLength::FixedLength)
            widths[std::size_t(c)] = length.rawValue();
        else if (length.type() == QTextLength::PercentageLength)
            widths[std::size_t(c)] = length.rawValue() * RtfWriter::RelativeTableWidth / 100;
        if (widths[std::size_t(c)] >= 0)
            used += widths[std::size_t(c)];
        else
            ++open;
    }
    const qreal share =
        open > 0 ? qMax<qreal>(RtfWriter::RelativeTableWidth - used, open * 96.0) / open : 0;
    std::vector<int> out;
    for (const qreal width : widths) {
        const qreal pixels = width >= 0 ? width : share;
        out.push_back(
            int(qBound<qreal>(1, std::round(pixels * TwipsPerPixel), RtfReader::MaxRowTwips)));
    }
    return out;
}

// A border in a colour that shows nothing is no border; one without a brush is black.
void Writer::writeBorder(const char *side, qreal width, const QBrush &brush)
{
    const QColor color = brush.style() == Qt::NoBrush ? QColor(Qt::black) : shownColor(brush);
    if (!color.isValid())
        return;
    body += "\\clbrdr";
    body += side;
    body += "\\brdrs\\brdrw" +
            QByteArray::number(qBound(1, int(std::lround(width * TwipsPerPixel)), 300));
    if (color != QColor(Qt::black))
        body += "\\brdrcf" + QByteArray::number(colorIndex(color));
}

// A table goes out as rows of cells, each row defined with its cells' right edges. A cell that
// spans columns is one wider cell; one that spans rows goes on in the rows below as merged
// cells. Borders go out per side, drawn as single lines.
void Writer::writeTable(const QTextTable *table)
{
    const QTextTableFormat tf = table->format();
    const std::vector<int> widths = columnTwips(table);
    // Cell edges count from the page's margin, as the indent does: the table starts at its
    // indent.
    const int indent = qMax(0, twips(tf.leftMargin()));
    std::vector<int> edges(1, indent);
    for (const int width : widths)
        edges.push_back(edges.back() + width);
    const auto length = [](const QTextFormat &cell, QTextFormat::Property property,
                           qreal fallback) {
        return cell.hasProperty(property) ? cell.doubleProperty(property) : fallback;
    };

    for (int r = 0; r < table->rows(); ++r) {
        const QTextFormat first = table->cellAt(r, 0).format();
        const int left = twips(length(first, QTextFormat::TableCellLeftPadding, tf.cellPadding()));
        const int right =
            twips(length(first, QTextFormat::TableCellRightPadding, tf.cellPadding()));
        const int top = twips(length(first, QTextFormat::TableCellTopPadding, tf.cellPadding()));
        const int bottom =
            twips(length(first, QTextFormat::TableCellBottomPadding, tf.cellPadding()));
        body += "\\trowd\\trgaph" + QByteArray::number(qMax(0, left));
        if (indent > 0)
            body += "\\trleft" + QByteArray::number(indent);
        const Qt::Alignment align = tf.alignment() & Qt::AlignHorizontal_Mask;
        if (align & Qt::AlignHCenter)
            body += "\\trqc";
        else if (align & (Qt::AlignRight | Qt::AlignTrailing))
            body += "\\trqr";
        if (right != left)
            body += "\\trpaddl" + QByteArray::number(qMax(0, left)) + "\\trpaddr" +
                    QByteArray::number(qMax(0, right)) + "\\trpaddfl3\\trpaddfr3";
        if (top > 0 || bottom > 0)
            body += "\\trpaddt" + QByteArray::number(qMax(0, top)) + "\\trpaddb" +
                    QByteArray::number(qMax(0, bottom)) + "\\trpaddft3\\trpaddfb3";

        std::vector<QTextTableCell> cells;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (!cell.isValid() || cell.column() != c)
                continue; // part of the cell before it
            cells.push_back(cell);
            const QTextTableCellFormat f = cell.format().toTableCellFormat();
            if (cell.row() < r)
                body += "\\clvmrg";
            else if (cell.rowSpan() > 1)
                body += "\\clvmgf";
            if (f.verticalAlignment() == QTextCharFormat::AlignMiddle)
                body += "\\clvertalc";
            else if (f.verticalAlignment() == QTextCharFormat::AlignBottom)
                body += "\\clvertalb";
            const struct {
                const char *name;
                QTextFormat::Property width, style, brush;
            } sides[] = {
                {"t", QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle,
                 QTextFormat::TableCellTopBorderBrush},
                {"l", QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle,
                 QTextFormat::TableCellLeftBorderBrush},
                {"b", QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle,
                 QTextFormat::TableCellBottomBorderBrush},
                {"r", QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle,
                 QTextFormat::TableCellRightBorderBrush},
            };
            for (const auto &side : sides) {
                // A cell without a border of its own has the table's.
                const qreal width = length(f, side.width, tf.border());
                const int style =
                    f.hasProperty(side.style) ? f.intProperty(side.style) : int(tf.borderStyle());
                const QBrush brush =
                    f.hasProperty(side.brush) ? f.brushProperty(side.brush) : tf.borderBrush();
                if (width > 0 && style != QTextFrameFormat::BorderStyle_None)
                    writeBorder(side.name, width, brush);
            }
            if (const QColor shade = shownColor(f.background()); shade.isValid())
                body += "\\clcbpat" + QByteArray::number(colorIndex(shade));
            const int end = qMin(c + cell.columnSpan(), table->columns());
            body += "\\cellx" + QByteArray::number(edges[std::size_t(end)]);
        }
        body += "\r\n";
        for (const QTextTableCell &cell : cells) {
            if (cell.row() < r) // covered by the cell above
                body += "\\pard\\intbl\\plain" + attributes(QTextCharFormat()) + "\\cell\r\n";
            else
                writeCell(cell);
        }
        body += "\\row\r\n";
    }
}

// A cell's paragraphs; the last ends the cell. A table inside it goes out as its text.
void Writer::writeCell(const QTextTableCell &cell)
{
    std::vector<QTextBlock> blocks;
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *child = it.currentFrame()) {
            for (QTextBlock b : blocks)
                writeBlock(b, true, "\\par");
            blocks.clear();
            if (const auto *table = qobject_cast<const QTextTable *>(child))
                writeTableAsText(table, true);
            else
                writeFrame(child, true);
        } else {
            blocks.push_back(it.currentBlock());
        }
    }
    for (std::size_t i = 0; i < blocks.size(); ++i)
        writeBlock(blocks[i], true, i + 1 == blocks.size() ? "\\cell" : "\\par");
    if (blocks.empty())
        body += "\\pard\\intbl\\plain" + attributes(QTextCharFormat()) + "\\cell\r\n";
}

// A table that cannot be one here (inside another): each row one paragraph in the format of its
// first, the cells separated by tabs, the paragraphs of a cell by line breaks.
void Writer::writeTableAsText(const QTextTable *table, bool inTable)
{
    int row = -1;
    QTextTableCell current;
    QTextBlock last;
    const auto endRow = [&] {
        if (row >= 0)
            body += "\\plain" + attributes(last.charFormat()) + "\\par\r\n";
    };
    for (QTextBlock block = table->document()->findBlock(table->firstPosition());
         block.isValid() && block.position() <= table->lastPosition(); block = block.next()) {
        const QTextTableCell cell = table->cellAt(block.position());
        if (!cell.isValid())
            continue;
        if (cell.row() != row) {
            endRow();
            row = cell.row();
            writeParagraphFormat(block, inTable, false);
        } else if (cell.column() != current.column()) {
            body += "\\tab ";
        } else {
            body += "\\line ";
        }
        current = cell;
        last = block;
        writeRuns(block);
    }
    endRow();
}

QByteArray Writer::write()
{
    writeFrame(doc->rootFrame(), false);

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1045{\\fonttbl";
    for (int i = 0; i < fonts.size(); ++i) {
        out +=
            "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset" + (fonts[i].second ? "2 " : "238 ");
        for (const QChar c : fonts[i].first)
            escapeName(out, c);
        out += ";}";
    }
    out += "}\r\n";
    if (!colors.isEmpty()) {
        out += "{\\colortbl ;";
        for (const QColor &c : colors)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" +
                   QByteArray::number(c.green()) + "\\blue" + QByteArray::number(c.blue()) + ';';
        out += "}\r\n";
    }
    out += "\\viewkind4\\uc1\r\n";
    out += body;
    out += "}\r\n";
    return out;
}

} // namespace

QByteArray RtfWriter::write(const QTextDocument *document, Tables tables)
{
    return Writer(document, tables).write();
}
