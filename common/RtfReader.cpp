/*
 * Reads RTF bytes, or plain text, into the Parser's paragraphs, runs, fonts, colours and pictures,
 * which build then puts into a QTextDocument. parse walks the bytes once: a brace pushes a copy of
 * the enclosing group state or pops it, a backslash leads to a control word or symbol, and other
 * bytes go to whatever destination the current group has (text, font table, colour table, picture
 * hex, numbering text). Limits on nesting, characters, paragraphs and picture pixels are checked
 * as data arrives; once one is hit, a note is made and `full` stops further content. A font entry
 * is committed at its ';' or when its group closes, and a picture when its outermost picture group
 * closes.
 */
#include "RtfReader.h"

#include "RtfParser.h"

#include <QTextDocument>
#include <QTextListFormat>

#include <cstring>

namespace RtfParsing
{

namespace
{

// The value of one hex digit, or -1 for any other byte; callers use the -1 to stop reading \'
// digits and to step over non-hex bytes in picture data.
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

} // namespace

// Reading stops at the end of the data or when the outermost group closes. Bare CR and LF bytes
// are ignored, and bytes before the first '{' are dropped because no group is open yet.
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
    // A picture group still open when the data ends: every nested picture group is popped first,
    // so that finishPicture checks the destination around the picture rather than the picture
    // itself.
    if (!stack.empty() && stack.back().dest == Dest::Picture) {
        while (!stack.empty() && stack.back().dest == Dest::Picture)
            stack.pop_back();
        finishPicture();
    }
}

void Parser::openGroup()
{
    // Groups past MaxDepth are only counted in overflow, so their closing braces unwind the count
    // without popping real state; the note is made once, at the first one. A new group starts as a
    // copy of the enclosing one, or from defaults when it is the first.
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
    // A group boundary ends any pending skip of fallback characters and any pending \*.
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
    // When the outermost group closes, the outer destination is taken as Skip, so a picture ending
    // there is still finished.
    const Dest outer = stack.empty() ? Dest::Skip : stack.back().dest;
    if (closed.dest == Dest::FontTable && entryOpen)
        commitFont();
    // A picture is finished only when its outermost picture group closes, so nested groups inside
    // \pict add to the same picture.
    if (closed.dest == Dest::Picture && outer != Dest::Picture)
        finishPicture();
    // Numbering settings read inside a \pn group are carried out to the enclosing group, so the
    // paragraph that follows gets them.
    if (closed.dest == Dest::Pn && outer != Dest::Pn && !stack.empty()) {
        stack.back().para.listStyle = closed.para.listStyle;
        stack.back().para.listLevel = closed.para.listLevel;
    }
    if (stack.empty())
        finished = true;
}

// Letters past MaxWordLength are consumed but not kept. A '-' counts only when a digit follows.
// Digits stop adding once the value reaches 1e11, and the result is clamped to ±2147483647:
// "\li-99999999999999" gives -2147483647. One space after the word is its delimiter and is
// consumed: "\fs24 x" gives word "fs", parameter 24, then text "x".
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

// The count is clamped to between zero and the bytes left, and the bytes are always stepped over.
// They join the picture data only inside a picture with no pending skip; while skipping, the whole
// block counts as one skipped character.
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
    // After \*, only pn, shppict and ud are read; any other word makes the group Skip with no
    // destination to resume.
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
        handleFontTableWord(w, param);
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
        handlePictureWord(w, param);
        return;
    case Dest::Pn:
        handleNumberingWord(w, param);
        return;
    case Dest::ListText:
        handleListTextWord(w, param);
        return;
    case Dest::Text:
        handleTextWord(w, hasParam, param);
        return;
    }
}

void Parser::handleSymbol(char c)
{
    // The one or two hex digits of \'hh are consumed before any check, so even discarded digits
    // are never read as text. "\'e9" gives byte 0xE9, decoded in the code page of the current
    // font.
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
        else if (cur().dest == Dest::ListText)
            addToNumber(RtfCodePages::toUnicode(pageOf(cur().chr.font), uchar(value)));
        else if (cur().dest == Dest::FontTable && entryOpen)
            addToEntryName(RtfCodePages::toUnicode(entryNamePage(), uchar(value)));
        return;
    }
    if (overflow > 0 || stack.empty())
        return;
    // \* is taken before the skip check, so it never uses up a fallback-character skip.
    if (c == '*') {
        ignorableNext = true;
        return;
    }
    if (skipChars > 0) {
        --skipChars;
        return;
    }
    switch (c) {
    // Escaped braces and backslash go through textByte, so they obey the current destination like
    // any other byte.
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
    // A backslash before a line break ends a paragraph.
    case '\r':
    case '\n':
        if (cur().dest == Dest::Text)
            endParagraph();
        break;
    default:
        break;
    }
}

