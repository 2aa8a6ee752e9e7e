#include "RtfReader.h"

#include "RtfCodePages.h"
#include "RtfPicture.h"

#include <QColor>
#include <QHash>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextListFormat>
#include <QTextOption>
#include <QTextTable>

#include <algorithm>
#include <cstring>
#include <vector>

using RtfCodePages::CodePage;

namespace
{

constexpr qreal TwipsPerPixel = 15.0; // 1440 twips an inch, 96 pixels an inch
constexpr int MaxWordLength = 32;
constexpr int MaxTwips = RtfReader::MaxCellTwips; // 22 inches, the widest page there is
constexpr int MaxBorderTwips = 300;
constexpr int DefaultBorderTwips = 15; // a border drawn without a width: one pixel
constexpr int DefaultCellTwips = 1440; // a cell the row does not define
constexpr int MinCellTwips = 15;

enum class Dest { Text, Skip, FontTable, ColorTable, Picture, Pn };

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

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool startsWith(const char *w, const char *prefix)
{
    return std::strncmp(w, prefix, std::strlen(prefix)) == 0;
}

// Destinations whose content is never shown.
bool isSkippedDestination(const char *w)
{
    static const char *const names[] = {
        "stylesheet",
        "info",
        "header",
        "headerl",
        "headerr",
        "headerf",
        "footer",
        "footerl",
        "footerr",
        "footerf",
        "footnote",
        "annotation",
        "pntext",
        "listtext",
        "fldinst",
        "nonshppict",
        "objdata",
        "objclass",
        "objname",
        "template",
        "filetbl",
        "revtbl",
        "listtable",
        "listoverridetable",
        "rsidtbl",
        "generator",
        "xmlnstbl",
        "author",
        "operator",
        "title",
        "subject",
        "comment",
        "keywords",
        "doccomm",
        "pgdsctbl",
        "private",
        "themedata",
        "datastore",
        "txe",
        "tc",
        "xe",
        "bkmkstart",
        "bkmkend",
        "atnid",
        "atnauthor",
        "latentstyles",
        "colorschememapping",
        "picprop",
        "blipuid",
        "fldtype",
        "sp",
        "shpinst",
        "do",
    };
    for (const char *n : names)
        if (std::strcmp(w, n) == 0)
            return true;
    return false;
}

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
    void handleTextWord(const char *w, bool hasParam, int param);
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
    bool overParagraphs() const { return paras.size() + std::size_t(tableExtra) > maxParagraphs; }
    void appendText(QStringView text);
    void handleTableWord(const char *w, int param);

