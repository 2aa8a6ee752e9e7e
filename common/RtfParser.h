#pragma once

// The rich-text reader's parser, shared by the files that make it up: RtfReader.cpp reads the
// text, its fonts and pictures, RtfReaderWords.cpp the control words, RtfTableReader.cpp the
// tables, RtfReaderBuild.cpp makes the document. Nothing outside them uses it.

#include "RtfCodePages.h"
#include "RtfPicture.h"
#include "RtfReader.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextOption>
#include <QTextTableFormat>

#include <cstring>
#include <vector>

class QTextList;

namespace RtfParsing
{

using RtfCodePages::CodePage;

constexpr qreal TwipsPerPixel = 15.0; // 1440 twips an inch, 96 pixels an inch
constexpr int MaxWordLength = 32;
constexpr int MaxTwips = RtfReader::MaxCellTwips; // 22 inches, the widest page there is
constexpr int MaxBorderTwips = 300;
constexpr int DefaultBorderTwips = 15; // a border drawn without a width: one pixel
constexpr int DefaultCellTwips = 1440; // a cell the row does not define
constexpr int MinCellTwips = 15;
constexpr int MaxNumberLength = 16; // of a list item's number as the file shows it

enum class Dest { Text, Skip, FontTable, ColorTable, Picture, Pn, ListText };

enum class Vertical { Normal, Super, Sub };

struct CharState {
    int font = -1; // -1: the document's default font
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    Vertical vertical = Vertical::Normal;
    int foreground = 0;
    int background = 0;
    bool operator==(const CharState &o) const
    {
        return font == o.font && halfPoints == o.halfPoints && bold == o.bold &&
               italic == o.italic && underline == o.underline && strike == o.strike &&
               hidden == o.hidden && vertical == o.vertical && foreground == o.foreground &&
               background == o.background;
    }
};

enum class Align { Left, Center, Right, Justify };

struct ParaState {
    Align align = Align::Left;
    int left = 0; // twips
    int right = 0;
    int first = 0;
    int before = 0;
    int after = 0;
    int listStyle = 0; // a QTextListFormat::Style, 0 when the paragraph is no list item
    int listLevel = 1;
    bool inTable = false;
    QList<QTextOption::Tab> tabs; // positions in twips, in the order the file gives them
    QTextOption::TabType nextTab = QTextOption::LeftTab;
};

struct GroupState {
    Dest dest = Dest::Text;
    // An object or an alternative-text group skips its content except the part named by
    // \result or \ud, which continues in resumeDest.
    bool hasResume = false;
    Dest resumeDest = Dest::Text;
    CharState chr;
    ParaState para;
    int uc = 1;
};

struct Run {
    QString text;
    CharState chr;
    int picture = -1;
};

struct Paragraph {
    ParaState para;
    CharState mark;
    std::vector<Run> runs;
    int table = -1; // the table it stands in
    // A list item's number as the file shows it (\pntext), for readers that do not number.
    QString number;
    bool numbered = false; // the file shows one
};

// The lists that the next list item may go on: the one last opened on each level, by level (1
// to 9), and whether anything but its own items and deeper ones came since.
struct OpenLists {
    QTextList *level[10] = {};
    bool interrupted[10] = {};
};

// Tables. A row is defined by \trowd and its cells' right edges (\cellx) with the properties
// given before each; its paragraphs end a cell at \cell and the row at \row.
enum Side { Top, Left, Bottom, Right };

struct Border {
    bool on = false;
    int width = 0; // twips; 0: as wide as a border drawn without a width
    int color = 0;
};

enum class VMerge { None, First, Continue };

struct CellDef {
    int right = 0; // twips from the page's left margin
    int background = 0;
    Border borders[4];
    VMerge vmerge = VMerge::None;
    bool mergeLeft = false; // \clmrg: part of the cell before it
    Qt::Alignment valign = Qt::AlignTop;
};

struct RowDef {
    int left = 0;                      // \trleft
    int gap = 0;                       // \trgaph: the space on either side of a cell's text
    int padding[4] = {-1, -1, -1, -1}; // \trpadd*, by Side; -1 where not given
    Align align = Align::Left;
    std::vector<CellDef> cells;
};

struct TableCell {
    CellDef def;
    int left = 0; // twips from the row's left edge
    int right = 0;
    std::size_t first = 0; // its paragraphs
    std::size_t end = 0;
    int rowSpan = 1;
    int into = -1; // the cell a merge joins it to; it is then no cell of its own
};

struct TableRow {
    RowDef def; // without its cells
    std::size_t firstCell = 0;
    std::size_t endCell = 0;
};

struct Table {
    std::vector<int> bounds; // the right edges of its columns, twips from its left edge
    std::size_t firstRow = 0;
    std::size_t endRow = 0;
    std::size_t endPara = 0;
};

struct Picture {
    QImage image;
    QByteArray jpeg;
    QSizeF size;
};

struct Font {
    QString name;
    CodePage page = CodePage::Windows1252;
};

struct PictureState {
    RtfPicture::Format format = RtfPicture::Format::Unknown;
    int width = 0; // \picw, \pich: pixels for bitmaps, hundredths of a millimetre for metafiles
    int height = 0;
    int goalWidth = 0; // twips
    int goalHeight = 0;
    int scaleX = 100;
    int scaleY = 100;
    QByteArray data;
    int pendingNibble = -1;
};

inline bool startsWith(const char *w, const char *prefix)
{
    return std::strncmp(w, prefix, std::strlen(prefix)) == 0;
}

// A row as closeRow lays it out before it joins a table: its cells with their edges from the
// row's left edge, the cell each \clmrg cell is part of, and the right edges of its columns.
struct NewRow {
    std::vector<TableCell> cells;
    std::vector<int> mergedInto; // -1: a cell of its own
    std::vector<int> bounds;
    int width = 0;
};

class Parser
{
public:
    Parser(const QByteArray &data, const RtfLimits &limits)
        : d(data), maxParagraphs(std::size_t(qMax(limits.paragraphs, 1))),
          maxCharacters(qMax<qsizetype>(limits.characters, 0)),
          maxPicturePixels(qMax<qint64>(limits.picturePixels, 0)),
          maxTableCells(qMax<qint64>(limits.tableCells, 0))
    {
        paras.emplace_back();
    }

