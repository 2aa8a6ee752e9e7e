/*
 * Builds and checks everything an order consists of. Amounts are parsed and formatted in whole
 * grosze. The six payment and shipping options come from one fixed table, and buyer fields are
 * cleaned before they reach the token lines of "firm.data" and the order file. The maker's Polish
 * account is checked with the IBAN modulo-97 rule, and downloaded names are screened before the
 * desktop may open them. An upload round shares one deadline across its attempts: each attempt
 * connects and logs in with its timeouts cut to what is left of the round, then stores the file,
 * and a store that broke off after sending bytes triggers a separate cleanup session.
 */
#include "NeroltOrderData.h"

#include "Cp1250.h"
#include "Cp1250Input.h"
#include "NeroltCheckCode.h"
#include "NeroltStartupCode.h"
#include "NeroltTypeCode.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

// ---- Amounts -----------------------------------------------------------------------------

namespace
{

int asciiDigit(QChar c)
{
    // Only the ASCII digits '0' to '9' count; digits of other scripts give -1, so they end the
    // number like any other character.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : -1;
}

} // namespace

bool ParseAmount(const QString &text, qint64 &grosze)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    qint64 whole = 0;
    int wholeDigits = 0;
    for (; i < t.size() && asciiDigit(t.at(i)) >= 0; ++i, ++wholeDigits) {
        whole = whole * 10 + asciiDigit(t.at(i));
        // Checked after every digit, so a long run of digits stops at the first value above 1 000
        // 000 zł and whole never comes near overflowing qint64.
        if (whole > MaxOrderAmount / 100)
            return false;
    }
    if (wholeDigits == 0)
        return false;
    qint64 fraction = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char(',') || t.at(i) == QLatin1Char('.'))) {
        ++i;
        int decimals = 0;
        for (; i < t.size() && asciiDigit(t.at(i)) >= 0; ++i, ++decimals) {
            // A third decimal rejects the text: "1,234" is false rather than rounded.
            if (decimals == 2)
                return false;
            fraction = fraction * 10 + asciiDigit(t.at(i));
        }
        // A separator with no digits after it, as in "5," or "5.", is no amount.
        if (decimals == 0)
            return false;
        // One decimal means tenths: "19,5" gives fraction 50 and value 1950.
        if (decimals == 1)
            fraction *= 10;
    }
    // Anything left over fails, a blank inside included: "1 000" stops at the blank after whole =
    // 1.
    if (i != t.size())
        return false;
    const qint64 value = whole * 100 + fraction;
    // The whole part alone may reach exactly 1 000 000, so the cents are checked here:
    // "1000000,01" gives 100000001 and is refused.
    if (value > MaxOrderAmount)
        return false;
    // grosze is written only on success; on every false it keeps its old value.
    grosze = value;
    return true;
}

QString FormatAmount(qint64 grosze)
{
    // The sign is written apart and the rest formatted from the magnitude, so -5 gives "-0,05" and
    // 124950 gives "1249,50", never "-0,-5".
    const QString sign = grosze < 0 ? QStringLiteral("-") : QString();
    const qint64 value = grosze < 0 ? -grosze : grosze;
    return sign + QString::number(value / 100) + QLatin1Char(',') +
           QStringLiteral("%1").arg(value % 100, 2, 10, QLatin1Char('0'));
}

// ---- Payment and shipping ----------------------------------------------------------------

namespace
{

struct OrderOption {
    const char16_t *text;
    qint64 shipping;
    bool prepayment;
};

const std::array<OrderOption, OrderOptionCount> &orderOptions()
{
    // The index into this table is the option number. Shipping is in grosze, and prepayment marks
    // the two options paid in advance.
    static const std::array<OrderOption, OrderOptionCount> options{{
        {u"Za pobraniem - wysyłka Pocztą Polską (płatne przy odbiorze + koszt wysyłki 15,00 zł)",
         1500, false},
        {u"Za pobraniem - wysyłka kurierem (płatne przy odbiorze + koszt wysyłki 19,50 zł)", 1950,
         false},
        {u"Przedpłata - wysyłka Pocztą Polską (koszt wysyłki ponosi Sprzedający)", 0, true},
        {u"Przedpłata - wysyłka kurierem (+ koszt wysyłki 19,50 zł)", 1950, true},
        {u"Przelew po otrzymaniu przesyłki - wysyłka Pocztą Polską (nie dotyczy zamówień osób "
         u"fizycznych + koszt wysyłki 15,00 zł)",
         1500, false},
        {u"Przelew po otrzymaniu przesyłki - wysyłka kurierem (nie dotyczy zamówień osób "
         u"fizycznych + koszt wysyłki 19,50 zł)",
         1950, false},
    }};
    return options;
}

bool validOption(int option)
{
    // Outside 0 to 5 the lookups below give empty text, zero shipping and no prepayment, so
    // OrderTotal then returns the bare price.
    return option >= 0 && option < OrderOptionCount;
}

} // namespace

