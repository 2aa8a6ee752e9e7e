/*
 * Drives the assessment and template editor end to end through the main form. It covers the page
 * flow for each mode, the Ok rule, name handling, code-page filtering of typed text, and what Ok,
 * Cancel and the delete commands leave on disk. init calls startWith, which points the program
 * folder and settings at fresh temporary folders, installs a box interceptor, builds the main form
 * and calls buildStore to write the fixture store. The interceptor records each message box into
 * boxes and answers decisions with decisionAnswer. open enters a mode through the same commands
 * the menus trigger. Disk effects are checked by comparing snapshot maps taken before and after.
 */
#include "EditorRichEdit.h"
#include "FolderFiles.h"
#include "ModalWindows.h"
#include "ProjectStore.h"
#include "TypedText.h"
#include "VelmorControlCode.h"
#include "VelmorEditorCode.h"
#include "VelmorEditorDates.h"
#include "VelmorEditorFrame.h"
#include "VelmorFont.h"
#include "VelmorMainCode.h"
#include "VelmorMessageBox.h"
#include "VelmorPageAcquaintance.h"
#include "VelmorPageDescription.h"
#include "VelmorPageMenaces.h"
#include "VelmorPagePlan.h"
#include "VelmorPagePreparation.h"
#include "VelmorPageRequirements.h"
#include "VelmorPrintOptions.h"
#include "WrappedGrid.h"

#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace
{

constexpr qint32 TemplateNumber = 7; // a delivered template: below the counter's numbers
constexpr qint32 SectionNumber = 0;
constexpr qint32 PositionNumber = 1;
// buildStore advances the project's item counter up to this number, so a new assessment gets
// EstimateNumber + 1.
constexpr qint32 EstimateNumber = 2;
const QByteArray SheetBytes = QByteArrayLiteral("{\\rtf1\\ansi Przygotowanie}");
// The assessment node's text. The editor reads the assessment date 05-03-2008 from it.
const QString EstimateText = QStringLiteral("Ocena ryzyka z dnia 05-03-2008");

// Every file below a folder with its bytes, by relative path.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // Hidden files are included and keys are paths relative to the folder, so two snapshots of the
    // same folder compare equal only if every file and byte matches.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        files.insert(QDir(folder).relativeFilePath(path), f.readAll());
    }
    return files;
}

// The plain text of a folder's preparation sheet, as the sheet page reads it.
QString sheetText(const QString &folder)
{
    // The sheet is compared as text read back through a page, because a rich-text write need not
    // repeat the input bytes.
    VelmorPagePreparation sheet;
    sheet.LoadSheet(folder);
    return sheet.EditorRichEdit->toPlainText();
}

// Builds two requirement rows and two hazard rows in one group. answer fills every requirement's
// answer and assessment fills the last field of each hazard row, so passing "?" leaves them
// unanswered.
FolderContent templateContent(const QString &name, const QString &answer, const QString &assessment)
{
    FolderContent c;
    c.StandardName = name;
    c.PreparationSheet = SheetBytes;
    c.Requirements = {{QStringLiteral("Oświetlenie"), QStringLiteral("hala"),
                       QStringLiteral("opis\r\ndrugi"), answer},
                      {QStringLiteral("Wentylacja"), QString(), QString(), answer}};
    c.Menaces = {{QStringLiteral("Prąd"), 0, QStringLiteral("Porażenie"),
                  QStringLiteral("Izolacja"), QStringLiteral("3"), assessment},
                 {QStringLiteral("Prąd"), 0, QStringLiteral("Porażenie"), QStringLiteral("Brak"),
                  QStringLiteral("5"), assessment}};
    return c;
}

// One intercepted message box: its kind, its text and the context number passed with it, which is
// 8300 for the template delete question.
struct Box {
    BoxKind kind;
    QString text;
    int context;
};

} // namespace

