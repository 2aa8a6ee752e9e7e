#include "NeroltLook.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// The client's boxes from Qt speak Polish; without Qt's translation they stay English and the
// client still starts.
class TestNeroltLanguage : public QObject
{
    Q_OBJECT

    static QString cancelText()
    {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Nerolt"), QStringLiteral("Błąd"),
                        QMessageBox::Ok | QMessageBox::Cancel);
        return box.button(QMessageBox::Cancel)->text();
    }

private slots:
    void missingTranslationLeavesEnglish()
    {
        QTemporaryDir empty;
        QVERIFY(!LoadQtTranslation(empty.path()));
        QCOMPARE(cancelText(), QStringLiteral("Cancel"));
    }

    void setUpSpeaksPolish()
    {
        NeroltLook::setUpApplication();
        QCOMPARE(cancelText(), QStringLiteral("Anuluj"));
    }
};

QTEST_MAIN(TestNeroltLanguage)
#include "tst_neroltlanguage.moc"
