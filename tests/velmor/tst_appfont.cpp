#include "VelmorFont.h"

#include <QApplication>
#include <QFontInfo>
#include <QtTest>

// The application font must resolve to the named proportional face on a machine that has only
// what the set-up installs, not to whatever fontconfig maps "sans-serif" to.
class TestAppFont : public QObject
{
    Q_OBJECT

private slots:
    void resolvesToNamedProportionalFace()
    {
        ApplyVelmorFont();
        const QFontInfo info(QApplication::font());
        QCOMPARE(info.family(), QString::fromLatin1(VelmorFontFamily));
        QVERIFY(!info.fixedPitch());
        QCOMPARE(info.pointSize(), VelmorFontPointSize);
        QWidget window;
        QCOMPARE(QFontInfo(window.font()).family(), QString::fromLatin1(VelmorFontFamily));
    }
};

QTEST_MAIN(TestAppFont)
#include "tst_appfont.moc"