// Text drops control bytes other than tab. In the font table, ';' ends the open entry.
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
        // A colour with none of its components set becomes an invalid QColor; otherwise a missing
        // component is 0, so "\red255;" gives QColor(255, 0, 0). The components reset to -1 for
        // the next entry.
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
    case Dest::ListText:
        addToNumber(RtfCodePages::toUnicode(pageOf(g.chr.font), b));
        break;
    case Dest::Skip:
    case Dest::Pn:
        break;
    }
}

// Two hex digits make one byte, high nibble first; spaces and line breaks between them are stepped
// over without breaking the pair, so "f f" gives 0xFF. A lone final digit stays pending and is
// dropped when the picture state is reset.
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
    // Only visible text in a Text destination is kept; hidden text and other destinations drop the
    // character.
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
        // A vertical tab becomes a line break within the paragraph.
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
    // Ordinary characters are not appended one by one: each special character first flushes the
    // run before it, then goes through textChar alone. "a\r\nb" flushes "a", skips the LF, ends
    // the paragraph, and flushes "b" after the loop. The loop stops once a limit is reached.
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
    // The entry's page comes from its charset, with the page named by its code-page number, or the
    // document's, passed along to fromCharset.
    return RtfCodePages::fromCharset(entryCharset,
                                     RtfCodePages::fromCodePageNumber(entryCodePage, docPage));
}

// A symbol font's characters are drawings, but its name is ordinary text of the document's code
// page ("Symbol", "Wingdings").
CodePage Parser::entryNamePage() const
{
    // When the entry's page is Symbol, the name is read in the page its code-page number gives,
    // and in Windows-1252 when that is Symbol too.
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
    // Null when neither the number nor the default font is in the table; pageOf then falls back to
    // the document's page.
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
    // The entry is closed even when it had no \f number; such an entry is dropped. A number
    // already in the table gets the later entry.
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
    // The picture state is reset first, so the next picture starts empty even when this one is
    // dropped.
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
    // A goal size in twips wins; otherwise the stated size, in pixels for bitmaps and in 2540ths
    // of an inch for metafiles (2540 gives 96); otherwise the decoded size.
    const auto side = [bitmap](int goal, int natural, int decoded) -> qreal {
        if (goal > 0)
            return goal / TwipsPerPixel;
        if (natural > 0)
            return bitmap ? natural : natural * 96.0 / 2540.0;
        return decoded;
    };
    QSizeF size(side(p.goalWidth, p.width, image.width()),
                side(p.goalHeight, p.height, image.height()));
    // Scale percentages are clamped to 1–1000: a 200-pixel bitmap at \picscalex50 shows 100 wide.
    size.rwidth() *= qBound(1, p.scaleX, 1000) / 100.0;
    size.rheight() *= qBound(1, p.scaleY, 1000) / 100.0;

    Picture picture;
    picture.image = std::move(image);
    // Only a JPEG keeps its bytes, for writing out unchanged.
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
    // The closed paragraph takes the current format and mark, and the new one starts with the
    // same, so a trailing empty paragraph still carries them.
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

void Parser::appendText(QStringView text)
{
    if (full)
        return;
    if (overParagraphs()) {
        note(QStringLiteral("too many paragraphs"));
        full = true;
        return;
    }
    // Text past maxCharacters is cut to what fits and the reading ends: with 98 of 100 used,
    // "abcd" keeps "ab".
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
    // Text joins the last run when its character format is equal and that run is no picture, so
    // runs split only where the format changes.
    if (!p.runs.empty() && p.runs.back().picture < 0 && p.runs.back().chr == cur().chr) {
        p.runs.back().text += text;
        return;
    }
    Run run;
    run.text = text.toString();
    run.chr = cur().chr;
    p.runs.push_back(std::move(run));
}

} // namespace RtfParsing

using RtfParsing::Parser;

// A UTF-8 byte-order mark and leading whitespace are stepped over, then the data must begin with
// "{\rtf".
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
        // Control characters, ';', line and paragraph separators and the object mark are dropped
        // before trimming.
        if (u >= 0x20 && u != ';' && u != 0x2028 && u != 0x2029 && u != 0xFFFC)
            kept += c;
    }
    return kept.trimmed();
}

bool RtfReader::read(const QByteArray &data, QTextDocument *document, QString *error,
                     const RtfLimits &limits)
{
    // Data that is not RTF clears the document and fails without parsing.
    if (!isRtf(data)) {
        document->clear();
        if (error)
            *error = QStringLiteral("not a rich-text document");
        return false;
    }
    Parser parser(data, limits);
    parser.parse();
    // The document is built even when limits were hit or the data was damaged; the return value
    // and the error tell whether any note was made.
    parser.build(document);
    if (error)
        *error = parser.error;
    return parser.error.isEmpty();
}

bool RtfReader::readPlainText(QStringView text, QTextDocument *document, QString *error,
                              const RtfLimits &limits)
{
    // parsePlain reads only the text, so the parser gets empty bytes.
    const QByteArray none;
    Parser parser(none, limits);
    parser.parsePlain(text);
    parser.build(document);
    if (error)
        *error = parser.error;
    return parser.error.isEmpty();
}
