/*
 * Holds the client's one shared state and the text layer beneath it: tab-separated token strings,
 * a scrambler that turns each line into a checksummed run of table symbols, and Windows-1250 line
 * files written whole through the checked writer. Token files are read as ReadLineFile followed by
 * UnscrambleText on each line, and written as ScrambleText followed by WriteLineFile, so the two
 * directions must stay in step. The endpoint getters reread the scrambled configuration in
 * nt().ClientFolder at every call, so that folder must be set before any of them runs. Order ids
 * and the test flag take their time from NeroltNow, which SetNeroltClock can redirect.
 */
#include "NeroltTypeCode.h"

#include "Cp1250.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <random>

NeroltState &nt()
{
    // A function-local static, built on the first call and kept for the whole run, so every caller
    // of nt() works on this same object.
    static NeroltState state;
    return state;
}

void ResetClientState()
{
    // Assigning a default-constructed state returns every field to its in-class initializer, with
    // numbers at 0, flags false and strings empty.
    nt() = NeroltState();
}

// ---- Tokens ------------------------------------------------------------------------------

void AppendToken(QString &tokens, const QString &token)
{
    // Every token gets a closing TAB, the last one included. GetTokenValue relies on that TAB to
    // find where a value ends.
    tokens += token;
    tokens += QLatin1Char('\t');
}

QString TokenString(const QStringList &tokens)
{
    QString result;
    for (const QString &token : tokens)
        AppendToken(result, token);
    return result;
}

QString GetTokenValue(const QString &tokens, const QString &key)
{
    if (tokens.isEmpty() || key.isEmpty())
        return QString();
    // Only the first occurrence counts: a key of the configuration shadows a downloaded one.
    const qsizetype at = tokens.indexOf(key);
    if (at < 0)
        return QString();
    // The match must start the string or follow a TAB, so "$B=" is not found inside "$AB=". Only
    // the first occurrence is examined, so one that sits inside another token gives empty even if
    // a later token starts with the key.
    if (at > 0 && tokens.at(at - 1) != QLatin1Char('\t'))
        return QString();
    const qsizetype start = at + key.size();
    const qsizetype tab = tokens.indexOf(QLatin1Char('\t'), start);
    if (tab < 0)
        return QString();
    // Example: in "$A=1\t$B=2\t" the key "$B=" is found at 5 and follows a TAB. The value starts
    // at 8, the next TAB is at 9, and the result is "2".
    return tokens.mid(start, tab - start);
}

// ---- Scrambler ---------------------------------------------------------------------------

const QString ScrambleSymbols = QStringLiteral("QCSIOKR86U4EFHYTV52PBD13JXZM70AWN9GL");

int IndexOfScrambleSymbol(QChar symbol)
{
    const qsizetype at = ScrambleSymbols.indexOf(symbol);
    // A symbol that is not in the table counts as position 0 rather than failing.
    return at < 0 ? 0 : int(at);
}

namespace
{

// Appends the given nibbles of value, most significant first, alternating the halves of the
// table starting with the first.
void appendGroup(QString &out, quint32 value, int nibbles)
{
    for (int i = 0; i < nibbles; ++i) {
        // Example: 'A' (0x41) with two nibbles writes table position 4, then 16 + 1 = 17, because
        // the second place uses the second half of the table.
        const int nibble = (value >> (4 * (nibbles - 1 - i))) & 0xF;
        out += ScrambleSymbols.at((i % 2 == 0) ? nibble : 16 + nibble);
    }
}

// Reads a group of symbols; at second-half places 16 is taken off. False when the line ends
// inside the group.
bool readGroup(const QString &line, qsizetype &pos, int nibbles, quint32 &value)
{
    // The rest of the line must hold the whole group.
    if (line.size() - pos < nibbles)
        return false;
    qint64 v = 0;
    for (int i = 0; i < nibbles; ++i) {
        int p = IndexOfScrambleSymbol(line.at(pos++));
        // This undoes appendGroup's alternation: odd places were written from the second half, 16
        // positions further on.
        if (i % 2 == 1)
            p -= 16;
        v = v * 16 + p;
    }
    // Only the low 16 bits are kept, matching the UTF-16 code unit that was scrambled.
    value = quint32(v) & 0xFFFF;
    return true;
}

} // namespace

