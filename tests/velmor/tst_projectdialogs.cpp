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
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace
{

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
    if (auto *x = qobject_cast<TVelmorNewPersonForm *>(d))
        return {x->NameEdit, x->FamilyEdit};
    if (auto *x = qobject_cast<TVelmorCorectPersonForm *>(d))
        return {x->NameEdit, x->FamilyEdit};
    return {};
}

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

class TestProjectDialogs : public QObject
{
    Q_OBJECT
    QTemporaryDir program;
    QStringList warnings;

    QString programFolder() const { return program.path() + QLatin1Char('/'); }

    void makeStandard(qint32 number, const QString &name)
    {
        const QString folder = StandardFolder(programFolder(), number);
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(SaveStandardName(folder, name));
    }

private slots:
    void initTestCase()
    {
        qputenv("VELMOR_PROGRAM_FOLDER", program.path().toUtf8());
        ResetProgramState();
        setBoxInterceptor([this](BoxKind kind, const QString &text, int context) {
            if (kind == BoxKind::Warning)
                warnings << text + QLatin1Char('/') + QString::number(context);
            return 2;
        });
        makeStandard(100000, QStringLiteral("Spawacz"));
    }
    void cleanupTestCase() { setBoxInterceptor(nullptr); }
    void init() { warnings.clear(); }

    // Ok is enabled exactly when the names have text besides characters of code 32 or lower
    // at their ends and no control character, and a workstation needs a template. The name a
    // node gets loses its leading spaces.
    void okRules_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("withTemplate");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("nodeName");

