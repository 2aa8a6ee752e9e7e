/*
 * Checks that the client's windows, which keep fixed sizes, show every text whole in the client's
 * font. checkNothingCut shows a window and measures it: memos must hold their whole text without
 * scrolling, captions must fit their labels, and link captions must stay clear of the window edge
 * and of neighbouring links' images. initTestCase applies the client font and resets the shared
 * client state once for all tests. Each test puts the texts or nt() state a window shows in place
 * before creating the window, and passes it to checkNothingCut. The timers of the job and sending
 * windows are pushed out an hour so nothing runs while measuring.
 */
#include "NeroltCatalogCode.h"
#include "NeroltCheckCode.h"
#include "NeroltControlCode.h"
#include "NeroltLink.h"
#include "NeroltLook.h"
#include "NeroltMainCode.h"
#include "NeroltMessageCode.h"
#include "NeroltOfferCode.h"
#include "NeroltOrderInfoCode.h"
#include "NeroltOrderNewCode.h"
#include "NeroltOrderSendCode.h"
#include "NeroltQuestionCode.h"
#include "NeroltStartupCode.h"
#include "NeroltTypeCode.h"
#include "NeroltUpdateCode.h"
#include "NeroltWarningCode.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextCursor>
#include <QTimer>
#include <QtTest>

namespace
{

QRect inWindow(const QWidget *widget, const QWidget *window)
{
    // The widget's top-left is mapped through its parents into the window, keeping its own size,
    // so widgets in different frames can be compared with the window and with each other.
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// Every text of the window is whole and nothing runs into anything: the memos show all their
// lines without scrolling, every caption fits its label, the links of a row keep apart and
// clear of the window's edge.
void checkNothingCut(QWidget *window)
{
    // Shown and exposed first so sizes and wrapped heights are measured as laid out on screen.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect area = window->rect();
    const QList<QPlainTextEdit *> memos = window->findChildren<QPlainTextEdit *>();
    for (QPlainTextEdit *memo : memos) {
        if (!memo->isVisibleTo(window) || memo->width() == 0)
            continue;
        // The end of the text lies inside the memo as it opens, at its top.
        QTextCursor end(memo->document());
        end.movePosition(QTextCursor::End);
        const QRect last = memo->cursorRect(end);
        QCOMPARE(memo->verticalScrollBar()->value(), 0);
        QVERIFY2(last.bottom() < memo->viewport()->height(),
                 qPrintable(memo->objectName() + ": " + memo->toPlainText()));
        QVERIFY2(area.contains(inWindow(memo, window)), qPrintable(memo->objectName()));
    }
    const QList<QLabel *> labels = window->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        // A label whose parent has zero width is left out; the summary test collapses its start
        // panel that way.
        if (!label->isVisibleTo(window) || label->text().isEmpty() || !label->parentWidget() ||
            label->parentWidget()->width() == 0)
            continue;
        const QString what = label->objectName() + " '" + label->text() + "'";
        // A wrapped label must not need more height at its width than it has; an unwrapped one
        // must fit its text's width in its own font, so a 120 px caption in a 118 px label fails.
        if (label->wordWrap()) {
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(what));
        } else {
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(what));
        }
        QVERIFY2(area.contains(inWindow(label, window)), qPrintable(what));
    }
    const QList<TNeroltLink *> links = window->findChildren<TNeroltLink *>();
    for (TNeroltLink *link : links) {
        if (!link->parentWidget() || link->parentWidget()->width() == 0)
            continue;
        const QRect caption = inWindow(link->label(), window);
        // The caption ends at least 4 px inside the window's right edge.
        QVERIFY2(caption.right() <= area.right() - 4, qPrintable(link->label()->text()));
        for (TNeroltLink *other : links) {
            if (other == link || other->parentWidget() != link->parentWidget())
                continue;
            // The caption widened by 4 px must not touch the image of another link in the same
            // parent: with the caption's right edge at 200, an image starting at 204 fails and one
            // at 205 passes.
            QVERIFY2(!caption.adjusted(0, 0, 4, 0).intersects(inWindow(other->image(), window)),
                     qPrintable(link->label()->text() + " / " + other->label()->text()));
        }
    }
}

} // namespace