QString ScrambleText(const QString &text)
{
    // Empty text gives an empty line with no checksum. UnscrambleText turns an empty line back
    // into empty text, so an empty token survives a round trip.
    if (text.isEmpty())
        return QString();
    quint16 sum = 0;
    QString groups;
    groups.reserve(text.size() * 3);
    for (QChar ch : text) {
        const quint16 c = ch.unicode();
        // The checksum is the sum of all code units, wrapping modulo 65536 through the quint16
        // cast.
        sum = quint16(sum + c);
        // The width follows the code unit: below 0x100, two symbols with no marker; below 0x1000,
        // '#' and three symbols; otherwise '@' and four. Each half of a surrogate pair is at least
        // 0xD800, so each is written as its own '@' group.
        if (c < 0x100) {
            appendGroup(groups, c, 2);
        } else if (c < 0x1000) {
            groups += QLatin1Char('#');
            appendGroup(groups, c, 3);
        } else {
            groups += QLatin1Char('@');
            appendGroup(groups, c, 4);
        }
    }
    // Layout: '@', the four-symbol checksum, then the groups. For "AB" the checksum is 0x41 + 0x42
    // = 0x0083, written as nibbles 0, 0, 8, 3.
    QString line = QStringLiteral("@");
    appendGroup(line, sum, 4);
    return line + groups;
}

QString UnscrambleText(const QString &line)
{
    // The shortest valid line is 7 symbols: the leading '@', four checksum symbols and one
    // unmarked two-symbol group.
    if (line.size() < 7 || line.at(0) != QLatin1Char('@'))
        return QString();
    qsizetype pos = 1;
    quint32 expected = 0;
    if (!readGroup(line, pos, 4, expected))
        return QString();
    QString out;
    out.reserve(line.size() / 2);
    quint16 sum = 0;
    while (pos < line.size()) {
        quint32 c = 0;
        const QChar marker = line.at(pos);
        bool complete;
        if (marker == QLatin1Char('@')) {
            ++pos;
            complete = readGroup(line, pos, 4, c);
        } else if (marker == QLatin1Char('#')) {
            ++pos;
            complete = readGroup(line, pos, 3, c);
        } else {
            complete = readGroup(line, pos, 2, c);
        }
        // A group cut short by the end of the line makes the whole line invalid, not just its last
        // character.
        if (!complete)
            return QString();
        out += QChar(char16_t(c));
        sum = quint16(sum + c);
    }
    // A checksum that does not match the decoded text also yields empty, so a caller cannot tell a
    // damaged line from an empty one.
    if (sum != quint16(expected))
        return QString();
    return out;
}

// ---- Line and token files ----------------------------------------------------------------

namespace
{

// Token files are a few kilobytes; anything far larger is not one of ours.
constexpr qint64 MaxLineFileSize = 16 * 1024 * 1024;

// The lines of a text file, without their line ends (CR LF or LF; a last line without a line
// end counts).
bool readRawLines(const QString &path, QList<QByteArray> &raw, QString *error)
{
    raw.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    // The size is checked before readAll, so an oversized file is never loaded into memory.
    if (file.size() > MaxLineFileSize) {
        if (error)
            *error = QStringLiteral("Cannot read %1: the file is too large").arg(path);
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    // An empty file succeeds with no lines at all, not with one empty line.
    if (bytes.isEmpty())
        return true;
    raw = bytes.split('\n');
    // Examples: "a\r\nb" becomes "a", "b"; "a\n" becomes "a"; a file holding only "\n" becomes one
    // empty line.
    if (raw.last().isEmpty())
        raw.removeLast(); // the line end of the last line starts no further line
    for (QByteArray &line : raw) {
        // Only one trailing CR is removed. A CR elsewhere in the line stays part of the text.
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return true;
}

// Line breaks never occur inside a UTF-8 sequence, so every line is valid on its own.
bool isUtf8(const QByteArray &line, QString *text = nullptr)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QString decoded = decoder(line);
    if (text)
        *text = decoded;
    return !decoder.hasError();
}

bool hasNonAscii(const QByteArray &line)
{
    return std::any_of(line.cbegin(), line.cend(), [](char c) { return uchar(c) >= 0x80; });
}

// Whether every character beyond ASCII is a Polish letter or punctuation of Polish text.
bool isPolishText(const QString &text)
{
    static const QString polish = QStringLiteral("ĄĆĘŁŃÓŚŹŻąćęłńóśźż"
                                                 "\u00A0„”“‘’‚–—…€•«»§°±·©®™");
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.unicode() < 0x80 || polish.contains(c); });
}