        const QString none;
        for (const char *d : {"newProject", "corectProject"}) {
            const QByteArray tag(d);
            QTest::newRow(tag + " empty") << d << QStringList{""} << false << false << none;
            QTest::newRow(tag + " blanks") << d << QStringList{"  \t "} << false << false << none;
            QTest::newRow(tag + " low codes")
                << d << QStringList{"\x01 \x1f"} << false << false << none;
            QTest::newRow(tag + " padded")
                << d << QStringList{"  Zakład  "} << false << true << none;
            QTest::newRow(tag + " inner TAB")
                << d << QStringList{"Zakład\tA"} << false << false << none;
        }
        for (const char *d : {"newSection", "corectSection", "newPosition", "corectPosition"}) {
            const QByteArray tag(d);
            QTest::newRow(tag + " empty") << d << QStringList{""} << true << false << none;
            QTest::newRow(tag + " blanks") << d << QStringList{"   "} << true << false << none;
            QTest::newRow(tag + " name")
                << d << QStringList{"Magazyn"} << true << true << "Magazyn";
            QTest::newRow(tag + " leading blanks")
                << d << QStringList{"  Magazyn "} << true << true << "Magazyn ";
            QTest::newRow(tag + " leading TAB")
                << d << QStringList{"\tMagazyn"} << true << false << none;
            QTest::newRow(tag + " inner TAB")
                << d << QStringList{"Mag\tazyn"} << true << false << none;
            QTest::newRow(tag + " line break")
                << d << QStringList{"Mag\nazyn"} << true << false << none;
            QTest::newRow(tag + " other control")
                << d << QStringList{"Mag\x7f"} << true << false << none;
        }
        for (const char *d : {"newPosition", "corectPosition"})
            QTest::newRow(QByteArray(d) + " no template")
                << d << QStringList{"Spawacz"} << false << false << none;
        for (const char *d : {"newPerson", "corectPerson"}) {
            const QByteArray tag(d);
            QTest::newRow(tag + " both")
                << d << QStringList{"Jan", "Kowalski"} << false << true << none;
            QTest::newRow(tag + " padded")
                << d << QStringList{" Jan ", " Kowalski"} << false << true << none;
            QTest::newRow(tag + " no first")
                << d << QStringList{" ", "Kowalski"} << false << false << none;
            QTest::newRow(tag + " no family")
                << d << QStringList{"Jan", "\t"} << false << false << none;
            QTest::newRow(tag + " neither") << d << QStringList{"", ""} << false << false << none;
        }
    }
    void okRules()
    {
        QFETCH(QString, dialog);
        QFETCH(QStringList, texts);
        QFETCH(bool, withTemplate);
        QFETCH(bool, ok);
        QFETCH(QString, nodeName);

        std::unique_ptr<VelmorNameDialog> d = makeDialog(dialog);
        d->show();
        const QList<QLineEdit *> edits = editsOf(d.get());
        QCOMPARE(edits.size(), texts.size());
        if (QComboBox *list = listOf(d.get()))
            list->setCurrentIndex(withTemplate ? 0 : -1);
        for (int i = 0; i < edits.size(); ++i)
            edits[i]->setText(texts[i]);
        QCOMPARE(d->OkButton->isEnabled(), ok);
        if (!nodeName.isEmpty()) {
            QString name;
            if (auto *x = qobject_cast<TVelmorNewSectionForm *>(d.get()))
                name = x->name();
            else if (auto *x = qobject_cast<TVelmorCorectSectionForm *>(d.get()))
                name = x->name();
            else if (auto *x = qobject_cast<TVelmorNewPositionForm *>(d.get()))
                name = x->name();
            else if (auto *x = qobject_cast<TVelmorCorectPositionForm *>(d.get()))
                name = x->name();
            QCOMPARE(name, nodeName);
        }
        d->hide();
    }

    // A character the stored code page lacks does not enter a name, typed or pasted; Polish
    // letters do, and the cursor stays after what was kept.
    void namesKeepToTheCodePage_data()
    {
        QTest::addColumn<QString>("dialog");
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
            edit->clear();
            typeText(edit, QStringLiteral("Muñoz→"));
            QCOMPARE(edit->text(), QStringLiteral("Muoz"));
            edit->clear();
            pasteText(edit, QStringLiteral("Muñoz→ Łódź"));
            QCOMPARE(edit->text(), QStringLiteral("Muoz Łódź"));
            QCOMPARE(edit->cursorPosition(), 9);
            edit->setCursorPosition(2);
            pasteText(edit, QStringLiteral("ñ→x"));
            QCOMPARE(edit->text(), QStringLiteral("Muxoz Łódź"));
            QCOMPARE(edit->cursorPosition(), 3);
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
        QTest::addColumn<QStringList>("hints"); // Ok, Cancel, Help
        QTest::addColumn<QList<int>>("maxLengths");

        const QString help = "Uruchamia system pomocy";
        const QString help2 = "Uruchami system pomocy";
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
        QCOMPARE(d->windowTitle(), caption);
        QCOMPARE(d->size(), size);
        QCOMPARE(d->helpContext(), context);
        const QList<QPushButton *> buttons{d->OkButton, d->CancelButton, d->HelpButton};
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
        for (int i = 0; i + 1 < order.size(); ++i) {
            QWidget *next = order[i]->nextInFocusChain();
            while (!(next->focusPolicy() & Qt::TabFocus))
                next = next->nextInFocusChain();
            QCOMPARE(next, order[i + 1]);
        }
        for (QWidget *w : order)
            QCOMPARE(VelmorHelp::ContextOf(w), context);
        const QList<QLineEdit *> edits = editsOf(d.get());
        QCOMPARE(edits.size(), maxLengths.size());
        for (int i = 0; i < edits.size(); ++i)
            QCOMPARE(edits[i]->maxLength(), maxLengths[i]);

        // Escape cancels with result 2, Ok confirms with 1.
        QTimer::singleShot(0, d.get(), [&d] { QTest::keyClick(d.get(), Qt::Key_Escape); });
        QCOMPARE(d->exec(), 2);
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
        const QString list = programFolder() + "Velmor.prj";
        QFile::remove(list);
        {
            TVelmorOpenProjectForm d;
            d.show();
            QCOMPARE(d.ProjectList->count(), 0);
            QVERIFY(!d.OkButton->isEnabled());
            QVERIFY(QFileInfo::exists(list));
        }
        QByteArray bytes;
        for (const QString &name : {QStringLiteral("Beta"), QStringLiteral(" "),
                                    QStringLiteral("Alfa"), QStringLiteral("Beta")}) {
            ProjectRecord record;
            record.setName(name);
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
        QCOMPARE(d.ProjectList->currentIndex(), -1);
        QVERIFY(!d.OkButton->isEnabled());
        d.ProjectList->setCurrentIndex(1);
        QVERIFY(!d.OkButton->isEnabled());
        d.ProjectList->setCurrentIndex(3);
        QVERIFY(d.OkButton->isEnabled());
        QVERIFY(warnings.isEmpty());
        QFile::remove(list);
    }

    // The workstation dialogs list the template folders themselves: a folder without
    // Standard.cfg is listed with an empty name and gets an empty Standard.cfg; a Standard.cfg
    // that cannot be read is reported and the listing goes on.
    void templateLists()
    {
        const QString bare = StandardFolder(programFolder(), 4);
        QVERIFY(QDir().mkpath(bare));
        const QString broken = StandardFolder(programFolder(), 100007);
        QVERIFY(QDir().mkpath(broken + "/Standard.cfg"));
        makeStandard(100001, QStringLiteral("Ślusarz"));
        makeStandard(100002, QStringLiteral("Tokarz"));
        {
            TVelmorNewPositionForm d;
            d.show();
            QStringList items;
            for (int i = 0; i < d.NewComboBox->count(); ++i)
                items << d.NewComboBox->itemText(i) + QLatin1Char('#') +
                             d.NewComboBox->itemData(i).toString();
            QCOMPARE(items, QStringList({"#4", "#100007", "Spawacz#100000", "Ślusarz#100001",
                                         "Tokarz#100002"}));
            QCOMPARE(d.NewComboBox->currentIndex(), 0);
            QCOMPARE(warnings, QStringList{DiskErrorText + "/0"});
            QVERIFY(QFileInfo(bare + "/Standard.cfg").isFile());
            QCOMPARE(QFileInfo(bare + "/Standard.cfg").size(), 0);
        }
        warnings.clear();
        QVERIFY(QDir(broken).removeRecursively());
        {
            PositionRecord record;
            record.setName(QStringLiteral("Ślusarz narzędziowy"));
            record.setStandardNumber(100002);
            TVelmorCorectPositionForm d(record);
            d.show();
            QCOMPARE(d.CorectEdit->text(), QStringLiteral("Ślusarz narzędziowy"));
            QCOMPARE(d.CorectComboBox->currentText(), QStringLiteral("Tokarz"));
            QCOMPARE(d.standardNumber(), 100002);
            QVERIFY(d.OkButton->isEnabled());
            QVERIFY(warnings.isEmpty());
        }
        QVERIFY(QDir(bare).removeRecursively());
        QVERIFY(QDir(StandardFolder(programFolder(), 100001)).removeRecursively());
        QVERIFY(QDir(StandardFolder(programFolder(), 100002)).removeRecursively());
    }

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
