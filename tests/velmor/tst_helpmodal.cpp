// Help opened from a dialog is read while the dialog stays open. Every click and wheel turn here
// goes to a window the way the window system hands it over, which is where a modal window
// decides what it blocks; a direct call to a button would pass by that decision.

#include "ModalWindows.h"
#include "VelmorControlCode.h"
#include "VelmorHelp.h"
#include "VelmorMainCode.h"
#include "VelmorMessageBox.h"
#include "VelmorPrintStandardCode.h"
#include "VelmorStatisticCode.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

namespace
{

void click(QWidget *widget, QPoint at = {})
{
    if (!widget)
        QFAIL("nothing to click");
    QWidget *top = widget->window();
    if (at.isNull())
        at = widget->rect().center();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, widget->mapTo(top, at));
}

// Three notches down, over the given point of the widget.
void wheelDown(QWidget *widget, QPoint at)
{
    QWidget *top = widget->window();
    const QPointF local = widget->mapTo(top, at);
    QWheelEvent turn(local, top->mapToGlobal(local), QPoint(), QPoint(0, -360), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(top->windowHandle(), &turn);
}

QPushButton *helpButtonOf(QWidget *dialog)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->text() == QLatin1String("Pomoc"))
            return b;
    return nullptr;
}

QToolButton *viewerButton(const QString &text)
{
    for (QToolButton *b : VelmorHelp::Viewer()->findChildren<QToolButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

QTextBrowser *viewerBrowser()
{
    return VelmorHelp::Viewer() ? VelmorHelp::Viewer()->findChild<QTextBrowser *>() : nullptr;
}

// The first link of the page on show, and where it stands in the browser's viewport.
QPair<QString, QPoint> firstLink(QTextBrowser *browser)
{
    QTextDocument *doc = browser->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment part = it.fragment();
            if (!part.charFormat().isAnchor() || part.charFormat().anchorHref().isEmpty())
                continue;
            QTextCursor cursor(doc);
            cursor.setPosition(part.position() + part.length() / 2);
            return {part.charFormat().anchorHref(), browser->cursorRect(cursor).center()};
        }
    return {};
}

QString page(int context)
{
    return context == 0 ? VelmorHelp::ContentsPage()
                        : VelmorHelp::PageFolder + QString::number(context) + ".html";
}

} // namespace

class TestHelpModal : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> program;
    std::unique_ptr<QTemporaryDir> config;
    std::unique_ptr<TVelmorMainForm> form;

    QWidget *toolButton(MainCommand command) const
    {
        QWidget *button = form->VelmorToolBar2->widgetForAction(form->action(command));
        return button ? button : form->VelmorToolBar1->widgetForAction(form->action(command));
    }

    // Presses the dialog's "Pomoc" and reads the help as a user does, while the dialog and,
    // when given, the dialog beneath it stay open and blocked.
    void readHelpFrom(QDialog *dialog, int context, QDialog *beneath)
    {
        QPushButton *help = helpButtonOf(dialog);
        QVERIFY(help);
        click(help);
        QCOMPARE(VelmorHelp::CurrentPage(), page(context));
        QWidget *viewer = VelmorHelp::Viewer();
        QVERIFY(viewer && viewer->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        // The dialog is still the program's modal window, and the autosave waits for it.
        QCOMPARE(QApplication::activeModalWidget(), dialog);
        form->AutoSaveTimerTimer();
        QVERIFY(form->AutoSaveWaiting());

        click(viewerButton(QStringLiteral("Spis treści")));
        QCOMPARE(VelmorHelp::CurrentPage(), VelmorHelp::ContentsPage());

        QTextBrowser *browser = viewerBrowser();
        const auto [href, at] = firstLink(browser);
        QVERIFY(!href.isEmpty());
        QVERIFY(browser->viewport()->rect().contains(at));
        click(browser->viewport(), at);
        QCOMPARE(VelmorHelp::CurrentPage(), VelmorHelp::PageFolder + href);

        click(viewerButton(QStringLiteral("Indeks")));
        QCOMPARE(VelmorHelp::CurrentPage(), VelmorHelp::IndexPage());
        QScrollBar *bar = browser->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);
        wheelDown(browser->viewport(), browser->viewport()->rect().center());
        QVERIFY(bar->value() > 0);
        click(viewerButton(QStringLiteral("Wstecz")));
        QCOMPARE(VelmorHelp::CurrentPage(), VelmorHelp::PageFolder + href);

        // The windows behind stay blocked: their help buttons do not reach the viewer.
        click(toolButton(MainCommand::IndexHelp));
        QCOMPARE(VelmorHelp::CurrentPage(), VelmorHelp::PageFolder + href);
        if (beneath) {
            click(helpButtonOf(beneath));
            QCOMPARE(VelmorHelp::CurrentPage(), VelmorHelp::PageFolder + href);
        }

        // And the dialog itself is not blocked by its help.
        click(help);
        QCOMPARE(VelmorHelp::CurrentPage(), page(context));
    }

    // Runs readHelpFrom on the next modal window, then closes it with Escape and records its
    // result; a failed check still closes the window, so that its command returns.
    void onNextDialog(int context, QDialog *beneath, int *result,
                      const std::function<void(QDialog *)> &inside = {})
    {
        onNextModal(
            [=](QWidget *window) {
                auto *dialog = qobject_cast<QDialog *>(window);
                QVERIFY(dialog);
                connect(dialog, &QDialog::finished, this, [result](int r) { *result = r; });
                const auto close = qScopeGuard([dialog] {
                    if (dialog->isVisible())
                        dialog->done(mrNone);
                });
                readHelpFrom(dialog, context, beneath);
                if (QTest::currentTestFailed())
                    return;
                if (inside)
                    inside(dialog);
                QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
            },
            beneath);
    }