    QTextCharFormat charFormat(const CharState &c) const;
    QTextBlockFormat blockFormat(const ParaState &p) const;
    QColor color(int index) const;
    // Where a paragraph goes: into a new block after the cursor's, or into the cursor's block,
    // which is empty: the document's first, the one after a table, or a cell's first.
    enum class Place { NewBlock, EmptyBlock, CellStart };
    void insertParagraph(QTextCursor &cursor, const Paragraph &p, Place place, QTextList *&list,
                         const std::vector<QString> &names) const;
    void insertTable(QTextCursor &cursor, const Table &table,
                     const std::vector<QString> &names) const;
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

void Parser::parse()
{
    while (pos < d.size() && !finished) {
        const char c = d[pos++];
        switch (c) {
        case '{':
            openGroup();
            break;
        case '}':
            closeGroup();
            break;
        case '\\':
            controlSequence();
            break;
        case '\r':
        case '\n':
            break;
        default:
            if (!stack.empty())
                textByte(uchar(c));
            break;
        }
    }
    if (!finished)
        note(QStringLiteral("the document ends early"));
    closeRow();
    // Whatever was open when the data ended still counts.
    if (entryOpen)
        commitFont();
    if (!stack.empty() && stack.back().dest == Dest::Picture) {
        while (!stack.empty() && stack.back().dest == Dest::Picture)
            stack.pop_back();
        finishPicture();
    }
}

void Parser::openGroup()
{
    if (overflow > 0 || stack.size() >= std::size_t(RtfReader::MaxDepth)) {
        if (overflow == 0)
            note(QStringLiteral("groups nested too deeply"));
        ++overflow;
        return;
    }
    if (stack.empty())
        stack.emplace_back();
    else
        stack.push_back(stack.back());
    skipChars = 0;
    ignorableNext = false;
}

void Parser::closeGroup()
{
    if (overflow > 0) {
        --overflow;
        return;
    }
    skipChars = 0;
    ignorableNext = false;
    if (stack.empty())
        return;
    const GroupState closed = stack.back();
    stack.pop_back();
    const Dest outer = stack.empty() ? Dest::Skip : stack.back().dest;
    if (closed.dest == Dest::FontTable && entryOpen)
        commitFont();
    if (closed.dest == Dest::Picture && outer != Dest::Picture)
        finishPicture();
    if (closed.dest == Dest::Pn && outer != Dest::Pn && !stack.empty()) {
        stack.back().para.listStyle = closed.para.listStyle;
        stack.back().para.listLevel = closed.para.listLevel;
    }
    if (stack.empty())
        finished = true;
}

void Parser::controlSequence()
{
    if (pos >= d.size())
        return;
    if (!isLetter(d[pos])) {
        handleSymbol(d[pos++]);
        return;
    }
    char word[MaxWordLength + 1];
    int length = 0;
    while (pos < d.size() && isLetter(d[pos])) {
        if (length < MaxWordLength)
            word[length++] = d[pos];
        ++pos;
    }
    word[length] = '\0';
    bool hasParam = false;
    bool negative = false;
    qint64 value = 0;
    if (pos + 1 < d.size() && d[pos] == '-' && isDigit(d[pos + 1])) {
        negative = true;
        ++pos;
    }
    while (pos < d.size() && isDigit(d[pos])) {
        hasParam = true;
        if (value < 100'000'000'000LL)
            value = value * 10 + (d[pos] - '0');
        ++pos;
    }
    if (pos < d.size() && d[pos] == ' ')
        ++pos;
    value = qBound<qint64>(-2147483647LL, negative ? -value : value, 2147483647LL);
    handleWord(word, hasParam, int(value));
}

void Parser::binary(int count)
{
    qsizetype n = qMax(count, 0);
    if (n > d.size() - pos) {
        note(QStringLiteral("binary data runs past the end"));
        n = d.size() - pos;
    }
    if (overflow == 0 && skipChars == 0 && !stack.empty() && cur().dest == Dest::Picture)
        pict.data.append(d.constData() + pos, n);
    else if (skipChars > 0)
        --skipChars;
    pos += n;
}

void Parser::handleWord(const char *w, bool hasParam, int param)
{
    // Binary data is stepped over wherever it stands, or its bytes would be read as RTF.
    if (std::strcmp(w, "bin") == 0) {
        binary(hasParam ? param : 0);
        return;
    }
    if (overflow > 0 || stack.empty())
        return;
    if (skipChars > 0) {
        --skipChars;
        return;
    }
    GroupState &g = cur();
    if (ignorableNext) {
        ignorableNext = false;
        const bool known = std::strcmp(w, "pn") == 0 || std::strcmp(w, "shppict") == 0 ||
                           std::strcmp(w, "ud") == 0;
        if (!known) {
            g.dest = Dest::Skip;
            g.hasResume = false;
            return;
        }
    }
    switch (g.dest) {
    case Dest::Skip:
        if (g.hasResume && (std::strcmp(w, "result") == 0 || std::strcmp(w, "ud") == 0)) {
            g.dest = g.resumeDest;
            g.hasResume = false;
        }
        return;
    case Dest::FontTable:
        if (std::strcmp(w, "f") == 0) {
            if (entryOpen)
                commitFont();
            entryOpen = true;
            entryFont = param;
            entryCharset = 1;
            entryCodePage = 0;
            entryName.clear();
        } else if (std::strcmp(w, "fcharset") == 0) {
            entryCharset = param;
        } else if (std::strcmp(w, "cpg") == 0) {
            entryCodePage = param;
        } else if (std::strcmp(w, "uc") == 0) {
            g.uc = qBound(0, param, 10);
        } else if (std::strcmp(w, "u") == 0) {
            if (entryOpen && param >= -32768 && param <= 65535)
                addToEntryName(QChar(char16_t(param < 0 ? param + 65536 : param)));
            skipChars = g.uc;
        } else if (isSkippedDestination(w) || std::strcmp(w, "panose") == 0 ||
                   std::strcmp(w, "falt") == 0) {
            g.dest = Dest::Skip;
        }
        return;
    case Dest::ColorTable:
        if (std::strcmp(w, "red") == 0)
            red = qBound(0, param, 255);
        else if (std::strcmp(w, "green") == 0)
            green = qBound(0, param, 255);
        else if (std::strcmp(w, "blue") == 0)
            blue = qBound(0, param, 255);
        return;
    case Dest::Picture:
        if (std::strcmp(w, "picw") == 0)
            pict.width = param;
        else if (std::strcmp(w, "pich") == 0)
            pict.height = param;
        else if (std::strcmp(w, "picwgoal") == 0)
            pict.goalWidth = param;
        else if (std::strcmp(w, "pichgoal") == 0)
            pict.goalHeight = param;
        else if (std::strcmp(w, "picscalex") == 0)
            pict.scaleX = param;
        else if (std::strcmp(w, "picscaley") == 0)
            pict.scaleY = param;
        else if (std::strcmp(w, "jpegblip") == 0)
            pict.format = RtfPicture::Format::Jpeg;
        else if (std::strcmp(w, "pngblip") == 0)
            pict.format = RtfPicture::Format::Png;
        else if (std::strcmp(w, "dibitmap") == 0)
            pict.format = RtfPicture::Format::Dib;
        else if (std::strcmp(w, "wmetafile") == 0)
            pict.format = RtfPicture::Format::WindowsMetafile;
        else if (std::strcmp(w, "emfblip") == 0)
            pict.format = RtfPicture::Format::EnhancedMetafile;
        else if (isSkippedDestination(w))
            g.dest = Dest::Skip;
        return;
    case Dest::Pn:
        if (std::strcmp(w, "pnlvlblt") == 0) {
            g.para.listStyle = QTextListFormat::ListDisc;
        } else if (std::strcmp(w, "pnlvlcont") == 0) {
            g.para.listStyle = 0;
        } else if (std::strcmp(w, "pnlvlbody") == 0 || std::strcmp(w, "pndec") == 0) {
            g.para.listStyle = QTextListFormat::ListDecimal;
        } else if (std::strcmp(w, "pnlvl") == 0) {
            g.para.listLevel = qBound(1, param, 9);
            if (g.para.listStyle == 0)
                g.para.listStyle = QTextListFormat::ListDecimal;
        } else if (std::strcmp(w, "pnucltr") == 0) {
            g.para.listStyle = QTextListFormat::ListUpperAlpha;
        } else if (std::strcmp(w, "pnlcltr") == 0) {
            g.para.listStyle = QTextListFormat::ListLowerAlpha;
        } else if (std::strcmp(w, "pnucrm") == 0) {
            g.para.listStyle = QTextListFormat::ListUpperRoman;
        } else if (std::strcmp(w, "pnlcrm") == 0) {
            g.para.listStyle = QTextListFormat::ListLowerRoman;
        } else if (std::strcmp(w, "pntxtb") == 0 || std::strcmp(w, "pntxta") == 0 ||
                   isSkippedDestination(w)) {
            g.dest = Dest::Skip;
        }
        return;
    case Dest::Text:
        handleTextWord(w, hasParam, param);
        return;
    }
}

void Parser::handleTextWord(const char *w, bool hasParam, int param)
{
    GroupState &g = cur();
    const auto is = [w](const char *name) { return std::strcmp(w, name) == 0; };
    const bool on = !hasParam || param != 0;

    // Destinations.
    if (is("fonttbl")) {
        g.dest = Dest::FontTable;
    } else if (is("colortbl")) {
        g.dest = Dest::ColorTable;
        colors.clear();
        red = green = blue = -1;
    } else if (is("pict")) {
        g.dest = Dest::Picture;
        pict = PictureState();
    } else if (is("pn")) {
        g.dest = Dest::Pn;
        g.para.listStyle = 0;
        g.para.listLevel = 1;
    } else if (is("object") || is("upr")) {
        g.hasResume = true;
        g.resumeDest = g.dest;
        g.dest = Dest::Skip;
    } else if (isSkippedDestination(w)) {
        g.dest = Dest::Skip;
        g.hasResume = false;
    }
    // Document.
    else if (is("ansi")) {
        docPage = CodePage::Windows1252;
    } else if (is("ansicpg")) {
        docPage = RtfCodePages::fromCodePageNumber(param, docPage);
    } else if (is("deff")) {
        defaultFont = param;
    } else if (is("uc")) {
        g.uc = qBound(0, param, 10);
    } else if (is("u")) {
        if (param >= -32768 && param <= 65535)
            textChar(QChar(char16_t(param < 0 ? param + 65536 : param)));
        skipChars = g.uc;
    }
    // Characters.
    else if (is("plain")) {
        g.chr = CharState();
    } else if (is("f")) {
        g.chr.font = param;
    } else if (is("fs")) {
        if (param > 0)
            g.chr.halfPoints = qBound(2, param, 3276);
    } else if (is("b")) {
        g.chr.bold = on;
    } else if (is("i")) {
        g.chr.italic = on;
    } else if (is("strike") || is("striked")) {
        g.chr.strike = on;
    } else if (is("v")) {
        g.chr.hidden = on;
    } else if (is("ulnone")) {
        g.chr.underline = false;
    } else if (w[0] == 'u' && w[1] == 'l' && !is("ulc")) {
        g.chr.underline = on;
    } else if (is("cf")) {
        g.chr.foreground = param;
    } else if (is("cb") || is("highlight") || is("chcbpat")) {
        g.chr.background = param;
    } else if (is("super")) {
        g.chr.vertical = Vertical::Super;
    } else if (is("sub")) {
        g.chr.vertical = Vertical::Sub;
    } else if (is("nosupersub")) {
        g.chr.vertical = Vertical::Normal;
    } else if (is("up")) {
        g.chr.vertical = on ? Vertical::Super : Vertical::Normal;
    } else if (is("dn")) {
        g.chr.vertical = on ? Vertical::Sub : Vertical::Normal;
    }
    // Paragraphs.
    else if (is("pard")) {
        g.para = ParaState();
    } else if (is("ql")) {
        g.para.align = Align::Left;
    } else if (is("qc")) {
        g.para.align = Align::Center;
    } else if (is("qr")) {
        g.para.align = Align::Right;
    } else if (is("qj") || is("qd")) {
        g.para.align = Align::Justify;
    } else if (is("li") || is("lin")) {
        g.para.left = param;
    } else if (is("ri") || is("rin")) {
        g.para.right = param;
    } else if (is("fi")) {
        g.para.first = param;
    } else if (is("sb")) {
        g.para.before = param;
    } else if (is("sa")) {
        g.para.after = param;
    } else if (is("ls")) {
        if (param > 0 && g.para.listStyle == 0)
            g.para.listStyle = QTextListFormat::ListDisc;
    } else if (is("ilvl")) {
        g.para.listLevel = qBound(0, param, 8) + 1;
    } else if (is("tqr")) {
        g.para.nextTab = QTextOption::RightTab;
    } else if (is("tqc")) {
        g.para.nextTab = QTextOption::CenterTab;
    } else if (is("tqdec")) {
        g.para.nextTab = QTextOption::DelimiterTab;
    } else if (is("tx")) {
        if (param >= 0 && param <= MaxTwips && g.para.tabs.size() < RtfReader::MaxTabs)
            g.para.tabs.append(QTextOption::Tab(param, g.para.nextTab));
        g.para.nextTab = QTextOption::LeftTab;
    } else if (is("intbl")) {
        g.para.inTable = true;
    } else if (is("itap")) {
        g.para.inTable = param > 0;
    }
    // Table rows.
    else if (is("cell")) {
        endCell();
    } else if (is("row")) {
        endRow();
    } else if (startsWith(w, "tr") || startsWith(w, "cl") || is("cellx") || startsWith(w, "brdr") ||
               is("box") || is("chbrdr") || startsWith(w, "pgbrdr")) {
        handleTableWord(w, param);
    }
    // Characters written as control words. A table inside a table cell is read as its text:
    // its cells end in tabs, and its rows in the paragraph marks that the file gives readers
    // that do not know such tables (\nonesttables).
    else if (is("par") || is("sect") || is("page")) {
        endParagraph();
    } else if (is("line")) {
        textChar(QChar::LineSeparator);
    } else if (is("tab") || is("nestcell")) {
        textChar(QLatin1Char('\t'));
    } else if (is("emdash")) {
        textChar(QChar(0x2014));
    } else if (is("endash")) {
        textChar(QChar(0x2013));
    } else if (is("emspace")) {
        textChar(QChar(0x2003));
    } else if (is("enspace")) {
        textChar(QChar(0x2002));
    } else if (is("qmspace")) {
        textChar(QChar(0x2005));
    } else if (is("bullet")) {
        textChar(QChar(0x2022));
    } else if (is("lquote")) {
        textChar(QChar(0x2018));
    } else if (is("rquote")) {
        textChar(QChar(0x2019));
    } else if (is("ldblquote")) {
        textChar(QChar(0x201C));
    } else if (is("rdblquote")) {
        textChar(QChar(0x201D));
    }
}

// Row and cell definitions, and the borders they draw. Borders of paragraphs, characters,
// pages and whole rows are no cell's: their words are not taken for the cell's.
void Parser::handleTableWord(const char *w, int param)
{
    const auto is = [w](const char *name) { return std::strcmp(w, name) == 0; };
    const int twips = qBound(-MaxTwips, param, MaxTwips);
    if (is("trowd")) {
        rowDef = RowDef();
        cellDef = CellDef();
        borderSide = -1;
    } else if (is("trgaph")) {
        rowDef.gap = qBound(0, param, MaxTwips);
    } else if (is("trleft")) {
        rowDef.left = twips;
    } else if (is("trql")) {
        rowDef.align = Align::Left;
    } else if (is("trqc")) {
        rowDef.align = Align::Center;
    } else if (is("trqr")) {
        rowDef.align = Align::Right;
    } else if (startsWith(w, "trpadd")) {
        // \trpaddl108 gives the space, \trpaddfl3 its unit (twips); unit 0 takes it back.
        static const char sides[] = {'t', 'l', 'b', 'r'};
        const char *rest = w + 6;
        const bool unit = rest[0] == 'f';
        if (unit)
            ++rest;
        for (int side = 0; side < 4; ++side) {
            if (rest[0] != sides[side] || rest[1] != '\0')
                continue;
            if (!unit)
                rowDef.padding[side] = qBound(0, param, MaxTwips);
            else if (param == 0)
                rowDef.padding[side] = -1;
        }
    } else if (is("cellx")) {
        if (rowDef.cells.size() < std::size_t(RtfReader::MaxColumns)) {
            cellDef.right = qBound(-RtfReader::MaxRowTwips, param, RtfReader::MaxRowTwips);
            rowDef.cells.push_back(cellDef);
        }
        cellDef = CellDef();
        borderSide = -1;
    } else if (is("clcbpat")) {
        cellDef.background = param;
    } else if (is("clvmgf")) {
        cellDef.vmerge = VMerge::First;
    } else if (is("clvmrg")) {
        cellDef.vmerge = VMerge::Continue;
    } else if (is("clmrg")) {
        cellDef.mergeLeft = true;
    } else if (is("clvertalt")) {
        cellDef.valign = Qt::AlignTop;
    } else if (is("clvertalc")) {
        cellDef.valign = Qt::AlignVCenter;
    } else if (is("clvertalb")) {
        cellDef.valign = Qt::AlignBottom;
    } else if (is("clbrdrt")) {
        borderSide = Top;
    } else if (is("clbrdrl")) {
        borderSide = Left;
    } else if (is("clbrdrb")) {
        borderSide = Bottom;
    } else if (is("clbrdrr")) {
        borderSide = Right;
    } else if (startsWith(w, "brdr") && w[4] != '\0' && !is("brdrt") && !is("brdrb") &&
               !is("brdrl") && !is("brdrr") && !is("brdrbtw") && !is("brdrbar")) {
        if (borderSide < 0)
            return;
        Border &border = cellDef.borders[borderSide];
        if (is("brdrw"))
            border.width = qBound(0, param, MaxBorderTwips);
        else if (is("brdrcf"))
            border.color = param;
        else if (is("brdrnone") || is("brdrnil") || is("brdrtbl"))
            border.on = false;
        else if (!is("brdrsp") && !is("brdrart"))
            border.on = true; // a line of any style
    } else if (startsWith(w, "brdr") || startsWith(w, "trbrdr") || startsWith(w, "cl") ||
               is("box") || is("chbrdr") || startsWith(w, "pgbrdr")) {
        // A border of something else, or a cell property we do not show.
        borderSide = -1;
    }
}

void Parser::handleSymbol(char c)
{
    if (c == '\'') {
        int value = -1;
        if (pos < d.size() && hexValue(d[pos]) >= 0) {
            value = hexValue(d[pos++]);
            if (pos < d.size() && hexValue(d[pos]) >= 0)
                value = value * 16 + hexValue(d[pos++]);
        }
        if (overflow > 0 || stack.empty())
            return;
        if (skipChars > 0) {
            --skipChars;
            return;
        }
        if (value < 0)
            return;
        if (cur().dest == Dest::Text)
            textChar(RtfCodePages::toUnicode(pageOf(cur().chr.font), uchar(value)));
        else if (cur().dest == Dest::FontTable && entryOpen)
            addToEntryName(RtfCodePages::toUnicode(entryNamePage(), uchar(value)));
        return;
    }
    if (overflow > 0 || stack.empty())
        return;
    if (c == '*') {
        ignorableNext = true;
        return;
    }
    if (skipChars > 0) {
        --skipChars;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        textByte(uchar(c));
        break;
    case '~':
        textChar(QChar(0x00A0));
        break;
    case '-':
        textChar(QChar(0x00AD));
        break;
    case '_':
        textChar(QChar(0x2011));
        break;
    case '\r':
    case '\n':
        if (cur().dest == Dest::Text)
            endParagraph();
        break;
    default:
        break;
    }
}

void Parser::textByte(uchar b)
{
    if (overflow > 0 || stack.empty())
        return;
    if (skipChars > 0) {
        --skipChars;
        return;
    }
    GroupState &g = cur();
    switch (g.dest) {
    case Dest::Text:
        if (b == '\t')
            textChar(QLatin1Char('\t'));
        else if (b >= 0x20)
            textChar(RtfCodePages::toUnicode(pageOf(g.chr.font), b));
        break;
    case Dest::FontTable:
        if (!entryOpen)
            break;
        if (b == ';')
            commitFont();
        else
            addToEntryName(RtfCodePages::toUnicode(entryNamePage(), b));
        break;
    case Dest::ColorTable:
        if (b == ';') {
            colors.push_back(red < 0 && green < 0 && blue < 0
                                 ? QColor()
                                 : QColor(qMax(red, 0), qMax(green, 0), qMax(blue, 0)));
            red = green = blue = -1;
        }
        break;
    case Dest::Picture:
        hexByte(b);
        break;
    case Dest::Skip:
    case Dest::Pn:
        break;
    }
}

void Parser::hexByte(uchar b)
{
    const int v = hexValue(char(b));
    if (v < 0)
        return;
    if (pict.pendingNibble < 0) {
        pict.pendingNibble = v;
    } else {
        pict.data.append(char(pict.pendingNibble * 16 + v));
        pict.pendingNibble = -1;
    }
}

void Parser::textChar(QChar c)
{
    if (stack.empty() || cur().dest != Dest::Text || cur().chr.hidden)
        return;
    switch (c.unicode()) {
    case '\n':
    case '\r':
    case 0x2029: // paragraph separator
        // The document would make a paragraph of them, so they count as one.
        endParagraph();
        return;
    case 0x000B:
        c = QChar::LineSeparator;
        break;
    case '\t':
        break;
    case 0xFFFC: // stands for an object, which plain text cannot carry
    case 0xFDD0: // the document's own frame marks
    case 0xFDD1:
        return;
    default:
        if (c.unicode() < 0x20)
            return;
        break;
    }
    appendText(QStringView(&c, 1));
}

// Plain text: lines end at CR LF, CR, LF or a paragraph separator, and count against the same
// limits as rich text.
void Parser::parsePlain(QStringView text)
{
    plain = true;
    stack.emplace_back();
    qsizetype start = 0;
    const auto flush = [&](qsizetype end) {
        if (end > start)
            appendText(text.mid(start, end - start));
    };
    for (qsizetype i = 0; i < text.size() && !full; ++i) {
        const char16_t u = text[i].unicode();
        if (u >= 0x20 && u != 0x2029 && u != 0xFFFC && u != 0xFDD0 && u != 0xFDD1)
            continue;
        if (u == '\t')
            continue;
        flush(i);
        start = i + 1;
        if (u == '\r' && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            ++i;
            start = i + 1;
        }
        textChar(QChar(u));
    }
    if (!full)
        flush(text.size());
    finished = true;
}

CodePage Parser::entryPage() const
{
    return RtfCodePages::fromCharset(entryCharset,
                                     RtfCodePages::fromCodePageNumber(entryCodePage, docPage));
}

// A symbol font's characters are drawings, but its name is ordinary text of the document's code
// page ("Symbol", "Wingdings").
CodePage Parser::entryNamePage() const
{
    const CodePage page = entryPage();
    if (page != CodePage::Symbol)
        return page;
    const CodePage named = RtfCodePages::fromCodePageNumber(entryCodePage, docPage);
    return named == CodePage::Symbol ? CodePage::Windows1252 : named;
}

// A number the font table does not define stands for the default font, as it does in the
// Windows control.
const Font *Parser::fontOf(int font) const
{
    auto it = fonts.constFind(font);
    if (it == fonts.constEnd())
        it = fonts.constFind(defaultFont);
    return it == fonts.constEnd() ? nullptr : &*it;
}

CodePage Parser::pageOf(int font) const
{
    const Font *f = fontOf(font);
    return f ? f->page : docPage;
}

// Every run of rich text is read in the family it will be saved in, so that a save and a reopen
// neither change the font it shows in nor split or join runs: a font without a name shows in the
// default font, and without that in the document's own.
QString Parser::familyOf(int font) const
{
    const Font *f = fontOf(font);
    if (f && !f->name.isEmpty())
        return f->name;
    const auto deff = fonts.constFind(defaultFont);
    if (deff != fonts.constEnd() && !deff->name.isEmpty())
        return deff->name;
    return documentFamily;
}

void Parser::commitFont()
{
    entryOpen = false;
    if (entryFont < 0)
        return;
    Font font;
    font.name = RtfReader::fontName(entryName);
    font.page = entryPage();
    fonts.insert(entryFont, font);
    entryName.clear();
}

void Parser::finishPicture()
{
    PictureState p = std::move(pict);
    pict = PictureState();
    if (p.data.isEmpty() || full || stack.empty() || cur().dest != Dest::Text || cur().chr.hidden)
        return;
    if (overParagraphs()) {
        note(QStringLiteral("too many paragraphs"));
        full = true;
        return;
    }
    // The picture's stated size is held against what is left of the budget before a pixel is
    // decoded, so that a small file cannot make us decode gigabytes only to refuse them.
    const qint64 left = maxPicturePixels - picturePixels;
    QString why;
    bool tooLarge = false;
    QImage image =
        left > 0 ? RtfPicture::decode(p.format, p.data, &why, left, &tooLarge) : QImage();
    if (image.isNull()) {
        // A picture we cannot show (a drawing, a damaged picture) is left out.
        if (left <= 0 || (tooLarge && left < RtfPicture::MaxPixels))
            note(QStringLiteral("too many picture pixels"));
        return;
    }
    picturePixels += qint64(image.width()) * image.height();

    const bool bitmap = p.format != RtfPicture::Format::WindowsMetafile &&
                        p.format != RtfPicture::Format::EnhancedMetafile;
    const auto side = [bitmap](int goal, int natural, int decoded) -> qreal {
        if (goal > 0)
            return goal / TwipsPerPixel;
        if (natural > 0)
            return bitmap ? natural : natural * 96.0 / 2540.0;
        return decoded;
    };
    QSizeF size(side(p.goalWidth, p.width, image.width()),
                side(p.goalHeight, p.height, image.height()));
    size.rwidth() *= qBound(1, p.scaleX, 1000) / 100.0;
    size.rheight() *= qBound(1, p.scaleY, 1000) / 100.0;

    Picture picture;
    picture.image = std::move(image);
    if (p.format == RtfPicture::Format::Jpeg)
        picture.jpeg = std::move(p.data);
    picture.size = RtfPicture::boundedDisplaySize(size);
    pictures.push_back(std::move(picture));

    Paragraph &para = paras.back();
    para.para = cur().para;
    Run run;
    run.chr = cur().chr;
    run.picture = int(pictures.size()) - 1;
    para.runs.push_back(std::move(run));
}

bool Parser::endParagraph(bool endsCell)
{
    if (full)
        return false;
    // The mark after the last paragraph opens one more, empty and no part of the text; only
    // what goes into it counts as paragraph maxParagraphs + 1.
    if (overParagraphs()) {
        note(QStringLiteral("too many paragraphs"));
        full = true;
        return false;
    }
    const std::size_t closed = paras.size() - 1;
    paras.back().para = cur().para;
    paras.back().mark = cur().chr;
    paras.emplace_back();
    paras.back().para = cur().para;
    paras.back().mark = cur().chr;
    // A paragraph outside a table ends the row that was left without its \row.
    if (!endsCell && !paras[closed].para.inTable) {
        if (!cellEnds.empty())
            closeRow();
        cellFirst = closed + 1;
    }
    return true;
}

void Parser::endCell()
{
    const std::size_t closed = paras.size() - 1;
    if (!endParagraph(true))
        return;
    if (cellEnds.empty())
        rowFirst = cellFirst;
    if (cellEnds.size() < std::size_t(RtfReader::MaxColumns))
        cellEnds.push_back(closed + 1);
    else
        cellEnds.back() = closed + 1; // the row has no more cells: the text joins the last
    cellFirst = closed + 1;
}

void Parser::endRow()
{
    // Text after the last \cell is one more cell.
    if (!paras.back().runs.empty() || cellFirst + 1 < paras.size())
        endCell();
    closeRow();
}

// The row just read becomes a row of the table before it, when it follows that table at once
// and is as wide as it, or of a table of its own. A row that the limits leave out stays its
// paragraphs.
void Parser::closeRow()
{
    std::vector<std::size_t> ends;
    ends.swap(cellEnds);
    if (ends.empty() || full)
        return;
    const std::size_t first = rowFirst;
    const std::size_t end = ends.back();

    // Its cells, at least as many as the row defines, each as wide as the file makes it; a cell
    // that \clmrg merges into the one before widens that one, up to the widest a cell may be.
    const std::size_t count = std::max(ends.size(), rowDef.cells.size());
    std::vector<TableCell> row(count);
    std::vector<int> mergedInto(count, -1); // the cell it is part of, in this row
    std::vector<int> widths(count, 0);
    int fileEdge = 0;
    int live = -1;
    for (std::size_t k = 0; k < count; ++k) {
        TableCell &cell = row[k];
        if (k < rowDef.cells.size())
            cell.def = rowDef.cells[k];
        const int wanted =
            k < rowDef.cells.size() ? cell.def.right - rowDef.left : fileEdge + DefaultCellTwips;
        const int width = qBound(MinCellTwips, wanted - fileEdge, MaxTwips);
        fileEdge += width;
        cell.first = k < ends.size() ? (k == 0 ? first : ends[k - 1]) : end;
        cell.end = k < ends.size() ? ends[k] : end;
        if (cell.def.mergeLeft && live >= 0) {
            mergedInto[k] = live;
            widths[std::size_t(live)] = qMin(widths[std::size_t(live)] + width, MaxTwips);
        } else {
            live = int(k);
            widths[k] = width;
        }
    }
    // Edges from the row's left edge.
    std::vector<int> bounds;
    int edge = 0;
    for (std::size_t k = 0; k < count; ++k) {
        row[k].left = edge;
        if (mergedInto[k] < 0) {
            edge += widths[k];
            bounds.push_back(edge);
        }
        row[k].right = edge;
    }

    bool joins = false;
    if (!tables.empty() && tables.back().endPara == first && tables.back().bounds.back() == edge) {
        std::vector<int> joined;
        const std::vector<int> &above = tables.back().bounds;
        std::set_union(above.begin(), above.end(), bounds.begin(), bounds.end(),
                       std::back_inserter(joined));
        joins = joined.size() <= std::size_t(RtfReader::MaxColumns);
        if (joins)
            bounds.swap(joined);
    }

    // \clvmrg: the cell goes on from the one above it with the same edges.
    std::vector<std::size_t> continues(count, std::size_t(-1)); // index into cells
    if (joins) {
        const TableRow &above = rows.back();
        for (std::size_t k = 0; k < count; ++k) {
            if (mergedInto[k] >= 0 || row[k].def.vmerge != VMerge::Continue)
                continue;
            for (std::size_t j = above.firstCell; j < above.endCell; ++j) {
                const TableCell &a = cells[j];
                const bool position = a.into < 0 || !a.def.mergeLeft;
                if (position && a.def.vmerge != VMerge::None && a.left == row[k].left &&
                    a.right == row[k].right) {
                    continues[k] = j;
                    break;
                }
            }
        }
    }

    const qint64 tableRows = joins ? qint64(tables.back().endRow - tables.back().firstRow) : 0;
    const qint64 grid = (tableRows + 1) * qint64(bounds.size()) -
                        (joins ? tableRows * qint64(tables.back().bounds.size()) : 0);
    qint64 extra = 0;
    if (!joins && (first == 0 || paras[first - 1].table >= 0))
        ++extra; // the document's paragraph before a table that opens it, or between two
    for (std::size_t k = 0; k < count; ++k) {
        const TableCell &cell = row[k];
        const bool blank = cell.end - cell.first == 1 && paras[cell.first].runs.empty();
        if (continues[k] != std::size_t(-1)) {
            if (!blank)
                ++extra; // the place it covers, besides what it brings to the cell above
        } else if (mergedInto[k] < 0 && cell.first == cell.end) {
            ++extra; // a cell the row defines without text
        }
    }
    if (gridCells + grid > maxTableCells) {
        note(QStringLiteral("too many table cells"));
        full = true;
        return;
    }
    if (qint64(paras.size()) + tableExtra + extra > qint64(maxParagraphs)) {
        note(QStringLiteral("too many paragraphs"));
        full = true;
        return;
    }
    gridCells += grid;
    tableExtra += extra;

    if (!joins) {
        tables.emplace_back();
        tables.back().firstRow = rows.size();
    }
    Table &table = tables.back();
    table.bounds = std::move(bounds);
    table.endRow = rows.size() + 1;
    table.endPara = end;
    TableRow tableRow;
    tableRow.def = rowDef;
    tableRow.def.cells.clear();
    tableRow.firstCell = cells.size();
    tableRow.endCell = cells.size() + count;
    for (std::size_t k = 0; k < count; ++k) {
        TableCell &cell = row[k];
        if (mergedInto[k] >= 0) {
            cell.into = int(tableRow.firstCell) + mergedInto[k];
        } else if (continues[k] != std::size_t(-1)) {
            cell.into = int(continues[k]);
            std::size_t root = continues[k];
            while (cells[root].into >= 0)
                root = std::size_t(cells[root].into);
            ++cells[root].rowSpan;
        }
        cells.push_back(cell);
    }
    rows.push_back(std::move(tableRow));
    for (std::size_t i = first; i < end; ++i)
        paras[i].table = int(tables.size()) - 1;
}

void Parser::appendText(QStringView text)
{
    if (full)
        return;
    if (overParagraphs()) {
        note(QStringLiteral("too many paragraphs"));
        full = true;
        return;
    }
    if (characters + text.size() > maxCharacters) {
        note(QStringLiteral("too much text"));
        full = true;
        text = text.left(maxCharacters - characters);
        if (text.isEmpty())
            return;
    }
    characters += text.size();
    Paragraph &p = paras.back();
    p.para = cur().para;
    p.mark = cur().chr;
    if (!p.runs.empty() && p.runs.back().picture < 0 && p.runs.back().chr == cur().chr) {
        p.runs.back().text += text;
        return;
    }
    Run run;
    run.text = text.toString();
    run.chr = cur().chr;
    p.runs.push_back(std::move(run));
}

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

void Parser::insertParagraph(QTextCursor &cursor, const Paragraph &p, Place place, QTextList *&list,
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
    if (p.para.listStyle != 0) {
        if (list && list->format().style() == p.para.listStyle &&
            list->format().indent() == p.para.listLevel) {
            list->add(cursor.block());
        } else {
            QTextListFormat lf;
            lf.setStyle(QTextListFormat::Style(p.para.listStyle));
            lf.setIndent(p.para.listLevel);
            list = cursor.createList(lf);
        }
    } else {
        list = nullptr;
    }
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

void Parser::insertTable(QTextCursor &cursor, const Table &table,
                         const std::vector<QString> &names) const
{
    const RowDef &head = rows[table.firstRow].def;
    QTextTableFormat format;
    format.setBorder(0);
    format.setBorderCollapse(true); // the cells draw their own borders
    format.setCellSpacing(0);
    format.setCellPadding(0);
    QList<QTextLength> widths;
    int previous = 0;
    for (const int bound : table.bounds) {
        widths.append(QTextLength(QTextLength::FixedLength, (bound - previous) / TwipsPerPixel));
        previous = bound;
    }
    format.setColumnWidthConstraints(widths);
    if (head.align == Align::Center)
        format.setAlignment(Qt::AlignHCenter);
    else if (head.align == Align::Right)
        format.setAlignment(Qt::AlignRight);
    if (head.left > 0)
        format.setLeftMargin(head.left / TwipsPerPixel);
    const int rowCount = int(table.endRow - table.firstRow);
    QTextTable *qtable = cursor.insertTable(rowCount, int(table.bounds.size()), format);

    const auto column = [&table](int edge) {
        return edge == 0 ? 0
                         : int(std::lower_bound(table.bounds.begin(), table.bounds.end(), edge) -
                               table.bounds.begin()) +
                               1;
    };
    const std::size_t firstCell = rows[table.firstRow].firstCell;
    const std::size_t endCell = rows[table.endRow - 1].endCell;
    // What each cell holds: its own paragraphs, then those of the cells merged into it.
    std::vector<std::vector<std::pair<std::size_t, std::size_t>>> content(endCell - firstCell);
    for (std::size_t i = firstCell; i < endCell; ++i) {
        const TableCell &cell = cells[i];
        std::size_t root = i;
        while (cells[root].into >= 0)
            root = std::size_t(cells[root].into);
        const bool blank = cell.end - cell.first == 1 && paras[cell.first].runs.empty();
        if (cell.first < cell.end && (root == i || !blank))
            content[root - firstCell].emplace_back(cell.first, cell.end);
    }

    for (int r = 0; r < rowCount; ++r) {
        const TableRow &row = rows[table.firstRow + std::size_t(r)];
        const auto padding = [&row](Side side, int fallback) {
            return (row.def.padding[side] >= 0 ? row.def.padding[side] : fallback) / TwipsPerPixel;
        };
        for (std::size_t i = row.firstCell; i < row.endCell; ++i) {
            const TableCell &cell = cells[i];
            if (cell.into >= 0)
                continue;
            const int from = column(cell.left);
            const int span = column(cell.right) - from;
            if (cell.rowSpan > 1 || span > 1)
                qtable->mergeCells(r, from, cell.rowSpan, span);
            QTextTableCell qcell = qtable->cellAt(r, from);

            QTextTableCellFormat f;
            f.setTopPadding(padding(Top, 0));
            f.setBottomPadding(padding(Bottom, 0));
            f.setLeftPadding(padding(Left, row.def.gap));
            f.setRightPadding(padding(Right, row.def.gap));
            if (const QColor background = color(cell.def.background); background.isValid())
                f.setBackground(background);
            if (cell.def.valign != Qt::AlignTop)
                f.setVerticalAlignment(cell.def.valign == Qt::AlignVCenter
                                           ? QTextCharFormat::AlignMiddle
                                           : QTextCharFormat::AlignBottom);
            for (int side = Top; side <= Right; ++side) {
                const Border &border = cell.def.borders[side];
                if (!border.on)
                    continue;
                const qreal width =
                    (border.width > 0 ? border.width : DefaultBorderTwips) / TwipsPerPixel;
                const QColor shade = color(border.color);
                const QBrush brush(shade.isValid() ? shade : QColor(Qt::black));
                switch (side) {
                case Top:
                    f.setTopBorder(width);
                    f.setTopBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                    f.setTopBorderBrush(brush);
                    break;
                case Left:
                    f.setLeftBorder(width);
                    f.setLeftBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                    f.setLeftBorderBrush(brush);
                    break;
                case Bottom:
                    f.setBottomBorder(width);
                    f.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                    f.setBottomBorderBrush(brush);
                    break;
                default:
                    f.setRightBorder(width);
                    f.setRightBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                    f.setRightBorderBrush(brush);
                    break;
                }
            }
            qcell.setFormat(f);

            QTextCursor inCell = qcell.firstCursorPosition();
            QTextList *list = nullptr;
            Place place = Place::CellStart;
            for (const auto &range : content[i - firstCell]) {
                for (std::size_t p = range.first; p < range.second; ++p) {
                    insertParagraph(inCell, paras[p], place, list, names);
                    place = Place::NewBlock;
                }
            }
        }
    }
    cursor = qtable->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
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
    QTextList *list = nullptr;
    // The first paragraph, and the one after a table, are there already.
    Place place = Place::EmptyBlock;
    for (std::size_t i = 0; i < paras.size(); ++i) {
        if (paras[i].table >= 0) {
            const Table &table = tables[std::size_t(paras[i].table)];
            insertTable(cursor, table, names);
            i = table.endPara - 1;
            place = Place::EmptyBlock;
            list = nullptr;
            continue;
        }
        insertParagraph(cursor, paras[i], place, list, names);
        place = Place::NewBlock;
    }
    cursor.endEditBlock();
    document->setUndoRedoEnabled(undo);
    document->setModified(false);
}

} // namespace

bool RtfReader::isRtf(const QByteArray &data)
{
    qsizetype i = 0;
    if (data.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < data.size() &&
           (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return data.mid(i, 5) == "{\\rtf";
}

QString RtfReader::fontName(QStringView name)
{
    QString kept;
    kept.reserve(name.size());
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u != ';' && u != 0x2028 && u != 0x2029 && u != 0xFFFC)
            kept += c;
    }
    return kept.trimmed();
}

bool RtfReader::read(const QByteArray &data, QTextDocument *document, QString *error,
                     const RtfLimits &limits)
{
    if (!isRtf(data)) {
        document->clear();
        if (error)
            *error = QStringLiteral("not a rich-text document");
        return false;
    }
    Parser parser(data, limits);
    parser.parse();
    parser.build(document);
    if (error)
        *error = parser.error;
    return parser.error.isEmpty();
}

bool RtfReader::readPlainText(QStringView text, QTextDocument *document, QString *error,
                              const RtfLimits &limits)
{
    const QByteArray none;
    Parser parser(none, limits);
    parser.parsePlain(text);
    parser.build(document);
    if (error)
        *error = parser.error;
    return parser.error.isEmpty();
}
