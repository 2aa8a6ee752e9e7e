// The small dialogs of the project, department, workstation and employee commands: their Ok
// rules, their look and their template lists.
#include "FolderFiles.h"
#include "ProjectStore.h"
#include "TypedText.h"
#include "VelmorControlCode.h"
#include "VelmorCorectPersonCode.h"
#include "VelmorCorectPositionCode.h"
#include "VelmorCorectProjectCode.h"
#include "VelmorCorectSectionCode.h"
#include "VelmorHelp.h"
#include "VelmorMessageBox.h"
#include "VelmorNewPersonCode.h"
#include "VelmorNewPositionCode.h"
#include "VelmorNewProjectCode.h"
#include "VelmorNewSectionCode.h"
#include "VelmorOpenProjectCode.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace
{

// Builds a dialog from one of the nine kind strings used by the data rows. Any other string gives
// nullptr, which the tests dereference, so every row must use one of these kinds. The workstation
// correction form takes the record it edits, so it is given a default PositionRecord.
std::unique_ptr<VelmorNameDialog> makeDialog(const QString &kind)
{
    if (kind == "newProject")
        return std::make_unique<TVelmorNewProjectForm>();
    if (kind == "corectProject")
        return std::make_unique<TVelmorCorectProjectForm>();
    if (kind == "openProject")
        return std::make_unique<TVelmorOpenProjectForm>();
    if (kind == "newSection")
        return std::make_unique<TVelmorNewSectionForm>();
    if (kind == "corectSection")
        return std::make_unique<TVelmorCorectSectionForm>();
    if (kind == "newPosition")
        return std::make_unique<TVelmorNewPositionForm>();
    if (kind == "corectPosition")
        return std::make_unique<TVelmorCorectPositionForm>(PositionRecord());
    if (kind == "newPerson")
        return std::make_unique<TVelmorNewPersonForm>();
    if (kind == "corectPerson")
        return std::make_unique<TVelmorCorectPersonForm>();
    return nullptr;
}

// The edits of a dialog in tab order, and its template list when it has one.
QList<QLineEdit *> editsOf(VelmorNameDialog *d)
{
    // The open-project form matches none of these casts and gets an empty list. The edit loops of
    // the tests then do nothing for it, and look expects no maximum lengths for it.
    if (auto *x = qobject_cast<TVelmorNewProjectForm *>(d))
        return {x->NewEdit};
    if (auto *x = qobject_cast<TVelmorCorectProjectForm *>(d))
        return {x->CorectEdit};
    if (auto *x = qobject_cast<TVelmorNewSectionForm *>(d))
        return {x->NewEdit};
    if (auto *x = qobject_cast<TVelmorCorectSectionForm *>(d))
        return {x->CorectEdit};
    if (auto *x = qobject_cast<TVelmorNewPositionForm *>(d))
        return {x->NewEdit};
    if (auto *x = qobject_cast<TVelmorCorectPositionForm *>(d))
        return {x->CorectEdit};
    // The employee forms give two edits, first name then family name. This order matches the
    // texts, confirmed and maxLengths columns.
    if (auto *x = qobject_cast<TVelmorNewPersonForm *>(d))
        return {x->NameEdit, x->FamilyEdit};
    if (auto *x = qobject_cast<TVelmorCorectPersonForm *>(d))
        return {x->NameEdit, x->FamilyEdit};
    return {};
}

// Returns the combo box a dialog chooses from: the template list of the two workstation forms, or
// the project list of the open form. It returns null for every other form, and callers test for
// that before using the result.
QComboBox *listOf(VelmorNameDialog *d)
{
    if (auto *x = qobject_cast<TVelmorNewPositionForm *>(d))
        return x->NewComboBox;
    if (auto *x = qobject_cast<TVelmorCorectPositionForm *>(d))
        return x->CorectComboBox;
    if (auto *x = qobject_cast<TVelmorOpenProjectForm *>(d))
        return x->ProjectList;
    return nullptr;
}

} // namespace

