/*
 * Tests the offers window, the catalogue window and the summary links in the main window that open
 * them. Before each test, init gives the client a fresh temporary folder. configure then writes a
 * scrambled configuration file and sets the in-memory tokens, and each test puts description and
 * document files into the product data folder. Each test then shows a form and checks its list,
 * its read-only viewer, and the state and pictures of its links. A DocumentOpener is registered
 * for file URLs, so every document a View link hands to the desktop is recorded rather than
 * launched. Windows that a click opens modally are handled by onNextModal callbacks, which are set
 * up before the click.
 */
#include "ClientTest.h"
#include "ModalWindows.h"
#include "NeroltCatalogCode.h"
#include "NeroltLink.h"
#include "NeroltLook.h"
#include "NeroltMainCode.h"
#include "NeroltOfferCode.h"
#include "NeroltOrderNewCode.h"
#include "NeroltStartupCode.h"
#include "NeroltTypeCode.h"
#include "TestFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <functional>

namespace
{

// QPixmap has no equality operator, so both pictures are converted to QImage, which compares pixel
// by pixel.
bool showsPicture(TNeroltLink *link, const char *name)
{
    return link->image()->pixmap().toImage() == NeroltLook::picture(name).toImage();
}

} // namespace

// Stands in for the desktop: records the documents it is asked to open.
class DocumentOpener : public QObject
{
    Q_OBJECT
public:
    // Holds the URLs in the order they were requested. init clears it, and so does
    // viewOpensDocumentsOnly partway through.
    QList<QUrl> opened;
public slots:
    // Qt calls this by the name "open" that initTestCase passes to setUrlHandler, with the QUrl as
    // its single argument, so the slot's name and signature must stay as they are.
    void open(const QUrl &url) { opened += url; }
};

class TestNeroltOffers : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    // Tests build file paths by plain concatenation such as m_product + "opis1.txt", so this
    // folder path must end with a separator.
    QString m_product;
    // One recorder serves the whole test case, because the handler is registered only once, in
    // initTestCase.
    DocumentOpener m_opener;

    // Only the program tokens and the optional order host go into the file; the downloaded list
    // reaches nt().ConfigTokens in memory only. With orderServer false there is no order host,
    // which noOrderServerNoOrder relies on.
    void configure(const QStringList &downloaded, bool orderServer = true)
    {
        QStringList config{QStringLiteral("$PROGRAM-FILE=velmor"),
                           QStringLiteral("$PROGRAM-CODE=VELMOR")};
        if (orderServer)
            config += QStringLiteral("$SERVER-ORDER-HOST=127.0.0.1");
        QVERIFY(
            WriteTokenFile(nt().ClientFolder + ConfigFileName, TokenFileKind::Scrambled, config));
        // Forms read these tokens when they are built and shown, so this must run before a form is
        // constructed.
        nt().ConfigTokens = TokenString(config + downloaded);
    }

    // Three offers: 1 a news item with a description, 2 an article with a document, 3 an
    // article whose price does not read.
    QStringList threeOffers(const QString &count = QStringLiteral("3"))
    {
        // Only offer 1 gets a description file. opis2.txt is never written, so offer 2's viewer
        // must come up empty, and katalog2.pdf gives offer 2 an openable document.
        writeAll(m_product + "opis1.txt", "Nowo\x9c"
                                          "ci"); // Windows-1250
        writeAll(m_product + "katalog2.pdf", "%PDF-1.4");
        // Only the count token varies, so offersList can pair malformed counts with the same three
        // entries. Offer 1 is typed "article" in lower case and offer 3's value "1e3" does not
        // read as a price.
        return {"$OFFER-COUNT=" + count,
                "$OFFER-TITLE1=Nowości wydawnicze",
                "$OFFER-INFO1=opis1.txt",
                "$OFFER-TYPE1=article",
                "$OFFER-NAME1=Nowości",
                "$OFFER-SYMBOL1=N-1",
                "$OFFER-VALUE1=10,00",
                "$OFFER-TITLE2=Poradnik BHP",
                "$OFFER-INFO2=opis2.txt",
                "$OFFER-FILE2=katalog2.pdf",
                "$OFFER-TYPE2=ARTICLE",
                "$OFFER-NAME2=Poradnik BHP 2027",
                "$OFFER-SYMBOL2=PB-27",
                "$OFFER-VALUE2=49,90",
                "$OFFER-TITLE3=Wzory dokumentów",
                "$OFFER-TYPE3=ARTICLE",
                "$OFFER-NAME3=Wzory",
                "$OFFER-SYMBOL3=WD",
                "$OFFER-VALUE3=1e3"};
    }

    // setCurrentIndex emits currentIndexChanged but never activated, which Qt reserves for user
    // choices. The signal is emitted by hand so the form reacts as it would to a click.
    void select(TNeroltOfferForm &form, int index)
    {
        form.NeroltOfferSelect->setCurrentIndex(index);
        emit form.NeroltOfferSelect->activated(index);
    }

