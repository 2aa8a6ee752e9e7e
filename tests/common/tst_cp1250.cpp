/*
 * Checks the Cp1250 codec in both directions. Each data row pairs a text with the bytes expected
 * for it: encoding must give those bytes, and decoding must give the text back. It also checks
 * that all 256 byte values survive a decode followed by an encode, and that characters outside the
 * code page are written as a question mark.
 */
#include "Cp1250.h"

#include <QtTest>

class TestCp1250 : public QObject
{
    Q_OBJECT
private slots:
    void polishLetters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("small") << QStringLiteral("ąćęłńóśźż")
                               << QByteArray("\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF");
        QTest::newRow("capital") << QStringLiteral("ĄĆĘŁŃÓŚŹŻ")
                                 << QByteArray("\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF");
        QTest::newRow("ascii") << QStringLiteral("Ab 1-2\r\n") << QByteArray("Ab 1-2\r\n");
        QTest::newRow("signs") << QStringLiteral("€„”–—§")
                               << QByteArray("\x80\x84\x94\x96\x97\xA7");
    }
    void polishLetters()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Cp1250::encode(text), bytes);
        QCOMPARE(Cp1250::decode(bytes), text);
    }

    void everyByteRoundTrips()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(static_cast<char>(b));
        // Decoding comes first, so every byte must map to some character that encodes back to that
        // same byte.
        QCOMPARE(Cp1250::encode(Cp1250::decode(all)), all);
    }

    void outsideTheCodePageBecomesQuestionMark()
    {
        // The euro sign is in the code page and keeps a byte of its own; the Cyrillic and CJK
        // letters are not, and each becomes one question mark.
        QCOMPARE(Cp1250::encode(QStringLiteral("a\u20ACb\u0436c\u4E2D")), QByteArray("a\x80"
                                                                                     "b?c?"));
        // The noncharacter U+FFFF also gives exactly one question mark rather than nothing.
        QCOMPARE(Cp1250::encode(QString(QChar(0xFFFF))), QByteArray("?"));
    }
};

QTEST_APPLESS_MAIN(TestCp1250)
#include "tst_cp1250.moc"
