/*
 * Tests the summary the client shows after its check: how found updates, offers and catalogs
 * enable its rows, the once-a-day date flag, the stored auto-close choice and its timer, the
 * flashing front timer and the close link. init gives each test a fresh client via StartClientTest
 * and a fake clock fixed at 10:00 on 5 March 2024. Tests move the clock forward to cross days.
 * configure writes and loads a product config and creates the product data folder. showSummary
 * calls the start timer's handler directly, which runs the check and switches MainPanelState to 1.
 * The anonymous helpers send synthetic mouse-move and enter events, so hover behaviour is tested
 * without a real pointer.
 */
#include "ClientTest.h"
#include "FtpFixture.h"
#include "ModalWindows.h"
#include "NeroltCheckCode.h"
#include "NeroltLink.h"
#include "NeroltMainCode.h"
#include "NeroltStartupCode.h"
#include "NeroltTypeCode.h"
#include "TestFiles.h"
#include "Waits.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace
{

// Sends a move with no button held straight to the widget, giving both its local point and the
// matching global point.
void moveTo(QWidget *widget, const QPoint &at)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

// A point of the panel where no control is: its bare background.
QPoint background(QWidget *panel)
{
    // Scans from the bottom row upward in steps of 3 and from left to right, and returns the first
    // point with no child. Row 0 and column 0 are never tried, and QPoint() comes back when every
    // probed point is covered.
    for (int y = panel->height() - 1; y > 0; y -= 3) {
        for (int x = 1; x < panel->width(); x += 3) {
            if (!panel->childAt(x, y))
                return QPoint(x, y);
        }
    }
    return QPoint();
}

// An Enter event sent to the link's label, the same as the pointer coming over it.
void hover(TNeroltLink *link)
{
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(link->label(), &enter);
}

} // namespace

class TestNeroltSummary : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    QString m_client;
    // Product data folder from the loaded config, set by configure.
    QString m_product;
    // Time returned by the fake clock; changing it takes effect at the next read.
    QDateTime m_now;

    // A product "VELMOR" 2.0.0; the check finds nothing when no server is given.
    void configure(const QStringList &extra = {}, int port = 0)
    {
        QStringList tokens{QStringLiteral("$PROGRAM-FILE=velmor"),
                           QStringLiteral("$PROGRAM-CODE=VELMOR"),
                           QStringLiteral("$PROGRAM-MAIN-VER=2"),
                           QStringLiteral("$PROGRAM-SUB-VER=0"),
                           QStringLiteral("$PROGRAM-BUILD-VER=0"),
                           QStringLiteral("$PROGRAM-UPDATE-FILE=update.data"),
                           QStringLiteral("$PROGRAM-OFFER-FILE=offer.data")};
        tokens += extra;
        if (port > 0) {
            tokens << QStringLiteral("$SERVER-UPDATE-HOST=127.0.0.1")
                   << QStringLiteral("$SERVER-UPDATE-PORT=%1").arg(port)
                   << QStringLiteral("$SERVER-UPDATE-USER=reader")
                   << QStringLiteral("$SERVER-UPDATE-PASSWORD=readpw");
        }
        QVERIFY(WriteTokenFile(m_client + ConfigFileName, TokenFileKind::Scrambled, tokens));
        // Loading into the global tokens lets ProductDataFolder compute the folder from them.
        QCOMPARE(LoadConfiguration(m_client, nt().ConfigTokens), ConfigStatus::Ok);
        m_product = ProductDataFolder();
        QVERIFY(QDir().mkpath(m_product));
    }

    // The first line of test.flag.data, unscrambled, holds the last check date as dd-MM-yyyy, such
    // as "05-03-2024". A missing, unreadable or empty file gives an empty string.
    QString flagDate() const
    {
        QStringList lines;
        if (!ReadLineFile(m_product + QStringLiteral("test.flag.data"), lines) || lines.isEmpty())
            return QString();
        return UnscrambleText(lines.first());
    }

    // The check and the summary, as the start timer runs them.
    static void showSummary(TNeroltMainForm &form)
    {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Called directly, so the check and the summary run synchronously inside this call.
        form.NeroltStartTimerTimer();
        QCOMPARE(nt().MainPanelState, 1);
    }

