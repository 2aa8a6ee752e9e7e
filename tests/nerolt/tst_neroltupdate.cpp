/*
 * Drives the update information window in a fresh temporary client folder per test. Each test
 * fills nt().ConfigTokens through configure, optionally writes a scrambled configuration file
 * naming an order server, then shows TNeroltUpdateForm or the main form and clicks its links. The
 * window chooses between installing and ordering by comparing main version texts. It shows a
 * description file from the product folder, runs an installer script from that folder after a
 * warning box, or opens the order form. Nested modal windows are handled by callbacks given to
 * onNextModal before the click that opens them, and outcomes are read from nt().WindowResult,
 * nt().OrderProductPrice and the file the script leaves.
 */
#include "ClientTest.h"
#include "ModalWindows.h"
#include "NeroltLink.h"
#include "NeroltLook.h"
#include "NeroltMainCode.h"
#include "NeroltMessageCode.h"
#include "NeroltOrderNewCode.h"
#include "NeroltStartupCode.h"
#include "NeroltTypeCode.h"
#include "NeroltUpdateCode.h"
#include "TestFiles.h"
#include "Waits.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace
{

// Compares the link's picture with a named NeroltLook picture pixel by pixel through QImage, which
// tells the colour and grey variants apart.
bool showsPicture(TNeroltLink *link, const char *name)
{
    return link->image()->pixmap().toImage() == NeroltLook::picture(name).toImage();
}

// The script records its working directory in "installer.ran", so a test can tell both that it ran
// and in which folder.
const QString InstallerScript = QStringLiteral("#!/bin/sh\npwd > installer.ran\n");

} // namespace

class TestNeroltUpdate : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    // Ends with a separator, since file names are appended to it directly.
    QString m_product;

    // A product "VELMOR" 2.0.0 with the update descriptor's tokens after the configuration's.
    void configure(const QStringList &update,
                   const QStringList &program = {QStringLiteral("$PROGRAM-MAIN-VER=2")})
    {
        // Tokens go in this order: file and code, then the program's version tokens, then the
        // update's. GetTokenValue takes the first match, so a key given in program beats the same
        // key in update.
        QStringList tokens{QStringLiteral("$PROGRAM-FILE=velmor"),
                           QStringLiteral("$PROGRAM-CODE=VELMOR")};
        tokens += program;
        tokens << QStringLiteral("$PROGRAM-SUB-VER=0") << QStringLiteral("$PROGRAM-BUILD-VER=0");
        tokens += update;
        nt().ConfigTokens = TokenString(tokens);
        // The product folder is looked up after the tokens are in place and created, so installers
        // and descriptions can be written into it.
        m_product = ProductDataFolder();
        QVERIFY(QDir().mkpath(m_product));
    }

    void writeInstaller(const QString &name)
    {
        // Owner read, write and execute permissions are set so the file can be started as a
        // program.
        const QString path = m_product + name;
        QVERIFY(writeAll(path, InstallerScript.toUtf8()));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner));
    }

    // An order server in the configuration file, so that "Zamów" can send.
    void configureOrderServer()
    {
        // This replaces the whole configuration file with a single order host;
        // noOrderServerNoOrder shows that without it the order link stays disabled.
        QVERIFY(WriteTokenFile(nt().ClientFolder + ConfigFileName, TokenFileKind::Scrambled,
                               {QStringLiteral("$SERVER-ORDER-HOST=127.0.0.1")}));
    }

    QString installerRanIn() const
    {
        QFile file(m_product + QStringLiteral("installer.ran"));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        // Trimming drops the newline pwd writes; an empty result means the script never ran.
        return QString::fromLocal8Bit(file.readAll()).trimmed();
    }

