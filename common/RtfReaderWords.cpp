// The control words of a rich-text sheet: what each means in the text and in the destinations
// that hold fonts, pictures and list numbers.

#include "RtfParser.h"

#include <QTextListFormat>

#include <cstring>

namespace RtfParsing
{

namespace
{

// Destinations whose content is never shown.
bool isSkippedDestination(const char *w)
{
    // Names are matched whole and exactly, so each variant (headerl, headerr, headerf) needs its
    // own entry; the font table, picture, numbering and list-text handlers also fall back on this
    // list.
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
    // A linear scan with strcmp for each control word; the list is short enough that this costs
    // little next to the rest of the parsing.
    for (const char *n : names)
        if (std::strcmp(w, n) == 0)
            return true;
    return false;
}

} // namespace

void Parser::handleFontTableWord(const char *w, int param)
{
    GroupState &g = cur();
    // Each \f opens a new entry and commits the one still open. Charset, code page and name start
    // afresh, so in "{\f0\fcharset238 A;}{\f1 B;}" font 1 gets charset 1, not 238.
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
        // \panose and \falt groups sit inside a font entry; skipping them keeps their content out
        // of the font's name.
        g.dest = Dest::Skip;
    }
}

void Parser::handlePictureWord(const char *w, int param)
{
    // Only records sizes, scales and the picture's format in pict; the last blip word seen decides
    // the format, and unknown words are ignored.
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
        cur().dest = Dest::Skip;
}