private slots:
    // Summary windows close during tests, and the last one closing must not quit the application
    // before later tests run.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void init()
    {
        m_dir = new QTemporaryDir;
        m_client = StartClientTest(m_dir->path());
        QVERIFY(!m_client.isEmpty());
        m_now = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
        // The lambda reads m_now on each call, so tests move time by changing the field.
        SetNeroltClock([this] { return m_now; });
    }

    void cleanup()
    {
        // The clock is restored before the folder goes, so no lambda outlives the test that owns
        // m_now.
        SetNeroltClock({});
        delete m_dir;
        m_dir = nullptr;
    }

    void startUpThenSummary()
    {
        FtpFixture server;
        // Announces program 2.0.1 against the installed 2.0.0, so an update is found and its two
        // files are fetched.
        QVERIFY(server.putFile(QStringLiteral("velmor/update.data"),
                               "$UPDATE-EXISTS=YES\r\n$UPDATE-TYPE=PROGRAM\r\n"
                               "$UPDATE-MAIN-VER=2\r\n$UPDATE-SUB-VER=0\r\n$UPDATE-BUILD-VER=1\r\n"
                               "$UPDATE-INFO-FILE=opis.txt\r\n$UPDATE-PROGRAM-FILE=setup.exe\r\n"));
        QVERIFY(server.putFile(QStringLiteral("velmor/offer.data"),
                               "$OFFER-EXISTS=YES\r\n$OFFER-COUNT=0\r\n"));
        QVERIFY(server.putFile(QStringLiteral("velmor/opis.txt"), "opis"));
        QVERIFY(server.putFile(QStringLiteral("velmor/setup.exe"), "setup"));
        QVERIFY(server.start());
        configure({}, server.port());

        TNeroltMainForm form;
        QVERIFY(form.StartUp());
        // Before the window shows, the start panel fills it and the end panel has zero width;
        // after the check the two swap.
        QCOMPARE(form.NeroltStartPanel->geometry(), form.rect());
        QCOMPARE(form.NeroltEndPanel->width(), 0);
        form.show();
        QTRY_COMPARE_WITH_TIMEOUT(nt().MainPanelState, 1, SoonMs);
        QCOMPARE(form.NeroltEndPanel->geometry(), form.rect());
        QCOMPARE(form.NeroltStartPanel->width(), 0);
        QCOMPARE(form.NeroltEndUpdateInfo->text(), UpdateFoundProgramText);
        QVERIFY(form.NeroltEndHelp->toPlainText().startsWith(
            QStringLiteral("Szanowni Państwo, program aktualizacyjny sprawdził")));
        QVERIFY(form.NeroltEndUpdateLink->isLinkEnabled());
        QVERIFY(form.NeroltEndOfferLink->isLinkEnabled()); // a count of 0 still counts
        // No catalogue file is configured, so that row stays off.
        QVERIFY(!form.NeroltEndCatalogLink->isLinkEnabled());
        QVERIFY(QFile::exists(m_product + QStringLiteral("setup.exe")));
        QCOMPARE(flagDate(), QStringLiteral("05-03-2024"));
        // Flashing has begun, and with no stored choice there is no auto-close count.
        QVERIFY(form.NeroltFrontTimer->isActive());
        QVERIFY(!form.NeroltDelayTimer->isActive());
        QTest::qWait(100);
        QVERIFY(form.isVisible());
        // The product program is started in the background.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_client + QStringLiteral("product.ran")), SoonMs);
        // Every control of the summary lies inside the window.
        const QList<QWidget *> controls = form.NeroltEndPanel->findChildren<QWidget *>();
        for (QWidget *control : controls) {
            // Only direct children are checked; controls nested inside them move with their
            // parent.
            if (control->parentWidget() == form.NeroltEndPanel)
                QVERIFY2(form.rect().contains(control->geometry()),
                         qPrintable(control->objectName()));
        }
    }

    void windowStaysResponsiveDuringCheck()
    {
        FtpFixture server;
        QVERIFY(server.putFile(QStringLiteral("velmor/update.data"), "$UPDATE-EXISTS=NO\r\n"));
        // The server never answers RETR, so the check hangs on its first download.
        QVERIFY(server.start({QStringLiteral("--stall-on"), QStringLiteral("RETR")}));
        configure({}, server.port());
        TNeroltMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The user closes the window while the server keeps the client waiting.
        bool closedDuringCheck = false;
        QTimer::singleShot(300, &form, [&] {
            closedDuringCheck = true;
            form.close();
        });
        // Returns only after the close above has broken off the check.
        form.NeroltStartTimerTimer();
        QVERIFY(closedDuringCheck);
        QVERIFY(!form.isVisible());
        // The attempt under way is broken off; no further one starts, and the client ends
        // without a summary or a date flag.
        QCOMPARE(server.commands().count(QStringLiteral("CONNECT")), 1);
        QCOMPARE(nt().MainPanelState, 0);
        QVERIFY(!QFile::exists(m_product + QStringLiteral("test.flag.data")));
        QVERIFY(!form.NeroltFrontTimer->isActive());
    }

    // A check that failed says so and offers no update, even when its last attempt had read an
    // announcement before it failed.
    void failedCheckDisablesRows_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("no server at all") << false;
        QTest::newRow("update announced, its description missing") << true;
    }
    void failedCheckDisablesRows()
    {
        QFETCH(bool, server);
        // Without a server the fixture is never started, and configure gets no port.
        FtpFixture fixture;
        if (server) {
            // An update to version 3 is announced, but opis.txt is not on the server, so fetching
            // the description fails.
            QVERIFY(fixture.putFile(QStringLiteral("velmor/update.data"),
                                    "$UPDATE-EXISTS=YES\r\n$UPDATE-TYPE=PROGRAM\r\n"
                                    "$UPDATE-MAIN-VER=3\r\n$UPDATE-INFO-FILE=opis.txt\r\n"));
            QVERIFY(fixture.start());
            configure({}, fixture.port());
        } else {
            configure();
        }
        TNeroltMainForm form;
        showSummary(form);
        QCOMPARE(form.NeroltEndUpdateInfo->text(),
                 QStringLiteral("Nie udało się sprawdzić aktualizacji - brak połączenia z "
                                "serwerem firmy Halvek."));
        QVERIFY(!nt().UpdateFound);
        // The update caption stays enabled to show the failure text, while the offer and catalogue
        // captions go grey.
        QVERIFY(form.NeroltEndUpdateInfo->isEnabled());
        QVERIFY(!form.NeroltEndUpdateLink->isLinkEnabled());
        QVERIFY(!form.NeroltEndOfferLink->isLinkEnabled());
        QVERIFY(!form.NeroltEndOfferInfo->isEnabled());
        QVERIFY(!form.NeroltEndCatalogLink->isLinkEnabled());
        QVERIFY(!form.NeroltEndCatalogInfo->isEnabled());
        QVERIFY(form.NeroltEndCloseLink->isLinkEnabled());
        QCOMPARE(nt().WindowResult, int(wrClosed));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_client + QStringLiteral("product.ran")), SoonMs);
    }

    void rowsFollowFindings_data()
    {
        QTest::addColumn<bool>("update");
        QTest::addColumn<bool>("offers");
        QTest::addColumn<bool>("catalogs");
        QTest::newRow("nothing") << false << false << false;
        QTest::newRow("update") << true << false << false;
        QTest::newRow("offers") << false << true << false;
        QTest::newRow("catalogues") << false << false << true;
        QTest::newRow("everything") << true << true << true;
    }
    void rowsFollowFindings()
    {
        QFETCH(bool, update);
        QFETCH(bool, offers);
        QFETCH(bool, catalogs);
        TNeroltMainForm form;
        nt().UpdateFound = update;
        nt().OffersFound = offers;
        nt().CatalogsFound = catalogs;
        // The findings are set by hand and the rows refreshed without any check.
        form.RefreshSummaryLinks();
        QCOMPARE(form.NeroltEndUpdateLink->isLinkEnabled(), update);
        QVERIFY(form.NeroltEndUpdateInfo->isEnabled());
        QCOMPARE(form.NeroltEndOfferLink->isLinkEnabled(), offers);
        QCOMPARE(form.NeroltEndOfferInfo->isEnabled(), offers);
        QCOMPARE(form.NeroltEndCatalogLink->isLinkEnabled(), catalogs);
        QCOMPARE(form.NeroltEndCatalogInfo->isEnabled(), catalogs);
        QVERIFY(form.NeroltEndCloseLink->isLinkEnabled());
        QCOMPARE(form.NeroltEndOfferLink->label()->cursor().shape(),
                 offers ? Qt::PointingHandCursor : Qt::ArrowCursor);

        // A row window's return leaves no caption underlined.
        hover(form.NeroltEndOfferLink);
        // Hovering underlines only an enabled link.
        QCOMPARE(form.NeroltEndOfferLink->isUnderlined(), offers);
        // The offers window opens modally, when the link is enabled; it is closed as soon as it
        // is up.
        if (offers)
            onNextModal([](QWidget *window) { window->close(); });
        form.NeroltEndOfferImageClick();
        QVERIFY(!form.NeroltEndOfferLink->isUnderlined());
    }

    void onceADay()
    {
        configure();
        {
            TNeroltMainForm first;
            showSummary(first);
            QTest::qWait(50);
            QVERIFY(first.isVisible());
            QCOMPARE(flagDate(), QStringLiteral("05-03-2024"));
        }
        {
            // Later the same day: checked again, then gone at once.
            m_now = m_now.addSecs(3600 * 12);
            // Clears globals and sets the folders again, as a new client run would.
            ResetClientState();
            nt().ClientFolder = m_client;
            nt().UserDataFolder = UserDataFolderPath(m_client);
            configure();
            TNeroltMainForm second;
            showSummary(second);
            QTRY_VERIFY(!second.isVisible());
            QCOMPARE(flagDate(), QStringLiteral("05-03-2024"));
        }
        {
            // A new day shows the summary again and moves the flag to 6 March.
            m_now = m_now.addDays(1);
            TNeroltMainForm nextDay;
            showSummary(nextDay);
            QTest::qWait(50);
            QVERIFY(nextDay.isVisible());
            QCOMPARE(flagDate(), QStringLiteral("06-03-2024"));
        }
        {
            // An empty flag stands for today, and is then filled in.
            m_now = m_now.addDays(1);
            QVERIFY(writeAll(m_product + QStringLiteral("test.flag.data"), ""));
            TNeroltMainForm emptyFlag;
            showSummary(emptyFlag);
            QTRY_VERIFY(!emptyFlag.isVisible());
            QCOMPARE(flagDate(), QStringLiteral("07-03-2024"));
        }
    }

    void unreadableFlagsKeepTheSummary()
    {
        configure();
        // Folders where the flag files belong: neither can be read nor written.
        QVERIFY(QDir().mkpath(m_product + QStringLiteral("test.flag.data")));
        QVERIFY(QDir().mkpath(m_product + QStringLiteral("close.flag.data")));
        TNeroltMainForm form;
        showSummary(form);
        QTest::qWait(50);
        QVERIFY(form.isVisible());
        QVERIFY(!form.NeroltEndDelayCheckBox->isChecked());
        QVERIFY(!form.NeroltDelayTimer->isActive());
        QVERIFY(form.NeroltFrontTimer->isActive());
        // Ticking still counts down, though the choice cannot be kept.
        form.NeroltEndDelayCheckBox->click();
        QVERIFY(form.NeroltDelayTimer->isActive());
    }

    void autoClose()
    {
        configure();
        {
            // No stored choice: the box is clear and nothing counts down.
            TNeroltMainForm form;
            QCOMPARE(form.NeroltDelayTimer->interval(), 20000);
            QCOMPARE(form.NeroltDelayTimer->timerType(), Qt::PreciseTimer);
            showSummary(form);
            QVERIFY(!form.NeroltEndDelayCheckBox->isChecked());
            QVERIFY(!form.NeroltDelayTimer->isActive());

            // Ticking stores the choice and starts the count; clearing stops it.
            form.NeroltEndDelayCheckBox->click();
            // The stored choice is 1 when ticked and 0 when cleared.
            QCOMPARE(ReadCloseFlag(m_product), 1);
            QVERIFY(form.NeroltDelayTimer->isActive());
            form.NeroltEndDelayCheckBox->click();
            QCOMPARE(ReadCloseFlag(m_product), 0);
            QVERIFY(!form.NeroltDelayTimer->isActive());
            QTest::qWait(50);
            QVERIFY(form.isVisible());
        }
        {
            // The stored choice ticks the box at the next showing, and the window goes by itself.
            QVERIFY(WriteCloseFlag(m_product, true));
            // Moved a day on, so the once-a-day rule does not close this second showing at once.
            m_now = m_now.addDays(1);
            TNeroltMainForm form;
            // Shorter than the 20 seconds, and just as exact: not a moment early.
            form.NeroltDelayTimer->setInterval(2000);
            // Set first, so wrClosed afterwards proves the count changed it.
            nt().WindowResult = wrDone;
            QElapsedTimer clock;
            clock.start();
            showSummary(form);
            QVERIFY(form.NeroltEndDelayCheckBox->isChecked());
            QVERIFY(form.NeroltDelayTimer->isActive());
            QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), SoonMs);
            // The delay is precise: the window must not close before 2000 ms have passed.
            QVERIFY2(clock.elapsed() >= 2000, qPrintable(QString::number(clock.elapsed())));
            QCOMPARE(nt().WindowResult, int(wrClosed));
        }
    }

    void autoCloseWaitsForRowWindow()
    {
        configure();
        QVERIFY(WriteCloseFlag(m_product, true));
        TNeroltMainForm form;
        // 100 ms, so the delay runs out long before the row window closes at 500 ms.
        form.NeroltDelayTimer->setInterval(100);
        showSummary(form);
        QVERIFY(form.NeroltDelayTimer->isActive());

        QDialog rowWindow(&form);
        bool summaryStayed = false;
        QTimer::singleShot(500, &rowWindow, [&] {
            // Read while the row window is still open, after the delay has passed.
            summaryStayed = form.isVisible();
            rowWindow.done(0);
        });
        form.ShowRowWindow(rowWindow); // the delay runs out while this is open
        QVERIFY(summaryStayed);
        QVERIFY(form.isVisible());
        // Back on the summary, the count starts afresh.
        QVERIFY(form.NeroltDelayTimer->isActive());
        // The restarted 100 ms count now closes the summary.
        QTRY_VERIFY(!form.isVisible());
    }

    void flashingStopsOverTheSummary()
    {
        configure();
        TNeroltMainForm form;
        QCOMPARE(form.NeroltFrontTimer->interval(), 500);
        QCOMPARE(form.NeroltFrontTimer->timerType(), Qt::PreciseTimer);
        // 10 ms gives several flashes within a short wait.
        form.NeroltFrontTimer->setInterval(10);
        showSummary(form);
        QTRY_VERIFY(form.FlashCount() >= 3);

        // The start panel does not count.
        moveTo(form.NeroltStartPanel, QPoint(0, 5));
        QVERIFY(form.NeroltFrontTimer->isActive());
        // Over a caption of the summary: not its background either.
        moveTo(form.NeroltEndPanel, form.NeroltEndOfferInfo->geometry().center());
        QVERIFY(form.NeroltFrontTimer->isActive());

        hover(form.NeroltEndCloseLink);
        QVERIFY(form.NeroltEndCloseLink->isUnderlined());
        // Only the summary's bare background stops flashing, and it also clears the link's
        // underline.
        moveTo(form.NeroltEndPanel, background(form.NeroltEndPanel));
        QVERIFY(!form.NeroltFrontTimer->isActive());
        QVERIFY(!form.NeroltEndCloseLink->isUnderlined());
        const int flashes = form.FlashCount();
        QTest::qWait(50);
        // No flash happened in the 50 ms wait, so the timer really stopped.
        QCOMPARE(form.FlashCount(), flashes);
    }

    void closeLink()
    {
        configure();
        TNeroltMainForm form;
        showSummary(form);
        // Set first, so the click must be what sets wrClosed.
        nt().WindowResult = wrDone;
        // The click goes to the link's label, where the pointer would land.
        QTest::mouseClick(form.NeroltEndCloseLink->label(), Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QCOMPARE(nt().WindowResult, int(wrClosed));
        QVERIFY(!form.NeroltFrontTimer->isActive());
    }
};

QTEST_MAIN(TestNeroltSummary)
#include "tst_neroltsummary.moc"