    void parse();
    void parsePlain(QStringView text);
    void build(QTextDocument *document);
    QString error;

private:
    void note(const QString &text)
    {
        if (error.isEmpty())
            error = text;
    }
    GroupState &cur() { return stack.back(); }

    void openGroup();
    void closeGroup();
    void controlSequence();
    void handleWord(const char *w, bool hasParam, int param);
    void handleFontTableWord(const char *w, int param);
    void handlePictureWord(const char *w, int param);
    void handleNumberingWord(const char *w, int param);
    void handleListTextWord(const char *w, int param);
    void addToNumber(QChar c);
    void handleTextWord(const char *w, bool hasParam, int param);
    // Each true when the word is one of its kind, which it then has handled.
    bool handleDestinationWord(const char *w);
    bool handleDocumentWord(const char *w, int param);
    bool handleCharacterWord(const char *w, bool hasParam, int param);
    bool handleParagraphWord(const char *w, int param);
    bool handleCharacterAsWord(const char *w);
    void handleSymbol(char c);
    void textByte(uchar b);
    void textChar(QChar c);
    void binary(int count);
    void hexByte(uchar b);

    const Font *fontOf(int font) const;
    CodePage pageOf(int font) const;
    QString familyOf(int font) const;
    CodePage entryPage() const;
    CodePage entryNamePage() const;
    void addToEntryName(QChar c) { entryName += c; }
    void commitFont();
    void finishPicture();
    // Ends the paragraph being read; false when the limits leave it out.
    bool endParagraph(bool endsCell = false);
    void endCell();
    void endRow();
    void closeRow();
    NewRow cellsOfRow(std::size_t first, const std::vector<std::size_t> &ends) const;
    bool joinsTableAbove(std::size_t first, NewRow &row) const;
    std::vector<std::size_t> continuedCells(const NewRow &row) const;
    bool rowWithinLimits(std::size_t first, const NewRow &row, bool joins,
                         const std::vector<std::size_t> &continues);
    void addRow(std::size_t first, std::size_t end, NewRow &row, bool joins,
                const std::vector<std::size_t> &continues);
    bool overParagraphs() const { return paras.size() + std::size_t(tableExtra) > maxParagraphs; }
    void appendText(QStringView text);
    void handleTableWord(const char *w, int param);

    QTextCharFormat charFormat(const CharState &c) const;
    QTextBlockFormat blockFormat(const ParaState &p) const;
    QColor color(int index) const;
    // Where a paragraph goes: into a new block after the cursor's, or into the cursor's block,
    // which is empty: the document's first, the one after a table, or a cell's first.
    enum class Place { NewBlock, EmptyBlock, CellStart };
    void insertParagraph(QTextCursor &cursor, const Paragraph &p, Place place, OpenLists &lists,
                         const std::vector<QString> &names) const;
    void addToList(QTextCursor &cursor, const Paragraph &p, OpenLists &lists) const;
    void insertTable(QTextCursor &cursor, const Table &table,
                     const std::vector<QString> &names) const;
    QTextTableFormat tableFormat(const Table &table) const;
    QTextTableCellFormat cellFormat(const TableRow &row, const TableCell &cell) const;
    qreal indentWidth = 40;
    // The family of the document the sheet is read into, which the writer names for text
    // without a font.
    QString documentFamily;

    const QByteArray &d;
    const std::size_t maxParagraphs;
    const qsizetype maxCharacters;
    const qint64 maxPicturePixels;
    const qint64 maxTableCells;
    qsizetype pos = 0;
    std::vector<GroupState> stack;
    int overflow = 0;           // groups opened beyond MaxDepth, left out
    bool ignorableNext = false; // after \*
    int skipChars = 0;          // fallback characters still to skip after \u
    bool finished = false;
    bool full = false;  // a limit was reached; the rest is left out
    bool plain = false; // plain text: shown in the document's own font
    qsizetype characters = 0;
    qint64 picturePixels = 0;

    CodePage docPage = CodePage::Windows1252;
    int defaultFont = 0;
    QHash<int, Font> fonts;
    bool entryOpen = false;
    int entryFont = -1;
    int entryCharset = 1;
    int entryCodePage = 0;
    QString entryName;
    std::vector<QColor> colors;
    int red = -1, green = -1, blue = -1;

    PictureState pict;
    std::vector<Paragraph> paras;
    std::vector<Picture> pictures;

    // The row being defined and read.
    RowDef rowDef;
    CellDef cellDef;           // the properties of the cell whose \cellx comes next
    int borderSide = -1;       // the side of cellDef that border words describe, -1: none of ours
    std::size_t cellFirst = 0; // the first paragraph of the cell being read
    std::size_t rowFirst = 0;  // the first paragraph of the row being read
    std::vector<std::size_t> cellEnds; // where each cell of that row ends
    std::vector<TableCell> cells;
    std::vector<TableRow> rows;
    std::vector<Table> tables;
    qint64 gridCells = 0; // rows times columns of all tables
    // Paragraphs a save of the document will hold besides those read: one for each cell without
    // a paragraph, each place a merged cell covers that brings text of its own, and the paragraph
    // before a table that opens the document or stands between two tables.
    qint64 tableExtra = 0;
};

} // namespace RtfParsing
