/*
 * Qt Test checks of the program's message boxes, configuration dialog, main window and information
 * windows, driven through their real exec() loops. onNextModal queues its action before exec() is
 * called, and the action then presses a key or button on the open dialog. initTestCase points the
 * user-scope INI path at a temporary folder, and several tests point it again at their own folder
 * before they build a main window. Program state is shared between tests, which is why
 * configDialog resets it first. Tests that install a box interceptor or a link opener clear it
 * again at their end.
 */
#include "VelmorAboutCode.h"
#include "VelmorConfirmation2Code.h"
#include "VelmorControlCode.h"
#include "VelmorHelp.h"
#include "VelmorHistoryCode.h"
#include "VelmorInformationCode.h"
#include "VelmorLinks.h"
#include "VelmorMainCode.h"
#include "VelmorMessageBox.h"
#include "VelmorProgramConfigCode.h"
#include "VelmorSettings.h"
#include "VelmorWarningCode.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace
{

// Runs action on the next modal dialog that opens.
void onNextModal(std::function<void(QDialog *)> action)
{
    // A zero-delay timer fires only once an event loop runs, so the action runs inside the exec()
    // the caller starts next, when that dialog is the active modal widget. The call must come
    // before exec(), because exec() blocks. The action is copied into the lambda because
    // onNextModal returns long before the lambda runs.
    QTimer::singleShot(0, [action] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // QVERIFY returns only from this lambda, so when no dialog is modal the action is skipped.
        QVERIFY(dialog);
        action(dialog);
    });
}

// The settings file of the program in this folder from now on.
void useConfigFolder(const QString &folder)
{
    // The tests that write settings by hand put them at <folder>/Tembrik/Velmor.ini, the file the
    // main window reads under this path.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

// The key goes to the dialog itself, so QDialog's own key handling applies: Escape rejects and
// Return clicks the default button.
void pressKey(QDialog *dialog, Qt::Key key)
{
    QTest::keyClick(dialog, key);
}

} // namespace

class TestVelmorWindows : public QObject
{
    Q_OBJECT
    QTemporaryDir config;
    // Exported as VELMOR_PROGRAM_FOLDER in initTestCase. Both folders live as long as the test
    // object and are removed with it.
    QTemporaryDir program;

private slots:
    // Runs once, before any test. The members are already built at this point, so their paths
    // exist.
    void initTestCase()
    {
        useConfigFolder(config.path());
        qputenv("VELMOR_PROGRAM_FOLDER", program.path().toUtf8());
        ResetProgramState();
    }

