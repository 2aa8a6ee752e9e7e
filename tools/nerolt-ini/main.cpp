// Writes and reads the client's scrambled line files (the configuration "nerolt.ini" that is
// delivered with a product, the customer data, the date flag).
//
//   nerolt-ini scramble PLAIN OUT      each line of PLAIN as its scrambled line
//   nerolt-ini unscramble SCRAMBLED OUT each scrambled line as its plain text
//
// Files are written in Windows-1250 with CR LF (LF accepted when reading). PLAIN may also be
// UTF-8, as an editor saves what it copied from the README: read so when it begins with the
// UTF-8 byte order mark, or is valid UTF-8 with a character beyond ASCII and does not read as
// Polish text in Windows-1250 (whose capitals, as in "SPÓŁDZIELCZY", can make valid UTF-8 by
// chance); refused, naming the line, where it holds a character that Windows-1250 lacks. A
// UTF-16 file is refused. A line that does not unscramble gives an empty line.
//
// The prepayment options of the order form need the maker's bank in the configuration file
// (downloaded descriptors can never give it):
//   $ORDER-BANK-NAME=Bank Przykładowy S.A. O/Kraków
//   $ORDER-BANK-ACCOUNT=PL61 1090 1014 0000 0712 1981 2874
// The account is a Polish account number: 26 digits with correct IBAN check digits, "PL" and
// spaces allowed. Without a name and a valid account the client greys the prepayment options
// out; scramble warns about an account it would refuse.

#include "NeroltOrderData.h"
#include "NeroltTypeCode.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace
{

int usage()
{
    std::fputs("usage: nerolt-ini scramble PLAIN OUT\n"
               "       nerolt-ini unscramble SCRAMBLED OUT\n"
               "\n"
               "PLAIN is Windows-1250 or UTF-8 (not UTF-16); OUT is written in Windows-1250.\n"
               "\n"
               "Bank for prepaid orders, in the configuration file only:\n"
               "  $ORDER-BANK-NAME=<bank and branch>\n"
               "  $ORDER-BANK-ACCOUNT=<Polish account number, 26 digits, \"PL\" and spaces "
               "allowed>\n",
               stderr);
    return 2;
}

int fail(const QString &message)
{
    std::fprintf(stderr, "nerolt-ini: %s\n", qPrintable(message));
    return 1;
}

// Warns when the bank tokens of a configuration would leave prepayment unavailable.
void checkBankTokens(const QStringList &lines)
{
    const QString tokens = TokenString(lines);
    const QString name = GetTokenValue(tokens, QStringLiteral("$ORDER-BANK-NAME="));
    const QString account = GetTokenValue(tokens, QStringLiteral("$ORDER-BANK-ACCOUNT="));
    if (name.isEmpty() && account.isEmpty())
        return;
    if (!ParsePolishAccount(account))
        std::fputs("nerolt-ini: warning: $ORDER-BANK-ACCOUNT= is not a valid Polish account "
                   "number; prepayment will not be offered\n",
                   stderr);
    if (name.trimmed().isEmpty())
        std::fputs("nerolt-ini: warning: $ORDER-BANK-NAME= is empty; prepayment will not be "
                   "offered\n",
                   stderr);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4)
        return usage();
    const QString &command = args.at(1);
    const bool scramble = command == QLatin1String("scramble");
    if (!scramble && command != QLatin1String("unscramble"))
        return usage();

    QStringList lines;
    QString error;
    if (!(scramble ? ReadMakerLineFile(args.at(2), lines, &error)
                   : ReadLineFile(args.at(2), lines, &error)))
        return fail(error);
    if (scramble)
        checkBankTokens(lines);
    for (QString &line : lines)
        line = scramble ? ScrambleText(line) : UnscrambleText(line);
    if (!WriteLineFile(args.at(3), lines, &error))
        return fail(error);
    return 0;
}