// Every test builds its dialog through makeDialog and reaches its widgets through editsOf and
// listOf. The temporary program folder and the recorded warnings are shared by all tests in the
// run.
class TestProjectDialogs : public QObject
{
    Q_OBJECT
    QTemporaryDir program;
    // Each warning box the interceptor answers, stored as its text, a slash and its context
    // number. init empties it before every test function.
    QStringList warnings;

    // The temporary folder path with a trailing slash. It is the program folder passed to
    // StandardFolder.
    QString programFolder() const { return program.path() + QLatin1Char('/'); }

    // Creates the template folder for a number and saves its name there. A failing QVERIFY returns
    // from this helper only, so the calling test goes on.
    void makeStandard(qint32 number, const QString &name)
    {
        const QString folder = StandardFolder(programFolder(), number);
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(SaveStandardName(folder, name));
    }

private slots:
    void initTestCase()
    {
        // The program folder is redirected to the temporary folder before the program state is
        // reset.
        qputenv("VELMOR_PROGRAM_FOLDER", program.path().toUtf8());
        ResetProgramState();
        // Every message box is answered with 2 without being shown. Only warnings are recorded, so
        // tests can check which disk errors were reported and with which context.
        setBoxInterceptor([this](BoxKind kind, const QString &text, int context) {
            if (kind == BoxKind::Warning)
                warnings << text + QLatin1Char('/') + QString::number(context);
            return 2;
        });
        // This single template, number 100000, lets the workstation rows of okRules select index
        // 0. noTemplateNoWorkstation removes it and makes it again.
        makeStandard(100000, QStringLiteral("Spawacz"));
    }
    // Removes the interceptor set in initTestCase.
    void cleanupTestCase() { setBoxInterceptor(nullptr); }
    // Clears the warnings so each test sees only its own.
    void init() { warnings.clear(); }

    // Ok is enabled exactly when the names have text besides characters of code 32 or lower
    // at their ends and no control character but those at their ends, and a workstation needs a
    // template. A control character inside a name keeps Ok disabled and the dialog says why;
    // those at the ends go when the dialog is confirmed. The name a node gets loses its leading
    // spaces as well.
    void okRules_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("withTemplate");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("refusal");       // the line that says why, empty when none shows
        QTest::addColumn<QStringList>("confirmed"); // the edits once Ok is pressed
        QTest::addColumn<QString>("nodeName");

