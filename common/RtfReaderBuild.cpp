// What the parser read becomes the document: paragraphs with their formats and lists, pictures
// as resources, and the tables (RtfTableReader.cpp) where they stand.

#include "RtfParser.h"

#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextListFormat>

#include <algorithm>
#include <iterator>

namespace RtfParsing
{

QColor Parser::color(int index) const
{
    if (index > 0 && std::size_t(index) < colors.size())
        return colors[std::size_t(index)];
    return QColor();
}

QTextCharFormat Parser::charFormat(const CharState &c) const
{
    QTextCharFormat f;
    const QString family = familyOf(c.font);
    if (!family.isEmpty())
        f.setFontFamilies(QStringList{family});
    f.setFontPointSize(c.halfPoints / 2.0);
    f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.italic);
    f.setFontUnderline(c.underline);
    f.setFontStrikeOut(c.strike);
    if (c.vertical == Vertical::Super)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (c.vertical == Vertical::Sub)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (const QColor fg = color(c.foreground); fg.isValid())
        f.setForeground(fg);
    if (const QColor bg = color(c.background); bg.isValid())
        f.setBackground(bg);
    return f;
}

QTextBlockFormat Parser::blockFormat(const ParaState &p) const
{
    QTextBlockFormat f;
    switch (p.align) {
    case Align::Left:
        f.setAlignment(Qt::AlignLeft);
        break;
    case Align::Center:
        f.setAlignment(Qt::AlignHCenter);
        break;
    case Align::Right:
        f.setAlignment(Qt::AlignRight);
        break;
    case Align::Justify:
        f.setAlignment(Qt::AlignJustify);
        break;
    }
    if (p.listStyle == 0) {
        f.setLeftMargin(qBound(0, p.left, MaxTwips) / TwipsPerPixel);
        f.setTextIndent(qBound(-MaxTwips, p.first, MaxTwips) / TwipsPerPixel);
    } else if (p.left > 0) {
        // A list item's text stands at its own indent, which takes in the list's; its first
        // line indent places the bullet, which the document places itself. An item without
        // an indent of its own stands at the list's.
        f.setLeftMargin(qMin(p.left, MaxTwips) / TwipsPerPixel - p.listLevel * indentWidth);
    }
    f.setRightMargin(qBound(0, p.right, MaxTwips) / TwipsPerPixel);
    f.setTopMargin(qBound(0, p.before, MaxTwips) / TwipsPerPixel);
    f.setBottomMargin(qBound(0, p.after, MaxTwips) / TwipsPerPixel);
    if (!p.tabs.isEmpty()) {
        QList<QTextOption::Tab> tabs = p.tabs;
        std::stable_sort(tabs.begin(), tabs.end(),
                         [](const QTextOption::Tab &a, const QTextOption::Tab &b) {
                             return a.position < b.position;
                         });
        tabs.erase(std::unique(tabs.begin(), tabs.end(),
                               [](const QTextOption::Tab &a, const QTextOption::Tab &b) {
                                   return a.position == b.position;
                               }),
                   tabs.end());
        for (QTextOption::Tab &tab : tabs) {
            tab.position /= TwipsPerPixel;
            // A decimal tab aligns numbers on the decimal comma.
            if (tab.type == QTextOption::DelimiterTab)
                tab.delimiter = QLatin1Char(',');
        }
        f.setTabPositions(tabs);
    }
    return f;
}

namespace
{

bool isNumberStyle(int style)
{
    return style == QTextListFormat::ListDecimal || style == QTextListFormat::ListLowerAlpha ||
           style == QTextListFormat::ListUpperAlpha || style == QTextListFormat::ListLowerRoman ||
           style == QTextListFormat::ListUpperRoman;
}

// True when the number a list item shows in the file is the first of its style: the item starts
// a list. Whatever stands around the number ("1.", "(a)") does not count.
bool isFirstNumber(const QString &shown, int style)
{
    QString number;
    for (const QChar c : shown)
        if (c.isLetterOrNumber())
            number += c;
    switch (style) {
    case QTextListFormat::ListLowerAlpha:
        return number == QLatin1String("a");
    case QTextListFormat::ListUpperAlpha:
        return number == QLatin1String("A");
    case QTextListFormat::ListLowerRoman:
        return number == QLatin1String("i");
    case QTextListFormat::ListUpperRoman:
        return number == QLatin1String("I");
    default:
        return number == QLatin1String("1");
    }
}

} // namespace