// The numbering of an old-style list paragraph (\pn).
void Parser::handleNumberingWord(const char *w, int param)
{
    GroupState &g = cur();
    // \pn has already reset the style to 0 and the level to 1, so these words build on a clean
    // state.
    if (std::strcmp(w, "pnlvlblt") == 0) {
        g.para.listStyle = QTextListFormat::ListDisc;
    } else if (std::strcmp(w, "pnlvlcont") == 0) {
        // Style 0 makes the paragraph a plain one, so it continues the item's text without a
        // bullet.
        g.para.listStyle = 0;
    } else if (std::strcmp(w, "pnlvlbody") == 0 || std::strcmp(w, "pndec") == 0) {
        g.para.listStyle = QTextListFormat::ListDecimal;
    } else if (std::strcmp(w, "pnlvl") == 0) {
        // A level with no style yet defaults to decimal. In either order, "\pnlvl3\pnucrm" and
        // "\pnucrm\pnlvl3" both give upper roman at level 3.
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
}

// The number an old-style list paragraph shows (\pntext): its text, up to the tab before the
// paragraph's own.
void Parser::handleListTextWord(const char *w, int param)
{
    GroupState &g = cur();
    if (std::strcmp(w, "uc") == 0) {
        g.uc = qBound(0, param, 10);
    } else if (std::strcmp(w, "u") == 0) {
        if (param >= -32768 && param <= 65535)
            addToNumber(QChar(char16_t(param < 0 ? param + 65536 : param)));
        skipChars = g.uc;
    } else if (isSkippedDestination(w)) {
        g.dest = Dest::Skip;
    }
}

void Parser::addToNumber(QChar c)
{
    Paragraph &p = paras.back();
    // Characters below 0x20, such as a literal tab ending the number, are left out, and the number
    // stops growing at MaxNumberLength.
    if (c.unicode() >= 0x20 && p.number.size() < MaxNumberLength)
        p.number += c;
}

void Parser::handleTextWord(const char *w, bool hasParam, int param)
{
    // The order matters: a word taken by an earlier handler never reaches a later one. Words that
    // none of them know end in handleCharacterAsWord, whose false result is ignored, so unknown
    // words are dropped.
    if (handleDestinationWord(w) || handleDocumentWord(w, param) ||
        handleCharacterWord(w, hasParam, param) || handleParagraphWord(w, param))
        return;
    if (std::strcmp(w, "cell") == 0)
        endCell();
    else if (std::strcmp(w, "row") == 0)
        endRow();
    else if (startsWith(w, "tr") || startsWith(w, "cl") || std::strcmp(w, "cellx") == 0 ||
             startsWith(w, "brdr") || std::strcmp(w, "box") == 0 || std::strcmp(w, "chbrdr") == 0 ||
             startsWith(w, "pgbrdr"))
        handleTableWord(w, param);
    else
        handleCharacterAsWord(w);
}

bool Parser::handleDestinationWord(const char *w)
{
    GroupState &g = cur();
    const auto is = [w](const char *name) { return std::strcmp(w, name) == 0; };
    if (is("fonttbl")) {
        g.dest = Dest::FontTable;
    } else if (is("colortbl")) {
        g.dest = Dest::ColorTable;
        // A new colour table replaces the old one. The components start at -1 before the first
        // entry.
        colors.clear();
        red = green = blue = -1;
    } else if (is("pict")) {
        g.dest = Dest::Picture;
        // Resetting pict keeps one picture's size and format from carrying over to the next.
        pict = PictureState();
    } else if (is("pn")) {
        g.dest = Dest::Pn;
        g.para.listStyle = 0;
        g.para.listLevel = 1;
    } else if (is("pntext")) {
        g.dest = Dest::ListText;
        // The number is read afresh for the current paragraph, and numbered tells addToList that
        // the file showed one.
        paras.back().number.clear();
        paras.back().numbered = true;
    } else if (is("object") || is("upr")) {
        // The interrupted destination is kept in resumeDest with hasResume set. This must come
        // before the skip-list check, which clears hasResume for the destinations it names.
        g.hasResume = true;
        g.resumeDest = g.dest;
        g.dest = Dest::Skip;
    } else if (isSkippedDestination(w)) {
        g.dest = Dest::Skip;
        g.hasResume = false;
    } else {
        return false;
    }
    return true;
}

bool Parser::handleDocumentWord(const char *w, int param)
{
    GroupState &g = cur();
    const auto is = [w](const char *name) { return std::strcmp(w, name) == 0; };
    if (is("ansi")) {
        docPage = CodePage::Windows1252;
    } else if (is("ansicpg")) {
        // The current code page is passed along with the number to fromCodePageNumber.
        docPage = RtfCodePages::fromCodePageNumber(param, docPage);
    } else if (is("deff")) {
        defaultFont = param;
    } else if (is("uc")) {
        g.uc = qBound(0, param, 10);
    } else if (is("u")) {
        if (param >= -32768 && param <= 65535)
            textChar(QChar(char16_t(param < 0 ? param + 65536 : param)));
        skipChars = g.uc;
    } else {
        return false;
    }
    return true;
}

bool Parser::handleCharacterWord(const char *w, bool hasParam, int param)
{
    CharState &c = cur().chr;
    const auto is = [w](const char *name) { return std::strcmp(w, name) == 0; };
    // A toggle with no parameter, or a nonzero one, turns on: \b sets bold and \b0 clears it.
    const bool on = !hasParam || param != 0;
    if (is("plain")) {
        c = CharState();
    } else if (is("f")) {
        c.font = param;
    } else if (is("fs")) {
        // Sizes are in half-points: \fs24 is 12 points. \fs0 and negative sizes leave the size as
        // it was, and the bound keeps it between 1 and 1638 points.
        if (param > 0)
            c.halfPoints = qBound(2, param, 3276);
    } else if (is("b")) {
        c.bold = on;
    } else if (is("i")) {
        c.italic = on;
    } else if (is("strike") || is("striked")) {
        c.strike = on;
    } else if (is("v")) {
        c.hidden = on;
    } else if (is("ulnone")) {
        c.underline = false;
    } else if (w[0] == 'u' && w[1] == 'l' && !is("ulc")) {
        c.underline = on;
    } else if (is("cf")) {
        c.foreground = param;
    } else if (is("cb") || is("highlight") || is("chcbpat")) {
        c.background = param;
    } else if (is("super")) {
        c.vertical = Vertical::Super;
    } else if (is("sub")) {
        c.vertical = Vertical::Sub;
    } else if (is("nosupersub")) {
        c.vertical = Vertical::Normal;
    } else if (is("up")) {
        c.vertical = on ? Vertical::Super : Vertical::Normal;
    } else if (is("dn")) {
        c.vertical = on ? Vertical::Sub : Vertical::Normal;
    } else {
        return false;
    }
    return true;
}

bool Parser::handleParagraphWord(const char *w, int param)
{
    ParaState &p = cur().para;
    const auto is = [w](const char *name) { return std::strcmp(w, name) == 0; };
    if (is("pard")) {
        // \pard also drops the tab stops, the list style and table membership.
        p = ParaState();
    } else if (is("ql")) {
        p.align = Align::Left;
    } else if (is("qc")) {
        p.align = Align::Center;
    } else if (is("qr")) {
        p.align = Align::Right;
    } else if (is("qj") || is("qd")) {
        p.align = Align::Justify;
    } else if (is("li") || is("lin")) {
        p.left = param;
    } else if (is("ri") || is("rin")) {
        p.right = param;
    } else if (is("fi")) {
        p.first = param;
    } else if (is("sb")) {
        p.before = param;
    } else if (is("sa")) {
        p.after = param;
    } else if (is("ls")) {
        // Any positive \ls gives a disc bullet, but only when the paragraph has no style yet. The
        // list table itself is skipped, so no number styles come from it.
        if (param > 0 && p.listStyle == 0)
            p.listStyle = QTextListFormat::ListDisc;
    } else if (is("ilvl")) {
        // \ilvl counts from 0: \ilvl0 becomes level 1, so levels run 1..9.
        p.listLevel = qBound(0, param, 8) + 1;
    } else if (is("tqr")) {
        p.nextTab = QTextOption::RightTab;
    } else if (is("tqc")) {
        p.nextTab = QTextOption::CenterTab;
    } else if (is("tqdec")) {
        p.nextTab = QTextOption::DelimiterTab;
    } else if (is("tx")) {
        if (param >= 0 && param <= MaxTwips && p.tabs.size() < RtfReader::MaxTabs)
            p.tabs.append(QTextOption::Tab(param, p.nextTab));
        // A tab type applies only to the next \tx. In "\tqdec\tx2880\tx4320", 2880 is a decimal
        // tab and 4320 a left one. The type resets even when the stop itself is dropped.
        p.nextTab = QTextOption::LeftTab;
    } else if (is("intbl")) {
        p.inTable = true;
    } else if (is("itap")) {
        // \itap gives the nesting depth; 0 marks a paragraph outside any table.
        p.inTable = param > 0;
    } else {
        return false;
    }
    return true;
}

// Characters written as control words. A table inside a table cell is read as its text: its
// cells end in tabs, and its rows in the paragraph marks that the file gives readers that do not
// know such tables (\nonesttables).
bool Parser::handleCharacterAsWord(const char *w)
{
    // Each entry maps one word to the single character it stands for; \line becomes a line break
    // within the paragraph.
    static const struct {
        const char *word;
        char16_t character;
    } characters[] = {
        {"line", QChar::LineSeparator},
        {"tab", u'\t'},
        {"nestcell", u'\t'},
        {"emdash", 0x2014},
        {"endash", 0x2013},
        {"emspace", 0x2003},
        {"enspace", 0x2002},
        {"qmspace", 0x2005},
        {"bullet", 0x2022},
        {"lquote", 0x2018},
        {"rquote", 0x2019},
        {"ldblquote", 0x201C},
        {"rdblquote", 0x201D},
    };
    // Section and page breaks become plain paragraph ends.
    if (std::strcmp(w, "par") == 0 || std::strcmp(w, "sect") == 0 || std::strcmp(w, "page") == 0) {
        endParagraph();
        return true;
    }
    for (const auto &c : characters) {
        if (std::strcmp(w, c.word) == 0) {
            textChar(QChar(c.character));
            return true;
        }
    }
    // False means the word is not one of these; the caller then drops it.
    return false;
}

} // namespace RtfParsing
