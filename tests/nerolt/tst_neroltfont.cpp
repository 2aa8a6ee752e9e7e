#include "NeroltLook.h"

#include <QApplication>
#include <QFontInfo>
#include <QtTest>

// The client's windows were laid out for Tahoma; the face that stands in for it must be the named
// proportional one, whatever the machine's default fonts are.
class TestNeroltFont : public QObject
{
    Q_OBJECT

private slots:
    void resolvesToNamedProportionalFace()
    {
        NeroltLook::applyApplicationFont();
        for (const QFont &font : {QApplication::font(), NeroltLook::linkFont()}) {
            const QFontInfo info(font);
            QCOMPARE(info.family(), QString::fromLatin1(NeroltLook::FontFamily));
            QVERIFY(!info.fixedPitch());
        }
    }
};

QTEST_MAIN(TestNeroltFont)
#include "tst_neroltfont.moc"
