// What a field stored in Windows-1250 keeps of the text typed or pasted into it.
#include "Cp1250.h"
#include "Cp1250Input.h"

#include <QtTest>

class TestCp1250Input : public QObject
{
    Q_OBJECT

private slots:
    // The validator drops what the code page lacks and keeps the cursor after what stayed.
    void validator_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("pos");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("keptPos");
        QTest::newRow("Polish letters stay") << QStringLiteral("Zażółć gęślą jaźń ŻÓŁW") << 5
                                             << QStringLiteral("Zażółć gęślą jaźń ŻÓŁW") << 5;
        QTest::newRow("Spanish and an arrow")
            << QStringLiteral("Muñoz→") << 6 << QStringLiteral("Muoz") << 4;
        QTest::newRow("cursor inside") << QStringLiteral("Añ→o") << 3 << QStringLiteral("Ao") << 1;
        QTest::newRow("high half of the code page") << QStringLiteral("€ „cudzysłów” – ©§") << 2
                                                    << QStringLiteral("€ „cudzysłów” – ©§") << 2;
        QTest::newRow("question mark is a character of its own")
            << QStringLiteral("Kto?") << 4 << QStringLiteral("Kto?") << 4;
        QTest::newRow("surrogate pair")
            << QStringLiteral("A\U0001F600B") << 3 << QStringLiteral("AB") << 1;
        QTest::newRow("Cyrillic and Greek")
            << QStringLiteral("ЖΩx") << 3 << QStringLiteral("x") << 1;
    }
    void validator()
    {
        QFETCH(QString, input);
        QFETCH(int, pos);
        QFETCH(QString, kept);
        QFETCH(int, keptPos);
        Cp1250Validator validator;
        QString text = input;
        int at = pos;
        QCOMPARE(validator.validate(text, at), QValidator::Acceptable);
        QCOMPARE(text, kept);
        QCOMPARE(at, keptPos);
        QCOMPARE(Cp1250::encodablePart(input), kept);
        // What is kept is stored and read back unchanged.
        QCOMPARE(Cp1250::decode(Cp1250::encode(kept)), kept);
        QCOMPARE(Cp1250::canEncode(input), input == kept);
    }

    // Every byte decodes to a character the filter keeps, so a stored text is never cut.
    void everyStoredByteStays()
    {
        for (int b = 0; b < 256; ++b)
            QVERIFY2(Cp1250::canEncode(Cp1250::toUnicode(static_cast<unsigned char>(b))),
                     qPrintable(QString::number(b)));
    }
};

QTEST_MAIN(TestCp1250Input)
#include "tst_cp1250input.moc"
