/*
 * Tests the ordering flow: the new-order form, the bank transfer window, the sending window with
 * its retry questions, and the upload of the order file to an FTP order server. init gives each
 * test a fresh client folder, a preset product name, symbol and price, a C locale and a 60-second
 * order round, and configure writes the scrambled configuration. Uploads go either to a local
 * FtpFixture, started with options that slow it, stall it or make it refuse deletion, or to a
 * closedPort where nothing listens. Because each click blocks inside a modal window's loop, nested
 * windows are handled by onNextModalOf callbacks, each armed inside the one before. SetNeroltClock
 * pins the time that shapes order names and timestamps.
 */
#include "ClientTest.h"
#include "Cp1250.h"
#include "FtpFixture.h"
#include "ModalWindows.h"
#include "NeroltBalloonHint.h"
#include "NeroltLink.h"
#include "NeroltLook.h"
#include "NeroltMessageCode.h"
#include "NeroltOrderData.h"
#include "NeroltOrderInfoCode.h"
#include "NeroltOrderNewCode.h"
#include "NeroltOrderSendCode.h"
#include "NeroltQuestionCode.h"
#include "NeroltStartupCode.h"
#include "NeroltTypeCode.h"
#include "TestFiles.h"
#include "Waits.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <arpa/inet.h>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Runs action on the next visible modal window of type T.
template <typename T> void onNextModalOf(const std::function<void(T *)> &action)
{
    // Polls every 20 ms and reschedules itself until the active modal widget is a visible T. The
    // action is captured by copy, so it outlives the caller's stack frame; the references it
    // captures still have to live until it runs.
    QTimer::singleShot(20, [action] {
        auto *modal = qobject_cast<T *>(QApplication::activeModalWidget());
        if (modal && modal->isVisible())
            action(modal);
        else
            onNextModalOf<T>(action);
    });
}

int fileMode(const QString &path)
{
    struct stat info;
    // Returns -1 when stat fails, for example when the file does not exist.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
    // A regular file readable and writable by its owner alone therefore gives 0600.
    return int(info.st_mode & 07777);
}

// A port on which nothing listens.
int closedPort()
{
    // Binding port 0 on loopback makes the kernel pick a free port. The socket is closed without
    // listening, so connections to that port are refused. If bind or getsockname fails, the result
    // is 0.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), size) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// bankWindow treats this account as valid, and treats the same number with "PL62" in place of
// "PL61" as invalid.
const QString ValidAccount = QStringLiteral("PL61 1090 1014 0000 0712 1981 2874");

// Fields 4 to 11 and 13 to 15 as a user fills them.
const QStringList Typed{"Firma Łódź",
                        "ul. Polna 1",
                        "00-950",
                        "Warszawa",
                        "123-456-32-18",
                        "22 123 45 67",
                        "biuro@example.pl",
                        "Jan Kowalski",
                        "",
                        "",
                        ""};
// Maps each position in Typed to an order form field number. Number 12 is skipped because that is
// the NeroltOrderNewEdit12 combo box. The last three, 13 to 15, are the shipping address fields,
// which Typed leaves empty.
constexpr int CustomerNumbers[] = {4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15};

} // namespace

class TestNeroltOrder : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;

    // The configuration file: the product, and what else a test gives (server, bank).
    void configure(const QStringList &extra)
    {
        // Every test's configuration starts with the program name and code, followed by the test's
        // own tokens.
        const QStringList config =
            QStringList{"$PROGRAM-FILE=velmor", "$PROGRAM-CODE=VELMOR"} + extra;
        QVERIFY(
            WriteTokenFile(nt().ClientFolder + ConfigFileName, TokenFileKind::Scrambled, config));
        // The product data folder is created because the local order file is written there before
        // it is sent.
        nt().ConfigTokens = TokenString(config);
        QVERIFY(QDir().mkpath(ProductDataFolder()));
    }

    // Host, port and credentials of the order server; the port varies per test, from an FtpFixture
    // or closedPort.
    QStringList orderServer(int port)
    {
        return {"$SERVER-ORDER-HOST=127.0.0.1", "$SERVER-ORDER-PORT=" + QString::number(port),
                "$SERVER-ORDER-USER=writer", "$SERVER-ORDER-PASSWORD=writepw"};
    }

    // Values fill the fields in CustomerNumbers order, so a shorter list fills only the first
    // fields.
    void fill(TNeroltOrderNewForm &form, const QStringList &values)
    {
        for (int i = 0; i < values.size(); ++i)
            form.NeroltOrderNewEdit[CustomerNumbers[i]]->setText(values.at(i));
    }

    // Reads the fields in the same order that fill writes them, so the result compares directly
    // with Typed.
    QStringList shownFields(TNeroltOrderNewForm &form)
    {
        QStringList values;
        for (int number : CustomerNumbers)
            values += form.NeroltOrderNewEdit[number]->text();
        return values;
    }

    // Lists local order files, hidden ones included. Every test expects none to remain once a send
    // has ended, whether it succeeded or failed.
    QStringList orderFiles() const
    {
        return QDir(ProductDataFolder())
            .entryList({QStringLiteral("zamowienie.*")}, QDir::Files | QDir::Hidden);
    }