// The windows keep their fixed sizes; the texts they show must fit them in the client's font.
class TestNeroltLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Set before any window is built, so every measurement uses the client's font.
        NeroltLook::applyApplicationFont();
        QApplication::setQuitOnLastWindowClosed(false);
        // Clears the shared nt() state that the windows read, once before all tests.
        ResetClientState();
    }

    void warningBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("configuration missing") << ConfigAccessWarning;
        QTest::newRow("configuration unusable") << ConfigContentWarning;
        QTest::newRow("installer not started") << InstallerNotStartedWarning;
    }
    void warningBox()
    {
        QFETCH(QString, text);
        TNeroltWarningForm box;
        // Each warning the client can show is measured in the same warning box.
        box.NeroltWarningHelpLabel->setPlainText(text);
        checkNothingCut(&box);
    }

    void otherBoxes()
    {
        TNeroltMessageForm message;
        message.NeroltMessageHelpLabel->setPlainText(
            QStringLiteral("Uwaga. Proszę przed rozpoczęciem instalacji aktualizacji zamknąć "
                           "aktualizowany program jeśli jest uruchomiony."));
        checkNothingCut(&message);
        TNeroltQuestionForm question;
        question.NeroltQuestionHelpLabel->setPlainText(QStringLiteral(
            "Niestety nie udało się połączyć z firma Halvek. Czy chcesz ponowić próbę ?"));
        checkNothingCut(&question);
        TNeroltControlForm job;
        // Also lets the control window be measured as built.
        job.NeroltControlStartTimer->setInterval(3600000); // no job while it is looked at
        checkNothingCut(&job);
    }

    void summary_data()
    {
        QTest::addColumn<QString>("verdict");
        QTest::newRow("check failed") << CheckFailedText;
        QTest::newRow("program update") << UpdateFoundProgramText;
        QTest::newRow("new supplement") << UpdateFoundSupplementText;
        QTest::newRow("program current") << UpToDateProgramText;
        QTest::newRow("supplement current") << UpToDateSupplementText;
    }
    void summary()
    {
        QFETCH(QString, verdict);
        TNeroltMainForm form;
        form.NeroltEndHelp->setPlainText(QStringLiteral(
            "Szanowni Państwo, program aktualizacyjny sprawdził, czy istnieją nowsze wersje "
            "Państwa oprogramowania. Zachęcamy także do zapoznania się ze specjalnymi ofertami "
            "oraz z pełnym katalogiem publikacji Halvek."));
        form.NeroltEndUpdateInfo->setText(verdict);
        // The start panel is collapsed to zero width and the end panel fills the form, so only the
        // summary's widgets are measured.
        form.NeroltStartPanel->setGeometry(0, 0, 0, form.height());
        form.NeroltEndPanel->setGeometry(form.rect());
        checkNothingCut(&form);
    }

    void startPanel()
    {
        TNeroltMainForm form;
        form.NeroltStartHelp->setPlainText(
            QStringLiteral("Trwa sprawdzanie dostępnych aktualizacji. Proszę czekać ..."));
        checkNothingCut(&form);
    }

    void updateWindow()
    {
        // The update window is built with only a program code in the configuration.
        nt().ConfigTokens = TokenString({QStringLiteral("$PROGRAM-CODE=VELMOR")});
        TNeroltUpdateForm window;
        checkNothingCut(&window);
    }

    // The unit price with its currency is whole in its narrow field, up to the largest price.
    void orderPrice_data()
    {
        QTest::addColumn<qint64>("price");
        // Prices are in hundredths, as the row names show: 1950 is "19,50 zł"; MaxOrderAmount is
        // the largest price the order allows.
        QTest::newRow("19,50 zł") << qint64(1950);
        QTest::newRow("1234,50 zł") << qint64(123450);
        QTest::newRow("99999,99 zł") << qint64(9999999);
        QTest::newRow("largest") << MaxOrderAmount;
    }
    void orderPrice()
    {
        QFETCH(qint64, price);
        nt().ConfigTokens = TokenString({QStringLiteral("$PROGRAM-CODE=VELMOR")});
        nt().OrderProductPrice = price;
        TNeroltOrderNewForm order;
        order.show();
        QVERIFY(QTest::qWaitForWindowExposed(&order));
        // Field 3 is the price field, as the next comparison with the formatted price confirms.
        QLineEdit *field = order.NeroltOrderNewEdit[3];
        const QString text = field->text();
        QCOMPARE(text, FormatAmount(price) + QStringLiteral(" zł"));
        // The text must fit the field's width less its frame on both sides and 4 px: a 100 px
        // field with a 2 px frame leaves 92 px.
        const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
        QVERIFY2(field->fontMetrics().horizontalAdvance(text) <= field->width() - 2 * frame - 4,
                 qPrintable(text));
        // The text must fit while the field's font stays at least 8 px tall.
        QVERIFY(QFontInfo(field->font()).pixelSize() >= 8);
    }

    // The windows of the offers and of ordering, with long entries.
    void orderWindows()
    {
        // One long offer, one catalogue entry and an order host give the offer, catalogue and
        // order windows an entry to show at their longest.
        nt().ConfigTokens = TokenString(
            {QStringLiteral("$PROGRAM-CODE=VELMOR"), QStringLiteral("$OFFER-COUNT=1"),
             QStringLiteral("$OFFER-TITLE1=Nowe wydanie podręcznika bezpieczeństwa i higieny "
                            "pracy 2025"),
             QStringLiteral("$OFFER-TYPE1=ARTICLE"), QStringLiteral("$CATALOG-COUNT=1"),
             QStringLiteral("$CATALOG-TITLE1=Katalog wydawniczy Halvek 2025"),
             QStringLiteral("$SERVER-ORDER-HOST=127.0.0.1")});
        nt().OrderProductName = QStringLiteral("Velmor 3 - pełna wersja programu");
        nt().OrderProductSymbol = QStringLiteral("VLM-3");
        nt().OrderProductPrice = 123450;
        TNeroltOfferForm offers;
        checkNothingCut(&offers);
        TNeroltCatalogForm catalogue;
        checkNothingCut(&catalogue);
        TNeroltOrderNewForm order;
        checkNothingCut(&order);
        TNeroltOrderInfoForm transfer;
        checkNothingCut(&transfer);
        TNeroltOrderSendForm sending;
        sending.NeroltOrderSendStartTimer->setInterval(3600000); // no upload while looked at
        checkNothingCut(&sending);
    }
};

QTEST_MAIN(TestNeroltLayout)
#include "tst_neroltlayout.moc"