QString OrderOptionText(int option)
{
    return validOption(option) ? QString::fromUtf16(orderOptions()[option].text) : QString();
}

qint64 OrderShippingCost(int option)
{
    return validOption(option) ? orderOptions()[option].shipping : 0;
}

bool IsPrepaymentOption(int option)
{
    return validOption(option) && orderOptions()[option].prepayment;
}

qint64 OrderTotal(qint64 price, int option)
{
    // Example: price 10000 with option 1 (courier, cash on delivery) gives 11950.
    return price + OrderShippingCost(option);
}

// ---- The buyer's fields ------------------------------------------------------------------

QString SanitizeOrderField(const QString &text)
{
    QString out;
    out.reserve(qMin(text.size(), qsizetype(MaxOrderFieldLength)));
    for (QChar c : text) {
        // Only characters actually kept count toward the cap, so dropped characters do not shorten
        // what is left of the field.
        if (out.size() == MaxOrderFieldLength)
            break;
        // Other_Control covers line breaks and TABs; the line and paragraph separators U+2028 and
        // U+2029 are mapped to a blank as well.
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            out += QLatin1Char(' ');
        else if (Cp1250::canEncode(c))
            out += c;
    }
    return out;
}

QStringList OrderCustomerKeys()
{
    // The position of each key is the field index used by ReadFirmFields, storedField and
    // customerTokens; there are 11 of them, OrderCustomerFieldCount.
    return {QStringLiteral("$FIRMA-NAZWA="),        QStringLiteral("$FIRMA-ADRES="),
            QStringLiteral("$FIRMA-KOD-POCZTOWY="), QStringLiteral("$FIRMA-MIEJSCOWOSC="),
            QStringLiteral("$FIRMA-NIP="),          QStringLiteral("$FIRMA-TELEFON="),
            QStringLiteral("$FIRMA-EMAIL="),        QStringLiteral("$FIRMA-ZAMAWIAJACY="),
            QStringLiteral("$WYSYLKA-ADRES="),      QStringLiteral("$WYSYLKA-KOD-POCZTOWY="),
            QStringLiteral("$WYSYLKA-MIEJSCOWOSC=")};
}

// ---- Files -------------------------------------------------------------------------------

namespace
{

const QString OptionKey = QStringLiteral("$WYSYLKA-FORMA=");

QString storedField(const QStringList &fields, int index)
{
    // value() yields an empty string past the list's end, so a short fields list writes empty
    // values instead of failing.
    return SanitizeOrderField(fields.value(index)).trimmed();
}

// The company fields, the option's text, then the shipping fields: the order both files use.
QStringList customerTokens(const QStringList &fields, int option)
{
    const QStringList keys = OrderCustomerKeys();
    QStringList tokens;
    for (int i = 0; i < OrderCustomerFieldCount; ++i) {
        // Puts the option before index 8, the first shipping key, giving 8 company tokens, the
        // option, then 3 shipping tokens: 12 in all.
        if (i == OrderRequiredFieldCount)
            tokens += OptionKey + OrderOptionText(option);
        tokens += keys.at(i) + storedField(fields, i);
    }
    return tokens;
}

} // namespace

QStringList ReadFirmFields(const QString &path)
{
    QStringList fields;
    QString tokens;
    // A missing path, or a folder, leaves tokens empty; every key is still looked up, so the
    // result always has one entry per key.
    if (QFileInfo(path).isFile())
        ReadTokenFile(path, TokenFileKind::Scrambled, tokens);
    for (const QString &key : OrderCustomerKeys())
        fields += SanitizeOrderField(GetTokenValue(tokens, key));
    return fields;
}

QStringList FirmFileTokens(const QStringList &fields, int option)
{
    return customerTokens(fields, option);
}

