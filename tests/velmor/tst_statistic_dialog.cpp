/*
 * Drives the statistics dialog, the analysis window and the main-window statistics command through
 * Qt Test. Each slot starts with new temporary folders for the program-folder variable and the INI
 * settings path, and with the clock fixed at 05-03-2004, so the report for the sample tree does
 * not change. The report built by setProject and show is compared line by line with
 * ExpectedReport, and its formatting is checked against HeadingLines. The command test runs the
 * modal flow from the main window and inspects it from a polling timer while the dialog is open.
 */
#include "ProjectStatistics.h"
#include "VelmorControlCode.h"
#include "VelmorHelp.h"
#include "VelmorMainCode.h"
#include "VelmorStatisticAnalizeCode.h"
#include "VelmorStatisticCode.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

namespace
{

// Same builder as in the analysis tests: the kind and number go into TreeNodeData::make and the
// children are moved in.
ProjectNode node(const QString &text, NodeKind kind, int number, QVector<ProjectNode> children = {})
{
    ProjectNode n;
    n.text = text;
    n.data = TreeNodeData::make(kind, number);
    n.children = std::move(children);
    return n;
}

// Produkcja > Hala 2 > Spawacz (one assessment a year old, one recent), Biuro > Księgowa
// (an assessment without a valid date).
ProjectTree sampleTree()
{
    ProjectTree tree;
    // With today at 05-03-2004 (1524), 05-03-2003 (1159) is 365 days back and is due in all three
    // lists. 01-02-2004 is only weeks old, and the Księgowa text has no date, so both only count
    // as assessments.
    tree.roots = {
        node("Produkcja", nkSection, 0,
             {node("Hala 2", nkSection, 1,
                   {node("Spawacz", nkPosition, 2,
                         {node("Ocena ryzyka z dnia 05-03-2003 następna ocena 05-03-2004",
                               nkEstimate, 3),
                          node("Ocena ryzyka z dnia 01-02-2004", nkEstimate, 4)})})}),
        node("Biuro", nkSection, 5,
             {node("Księgowa", nkPosition, 6, {node("Ocena ryzyka z dnia", nkEstimate, 7)})}),
    };
    return tree;
}

// Report lines for sampleTree(): three sections, two positions, three assessments, and one due
// entry under each of the month, week and today lists. The today list uses a different phrase from
// its count heading.
const QStringList ExpectedReport = {
    "",
    "Nazwa projektu",
    "Zakład Łódź",
    "",
    "Ilość działów",
    "3",
    "",
    "Ilość stanowisk",
    "2",
    "",
    "Ilość ocen ryzyka zawodowego na stanowisku",
    "3",
    "",
    "Ilość ocen ryzyka zawodowego na stanowisku do wykonania w najbliższym miesiącu",
    "1",
    "",
    "Lista ocen ryzyka zawodowego na stanowisku do wykonania w najbliższym miesiącu",
    "Projekt:Produkcja/Hala 2/Spawacz",
    "",
    "Ilość ocen ryzyka zawodowego na stanowisku do wykonania w najbliższym tygodniu",
    "1",
    "",
    "Lista ocen ryzyka zawodowego na stanowisku do wykonania w najbliższym tygodniu",
    "Projekt:Produkcja/Hala 2/Spawacz",
    "",
    "Ilość ocen ryzyka zawodowego na stanowisku do wykonania dziś",
    "1",
    "",
    "Lista ocen ryzyka zawodowego na stanowisku do wykonania w dniu dzisiejszym",
    "Projekt:Produkcja/Hala 2/Spawacz",
    "",
};

// Indexes into ExpectedReport of the lines drawn bold and underlined: the blank first line and
// every caption. Values, list entries and separators are plain.
const QSet<int> HeadingLines = {0, 1, 4, 7, 10, 13, 16, 19, 22, 25, 28};

} // namespace

class TestStatisticDialog : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> program;
    // Both folders are replaced in init(), so each slot's directories are removed when the
    // previous QTemporaryDir is destroyed.
    std::unique_ptr<QTemporaryDir> config;