// A Windows-1250 file can be valid UTF-8 by chance: the bytes of Polish capitals such as "ÓŁ"
// or "ĘŻ", or of "ć", "ę", "ń", "ó" before Polish letters, make one Cyrillic, Asian or other
// foreign character. Nothing written in UTF-8 from the characters of Windows-1250 reads as
// Polish text in Windows-1250 (each such character begins with a byte that reads as "Â", "Ă",
// "Ä", "Ĺ", "Ë" or "â"), so a file that does is taken as the Windows-1250 it reads as.
bool readsAsPolishText(const QList<QByteArray> &raw)
{
    return std::all_of(raw.cbegin(), raw.cend(),
                       [](const QByteArray &line) { return isPolishText(Cp1250::decode(line)); });
}

// The encoding a byte order mark at the start of the file names, when it is one the maker's
// files cannot be in.
QString wideEncodingMarked(const QByteArray &start)
{
    // The UTF-32 little-endian mark begins with the UTF-16 little-endian one, so UTF-32 must be
    // tested first or it would be reported as UTF-16.
    if (start.startsWith(QByteArrayView("\xFF\xFE\0\0", 4)) ||
        start.startsWith(QByteArrayView("\0\0\xFE\xFF", 4)))
        return QStringLiteral("UTF-32");
    if (start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF"))
        return QStringLiteral("UTF-16");
    return QString();
}

// The first character of text that Windows-1250 has no byte for, as a code point; 0 if none.
char32_t firstCharacterWithoutCp1250(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            return QChar::surrogateToUcs4(c, text.at(i + 1));
        // A character counts as unmapped when encoding gives '?' although the character itself is
        // not '?'. A lone surrogate is always refused.
        if (c.isSurrogate() || (Cp1250::fromUnicode(c) == '?' && c != QLatin1Char('?')))
            return c.unicode();
    }
    return 0;
}

} // namespace

bool ReadLineFile(const QString &path, QStringList &lines, QString *error)
{
    // Clearing first means a failed read leaves lines empty rather than holding an earlier call's
    // content.
    lines.clear();
    QList<QByteArray> raw;
    if (!readRawLines(path, raw, error))
        return false;
    lines.reserve(raw.size());
    for (const QByteArray &line : raw)
        lines.append(Cp1250::decode(line));
    return true;
}

bool ReadMakerLineFile(const QString &path, QStringList &lines, QString *error)
{
    lines.clear();
    QList<QByteArray> raw;
    if (!readRawLines(path, raw, error))
        return false;
    // Each refusal discards the lines gathered so far and reports a 1-based line number.
    const auto refuse = [&](qsizetype index, const QString &why) {
        lines.clear();
        if (error)
            *error = QStringLiteral("%1, line %2: %3").arg(path).arg(index + 1).arg(why);
        return false;
    };
    // What an editor saves as "Unicode" would scramble to lines the client cannot read.
    const QString wide = raw.isEmpty() ? QString() : wideEncodingMarked(raw.first());
    if (!wide.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1: the file is %2 (it begins with the %2 byte order mark); "
                                    "save it in Windows-1250 or UTF-8")
                         .arg(path, wide);
        return false;
    }
    for (qsizetype i = 0; i < raw.size(); ++i) {
        // Splitting on '\n' and testing UTF-8 would mean nothing for UTF-16 data, so NUL bytes are
        // rejected before any decoding.
        if (raw.at(i).contains('\0'))
            return refuse(i, QStringLiteral("a NUL byte, which text in Windows-1250 or UTF-8 "
                                            "never holds: the file may be UTF-16 without a byte "
                                            "order mark; save it in Windows-1250 or UTF-8"));
    }
    static const QByteArray byteOrderMark("\xEF\xBB\xBF");
    const bool marked = !raw.isEmpty() && raw.first().startsWith(byteOrderMark);
    // The mark is taken off the first line so it does not become a character of the text.
    if (marked)
        raw.first().remove(0, byteOrderMark.size());
    // Without the mark, UTF-8 is chosen only if some byte is above 127, every line decodes
    // cleanly, and the file does not read as Polish in Windows-1250. A pure ASCII file takes the
    // Windows-1250 branch, which gives the same text.
    const bool utf8 = marked || (std::any_of(raw.cbegin(), raw.cend(), hasNonAscii) &&
                                 std::all_of(raw.cbegin(), raw.cend(),
                                             [](const QByteArray &line) { return isUtf8(line); }) &&
                                 !readsAsPolishText(raw));
    // The Windows-1250 branch never refuses a line, since every byte decodes to some character.
    if (!utf8) {
        for (const QByteArray &line : raw)
            lines.append(Cp1250::decode(line));
        return true;
    }
    lines.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        QString line;
        if (!isUtf8(raw.at(i), &line))
            return refuse(i, QStringLiteral("not valid UTF-8, though the file begins with the "
                                            "UTF-8 byte order mark"));
        // Example: a Greek alpha gives the message "α" (U+03B1), with the hex upper-cased and
        // padded to at least four digits.
        if (const char32_t missing = firstCharacterWithoutCp1250(line))
            return refuse(i, QStringLiteral("\"%1\" (U+%2) has no Windows-1250 form; the file "
                                            "is read as UTF-8")
                                 .arg(QString::fromUcs4(&missing, 1),
                                      QString::number(uint(missing), 16)
                                          .toUpper()
                                          .rightJustified(4, QLatin1Char('0'))));
        lines.append(line);
    }
    return true;
}