// A list item goes on the list last opened on its level, of its style, so that an item after a
// sub-list of its own numbers on; a numbered item whose file shows the first number starts a
// new list, as does an item after other paragraphs whose file shows no number. An item ends
// the lists of the levels below it.
void Parser::addToList(QTextCursor &cursor, const Paragraph &p, OpenLists &lists) const
{
    const int style = p.para.listStyle;
    const int level = qBound(1, p.para.listLevel, 9);
    std::fill(std::begin(lists.level) + level + 1, std::end(lists.level), nullptr);
    QTextList *&open = lists.level[level];
    bool goesOn = open && open->format().style() == style;
    if (goesOn && isNumberStyle(style) && p.numbered)
        goesOn = !isFirstNumber(p.number, style);
    else if (goesOn)
        goesOn = !lists.interrupted[level];
    if (goesOn) {
        open->add(cursor.block());
    } else {
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::Style(style));
        lf.setIndent(level);
        open = cursor.createList(lf);
    }
    lists.interrupted[level] = false;
}

void Parser::insertParagraph(QTextCursor &cursor, const Paragraph &p, Place place, OpenLists &lists,
                             const std::vector<QString> &names) const
{
    const QTextBlockFormat bf = blockFormat(p.para);
    QTextCharFormat mark = plain ? QTextCharFormat() : charFormat(p.mark);
    if (place == Place::CellStart) {
        // The mark of a cell's first paragraph is the cell's own format: it takes the font,
        // and leaves the shading and the vertical alignment to the cell.
        cursor.setBlockFormat(bf);
        mark.clearProperty(QTextFormat::BackgroundBrush);
        mark.clearProperty(QTextFormat::TextVerticalAlignment);
        cursor.mergeBlockCharFormat(mark);
    } else if (place == Place::EmptyBlock) {
        cursor.setBlockFormat(bf);
        cursor.setBlockCharFormat(mark);
    } else {
        cursor.insertBlock(bf, mark);
    }
    if (p.para.listStyle != 0)
        addToList(cursor, p, lists);
    else
        std::fill(std::begin(lists.interrupted), std::end(lists.interrupted), true);
    for (const Run &run : p.runs) {
        if (run.picture >= 0) {
            const Picture &picture = pictures[std::size_t(run.picture)];
            QTextImageFormat image;
            image.setName(names[std::size_t(run.picture)]);
            image.setWidth(picture.size.width());
            image.setHeight(picture.size.height());
            cursor.insertImage(image);
        } else {
            cursor.insertText(run.text, plain ? QTextCharFormat() : charFormat(run.chr));
        }
    }
}

void Parser::build(QTextDocument *document)
{
    // The mark after the last paragraph opens an empty one that is no part of the text.
    if (paras.size() > 1 && paras.back().runs.empty())
        paras.pop_back();

    documentFamily = RtfReader::fontName(document->defaultFont().family());
    indentWidth = document->indentWidth();
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->clear();

    std::vector<QString> names;
    names.reserve(pictures.size());
    for (const Picture &picture : pictures) {
        names.push_back(RtfPicture::newResourceName());
        RtfPicture::addResource(document, names.back(), picture.image, picture.jpeg);
    }

    // One edit for the whole content: the document is laid out once at the end, not after every
    // run, which made loading a long paragraph take quadratic time.
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    OpenLists lists;
    // The first paragraph, and the one after a table, are there already.
    Place place = Place::EmptyBlock;
    for (std::size_t i = 0; i < paras.size(); ++i) {
        if (paras[i].table >= 0) {
            const Table &table = tables[std::size_t(paras[i].table)];
            insertTable(cursor, table, names);
            i = table.endPara - 1;
            place = Place::EmptyBlock;
            std::fill(std::begin(lists.interrupted), std::end(lists.interrupted), true);
            continue;
        }
        insertParagraph(cursor, paras[i], place, lists, names);
        place = Place::NewBlock;
    }
    cursor.endEditBlock();
    document->setUndoRedoEnabled(undo);
    document->setModified(false);
}

} // namespace RtfParsing
