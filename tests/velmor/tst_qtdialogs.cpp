/*
 * Checks that the font, colour and picture-file dialogs opened through a page's dialog set, and
 * the printer set-up, show Polish texts and no English ones. shownBy registers a handler with
 * onNextModal and then runs the opening call. The handler collects the dialog's title and the
 * texts of its visible buttons and labels, then closes the dialog so the opening call returns.
 * Each test then looks for the strings it expects and for the strings that must be absent.
 */
#include "ModalWindows.h"
#include "VelmorFont.h"
#include "VelmorPagePreparation.h"
#include "VelmorPrinter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QtTest>

// Qt's own dialogs, as the program opens them, speak Polish; the printer set-up's confirm button
// says it takes the choice, not that it prints.
class TestQtDialogs : public QObject
{
    Q_OBJECT

    // What a dialog shows: its title, then its buttons' and labels' texts.
    static QStringList texts(QWidget *dialog)
    {
        // The title goes first, so a caller can check it with first(). Hidden buttons and labels
        // add nothing, so only what the user sees is compared.
        QStringList shown{dialog->windowTitle()};
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
            if (button->isVisible())
                shown << button->text();
        for (QLabel *label : dialog->findChildren<QLabel *>())
            if (label->isVisible())
                shown << label->text();
        return shown;
    }

    // Opens a dialog the way the program does and returns what it showed.
    static QStringList shownBy(const std::function<void()> &open)
    {
        QStringList shown;
        // The handler is registered before open() runs, because the opening call blocks until the
        // dialog closes. Closing the dialog here is what lets open() return.
        onNextModal([&shown](QWidget *dialog) {
            shown = texts(dialog);
            dialog->close();
        });
        open();
        return shown;
    }

private slots:
    void initTestCase() { SetUpVelmorApplication(); }

    void dialogsArePolish_data()
    {
        // The dialog column picks a case of the switch below: 0 opens the font dialog, 1 the
        // colour dialog, and any other value the picture dialog.
        QTest::addColumn<int>("dialog");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("english");
        QTest::newRow("font") << 0 << QStringList{"Wybierz czcionkę", "Anuluj", "&Rozmiar"}
                              << QStringList{"Select Font", "Cancel", "&Size"};
        // No English title is listed for the colour dialog, because its title is the Polish text
        // passed in by the test.
        QTest::newRow("colour") << 1 << QStringList{"Kolor tła", "Anuluj", "&Kolory podstawowe"}
                                << QStringList{"Cancel", "&Basic colors"};
        QTest::newRow("picture") << 2
                                 << QStringList{"Wstaw obraz", "&Otwórz", "Anuluj",
                                                "Szukaj w:", "Nazwa &pliku:"}
                                 << QStringList{"&Open", "Cancel", "Look in:", "File &name:"};
    }
    void dialogsArePolish()
    {
        QFETCH(int, dialog);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, english);
        VelmorPagePreparation page;
        // The page is the parent of every dialog opened here. The font and colour locals below
        // only receive the choice, and their values are never checked.
        const PreparationSheetDialogs &dialogs = page.Dialogs;
        const QStringList shown = shownBy([&] {
            QFont font;
            QColor colour(Qt::red);
            switch (dialog) {
            case 0:
                dialogs.ChooseFont(&page, &font);
                break;
            case 1:
                dialogs.ChooseColour(&page, QStringLiteral("Kolor tła"), &colour);
                break;
            default:
                dialogs.ChoosePictureFile(&page);
            }
        });
        for (const QString &text : expected)
            QVERIFY2(shown.contains(text), qPrintable(text + " in " + shown.join('|')));
        for (const QString &text : english)
            QVERIFY2(!shown.contains(text), qPrintable(text));
    }

    void printerSetUpConfirmsWithOk()
    {
        qunsetenv("VELMOR_PDF_DIR"); // with PDF files in place of a printer there is none to set up
        // No parent is given. The first shown text must be the title, because texts() puts the
        // title first.
        const QStringList shown = shownBy([&] { VelmorPrinter::Setup(nullptr); });
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.first(), QStringLiteral("Konfiguracja drukarki"));
        QVERIFY2(shown.contains(QStringLiteral("OK")), qPrintable(shown.join('|')));
        QVERIFY(shown.contains(QStringLiteral("Anuluj")));
        // This is a substring check, so any visible text that merely contains either word fails,
        // including button texts with mnemonics.
        for (const QString &text : shown)
            QVERIFY2(!text.contains(QStringLiteral("Drukuj")) &&
                         !text.contains(QStringLiteral("Print")),
                     qPrintable(text));
    }
};

QTEST_MAIN(TestQtDialogs)
#include "tst_qtdialogs.moc"