class TestEditor : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> program;
    // Held by unique_ptr, so each startWith replaces the previous temporary folders and deletes
    // them.
    std::unique_ptr<QTemporaryDir> config;
    std::unique_ptr<TVelmorMainForm> form;
    QList<Box> boxes;
    // The reply to Decision boxes. The tests treat 6 as "Tak" and 7 as "Nie", as deleteTemplate
    // shows.
    int decisionAnswer = 6;
    QString pf;
    QString projectFolder;

    VelmorEditor *editor() const { return form->Editor; }
    // Index 0 is the main view, and 1 to 7 are the editor pages.
    int page() const { return form->VelmorPageControl->currentIndex(); }
    QString templateFolder(qint32 t = TemplateNumber) const { return StandardFolder(pf, t); }
    QString estimateFolder(qint32 e = EstimateNumber) const
    {
        return EstimateFolder(projectFolder, PositionNumber, e);
    }
    // Returns page 1's state only when all seven Ok buttons agree. Any disagreement returns the
    // opposite state, so a check that expects either value fails.
    bool okEnabled() const
    {
        const bool ok = editor()->page(1)->OkButton->isEnabled();
        for (int i = 2; i <= 7; ++i)
            if (editor()->page(i)->OkButton->isEnabled() != ok)
                return !ok; // the seven buttons must agree
        return ok;
    }
    QStringList boxTexts() const
    {
        QStringList texts;
        for (const Box &b : boxes)
            texts << b.text;
        return texts;
    }
    QTreeWidgetItem *positionNode() const
    {
        // The first top-level item is the department and its first child is the workstation.
        return form->ProjectTreeView->topLevelItem(0)->child(0);
    }
    QTreeWidgetItem *estimateNode() const { return positionNode()->child(0); }

    void trigger(MainCommand c) { form->action(c)->trigger(); }
    void next() { editor()->EditorNextButtonClick(); }
    void previous() { editor()->EditorPreviousButtonClick(); }
    void chooseTemplate(qint32 t)
    {
        // Selects the combo item by its template number, not by its position.
        form->StandardComboBox->setCurrentIndex(form->StandardComboBox->findData(t));
    }
    void selectNode(QTreeWidgetItem *node) { form->ProjectTreeView->setCurrentItem(node); }

    // A template, a project with one department, workstation and assessment, two employees.
    void buildStore(const QString &estimateNodeText)
    {
        // Template 7 gets full content, while template 8 gets only a name, which makes it the
        // unused template for deleteTemplate.
        QVERIFY(CreateItemFolder(templateFolder()));
        QVERIFY(SaveFolder(
            templateFolder(),
            templateContent(QStringLiteral("Spawacz"), QStringLiteral("?"), QStringLiteral("?")),
            false));
        QVERIFY(CreateItemFolder(templateFolder(8)));
        QVERIFY(SaveStandardName(templateFolder(8), QStringLiteral("Tokarz")));

        ProjectRecord record;
        record.setName(QStringLiteral("Zakład"));
        ProjectTree tree;
        ProjectNode section{
            QStringLiteral("Produkcja"), TreeNodeData::make(nkSection, SectionNumber), {}};
        ProjectNode position{
            QStringLiteral("Spawalnia"), TreeNodeData::make(nkPosition, PositionNumber), {}};
        // The assessment node's text comes from the caller, so handEditedNodeOpensWithoutDates can
        // use an undated node.
        position.children.append(
            {estimateNodeText, TreeNodeData::make(nkEstimate, EstimateNumber), {}});
        section.children.append(position);
        tree.roots.append(section);
        qint32 n = -1;
        QVERIFY(SaveProject(pf, n, record, tree));
        projectFolder = ProjectFolderPath(pf, n);
        PositionRecord pos;
        pos.setName(QStringLiteral("Spawalnia"));
        pos.setStandardNumber(TemplateNumber);
        QVERIFY(SavePosition(projectFolder, PositionNumber, pos));
        // Marks template 7 as used by the workstation, so deleting it is refused.
        QVERIFY(MarkStandardUsed(pf, TemplateNumber));
        // Advances the counter until it returns EstimateNumber, which moves the next free number
        // past the fixture's assessment.
        for (qint32 item = -1; item < EstimateNumber;)
            QVERIFY(NextProjectItemNumber(projectFolder, item));
        QVERIFY(CreateItemFolder(estimateFolder()));
        FolderContent estimate =
            templateContent(QStringLiteral("Spawalnia"), QStringLiteral("?"), QStringLiteral("?"));
        // Description text, location and 250 workers.
        estimate.Description = {QStringLiteral("Opis\r\nstanowiska"), QStringLiteral("Hala 2"),
                                250};
        estimate.Plan = {{QStringLiteral("1"), QStringLiteral("Zadanie"), QString(), QString(),
                          QStringLiteral("0,00"), QString(), QString()}};
        // The same employee is listed twice, and acquaintanceList expects both entries.
        estimate.Risk = {QStringLiteral("Środki"),
                         {QStringLiteral("Nowak Jan"), QStringLiteral("Nowak Jan")}};
        QVERIFY(SaveFolder(estimateFolder(), estimate, true));
        // Two employees are added to the project, so the person combo has something to choose.
        for (const char *name : {"Jan", "Anna"}) {
            PersonRecord person;
            person.setFirstName(QString::fromUtf8(name));
            person.setFamilyName(QStringLiteral("Nowak"));
            qint32 index = -1;
            QVERIFY(AppendPerson(projectFolder, person, index));
        }
        // The form lists, opens and refreshes only after every file exists.
        form->FillStandardList();
        QVERIFY(form->OpenProjectView(n));
        form->UpdateMainUi();
    }

    void startWith(const QString &estimateNodeText)
    {
        program = std::make_unique<QTemporaryDir>();
        config = std::make_unique<QTemporaryDir>();
        // Set before the form is built, because pf is read from vc() after construction.
        qputenv("VELMOR_PROGRAM_FOLDER", program->path().toUtf8());
        // Points settings into the temporary folder, so the test neither reads nor changes the
        // user's own settings.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config->path());
        boxes.clear();
        decisionAnswer = 6;
        // Every box is recorded. Decisions return decisionAnswer and other kinds return 2.
        setBoxInterceptor([this](BoxKind kind, const QString &text, int context) {
            boxes.append({kind, text, context});
            return kind == BoxKind::Decision ? decisionAnswer : 2;
        });
        form = std::make_unique<TVelmorMainForm>();
        pf = vc().ProgramFolder;
        buildStore(estimateNodeText);
    }

    // Opens the editor in a mode on the fixture's template or assessment.
    void open(qint32 mode)
    {
        // Template modes pick template 7 in the combo. A new assessment selects the workstation,
        // and the view and correct modes select the assessment node.
        switch (mode) {
        case emNewStandard:
            trigger(MainCommand::NewStandard);
            break;
        case emNewFromStandard:
            chooseTemplate(TemplateNumber);
            trigger(MainCommand::NewFromStandard);
            break;
        case emViewStandard:
            chooseTemplate(TemplateNumber);
            trigger(MainCommand::ViewStandard);
            break;
        case emCorectStandard:
            chooseTemplate(TemplateNumber);
            trigger(MainCommand::CorectStandard);
            break;
        case emNewEstimate:
            selectNode(positionNode());
            trigger(MainCommand::NewEstimate);
            break;
        case emViewEstimate:
            selectNode(estimateNode());
            trigger(MainCommand::ViewEstimate);
            break;
        case emCorectEstimate:
            selectNode(estimateNode());
            trigger(MainCommand::CorectEstimate);
            break;
        }
        // Every mode must enter editor mode and open on page 1.
        QCOMPARE(vc().EditorMode, mode);
        QCOMPARE(page(), 1);
    }

    // The row heights of the three grids once they have grown to their content.
    QList<QVector<int>> rowHeights()
    {
        const QList<GridView *> grids = {editor()->Requirements->RequirementStringGrid(),
                                         editor()->Menaces->MenaceStringGrid(),
                                         editor()->Plan->PlanStringGrid};
        QList<QVector<int>> heights;
        for (GridView *grid : grids) {
            // GrowRows is called until it returns false, so the heights reflect the whole content.
            // The loop body is empty on purpose.
            while (grid->GrowRows()) {
            }
            QVector<int> rows;
            for (int r = 0; r < grid->RowCount(); ++r)
                rows << grid->RowHeightOf(r);
            heights << rows;
        }
        return heights;
    }

    // Answers every requirement and assesses every hazard, as the grid pages would.
    void answerEverything()
    {
        // Every requirement is answered "Tak" except the first, which is "Nie", and every hazard
        // gets category 3. The rule then gives 3 raised by one, so category 4 is announced.
        RequirementRows req = editor()->Requirements->Rows();
        for (RequirementRow &r : req)
            r.Answer = QStringLiteral("Tak");
        req[0].Answer = QStringLiteral("Nie");
        // Rows are edited as a copy and written back through SetRows.
        editor()->Requirements->SetRows(req);
        MenaceRows men = editor()->Menaces->Rows();
        for (MenaceRow &m : men)
            m.EmployerCategory = QStringLiteral("3");
        editor()->Menaces->SetRows(men);
    }

