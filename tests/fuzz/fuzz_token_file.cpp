// Token files of the client (FUZZ_TOKEN_KIND: Plain or Scrambled), and the lookup of keys in
// what was read. Scrambled ones are also read as the configuration file "nerolt.ini", plain
// ones also as the maker's hand-written file that the tool scrambles.

#include "FuzzSupport.h"

#include "Cp1250.h"

#include "NeroltCheckCode.h"
#include "NeroltStartupCode.h"
#include "NeroltTypeCode.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = Fuzz::workFolder() + QStringLiteral("/tokens.data");
    Fuzz::putFile(path, Fuzz::bytes(data, size));
    QString tokens;
    if (!ReadTokenFile(path, TokenFileKind::FUZZ_TOKEN_KIND, tokens))
        return 0;
    FUZZ_CHECK(tokens.isEmpty() || tokens.endsWith(QLatin1Char('\t')));
    for (const char *key : {"$PROGRAM-CODE=", "$UPDATE-MAIN-VER=", "$OFFER-TITLE1=", "=", "$"})
        FUZZ_CHECK(!GetTokenValue(tokens, QLatin1String(key)).contains(QLatin1Char('\t')));
    // The first token's key, whatever it is, finds the first token's value.
    const QString first = tokens.section(QLatin1Char('\t'), 0, 0);
    const qsizetype equals = first.indexOf(QLatin1Char('='));
    if (equals >= 0)
        FUZZ_CHECK(GetTokenValue(tokens, first.left(equals + 1)) == first.mid(equals + 1));
    if (TokenFileKind::FUZZ_TOKEN_KIND == TokenFileKind::Plain) {
        // Whatever the maker's file is read as, every character has a Windows-1250 form; a file
        // without a byte above 127 reads as the client reads it.
        QStringList makerLines;
        if (ReadMakerLineFile(path, makerLines)) {
            for (const QString &line : makerLines)
                FUZZ_CHECK(Cp1250::decode(Cp1250::encode(line)) == line);
            QStringList lines;
            FUZZ_CHECK(ReadLineFile(path, lines));
            const QByteArray input = Fuzz::bytes(data, size);
            if (std::all_of(input.cbegin(), input.cend(), [](char c) { return uchar(c) < 0x80; }))
                FUZZ_CHECK(makerLines == lines);
        }
    }
    if (TokenFileKind::FUZZ_TOKEN_KIND == TokenFileKind::Scrambled) {
        // An accepted configuration keeps the product's folder inside the user data folder.
        const QString client = Fuzz::workFolder() + QLatin1Char('/');
        Fuzz::putFile(client + ConfigFileName, Fuzz::bytes(data, size));
        QString config;
        if (LoadConfiguration(client, config) == ConfigStatus::Ok)
            FUZZ_CHECK(IsBareFileName(
                ProductFolderName(GetTokenValue(config, QStringLiteral("$PROGRAM-CODE=")))));
    }
    return 0;
}