QStringList OrderFileLines(const QString &productName, const QString &productSymbol, qint64 price,
                           const QStringList &fields, int option, const QDateTime &moment)
{
    // Three product lines, the 12 customer tokens, the total, the date and the time: 18 lines.
    QStringList lines{QStringLiteral("$PRODUKT-NAZWA=") + SanitizeOrderField(productName).trimmed(),
                      QStringLiteral("$PRODUKT-SYMBOL=") +
                          SanitizeOrderField(productSymbol).trimmed(),
                      QStringLiteral("$PRODUKT-CENA=") + FormatAmount(price)};
    lines += customerTokens(fields, option);
    lines += QStringLiteral("$DOKUMENT-WARTOSC=") + FormatAmount(OrderTotal(price, option));
    // Date and time must stay the last two lines; IsSameOrder ignores exactly those two.
    lines += QStringLiteral("$SYSTEM-DATA=") + FormatDateText(moment);
    lines += QStringLiteral("$SYSTEM-CZAS=") + FormatTimeText(moment);
    return lines;
}

bool IsSameOrder(const QStringList &lines, const QStringList &other)
{
    // The last two lines are the date and time of writing.
    return lines.size() == other.size() && lines.size() >= 2 &&
           lines.mid(0, lines.size() - 2) == other.mid(0, other.size() - 2);
}

QString OrderFileName(const QString &orderId)
{
    // Example: order id "123" gives "zamowienie.123.data".
    return QStringLiteral("zamowienie.") + orderId + QStringLiteral(".data");
}

bool WriteFirmFile(const QString &path, const QStringList &fields, int option)
{
    return WriteTokenFile(path, TokenFileKind::Scrambled, FirmFileTokens(fields, option), nullptr,
                          FileAccess::OwnerOnly);
}

bool WriteOrderFile(const QString &path, const QStringList &lines)
{
    return WriteLineFile(path, lines, nullptr, FileAccess::OwnerOnly);
}

// ---- The maker's bank account ------------------------------------------------------------

bool ParsePolishAccount(const QString &text, QString *digits)
{
    QString compact;
    // Only the plain blank is removed; TABs or other spaces make the length or digit check fail.
    for (QChar c : text) {
        if (c != QLatin1Char(' '))
            compact += c;
    }
    // Only an uppercase "PL" prefix is stripped.
    if (compact.startsWith(QLatin1String("PL")))
        compact.remove(0, 2);
    if (compact.size() != 26)
        return false;
    for (QChar c : compact) {
        if (asciiDigit(c) < 0)
            return false;
    }
    // IBAN check: the account, then "PL" as 25 21, then the two check digits, modulo 97 is 1.
    const QString rearranged = compact.mid(2) + QStringLiteral("2521") + compact.left(2);
    int remainder = 0;
    for (QChar c : rearranged)
        remainder = (remainder * 10 + asciiDigit(c)) % 97;
    if (remainder != 1)
        return false;
    // digits is optional; it is filled only once every check passed.
    if (digits)
        *digits = compact;
    return true;
}

QString FormatPolishAccount(const QString &digits)
{
    QString out = digits.left(2);
    // Two check digits, then groups of four: 26 digits give a pair and six groups separated by
    // single blanks.
    for (qsizetype i = 2; i < digits.size(); i += 4)
        out += QLatin1Char(' ') + digits.mid(i, 4);
    return out;
}

OrderBankData ReadOrderBankData()
{
    OrderBankData bank;
    // simplified() folds any run of whitespace into one blank, keeping the name on one line.
    bank.name = SanitizeOrderField(BuildOrderBankName()).simplified();
    QString digits;
    // A wrong account leaves account empty, and that alone makes the data invalid.
    if (ParsePolishAccount(BuildOrderBankAccount(), &digits))
        bank.account = FormatPolishAccount(digits);
    bank.valid = !bank.name.isEmpty() && !bank.account.isEmpty();
    return bank;
}

// ---- Documents ---------------------------------------------------------------------------

namespace
{

// The kinds of documents a publication comes in. Anything else (no type at all, a script, a
// desktop entry, a program of whatever name) is never handed to the desktop, whose handler
// might run it.
bool hasDocumentSuffix(const QString &name)
{
    static const QStringList suffixes{"pdf", "rtf",  "txt", "doc",  "docx", "odt",
                                      "xls", "xlsx", "ods", "ppt",  "pptx", "odp",
                                      "htm", "html", "jpg", "jpeg", "png",  "gif"};
    // dot > 0 refuses a name that is only a suffix such as ".pdf". Only the last suffix counts, so
    // "a.pdf.exe" is judged by "exe".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 && suffixes.contains(name.mid(dot + 1).toLower());
}

} // namespace

bool IsViewableDocument(const QString &folder, const QString &name)
{
    if (!IsDocumentFileName(name) || !hasDocumentSuffix(name))
        return false;
    const QFileInfo info(folder + name);
    // The link test comes first because QFileInfo::isFile follows a link and would accept a link
    // to a regular file.
    if (info.isSymLink() || !info.isFile())
        return false;
    const QFileDevice::Permissions execute = QFileDevice::ExeOwner | QFileDevice::ExeUser |
                                             QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // Any one execute bit, for owner, user, group or others, is enough to refuse the file.
    return !(info.permissions() & execute);
}