private slots:
    void initTestCase()
    {
        // Closing a form or modal window inside a test must not end the application's event loop.
        QApplication::setQuitOnLastWindowClosed(false);
        // From here on, every QDesktopServices::openUrl for a local file reaches m_opener, and
        // nothing reaches the desktop.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_opener, "open");
    }

    // The handler is removed so it cannot point at m_opener after the test object is gone.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    void init()
    {
        // Each test gets its own folder, and cleanup deletes it together with everything written
        // into it.
        m_dir = new QTemporaryDir;
        QVERIFY(!StartClientTest(m_dir->path()).isEmpty());
        // Resets the tokens to the program code alone, so no offer or catalogue tokens carry over
        // from the previous test.
        nt().ConfigTokens = TokenString({QStringLiteral("$PROGRAM-CODE=VELMOR")});
        m_product = ProductDataFolder();
        // Tests write descriptions and documents here before any form exists, so the folder must
        // already be there.
        QVERIFY(QDir().mkpath(m_product));
        m_opener.opened.clear();
    }

    void cleanup()
    {
        delete m_dir;
        m_dir = nullptr;
    }

    // The count is read as a decimal integer. Letters, a missing value and a negative number give
    // an empty list. 2147483647 fills the list with 1000 entries, while 2147483648 no longer fits
    // in a 32-bit int and gives none.
    void offersList_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("items");
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("letters") << "abc" << 0;
        QTest::newRow("missing") << "" << 0;
        QTest::newRow("negative") << "-2" << 0;
        QTest::newRow("2^31-1") << "2147483647" << 1000;
        QTest::newRow("2^31") << "2147483648" << 0;
    }

    void offersList()
    {
        QFETCH(QString, count);
        QFETCH(int, items);
        configure(threeOffers(count));
        // Setting wrDone first means the later comparison proves that showing the form itself
        // resets the result to wrClosed.
        nt().WindowResult = wrDone;
        TNeroltOfferForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(nt().WindowResult, qint32(wrClosed));
        QCOMPARE(form.windowTitle(), QStringLiteral("Aktualności i oferty specjalne"));
        QCOMPARE(form.size(), QSize(474, 288));
        QCOMPARE(form.NeroltOfferHelp->toPlainText(),
                 QStringLiteral("Zachęcamy do skorzystania z atrakcyjnych ofert wydawniczych, "
                                "które przygotowaliśmy specjalnie dla Państwa."));
        QCOMPARE(form.NeroltOfferLabel->text(), QStringLiteral("Wybierz"));
        QCOMPARE(form.NeroltOfferSelect->count(), items);
        // An empty combo box reports -1; otherwise the first offer is selected at start.
        QCOMPARE(form.NeroltOfferSelect->currentIndex(), items > 0 ? 0 : -1);
        QVERIFY(form.NeroltOfferText->isReadOnly());
        if (items > 0) {
            QCOMPARE(form.NeroltOfferSelect->itemText(0), QStringLiteral("Nowości wydawnicze"));
            QCOMPARE(form.NeroltOfferText->toPlainText(), QStringLiteral("Nowości"));
        } else {
            QVERIFY(form.NeroltOfferText->document()->isEmpty());
        }
        // Only three entries have titles, so with 1000 entries the fourth and later rows have
        // empty text.
        if (items > 3)
            QVERIFY(form.NeroltOfferSelect->itemText(3).isEmpty());
        // Offer 1 is no article and has no document.
        QVERIFY(!form.NeroltOfferPaid->isLinkEnabled());
        // A disabled View link means the shown offer has no openable document.
        QVERIFY(!form.NeroltOfferView->isLinkEnabled());
        QVERIFY(form.NeroltOfferClose->isLinkEnabled());
        // Disabled links show the grey pictures; articleOnlyInCapitals checks the colour picture
        // of an enabled link.
        QVERIFY(showsPicture(form.NeroltOfferPaid, "EditGray"));
        QVERIFY(showsPicture(form.NeroltOfferView, "NoteGray"));
    }

    void articleOnlyInCapitals()
    {
        configure(threeOffers());
        TNeroltOfferForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The first offer is typed "article" in lower case, so ordering stays off.
        QVERIFY(!form.NeroltOfferPaid->isLinkEnabled()); // "article"
        select(form, 1);
        QVERIFY(form.NeroltOfferPaid->isLinkEnabled()); // "ARTICLE"
        // An enabled link switches to its colour picture and a pointing-hand cursor.
        QVERIFY(showsPicture(form.NeroltOfferPaid, "EditColor"));
        QCOMPARE(form.NeroltOfferPaid->label()->cursor().shape(), Qt::PointingHandCursor);
        // Its description file is missing: the viewer empties.
        QVERIFY(form.NeroltOfferText->document()->isEmpty());
        // View is enabled because katalog2.pdf exists, even though the description is missing.
        QVERIFY(form.NeroltOfferView->isLinkEnabled());
        // Going back to the first offer shows that both links and the viewer are recomputed on
        // every selection, not kept from the last one.
        select(form, 0);
        QVERIFY(!form.NeroltOfferPaid->isLinkEnabled());
        QCOMPARE(form.NeroltOfferText->toPlainText(), QStringLiteral("Nowości"));
    }

    void viewerLoadsNothingOutside()
    {
        // cleanPath resolves the two ".." steps, so the picture lies outside the product folder.
        const QString outside = QDir::cleanPath(m_product + QStringLiteral("../../outside.png"));
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(outside));
        // The description is an HTML image tag that points at that picture by its absolute path.
        const QByteArray html = "<img src=\"" + QFile::encodeName(outside) + "\">";
        QVERIFY(writeAll(m_product + "opis.txt", html));
        configure({"$OFFER-COUNT=1", "$OFFER-TITLE1=A", "$OFFER-INFO1=opis.txt"});
        TNeroltOfferForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Shown as the text it is; a reference names nothing the viewer would fetch.
        QCOMPARE(form.NeroltOfferText->toPlainText(), QString::fromUtf8(html));
        // A null resource means the document never loaded the picture the tag names.
        QVERIFY(form.NeroltOfferText->document()
                    ->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(outside))
                    .isNull());
        QVERIFY(form.NeroltOfferText->isReadOnly());
        form.NeroltOfferText->setFocus();
        // Typing into the read-only viewer must leave its text unchanged.
        QTest::keyClicks(form.NeroltOfferText, QStringLiteral("xyz"));
        QCOMPARE(form.NeroltOfferText->toPlainText(), QString::fromUtf8(html));
    }

    void noOrderServerNoOrder()
    {
        // Without an order host, even an upper-case ARTICLE offer cannot be ordered.
        configure(threeOffers(), false);
        TNeroltOfferForm form;
        form.show();
        select(form, 1);
        QVERIFY(!form.NeroltOfferPaid->isLinkEnabled());
        // Calls the click handler directly even though the link is disabled. No modal callback is
        // set, so a window opening here would wait with nobody to close it.
        form.NeroltOfferPaidImageClick();
        QVERIFY(form.isVisible());
    }

    void orderOpensForm()
    {
        // With an English default locale, the price must still show a decimal comma and the zł
        // suffix. The locale is set back to C at the end of this test.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        configure(threeOffers());
        TNeroltOfferForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        select(form, 1);
        QStringList shown;
        // The click below blocks in the order window's own event loop, so the callback must be set
        // up first; it runs from that loop.
        onNextModal(
            [&](QWidget *modal) {
                auto *order = qobject_cast<TNeroltOrderNewForm *>(modal);
                QVERIFY(order);
                // Fields 1 to 3 of the order form carry the product name, symbol and price.
                for (int field : {1, 2, 3})
                    shown += order->NeroltOrderNewEdit[field]->text();
                order->NeroltOrderNewCloseImageClick();
            },
            &form);
        form.NeroltOfferPaidImageClick();
        // The price comes from "$OFFER-VALUE2=49,90" and is shown with the currency suffix.
        QCOMPARE(shown, QStringList({"Poradnik BHP 2027", "PB-27", "49,90 zł"}));
        // Back to the same selection and links.
        QCOMPARE(form.NeroltOfferSelect->currentIndex(), 1);
        QVERIFY(form.NeroltOfferPaid->isLinkEnabled());
        // After the order window closes, the Paid link must not stay underlined as if the mouse
        // were still over it.
        QVERIFY(!form.NeroltOfferPaid->isUnderlined());
        QVERIFY(form.isVisible());
        QLocale::setDefault(QLocale::c());
    }

    void badPriceShowsError()
    {
        configure(threeOffers());
        TNeroltOfferForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Offer 3 has the value "1e3", which does not read as a price.
        select(form, 2);
        QString text;
        onNextModal(
            [&](QWidget *modal) {
                auto *box = qobject_cast<QMessageBox *>(modal);
                QVERIFY(box);
                text = box->text();
                box->accept();
            },
            &form);
        form.NeroltOfferPaidImageClick();
        // The error names the raw value, so the user can see which price failed to read.
        QVERIFY(text.contains(QStringLiteral("1e3")));
        QVERIFY(form.isVisible());
    }

    // Each row gives a file name for offer 2, its content, whether to set execute permission, and
    // whether View may open the file.
    void viewOpensDocumentsOnly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<bool>("opened");
        const QByteArray document("%PDF-1.4");
        const QByteArray script("#!/bin/sh\necho evil > evil.ran\n");
        // Every document and picture type listed here must open.
        for (const char *type : {"pdf", "rtf", "txt", "doc", "docx", "odt", "xls", "xlsx", "ods",
                                 "ppt", "pptx", "odp", "htm", "html", "jpg", "jpeg", "png", "gif"})
            QTest::addRow("%s", type)
                << QStringLiteral("katalog2.") + QLatin1String(type) << document << false << true;
        // The type is matched regardless of case.
        QTest::newRow("upper-case type") << "KATALOG2.PDF" << document << false << true;
        // Execute permission blocks opening even when the file has a .pdf type.
        QTest::newRow("execute permission") << "katalog2.pdf" << document << true << false;
        // A file with no type, or with a desktop-entry, machine, program or script type, must not
        // open.
        QTest::newRow("script without a type") << "katalog2" << script << false << false;
        QTest::newRow("kde desktop entry") << "evil.kdesktop" << script << false << false;
        QTest::newRow("machine type") << "evil.x86_64" << script << false << false;
        QTest::newRow("program type") << "katalog2.exe" << document << false << false;
        QTest::newRow("script type") << "katalog2.sh" << script << false << false;
        // This name leads one folder up from the product folder, and it must not be followed.
        QTest::newRow("path") << "../katalog2.pdf" << document << false << false;
    }

    void viewOpensDocumentsOnly()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, executable);
        QFETCH(bool, opened);
        QStringList offers = threeOffers();
        // Only the file token of offer 2 changes; the rest of the offers stay as threeOffers wrote
        // them.
        offers.replaceInStrings(QStringLiteral("$OFFER-FILE2=katalog2.pdf"),
                                "$OFFER-FILE2=" + name);
        configure(offers);
        // cleanPath resolves "../" the same way, so the file really lands outside the folder in
        // the path row.
        const QString path = QDir::cleanPath(m_product + name);
        QVERIFY(writeAll(path, content));
        // The file is left with owner read, write and execute only.
        if (executable)
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner));
        TNeroltOfferForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        select(form, 1);
        QCOMPARE(form.NeroltOfferView->isLinkEnabled(), opened);
        form.NeroltOfferViewImageClick();
        QVERIFY(form.isVisible());
        if (opened)
            QCOMPARE(m_opener.opened,
                     QList<QUrl>{QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())});
        else
            QVERIFY(m_opener.opened.isEmpty());

        // Gone after the link was set: the click opens nothing.
        m_opener.opened.clear();
        // The file is removed after the link was enabled, so opening must check the file again
        // when clicked.
        QFile::remove(path);
        form.NeroltOfferViewImageClick();
        QVERIFY(m_opener.opened.isEmpty());
    }

    void catalogueWindow()
    {
        // The second catalogue has a title only, with neither a description nor a file token.
        configure({"$CATALOG-COUNT=2", "$CATALOG-TITLE1=Katalog 2027", "$CATALOG-INFO1=k1.txt",
                   "$CATALOG-FILE1=k1.pdf", "$CATALOG-TITLE2=Bez pliku"});
        QVERIFY(writeAll(m_product + "k1.txt", "Opis katalogu"));
        QVERIFY(writeAll(m_product + "k1.pdf", "%PDF-1.4"));
        TNeroltCatalogForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QStringLiteral("Katalogi wydawnicze Halvek"));
        QVERIFY(form.NeroltCatalogHelp->toPlainText().startsWith(
            QStringLiteral("Prezentujemy aktualną ofertę wydawniczą – znajdą")));
        QCOMPARE(form.NeroltCatalogSelect->count(), 2);
        QCOMPARE(form.NeroltCatalogText->toPlainText(), QStringLiteral("Opis katalogu"));
        QVERIFY(form.NeroltCatalogView->isLinkEnabled());
        // The PDF is handed to the recorder exactly once.
        form.NeroltCatalogViewImageClick();
        QCOMPARE(m_opener.opened.size(), 1);

        // The second has neither description nor document: nothing to see, nothing to open.
        form.NeroltCatalogSelect->setCurrentIndex(1);
        // As in select, activated is emitted by hand because setCurrentIndex does not emit it.
        emit form.NeroltCatalogSelect->activated(1);
        QVERIFY(form.NeroltCatalogText->document()->isEmpty());
        QVERIFY(!form.NeroltCatalogView->isLinkEnabled());
        // The count stays at 1: a click on a disabled View link opens nothing.
        form.NeroltCatalogViewImageClick();
        QCOMPARE(m_opener.opened.size(), 1);

        // The close link must turn wrDone into wrClosed and hide the window.
        nt().WindowResult = wrDone;
        form.NeroltCatalogCloseImageClick();
        QVERIFY(!form.isVisible());
        QCOMPARE(nt().WindowResult, qint32(wrClosed));
    }

    // In the catalogue window too a file of no document type counts as a missing document.
    void catalogueOpensDocumentsOnly()
    {
        // The first entry's file has no type and holds a script; the second is a PDF.
        configure({"$CATALOG-COUNT=2", "$CATALOG-TITLE1=Skrypt", "$CATALOG-FILE1=katalog",
                   "$CATALOG-TITLE2=Katalog", "$CATALOG-FILE2=katalog.pdf"});
        QVERIFY(writeAll(m_product + "katalog", "#!/bin/sh\necho evil > evil.ran\n"));
        QVERIFY(writeAll(m_product + "katalog.pdf", "%PDF-1.4"));
        TNeroltCatalogForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The first entry is selected at start, and its file is not a document, so View starts
        // disabled.
        QVERIFY(!form.NeroltCatalogView->isLinkEnabled());
        form.NeroltCatalogViewImageClick();
        QVERIFY(m_opener.opened.isEmpty());
        form.NeroltCatalogSelect->setCurrentIndex(1);
        emit form.NeroltCatalogSelect->activated(1);
        QVERIFY(form.NeroltCatalogView->isLinkEnabled());
        form.NeroltCatalogViewImageClick();
        QCOMPARE(m_opener.opened, QList<QUrl>{QUrl::fromLocalFile(
                                      QFileInfo(m_product + "katalog.pdf").absoluteFilePath())});
    }

    void catalogueCounts()
    {
        // A count that does not read as a number gives an empty list and a disabled View link.
        configure({"$CATALOG-COUNT=abc"});
        TNeroltCatalogForm form;
        form.show();
        QCOMPARE(form.NeroltCatalogSelect->count(), 0);
        QVERIFY(!form.NeroltCatalogView->isLinkEnabled());
        // The tokens are replaced in memory only. Even the largest int is capped at 1000 entries.
        nt().ConfigTokens = TokenString({"$PROGRAM-CODE=VELMOR", "$CATALOG-COUNT=2147483647"});
        TNeroltCatalogForm many;
        many.show();
        QCOMPARE(many.NeroltCatalogSelect->count(), 1000);
    }

    void summaryOpensRowWindows()
    {
        // Offer and catalogue tokens together, so both summary links have something to open.
        configure(threeOffers() + QStringList{"$CATALOG-COUNT=1", "$CATALOG-TITLE1=K"});
        TNeroltMainForm main;
        // These flags are set before RefreshSummaryLinks, which reads them.
        nt().OffersFound = true;
        nt().CatalogsFound = true;
        main.RefreshSummaryLinks();
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QString offerTitle, catalogTitle;
        // Each click below blocks until its modal window closes, so the second callback is only
        // set after the first window is gone.
        onNextModal([&](QWidget *modal) {
            QVERIFY(qobject_cast<TNeroltOfferForm *>(modal));
            offerTitle = modal->windowTitle();
            modal->close();
        });
        main.NeroltEndOfferImageClick();
        onNextModal([&](QWidget *modal) {
            QVERIFY(qobject_cast<TNeroltCatalogForm *>(modal));
            catalogTitle = modal->windowTitle();
            modal->close();
        });
        main.NeroltEndCatalogImageClick();
        QCOMPARE(offerTitle, QStringLiteral("Aktualności i oferty specjalne"));
        QCOMPARE(catalogTitle, QStringLiteral("Katalogi wydawnicze Halvek"));
        QVERIFY(main.isVisible());
        // After the modal window closes, the summary link must not stay underlined.
        QVERIFY(!main.NeroltEndOfferLink->isUnderlined());
    }
};

// Creates a QApplication, because the tests show widgets, and runs every private slot in turn.
QTEST_MAIN(TestNeroltOffers)
#include "tst_neroltoffers.moc"
