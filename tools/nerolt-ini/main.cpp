// Writes and reads the client's scrambled line files (the configuration "nerolt.ini" that is
// delivered with a product, the customer data, the date flag).
//
//   nerolt-ini scramble PLAIN OUT      each line of PLAIN as its scrambled line
//   nerolt-ini unscramble SCRAMBLED OUT each scrambled line as its plain text
//
// Files are Windows-1250 with CR LF (LF accepted when reading). A line that does not
// unscramble gives an empty line.

#include "NeroltTypeCode.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace
{

int usage()
{
    std::fputs("usage: nerolt-ini scramble PLAIN OUT\n"
               "       nerolt-ini unscramble SCRAMBLED OUT\n",
               stderr);
    return 2;
}

int fail(const QString &message)
{
    std::fprintf(stderr, "nerolt-ini: %s\n", qPrintable(message));
    return 1;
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
    if (!ReadLineFile(args.at(2), lines, &error))
        return fail(error);
    for (QString &line : lines)
        line = scramble ? ScrambleText(line) : UnscrambleText(line);
    if (!WriteLineFile(args.at(3), lines, &error))
        return fail(error);
    return 0;
}