private slots:
    void init()
    {
        program = std::make_unique<QTemporaryDir>();
        config = std::make_unique<QTemporaryDir>();
        // Points the program-folder variable and user-scope INI settings at the temporary folders
        // before any form is built.
        qputenv("VELMOR_PROGRAM_FOLDER", program->path().toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config->path());
        // Fixing the clock fixes the due lists that ExpectedReport expects.
        setStatisticClock([] { return QDate(2004, 3, 5); });
    }
    void cleanup() { setStatisticClock(nullptr); }

    void dialogLook()
    {
        TVelmorStatisticForm dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Statystyka projektu"));
        QCOMPARE(dialog.size(), QSize(588, 372));
        // The dialog's own help context must match the one registered for the rich edit through
        // VelmorHelp.
        QCOMPARE(dialog.helpContext(), 9450);
        QCOMPARE(dialog.StatisticRichEdit->geometry(), QRect(8, 8, 569, 321));
        QVERIFY(dialog.StatisticRichEdit->isReadOnly());
        QCOMPARE(dialog.StatisticRichEdit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(dialog.HelpButton->text(), QStringLiteral("Pomoc"));
        QCOMPARE(dialog.HelpButton->toolTip(), QStringLiteral("Uruchamia system pomocy"));
        QCOMPARE(dialog.CloseButton->text(), QStringLiteral("Zamknij"));
        QCOMPARE(dialog.CloseButton->toolTip(), QStringLiteral("Zamyka okienko"));
        QCOMPARE(VelmorHelp::ContextOf(dialog.StatisticRichEdit), 9450);

        // The analysis window starts with an empty, word-wrapped label; the command fills it in.
        TVelmorStatisticAnalizeForm analize;
        QCOMPARE(analize.windowTitle(), QStringLiteral("Analiza projektu"));
        QCOMPARE(analize.size(), QSize(400, 84));
        QVERIFY(analize.StatisticAnalizeText->text().isEmpty());
        QVERIFY(analize.StatisticAnalizeText->wordWrap());
        QCOMPARE(analize.StatisticAnalizeImage->size(), QSize(33, 33));
    }

    // Showing the dialog builds the report: centred lines in Arial, headings bold and
    // underlined; then the analysis window is hidden.
    void reportShown()
    {
        TVelmorStatisticAnalizeForm analize;
        // Shown before the dialog, so the test can see that showing the dialog hides it.
        analize.show();
        TVelmorStatisticForm dialog;
        dialog.setProject(QStringLiteral("Zakład Łódź"), sampleTree());
        dialog.setAnalizeForm(&analize);
        dialog.show();
        QVERIFY(!analize.isVisible());

        QTextDocument *document = dialog.StatisticRichEdit->document();
        QCOMPARE(document->toPlainText().split(QLatin1Char('\n')), ExpectedReport);
        int i = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next(), ++i) {
            const bool heading = HeadingLines.contains(i);
            // Only the horizontal part of the alignment is compared, so any vertical flags do not
            // matter.
            QCOMPARE(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
            // The style is checked on the block's own character format and on every fragment, so
            // empty lines still carry the heading style and no text run may differ from it.
            const QTextCharFormat format = block.charFormat();
            QCOMPARE(format.fontFamilies().toStringList(), QStringList{"Arial"});
            QCOMPARE(format.fontWeight() == QFont::Bold, heading);
            QCOMPARE(format.fontUnderline(), heading);
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                QCOMPARE(it.fragment().charFormat().fontWeight() == QFont::Bold, heading);
                QCOMPARE(it.fragment().charFormat().fontUnderline(), heading);
            }
        }
        // One block per expected line, including the final empty one.
        QCOMPARE(i, ExpectedReport.size());

        // Shown again, the report is built anew, not appended.
        dialog.hide();
        // Showing the dialog again must rebuild the report rather than append to it, so the block
        // count stays at 31.
        dialog.show();
        QCOMPARE(document->blockCount(), ExpectedReport.size());
    }

    void emptyProject()
    {
        TVelmorStatisticForm dialog;
        // With an empty tree every count is 0, and the expected text has no list headings.
        dialog.setProject(QStringLiteral("Pusty"), ProjectTree());
        dialog.show();
        const QStringList expected = {"",
                                      "Nazwa projektu",
                                      "Pusty",
                                      "",
                                      "Ilość działów",
                                      "0",
                                      "",
                                      "Ilość stanowisk",
                                      "0",
                                      "",
                                      "Ilość ocen ryzyka zawodowego na stanowisku",
                                      "0",
                                      "",
                                      "Ilość ocen ryzyka zawodowego na stanowisku do wykonania "
                                      "w najbliższym miesiącu",
                                      "0",
                                      "",
                                      "Ilość ocen ryzyka zawodowego na stanowisku do wykonania "
                                      "w najbliższym tygodniu",
                                      "0",
                                      "",
                                      "Ilość ocen ryzyka zawodowego na stanowisku do wykonania "
                                      "dziś",
                                      "0",
                                      ""};
        QCOMPARE(dialog.StatisticRichEdit->toPlainText().split(QLatin1Char('\n')), expected);
    }

    void closing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Zamknij") << false;
        QTest::newRow("Escape") << true;
    }
    void closing()
    {
        QFETCH(bool, escape);
        TVelmorStatisticForm dialog;
        // The single-shot timer fires only after exec() has started its event loop, so the key
        // press or click reaches a running modal dialog.
        QTimer::singleShot(0, &dialog, [&] {
            if (escape)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                dialog.CloseButton->click();
        });
        // Both the close button and Escape are expected to end the dialog with mrCancel.
        QCOMPARE(dialog.exec(), int(mrCancel));
    }

    // The command on the main window: the analysis window says what is going on, the dialog
    // shows the tree and the name panel as they stand, and both windows are gone afterwards.
    void command()
    {
        // Starts from a reset program state before the main form is built.
        ResetProgramState();
        TVelmorMainForm form;
        // The main window installs the command itself; installing again changes nothing.
        InstallStatistics(&form);
        // The action is expected to be enabled once UpdateMainUi runs with an open project, a tree
        // and a project name in place.
        vc().ProjectOpenExists = true;
        form.ShowProjectTree(sampleTree());
        form.ProjectNamePanel->setText(QStringLiteral("Zakład Łódź"));
        form.UpdateMainUi();
        QAction *action = form.action(MainCommand::StatisticEstimate);
        QVERIFY(action->isEnabled());

        QStringList shown;
        QString analizeText;
        // Starts as true, so the check below fails if the analysis window is never found while the
        // dialog is open.
        bool analizeVisible = true;
        // The analysis window is shown and pumped before the dialog runs, so wait for the
        // dialog to be shown.
        QTimer poll;
        poll.setInterval(10);
        // The callback runs inside the dialog's event loop while trigger() has not yet returned.
        // It waits for exactly one visible dialog, copies the report and the analysis window's
        // state, then clicks Zamknij to end the dialog.
        connect(&poll, &QTimer::timeout, &form, [&] {
            const auto dialogs = form.findChildren<TVelmorStatisticForm *>();
            if (dialogs.size() != 1 || !dialogs.first()->isVisible())
                return;
            TVelmorStatisticForm *dialog = dialogs.first();
            poll.stop();
            shown = dialog->StatisticRichEdit->toPlainText().split(QLatin1Char('\n'));
            const auto analize = form.findChildren<TVelmorStatisticAnalizeForm *>();
            if (analize.size() == 1) {
                analizeText = analize.first()->StatisticAnalizeText->text();
                analizeVisible = analize.first()->isVisible();
            }
            dialog->CloseButton->click();
        });
        poll.start();
        // The checks below depend on the whole command, including the timer closing the dialog,
        // having finished by the time this call returns.
        action->trigger();

        QCOMPARE(shown, ExpectedReport);
        QCOMPARE(analizeText, QStringLiteral("Analizuje projekt ..."));
        QVERIFY(!analizeVisible);
        // Both windows are looked up as children of the form and must be gone after the command,
        // not just hidden.
        QVERIFY(form.findChildren<TVelmorStatisticAnalizeForm *>().isEmpty());
        QVERIFY(form.findChildren<TVelmorStatisticForm *>().isEmpty());
        // The action stays enabled after the command ends.
        QVERIFY(action->isEnabled());
    }
};

// Creates the application object that the widgets need before running the slots.
QTEST_MAIN(TestStatisticDialog)
#include "tst_statistic_dialog.moc"