// ---- Upload ------------------------------------------------------------------------------

namespace
{

int &roundMs()
{
    // One value shared by OrderRoundMs and SetOrderRoundMs for the life of the process.
    static int milliseconds = 60000;
    return milliseconds;
}

// The session's limits cut to what is left of the round; false when nothing is left.
bool limitToRound(FtpSession &ftp, const QDeadlineTimer &deadline)
{
    const qint64 left = deadline.remainingTime();
    if (left <= 0)
        return false;
    // Starts from the defaults each time, so calling this again after login cuts afresh from what
    // is left rather than from an earlier cut.
    FtpSession::Timeouts timeouts = FtpSession::defaultTimeouts();
    // Rounded up to whole seconds, at least 1: 1500 ms left gives 2 s, 1 ms gives 1 s.
    const int leftSeconds = int(qMax<qint64>(1, (left + 999) / 1000));
    timeouts.connectMs = int(qMin<qint64>(timeouts.connectMs, left));
    timeouts.responseSeconds = qMin(timeouts.responseSeconds, leftSeconds);
    timeouts.lowSpeedSeconds = qMin(timeouts.lowSpeedSeconds, leftSeconds);
    // left is at most the round length, an int, so the cast keeps its value; every step then ends
    // no later than the round.
    timeouts.totalMs = int(left);
    ftp.setTimeouts(timeouts);
    return true;
}

// Connects and logs in to the order server, its endpoint read afresh from the configuration
// file alone.
bool openOrderServer(FtpSession &ftp, const QDeadlineTimer &deadline)
{
    if (!limitToRound(ftp, deadline))
        return false;
    ftp.setHost(BuildOrderHost());
    ftp.setPort(BuildOrderPort());
    if (!ftp.connect())
        return false;
    ftp.setUsername(BuildOrderUser());
    ftp.setPassword(BuildOrderPassword());
    // Limits are recut after login so the store gets only the time logging in left over, and a
    // round that ran out while logging in fails here.
    return ftp.login() && limitToRound(ftp, deadline);
}

// cut is set when the store broke off after bytes were sent.
bool uploadAttempt(FtpSession &ftp, const QDeadlineTimer &deadline, bool &cut)
{
    if (!openOrderServer(ftp, deadline))
        return false;
    // No changeDir is made, so the file goes to the login folder.
    if (ftp.put(nt().OrderLocalFile, nt().OrderRemoteName))
        return true;
    // Sticky over attempts: once any attempt began sending, a later attempt that fails before
    // sending cannot clear it.
    cut = cut || ftp.uploadStarted();
    return false;
}

} // namespace

bool OrderServerConfigured()
{
    // A host of blanks alone counts as not configured.
    return !BuildOrderHost().trimmed().isEmpty();
}

int OrderRoundMs()
{
    return roundMs();
}

void SetOrderRoundMs(int milliseconds)
{
    // Zero or negative values become 1 ms, so a round always has a finite, positive deadline.
    roundMs() = qMax(1, milliseconds);
}

bool RunOrderUploadRound(const FtpSession::Progress &progress)
{
    // One deadline for every attempt of the round; it is tested before each attempt and also
    // limits each attempt's timeouts.
    const QDeadlineTimer deadline(OrderRoundMs());
    // The same session serves every attempt; connect() drops what an earlier attempt left open.
    FtpSession ftp;
    ftp.setProgress(progress);
    bool cut = false;
    for (int attempt = 0; attempt < FtpAttempts && !deadline.hasExpired(); ++attempt) {
        if (uploadAttempt(ftp, deadline, cut)) {
            ftp.disconnect();
            return true;
        }
    }
    ftp.disconnect();
    // What a broken store left on the server is no order: the server is asked once to delete it.
    // Should it refuse, the next whole upload of the same order replaces it under the same name.
    if (cut) {
        // A session of its own with a fresh OrderCleanupMs deadline, so the delete is tried even
        // when the round used up all its time.
        FtpSession cleanup;
        cleanup.setProgress(progress);
        // remove() is asked only once login succeeded, and its result is not acted on: the round
        // fails either way.
        if (openOrderServer(cleanup, QDeadlineTimer(OrderCleanupMs)))
            cleanup.remove(nt().OrderRemoteName);
        cleanup.disconnect();
    }
    return false;
}
