/*
 * Tests the client's dialog boxes and their link controls: fixed window sizes and titles, children
 * kept inside their windows, the pictures that NeroltLook supplies, hover and enabling of
 * TNeroltLink, Escape handling, the answers a question box records in nt().WindowResult, and the
 * colours. The helpers moveOver and leave build pointer events and deliver them synchronously, so
 * a check right after the call already sees the hover state. Qt Test runs init before every test
 * function, so each starts from what ResetClientState leaves. Modal runs are driven by single-shot
 * timers, because exec blocks until the dialog closes.
 */
#include "NeroltControlCode.h"
#include "NeroltLink.h"
#include "NeroltLook.h"
#include "NeroltMainCode.h"
#include "NeroltMessageCode.h"
#include "NeroltQuestionCode.h"
#include "NeroltTypeCode.h"
#include "NeroltWarningCode.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>

namespace
{

// Delivers a button-less move at local point (3,3) through sendEvent, so hover handling has run by
// the time the call returns; with no button held it is a plain hover, not a drag.
void moveOver(QWidget *widget)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), widget->mapToGlobal(QPointF(3, 3)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

// A bare Leave event is what Qt sends when the pointer exits a widget, so leaving can be tested
// without moving a real pointer.
void leave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

class TestNeroltBoxes : public QObject
{
    Q_OBJECT
private slots:
    // Running before every test makes the WindowResult checks independent of the order the tests
    // run in.
    void init() { ResetClientState(); }

    void windowSizes()
    {
        TNeroltWarningForm warning;
        TNeroltMessageForm message;
        TNeroltQuestionForm question;
        TNeroltControlForm control;
        TNeroltMainForm main;
        // The three message-style boxes share the size 314 by 102; the control form is 4 pixels
        // shorter.
        for (QWidget *box : {static_cast<QWidget *>(&warning), static_cast<QWidget *>(&message),
                             static_cast<QWidget *>(&question)})
            QCOMPARE(box->size(), QSize(314, 102));
        QCOMPARE(control.size(), QSize(314, 98));
        QCOMPARE(main.size(), QSize(474, 288));
        QCOMPARE(warning.windowTitle(), QStringLiteral("Ostrzeżenie"));
        QCOMPARE(message.windowTitle(), QStringLiteral("Informacja"));
        QCOMPARE(question.windowTitle(), QStringLiteral("Decyzja"));
        QCOMPARE(main.windowTitle(),
                 QStringLiteral("Nerolt - Aktualizator oprogramowania firmy Halvek"));
        // Every child stays inside its window.
        for (QWidget *window : {static_cast<QWidget *>(&warning), static_cast<QWidget *>(&question),
                                static_cast<QWidget *>(&control)}) {
            // findChildren also returns grandchildren, whose geometry is relative to their own
            // parent, so only direct children are compared against the window's rect.
            const QList<QWidget *> children = window->findChildren<QWidget *>();
            for (QWidget *child : children) {
                if (child->parentWidget() == window)
                    QVERIFY2(window->rect().contains(child->geometry()),
                             qPrintable(child->objectName()));
            }
        }
    }

    void pictures()
    {
        QCOMPARE(NeroltLook::picture("Logo").size(), QSize(48, 48));
        // Each link icon has a Color and a Gray variant of 24 by 24; requiring different images
        // and alpha in the colour one catches a single picture being served for both names.
        for (const char *kind : {"Cancel", "Note", "Edit", "Install", "Send"}) {
            const QPixmap color = NeroltLook::picture(QString(kind) + "Color");
            const QPixmap gray = NeroltLook::picture(QString(kind) + "Gray");
            QCOMPARE(color.size(), QSize(24, 24));
            QCOMPARE(gray.size(), QSize(24, 24));
            QVERIFY(color.toImage() != gray.toImage());
            QVERIFY(color.toImage().hasAlphaChannel());
        }
        QCOMPARE(NeroltLook::picture("ApplyColor").size(), QSize(24, 24));
        // An unknown name gives a null pixmap rather than a placeholder, so callers can test
        // isNull.
        QVERIFY(NeroltLook::picture("Unknown").isNull());
    }

    void linkLook()
    {
        TNeroltMessageForm box;
        // The box is shown and exposed first because the final click is expected to hide it, which
        // isVisible then checks.
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        TNeroltLink *link = box.NeroltMessageClose;
        QVERIFY(link->label()->font().bold());
        QCOMPARE(link->label()->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(link->image()->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(!link->isUnderlined());

        // Hovering either the label or the image underlines the link; a move onto the background
        // or a Leave on the image clears it, while the bold weight stays, so the underline is the
        // only hover cue.
        moveOver(link->label());
        QVERIFY(link->isUnderlined());
        moveOver(&box); // the background
        QVERIFY(!link->isUnderlined());
        moveOver(link->image());
        QVERIFY(link->isUnderlined());
        leave(link->image());
        QVERIFY(!link->isUnderlined());
        QVERIFY(link->label()->font().bold());

        // Disabling swaps in the Gray picture, restores the arrow cursor, disables the label and
        // stops both the hover underline and clicked; the box stays open because neither click did
        // anything.
        link->setLinkEnabled(false);
        QCOMPARE(link->label()->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(link->image()->pixmap().toImage(), NeroltLook::picture("CancelGray").toImage());
        QVERIFY(!link->label()->isEnabled());
        moveOver(link->label());
        QVERIFY(!link->isUnderlined());
        QSignalSpy clicks(link, &TNeroltLink::clicked);
        QTest::mouseClick(link->label(), Qt::LeftButton);
        QTest::mouseClick(link->image(), Qt::LeftButton);
        QCOMPARE(clicks.count(), 0);
        QVERIFY(box.isVisible());

        // Re-enabling brings back the Color picture; one click on the image emits clicked once,
        // hides the box and leaves WindowResult at wrClosed.
        link->setLinkEnabled(true);
        QCOMPARE(link->image()->pixmap().toImage(), NeroltLook::picture("CancelColor").toImage());
        QTest::mouseClick(link->image(), Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        QVERIFY(!box.isVisible());
        QCOMPARE(nt().WindowResult, int(wrClosed));
    }

    void onlyTheWarningBoxClosesOnEscape()
    {
        TNeroltMessageForm message;
        message.show();
        QVERIFY(QTest::qWaitForWindowExposed(&message));
        // Escape goes both to the help text and to the box itself, so neither the child's path nor
        // the window's closes a message box.
        QTest::keyClick(message.NeroltMessageHelpLabel, Qt::Key_Escape);
        QTest::keyClick(&message, Qt::Key_Escape);
        QVERIFY(message.isVisible());

        TNeroltQuestionForm question;
        question.show();
        QVERIFY(QTest::qWaitForWindowExposed(&question));
        QTest::keyClick(&question, Qt::Key_Escape);
        QVERIFY(question.isVisible());

        TNeroltWarningForm warning;
        warning.NeroltWarningHelpLabel->setPlainText("Uwaga");
        // exec blocks in its own event loop, so the Escape press is scheduled by a timer that can
        // only fire once that loop is running.
        QTimer::singleShot(100, &warning, [&warning] {
            QTest::keyClick(warning.NeroltWarningHelpLabel, Qt::Key_Escape);
        });
        // Modal results keep the class library's numbers: closing is cancel.
        QCOMPARE(warning.exec(), int(mrCancel));
        QCOMPARE(nt().WindowResult, int(wrClosed));
    }

    void questionAnswers()
    {
        {
            TNeroltQuestionForm box;
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            QCOMPARE(nt().WindowResult, int(wrClosed));
            // Clicking Ok turns the wrClosed seen on showing into wrDone and hides the box.
            QTest::mouseClick(box.NeroltQuestionOk->label(), Qt::LeftButton);
            QVERIFY(!box.isVisible());
            QCOMPARE(nt().WindowResult, int(wrDone));
        }
        {
            TNeroltQuestionForm box;
            box.show(); // showing sets the result back to 0
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            QCOMPARE(nt().WindowResult, int(wrClosed));
            // WindowResult is preset to wrDone so that the Cancel click is seen to set wrClosed
            // itself.
            nt().WindowResult = wrDone;
            QTest::mouseClick(box.NeroltQuestionCancel->image(), Qt::LeftButton);
            QVERIFY(!box.isVisible());
            QCOMPARE(nt().WindowResult, int(wrClosed));
        }
        {
            TNeroltQuestionForm box;
            // close() acts as the window's close box: exec returns mrCancel and the result becomes
            // wrClosed, the same as Cancel.
            QTimer::singleShot(100, &box, [&box] { box.close(); }); // the close box
            QCOMPARE(box.exec(), int(mrCancel));
            QCOMPARE(nt().WindowResult, int(wrClosed));
        }
        {
            // AskNeroltQuestion creates its own box, so the timer looks it up among the visible
            // top-level widgets and clicks Ok; the true return shows Ok is the yes answer.
            QTimer::singleShot(100, [] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *box = qobject_cast<TNeroltQuestionForm *>(w); box && box->isVisible())
                        QTest::mouseClick(box->NeroltQuestionOk->label(), Qt::LeftButton);
            });
            QVERIFY(AskNeroltQuestion("Czy chcesz ponowić próbę ?"));
        }
    }

    void colours()
    {
        TNeroltQuestionForm box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // The window background is light blue, while the help text and the link label share a pale
        // yellow background with blue text.
        QCOMPARE(box.palette().color(QPalette::Window), QColor(166, 202, 240));
        QCOMPARE(box.NeroltQuestionHelpLabel->palette().color(QPalette::Base),
                 QColor(255, 255, 215));
        QCOMPARE(box.NeroltQuestionHelpLabel->palette().color(QPalette::Text), QColor(0, 0, 255));
        QCOMPARE(box.NeroltQuestionOk->label()->palette().color(QPalette::Window),
                 QColor(255, 255, 215));
        QCOMPARE(box.NeroltQuestionOk->label()->palette().color(QPalette::WindowText),
                 QColor(0, 0, 255));
        // The help text is read-only and has no context menu, so it can be neither edited nor
        // copied through a menu.
        QVERIFY(box.NeroltQuestionHelpLabel->isReadOnly());
        QCOMPARE(box.NeroltQuestionHelpLabel->contextMenuPolicy(), Qt::NoContextMenu);
    }
};

QTEST_MAIN(TestNeroltBoxes)
#include "tst_neroltboxes.moc"
