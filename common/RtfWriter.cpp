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

#include <cmath>

namespace
{

constexpr qreal TwipsPerPixel = 15.0;
constexpr int ListIndentTwips = 360;
constexpr int HexBytesPerLine = 64;
constexpr int PictureDotsPerMeter = 3780; // 96 dots an inch

int twips(qreal pixels)
{
    return int(std::lround(qBound<qreal>(-31680 / TwipsPerPixel, pixels, 31680 / TwipsPerPixel) *
                           TwipsPerPixel));
}

bool isBulletStyle(QTextListFormat::Style style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare || style == QTextListFormat::ListStyleUndefined;
}

class Writer
{
public:
    explicit Writer(const QTextDocument *document) : doc(document)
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
    QByteArray attributes(const QTextCharFormat &format);
    void writeBlock(const QTextBlock &block);
    void writeListMarker(const QTextBlock &block, QTextList *list);
    void writeText(const QString &text, const QString &family);
    void writePicture(const QTextImageFormat &format);
    void escape(QByteArray &out, QChar c) const;
    void escapeName(QByteArray &out, QChar c) const;

    const QTextDocument *doc;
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

int Writer::colorIndex(const QColor &color)
{
    const QColor opaque = QColor(color.red(), color.green(), color.blue());
    const int at = int(colors.indexOf(opaque));
    if (at >= 0)
        return at + 1; // entry 0 is the automatic colour
    colors.append(opaque);
    return int(colors.size());
}

// The name a run's font is saved under, as it reads back; a run without one is in the
// document's default font.
QString Writer::familyOf(const QTextCharFormat &format) const
{
    const QString name = RtfReader::fontName(format.fontFamilies().toStringList().value(0));
    return name.isEmpty() ? defaultFamily : name;
}

QByteArray Writer::attributes(const QTextCharFormat &format)
{
    QByteArray out;
    out += "\\f" + QByteArray::number(fontIndex(familyOf(format), false));
    const qreal size = format.fontPointSize() > 0 ? format.fontPointSize() : defaultPointSize;
    out += "\\fs" + QByteArray::number(qBound(2, int(std::lround(size * 2)), 3276));
    if (format.fontWeight() >= QFont::DemiBold)
        out += "\\b";
    if (format.fontItalic())
        out += "\\i";
    if (format.fontUnderline())
        out += "\\ul";
    if (format.fontStrikeOut())
        out += "\\strike";
    if (format.foreground().style() != Qt::NoBrush)
        out += "\\cf" + QByteArray::number(colorIndex(format.foreground().color()));
    if (format.background().style() != Qt::NoBrush)
        out += "\\highlight" + QByteArray::number(colorIndex(format.background().color()));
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
    // The level goes out as well as the indent it makes, so that it is read back.
    if (level > 1)
        body += "\\ilvl" + QByteArray::number(level - 1);
    body += "\\fi-" + QByteArray::number(ListIndentTwips) + "\\li" +
            QByteArray::number(ListIndentTwips * level);
}

void Writer::writeBlock(const QTextBlock &block)
{
    const QTextBlockFormat bf = block.blockFormat();
    body += "\\pard";
    if (QTextList *list = block.textList()) {
        writeListMarker(block, list);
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
    // The paragraph mark carries the block's character format: the height of an empty line.
    body += "\\plain" + attributes(block.charFormat()) + "\\par\r\n";
}

QByteArray Writer::write()
{
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        writeBlock(block);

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

QByteArray RtfWriter::write(const QTextDocument *document)
{
    return Writer(document).write();
}