    // box picks the form: 0 information, 1 warning, 2 decision. result is what exec() must return.
    // Every way of closing the information and warning boxes gives 2. On the decision box "Tak"
    // gives 6 and "Nie" gives 7. Enter also gives 6, so "Tak" is the default button there.
    void boxResults_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("information Zamknij") << 0 << "Zamknij" << 2;
        QTest::newRow("information Escape") << 0 << "Escape" << 2;
        QTest::newRow("information close box") << 0 << "close" << 2;
        QTest::newRow("warning Zamknij") << 1 << "Zamknij" << 2;
        QTest::newRow("warning Escape") << 1 << "Escape" << 2;
        QTest::newRow("decision Tak") << 2 << "Tak" << 6;
        QTest::newRow("decision Nie") << 2 << "Nie" << 7;
        QTest::newRow("decision Escape") << 2 << "Escape" << 2;
        QTest::newRow("decision close box") << 2 << "close" << 2;
        QTest::newRow("decision Enter is Tak") << 2 << "Enter" << 6;
    }
    void boxResults()
    {
        QFETCH(int, box);
        QFETCH(QString, button);
        QFETCH(int, result);
        std::unique_ptr<VelmorMessageBox> dialog;
        if (box == 0)
            dialog = std::make_unique<TVelmorInformationForm>();
        else if (box == 1)
            dialog = std::make_unique<TVelmorWarningForm>();
        else
            dialog = std::make_unique<TVelmorConfirmation2Form>();
        dialog->setText(QStringLiteral("Czy na pewno?"));
        // Set before exec(), and checked on every push button once the box has closed.
        dialog->setHelpContext(8150);
        // button is captured by value because the lambda runs later, inside exec().
        onNextModal([button](QDialog *d) {
            if (button == "Escape")
                pressKey(d, Qt::Key_Escape);
            else if (button == "Enter")
                pressKey(d, Qt::Key_Return);
            else if (button == "close")
                d->close();
            else
                for (QPushButton *b : d->findChildren<QPushButton *>())
                    if (b->text() == button)
                        b->click();
        });
        // exec() blocks until the queued action closes the box.
        QCOMPARE(dialog->exec(), result);
        // Every button of the box carries its help context.
        for (QPushButton *b : dialog->findChildren<QPushButton *>())
            QCOMPARE(VelmorHelp::ContextOf(b), 8150);
    }

    void boxCaptions()
    {
        QCOMPARE(TVelmorInformationForm().windowTitle(), QStringLiteral("Informacja"));
        QCOMPARE(TVelmorWarningForm().windowTitle(), QStringLiteral("Ostrzeżenie !"));
        QCOMPARE(TVelmorConfirmation2Form().windowTitle(), QStringLiteral("Decyzja ?"));
        TVelmorConfirmation2Form decision;
        // The decision form has a fixed size of 392×117.
        QCOMPARE(decision.size(), QSize(392, 117));
    }

    // For each answer, the interceptor returns it for Decision boxes and 0 for any other kind.
    // AskDecision must be true only when the answer is 6. Clearing the interceptor afterwards
    // keeps it from answering boxes in later tests.
    void askDecisionIsYesOnlyForTak()
    {
        for (int answer : {6, 7, 2}) {
            setBoxInterceptor([answer](BoxKind kind, const QString &, int) {
                return kind == BoxKind::Decision ? answer : 0;
            });
            QCOMPARE(AskDecision(QStringLiteral("?"), 0), answer == 6);
        }
        setBoxInterceptor(nullptr);
    }

    void configDialog()
    {
        ResetProgramState();
        // These values differ from the defaults, so the test can see whether "Domyślnie" reached
        // them.
        vc().AutoSaveState = false;
        vc().AutoSaveDelay = 60;
        vc().PrintHalvek = false;

        // "Domyślnie" then "Anuluj": nothing changes.
        {
            TVelmorProgramConfigForm dialog;
            // The dialog is captured by reference. This is sound because the lambda runs inside
            // its exec(), while the dialog still exists.
            onNextModal([&dialog](QDialog *) {
                // The period spin box is enabled only while autosave is checked. "Domyślnie"
                // checks autosave and puts 300 in the spin box.
                QVERIFY(!dialog.AutoSaveSpinEdit->isEnabled());
                dialog.DefaultButton->click();
                QVERIFY(dialog.AutoSaveSpinEdit->isEnabled());
                QCOMPARE(dialog.AutoSaveSpinEdit->value(), 300);
                dialog.CancelButton->click();
            });
            // Cancel gives 2 and writes nothing back.
            QCOMPARE(dialog.exec(), 2);
        }
        QVERIFY(!vc().AutoSaveState);
        QCOMPARE(vc().AutoSaveDelay, 60);

        // "Domyślnie" then "Ok": the defaults are kept in memory.
        {
            TVelmorProgramConfigForm dialog;
            onNextModal([&dialog](QDialog *) {
                dialog.DefaultButton->click();
                dialog.OkButton->click();
            });
            // Ok gives 1 and stores what the dialog shows, here the defaults.
            QCOMPARE(dialog.exec(), 1);
        }
        QVERIFY(vc().AutoSaveState);
        QVERIFY(vc().PrintHalvek);
        QCOMPARE(vc().AutoSaveDelay, 300);

        // Unchecking autosave disables the period at once.
        TVelmorProgramConfigForm dialog;
        // Autosave is on after the block above, so this click unchecks it. Ok carries help context
        // 8100, while the PrintHalvek check box carries none.
        onNextModal([&dialog](QDialog *d) {
            dialog.AutoSaveCheckBox->click();
            QVERIFY(!dialog.AutoSaveSpinEdit->isEnabled());
            QCOMPARE(VelmorHelp::ContextOf(dialog.OkButton), 8100);
            QCOMPARE(VelmorHelp::ContextOf(dialog.PrintHalvekCheckBox), 0);
            pressKey(d, Qt::Key_Escape);
        });
        QCOMPARE(dialog.exec(), 2);
    }

    // Every check box of the configuration dialog stands whole inside its group, the groups
    // inside the dialog and above the buttons.
    void configDialogShowsWholeControls()
    {
        TVelmorProgramConfigForm dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The configuration dialog has a fixed size of 392×200 and exactly four check boxes.
        QCOMPARE(dialog.size(), QSize(392, 200));
        const QList<QCheckBox *> boxes = dialog.findChildren<QCheckBox *>();
        QCOMPARE(boxes.size(), 4);
        for (QCheckBox *box : boxes) {
            // A box at least as tall as its size hint does not clip its text. qPrintable names the
            // failing box in the message.
            QVERIFY2(box->height() >= box->sizeHint().height(), qPrintable(box->text()));
            auto *group = qobject_cast<QGroupBox *>(box->parentWidget());
            QVERIFY(group);
            QVERIFY2(group->contentsRect().contains(box->geometry()), qPrintable(box->text()));
            QVERIFY(dialog.rect().contains(group->geometry()));
            // Every group must end above the Ok button's top edge.
            QVERIFY(group->geometry().bottom() < dialog.OkButton->y());
        }
        QVERIFY(!dialog.PrintStateRememberCheckBox->geometry().intersects(
            dialog.PrintHalvekCheckBox->geometry()));
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            QVERIFY(dialog.rect().contains(button->geometry()));
    }

    // The settings hold an autosave delay of 5 and a window state of 7. The delay is raised to 15
    // and then multiplied by 1000, giving a 15000 ms timer. State 7 is restored as no state, and
    // the size is taken as written.
    void mainWindowRestoresAndWritesSettings()
    {
        QTemporaryDir dir;
        useConfigFolder(dir.path());
        {
            // QSettings writes to disk when it is destroyed, so the file is complete before the
            // form reads it.
            QSettings ini(dir.filePath("Tembrik/Velmor.ini"), QSettings::IniFormat);
            ini.setValue("ProgramStateRemember", 1);
            ini.setValue("AutoSaveDelay", 5);
            ini.setValue("AutoSaveState", 1);
            ini.setValue("MainWindowState", 7);
            ini.setValue("MainWindowWidth", 900);
            ini.setValue("MainWindowHeight", 700);
        }
        {
            // The form lives in its own scope, so its destructor has written the settings before
            // the file is read again below.
            TVelmorMainForm form;
            QVERIFY(form.AutoSaveTimer.isActive());
            QCOMPARE(form.AutoSaveTimer.interval(), 15000); // kept to the dialog's range
            QCOMPARE(form.windowState(), Qt::WindowNoState);
            QCOMPARE(form.size(), QSize(900, 700));
            QCOMPARE(form.VelmorTimer.interval(), 100);
            QCOMPARE(form.TableTimer.timerType(), Qt::PreciseTimer);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
        }
        QSettings ini(dir.filePath("Tembrik/Velmor.ini"), QSettings::IniFormat);
        // The form writes 25 keys in all. The window state is saved as 0.
        QCOMPARE(ini.allKeys().size(), 25);
        QCOMPARE(ini.value("MainWindowWidth").toInt(), 900);
        QCOMPARE(ini.value("MainWindowState").toInt(), 0);
        QCOMPARE(ini.value("AutoSaveDelay").toInt(), 5); // stored as it was read
    }

    // With remembering off, the stored width of 1000 is ignored and the form is 805 wide. Autosave
    // stays off until the configuration dialog has been shown. Even after Escape, the timer then
    // starts at the default 300, times 1000.
    void rememberOffKeepsAutosaveOffUntilTheDialog()
    {
        QTemporaryDir dir;
        useConfigFolder(dir.path());
        {
            QSettings ini(dir.filePath("Tembrik/Velmor.ini"), QSettings::IniFormat);
            ini.setValue("ProgramStateRemember", 0);
            ini.setValue("MainWindowWidth", 1000);
        }
        TVelmorMainForm form;
        QVERIFY(!form.AutoSaveTimer.isActive());
        QCOMPARE(form.width(), 805);
        onNextModal([](QDialog *d) { pressKey(d, Qt::Key_Escape); });
        form.ProgramConfigSubMenuClick();
        QVERIFY(form.AutoSaveTimer.isActive());
        QCOMPARE(form.AutoSaveTimer.interval(), 300000);
    }

    void registryErrorWarnsOnce()
    {
        QTemporaryDir dir;
        useConfigFolder(dir.path());
        {
            QSettings ini(dir.filePath("Tembrik/Velmor.ini"), QSettings::IniFormat);
            ini.setValue("ProgramStateRemember", 1);
            // A value that is not a number for AutoSaveState makes the main window show a warning.
            ini.setValue("AutoSaveState", "tak");
        }
        QStringList warnings;
        // Records each warning's text followed by its help context, and answers 2 to every box.
        // The comparison below therefore shows exactly one warning, with context 0.
        setBoxInterceptor([&warnings](BoxKind kind, const QString &text, int context) {
            if (kind == BoxKind::Warning)
                warnings << text + QString::number(context);
            return 2;
        });
        {
            TVelmorMainForm form;
            QCOMPARE(warnings,
                     QStringList({QStringLiteral("Błąd dostępu do rejestru systemowego.0")}));
        }
        setBoxInterceptor(nullptr);
    }

    void closingIsRefusedWhileTheEditorIsOpen()
    {
        TVelmorMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // With EditorMode 11, close() is refused and the window stays visible. With 0, it closes.
        vc().EditorMode = 11;
        QVERIFY(!form.close());
        QVERIFY(form.isVisible());
        vc().EditorMode = 0;
        QVERIFY(form.close());
    }

    void infoWindows()
    {
        QList<QUrl> opened;
        // The opener records URLs instead of opening them. The three pictures each open
        // MakerWebPage, and the e-mail button adds a mailto link with the subject, which makes
        // four URLs. Return closes the about window with 2.
        VelmorLinks::setOpener([&opened](const QUrl &url) { opened << url; });
        TVelmorAboutForm about;
        QCOMPARE(about.windowTitle(), QStringLiteral("O programie"));
        QCOMPARE(VelmorHelp::ContextOf(about.HelpButton), 9500);
        for (QLabel *picture : {about.ProgramIcon, about.HalvekLogo, about.TembrikMini})
            QTest::mouseClick(picture, Qt::LeftButton);
        about.EmailButton->click();
        QCOMPARE(opened.size(), 4);
        QCOMPARE(opened.count(QUrl(VelmorLinks::MakerWebPage)), 3);
        QCOMPARE(opened.last().toDisplayString(),
                 "mailto:" + VelmorLinks::MakerEmail +
                     "?subject=Ocena ryzyka zawodowego na stanowisku pracy");
        onNextModal([](QDialog *d) { pressKey(d, Qt::Key_Return); });
        QCOMPARE(about.exec(), 2);

        TVelmorHistoryForm history;
        QCOMPARE(VelmorHelp::ContextOf(history.HelpButton), 0);
        // The change log holds 15 entries separated by "\n-----\n". The history window's help
        // button carries no context.
        QCOMPARE(TVelmorHistoryForm::ChangeLog().split("\n-----\n").size(), 15);
        onNextModal([](QDialog *d) { pressKey(d, Qt::Key_Escape); });
        QCOMPARE(history.exec(), 2);
        VelmorLinks::setOpener(nullptr);
    }
};

// QTEST_MAIN builds the QApplication that widgets need. The moc include is required because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestVelmorWindows)
#include "tst_velmorwindows.moc"