private slots:
    // The windows are built in the font the program shows them in.
    void initTestCase() { ApplyVelmorFont(); }
    void init() { startWith(EstimateText); }
    void cleanup()
    {
        // The form goes first, while the interceptor can still catch any box raised during its
        // teardown.
        form.reset();
        setBoxInterceptor(nullptr);
    }

    void pageFlow_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("forward");
        QTest::addColumn<bool>("lastNextEnabled");
        QTest::addColumn<bool>("datesShown");
        QTest::addColumn<bool>("readOnly");
        // Templates pass only pages 1, 3 and 4, while assessments use all seven pages.
        QTest::newRow("new template") << 1 << QList<int>{1, 3, 4} << false << false << false;
        QTest::newRow("new from template") << 2 << QList<int>{1, 3, 4} << false << false << false;
        QTest::newRow("view template") << 3 << QList<int>{1, 3, 4} << false << false << true;
        QTest::newRow("correct template") << 4 << QList<int>{1, 3, 4} << false << false << false;
        QTest::newRow("new assessment")
            << 11 << QList<int>{1, 2, 3, 4, 5, 6, 7} << true << true << false;
        QTest::newRow("view assessment")
            << 12 << QList<int>{1, 2, 3, 4, 5, 6, 7} << true << true << true;
        QTest::newRow("correct assessment")
            << 13 << QList<int>{1, 2, 3, 4, 5, 6, 7} << true << true << false;
    }
    void pageFlow()
    {
        QFETCH(int, mode);
        QFETCH(QList<int>, forward);
        QFETCH(bool, lastNextEnabled);
        QFETCH(bool, datesShown);
        QFETCH(bool, readOnly);
        open(mode);
        // While the editor is open, the main window's commands and tree are locked.
        QVERIFY(!form->action(MainCommand::NewStandard)->isEnabled()); // the window is locked
        QVERIFY(!form->ProjectTreeView->isEnabled());
        // Next on page 4 leads on only for assessments.
        QCOMPARE(editor()->page(4)->NextButton->isEnabled(), lastNextEnabled);
        QCOMPARE(!editor()->EditorDateEdit1->isHidden(), datesShown);
        // The dates can be edited only in the new (11) and correct (13) assessment modes.
        QCOMPARE(editor()->EditorDateEdit1->isEnabled(), mode == 11 || mode == 13);
        for (int i = 1; i <= 7; ++i) {
            QLineEdit *name = editor()->page(i)->StandardEdit;
            QCOMPARE(name->isReadOnly(), readOnly);
            QVERIFY(name->isVisibleTo(editor()->page(i)));
            // A read-only name field shows the button colour, and an editable one shows the Base
            // colour.
            QCOMPARE(name->palette().color(QPalette::Base),
                     QPalette().color(readOnly ? QPalette::Button : QPalette::Base));
        }
        QCOMPARE(editor()->Description->DescriptionMemo1->isReadOnly(), readOnly);
        // Without answers, Next would stop on the warning boxes that warningsStopNext checks.
        if (mode == 11 || mode == 13)
            answerEverything();
        // Starts at index 1, because open already leaves the editor on forward[0].
        for (int i = 1; i < forward.size(); ++i) {
            next();
            QCOMPARE(page(), forward[i]);
        }
        // Next on a template's page 4 must stay on page 4.
        if (mode < 11)
            next(); // the last page of a template goes nowhere
        QCOMPARE(page(), forward.last());
        for (int i = forward.size() - 2; i >= 0; --i) {
            previous();
            QCOMPARE(page(), forward[i]);
        }
        // Only entering the category page by Next announces the category; no other box.
        const int announced = mode == 11 || mode == 13 ? 1 : 0;
        QCOMPARE(boxes.size(), announced);
        if (announced)
            QCOMPARE(boxes[0].kind, BoxKind::Information);
        // Cancel leaves editor mode, returns to page 0 and unlocks the window.
        editor()->EditorCancelButtonClick();
        QCOMPARE(vc().EditorMode, 0);
        QCOMPARE(page(), 0);
        QVERIFY(form->action(MainCommand::NewStandard)->isEnabled());
    }

    void warningsStopNext()
    {
        // The stored answers are "?", so the requirements count as unanswered.
        open(emCorectEstimate);
        next();
        next();
        QCOMPARE(page(), 3);
        // Next from page 3 is refused while a requirement has no answer, and the warning explains
        // why.
        next();
        QCOMPARE(page(), 3);
        QCOMPARE(boxTexts(),
                 QStringList{QStringLiteral("Uwaga. Jedno z wymagań pozostało bez odpowiedzi.")});
        previous(); // warns, but moves
        QCOMPARE(page(), 2);
        // The second box is the same warning, shown by Previous.
        QCOMPARE(boxes.size(), 2);
        RequirementRows req = editor()->Requirements->Rows();
        for (RequirementRow &r : req)
            r.Answer = QStringLiteral("Tak");
        editor()->Requirements->SetRows(req);
        // With every requirement answered, Next goes from 2 to 3 and then to 4.
        next();
        next();
        QCOMPARE(page(), 4);
        boxes.clear();
        // Next from page 4 is refused while a hazard has no category.
        next();
        QCOMPARE(page(), 4);
        QCOMPARE(boxTexts(),
                 QStringList{QStringLiteral("Uwaga. Jedno z zagrożeń pozostało niezdefiniowane.")});
        MenaceRows men = editor()->Menaces->Rows();
        // Both hazards at category 3 with nothing unmet give category 3, which is announced once
        // on entering page 5.
        men[0].EmployerCategory = QStringLiteral("3");
        men[1].EmployerCategory = QStringLiteral("3");
        editor()->Menaces->SetRows(men);
        boxes.clear();
        next();
        QCOMPARE(page(), 5);
        QCOMPARE(vc().SummaryCategory, 3);
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0].text.contains(QStringLiteral("poziomie 3.")));
        next();
        previous(); // back onto the category page: recomputed, not announced
        QCOMPARE(page(), 5);
        QCOMPARE(boxes.size(), 1);
    }

    void viewModeWarnsNothing()
    {
        open(emViewEstimate);
        // Six Next presses go from page 1 to page 7. In view mode nothing stops Next, even though
        // the answers are "?".
        for (int i = 0; i < 6; ++i)
            next();
        QCOMPARE(page(), 7);
        QCOMPARE(boxes.size(), 0); // the category 0 of unassessed hazards announces nothing
    }

    void okRule()
    {
        // The fixture's assessment is complete, so Ok starts enabled.
        open(emCorectEstimate);
        QVERIFY(okEnabled());
        // Month 13 is not a valid date, which disables Ok.
        editor()->EditorDateEdit2->setText(QStringLiteral("31-13-2009"));
        QVERIFY(!okEnabled());
        editor()->EditorDateEdit2->setText(QStringLiteral("29-02-2009"));
        QVERIFY(okEnabled());
        // UpdateRiskButtons recomputes the state after the list is changed directly, and an empty
        // list disables Ok.
        editor()->Acquaintance->RiskListBox->clear();
        editor()->Acquaintance->UpdateRiskButtons();
        QVERIFY(!okEnabled());
        editor()->Acquaintance->RiskListBox->addItem(QStringLiteral("Kowalski Jan"));
        editor()->Acquaintance->UpdateRiskButtons();
        QVERIFY(okEnabled());
        // An empty sheet disables Ok.
        editor()->EditorRichEdit->ClearSheet();
        editor()->UpdateEditorToolButtons();
        QVERIFY(!okEnabled());
        editor()->EditorRichEdit->SetSheet(SheetBytes);
        editor()->UpdateEditorToolButtons();
        QVERIFY(okEnabled());
        // The name is one line, as every name of the dialogs: a TAB or a line break inside it,
        // typed on any page, keeps Ok disabled.
        for (const char *name : {"Spawalnia\tA", "Spawalnia\r\nB", "\nSpawalnia\tA\r\n"}) {
            // Set on page 4 and checked across all seven pages.
            editor()->page(4)->StandardEdit->setText(QString::fromLatin1(name));
            QVERIFY2(!okEnabled(), name);
        }
        editor()->page(4)->StandardEdit->setText(QStringLiteral("Spawalnia"));
        QVERIFY(okEnabled());
        // An empty requirement list disables Ok.
        editor()->Requirements->SetRows({});
        editor()->Requirements->UpdateRequirementButtons();
        QVERIFY(!okEnabled());
        editor()->EditorCancelButtonClick();

        // A template needs no dates and no acquainted employees; the view modes keep the rule,
        // and a stored name is only shown there.
        QVERIFY(SaveStandardName(templateFolder(), QStringLiteral("Spawacz\tA")));
        // View mode keeps the stored name "Spawacz\tA" and still enables Ok.
        open(emViewStandard);
        QVERIFY(okEnabled());
        editor()->EditorCancelButtonClick();
        QVERIFY(SaveStandardName(templateFolder(), QStringLiteral("Spawacz")));
        // A new template starts with an empty name and sheet, so Ok is off.
        open(emNewStandard);
        QVERIFY(!okEnabled());
        editor()->EditorCancelButtonClick();
    }

    // A name pasted with the line break or TAB that a copied cell brings, or stored so by an
    // earlier version, keeps Ok available; Ok stores it without them, in the template list too,
    // and it opens so again. A TAB or a line break inside the name keeps Ok disabled, and a line
    // below the name on every page says why.
    void pastedNames_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("stored"); // the name the folder holds before; "" as built
        QTest::addColumn<QString>("pasted"); // "" when nothing is pasted
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("kept"); // the name stored at Ok
        const int t = emCorectStandard, a = emCorectEstimate;
        // A trailing CR LF stored in the file is dropped at Ok.
        QTest::newRow("old template stored with CR LF") << t << "Spawacz\r\n"
                                                        << QString() << true << "Spawacz";
        QTest::newRow("old assessment stored with CR LF") << a << "Spawalnia\r\n"
                                                          << QString() << true << "Spawalnia";
        QTest::newRow("template, two spreadsheet cells") << t << QString() << "Blacharz\n"
                                                         << true << "Blacharz";
        QTest::newRow("template, a cell copied on Windows") << t << QString() << "Blacharz\r\n"
                                                            << true << "Blacharz";
        QTest::newRow("template, a web table cell")
            << t << QString() << "Blacharz\t" << true << "Blacharz";
        // The leading TAB and the trailing CR LF are removed but the spaces stay, so " \tBlacharz
        // \r\n" is stored as " Blacharz ".
        QTest::newRow("template, blanks stay") << t << QString() << " \tBlacharz \r\n"
                                               << true << " Blacharz ";
        QTest::newRow("assessment, a cell copied on Windows") << a << QString() << "Spawalnia 2\r\n"
                                                              << true << "Spawalnia 2";
        QTest::newRow("template, TAB inside")
            << t << QString() << "Blacharz\tA" << false << QString();
        // A line break inside the name is refused, even though the trailing one alone would be
        // trimmed.
        QTest::newRow("template, line break inside and after")
            << t << QString() << "Blacharz\r\nA\r\n"
            << false << QString();
        QTest::newRow("assessment, TAB inside")
            << a << QString() << "Spawalnia\t2" << false << QString();
        // In correct mode a TAB stored inside the name keeps Ok off, unlike in view mode.
        QTest::newRow("old template stored with a TAB inside")
            << t << "Spawacz\tA" << QString() << false << QString();
    }
    void pastedNames()
    {
        QFETCH(int, mode);
        QFETCH(QString, stored);
        QFETCH(QString, pasted);
        QFETCH(bool, ok);
        QFETCH(QString, kept);
        const bool assessment = mode == emCorectEstimate;
        // Standard.cfg is the file that holds the name.
        const QString cfg = (assessment ? estimateFolder() : templateFolder()) + "/Standard.cfg";
        auto cfgBytes = [&cfg] {
            QFile f(cfg);
            // A missing file reads as empty bytes.
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        if (!stored.isEmpty())
            QVERIFY(SaveStandardName(QFileInfo(cfg).path(), stored));
        // Compared after Cancel to show that a refused name writes nothing.
        const QByteArray before = cfgBytes();
        // The window at its smallest, where the top panel is narrowest.
        form->resize(form->minimumSize());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));

        open(mode);
        if (!pasted.isEmpty()) {
            QLineEdit *edit = editor()->page(3)->StandardEdit;
            edit->selectAll();
            pasteText(edit, pasted);
            // The field keeps the pasted text unchanged. Trimming happens only at Ok.
            QCOMPARE(edit->text(), pasted);
        }
        QCOMPARE(okEnabled(), ok);
        for (int i = 1; i <= 7; ++i) {
            EditorPageFrame *frame = editor()->page(i);
            QLabel *line = frame->NameRefusalLabel;
            // The refusal line is hidden exactly when Ok is allowed.
            QCOMPARE(line->isHidden(), ok);
            if (ok)
                continue;
            QCOMPARE(line->text(), QStringLiteral("Nazwa stanowiska nie może zawierać "
                                                  "tabulatora ani podziału wiersza."));
            // Whole, in the top panel, clear of what stands there.
            QVERIFY(line->sizeHint().width() <= line->width());
            // The line must show whole at its preferred width, lie inside the top panel, and
            // overlap no visible child of height above 0.
            QVERIFY(frame->TopPanel->rect().contains(line->geometry()));
            for (QWidget *w : frame->TopPanel->findChildren<QWidget *>())
                if (w != line && !w->isHidden() && w->height() > 0)
                    QVERIFY2(!w->geometry().intersects(line->geometry()),
                             qPrintable(w->objectName()));
        }
        if (!ok) {
            editor()->EditorCancelButtonClick();
            QCOMPARE(cfgBytes(), before);
            return;
        }

        editor()->EditorOkButtonClick();
        QCOMPARE(vc().EditorMode, 0);
        // The expected file is a four-byte count, with the length in the first byte and zeros
        // after it, followed by the name in Latin-1. For example, "Blacharz" gives 08 00 00 00 and
        // then its 8 bytes.
        QByteArray counted(4, '\0');
        counted[0] = char(kept.size());
        QCOMPARE(cfgBytes(), counted + kept.toLatin1());
        // A template is renamed in the combo as well.
        if (!assessment) {
            QComboBox *list = form->StandardComboBox;
            QCOMPARE(list->itemText(list->findData(TemplateNumber)), kept);
        }
        // Reopened in view mode, every page shows the stored name.
        open(assessment ? emViewEstimate : emViewStandard);
        for (int i = 1; i <= 7; ++i)
            QCOMPARE(editor()->page(i)->StandardEdit->text(), kept);
        editor()->EditorCancelButtonClick();
    }

    void nameMirroring()
    {
        open(emCorectStandard);
        // The stored name of template 7.
        QCOMPARE(editor()->EditorStandardEdit()->text(), QStringLiteral("Spawacz"));
        editor()->page(4)->StandardEdit->setText(QStringLiteral("Ślusarz"));
        for (int i = 1; i <= 7; ++i)
            QCOMPARE(editor()->page(i)->StandardEdit->text(), QStringLiteral("Ślusarz"));
        QCOMPARE(editor()->Acquaintance->RiskInfoLabel->text(), QStringLiteral("Ślusarz"));
        // The name field accepts at most 128 characters.
        QCOMPARE(editor()->EditorStandardEdit()->maxLength(), 128);

        // The longest name ends in "…" in the label, never cut in the middle of a line, and
        // stands whole in the hint.
        const QString longest =
            QString(QStringLiteral("Operator wózka jezdniowego ")).repeated(5).left(128);
        // The phrase is 27 characters, and five repeats give 135, cut to 128, which is the longest
        // name the field accepts.
        editor()->page(1)->StandardEdit->setText(longest);
        QLabel *label = editor()->Acquaintance->RiskInfoLabel;
        QCOMPARE(label->toolTip(), longest);
        // The label ends in U+2026, and the text before it must be a prefix of the name.
        QVERIFY(label->text().endsWith(QChar(0x2026)));
        QVERIFY(longest.startsWith(label->text().chopped(1)));
        // The elided text, word-wrapped in the width given, needs no more height than given, so no
        // line is cut.
        const QRect needed = QFontMetrics(label->font())
                                 .boundingRect(QRect(0, 0, 157 - 2 * label->frameWidth() - 2, 1000),
                                               Qt::AlignCenter | Qt::TextWordWrap, label->text());
        QVERIFY(needed.height() <= 32 - 2 * label->frameWidth());
    }

    // A printout fills the hidden pages with a tall assessment; every later open of the
    // editor starts from the row heights its own folder needs, as in a fresh program.
    void rowHeightsAfterAPrintout()
    {
        QTemporaryDir pdf;
        qputenv("VELMOR_PDF_DIR", pdf.path().toUtf8());
        QStringList lines;
        // 62 lines joined by CR LF make a text that is far taller than one row.
        for (int i = 1; i <= 62; ++i)
            lines << QStringLiteral("Linia %1").arg(i);
        const QString tall = lines.join(QStringLiteral("\r\n"));
        FolderContent content = templateContent(QStringLiteral("Spawalnia"), QStringLiteral("Tak"),
                                                QStringLiteral("3"));
        // The tall text goes into the first requirement, the first hazard's protection and the
        // only plan row.
        content.Requirements[0].Text = tall;
        content.Menaces[0].Protection = tall;
        content.Plan = {{QStringLiteral("1"), tall, QString(), QString(), QStringLiteral("0,00"),
                         QString(), QString()}};
        content.Risk = {QString(), {QStringLiteral("Nowak Jan")}};
        QVERIFY(SaveFolder(estimateFolder(), content, true));
        // Assessment 3 is a short copy, added to the tree so it can be viewed.
        QVERIFY(CreateItemFolder(estimateFolder(3)));
        QVERIFY(SaveFolder(estimateFolder(3),
                           templateContent(QStringLiteral("Spawalnia"), QStringLiteral("Tak"),
                                           QStringLiteral("3")),
                           true));
        QTreeWidgetItem *shortOne =
            form->AddTreeNode(positionNode(), EstimateText, TreeNodeData::make(nkEstimate, 3));

        // The heights a fresh program gives: the short assessment and an empty new template.
        selectNode(shortOne);
        // Baseline heights are taken before any printout, as a fresh program gives them.
        trigger(MainCommand::ViewEstimate);
        const QList<QVector<int>> shortHeights = rowHeights();
        editor()->EditorCancelButtonClick();
        open(emNewStandard);
        const QList<QVector<int>> emptyHeights = rowHeights();
        editor()->EditorCancelButtonClick();

        selectNode(estimateNode());
        bool printed = false;
        // Answers the print options dialog with Ok and records that it appeared.
        onNextModal([&printed](QWidget *dialog) {
            auto *options = qobject_cast<VelmorPrintOptionsDialog *>(dialog);
            QVERIFY(options);
            printed = true;
            options->OkButton->click();
        });
        trigger(MainCommand::PrintEstimate);
        QVERIFY(printed);
        // The PDF exists, and the first requirement row in the hidden pages has grown to more than
        // 20 times the short row's height.
        QVERIFY(!QDir(pdf.path()).entryList(QDir::Files).isEmpty());
        // The tall rows grew in the hidden pages.
        QVERIFY(rowHeights()[0][0] > 20 * shortHeights[0][0]);

        // Two rounds show the heights do not creep back on a second open.
        for (int round = 0; round < 2; ++round) {
            selectNode(shortOne);
            trigger(MainCommand::ViewEstimate);
            QCOMPARE(rowHeights(), shortHeights);
            editor()->EditorCancelButtonClick();
        }
        open(emNewStandard);
        QCOMPARE(rowHeights(), emptyHeights);
        editor()->EditorCancelButtonClick();
        qunsetenv("VELMOR_PDF_DIR");
    }

    // Every field of the pages whose text is stored in Windows-1250 refuses the characters
    // the code page lacks, typed or pasted; the rich-text sheet keeps every character.
    void fieldsKeepToTheCodePage()
    {
        open(emNewEstimate);
        // The third variant of a hazard is open once the second has a category.
        editor()->Menaces->MenaceComboBox(1)->setCurrentIndex(2);
        // UpdateMenaceButtons applies the category change, so the third variant's field can take
        // text.
        editor()->Menaces->UpdateMenaceButtons();
        QList<QWidget *> fields;
        for (int i = 1; i <= 7; ++i)
            fields << editor()->page(i)->StandardEdit;
        fields << editor()->EditorDateEdit1 << editor()->EditorDateEdit2
               << editor()->Description->DescriptionMemo1 << editor()->Description->DescriptionMemo2
               << editor()->Plan->PlanMemo1 << editor()->Plan->PlanEdit2
               << editor()->Plan->PlanEdit4 << editor()->Plan->PlanMemo5
               << editor()->Plan->PlanEdit6 << editor()->Acquaintance->RiskMemo;
        for (int i = 0; i < 3; ++i)
            fields << editor()->Requirements->RequirementMemo(i);
        for (int i = 0; i < 5; ++i)
            fields << editor()->Menaces->MenaceMemo(i);
        auto textOf = [](QWidget *w) {
            if (auto *edit = qobject_cast<QLineEdit *>(w))
                return edit->text();
            return qobject_cast<QPlainTextEdit *>(w)->toPlainText();
        };
        auto clear = [](QWidget *w) {
            if (auto *edit = qobject_cast<QLineEdit *>(w))
                edit->clear();
            else
                qobject_cast<QPlainTextEdit *>(w)->clear();
        };
        for (QWidget *field : fields) {
            const QString name = field->objectName();
            clear(field);
            // The test expects ñ and → to be dropped, since Windows-1250 lacks them, so "Muñoz→"
            // becomes "Muoz".
            typeText(field, QStringLiteral("Muñoz→"));
            QVERIFY2(textOf(field) == QStringLiteral("Muoz"), qPrintable(name));
            clear(field);
            // Pasting goes through the same filter as typing.
            pasteText(field, QStringLiteral("Muñoz→"));
            QVERIFY2(textOf(field) == QStringLiteral("Muoz"), qPrintable(name));
            // Ł, ó and ź are in the code page and are kept, while the emoji, a surrogate pair, is
            // dropped whole.
            typeText(field, QStringLiteral(" Łó\U0001F600dź"));
            QVERIFY2(textOf(field) == QStringLiteral("Muoz Łódź"), qPrintable(name));
        }
        // A text from an input method is filtered the same way.
        QPlainTextEdit *memo = editor()->Requirements->RequirementMemo(0);
        memo->clear();
        // Text committed by an input method is filtered too, so "añ→b" becomes "ab".
        QInputMethodEvent composed;
        composed.setCommitString(QStringLiteral("añ→b"));
        QApplication::sendEvent(memo, &composed);
        QCOMPARE(memo->toPlainText(), QStringLiteral("ab"));

        // The sheet is rich text and keeps what is typed.
        QTextEdit *sheet = editor()->EditorRichEdit->EditorRichEdit;
        // The rich-text sheet is not filtered, so "Muñoz→" stays whole.
        sheet->clear();
        typeText(sheet, QStringLiteral("Muñoz→"));
        QCOMPARE(sheet->toPlainText(), QStringLiteral("Muñoz→"));
        editor()->EditorCancelButtonClick();
    }

    void newTemplateOkAndCancel()
    {
        // Creating and cancelling a new template must leave template 7 unchanged.
        const auto before = snapshot(templateFolder());
        open(emNewStandard);
        // A new template gets the next counter number, FirstStandardNumber. Its folder is created
        // on open, and it serves as both source and target because there is nothing to copy.
        const QString created = StandardFolder(pf, FirstStandardNumber);
        QCOMPARE(vc().SourceFolder, created);
        QCOMPARE(vc().TargetFolder, created);
        QVERIFY(QFileInfo(created).isDir());
        QCOMPARE(editor()->EditorStandardEdit()->text(), QString());
        editor()->EditorCancelButtonClick();
        // Cancel removes the folder it created.
        QVERIFY(!QFileInfo::exists(created));
        QCOMPARE(snapshot(templateFolder()), before);

        // The next one gets a fresh number; Ok lists it under its name, selected.
        open(emNewStandard);
        // The cancelled number is not reused, so the next template takes FirstStandardNumber + 1.
        const QString second = StandardFolder(pf, FirstStandardNumber + 1);
        QCOMPARE(vc().TargetFolder, second);
        editor()->EditorStandardEdit()->setText(QStringLiteral("Frezer"));
        editor()->EditorRichEdit->SetSheet(SheetBytes);
        // A name, a sheet, one requirement and one hazard row are enough to enable Ok.
        editor()->Requirements->SetRows({{QStringLiteral("W"), {}, {}, {}}});
        editor()->Menaces->SetRows({{QStringLiteral("Z"), 0, {}, {}, {}, {}}});
        editor()->Menaces->UpdateMenaceButtons();
        QVERIFY(okEnabled());
        editor()->EditorOkButtonClick();
        QCOMPARE(vc().EditorMode, 0);
        // Ok writes exactly the four template files.
        QCOMPARE(snapshot(second).keys(),
                 (QStringList{"Standard.cfg", "Standard.cha", "Standard.men", "Standard.req"}));
        QCOMPARE(form->StandardComboBox->currentText(), QStringLiteral("Frezer"));
        QCOMPARE(form->StandardComboBox->currentData().toInt(), FirstStandardNumber + 1);
        // The combo is sorted by name, so "Frezer" comes first.
        QCOMPARE(form->StandardComboBox->currentIndex(), 0); // sorted before "Spawacz"
    }

    void newFromTemplateCopiesFiles()
    {
        const auto before = snapshot(templateFolder());
        open(emNewFromStandard);
        QCOMPARE(vc().SourceFolder, templateFolder());
        const QString created = StandardFolder(pf, FirstStandardNumber);
        QCOMPARE(vc().TargetFolder, created);
        QVERIFY(okEnabled());
        editor()->EditorOkButtonClick();
        const auto copy = snapshot(created);
        QCOMPARE(copy.keys(),
                 (QStringList{"Standard.cfg", "Standard.cha", "Standard.men", "Standard.req"}));
        // .cfg, .req and .men are copied byte for byte, while the .cha sheet is compared by its
        // text.
        for (const char *file : {"Standard.cfg", "Standard.req", "Standard.men"})
            QCOMPARE(copy[file], before[file]);
        // The sheet is written as the rich-text control writes it: the same text.
        QCOMPARE(sheetText(created), QStringLiteral("Przygotowanie"));
        QCOMPARE(snapshot(templateFolder()), before); // no marker copied, nothing changed
        // The combo now holds Spawacz, Tokarz and the copy.
        QCOMPARE(form->StandardComboBox->count(), 3);

        // Cancel of a copy removes the copy alone.
        open(emNewFromStandard);
        // A second copy gets its own number, and Cancel must remove only that folder.
        const QString third = vc().TargetFolder;
        editor()->EditorCancelButtonClick();
        QVERIFY(!QFileInfo::exists(third));
        QCOMPARE(snapshot(templateFolder()), before);
        QVERIFY(QFileInfo(created).isDir());
    }

    void correctTemplateRenames()
    {
        open(emCorectStandard);
        editor()->page(3)->StandardEdit->setText(QStringLiteral("Blacharz"));
        editor()->EditorOkButtonClick();
        QComboBox *list = form->StandardComboBox;
        // Renaming keeps the entry's number and the count of 2, and re-sorts the list so
        // "Blacharz" comes first.
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->itemText(0), QStringLiteral("Blacharz"));
        QCOMPARE(list->itemData(0).toInt(), TemplateNumber);
        QCOMPARE(list->currentIndex(), 0);
        QString name;
        QVERIFY(LoadStandardName(templateFolder(), name));
        QCOMPARE(name, QStringLiteral("Blacharz"));
        // A template folder never gets the assessment-only files.
        QVERIFY(!QFileInfo::exists(templateFolder() + "/Standard.des"));

        // Cancel in the correct mode deletes nothing.
        open(emCorectStandard);
        editor()->EditorCancelButtonClick();
        QVERIFY(QFileInfo::exists(templateFolder() + "/Standard.cfg"));
    }

    void viewModesChangeNoByte_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("template") << 3;
        QTest::newRow("assessment") << 12;
    }
    void viewModesChangeNoByte()
    {
        QFETCH(int, mode);
        // The whole program folder is snapshotted, so no write anywhere goes unseen.
        const auto before = snapshot(pf);
        open(mode);
        // An autosave in view mode writes nothing.
        QVERIFY(form->saveEditorPages());
        // Six Next presses reach the last page, and a template stops at page 4.
        for (int i = 0; i < 6; ++i)
            next();
        // Whichever of Ok or Cancel is available, neither may change a byte.
        if (okEnabled())
            editor()->EditorOkButtonClick();
        else
            editor()->EditorCancelButtonClick();
        QCOMPARE(vc().EditorMode, 0);
        QCOMPARE(snapshot(pf), before);
    }

    void viewAssessmentShowsStoredPages()
    {
        open(emViewEstimate);
        QCOMPARE(editor()->EditorDateEdit1->text(), QStringLiteral("05-03-2008"));
        // The node text holds only one date, and the next date is shown one year after it.
        QCOMPARE(editor()->EditorDateEdit2->text(), QStringLiteral("05-03-2009"));
        QCOMPARE(editor()->Description->DescriptionEdit->value(), 250);
        QCOMPARE(editor()->Description->Data().Description, QStringLiteral("Opis\r\nstanowiska"));
        QCOMPARE(editor()->Acquaintance->RiskListBox->count(), 2);
        QCOMPARE(editor()->Plan->Rows().value(0).Task, QStringLiteral("Zadanie"));
        QVERIFY(editor()->Description->DescriptionEdit->isReadOnly());
        QVERIFY(!editor()->Acquaintance->RiskAddButton->isEnabled());
        editor()->Acquaintance->RiskListBox->setCurrentRow(0);
        QVERIFY(!editor()->Acquaintance->RiskDeleteButton->isEnabled());
        // A read-only list shows the button colour.
        QCOMPARE(editor()->Acquaintance->RiskListBox->palette().color(QPalette::Base),
                 QPalette().color(QPalette::Button));
    }

    void newAssessmentFromTemplate()
    {
        const auto templateBefore = snapshot(templateFolder());
        const qint32 nodesBefore = positionNode()->childCount();
        open(emNewEstimate);
        // The counter gives the new assessment EstimateNumber + 1, and the template serves as its
        // source.
        const QString created = estimateFolder(EstimateNumber + 1);
        QCOMPARE(vc().SourceFolder, templateFolder());
        QCOMPARE(vc().TargetFolder, created);
        QVERIFY(QFileInfo(created).isDir());
        // The new node is added and selected on open, before Ok.
        QTreeWidgetItem *node = form->SelectedNode();
        QCOMPARE(positionNode()->childCount(), nodesBefore + 1);
        QCOMPARE(node->parent(), positionNode());
        QCOMPARE(TVelmorMainForm::NodeData(node),
                 TreeNodeData::make(nkEstimate, EstimateNumber + 1).value);
        const QDate today = QDate::currentDate();
        QCOMPARE(node->text(0),
                 QStringLiteral("Ocena ryzyka z dnia ") + today.toString("dd-MM-yyyy"));
        // Date 1 is today and date 2 is the same day and month one year later.
        QCOMPARE(editor()->EditorDateEdit1->text(), today.toString("dd-MM-yyyy"));
        QCOMPARE(editor()->EditorDateEdit2->text(),
                 today.toString("dd-MM-") + QString::number(today.year() + 1));
        // The workstation's name, not the template's.
        QCOMPARE(editor()->page(7)->StandardEdit->text(), QStringLiteral("Spawalnia"));
        // The workers count starts at 1 and the list starts empty, so Ok is off until an employee
        // is added.
        QCOMPARE(editor()->Description->DescriptionEdit->value(), 1);
        QCOMPARE(editor()->Acquaintance->RiskListBox->count(), 0);
        QVERIFY(!okEnabled());

        VelmorPageAcquaintance *risk = editor()->Acquaintance;
        form->PersonComboBox->setCurrentIndex(1);
        QVERIFY(risk->RiskAddButton->isEnabled());
        risk->RiskAddButtonClick();
        QVERIFY(okEnabled());
        // Cleared first, so the check below shows that Ok sets it.
        vc().ProjectModified = false;
        editor()->EditorOkButtonClick();
        QCOMPARE(vc().EditorMode, 0);
        QVERIFY(vc().ProjectModified);
        // Ok appends " następna ocena " and the next date to the node text.
        QCOMPARE(node->text(0), QStringLiteral("Ocena ryzyka z dnia ") +
                                    today.toString("dd-MM-yyyy") +
                                    QStringLiteral(" następna ocena ") + today.toString("dd-MM-") +
                                    QString::number(today.year() + 1));
        const auto written = snapshot(created);
        // An assessment folder holds seven files.
        QCOMPARE(written.size(), 7);
        for (const char *file : {"Standard.req", "Standard.men"})
            QCOMPARE(written[file], templateBefore[file]);
        QCOMPARE(sheetText(created), QStringLiteral("Przygotowanie"));
        FolderContent content;
        QVERIFY(LoadFolder(created, content));
        QCOMPARE(content.StandardName, QStringLiteral("Spawalnia"));
        // The stored list holds the one employee who was added.
        QCOMPARE(content.Risk.Persons, QStringList{form->PersonComboBox->itemText(1)});
        QCOMPARE(content.Description.Workers, 1);
        QCOMPARE(written["Standard.pln"], QByteArray(28, '\0'));
        QCOMPARE(snapshot(templateFolder()), templateBefore);
    }

    void cancelNewAssessment()
    {
        const auto before = snapshot(pf);
        const int children = positionNode()->childCount();
        open(emNewEstimate);
        const QString created = vc().TargetFolder;
        // The autosave must write the cfg file, so the Cancel check below has something to remove.
        QVERIFY(form->saveEditorPages()); // an autosave fills the new folder meanwhile
        QVERIFY(QFileInfo::exists(created + "/Standard.cfg"));
        vc().ProjectModified = false;
        editor()->EditorCancelButtonClick();
        QVERIFY(!QFileInfo::exists(created));
        QCOMPARE(positionNode()->childCount(), children);
        // Cancel removes the node, which marks the project modified.
        QVERIFY(vc().ProjectModified);
        // Only the item counter moved on: numbers are never handed back.
        auto after = snapshot(pf);
        // The item counter file must be the only changed file. It is removed from both maps before
        // they are compared.
        QVERIFY(after.remove(QDir(pf).relativeFilePath(projectFolder + "Project.pco")) == 1);
        auto expected = before;
        expected.remove(QDir(pf).relativeFilePath(projectFolder + "Project.pco"));
        QCOMPARE(after, expected);
    }

    void correctAssessmentWritesAll()
    {
        open(emCorectEstimate);
        // The changed date 1 and the kept date 2 are joined into the node text at Ok.
        editor()->EditorDateEdit1->setText(QStringLiteral("06-03-2008"));
        editor()->Description->DescriptionMemo2->setPlainText(QStringLiteral("Hala\n3"));
        editor()->EditorOkButtonClick();
        QCOMPARE(estimateNode()->text(0),
                 QStringLiteral("Ocena ryzyka z dnia 06-03-2008 następna ocena 05-03-2009"));
        DescriptionData d;
        QVERIFY(LoadDescription(estimateFolder(), d));
        // The newline typed in the field is stored as CR LF.
        QCOMPARE(d.Location, QStringLiteral("Hala\r\n3"));
        QCOMPARE(d.Workers, 250);
        RiskData r;
        QVERIFY(LoadRisk(estimateFolder(), r));
        QCOMPARE(r.Persons.size(), 2);

        // Opened again, both dates come from the node text.
        open(emCorectEstimate);
        // Reopened, both dates are read back from the node text.
        QCOMPARE(editor()->EditorDateEdit1->text(), QStringLiteral("06-03-2008"));
        QCOMPARE(editor()->EditorDateEdit2->text(), QStringLiteral("05-03-2009"));
        editor()->EditorCancelButtonClick();
        QVERIFY(QFileInfo::exists(estimateFolder() + "/Standard.cfg"));
    }

    void okWriteFailureKeepsEditorOpen()
    {
        open(emCorectStandard);
        editor()->EditorStandardEdit()->setText(QStringLiteral("Nowa nazwa"));
        // Removing the folder makes Ok's write fail.
        QVERIFY(QDir(templateFolder()).removeRecursively());
        editor()->EditorOkButtonClick();
        // A failed write shows the disk error box and keeps the editor open in its mode, on page
        // 1, with the combo unchanged.
        QCOMPARE(boxTexts(), QStringList{DiskErrorText});
        QCOMPARE(vc().EditorMode, emCorectStandard);
        QCOMPARE(page(), 1);
        QCOMPARE(form->StandardComboBox->findText(QStringLiteral("Nowa nazwa")), -1);
        QVERIFY(!form->saveEditorPages()); // the autosave reports it too
        editor()->EditorCancelButtonClick();
        QCOMPARE(vc().EditorMode, 0);
    }

    void handEditedNodeOpensWithoutDates()
    {
        // The fixture is rebuilt with an undated node.
        cleanup();
        startWith(QStringLiteral("Ocena bez daty -"));
        open(emCorectEstimate);
        QCOMPARE(editor()->EditorDateEdit1->text(), QString());
        QCOMPARE(editor()->EditorDateEdit2->text(), QString());
        // Empty dates keep Ok off until both dates are typed.
        QVERIFY(!okEnabled());
        editor()->EditorDateEdit1->setText(QStringLiteral("01-02-2010"));
        editor()->EditorDateEdit2->setText(QStringLiteral("01-02-2011"));
        QVERIFY(okEnabled());
    }

    void nodeDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("next");
        QTest::newRow("new") << "Ocena ryzyka z dnia 05-03-2008"
                             << "05-03-2008"
                             << "05-03-2009";
        // Date 29-02-2009 does not exist, so the next date falls back to 28-02-2009.
        QTest::newRow("leap day") << "Ocena ryzyka z dnia 29-02-2008"
                                  << "29-02-2008"
                                  << "28-02-2009";
        // When the text holds both dates, both are taken as they stand.
        QTest::newRow("both") << "Ocena ryzyka z dnia 05-03-2008 następna ocena 01-01-2010"
                              << "05-03-2008"
                              << "01-01-2010";
        QTest::newRow("no date") << "Ocena ryzyka"
                                 << ""
                                 << "";
        // Text that does not hold a complete dd-MM-yyyy date yields empty dates.
        QTest::newRow("hyphen at start") << "-a-b"
                                         << ""
                                         << "";
        QTest::newRow("cut short") << "Ocena ryzyka z dnia 05-03-20"
                                   << ""
                                   << "";
        QTest::newRow("letters") << "Ocena ryzyka z dnia ab-cd-efgh"
                                 << ""
                                 << "";
        // A malformed second date leaves only the next date empty.
        QTest::newRow("bad second") << "Ocena ryzyka z dnia 05-03-2008 następna ocena 1-2"
                                    << "05-03-2008"
                                    << "";
    }
    void nodeDates()
    {
        QFETCH(QString, text);
        QFETCH(QString, date);
        QFETCH(QString, next);
        const EstimateDates dates = DatesFromNodeText(text);
        QCOMPARE(dates.Date, date);
        QCOMPARE(dates.Next, next);
    }

    void acquaintanceList()
    {
        open(emCorectEstimate);
        VelmorPageAcquaintance *risk = editor()->Acquaintance;
        QListWidget *list = risk->RiskListBox;
        QCOMPARE(list->count(), 2); // the same employee twice, as stored
        form->PersonComboBox->setCurrentIndex(0);
        risk->RiskAddButtonClick();
        QCOMPARE(list->count(), 3);
        // An added employee goes to the end of the list and is selected.
        QCOMPARE(list->currentRow(), 2);
        QCOMPARE(list->item(2)->text(), form->PersonComboBox->itemText(0));

        list->setCurrentRow(0);
        risk->RiskDeleteButtonClick();
        QCOMPARE(list->count(), 2);
        // After deleting row 0 the selection stays on row 0.
        QCOMPARE(list->currentRow(), 0);
        list->setCurrentRow(1);
        risk->RiskDeleteButtonClick();
        // After deleting the last row the selection moves up to the row before it.
        QCOMPARE(list->currentRow(), 0);
        risk->RiskDeleteButtonClick();
        QCOMPARE(list->count(), 0);
        QVERIFY(list->selectedItems().isEmpty());
        // An empty list disables Delete and Ok.
        QVERIFY(!risk->RiskDeleteButton->isEnabled());
        QVERIFY(!okEnabled());

        // No employee chosen: nothing to add.
        form->PersonComboBox->setCurrentIndex(-1);
        // With no employee chosen in the combo, Add is disabled.
        QVERIFY(!risk->RiskAddButton->isEnabled());
        form->PersonComboBox->setCurrentIndex(1);
        QVERIFY(risk->RiskAddButton->isEnabled());
        // The employee commands stay usable while the editor is open.
        QVERIFY(form->action(MainCommand::NewPerson)->isEnabled());
    }

    void deleteTemplate()
    {
        // In use by a workstation: refused.
        chooseTemplate(TemplateNumber);
        // Template 7 is in use, so only an information box appears and no question is asked.
        trigger(MainCommand::DeleteStandard);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].kind, BoxKind::Information);
        QVERIFY(QFileInfo::exists(templateFolder()));

        // Unused, answered "Nie": kept.
        boxes.clear();
        chooseTemplate(8);
        // 7 answers "Nie", so the folder stays and the box carries context 8300.
        decisionAnswer = 7;
        trigger(MainCommand::DeleteStandard);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].context, 8300);
        QVERIFY(QFileInfo::exists(templateFolder(8)));
        QCOMPARE(vc().EditorMode, 0);

        // "Tak": gone, and the item before it is chosen.
        decisionAnswer = 6;
        // "Tak" removes the folder and its combo entry, and the remaining item is selected.
        trigger(MainCommand::DeleteStandard);
        QVERIFY(!QFileInfo::exists(templateFolder(8)));
        QCOMPARE(form->StandardComboBox->count(), 1);
        QCOMPARE(form->StandardComboBox->currentIndex(), 0);
        QCOMPARE(vc().EditorMode, 0);

        // A folder that cannot be removed keeps its entry.
        QTemporaryDir elsewhere;
        // A link stands in as template 9. Deleting it must fail with the disk error, keep its
        // entry and leave the linked folder alone.
        QVERIFY(QFile::link(elsewhere.path(), templateFolder(9)));
        form->StandardComboBox->addItem(QStringLiteral("Zły"), 9);
        chooseTemplate(9);
        boxes.clear();
        trigger(MainCommand::DeleteStandard);
        QCOMPARE(boxes.last().text, DiskErrorText);
        QVERIFY(form->StandardComboBox->findData(9) >= 0);
        QVERIFY(QFileInfo(elsewhere.path()).isDir());
    }

    void deleteAssessment()
    {
        selectNode(estimateNode());
        decisionAnswer = 7;
        trigger(MainCommand::DeleteEstimate);
        QCOMPARE(boxes.size(), 1);
        // The assessment delete question carries context 8400, and "Nie" keeps the node.
        QCOMPARE(boxes[0].context, 8400);
        QCOMPARE(positionNode()->childCount(), 1);

        decisionAnswer = 6;
        vc().ProjectModified = false;
        selectNode(estimateNode());
        trigger(MainCommand::DeleteEstimate);
        QCOMPARE(positionNode()->childCount(), 0);
        QVERIFY(!QFileInfo::exists(estimateFolder()));
        // Deleting the node removes its folder and marks the project modified.
        QVERIFY(vc().ProjectModified);
    }

    void storeFailuresAbandonCommands()
    {
        // A counter that cannot be read.
        QVERIFY(QDir(pf).mkdir(StandardCounterFileName));
        // A folder created under the counter's name makes the counter unreadable, and the command
        // must write nothing.
        const auto before = snapshot(pf);
        trigger(MainCommand::NewStandard);
        QCOMPARE(boxTexts(), QStringList{DiskErrorText});
        QCOMPARE(vc().EditorMode, 0);
        QCOMPARE(snapshot(pf), before);

        // An item counter that cannot be read: no node, no folder, no editor.
        boxes.clear();
        // The item counter file is replaced by a folder, so a new assessment cannot get a number.
        QVERIFY(QFile::remove(projectFolder + ItemCounterFileName));
        QVERIFY(QDir(projectFolder).mkdir(ItemCounterFileName));
        const int children = positionNode()->childCount();
        selectNode(positionNode());
        trigger(MainCommand::NewEstimate);
        QCOMPARE(boxTexts(), QStringList{DiskErrorText});
        QCOMPARE(vc().EditorMode, 0);
        QCOMPARE(positionNode()->childCount(), children);
        QVERIFY(!QFileInfo::exists(estimateFolder(EstimateNumber + 1)));
    }
};

QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