        // A null string that marks "nothing". A row with it in the refusal column expects no
        // refusal line, and one with it in the node name column skips the name check.
        const QString none;
        // The general refusal text of the single-edit dialogs. The employee rows below expect
        // texts that name which field is refused.
        const QString name = NameRefusalText;
        // The project forms have no list, so withTemplate is false and has no effect. They have no
        // name() either, so their node name stays empty.
        for (const char *d : {"newProject", "corectProject"}) {
            const QByteArray tag(d);
            // Fills the dialog, texts and withTemplate columns and returns the row, so the caller
            // can stream the last four columns onto it.
            auto row = [&](const char *what, const QString &text) -> QTestData & {
                return QTest::newRow(tag + ' ' + what) << d << QStringList{text} << false;
            };
            row("empty", "") << false << none << QStringList() << none;
            row("blanks", "  \t ") << false << none << QStringList() << none;
            // Every character here has a code of 32 or lower, the inner space included, so all
            // count as ends. The name has no text, Ok stays disabled and no refusal shows.
            row("low codes", "\x01 \x1f") << false << none << QStringList() << none;
            // Plain spaces at the ends are not removed from a project name when it is confirmed.
            row("padded", "  Zakład  ") << true << none << QStringList{"  Zakład  "} << none;
            row("CR LF after", "Zakład\r\n") << true << none << QStringList{"Zakład"} << none;
            // The tabs at both ends go and the spaces stay, so " \tZakład \t" is confirmed as "
            // Zakład ".
            row("blank and TAB around", " \tZakład \t")
                << true << none << QStringList{" Zakład "} << none;
            row("inner TAB", "Zakład\tA") << false << name << QStringList() << none;
            // The trailing CR LF alone would be accepted and removed, but the inner one keeps Ok
            // disabled.
            row("inner line break, CR LF after", "Zakład\r\nA\r\n")
                << false << name << QStringList() << none;
        }
        // Section and workstation forms get a template selected, and their name() is compared with
        // the node name column.
        for (const char *d : {"newSection", "corectSection", "newPosition", "corectPosition"}) {
            const QByteArray tag(d);
            auto row = [&](const char *what, const QString &text) -> QTestData & {
                return QTest::newRow(tag + ' ' + what) << d << QStringList{text} << true;
            };
            row("empty", "") << false << none << QStringList() << none;
            row("blanks", "   ") << false << none << QStringList() << none;
            row("name", "Magazyn") << true << none << QStringList{"Magazyn"} << "Magazyn";
            // The edit keeps both ends, but the node name loses only its leading blanks: "
            // Magazyn " gives "Magazyn ".
            row("leading blanks", "  Magazyn ")
                << true << none << QStringList{"  Magazyn "} << "Magazyn ";
            // A leading tab is a control character at an end, so both the edit and the node name
            // lose it.
            row("leading TAB", "\tMagazyn") << true << none << QStringList{"Magazyn"} << "Magazyn";
            row("LF after", "Magazyn\n") << true << none << QStringList{"Magazyn"} << "Magazyn";
            row("CR LF after", "Magazyn\r\n")
                << true << none << QStringList{"Magazyn"} << "Magazyn";
            row("inner TAB", "Mag\tazyn") << false << name << QStringList() << none;
            row("line break", "Mag\nazyn") << false << name << QStringList() << none;
            // The literal is split because the hex escape would otherwise also take the following
            // 'a' as a digit. Code 0x7f is above 32, yet inside a name it still refuses.
            row("other control", "Mag\x7f"
                                 "azyn")
                << false << name << QStringList() << none;
        }
        // The name is valid but no template is selected, because the list index becomes -1, so Ok
        // stays disabled with no refusal line.
        for (const char *d : {"newPosition", "corectPosition"})
            QTest::newRow(QByteArray(d) + " no template")
                << d << QStringList{"Spawacz"} << false << false << none << QStringList() << none;
        // The employee forms have no list. Both fields must have text for Ok to be enabled.
        for (const char *d : {"newPerson", "corectPerson"}) {
            const QByteArray tag(d);
            auto row = [&](const char *what, const QString &first,
                           const QString &family) -> QTestData & {
                return QTest::newRow(tag + ' ' + what) << d << QStringList{first, family} << false;
            };
            row("both", "Jan", "Kowalski")
                << true << none << QStringList{"Jan", "Kowalski"} << none;
            // Employee names lose their leading spaces on confirmation but keep trailing ones,
            // unlike the project names above.
            row("padded", " Jan ", " Kowalski")
                << true << none << QStringList{"Jan ", "Kowalski"} << none;
            // A trailing TAB and a trailing CR LF, as left by pasting cells, are removed on
            // confirmation.
            row("pasted cells", "Jan\t", "Kowalski\r\n")
                << true << none << QStringList{"Jan", "Kowalski"} << none;
            row("no first", " ", "Kowalski") << false << none << QStringList() << none;
            row("no family", "Jan", "\t") << false << none << QStringList() << none;
            row("neither", "", "") << false << none << QStringList() << none;
            row("TAB inside the first", "Jan\tMaria", "Kowalski")
                << false << "Imię nie może zawierać tabulatora ani podziału wiersza."
                << QStringList() << none;
            row("line break inside the family", "Jan", "Kowalski\r\nNowak\r\n")
                << false << "Nazwisko nie może zawierać tabulatora ani podziału wiersza."
                << QStringList() << none;
            // When both fields hold an inner control character, one combined text replaces the two
            // single-field texts.
            row("both with one inside", "Jan\tMaria", "Kowalski\nNowak")
                << false << "Imię i nazwisko nie mogą zawierać tabulatora ani podziału wiersza."
                << QStringList() << none;
        }
    }
    void okRules()
    {
        QFETCH(QString, dialog);
        QFETCH(QStringList, texts);
        QFETCH(bool, withTemplate);
        QFETCH(bool, ok);
        QFETCH(QString, refusal);
        QFETCH(QStringList, confirmed);
        QFETCH(QString, nodeName);

        std::unique_ptr<VelmorNameDialog> d = makeDialog(dialog);
        const QList<QLineEdit *> edits = editsOf(d.get());
        // Guards the indexing below. A dialog whose edit count differs from its texts fails here.
        QCOMPARE(edits.size(), texts.size());
        bool okEnabled = false;
        QString refusalShown, name;
        // This runs once exec has started its loop and shown the dialog. It sets the template and
        // the texts, reads the state, then presses Ok or Cancel, which ends exec. Without this,
        // exec would wait for a user.
        QTimer::singleShot(0, d.get(), [&] {
            // The template is chosen before the texts are set, so the Ok state read below reflects
            // both. Index -1 leaves no template selected.
            if (QComboBox *list = listOf(d.get()))
                list->setCurrentIndex(withTemplate ? 0 : -1);
            for (int i = 0; i < edits.size(); ++i)
                edits[i]->setText(texts[i]);
            // Read right after setText, so the Ok state must follow the text without waiting for
            // the event loop.
            okEnabled = d->OkButton->isEnabled();
            // The refusal text is recorded only while the line is visible, so rows without a
            // refusal compare an empty string.
            if (d->RefusalLabel->isVisible())
                refusalShown = d->RefusalLabel->text();
            // Only the section and workstation forms are asked for a node name. For the others
            // name stays empty, which matches rows whose node name is none.
            if (auto *x = qobject_cast<TVelmorNewSectionForm *>(d.get()))
                name = x->name();
            else if (auto *x = qobject_cast<TVelmorCorectSectionForm *>(d.get()))
                name = x->name();
            else if (auto *x = qobject_cast<TVelmorNewPositionForm *>(d.get()))
                name = x->name();
            else if (auto *x = qobject_cast<TVelmorCorectPositionForm *>(d.get()))
                name = x->name();
            (okEnabled ? d->OkButton : d->CancelButton)->click();
        });
        const int result = d->exec();
        // exec gives 1 after Ok and 2 after Cancel.
        QCOMPARE(result, okEnabled ? 1 : 2);
        QCOMPARE(okEnabled, ok);
        QCOMPARE(refusalShown, refusal);
        // Rows with an empty node name do not check it.
        if (!nodeName.isEmpty())
            QCOMPARE(name, nodeName);
        // Refused rows stop here, because Ok was never pressed.
        if (!ok)
            return;
        // Confirmed, the edits hold the names as the commands store them.
        QStringList held;
        // Read after exec, so the edits show the end characters removed by the confirmation.
        for (QLineEdit *edit : edits)
            held << edit->text();
        QCOMPARE(held, confirmed);
    }

    // The line that says why a name is refused stands whole between the fields and the
    // buttons, overlapping nothing; a dialog without room for it grows while it shows, and
    // takes its own size again once the name is mended.
    void refusalLineFits_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QSize>("size"); // while the line shows
        // The project and department forms already have room for the line, so they keep their
        // designed 93.
        QTest::newRow("new project") << "newProject" << QSize(392, 93);
        QTest::newRow("correct project") << "corectProject" << QSize(392, 93);
        QTest::newRow("new department") << "newSection" << QSize(392, 93);
        QTest::newRow("correct department") << "corectSection" << QSize(392, 93);
        // The new workstation form is designed 117 high and grows by 7 to 124 while the line
        // shows.
        QTest::newRow("new workstation") << "newPosition" << QSize(392, 117 + 7);
        // The workstation correction form is designed 123 high, so it keeps its size, as the
        // employee forms do.
        QTest::newRow("correct workstation") << "corectPosition" << QSize(392, 123);
        QTest::newRow("new employee") << "newPerson" << QSize(392, 123);
        QTest::newRow("correct employee") << "corectPerson" << QSize(392, 123);
    }
    void refusalLineFits()
    {
        QFETCH(QString, dialog);
        QFETCH(QSize, size);
        std::unique_ptr<VelmorNameDialog> d = makeDialog(dialog);
        d->show();
        // Waiting for the window to be exposed lets the layout settle before the designed size and
        // the button position are read.
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        const QSize designed = d->size();
        const int buttonsY = d->OkButton->y();
        const QList<QLineEdit *> edits = editsOf(d.get());
        // The inner tab refuses every edit. On the employee forms, both fields refused give the
        // longest, combined text.
        for (QLineEdit *edit : edits)
            pasteText(edit, QStringLiteral("Kowalski\tNowak\r\n"));
        QVERIFY(d->RefusalLabel->isVisible());
        QCOMPARE(d->size(), size);
        const QRect line = d->RefusalLabel->geometry();
        // A width hint no larger than the label's width means the text is not cut. On failure the
        // message shows the text.
        QVERIFY2(d->RefusalLabel->sizeHint().width() <= line.width(),
                 qPrintable(d->RefusalLabel->text()));
        QVERIFY(d->RefusalLabel->sizeHint().height() <= line.height());
        QVERIFY(d->rect().contains(line));
        // Only visible direct children are checked. Deeper widgets have geometry in their parents'
        // coordinates, which cannot be compared with the line's rectangle.
        for (QWidget *w : d->findChildren<QWidget *>()) {
            if (w == static_cast<QWidget *>(d->RefusalLabel) || !w->isVisible() ||
                w->parentWidget() != d.get())
                continue;
            QVERIFY2(!w->geometry().intersects(line), qPrintable(w->metaObject()->className()));
        }
        // The buttons keep their distance from the bottom edge.
        QCOMPARE(d->OkButton->y(), buttonsY + d->height() - designed.height());

        // A CR LF only at the end is allowed, so every edit is mended and the line hides.
        for (QLineEdit *edit : edits)
            edit->setText(QStringLiteral("Kowalski\r\n"));
        QVERIFY(!d->RefusalLabel->isVisible());
        // The dialog returns exactly to the size read before the refusal, 117 in the case of the
        // new workstation.
        QCOMPARE(d->size(), designed);
        QCOMPARE(d->OkButton->y(), buttonsY);
        d->hide();
    }

    // A character the stored code page lacks does not enter a name, typed or pasted; Polish
    // letters do, and the cursor stays after what was kept.
    void namesKeepToTheCodePage_data()
    {
        QTest::addColumn<QString>("dialog");
        // The open-project form is left out because it has no edits, which the test checks to be
        // non-empty.
        for (const char *kind : {"newProject", "corectProject", "newSection", "corectSection",
                                 "newPosition", "corectPosition", "newPerson", "corectPerson"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void namesKeepToTheCodePage()
    {
        QFETCH(QString, dialog);
        std::unique_ptr<VelmorNameDialog> d = makeDialog(dialog);
        d->show();
        const QList<QLineEdit *> edits = editsOf(d.get());
        QVERIFY(!edits.isEmpty());
        for (QLineEdit *edit : edits) {
            // Each step starts from an empty edit, so the texts compared are only what was kept.
            edit->clear();
            // The ñ and the arrow are dropped on typing, leaving "Muoz".
            typeText(edit, QStringLiteral("Muñoz→"));
            QCOMPARE(edit->text(), QStringLiteral("Muoz"));
            edit->clear();
            // The ñ and the arrow are dropped and the Polish letters are kept. This gives "Muoz
            // Łódź", 9 characters, with the cursor after the last one.
            pasteText(edit, QStringLiteral("Muñoz→ Łódź"));
            QCOMPARE(edit->text(), QStringLiteral("Muoz Łódź"));
            QCOMPARE(edit->cursorPosition(), 9);
            // With the cursor between "Mu" and "oz", a paste that keeps only its x puts the cursor
            // at 3, just after the x.
            edit->setCursorPosition(2);
            pasteText(edit, QStringLiteral("ñ→x"));
            QCOMPARE(edit->text(), QStringLiteral("Muxoz Łódź"));
            QCOMPARE(edit->cursorPosition(), 3);
            // The ż is inserted at position 3. The character outside the Basic Multilingual Plane,
            // two UTF-16 units, is dropped whole.
            typeText(edit, QStringLiteral("ż\U0001F600"));
            QCOMPARE(edit->text(), QStringLiteral("Muxżoz Łódź"));
        }
        d->hide();
    }

    void look_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("context");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("buttonsY");
        // The three tooltip texts go in the order Ok, Cancel, Help.
        QTest::addColumn<QStringList>("hints"); // Ok, Cancel, Help
        QTest::addColumn<QList<int>>("maxLengths");

        // Two Help tooltip texts are expected, and each row names the one its dialog carries.
        const QString help = "Uruchamia system pomocy";
        const QString help2 = "Uruchami system pomocy";
        // The columns are caption, help context, designed size, the y of the buttons, tooltips and
        // edit length limits. In a 93-high dialog the buttons start 37 above the bottom edge.
        QTest::newRow("new project") << "newProject"
                                     << "Nowy projekt" << 8120 << QSize(392, 93) << 56
                                     << QStringList{"Zatwierdza utworzenie nowego projektu",
                                                    "Rezygnuje z utworzenia nowego projektu", help}
                                     << QList<int>{64};
        QTest::newRow("correct project")
            << "corectProject"
            << "Korekta projektu" << 8140 << QSize(392, 93) << 56
            << QStringList{"Zatwierdza korektę projektu", "Rezygnuje z korekty projektu", help2}
            << QList<int>{64};
        // The open form has no edits, so no length limits are listed.
        QTest::newRow("open project")
            << "openProject"
            << "Otwórz projekt" << 8130 << QSize(392, 93) << 56
            << QStringList{"Zatwierdza otwarcie projektu", "Rezygnuje z otwarcia projektu", help}
            << QList<int>{};
        QTest::newRow("new department") << "newSection"
                                        << "Nowy dział" << 8160 << QSize(392, 93) << 56
                                        << QStringList{"Zatwierdza utworzenie nowego działu",
                                                       "Rezygnuje z utworzenia nowego działu", help}
                                        << QList<int>{64};
        QTest::newRow("correct department")
            << "corectSection"
            << "Korekta działu" << 8170 << QSize(392, 93) << 56
            << QStringList{"Zatwierdza korektę działu", "Rezygnuje z korekty działu", help}
            << QList<int>{64};
        // The new workstation form is 24 taller than the project forms, with its buttons moved
        // down by the same 24, to y 80.
        QTest::newRow("new workstation")
            << "newPosition"
            << "Nowe stanowisko" << 8190 << QSize(392, 117) << 80
            << QStringList{"Zatwierdza utworzenie nowego stanowiska",
                           "Rezygnuje z utworzenia nowego stanowiska", help}
            << QList<int>{64};
        QTest::newRow("correct workstation")
            << "corectPosition"
            << "Korekta stanowiska" << 8200 << QSize(392, 123) << 88
            << QStringList{"Zatwierdza korektę stanowiska", "Rezygnuje z korekty stanowiska", help2}
            << QList<int>{64};
        // Each employee name field is limited to 32 characters, half the 64 of the single-name
        // forms.
        QTest::newRow("new employee")
            << "newPerson"
            << "Nowy pracownik" << 8220 << QSize(392, 123) << 88
            << QStringList{"Zatwierdza nowego pracownika", "Rezygnuje z nowego pracownika", help}
            << QList<int>{32, 32};
        QTest::newRow("correct employee")
            << "corectPerson"
            << "Korekta pracownika" << 8230 << QSize(392, 123) << 88
            << QStringList{"Zatwierdza korektę pracownika", "Rezygnuje z korekty pracownika", help}
            << QList<int>{32, 32};
    }
    void look()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, caption);
        QFETCH(int, context);
        QFETCH(QSize, size);
        QFETCH(int, buttonsY);
        QFETCH(QStringList, hints);
        QFETCH(QList<int>, maxLengths);

        std::unique_ptr<VelmorNameDialog> d = makeDialog(dialog);
        // These are checked before the dialog is shown, so the designed size is compared.
        QCOMPARE(d->windowTitle(), caption);
        QCOMPARE(d->size(), size);
        QCOMPARE(d->helpContext(), context);
        const QList<QPushButton *> buttons{d->OkButton, d->CancelButton, d->HelpButton};
        // Ok at x 224, Cancel 80 to its right at 304, and Help at the left edge, all 75 by 25 at
        // the row's y.
        const QList<int> xs{224, 304, 8};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(buttons[i]->geometry(), QRect(xs[i], buttonsY, 75, 25));
            QCOMPARE(buttons[i]->toolTip(), hints[i]);
            QCOMPARE(VelmorHelp::ContextOf(buttons[i]), context);
        }
        QCOMPARE(d->OkButton->text(), QStringLiteral("Ok"));
        QVERIFY(d->OkButton->isDefault());
        QCOMPARE(d->CancelButton->text(), QStringLiteral("Anuluj"));
        QCOMPARE(d->HelpButton->text(), QStringLiteral("Pomoc"));

        // Tab order: the edits, the list, Ok, Cancel, Help.
        QList<QWidget *> order;
        for (QLineEdit *e : editsOf(d.get()))
            order << e;
        if (QComboBox *list = listOf(d.get()))
            order << list;
        order << d->OkButton << d->CancelButton << d->HelpButton;
        // Widgets without tab focus, such as labels, are skipped. Each listed widget must
        // therefore be followed by the next one in the list among the widgets reachable with Tab.
        for (int i = 0; i + 1 < order.size(); ++i) {
            QWidget *next = order[i]->nextInFocusChain();
            while (!(next->focusPolicy() & Qt::TabFocus))
                next = next->nextInFocusChain();
            QCOMPARE(next, order[i + 1]);
        }
        // Every widget the user can tab to carries the dialog's help context.
        for (QWidget *w : order)
            QCOMPARE(VelmorHelp::ContextOf(w), context);
        const QList<QLineEdit *> edits = editsOf(d.get());
        QCOMPARE(edits.size(), maxLengths.size());
        for (int i = 0; i < edits.size(); ++i)
            QCOMPARE(edits[i]->maxLength(), maxLengths[i]);

        // Escape cancels with result 2, Ok confirms with 1.
        QTimer::singleShot(0, d.get(), [&d] { QTest::keyClick(d.get(), Qt::Key_Escape); });
        // This is the same dialog object. After the Escape run it can be executed again.
        QCOMPARE(d->exec(), 2);
        // Ok is enabled by hand because nothing was entered and nothing chosen, so every form
        // would otherwise keep it disabled.
        QTimer::singleShot(0, d.get(), [&d] {
            d->OkButton->setEnabled(true);
            d->OkButton->click();
        });
        QCOMPARE(d->exec(), 1);
    }

    // The open dialog lists every record in record order; a project without a name cannot be
    // chosen. A missing list is created empty.
    void openDialogList()
    {
        // The project list file in the program folder. It is removed first so the first form finds
        // no list.
        const QString list = programFolder() + "Velmor.prj";
        QFile::remove(list);
        {
            // This form lives in its own block, so it is destroyed before the list file is written
            // below.
            TVelmorOpenProjectForm d;
            d.show();
            QCOMPARE(d.ProjectList->count(), 0);
            QVERIFY(!d.OkButton->isEnabled());
            // Opening with no list file creates it. With no records, the list is empty and Ok
            // disabled.
            QVERIFY(QFileInfo::exists(list));
        }
        QByteArray bytes;
        // The four records hold a duplicate and a blank name. Alfa stays at index 2, so the list
        // is in record order, not sorted.
        for (const QString &name : {QStringLiteral("Beta"), QStringLiteral(" "),
                                    QStringLiteral("Alfa"), QStringLiteral("Beta")}) {
            ProjectRecord record;
            record.setName(name);
            // The records are stored back to back, each as its own bytes.
            bytes += record.bytes();
        }
        {
            QFile f(list);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        TVelmorOpenProjectForm d;
        d.show();
        QCOMPARE(d.ProjectList->count(), 4);
        QCOMPARE(d.ProjectList->itemText(2), QStringLiteral("Alfa"));
        // No project is selected at first, so Ok starts disabled.
        QCOMPARE(d.ProjectList->currentIndex(), -1);
        QVERIFY(!d.OkButton->isEnabled());
        // Index 1 holds the record named with a blank only, which cannot be chosen.
        d.ProjectList->setCurrentIndex(1);
        QVERIFY(!d.OkButton->isEnabled());
        // The second Beta is a duplicate yet can be chosen. Duplicates are neither merged nor
        // refused.
        d.ProjectList->setCurrentIndex(3);
        QVERIFY(d.OkButton->isEnabled());
        // Reading the list raised no warning box.
        QVERIFY(warnings.isEmpty());
        QFile::remove(list);
    }

    // The workstation dialogs list the template folders themselves: a folder without
    // Standard.cfg is listed with an empty name and gets an empty Standard.cfg; a Standard.cfg
    // that cannot be read is reported and the listing goes on.
    void templateLists()
    {
        // A template folder with no Standard.cfg inside.
        const QString bare = StandardFolder(programFolder(), 4);
        QVERIFY(QDir().mkpath(bare));
        const QString broken = StandardFolder(programFolder(), 100007);
        // Creating a directory named Standard.cfg makes the name exist but leaves it unreadable as
        // a file.
        QVERIFY(QDir().mkpath(broken + "/Standard.cfg"));
        makeStandard(100001, QStringLiteral("Ślusarz"));
        makeStandard(100002, QStringLiteral("Tokarz"));
        {
            TVelmorNewPositionForm d;
            d.show();
            QStringList items;
            // Each item is shown as its text, a #, and its data, which holds the template number.
            for (int i = 0; i < d.NewComboBox->count(); ++i)
                items << d.NewComboBox->itemText(i) + QLatin1Char('#') +
                             d.NewComboBox->itemData(i).toString();
            // The two unnamed folders come before 100000, so the order is not by number alone. The
            // unreadable folder is still listed.
            QCOMPARE(items, QStringList({"#4", "#100007", "Spawacz#100000", "Ślusarz#100001",
                                         "Tokarz#100002"}));
            // The first item is selected even when it has no name.
            QCOMPARE(d.NewComboBox->currentIndex(), 0);
            // Exactly one warning, for the unreadable Standard.cfg, with context 0.
            QCOMPARE(warnings, QStringList{DiskErrorText + "/0"});
            QVERIFY(QFileInfo(bare + "/Standard.cfg").isFile());
            QCOMPARE(QFileInfo(bare + "/Standard.cfg").size(), 0);
        }
        warnings.clear();
        // The unreadable folder is removed so that the correction form below lists without a
        // warning.
        QVERIFY(QDir(broken).removeRecursively());
        {
            PositionRecord record;
            record.setName(QStringLiteral("Ślusarz narzędziowy"));
            record.setStandardNumber(100002);
            // The record's template number, 100002, selects the Tokarz entry, and standardNumber
            // reports the same number back.
            TVelmorCorectPositionForm d(record);
            d.show();
            QCOMPARE(d.CorectEdit->text(), QStringLiteral("Ślusarz narzędziowy"));
            QCOMPARE(d.CorectComboBox->currentText(), QStringLiteral("Tokarz"));
            QCOMPARE(d.standardNumber(), 100002);
            // The record has both a name and a template, so Ok is enabled at once.
            QVERIFY(d.OkButton->isEnabled());
            QVERIFY(warnings.isEmpty());
        }
        // The 100000 template made in initTestCase is left in place for the next test.
        QVERIFY(QDir(bare).removeRecursively());
        QVERIFY(QDir(StandardFolder(programFolder(), 100001)).removeRecursively());
        QVERIFY(QDir(StandardFolder(programFolder(), 100002)).removeRecursively());
    }

    // With the only template removed, the list is empty and even a valid name leaves Ok disabled.
    // The template is made again at the end to restore the state from initTestCase.
    void noTemplateNoWorkstation()
    {
        QVERIFY(QDir(StandardFolder(programFolder(), 100000)).removeRecursively());
        TVelmorNewPositionForm d;
        d.show();
        QCOMPARE(d.NewComboBox->count(), 0);
        d.NewEdit->setText(QStringLiteral("Spawacz"));
        QVERIFY(!d.OkButton->isEnabled());
        makeStandard(100000, QStringLiteral("Spawacz"));
    }
};

QTEST_MAIN(TestProjectDialogs)
#include "tst_projectdialogs.moc"
