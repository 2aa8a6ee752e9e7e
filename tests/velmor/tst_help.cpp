/*
 * Tests the help system. VelmorHelp::Topics maps context numbers to pages in PageFolder: context 0
 * opens the contents page, and any other context c opens c.html. ShowContext opens these pages in
 * a viewer window that holds a QTextBrowser. The tests check each topic's page and title, links
 * between pages, required phrases, and that the contexts used by windows and box calls match the
 * topic table in both directions. They also check that buttons, commands and F1 open the right
 * pages, that the viewer closes with the main window, and that it refuses links outside the pages.
 * init gives every test an empty program folder, fresh settings and an interceptor that answers
 * every box; cleanup removes any viewer left open.
 */
#include "TestFiles.h"
#include "VelmorAboutCode.h"
#include "VelmorControlCode.h"
#include "VelmorCorectPersonCode.h"
#include "VelmorCorectPositionCode.h"
#include "VelmorCorectProjectCode.h"
#include "VelmorCorectSectionCode.h"
#include "VelmorEditorCode.h"
#include "VelmorEditorFrame.h"
#include "VelmorHelp.h"
#include "VelmorHistoryCode.h"
#include "VelmorIcons.h"
#include "VelmorMainCode.h"
#include "VelmorMessageBox.h"
#include "VelmorNewPersonCode.h"
#include "VelmorNewPositionCode.h"
#include "VelmorNewProjectCode.h"
#include "VelmorNewSectionCode.h"
#include "VelmorOpenProjectCode.h"
#include "VelmorPrintEstimateCode.h"
#include "VelmorPrintStandardCode.h"
#include "VelmorProgramConfigCode.h"
#include "VelmorStatisticCode.h"

#include <QAction>
#include <QDirIterator>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

