// Token files of the client (FUZZ_TOKEN_KIND: Plain or Scrambled), and the lookup of keys in
// what was read. Scrambled ones are also read as the configuration file "nerolt.ini".

#include "FuzzSupport.h"

#include "NeroltCheckCode.h"
#include "NeroltStartupCode.h"
#include "NeroltTypeCode.h"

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