bool WriteLineFile(const QString &path, const QStringList &lines, QString *error, FileAccess access)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        // Every line, the last included, ends in CR LF, so an empty list writes an empty file.
        bytes += Cp1250::encode(line);
        bytes += "\r\n";
    }
    QString reason;
    if (WriteFileChecked(path, bytes, access, &reason))
        return true;
    if (error)
        *error = QStringLiteral("Cannot write %1: %2").arg(path, reason);
    return false;
}

bool ReadTokenFile(const QString &path, TokenFileKind kind, QString &tokens, QString *error)
{
    tokens.clear();
    QStringList lines;
    if (!ReadLineFile(path, lines, error))
        return false;
    for (const QString &line : lines)
        AppendToken(tokens, kind == TokenFileKind::Scrambled ? UnscrambleText(line) : line);
    return true;
}

bool WriteTokenFile(const QString &path, TokenFileKind kind, const QStringList &tokens,
                    QString *error, FileAccess access)
{
    if (kind == TokenFileKind::Plain)
        return WriteLineFile(path, tokens, error, access);
    QStringList lines;
    lines.reserve(tokens.size());
    for (const QString &token : tokens)
        lines.append(ScrambleText(token));
    // Each token becomes one scrambled line, so ReadTokenFile with the same kind gives back the
    // tokens in their order.
    return WriteLineFile(path, lines, error, access);
}

// ---- Versions, order id, date texts ------------------------------------------------------

qint64 MakeVersionNumber(qint64 main, qint64 sub, qint64 build)
{
    // Example: 1, 0, 20 gives 100020. The parts stay apart only while sub is below 100 and build
    // below 1000.
    return main * 100000 + sub * 1000 + build;
}

qint64 ParseVersionNumber(const QString &mainText, const QString &subText, const QString &buildText)
{
    // Each part is a 32-bit integer, so the 64-bit sum cannot overflow.
    bool ok1 = false, ok2 = false, ok3 = false;
    const int main = mainText.toInt(&ok1);
    const int sub = subText.toInt(&ok2);
    const int build = buildText.toInt(&ok3);
    // Any text that is not an integer makes the whole version 0, which is below every real
    // version.
    if (!ok1 || !ok2 || !ok3)
        return 0;
    return MakeVersionNumber(main, sub, build);
}

QString OrderIdCheckDigits(const QString &first30)
{
    int sum = 0;
    for (QChar c : first30.left(30))
        sum += c.digitValue() > 0 ? c.digitValue() : 0;
    const int s = sum % 100;
    // Example: a digit sum of 137 leaves 37 and gives "37"; a sum of 5 gives "05", so the result
    // is always two digits.
    return QString::number(s / 10) + QString::number(s % 10);
}

QString MakeOrderId()
{
    return MakeOrderId(NeroltNow());
}

QString MakeOrderId(const QDateTime &moment)
{
    // Seeded once per run, so that two orders of one millisecond still differ.
    static std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seed{
            quint64(device()), quint64(device()),
            quint64(std::chrono::high_resolution_clock::now().time_since_epoch().count())};
        return std::mt19937_64(seed);
    }();
    static std::mutex generatorLock;

    // The 17 characters of date, time and milliseconds, plus the 13 random digits, make the 30
    // that OrderIdCheckDigits sums.
    QString id = moment.toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    {
        // The generator is shared by every call, so drawing digits under the lock keeps concurrent
        // calls from corrupting its state.
        std::lock_guard<std::mutex> lock(generatorLock);
        std::uniform_int_distribution<int> digit(0, 9);
        for (int i = 0; i < 13; ++i)
            id += QChar(char16_t(u'0' + digit(generator)));
    }
    return id + OrderIdCheckDigits(id);
}