namespace
{

// A page that cannot be opened yields an empty string, so checks on it fail through contains or
// links instead of stopping the test run.
QString readPage(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Returns every double-quoted href or src value in document order. For example, <a
// href="8100.html"> yields 8100.html. Single-quoted or unquoted attributes are not seen.
QStringList links(const QString &html)
{
    QStringList out;
    static const QRegularExpression href(QStringLiteral("(?:href|src)=\"([^\"]*)\""));
    for (auto it = href.globalMatch(html); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

// Returns null when no viewer exists. Tests use this to tell whether ShowContext actually opened a
// window.
QTextBrowser *viewerBrowser()
{
    return VelmorHelp::Viewer() ? VelmorHelp::Viewer()->findChild<QTextBrowser *>() : nullptr;
}

// Duplicate contexts in the topic table collapse into one entry here.
QSet<int> topicContexts()
{
    QSet<int> out;
    for (const VelmorHelp::Topic &t : VelmorHelp::Topics())
        out.insert(t.context);
    return out;
}

// Every help context stored on a widget or an action below `root`.
void collectContexts(const QObject *root, QMap<int, QString> *found, const QString &where)
{
    // Objects carry their context in the dynamic property velmorHelpContext. QMap::insert
    // overwrites, so a context used in several places keeps the last place found.
    const QVariant own = root->property("velmorHelpContext");
    if (own.isValid())
        found->insert(own.toInt(), where + QLatin1Char('/') + root->objectName());
    for (const QObject *child : root->children())
        collectContexts(child, found, where);
    // A widget's actions are scanned separately because an action added to a widget need not be
    // one of its QObject children. An action found both ways just overwrites its own entry.
    if (auto *w = qobject_cast<const QWidget *>(root))
        for (const QAction *a : w->actions())
            if (a->property("velmorHelpContext").isValid())
                found->insert(a->property("velmorHelpContext").toInt(),
                              where + QLatin1Char('/') + a->text());
}

} // namespace

class TestHelp : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> program;
    // Both temporary folders are replaced in each init, which deletes the previous test's folders.
    std::unique_ptr<QTemporaryDir> config;

private slots:
    void init()
    {
        // A fresh install: the program folder holds nothing, so the pages can only come from
        // the program itself.
        program = std::make_unique<QTemporaryDir>();
        config = std::make_unique<QTemporaryDir>();
        qputenv("VELMOR_PROGRAM_FOLDER", program->path().toUtf8());
        // Settings go to the empty config folder, and the program is reset before any window is
        // built, so nothing carries over between tests.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config->path());
        ResetProgramState();
        // Every box is answered with the value 2 without being shown, so no modal box blocks a
        // test.
        setBoxInterceptor([](BoxKind, const QString &, int) { return 2; });
    }

    void cleanup()
    {
        setBoxInterceptor(nullptr);
        // Deleting a null viewer does nothing, so this is fine even for tests that never opened
        // help.
        delete VelmorHelp::Viewer();
    }

    void everyTopicOpensItsOwnPage_data()
    {
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("title");
        for (const VelmorHelp::Topic &t : VelmorHelp::Topics())
            QTest::newRow(qPrintable(QString::number(t.context)))
                << t.context << QString::fromUtf8(t.title);
    }

    void everyTopicOpensItsOwnPage()
    {
        QFETCH(int, context);
        QFETCH(QString, title);
        // For example, context 8100 expects PageFolder + "8100.html", and context 0 expects the
        // contents page. The file must exist on disk, and PageForContext must agree with the
        // expected path.
        const QString expected = context == 0
                                     ? VelmorHelp::ContentsPage()
                                     : VelmorHelp::PageFolder + QString::number(context) + ".html";
        QVERIFY2(QFile::exists(expected), qPrintable(expected));
        QCOMPARE(VelmorHelp::PageForContext(context), expected);

        VelmorHelp::ShowContext(context);
        QCOMPARE(VelmorHelp::CurrentPage(), expected);
        QTextBrowser *browser = viewerBrowser();
        QVERIFY(browser);
        QVERIFY(VelmorHelp::Viewer()->isVisible());
        // The page is the topic's own page, and it says something beyond its title.
        const QString wanted = context == 0 ? QStringLiteral("Spis treści") : title;
        QCOMPARE(browser->documentTitle(), wanted);
        // Requiring 80 characters beyond the title means the page has real body text, not just a
        // heading.
        QVERIFY(browser->toPlainText().size() > wanted.size() + 80);
    }

    void pagesLinkOnlyPagesAndContentsAndIndexReachAll()
    {
        const QSet<int> contexts = topicContexts();
        QSet<QString> pages;
        // The iterator is not recursive, so only .html files directly in PageFolder count.
        QDirIterator it(VelmorHelp::PageFolder, {QStringLiteral("*.html")});
        while (it.hasNext())
            pages.insert(QFileInfo(it.next()).fileName());

        // One page per topic, plus contents and index, and nothing else.
        QSet<QString> expected = {QStringLiteral("index.html"), QStringLiteral("indeks.html")};
        for (int c : contexts)
            if (c != 0)
                expected.insert(QString::number(c) + ".html");
        QCOMPARE(pages, expected);

        for (const QString &page : pages) {
            const QString html = readPage(VelmorHelp::PageFolder + page);
            QVERIFY2(html.contains(QLatin1String("<meta charset=\"utf-8\">")), qPrintable(page));
            for (const QString &link : links(html)) {
                // A picture link such as pictures/project-new.png becomes project-new: mid(9)
                // drops the pictures/ prefix and chopped(4) drops .png. The program must then
                // supply a picture under that name.
                if (link.startsWith(QLatin1String("pictures/"))) {
                    QVERIFY2(!VelmorIcons::Picture(link.mid(9).chopped(4)).isNull(),
                             qPrintable(page + ": " + link));
                    continue;
                }
                // Every other link must equal a file name in the folder exactly. External URLs,
                // subfolders and links with a #fragment all fail.
                QVERIFY2(pages.contains(link), qPrintable(page + ": " + link));
            }
        }

        // Both hub pages must link every page except themselves and index.html.
        for (const QString &hub : {QStringLiteral("index.html"), QStringLiteral("indeks.html")}) {
            const QStringList linked = links(readPage(VelmorHelp::PageFolder + hub));
            for (const QString &page : pages)
                if (page != hub && page != QLatin1String("index.html"))
                    QVERIFY2(linked.contains(page), qPrintable(hub + " misses " + page));
        }
    }

    // The pages of the two cards, and the contents page that the cards' warnings open, say
    // how a requirement is answered and a hazard assessed, and how rows are added, inserted,
    // corrected and deleted.
    void cardsAreTaught_data()
    {
        QTest::addColumn<int>("context");
        QTest::addColumn<QStringList>("phrases");
        // The row commands are added to each card's phrase list. Phrases are matched without
        // regard to case.
        const QStringList rows = {"Nowe", "Wstaw", "Korekta", "Usuń", "Wyczyść"};
        QTest::newRow("requirements")
            << 8330
            << QStringList{"dwukrotne kliknięcie wiersza", "„Tak”, „Nie” i z powrotem na „?”",
                           "Uwaga. Jedno z wymagań pozostało bez odpowiedzi."} +
                   rows;
        QTest::newRow("hazards")
            << 8340
            << QStringList{"dwukrotne kliknięcie wiersza", "przenosi jego kategorię do kolumny",
                           "Uwaga. Jedno z zagrożeń pozostało niezdefiniowane."} +
                   rows;
        QTest::newRow("contents, opened by the warnings")
            << 0
            << QStringList{"Jak sporządzić ocenę ryzyka", "dwukrotne kliknięcie wiersza",
                           "kliknij dwukrotnie wiersz stosowanego wariantu",
                           "Uwaga. Jedno z wymagań pozostało bez odpowiedzi.",
                           "Uwaga. Jedno z zagrożeń pozostało niezdefiniowane."};
    }
    void cardsAreTaught()
    {
        QFETCH(int, context);
        QFETCH(QStringList, phrases);
        VelmorHelp::ShowContext(context);
        QTextBrowser *browser = viewerBrowser();
        QVERIFY(browser);
        // simplified() folds line breaks and runs of spaces into single spaces, so a phrase split
        // across lines of HTML still matches.
        const QString text = browser->toPlainText().simplified();
        for (const QString &phrase : phrases)
            QVERIFY2(text.contains(phrase, Qt::CaseInsensitive), qPrintable(phrase));
    }

    // The pages of the naming dialogs and of the editor say that the TAB and line breaks at the
    // ends of a pasted name go at Ok and one inside keeps Ok disabled, quoting the line the
    // window shows then; the sheet's page says that the font tool takes a half-point size.
    void nameRuleIsTaught_data()
    {
        QTest::addColumn<int>("context");
        QTest::addColumn<QStringList>("phrases");
        const QStringList rule{"Tabulatory i podziały wiersza na początku i na końcu",
                               "program pomija", "nie może być tabulatora ani podziału wiersza",
                               "pozostaje wtedy niedostępny"};
        // These dialogs must quote NameRefusalText exactly. Changing that message in the code
        // without changing the pages fails here.
        for (int context : {8120, 8140, 8160, 8170, 8190, 8200})
            QTest::newRow(qPrintable(QString::number(context)))
                << context << rule + QStringList{NameRefusalText};
        for (int context : {8220, 8230})
            QTest::newRow(qPrintable(QString::number(context)))
                << context << rule + QStringList{PersonRefusal("Jan", "Kowalski\tNowak")};
        const QString editor =
            QStringLiteral("Nazwa stanowiska nie może zawierać tabulatora ani podziału wiersza.");
        // Contexts 8310 to 8370 in steps of 10 are the seven editor pages, the same numbers used
        // elsewhere as 8300 + 10 * page.
        for (int context = 8310; context <= 8370; context += 10)
            QTest::newRow(qPrintable(QString::number(context)))
                << context << rule + QStringList{editor};
        // A second row reuses context 8310 to look for the half-point font size, written with a
        // decimal comma.
        QTest::newRow("font tool") << 8310 << QStringList{"pół punktu", "10,5"};
    }
    void nameRuleIsTaught()
    {
        QFETCH(int, context);
        QFETCH(QStringList, phrases);
        VelmorHelp::ShowContext(context);
        QTextBrowser *browser = viewerBrowser();
        QVERIFY(browser);
        const QString text = browser->toPlainText().simplified();
        for (const QString &phrase : phrases)
            QVERIFY2(text.contains(phrase), qPrintable(phrase));
    }

    // Every page names the program's font first, so that it reads like the program's windows.
    void pagesNameTheProgramsFont()
    {
        QDirIterator it(VelmorHelp::PageFolder, {QStringLiteral("*.html")});
        while (it.hasNext()) {
            const QString page = it.next();
            // The declaration must match character for character, including its spacing and
            // quotes.
            QVERIFY2(readPage(page).contains(
                         QLatin1String("font-family: \"Liberation Sans\", sans-serif")),
                     qPrintable(page));
        }
    }

    // The contexts the windows carry, collected from the running program, all have a topic;
    // so do the contexts that the code hands to the boxes.
    void everyContextInUseHasATopic()
    {
        QMap<int, QString> used;
        {
            // The main window lives in its own scope, so it is destroyed before the dialogs are
            // built.
            TVelmorMainForm form;
            collectContexts(&form, &used, QStringLiteral("main"));
            // The seven editor page contexts, 8310 to 8370, are added directly.
            for (int i = 1; i <= 7; ++i)
                used.insert(8300 + 10 * i, QStringLiteral("editor page %1").arg(i));
        }
        // Each dialog is recorded under its window title and deleted at once, so only one exists
        // at a time.
        const auto dialog = [&used](QWidget *w) {
            collectContexts(w, &used, w->windowTitle());
            delete w;
        };
        dialog(new TVelmorProgramConfigForm);
        dialog(new TVelmorNewProjectForm);
        dialog(new TVelmorOpenProjectForm);
        dialog(new TVelmorCorectProjectForm);
        dialog(new TVelmorNewSectionForm);
        dialog(new TVelmorCorectSectionForm);
        dialog(new TVelmorNewPositionForm);
        dialog(new TVelmorCorectPositionForm(PositionRecord()));
        dialog(new TVelmorNewPersonForm);
        dialog(new TVelmorCorectPersonForm);
        dialog(new TVelmorPrintForm);
        dialog(new TVelmorPrintStandardForm);
        dialog(new TVelmorStatisticForm);
        dialog(new TVelmorAboutForm);
        dialog(new TVelmorHistoryForm);

        // The boxes get their context from the caller: read the calls from the sources.
        const QString gui = QStringLiteral(TEST_FIXTURES_DIR "/../../velmor/gui");
        static const QRegularExpression call(
            QStringLiteral("(?:AskDecision|ShowWarning|ShowInformation)\\([^;]*?,\\s*(\\d+)\\)"));
        int boxes = 0;
        for (QDirIterator source(gui, {QStringLiteral("*.cpp")}, QDir::Files,
                                 QDirIterator::Subdirectories);
             source.hasNext();) {
            const QString path = source.next();
            for (auto it = call.globalMatch(readPage(path)); it.hasNext();) {
                used.insert(it.next().captured(1).toInt(), source.fileName());
                ++boxes;
            }
        }
        // Requiring more than ten matches fails the test if the path or the pattern finds nothing.
        // Without it, the checks below would pass on the windows' contexts alone.
        QVERIFY(boxes > 10);

        // The check works both ways: every context in use needs a topic, and every topic needs a
        // use.
        const QSet<int> topics = topicContexts();
        for (auto it = used.cbegin(); it != used.cend(); ++it)
            QVERIFY2(topics.contains(it.key()),
                     qPrintable(QStringLiteral("%1 (%2)").arg(it.key()).arg(it.value())));
        // And the table holds no context that nothing uses.
        for (int c : topics)
            QVERIFY2(used.contains(c), qPrintable(QString::number(c)));
    }

    void helpButtonsAndCommandsOpenTheirPages()
    {
        TVelmorMainForm form;
        // trigger() runs the connected handlers at once, so the current page can be compared right
        // away.
        form.action(MainCommand::ContentHelp)->trigger();
        QCOMPARE(VelmorHelp::CurrentPage(), VelmorHelp::ContentsPage());
        form.action(MainCommand::IndexHelp)->trigger();
        QCOMPARE(VelmorHelp::CurrentPage(), VelmorHelp::IndexPage());

        {
            TVelmorProgramConfigForm config(&form);
            config.HelpButton->click();
            QCOMPARE(VelmorHelp::CurrentPage(), VelmorHelp::PageFolder + "8100.html");
        }
        {
            TVelmorNewSectionForm section(&form);
            section.HelpButton->click();
            QCOMPARE(VelmorHelp::CurrentPage(), VelmorHelp::PageFolder + "8160.html");
        }
        {
            TVelmorHistoryForm history(&form);
            history.HelpButton->click();
            QCOMPARE(VelmorHelp::CurrentPage(), VelmorHelp::ContentsPage());
        }
        // The editor's Help button opens the page of the page it is on.
        for (int page = 1; page <= 7; ++page) {
            // The editor is switched to the page first, as in use, and then that page's Help
            // button is clicked. Page 3, for example, expects 8330.html.
            EditorPageFrame *frame = form.Editor->page(page);
            form.VelmorPageControl->setCurrentWidget(frame);
            frame->HelpButton->click();
            QCOMPARE(VelmorHelp::CurrentPage(),
                     VelmorHelp::PageFolder + QString::number(8300 + 10 * page) + ".html");
        }

        // F1 on a highlighted menu item opens the item's page.
        QMenu *projectMenu = form.menu(MainMenu::Project);
        // The Open Project item is highlighted and F1 is sent straight to the menu, which should
        // open that item's page, 2222.html.
        projectMenu->setActiveAction(form.action(MainCommand::OpenProject));
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(projectMenu, &f1);
        QCOMPARE(VelmorHelp::CurrentPage(), VelmorHelp::PageFolder + "2222.html");
    }

    // Help left open does not keep the program running once its main window has closed.
    void programEndsWithItsMainWindow()
    {
        TVelmorMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The program's own loop: it ends when the main window closes, or the guard ends it.
        QTimer::singleShot(0, &form, [&form] {
            VelmorHelp::ShowContents();
            form.close();
        });
        QTimer guard;
        guard.setSingleShot(true);
        // If the loop never ends, the guard ends it after 60 s with code 1, which makes the
        // comparison below fail instead of hanging.
        connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        guard.start(60000);
        QCOMPARE(QCoreApplication::exec(), 0);
        // The help closes with the program.
        QVERIFY(!VelmorHelp::Viewer());
    }

    void viewerFollowsLinksOnlyWithinThePages()
    {
        VelmorHelp::ShowContents();
        QTextBrowser *browser = viewerBrowser();
        QVERIFY(browser);

        // A relative link to another page is followed.
        emit browser->anchorClicked(QUrl(QStringLiteral("8100.html")));
        QCOMPARE(VelmorHelp::CurrentPage(), VelmorHelp::PageFolder + "8100.html");
        // Links out of the pages are not.
        for (const char *outside :
             {"http://example.com/", "file:///etc/hostname", "../icons/tango/16x16/edit-cut.png",
              "qrc:/velmor/icons/tango/16x16/edit-cut.png", "nosuchpage.html", "mailto:a@b.c"}) {
            // Each outside target leaves the current page as it was and yields no resource,
            // whether asked for as HTML or as an image.
            emit browser->anchorClicked(QUrl(QString::fromLatin1(outside)));
            QCOMPARE(VelmorHelp::CurrentPage(), VelmorHelp::PageFolder + "8100.html");
            QVERIFY2(
                !browser
                     ->loadResource(QTextDocument::HtmlResource, QUrl(QString::fromLatin1(outside)))
                     .isValid(),
                outside);
            QVERIFY2(!browser
                          ->loadResource(QTextDocument::ImageResource,
                                         QUrl(QString::fromLatin1(outside)))
                          .isValid(),
                     outside);
        }
        // The tool button pictures shown on the pages come from the program.
        const QVariant picture = browser->loadResource(
            QTextDocument::ImageResource, QUrl(QStringLiteral("pictures/project-new.png")));
        QVERIFY(picture.canConvert<QImage>());
        QCOMPARE(picture.value<QImage>().size(), QSize(16, 16));
        QVERIFY(!browser
                     ->loadResource(QTextDocument::ImageResource,
                                    QUrl(QStringLiteral("pictures/nothing.png")))
                     .isValid());
        // A context without a page of its own opens the contents.
        QCOMPARE(VelmorHelp::PageForContext(4242), VelmorHelp::ContentsPage());
    }
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