private slots:
    // Closing a form or a modal window must not end the application's event loop.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void init()
    {
        m_dir = new QTemporaryDir;
        QVERIFY(!StartClientTest(m_dir->path()).isEmpty());
        // The firm file with the customer data is written in this folder.
        QVERIFY(QDir().mkpath(nt().UserDataFolder));
        nt().OrderProductName = QStringLiteral("Poradnik BHP 2027");
        nt().OrderProductSymbol = QStringLiteral("PB-27");
        // The price is held in hundredths: 1950 is shown as "19,50 zł".
        nt().OrderProductPrice = 1950;
        // The round is long enough that only tests that shorten it hit the round's time limit.
        SetOrderRoundMs(60000);
        // Tests such as totals change the default locale; init and cleanup both set it back to C.
        QLocale::setDefault(QLocale::c());
    }

    void cleanup()
    {
        delete m_dir;
        m_dir = nullptr;
        QLocale::setDefault(QLocale::c());
    }

    void opensEmpty()
    {
        configure({"$SERVER-ORDER-HOST=127.0.0.1"});
        TNeroltOrderNewForm form;
        // The result is set to wrDone first, so the comparison proves that showing the form resets
        // it to wrClosed.
        nt().WindowResult = wrDone;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(nt().WindowResult, qint32(wrClosed));
        QCOMPARE(form.windowTitle(), QStringLiteral("Zamówienie"));
        QCOMPARE(form.size(), QSize(474, 454));
        QCOMPARE(form.NeroltOrderNewEdit[1]->text(), QStringLiteral("Poradnik BHP 2027"));
        QCOMPARE(form.NeroltOrderNewEdit[2]->text(), QStringLiteral("PB-27"));
        QCOMPARE(form.NeroltOrderNewEdit[3]->text(), QStringLiteral("19,50 zł"));
        for (int number : {1, 2, 3})
            QVERIFY(form.NeroltOrderNewEdit[number]->isReadOnly());
        // With no firm file stored, every customer field starts empty.
        QCOMPARE(shownFields(form), QStringList(OrderCustomerFieldCount, QString()));
        QCOMPARE(form.NeroltOrderNewEdit12->count(), 6);
        QCOMPARE(form.SelectedOption(), 0);
        // Option 0 totals 34,50, which is the 19,50 price plus 15,00. The totals test lists the
        // other options.
        QCOMPARE(form.NeroltOrderNewTotal->text(), QStringLiteral("34,50"));
        // Send stays disabled until all required customer fields are filled.
        QVERIFY(!form.NeroltOrderNewSend->isLinkEnabled());
        QVERIFY(form.NeroltOrderNewEdit[4]->toolTip().startsWith(QStringLiteral("Pole wymagane.")));
        // The tooltip lasts 2500 ms, the same time the balloon stays up in balloonHint.
        QCOMPARE(form.NeroltOrderNewEdit[4]->toolTipDuration(), 2500);
        QVERIFY(form.NeroltOrderNewHelp->toPlainText().contains(
            QStringLiteral("przycisk \"Wyślij zamówienie\".")));
    }

    // Resting the mouse on a field shows its hint in the balloon, which goes by itself after
    // 2.5 seconds, never sooner, and at once when the mouse leaves the field. Near an edge of
    // the screen (a form moved to a corner) the balloon goes beside or above the pointer, whole.
    void balloonHint()
    {
        configure({"$SERVER-ORDER-HOST=127.0.0.1"});
        TNeroltOrderNewForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The balloon is a child of the form, so findChild locates it without any accessor.
        auto *balloon = form.findChild<TNeroltBalloonHint *>();
        QVERIFY(balloon);
        QLineEdit *field = form.NeroltOrderNewEdit[6];
        const QPoint at = field->rect().center();
        // A ToolTip help event stands in for the mouse resting on the field; sendEvent delivers it
        // synchronously.
        QHelpEvent rest(QEvent::ToolTip, at, field->mapToGlobal(at));

        QElapsedTimer clock;
        clock.start();
        QApplication::sendEvent(field, &rest);
        QCOMPARE(balloon->shownText(),
                 QStringLiteral("Pole wymagane.\nProszę podać kod\npocztowy."));
        // QTRY polls until the balloon hides. The elapsed-time check then proves it did not hide
        // before 2.5 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!balloon->isShown(), SoonMs);
        QVERIFY2(clock.elapsed() >= 2500, qPrintable(QString::number(clock.elapsed())));

        QApplication::sendEvent(field, &rest);
        QVERIFY(balloon->isShown());
        // Leaving the field must hide the balloon at once and also stop its hide timer.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(field, &leave);
        QVERIFY(!balloon->isShown());
        QVERIFY(!balloon->hideTimer().isActive());

        // The balloon's visible window is a QLabel with this object name; its frame is what must
        // fit on screen.
        auto *window = form.findChild<QLabel *>(QStringLiteral("NeroltBalloon"));
        QVERIFY(window);
        // availableGeometry excludes panels and docks, so the balloon must fit in what is left.
        const QRect screen = form.screen()->availableGeometry();
        // The pointer at the bottom right corner, at the right edge, at the bottom edge.
        for (const QPoint fromCorner : {QPoint(-4, -4), QPoint(-4, -300), QPoint(-400, -4)}) {
            const QPoint pointer = screen.bottomRight() + fromCorner;
            QHelpEvent near(QEvent::ToolTip, at, pointer);
            QApplication::sendEvent(field, &near);
            QVERIFY(balloon->isShown());
            const QRect placed = window->frameGeometry();
            QVERIFY2(screen.contains(placed), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                             .arg(placed.x())
                                                             .arg(placed.y())
                                                             .arg(placed.width())
                                                             .arg(placed.height())));
            // Not over the pointer, which would hide what it points at.
            QVERIFY(!placed.contains(pointer));
        }
    }

    void totals_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("C.UTF-8") << "C";
        QTest::newRow("pl_PL") << "pl_PL";
        QTest::newRow("en_US") << "en_US";
    }

    void totals()
    {
        QFETCH(QString, locale);
        // Setting the default locale changes what a plain QLocale() means inside the form.
        QLocale::setDefault(QLocale(locale));
        configure({"$SERVER-ORDER-HOST=127.0.0.1"});
        TNeroltOrderNewForm form;
        form.show();
        // The currency field shows the currency; the amount keeps its comma in every locale.
        QCOMPARE(form.NeroltOrderNewEdit[3]->text(), QStringLiteral("19,50 zł"));
        // Option by option, the totals are the price plus 15,00, 19,50 or nothing.
        const QStringList expected{"34,50", "39,00", "19,50", "39,00", "34,50", "39,00"};
        for (int option = 0; option < OrderOptionCount; ++option) {
            form.NeroltOrderNewEdit12->setCurrentIndex(option);
            // setCurrentIndex does not emit activated, so the recalculation is called by hand.
            form.RecalculateOrder();
            QCOMPARE(form.NeroltOrderNewTotal->text(), expected.at(option));
        }
    }

    void sendLinkFollowsRequiredFields()
    {
        // There is no server here: whether Send is enabled depends on the required fields alone.
        configure({});
        TNeroltOrderNewForm form;
        form.show();
        fill(form, Typed);
        QVERIFY(form.NeroltOrderNewSend->isLinkEnabled());
        QVERIFY(form.NeroltOrderNewSend->image()->pixmap().toImage() ==
                NeroltLook::picture("SendColor").toImage());
        // Blanks alone count as empty; the shipping address never counts.
        for (int number = 4; number <= 11; ++number) {
            const QString kept = form.NeroltOrderNewEdit[number]->text();
            // Three spaces make the field count as empty, so blanks are trimmed before the check.
            form.NeroltOrderNewEdit[number]->setText(QStringLiteral("   "));
            QVERIFY2(!form.NeroltOrderNewSend->isLinkEnabled(),
                     qPrintable(QString::number(number)));
            form.NeroltOrderNewEdit[number]->setText(kept);
            QVERIFY(form.NeroltOrderNewSend->isLinkEnabled());
        }
    }

    void fieldsKeepOneLine()
    {
        configure({});
        TNeroltOrderNewForm form;
        form.show();
        QLineEdit *field = form.NeroltOrderNewEdit[5];
        // The tab becomes one space, and the carriage return and line feed become a space each.
        // That is why "1" follows two spaces in the result.
        QApplication::clipboard()->setText(QStringLiteral("ul.\tPolna\r\n1"));
        field->setFocus();
        field->paste();
        QCOMPARE(field->text(), QStringLiteral("ul. Polna  1"));
        field->clear();
        // Typing a Tab key must not put a tab character into the text.
        QTest::keyClicks(field, QStringLiteral("a\tb"));
        QVERIFY(!field->text().contains(QLatin1Char('\t')));
        field->clear();
        // The Polish letters stay, while the check mark and the two CJK characters are dropped.
        // Both spaces remain, giving "Zażółć" followed by two spaces.
        field->insert(QString::fromUtf16(u"Zażółć ✓ 日本"));
        QCOMPARE(field->text(), QString::fromUtf16(u"Zażółć  "));
        field->clear();
        // The field holds at most 200 characters; a 300-character insert is cut at 200.
        field->insert(QString(300, QLatin1Char('x')));
        QCOMPARE(field->text().size(), 200);
    }

    void firmDataRestored()
    {
        configure({});
        // Index 8 is field 13, the first shipping field, so the restore covers an optional field
        // too.
        QStringList stored = Typed;
        stored[8] = QStringLiteral("ul. Leśna 2");
        // The firm file also stores option 3, which the form does not restore, as the check below
        // shows.
        QVERIFY(WriteFirmFile(nt().UserDataFolder + FirmFileName, stored, 3));
        TNeroltOrderNewForm form;
        form.show();
        // Every stored value, the shipping field included, comes back in its field.
        QCOMPARE(shownFields(form), stored);
        QCOMPARE(form.SelectedOption(), 0); // the stored option is not restored
        QVERIFY(form.NeroltOrderNewSend->isLinkEnabled());
    }

    void bankWindow_data()
    {
        QTest::addColumn<QStringList>("bank");
        QTest::addColumn<bool>("valid");
        // A bank name and a valid account together enable prepayment.
        QTest::newRow("valid") << QStringList{"$ORDER-BANK-NAME=Bank Przykładowy O/Kraków",
                                              "$ORDER-BANK-ACCOUNT=" + ValidAccount}
                               << true;
        // Only the check digits differ from ValidAccount, so the account fails validation.
        QTest::newRow("invalid account")
            << QStringList{"$ORDER-BANK-NAME=Bank Przykładowy O/Kraków",
                           "$ORDER-BANK-ACCOUNT=PL62 1090 1014 0000 0712 1981 2874"}
            << false;
        // An account without a bank name is not enough.
        QTest::newRow("no name") << QStringList{"$ORDER-BANK-ACCOUNT=" + ValidAccount} << false;
        QTest::newRow("missing") << QStringList{} << false;
    }

    void bankWindow()
    {
        QFETCH(QStringList, bank);
        QFETCH(bool, valid);
        configure(bank);
        // Downloaded tokens never supply bank data.
        nt().ConfigTokens +=
            TokenString({"$ORDER-BANK-NAME=Obcy Bank", "$ORDER-BANK-ACCOUNT=" + ValidAccount});
        {
            // This scope destroys the info window before the order form is built.
            TNeroltOrderInfoForm info;
            nt().WindowResult = wrDone;
            info.show();
            QVERIFY(QTest::qWaitForWindowExposed(&info));
            QCOMPARE(nt().WindowResult, qint32(wrClosed));
            QCOMPARE(info.windowTitle(), QStringLiteral("Informacje o przelewie bankowym"));
            QVERIFY(info.NeroltOrderInfoText->isReadOnly());
            const QString text = info.NeroltOrderInfoText->toPlainText();
            // The account is shown without its country letters, and only when the bank data are
            // valid.
            QCOMPARE(text.contains(QStringLiteral("61 1090 1014 0000 0712 1981 2874")), valid);
            QCOMPARE(text.contains(QStringLiteral("Bank Przykładowy O/Kraków")), valid);
            // The product symbol appears in the transfer details, but no amount does.
            QCOMPARE(text.contains(QStringLiteral("PB-27")), valid);
            QVERIFY(!text.contains(QStringLiteral("Obcy Bank")));
            QVERIFY(!text.contains(QStringLiteral("19,50"))); // names no amount
            info.NeroltOrderInfoCloseImageClick();
            QVERIFY(!info.isVisible());
        }

        TNeroltOrderNewForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.PrepaymentAvailable(), valid);
        // The options live in a QStandardItemModel, so each prepayment option can be disabled item
        // by item.
        auto *model = qobject_cast<QStandardItemModel *>(form.NeroltOrderNewEdit12->model());
        QVERIFY(model);
        for (int option = 0; option < OrderOptionCount; ++option)
            QCOMPARE(model->item(option)->isEnabled(), !IsPrepaymentOption(option) || valid);
        if (!valid)
            return;
        // Each choice of a prepayment option shows the window; others do not.
        int shown = 0;
        // A callback is armed only for options 2 and 3, and exactly two windows are expected.
        // Option 1 comes last, so it sets the final total.
        for (int option : {2, 3, 1}) {
            if (option != 1) {
                onNextModal(
                    [&](QWidget *modal) {
                        QVERIFY(qobject_cast<TNeroltOrderInfoForm *>(modal));
                        ++shown;
                        modal->close();
                    },
                    &form);
            }
            form.NeroltOrderNewEdit12->setCurrentIndex(option);
            emit form.NeroltOrderNewEdit12->activated(option);
        }
        QCOMPARE(shown, 2);
        // Option 1 gives 19,50 plus 19,50.
        QCOMPARE(form.NeroltOrderNewTotal->text(), QStringLiteral("39,00"));
    }

    void sendStoresOrder()
    {
        // The FTP fixture runs locally, keeps uploads in uploadFolder and records each command it
        // receives.
        FtpFixture server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        configure(orderServer(server.port()));
        // The send happens at midnight: any second reading of the clock is a day later.
        int readings = 0;
        // Only the first reading gives 23:59:59.998 on the last day of the year; any later one
        // gives the next day. The readings check expects a single reading, which then decides both
        // the name and the date lines.
        SetNeroltClock([&readings] {
            return readings++ == 0 ? QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 998))
                                   : QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0, 1));
        });

        TNeroltOrderNewForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        fill(form, Typed);
        form.NeroltOrderNewEdit12->setCurrentIndex(1);
        form.RecalculateOrder();
        // A pasted TAB and line break stay inside their field.
        QApplication::clipboard()->setText(QStringLiteral("Dział\tBHP\r\nII piętro"));
        form.NeroltOrderNewEdit[13]->setFocus();
        form.NeroltOrderNewEdit[13]->paste();

        QElapsedTimer clock;
        onNextModal(
            [&](QWidget *modal) {
                auto *sending = qobject_cast<TNeroltOrderSendForm *>(modal);
                QVERIFY(sending);
                QCOMPARE(sending->windowTitle(), QStringLiteral("Informacja"));
                QVERIFY(sending->NeroltOrderSendHelpLabel->toPlainText().startsWith(
                    QStringLiteral("Państwa zamówienie jest aktualnie przesyłane")));
                // Not before 2.5 seconds, and not to be closed meanwhile.
                QCOMPARE(sending->NeroltOrderSendStartTimer->timerType(), Qt::PreciseTimer);
                // close is refused while the order is being sent.
                QVERIFY(!sending->close());
                QVERIFY(sending->isVisible());
            },
            &form);
        clock.start();
        // The click blocks until sending ends; the real clock is restored right after.
        form.NeroltOrderNewSendImageClick();
        SetNeroltClock({});
        QCOMPARE(readings, 1);
        QVERIFY2(clock.elapsed() >= 2500, qPrintable(QString::number(clock.elapsed())));

        QVERIFY(!form.isVisible());
        QCOMPARE(nt().WindowResult, qint32(wrDone));
        const QStringList stored = QDir(server.uploadFolder()).entryList(QDir::Files);
        QCOMPARE(stored.size(), 1);
        // The name is "zamowienie.", then the reading 2026-12-31 23:59:59.998 as the 17 digits
        // 20261231235959998, then 15 more digits and ".data".
        QVERIFY2(
            QRegularExpression(QStringLiteral("^zamowienie\\.20261231235959998\\d{15}\\.data$"))
                .match(stored.first())
                .hasMatch(),
            qPrintable(stored.first()));
        QCOMPARE(nt().OrderRemoteName, stored.first());

        const QByteArray bytes = readAll(server.uploadFolder() + stored.first());
        QVERIFY(bytes.endsWith("\r\n"));
        // There are 18 lines, each ended by CRLF, with no stray CR or LF and no tab.
        QCOMPARE(bytes.count('\n'), 18);
        QCOMPARE(bytes.count('\r'), 18);
        QVERIFY(!bytes.contains('\t'));
        const QStringList lines = Cp1250::decode(bytes).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.at(0), QStringLiteral("$PRODUKT-NAZWA=Poradnik BHP 2027"));
        QCOMPARE(lines.at(2), QStringLiteral("$PRODUKT-CENA=19,50"));
        QCOMPARE(lines.at(3), QStringLiteral("$FIRMA-NAZWA=Firma Łódź"));
        QCOMPARE(lines.at(11), "$WYSYLKA-FORMA=" + OrderOptionText(1));
        // The pasted "Dział\tBHP\r\nII piętro" arrives as "Dział BHP" and "II piętro" joined by
        // two spaces.
        QCOMPARE(lines.at(12), QStringLiteral("$WYSYLKA-ADRES=Dział BHP  II piętro"));
        // The document value is the 19,50 price plus 19,50 for option 1.
        QCOMPARE(lines.at(15), QStringLiteral("$DOKUMENT-WARTOSC=39,00"));
        // Date and time come from the single clock reading, so they still name the last day of the
        // year.
        QCOMPARE(lines.at(16), QStringLiteral("$SYSTEM-DATA=31-12-2026"));
        QCOMPARE(lines.at(17), QStringLiteral("$SYSTEM-CZAS=23:59:59"));
        const QStringList commands = server.commands();
        // The file is stored once under its final name, with no append and no change of folder.
        QVERIFY(commands.contains("STOR " + stored.first()));
        QVERIFY(commands.filter(QStringLiteral("APPE")).isEmpty());
        QVERIFY(commands.filter(QStringLiteral("CWD")).isEmpty());

        // The local copy is gone; the customer data stay, for the owner's eyes only.
        QVERIFY(orderFiles().isEmpty());
        const QString firm = nt().UserDataFolder + FirmFileName;
        // The firm file is readable and writable by its owner alone.
        QCOMPARE(fileMode(firm), 0600);
        QStringList firmLines;
        QVERIFY(ReadLineFile(firm, firmLines));
        // The firm file has 12 lines. Line index 9 holds the shipping address, scrambled.
        QCOMPARE(firmLines.size(), 12);
        QCOMPARE(UnscrambleText(firmLines.at(9)),
                 QStringLiteral("$WYSYLKA-ADRES=Dział BHP  II piętro"));
    }

    void unwritableFilesStopSend_data()
    {
        QTest::addColumn<bool>("customerData"); // else the order file
        QTest::newRow("customer data") << true;
        QTest::newRow("order file") << false;
    }
    void unwritableFilesStopSend()
    {
        QFETCH(bool, customerData);
        // No network is needed, because the send must stop at the local write.
        configure(orderServer(closedPort()));
        // Something in the way: a folder where "firm.data" goes, a file where the product's
        // folder goes.
        if (customerData) {
            // A folder named like the firm file keeps that file from being written.
            QVERIFY(QDir().mkpath(nt().UserDataFolder + FirmFileName + QStringLiteral("/x")));
        } else {
            QString folder = ProductDataFolder();
            // The trailing separator is chopped so the folder path can be replaced by a plain
            // file.
            folder.chop(1);
            QVERIFY(QDir(folder).removeRecursively());
            QVERIFY(writeAll(folder, "in the way"));
        }
        TNeroltOrderNewForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        fill(form, Typed);
        QString error;
        onNextModal(
            [&](QWidget *modal) {
                auto *box = qobject_cast<QMessageBox *>(modal);
                QVERIFY(box);
                error = box->text();
                box->accept();
            },
            &form);
        form.NeroltOrderNewSendImageClick();
        // In the client's words, without a path.
        QCOMPARE(error, customerData ? FirmNotWrittenText : OrderNotWrittenText);
        QVERIFY(!error.contains(QLatin1Char('/')));
        QVERIFY(form.isVisible());
        QCOMPARE(shownFields(form), Typed);
        // No leftover firm.data.* files may remain beside the firm file.
        QVERIFY(QDir(nt().UserDataFolder).entryList({"firm.data.*"}, QDir::Files).isEmpty());
        // When the firm file fails, no order file is left behind.
        if (customerData)
            QVERIFY(orderFiles().isEmpty());
    }

    void unreachableServerAsksAndKeepsForm()
    {
        configure(orderServer(closedPort()));
        TNeroltOrderNewForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        fill(form, Typed);

        TNeroltOrderSendForm *sending = nullptr;
        QStringList questions;
        QString message;
        // Each callback arms the next one, because each window blocks inside the one before it.
        onNextModalOf<TNeroltOrderSendForm>([&](TNeroltOrderSendForm *window) {
            sending = window;
            // Starting the timer at 10 ms skips the usual 2.5-second wait.
            sending->NeroltOrderSendStartTimer->start(10);
            // First question: try again; second: give up.
            onNextModalOf<TNeroltQuestionForm>([&](TNeroltQuestionForm *box) {
                questions += box->NeroltQuestionHelpLabel->toPlainText();
                // The sending window still refuses to close while the question is up.
                QVERIFY(!sending->close()); // still sending
                // Ok asks for another try. The second question is answered with Cancel, which
                // gives up and brings the message.
                emit box->NeroltQuestionOk->clicked();
                onNextModalOf<TNeroltQuestionForm>([&](TNeroltQuestionForm *again) {
                    questions += again->NeroltQuestionHelpLabel->toPlainText();
                    emit again->NeroltQuestionCancel->clicked();
                    onNextModalOf<TNeroltMessageForm>([&](TNeroltMessageForm *info) {
                        message = info->NeroltMessageHelpLabel->toPlainText();
                        info->close();
                    });
                });
            });
        });
        form.NeroltOrderNewSendImageClick();

        // Both questions carry the same retry text.
        QCOMPARE(questions, QStringList(2, OrderRetryQuestion));
        QCOMPARE(message, OrderNotSentText);
        QVERIFY(form.isVisible());
        QCOMPARE(shownFields(form), Typed);
        QVERIFY(form.NeroltOrderNewSend->isLinkEnabled());
        // Even after a failed send, no local order file remains.
        QVERIFY(orderFiles().isEmpty());
        // The form stays open and the result stays wrClosed.
        QCOMPARE(nt().WindowResult, qint32(wrClosed));
    }

    // An order server so slow that the round gives up in the middle of the store: whatever it
    // kept is deleted (or, where it refuses, replaced), and after a resend of the unchanged
    // order, from the question or from the form, it holds that one order, whole.
    void interruptedUploadLeavesOneWholeOrder_data()
    {
        QTest::addColumn<bool>("fromForm");
        QTest::addColumn<bool>("serverDeletes");
        QTest::newRow("resend after the question") << false << true;
        QTest::newRow("resend from the form") << true << true;
        QTest::newRow("server refuses to delete") << false << false;
        QTest::newRow("server refuses to delete, resend from the form") << true << false;
    }
    void interruptedUploadLeavesOneWholeOrder()
    {
        QFETCH(bool, fromForm);
        QFETCH(bool, serverDeletes);
        // With --no-delete the fixture refuses deletion, so the broken upload must be replaced
        // instead.
        const QStringList deletion =
            serverDeletes ? QStringList() : QStringList{QStringLiteral("--no-delete")};
        FtpFixture server;
        // The slowed server keeps a store running past the shortened round.
        QVERIFY2(server.start(QStringList{"--slow", "5"} + deletion), qPrintable(server.error()));
        configure(orderServer(server.port()));
        // A 3-second round ends in the middle of the slowed store.
        SetOrderRoundMs(3000);

        TNeroltOrderNewForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        fill(form, Typed);
        // Arms a callback that starts the next sending window's timer at once.
        const auto sendAtOnce = [] {
            onNextModalOf<TNeroltOrderSendForm>([](TNeroltOrderSendForm *sending) {
                sending->NeroltOrderSendStartTimer->start(10);
            });
        };
        QString name;
        QStringList keptAfterRound;
        qint64 keptSize = -1;
        bool restarted = false;
        sendAtOnce();
        // The question comes after the round gave up. Name, folder contents and partial size are
        // taken before anything else changes.
        onNextModalOf<TNeroltQuestionForm>([&](TNeroltQuestionForm *box) {
            name = nt().OrderRemoteName;
            keptAfterRound = QDir(server.uploadFolder()).entryList(QDir::Files);
            keptSize = QFileInfo(server.uploadFolder() + name).size();
            // Back at full speed, on a port of its own.
            server.stop();
            restarted = server.start(deletion);
            configure(orderServer(server.port()));
            if (fromForm) {
                emit box->NeroltQuestionCancel->clicked();
                onNextModalOf<TNeroltMessageForm>([](TNeroltMessageForm *info) { info->close(); });
            } else {
                emit box->NeroltQuestionOk->clicked();
            }
        });
        form.NeroltOrderNewSendImageClick();
        QVERIFY(restarted);
        if (fromForm) {
            QVERIFY(form.isVisible());
            // A resend from the form needs its own immediate start.
            sendAtOnce();
            form.NeroltOrderNewSendImageClick();
        }
        QVERIFY(!form.isVisible());
        QCOMPARE(nt().WindowResult, qint32(wrDone));
        // The unchanged order keeps the name it was first given.
        QCOMPARE(nt().OrderRemoteName, name);

        // After the broken store the server was asked once to delete what it kept.
        const QStringList commands = server.commands();
        // The fixture records the DELE request even when it refuses it.
        QCOMPARE(commands.count("DELE " + name), 1);
        if (serverDeletes) {
            QCOMPARE(keptAfterRound, QStringList());
        } else {
            QCOMPARE(keptAfterRound, QStringList{name});
            // Whatever the server kept is shorter than a whole order.
            QVERIFY(keptSize >= 0 && keptSize < 100);
        }
        // The same order went out twice under one name; the server holds it once, whole.
        QCOMPARE(commands.count("STOR " + name), 2);
        QCOMPARE(QDir(server.uploadFolder()).entryList(QDir::Files), QStringList{name});
        const QByteArray bytes = readAll(server.uploadFolder() + name);
        QCOMPARE(bytes.count("\r\n"), 18);
        QVERIFY(bytes.endsWith("\r\n"));
        const QStringList lines = Cp1250::decode(bytes).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.at(0), QStringLiteral("$PRODUKT-NAZWA=Poradnik BHP 2027"));
        QCOMPARE(lines.at(10), QStringLiteral("$FIRMA-ZAMAWIAJACY=Jan Kowalski"));
        QVERIFY(lines.at(17).startsWith(QStringLiteral("$SYSTEM-CZAS=")));
        QVERIFY(orderFiles().isEmpty());
    }

    // A changed order is another order: a new name.
    void changedOrderGetsNewName()
    {
        configure(orderServer(closedPort()));
        TNeroltOrderNewForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        fill(form, Typed);
        QStringList names;
        // The same phone is used twice, then a different one.
        for (const char *phone : {"22 123 45 67", "22 123 45 67", "22 765 43 21"}) {
            form.NeroltOrderNewEdit[9]->setText(QString::fromUtf8(phone));
            onNextModalOf<TNeroltOrderSendForm>([&](TNeroltOrderSendForm *sending) {
                // The name is already set while the sending window is open.
                names += nt().OrderRemoteName;
                // Marking the job finished and stopping the timer prevents any network round, so
                // the window can close; a message window follows and is closed too.
                nt().JobFinished = true;
                sending->NeroltOrderSendStartTimer->stop();
                sending->close();
                onNextModalOf<TNeroltMessageForm>([](TNeroltMessageForm *info) { info->close(); });
            });
            form.NeroltOrderNewSendImageClick();
        }
        QCOMPARE(names.size(), 3);
        QCOMPARE(names.at(1), names.at(0));
        QVERIFY(names.at(2) != names.at(0));
    }

    void stalledServerRoundIsBounded()
    {
        FtpFixture server;
        // The fixture stops answering once it receives USER.
        QVERIFY2(server.start({"--stall-on", "USER"}), qPrintable(server.error()));
        configure(orderServer(server.port()));
        // A 1.5-second round bounds how long the stalled connection is waited on.
        SetOrderRoundMs(1500);
        // The order name and local file are prepared directly, because the sending window is used
        // without the form.
        nt().OrderRemoteName = OrderFileName(MakeOrderId());
        nt().OrderLocalFile = ProductDataFolder() + nt().OrderRemoteName;
        QVERIFY(writeAll(nt().OrderLocalFile, "$A=1\r\n"));

        TNeroltOrderSendForm sending;
        qint64 askedAfter = -1;
        bool closedWhileSending = true;
        QElapsedTimer clock;
        sending.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sending));
        // A zero timeout starts sending on the next pass of the event loop.
        sending.NeroltOrderSendStartTimer->start(0);
        clock.start();
        // During the stalled round the window answers, and refuses to close.
        QTimer::singleShot(700,
                           [&] { closedWhileSending = sending.close() || !sending.isVisible(); });
        // A single-shot timer at 700 ms tries to close the window during the stalled round; the
        // question that follows is answered with Cancel.
        onNextModal(
            [&](QWidget *modal) {
                auto *box = qobject_cast<TNeroltQuestionForm *>(modal);
                QVERIFY(box);
                askedAfter = clock.elapsed();
                emit box->NeroltQuestionCancel->clicked();
            },
            &sending);
        QTRY_VERIFY_WITH_TIMEOUT(!sending.isVisible(), SoonMs);
        // 1400 allows 100 ms of timer slack below the 1500 ms round.
        QVERIFY(askedAfter >= 1400);
        // Far below the 30 seconds a single unanswered command may take.
        QVERIFY2(askedAfter < 20000, qPrintable(QString::number(askedAfter)));
        QVERIFY(!closedWhileSending);
        // Cancel ends after the first round, with no retry.
        QCOMPARE(sending.RoundCount(), 1);
        QCOMPARE(nt().WindowResult, qint32(wrClosed));
        // Giving up marks the job finished and leaves the result at wrClosed.
        QVERIFY(nt().JobFinished);
    }
};

// Creates a QApplication, because the tests show widgets, and runs every private slot in turn.
QTEST_MAIN(TestNeroltOrder)
#include "tst_neroltorder.moc"