QString FormatDateText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("dd-MM-yyyy"));
}

QString FormatTimeText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("HH:mm:ss"));
}

namespace
{

NeroltClock &clockFunction()
{
    static NeroltClock clock;
    return clock;
}

} // namespace

void SetNeroltClock(NeroltClock clock)
{
    clockFunction() = std::move(clock);
}

QDateTime NeroltNow()
{
    const NeroltClock &clock = clockFunction();
    // An empty function object falls back to the system clock, so SetNeroltClock({}) restores
    // normal time.
    return clock ? clock() : QDateTime::currentDateTime();
}

// ---- Endpoints ---------------------------------------------------------------------------

namespace
{

QString configValue(const char *key)
{
    QString tokens;
    // The file is read and unscrambled anew for every key, so a missing or unreadable
    // configuration gives empty values rather than an error.
    if (!ReadTokenFile(nt().ClientFolder + ConfigFileName, TokenFileKind::Scrambled, tokens))
        return QString();
    return GetTokenValue(tokens, QString::fromLatin1(key));
}

int configPort(const char *key)
{
    const QString text = configValue(key).trimmed();
    bool ok = false;
    const int port = text.toInt(&ok);
    // A missing or non-numeric port, or one outside 1 to 65535, falls back to 21.
    return ok && port > 0 && port < 65536 ? port : 21;
}

} // namespace

QString BuildUpdateHost()
{
    return configValue("$SERVER-UPDATE-HOST=");
}

int BuildUpdatePort()
{
    return configPort("$SERVER-UPDATE-PORT=");
}

QString BuildUpdateUser()
{
    return configValue("$SERVER-UPDATE-USER=");
}

QString BuildUpdatePassword()
{
    return configValue("$SERVER-UPDATE-PASSWORD=");
}

QString BuildOrderHost()
{
    return configValue("$SERVER-ORDER-HOST=");
}

int BuildOrderPort()
{
    return configPort("$SERVER-ORDER-PORT=");
}

QString BuildOrderUser()
{
    return configValue("$SERVER-ORDER-USER=");
}

QString BuildOrderPassword()
{
    return configValue("$SERVER-ORDER-PASSWORD=");
}

QString BuildOrderBankName()
{
    return configValue("$ORDER-BANK-NAME=");
}

QString BuildOrderBankAccount()
{
    return configValue("$ORDER-BANK-ACCOUNT=");
}

// ---- Flag files --------------------------------------------------------------------------

bool WriteCloseFlag(const QString &folder, bool closeAutomatically)
{
    // The flag is stored as a 4-byte little-endian integer, 1 or 0, which ReadCloseFlag assembles
    // back.
    const char bytes[4] = {char(closeAutomatically ? 1 : 0), 0, 0, 0};
    return WriteFileChecked(folder + QStringLiteral("close.flag.data"), QByteArray(bytes, 4));
}

qint32 ReadCloseFlag(const QString &folder, bool *ok)
{
    if (ok)
        *ok = true;
    QFile file(folder + QStringLiteral("close.flag.data"));
    // A missing file is not a failure: 0 with ok true. Only a file that exists but will not open
    // sets ok false.
    if (!file.exists())
        return 0;
    if (!file.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return 0;
    }
    const QByteArray bytes = file.read(4);
    quint32 value = 0;
    // Bytes are assembled little-endian. A file shorter than 4 bytes leaves the high bytes zero,
    // and bytes past the fourth are ignored.
    for (int i = 0; i < bytes.size(); ++i)
        value |= quint32(quint8(bytes.at(i))) << (8 * i);
    return qint32(value);
}

bool WriteTestFlag(const QString &folder)
{
    // The flag file holds one scrambled line with today's date text from NeroltNow.
    return WriteTokenFile(folder + QStringLiteral("test.flag.data"), TokenFileKind::Scrambled,
                          {FormatDateText(NeroltNow())});
}

bool IsTestFlagToday(const QString &folder, bool *ok)
{
    if (ok)
        *ok = true;
    const QString path = folder + QStringLiteral("test.flag.data");
    if (!QFileInfo::exists(path))
        return false;
    QString date = FormatDateText(NeroltNow());
    QStringList lines;
    if (!ReadLineFile(path, lines)) {
        if (ok)
            *ok = false;
        return false;
    }
    // An empty file leaves date at today's text and so counts as today. A line that fails to
    // unscramble gives empty, which never equals a date.
    if (!lines.isEmpty())
        date = UnscrambleText(lines.first());
    return date == FormatDateText(NeroltNow());
}