private slots:
    // Keeps the application alive when a test window, the last one open, is closed.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void init()
    {
        // Each test gets a new client folder, and StartClientTest must return a non-empty value
        // for the test to go on.
        m_dir = new QTemporaryDir;
        QVERIFY(!StartClientTest(m_dir->path()).isEmpty());
        // The C locale makes default number formatting the same on every machine;
        // orderOpensOrderForm overrides it for its own check.
        QLocale::setDefault(QLocale::c());
    }

    void cleanup()
    {
        // Deleting the directory removes everything written into it, including any installer
        // output.
        delete m_dir;
        m_dir = nullptr;
    }

    // Showing the window resets nt().WindowResult from wrDone to wrClosed; the fixed size, help
    // text, link labels and viewer colours are checked along with it.
    void windowTexts()
    {
        configure({QStringLiteral("$UPDATE-MAIN-VER=2")});
        nt().WindowResult = wrDone;
        TNeroltUpdateForm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(nt().WindowResult, qint32(wrClosed));
        QCOMPARE(window.windowTitle(), QStringLiteral("Informacje o aktualizacji"));
        QCOMPARE(window.size(), QSize(474, 288));
        QCOMPARE(window.NeroltUpdateHelp->toPlainText(),
                 QStringLiteral("Program aktualizacyjny sprawdził, że istnieje nowsza wersja "
                                "używanego przez Państwa oprogramowania. Zachęcamy do zapoznania "
                                "się ze szczegółami na temat aktualizacji."));
        QCOMPARE(window.NeroltUpdateInstall->label()->text(), QStringLiteral("Zainstaluj"));
        QCOMPARE(window.NeroltUpdatePaid->label()->text(), QStringLiteral("Zamów"));
        QCOMPARE(window.NeroltUpdateClose->label()->text(), QStringLiteral("Zamknij"));
        QVERIFY(window.NeroltUpdateClose->isLinkEnabled());
        QCOMPARE(window.NeroltUpdateText->palette().color(QPalette::Base), NeroltLook::MemoColor);
        QCOMPARE(window.NeroltUpdateText->palette().color(QPalette::Text), NeroltLook::TextColor);
        // No description downloaded: the viewer stays empty.
        QVERIFY(window.NeroltUpdateText->document()->isEmpty());
    }

    // Install is enabled exactly when the update's main version text equals the program's,
    // compared as text. So "02" and "2 " differ from "2", and two missing values count as equal.
    // Sub and build versions are ignored, and while an order server is configured the order link
    // is the opposite of install.
    void linksFromMainVersions_data()
    {
        QTest::addColumn<QStringList>("program");
        QTest::addColumn<QStringList>("update");
        QTest::addColumn<bool>("install");

        const QString p2 = QStringLiteral("$PROGRAM-MAIN-VER=2");
        QTest::newRow("same main") << QStringList{p2} << QStringList{"$UPDATE-MAIN-VER=2"} << true;
        QTest::newRow("newer main")
            << QStringList{p2} << QStringList{"$UPDATE-MAIN-VER=3"} << false;
        QTest::newRow("leading zero")
            << QStringList{p2} << QStringList{"$UPDATE-MAIN-VER=02"} << false;
        QTest::newRow("trailing blank")
            << QStringList{p2} << QStringList{"$UPDATE-MAIN-VER=2 "} << false;
        QTest::newRow("neither given") << QStringList{} << QStringList{} << true;
        QTest::newRow("only program") << QStringList{p2} << QStringList{} << false;
        QTest::newRow("same main, newer build")
            << QStringList{p2}
            << QStringList{"$UPDATE-MAIN-VER=2", "$UPDATE-SUB-VER=5", "$UPDATE-BUILD-VER=9"}
            << true;
    }

    void linksFromMainVersions()
    {
        QFETCH(QStringList, program);
        QFETCH(QStringList, update);
        QFETCH(bool, install);
        // The order server is configured so the order link can be enabled in rows where install is
        // not.
        configureOrderServer();
        configure(update, program);
        TNeroltUpdateForm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.NeroltUpdateInstall->isLinkEnabled(), install);
        QCOMPARE(window.NeroltUpdatePaid->isLinkEnabled(), !install);
        // Both pictures and the install label's cursor follow the same state: colour and a
        // pointing hand when usable, grey and an arrow when not.
        QVERIFY(showsPicture(window.NeroltUpdateInstall, install ? "InstallColor" : "InstallGray"));
        QVERIFY(showsPicture(window.NeroltUpdatePaid, install ? "EditGray" : "EditColor"));
        QCOMPARE(window.NeroltUpdateInstall->label()->cursor().shape(),
                 install ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

    void configurationShadowsDownloadedVersion()
    {
        // The configuration's key comes first and wins over the downloaded one.
        configure({QStringLiteral("$UPDATE-MAIN-VER=3")},
                  {QStringLiteral("$PROGRAM-MAIN-VER=2"), QStringLiteral("$UPDATE-MAIN-VER=2")});
        TNeroltUpdateForm window;
        window.show();
        // Install is enabled because the configuration's main version 2 matches the program, while
        // the downloaded 3 is never reached.
        QVERIFY(window.NeroltUpdateInstall->isLinkEnabled());
    }

    // The file named by $UPDATE-INFO-FILE is read from the product folder. Rich text is rendered
    // with its formatting, plain text is decoded as Windows-1250 with CRLF turned into line
    // breaks, and a name with a path part is not read at all.
    void descriptionShownReadOnly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("bold");

        QTest::newRow("rich text")
            << "opis.rtf" << QByteArray("{\\rtf1\\ansi\\ansicpg1250 {\\b Nowa} wersja\\par}")
            << "Nowa wersja" << true;
        QTest::newRow("plain Windows-1250 text")
            << "opis.txt" << QByteArray("Poprawki b\xb3\xeau\r\ndruga linia")
            << "Poprawki błęu\ndruga linia" << false;
        // The file lands one level above the product folder and must not appear in the viewer.
        QTest::newRow("not a bare name")
            << "../opis.txt" << QByteArray("poza folderem") << "" << false;
    }

    void descriptionShownReadOnly()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, shown);
        QFETCH(bool, bold);
        configure({QStringLiteral("$UPDATE-MAIN-VER=2"), "$UPDATE-INFO-FILE=" + name});
        QVERIFY(writeAll(m_product + name, content));
        TNeroltUpdateForm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.NeroltUpdateText->toPlainText(), shown);
        QVERIFY(window.NeroltUpdateText->isReadOnly());
        const QTextBlock block = window.NeroltUpdateText->document()->firstBlock();
        if (bold)
            QVERIFY(block.begin().fragment().charFormat().fontWeight() >= QFont::Bold);
        // Plain text is shown in the window's own font, not the larger default of rich text.
        if (!bold && !shown.isEmpty())
            QCOMPARE(block.begin().fragment().charFormat().font().pixelSize(),
                     NeroltLook::windowFont().pixelSize());
        // Typing changes nothing.
        window.NeroltUpdateText->setFocus();
        // Typing into the focused viewer must leave its text unchanged, since it is read-only.
        QTest::keyClicks(window.NeroltUpdateText, QStringLiteral("xyz"));
        QCOMPARE(window.NeroltUpdateText->toPlainText(), shown);
    }

    // A folder whose name matches the token is not loaded as a description.
    void descriptionFolderIsNotLoaded()
    {
        configure({QStringLiteral("$UPDATE-INFO-FILE=opis")});
        QVERIFY(QDir().mkpath(m_product + QStringLiteral("opis")));
        TNeroltUpdateForm window;
        window.show();
        QVERIFY(window.NeroltUpdateText->document()->isEmpty());
    }

    // Clicking install first shows a warning box and starts the installer only after the box is
    // gone, however it is closed. The window then records the choice, hides and leaves
    // nt().WindowResult at wrClosed. The script runs with the product folder as its working
    // directory, compared by canonical path.
    void installRunsInstallerAndEnds()
    {
        configure({QStringLiteral("$UPDATE-MAIN-VER=2"),
                   QStringLiteral("$UPDATE-PROGRAM-FILE=setup.sh")});
        writeInstaller(QStringLiteral("setup.sh"));
        TNeroltUpdateForm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QString boxText;
        // Starts true so the check fails if the box never appears and the callback never runs.
        bool ranBeforeBox = true;
        onNextModal([&](QWidget *modal) {
            auto *box = qobject_cast<TNeroltMessageForm *>(modal);
            QVERIFY(box);
            boxText = box->NeroltMessageHelpLabel->toPlainText();
            // The installer waits for the box.
            ranBeforeBox = QFileInfo::exists(m_product + QStringLiteral("installer.ran"));
            box->close(); // however it is closed, the installation goes on
        });
        // Set to wrDone first so the final check shows that the install click itself leaves
        // wrClosed.
        nt().WindowResult = wrDone;
        window.NeroltUpdateInstallImageClick();
        QCOMPARE(boxText, QStringLiteral("Uwaga. Proszę przed rozpoczęciem instalacji aktualizacji "
                                         "zamknąć aktualizowany program jeśli jest uruchomiony."));
        QVERIFY(!ranBeforeBox);
        QVERIFY(window.InstallChosen());
        QVERIFY(!window.isVisible());
        QCOMPARE(nt().WindowResult, qint32(wrClosed));
        QString folder = m_product;
        // The trailing separator is removed so the path can equal what the script recorded.
        folder.chop(1);
        // The installer runs as a separate process, so the file is polled until it appears or
        // SoonMs runs out.
        QTRY_COMPARE_WITH_TIMEOUT(installerRanIn(), QFileInfo(folder).canonicalFilePath(), SoonMs);
    }

    // In each row StartUpdateInstaller lacks a usable file: no file, an empty file, a name with a
    // path part, or no name at all.
    void installerNotStarted_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("file");

        QTest::newRow("missing") << "setup.sh"
                                 << "";
        QTest::newRow("empty file") << "setup.sh"
                                    << "empty";
        QTest::newRow("path") << "../setup.sh"
                              << "";
        QTest::newRow("no name") << ""
                                 << "";
    }

    void installerNotStarted()
    {
        QFETCH(QString, token);
        QFETCH(QString, file);
        configure({"$UPDATE-PROGRAM-FILE=" + token});
        // An installer beside the product folder is never run, even when a path names it.
        const QString outside = QDir::cleanPath(m_product + QStringLiteral("../setup.sh"));
        QVERIFY(writeAll(outside, InstallerScript.toUtf8()));
        QVERIFY(QFile::setPermissions(outside, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner));
        if (file == QLatin1String("empty"))
            QVERIFY(writeAll(m_product + token, QByteArray()));
        QVERIFY(!StartUpdateInstaller());
        // Gives any started script time to write its file before the checks.
        QTest::qWait(100);
        QVERIFY(!QFileInfo::exists(m_product + QStringLiteral("installer.ran")));
        QVERIFY(!QFileInfo::exists(QFileInfo(outside).path() + QStringLiteral("/installer.ran")));
    }

    // Main version 3 against the program's 2 disables install, and a click on it leaves the window
    // shown with nothing chosen or run.
    void disabledInstallDoesNothing()
    {
        configure({QStringLiteral("$UPDATE-MAIN-VER=3"),
                   QStringLiteral("$UPDATE-PROGRAM-FILE=setup.sh")});
        writeInstaller(QStringLiteral("setup.sh"));
        TNeroltUpdateForm window;
        window.show();
        window.NeroltUpdateInstallImageClick();
        QVERIFY(window.isVisible());
        QVERIFY(!window.InstallChosen());
        QTest::qWait(100);
        QVERIFY(!QFileInfo::exists(m_product + QStringLiteral("installer.ran")));
    }

    // The price is stored in hundredths, so "19,50" becomes 1950, and it is shown with a comma and
    // the currency.
    void orderOpensOrderForm()
    {
        // The price reads alike whatever the locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        configureOrderServer();
        configure({QStringLiteral("$UPDATE-MAIN-VER=3"),
                   QStringLiteral("$UPDATE-PAID-NAME=Velmor 3"),
                   QStringLiteral("$UPDATE-PAID-SYMBOL=VLM-3"),
                   QStringLiteral("$UPDATE-PAID-VALUE=19,50")});
        TNeroltUpdateForm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList shown;
        // The order form opens modally over the update window; its name, symbol and price fields
        // sit at indices 1 to 3, and its close link returns here.
        onNextModal(
            [&](QWidget *modal) {
                auto *form = qobject_cast<TNeroltOrderNewForm *>(modal);
                QVERIFY(form);
                for (int field : {1, 2, 3})
                    shown += form->NeroltOrderNewEdit[field]->text();
                form->NeroltOrderNewCloseImageClick();
            },
            &window);
        // Set to wrDone before the click so the later check shows that the closed order form
        // leaves wrClosed.
        nt().WindowResult = wrDone;
        window.NeroltUpdatePaidImageClick();
        QCOMPARE(shown, QStringList({"Velmor 3", "VLM-3", "19,50 zł"}));
        QCOMPARE(nt().OrderProductPrice, qint64(1950));
        QCOMPARE(nt().WindowResult, qint32(wrClosed));
        // The window stays as it was and can order again.
        QVERIFY(window.isVisible());
        QVERIFY(window.NeroltUpdatePaid->isLinkEnabled());
        QVERIFY(!window.NeroltUpdateInstall->isLinkEnabled());
        // The order link is not left underlined after the order form closes.
        QVERIFY(!window.NeroltUpdatePaid->isUnderlined());
    }

    // Without an order server in the configuration the order link stays disabled even though the
    // main versions differ, so neither link is usable.
    void noOrderServerNoOrder()
    {
        configure({QStringLiteral("$UPDATE-MAIN-VER=3"),
                   QStringLiteral("$UPDATE-PAID-NAME=Velmor 3"),
                   QStringLiteral("$UPDATE-PAID-SYMBOL=VLM-3"),
                   QStringLiteral("$UPDATE-PAID-VALUE=19,50")});
        TNeroltUpdateForm window;
        window.show();
        QVERIFY(!window.NeroltUpdatePaid->isLinkEnabled());
        QVERIFY(!window.NeroltUpdateInstall->isLinkEnabled());
        QVERIFY(showsPicture(window.NeroltUpdatePaid, "EditGray"));
    }

    // Each row is refused: a price with letters, a sign, an exponent or three digits after the
    // comma, or an empty name. The message contains the bad price or, for the name, "nazwy".
    void badProductShowsError_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letters") << "Velmor 3"
                                 << "abc"
                                 << "abc";
        QTest::newRow("sign") << "Velmor 3"
                              << "-5"
                              << "-5";
        QTest::newRow("exponent") << "Velmor 3"
                                  << "1e3"
                                  << "1e3";
        QTest::newRow("thousands") << "Velmor 3"
                                   << "1,950"
                                   << "1,950";
        QTest::newRow("no name") << ""
                                 << "19,50"
                                 << "nazwy";
    }

    void badProductShowsError()
    {
        QFETCH(QString, name);
        QFETCH(QString, price);
        QFETCH(QString, shown);
        configureOrderServer();
        configure({QStringLiteral("$UPDATE-MAIN-VER=3"), "$UPDATE-PAID-NAME=" + name,
                   QStringLiteral("$UPDATE-PAID-SYMBOL=VLM-3"), "$UPDATE-PAID-VALUE=" + price});
        // A known price set beforehand shows that a refused product leaves nt().OrderProductPrice
        // untouched.
        nt().OrderProductPrice = 700;
        TNeroltUpdateForm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QString text;
        onNextModal(
            [&](QWidget *modal) {
                auto *box = qobject_cast<QMessageBox *>(modal);
                QVERIFY(box);
                text = box->text();
                box->accept();
            },
            &window);
        // The error box appears instead of the order form, and the window stays open with ordering
        // still available.
        window.NeroltUpdatePaidImageClick();
        QVERIFY2(text.contains(shown), qPrintable(text));
        QCOMPARE(nt().OrderProductPrice, qint64(700));
        QVERIFY(window.isVisible());
        QVERIFY(window.NeroltUpdatePaid->isLinkEnabled());
    }

    // The close link and the window's own close both hide the window, leave nt().WindowResult at
    // wrClosed and choose no install.
    void closing()
    {
        configure({});
        TNeroltUpdateForm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        nt().WindowResult = wrDone;
        window.NeroltUpdateCloseImageClick();
        QVERIFY(!window.isVisible());
        QCOMPARE(nt().WindowResult, qint32(wrClosed));
        QVERIFY(!window.InstallChosen());

        // The close box alike.
        nt().WindowResult = wrDone;
        // Showing the window again already sets wrClosed; close() must then succeed and keep it.
        window.show();
        QCOMPARE(nt().WindowResult, qint32(wrClosed));
        QVERIFY(window.close());
        QCOMPARE(nt().WindowResult, qint32(wrClosed));
    }

    // With nt().UpdateFound set and the summary links refreshed, the main form's update link opens
    // the update window modally. Closing that window leaves the main form open with the link not
    // underlined.
    void summaryOpensWindow()
    {
        configure({QStringLiteral("$UPDATE-MAIN-VER=2")});
        TNeroltMainForm form;
        nt().UpdateFound = true;
        form.RefreshSummaryLinks();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        bool opened = false;
        onNextModal([&](QWidget *modal) {
            auto *window = qobject_cast<TNeroltUpdateForm *>(modal);
            QVERIFY(window);
            opened = true;
            window->NeroltUpdateCloseImageClick();
        });
        form.NeroltEndUpdateImageClick();
        QVERIFY(opened);
        QVERIFY(form.isVisible());
        QVERIFY(!form.NeroltEndUpdateLink->isUnderlined());
    }

    // Choosing install in the update window opened from the main form also hides the main form,
    // and the installer still runs.
    void summaryEndsAfterInstall()
    {
        configure({QStringLiteral("$UPDATE-MAIN-VER=2"),
                   QStringLiteral("$UPDATE-PROGRAM-FILE=setup.sh")});
        writeInstaller(QStringLiteral("setup.sh"));
        TNeroltMainForm form;
        nt().UpdateFound = true;
        form.RefreshSummaryLinks();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The inner handler, given the update window, closes the warning box that the install
        // click opens on it.
        onNextModal([](QWidget *modal) {
            auto *window = qobject_cast<TNeroltUpdateForm *>(modal);
            QVERIFY(window);
            onNextModal([](QWidget *box) { box->close(); }, window);
            window->NeroltUpdateInstallImageClick();
        });
        form.NeroltEndUpdateImageClick();
        QVERIFY(!form.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!installerRanIn().isEmpty(), SoonMs);
    }
};

// QTEST_MAIN creates the QApplication the widget tests need.
QTEST_MAIN(TestNeroltUpdate)
#include "tst_neroltupdate.moc"