private slots:
    void init()
    {
        program = std::make_unique<QTemporaryDir>();
        config = std::make_unique<QTemporaryDir>();
        qputenv("VELMOR_PROGRAM_FOLDER", program->path().toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config->path());
        ResetProgramState();
        form = std::make_unique<TVelmorMainForm>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup()
    {
        delete VelmorHelp::Viewer();
        form.reset();
    }

    void helpOfADialogIsReadWhileItIsOpen_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<int>("context");
        QTest::addColumn<bool>("helpOpenBefore");
        QTest::newRow("configuration") << "config" << 8100 << false;
        QTest::newRow("configuration, help open from the main window") << "config" << 8100 << true;
        QTest::newRow("new project") << "newProject" << 8120 << false;
        QTest::newRow("template printout") << "printStandard" << 9400 << false;
        QTest::newRow("statistics") << "statistics" << 9450 << true;
        QTest::newRow("about") << "about" << 9500 << false;
        QTest::newRow("history") << "history" << 0 << false;
    }

    void helpOfADialogIsReadWhileItIsOpen()
    {
        QFETCH(QString, opener);
        QFETCH(int, context);
        QFETCH(bool, helpOpenBefore);

        if (helpOpenBefore) {
            click(toolButton(MainCommand::ContentHelp));
            QCOMPARE(VelmorHelp::CurrentPage(), VelmorHelp::ContentsPage());
        }
        QPointer<QWidget> viewerBefore = VelmorHelp::Viewer();

        int result = -1;
        onNextDialog(context, nullptr, &result);
        if (opener == QLatin1String("config")) {
            click(toolButton(MainCommand::ProgramConfig));
        } else if (opener == QLatin1String("newProject")) {
            click(toolButton(MainCommand::NewProject));
        } else if (opener == QLatin1String("printStandard")) {
            form->StandardComboBox->addItem(QStringLiteral("Spawacz"), 100000);
            form->StandardComboBox->setCurrentIndex(form->StandardComboBox->count() - 1);
            PrintStandardToolButtonClick(form.get());
        } else if (opener == QLatin1String("statistics")) {
            StatisticEstimateSubMenuClick(form.get());
        } else if (opener == QLatin1String("about")) {
            click(toolButton(MainCommand::About));
        } else {
            click(toolButton(MainCommand::History));
        }
        QCOMPARE(result, int(mrCancel));
        QVERIFY(!QApplication::activeModalWidget());
        if (viewerBefore)
            QCOMPARE(VelmorHelp::Viewer(), viewerBefore.data());

        // The help outlives the dialog and is still read.
        QWidget *viewer = VelmorHelp::Viewer();
        QVERIFY(viewer && viewer->isVisible());
        click(viewerButton(QStringLiteral("Spis treści")));
        QCOMPARE(VelmorHelp::CurrentPage(), VelmorHelp::ContentsPage());
        // And the main window takes clicks again.
        click(toolButton(MainCommand::IndexHelp));
        QCOMPARE(VelmorHelp::CurrentPage(), VelmorHelp::IndexPage());
    }

    // A box over a dialog blocks the dialog and the main window, and its help is read too.
    void helpOfABoxOverADialog()
    {
        int boxResult = -1;
        int dialogResult = -1;
        bool answer = true;
        onNextDialog(8100, nullptr, &dialogResult, [&](QDialog *dialog) {
            onNextDialog(8150, dialog, &boxResult);
            answer = AskDecision(QStringLiteral("Czy zapisać zmiany ?"), 8150);
            // Back in the dialog, its help is read again.
            readHelpFrom(dialog, 8100, nullptr);
        });
        form->action(MainCommand::ProgramConfig)->trigger();
        QCOMPARE(boxResult, int(mrCancel));
        QVERIFY(!answer);
        QCOMPARE(dialogResult, int(mrCancel));
        QVERIFY(VelmorHelp::Viewer() && VelmorHelp::Viewer()->isVisible());
    }
};

QTEST_MAIN(TestHelpModal)
#include "tst_helpmodal.moc"
