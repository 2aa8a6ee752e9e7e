/*
 * Qt Test suite that builds a temporary program folder holding one template and one project with
 * one department, workstation, assessment and employee, opens the main window, enters the editor
 * in a template or an assessment mode, and checks where the editor's controls land. Every window
 * test calls start to set up folders, settings and the window, then open to pick a mode; tick runs
 * the main form's timer handler and flushes events, and cleanup cancels any open editor before
 * destroying the form. The checks compare live geometry with the pure EditorLayout formulas,
 * confirm that an idle tick moves nothing, that wrapped row heights survive a grid refresh, and
 * that keys and long texts keep the editor usable.
 */
#include "EditorLayout.h"
#include "FolderFiles.h"
#include "ProjectStore.h"
#include "RiskRules.h"
#include "VelmorControlCode.h"
#include "VelmorEditorCode.h"
#include "VelmorEditorFrame.h"
#include "VelmorFont.h"
#include "VelmorMainCode.h"
#include "VelmorMessageBox.h"
#include "VelmorPageDescription.h"
#include "VelmorPageMenaces.h"
#include "VelmorPagePlan.h"
#include "VelmorPagePreparation.h"
#include "VelmorPageRequirements.h"
#include "VelmorPageTable.h"
#include "WrappedGrid.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace
{

// Number of the template folder that start creates and marks used; open finds it in the template
// combo box by its item data.
constexpr qint32 TemplateNumber = 7;
// Number of the single workstation, used both in the project tree node and in the folder paths.
constexpr qint32 PositionNumber = 1;
// Number of the single assessment; start advances the project's item counter up to it so the saved
// tree and the folders agree.
constexpr qint32 EstimateNumber = 2;
// Long enough to overflow the project panel and the template combo box in
// longTextsKeepTheEditorOnTheWindow.
const QString LongProjectName =
    QStringLiteral("Przedsiębiorstwo Produkcyjno-Handlowo-Usługowe Łódź Spółka z o.o.");
// Long enough to wrap in the requirement, menace and plan cells of the wide editor, so their rows
// grow past the default height.
const QString LongText = QStringLiteral(
    "Oświetlenie ogólne i miejscowe stanowiska pracy zgodne z normą, sprawdzane co roku przez "
    "uprawnioną osobę, z zapisem w książce kontroli i z oceną równomierności natężenia");

// Builds the content shared by the template and the assessment: the name, a minimal RTF
// preparation sheet, one requirement row and two menace rows; start adds description, plan and
// risk for the assessment.
FolderContent content(const QString &name)
{
    FolderContent c;
    c.StandardName = name;
    c.PreparationSheet = QByteArrayLiteral("{\\rtf1\\ansi Przygotowanie}");
    c.Requirements = {{QStringLiteral("Oświetlenie"), QStringLiteral("hala"),
                       QStringLiteral("opis"), QStringLiteral("Tak")}};
    // Two menace rows that agree in their first three fields and differ only in the last three.
    c.Menaces = {{QStringLiteral("Prąd"), 0, QStringLiteral("Porażenie"),
                  QStringLiteral("Izolacja"), QStringLiteral("3"), QStringLiteral("3")},
                 {QStringLiteral("Prąd"), 0, QStringLiteral("Porażenie"), QStringLiteral("Brak"),
                  QStringLiteral("5"), QStringLiteral("5")}};
    return c;
}

// The top-left of a widget in its page's (frame's) coordinates.
QPoint inPage(const QWidget *w, const QWidget *page)
{
    // mapTo needs page to be an ancestor of w; every caller passes the frame that holds the
    // control.
    return w->mapTo(page, QPoint(0, 0));
}

} // namespace

// Each test rebuilds the whole fixture through start, and cleanup tears down the form, so no
// window state carries from one test to the next.
class TestEditorLayout : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> program;
    // Temporary folder that QSettings writes its INI files into; QTemporaryDir removes it when
    // replaced or destroyed.
    std::unique_ptr<QTemporaryDir> config;
    // Reset in cleanup, so each start builds a fresh main window.
    std::unique_ptr<TVelmorMainForm> form;
    // Filled by start from the number SaveProject hands back; the workstation, assessment and
    // employee files are written under it.
    QString projectFolder;

    VelmorEditor *editor() const { return form->Editor; }
    // Editor page frames are addressed by index; the tests use pages 1 to 7, while page 0 of the
    // page control is the start page.
    EditorPageFrame *frame(int page) const { return editor()->page(page); }
    // Finds a control by object name anywhere under the page frame; on a miss it warns with the
    // name and returns null, so a crash in the next check still shows which control was missing.
    template <class T = QWidget> T *named(int page, const QString &name) const
    {
        T *w = frame(page)->findChild<T *>(name);
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }
    // Calls the timer handler directly instead of waiting for the timer, then processes events so
    // the deferred layout and resize work lands before the next check.
    void tick()
    {
        form->VelmorTimerTimer();
        QCoreApplication::processEvents();
    }
    // Reaches the assessment item by following first children; it depends on the tree having the
    // shape start builds and crashes if any level is empty.
    QTreeWidgetItem *estimateNode() const
    {
        return form->ProjectTreeView->topLevelItem(0)->child(0)->child(0);
    }

    // A template, a project with one department, workstation and assessment, one employee;
    // the main window at a size, the editor panel `editorWidth` wide.
    void start(const QSize &window, int editorWidth)
    {
        // New temporary folders per start, so files from an earlier test never reach the next one.
        program = std::make_unique<QTemporaryDir>();
        config = std::make_unique<QTemporaryDir>();
        // The program folder comes from this environment variable; it is read back through vc()
        // only after the form exists.
        qputenv("VELMOR_PROGRAM_FOLDER", program->path().toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config->path());
        // Every message box is answered with 2 at once, so no modal dialog blocks the test.
        setBoxInterceptor([](BoxKind, const QString &, int) { return 2; });
        form = std::make_unique<TVelmorMainForm>();
        const QString pf = vc().ProgramFolder;
        QVERIFY(CreateItemFolder(StandardFolder(pf, TemplateNumber)));
        QVERIFY(SaveFolder(StandardFolder(pf, TemplateNumber), content(QStringLiteral("Spawacz")),
                           false));
        ProjectRecord record;
        record.setName(QStringLiteral("Zakład"));
        ProjectTree tree;
        ProjectNode section{QStringLiteral("Produkcja"), TreeNodeData::make(nkSection, 0), {}};
        ProjectNode position{
            QStringLiteral("Spawalnia"), TreeNodeData::make(nkPosition, PositionNumber), {}};
        position.children.append({QStringLiteral("Ocena ryzyka z dnia 05-03-2008"),
                                  TreeNodeData::make(nkEstimate, EstimateNumber),
                                  {}});
        section.children.append(position);
        tree.roots.append(section);
        // -1 before SaveProject, which sets n to the project's number; n then gives the folder
        // path and the project to open.
        qint32 n = -1;
        QVERIFY(SaveProject(pf, n, record, tree));
        projectFolder = ProjectFolderPath(pf, n);
        PositionRecord pos;
        pos.setName(QStringLiteral("Spawalnia"));
        pos.setStandardNumber(TemplateNumber);
        QVERIFY(SavePosition(projectFolder, PositionNumber, pos));
        QVERIFY(MarkStandardUsed(pf, TemplateNumber));
        // The loop has no increment: NextProjectItemNumber changes item through its argument, and
        // the loop ends once item reaches EstimateNumber or a call fails.
        for (qint32 item = -1; item < EstimateNumber;)
            QVERIFY(NextProjectItemNumber(projectFolder, item));
        const QString estimate = EstimateFolder(projectFolder, PositionNumber, EstimateNumber);
        QVERIFY(CreateItemFolder(estimate));
        FolderContent e = content(QStringLiteral("Spawalnia"));
        // The worker count 250 is what workersChangeOnlyByTheArrows expects in the spin box.
        e.Description = {QStringLiteral("Opis"), QStringLiteral("Hala 2"), 250};
        // The plan row's deadline and amount are the strings page 6 must show whole; the deadline
        // must also fit on one line of its column.
        e.Plan = {{QStringLiteral("1"), QStringLiteral("Wymiana przewodów"),
                   QStringLiteral("01-03-2027"), QStringLiteral("Jan Kowalski"),
                   QStringLiteral("12500,00"), QStringLiteral("porażenie"), QStringLiteral("12")}};
        e.Risk = {QStringLiteral("Środki"), {QStringLiteral("Nowak Jan")}};
        QVERIFY(SaveFolder(estimate, e, true));
        PersonRecord person;
        person.setFirstName(QStringLiteral("Jan"));
        person.setFamilyName(QStringLiteral("Nowak"));
        // -1 before AppendPerson, which reports the new person's index through it.
        qint32 index = -1;
        QVERIFY(AppendPerson(projectFolder, person, index));
        // Lists and the project view are filled before the window is shown; the splitter gets its
        // sizes only after show and an event pass, so it already spans the final window width.
        // With 800 and 600, the project side gets 200 and the editor 600.
        form->FillStandardList();
        QVERIFY(form->OpenProjectView(n));
        form->UpdateMainUi();
        form->resize(window);
        form->show();
        QCoreApplication::processEvents();
        form->ProjectEstimateSplitter->setSizes({window.width() - editorWidth, editorWidth});
        QCoreApplication::processEvents();
        // A first tick lets the timer-driven layout catch up with the new sizes.
        tick();
    }

    // Template modes pick the template in the combo box and run the template correction command;
    // other modes select the assessment node and run the assessment correction command. The mode
    // check makes sure the mode from the data rows is the one that command sets.
    void open(qint32 mode)
    {
        if (IsTemplateMode(mode)) {
            form->StandardComboBox->setCurrentIndex(
                form->StandardComboBox->findData(TemplateNumber));
            form->action(MainCommand::CorectStandard)->trigger();
        } else {
            form->ProjectTreeView->setCurrentItem(estimateNode());
            form->action(MainCommand::CorectEstimate)->trigger();
        }
        QCOMPARE(vc().EditorMode, mode);
        tick();
    }

    // Every position, size and column width below the main window.
    QMap<QString, QString> geometrySnapshot() const
    {
        // Keys join the object name with a running index, because names may be empty or repeated;
        // two snapshots line up only if findChildren returns the widgets in the same order.
        QMap<QString, QString> all;
        int i = 0;
        for (QWidget *w : form->findChildren<QWidget *>()) {
            const QRect g = w->geometry();
            QString value =
                QStringLiteral("%1,%2,%3,%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
            // Grids also record every column width, since columns can change while the grid's own
            // rectangle stays the same.
            if (auto *grid = qobject_cast<GridView *>(w)) {
                for (int c = 0; c < grid->model()->columnCount(); ++c)
                    value += QStringLiteral(";%1").arg(grid->ColumnWidthOf(c));
            }
            all.insert(QStringLiteral("%1#%2").arg(w->objectName()).arg(i++), value);
        }
        return all;
    }

private slots:
    // The application font is set once before any test, so text measurements match across tests.
    void initTestCase() { ApplyVelmorFont(); }
    // An open editor is cancelled before the form is destroyed; the box interceptor is cleared so
    // later code shows real message boxes.
    void cleanup()
    {
        if (form && vc().EditorMode != 0)
            editor()->EditorCancelButtonClick();
        form.reset();
        setBoxInterceptor(nullptr);
    }

    // The pure layout: the smallest page puts the page buttons where the window's design has
    // them, and every rectangle of every page is positive at the smallest size.
    void computedLayoutAtTheSmallestPage_data()
    {
        // One template mode and one assessment mode, as IsTemplateMode tells them apart.
        QTest::addColumn<int>("mode");
        QTest::newRow("template") << 4;
        QTest::newRow("assessment") << 13;
    }
    void computedLayoutAtTheSmallestPage()
    {
        QFETCH(int, mode);
        using namespace EditorLayout;
        // The page is the design control size less a border on each side; its width must come to
        // 592, the width the smallest window gives in the window tests.
        const QSize page(DesignControlWidth - 2 * PageBorder, DesignControlHeight - 2 * PageBorder);
        QCOMPARE(page.width(), 592);
        // A fixed text size of 40 by 13 keeps this check independent of installed fonts.
        const TextSizeFunction text = [](const QString &) { return QSize(40, 13); };
        const PageGeometry g = FrameLayout(PageMenace, page, mode, text);
        // The four buttons stand 80 apart and end at 592 - 76 = 516, the same W - 76 rule the
        // window test checks for Cancel.
        QCOMPARE(g.Rects.value(QStringLiteral("MenacePreviousButton")).x(), 276);
        QCOMPARE(g.Rects.value(QStringLiteral("MenaceNextButton")).x(), 356);
        QCOMPARE(g.Rects.value(QStringLiteral("MenaceOkButton")).x(), 436);
        QCOMPARE(g.Rects.value(QStringLiteral("MenaceCancelButton")).x(), 516);
        // Collects the frame layout of every page from PageEditor to PageRisk, then the body
        // layout of each page sized to that page's body rectangle.
        QList<PageGeometry> all;
        for (int p = PageEditor; p <= PageRisk; ++p)
            all << FrameLayout(p, page, mode, text);
        auto bodyOf = [&](int p) { return BodyRect(p, page, mode).size(); };
        all << DescriptionLayout(bodyOf(PageDescription), text)
            << RequirementLayout(bodyOf(PageRequirement), mode, text)
            << MenaceLayout(bodyOf(PageMenace), mode, text)
            << TableLayout(bodyOf(PageTable), text, [](const QString &, int) { return 26; })
            << PlanLayout(bodyOf(PagePlan), text) << RiskLayout(bodyOf(PageRisk));
        for (const PageGeometry &geometry : all) {
            for (auto it = geometry.Rects.cbegin(); it != geometry.Rects.cend(); ++it) {
                // Date rectangles may be empty in template mode, where the date row is hidden.
                const bool hiddenDate = IsTemplateMode(mode) && it.key().startsWith("EditorDate");
                if (!hiddenDate)
                    QVERIFY2(!it.value().isEmpty(), qPrintable(it.key()));
            }
            // Columns need only be non-negative: a column the mode hides has width 0.
            for (auto it = geometry.Columns.cbegin(); it != geometry.Columns.cend(); ++it) {
                for (int c = 0; c < it.value().size(); ++c)
                    QVERIFY(it.value().at(c) >= 0);
            }
        }
    }

    // The window: the named controls stand where the formulas put them, on every page, shown
    // or hidden, for the smallest and a wide editor and a template and an assessment mode.
    void controlsFollowTheFormulas_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("editorWidth");
        QTest::addColumn<int>("mode");
        // The smallest window gives the editor 600 and W = 592; the wide one gives 1100 and W =
        // 1092.
        QTest::newRow("smallest, template") << QSize(800, 600) << 600 << 4;
        QTest::newRow("smallest, assessment") << QSize(800, 600) << 600 << 13;
        QTest::newRow("wide, template") << QSize(1500, 1000) << 1100 << 4;
        QTest::newRow("wide, assessment") << QSize(1500, 1000) << 1100 << 13;
    }
    void controlsFollowTheFormulas()
    {
        QFETCH(QSize, window);
        QFETCH(int, editorWidth);
        QFETCH(int, mode);
        start(window, editorWidth);
        open(mode);
        const bool assessment = !IsTemplateMode(mode);
        // W and H are taken from page 1 and then required of every page, so each formula below is
        // checked against one size.
        const int W = frame(1)->width();
        const int H = frame(1)->height();
        QCOMPARE(W, form->VelmorPageControl->width() - 8);
        if (window.width() == 800)
            QCOMPARE(W, 592);
        else
            QCOMPARE(W, editorWidth - 8);
        QVERIFY(H > 300);

        // Shared panels of pages 1 to 7, the hidden ones too.
        for (int p = 1; p <= 7; ++p) {
            EditorPageFrame *f = frame(p);
            QCOMPARE(f->size(), QSize(W, H));
            QCOMPARE(inPage(f->StandardLabel, f).x(), W - 256);
            QCOMPARE(inPage(f->StandardEdit, f).x(), W - 160);
            QVERIFY(f->StandardLabel->geometry().right() < f->StandardEdit->x());
            // The page title and the mode stand clear of the name.
            QVERIFY(inPage(f->BodyLabel, f).y() > f->StandardEdit->geometry().bottom());
            QVERIFY(f->NameLabel->geometry().right() < W - 256);
            for (QFrame *bevel :
                 f->TopPanel->findChildren<QFrame *>(QRegularExpression(QStringLiteral("Bevel")))) {
                QCOMPARE(bevel->width(), W);
            }
            // Not every page has Previous and Next buttons; a missing one is null and skipped.
            if (f->PreviousButton)
                QCOMPARE(inPage(f->PreviousButton, f).x(), W - 316);
            if (f->NextButton)
                QCOMPARE(inPage(f->NextButton, f).x(), W - 236);
            QCOMPARE(inPage(f->OkButton, f).x(), W - 156);
            QCOMPARE(inPage(f->CancelButton, f).x(), W - 76);
            // Ok is 25 high and its bottom stands 3 above the page bottom.
            QCOMPARE(inPage(f->OkButton, f).y() + 25 + 3, H);
            if (window.width() == 800)
                QCOMPARE(inPage(f->OkButton, f).x(), 436);
        }

        // Page 2.
        EditorPageFrame *f2 = frame(2);
        auto *memo1 = named(2, QStringLiteral("DescriptionMemo1"));
        // The first memo ends at H - 112 and is H - 162 high, so its top is at 50 on every page
        // size.
        QCOMPARE(memo1->height(), H - 162);
        QCOMPARE(inPage(memo1, f2).x() + memo1->width(), W - 8); // the page's margin
        QCOMPARE(inPage(memo1, f2).y() + memo1->height(), H - 112);
        QCOMPARE(inPage(named(2, QStringLiteral("DescriptionLabel1")), f2).y(), H - 99);
        auto *memo2 = named(2, QStringLiteral("DescriptionMemo2"));
        QCOMPARE(inPage(memo2, f2).y(), H - 99);
        QCOMPARE(inPage(memo2, f2).x() + memo2->width(), W - 136);
        QCOMPARE(inPage(named(2, QStringLiteral("DescriptionLabel2")), f2),
                 QPoint(W - 118, H - 99));
        QCOMPARE(inPage(named(2, QStringLiteral("DescriptionEdit")), f2), QPoint(W - 120, H - 55));
        // The captions on the left stand clear of the memos.
        QVERIFY(named(2, QStringLiteral("DescriptionNoteLabel"))->geometry().right() < memo1->x());

        // Page 3.
        {
            // Two columns of 25 percent each; at W = 592, c = 148. The assessment adds a 62-wide
            // column, 0 for a template, and the third takes the rest less 24: 592 - (296 + 62) -
            // 24 = 210.
            const int c = W * 250 / 1000;
            const int a = assessment ? 62 : 0;
            WrappedGrid *grid = editor()->Requirements->RequirementStringGrid();
            QCOMPARE(grid->width(), W);
            QCOMPARE(grid->ColumnWidthOf(0), c);
            QCOMPARE(grid->ColumnWidthOf(1), c);
            QCOMPARE(grid->ColumnWidthOf(2), W - (2 * c + a) - 24);
            QCOMPARE(grid->ColumnWidthOf(3), a);
            QLabel *l2 = editor()->Requirements->RequirementLabel(1);
            QCOMPARE(l2->x(), c + (c - l2->width()) / 2);
            if (assessment)
                QCOMPARE(editor()->Requirements->RequirementLabel(3)->x(), W - 78);
            QCOMPARE(editor()->Requirements->RequirementMemo(0)->width(), c);
            QCOMPARE(editor()->Requirements->RequirementMemo(1)->x(), c + 4);
            QCOMPARE(editor()->Requirements->RequirementMemo(1)->width(), c - 3);
            QCOMPARE(editor()->Requirements->RequirementMemo(2)->x(), 2 * c + 5);
            QCOMPARE(editor()->Requirements->RequirementMemo(2)->width(), W - 2 * c - 87);
            QCOMPARE(editor()->Requirements->RequirementDeleteButton()->x(), W - 76);
        }

        // Page 4.
        {
            // Columns of 18 percent; at W = 592, c = 106, and in assessment mode column 2 gets 592
            // - (212 + 34 + 62) - 30 = 254.
            const int c = W * 180 / 1000;
            const int e = assessment ? 62 : 0;
            VelmorPageMenaces *m = editor()->Menaces;
            WrappedGrid *grid = m->MenaceStringGrid();
            QCOMPARE(grid->ColumnWidthOf(0), c);
            QCOMPARE(grid->ColumnWidthOf(1), c + 4);
            QCOMPARE(grid->ColumnWidthOf(2), W - (2 * c + 34 + e) - 30);
            QCOMPARE(grid->ColumnWidthOf(3), 34);
            QCOMPARE(grid->ColumnWidthOf(4), e);
            QCOMPARE(m->MenaceLabel(3)->x(), assessment ? W - 124 : W - 64);
            QCOMPARE(m->MenaceLabel(4)->x(), assessment ? W - 68 : 0);
            QCOMPARE(m->MenaceLabel(4)->text(), assessment ? QStringLiteral("Ocena") : QString());
            QWidget *panel2 = named(4, QStringLiteral("VelmorPageMenaceBottomPanel2"));
            QCOMPARE(inPage(panel2, frame(4)).y(), H - 188);
            QCOMPARE(panel2->height(), 156);
            QCOMPARE(m->MenaceMemo(1)->x(), c + 4);
            QCOMPARE(m->MenaceMemo(1)->width(), c + 1);
            for (int i = 2; i <= 4; ++i) {
                QCOMPARE(m->MenaceMemo(i)->x(), 2 * c + 9);
                // At W = 592, each of these memos is (592 - 106) - 107 - 128 = 251 wide.
                QCOMPARE(m->MenaceMemo(i)->width(), (W - c) - (c + 1) - 128);
            }
            for (int i = 0; i < 3; ++i)
                QCOMPARE(m->MenaceComboBox(i)->x(), W - 116);
        }

        // Page 5.
        {
            // Page 5 is measured from its body panel, not from W: rows are 16.7 percent of its
            // height, and columns 4, 13 and 18 percent of its width, the last column taking the
            // rest.
            QWidget *body = named(5, QStringLiteral("VelmorPageTableBodyPanel"));
            const int bw = body->width();
            const int bh = body->height();
            const int r = bh * 167 / 1000;
            const int c1 = bw * 40 / 1000;
            const int c2 = bw * 130 / 1000;
            const int c3 = bw * 180 / 1000;
            VelmorPageTable *t = editor()->Table;
            // Panel (0, 1) spans the first two columns, so its width is c1 + c2.
            QCOMPARE(t->TablePanel(0, 1)->geometry(), QRect(0, 0, c1 + c2, r));
            QCOMPARE(t->TablePanel(0, 3)->geometry(),
                     QRect(c1 + c2 + c3, 0, bw - (c1 + c2 + c3), r));
            QCOMPARE(t->TablePanel(5, 2)->geometry(), QRect(c1, r, c2, r));
            QCOMPARE(t->TablePanel(1, 4)->geometry(),
                     QRect(c1 + c2 + c3, 5 * r, bw - (c1 + c2 + c3), bh - 5 * r));
            for (int k = 0; k <= 5; ++k) {
                for (int col = 1; col <= 4; ++col) {
                    QFrame *panel = t->TablePanel(k, col);
                    QLabel *label = t->TableLabel(k, col);
                    // Some grid positions have no panel; those are skipped.
                    if (!panel)
                        continue;
                    // Every text whole inside its cell.
                    QVERIFY2(panel->rect().contains(label->geometry()),
                             qPrintable(QStringLiteral("%1%2").arg(k).arg(col)));
                    // Column 4 may wrap its text, so there the label is checked against
                    // heightForWidth instead of its one-line width.
                    QVERIFY(label->width() >= label->sizeHint().width() || col == 4);
                    if (col == 4)
                        QVERIFY(label->height() >= label->heightForWidth(label->width()));
                    if (col == 2 || col == 3)
                        QCOMPARE(label->x(), (panel->width() - label->width()) / 2);
                }
            }
        }

        // Page 6.
        {
            // Four fixed columns of 16, 56, 56 and 16, two of 12 and 20 percent, and the text
            // column takes the rest less 28. At W = 592: q1 = 71, q2 = 118, d = 231.
            const int q1 = W * 120 / 1000;
            const int q2 = W * 200 / 1000;
            const int d = W - 16 - 56 - q1 - 56 - q2 - 16 - 28;
            VelmorPagePlan *p = editor()->Plan;
            const int widths[7] = {16, d, 56, q1, 56, q2, 16};
            int total = 0;
            for (int col = 0; col < 7; ++col) {
                QCOMPARE(p->PlanStringGrid->ColumnWidthOf(col), widths[col]);
                // Adds 1 per column for the grid line, so the sum fits the viewport only if the
                // columns and their lines do.
                total += widths[col] + 1; // 1-pixel grid lines
            }
            QVERIFY(total <= p->PlanStringGrid->viewport()->width());
            // A whole date stands on one line of the deadline column.
            if (assessment) {
                QCOMPARE(p->PlanStringGrid->WrappedCell(2, 0).LineCount(), 1);
                QCOMPARE(p->PlanStringGrid->WrappedCell(2, 0).Lines.value(0),
                         QStringLiteral("01-03-2027"));
            }
            QCOMPARE(p->PlanLabel(2)->x(), d + 16 + 13);
            QCOMPARE(p->PlanLabel(4)->x(), d + 16 + 56 + q1 + 18);
            QCOMPARE(p->PlanLabel(6)->x(), W - 42);
            QVERIFY(p->PlanLabel(6)->geometry().right() < W);
            // The memo row takes 58 percent of W: at 592, m = 343, h = 71, so the third edit
            // starts at 271 and is 72 wide.
            const int m = W * 580 / 1000;
            const int h = (m - 200) / 2;
            QCOMPARE(p->PlanMemo1->width(), m);
            QCOMPARE(p->PlanEdit2->width(), h);
            QCOMPARE(p->PlanEdit3->x(), h + 200);
            QCOMPARE(p->PlanEdit3->width(), (m - 200) - h);
            QCOMPARE(p->PlanEdit4->width(), m - 116);
            QCOMPARE(p->PlanMemo5->x(), m + 4);
            QCOMPARE(p->PlanMemo5->width(), W - m - 85);
            QCOMPARE(p->PlanEdit6->x(), W - 106);
            QCOMPARE(named<QLabel>(6, QStringLiteral("PlanEditLabel3"))->x(), h + 90);
            // The amount and the deadline show whole.
            const QFontMetrics fm(p->PlanEdit3->font());
            // Both strings must fit with 8 pixels to spare, so the saved amount and deadline show
            // without clipping.
            QVERIFY(fm.horizontalAdvance(QStringLiteral("12500,00")) + 8 <= p->PlanEdit3->width());
            QVERIFY(fm.horizontalAdvance(QStringLiteral("01-03-2027")) + 8 <=
                    p->PlanEdit2->width());
            // Labels end before the edits they name.
            QVERIFY(named(6, QStringLiteral("PlanEditLabel2"))->geometry().right() <
                    p->PlanEdit2->x());
            QVERIFY(named(6, QStringLiteral("PlanEditLabel3"))->geometry().right() <
                    p->PlanEdit3->x());
            QVERIFY(named(6, QStringLiteral("PlanEditLabel4"))->geometry().right() <
                    p->PlanEdit4->x());
            QVERIFY(named(6, QStringLiteral("PlanEditLabel6"))->geometry().right() <
                    p->PlanEdit6->x());
        }

        // Page 7.
        {
            EditorPageFrame *f7 = frame(7);
            auto *p5 = named(7, QStringLiteral("RiskPanel5"));
            auto *p6 = named(7, QStringLiteral("RiskPanel6"));
            // The left panels are W - 164 wide and the right ones start at W - 161, leaving 3
            // pixels between them.
            QCOMPARE(named(7, QStringLiteral("RiskPanel1"))->width(), W - 164);
            QCOMPARE(inPage(named(7, QStringLiteral("RiskPanel2")), f7).x(), W - 161);
            QCOMPARE(named(7, QStringLiteral("RiskPanel3"))->width(), W - 164);
            QCOMPARE(inPage(named(7, QStringLiteral("RiskPanel4")), f7).x(), W - 161);
            QCOMPARE(p5->size(), QSize(W - 164, H - 162));
            QCOMPARE(p6->height(), H - 193);
            QCOMPARE(inPage(p6, f7).x(), W - 161);
            QCOMPARE(inPage(named(7, QStringLiteral("RiskAddButton")), f7),
                     QPoint(W - 156, H - 59));
            QCOMPARE(inPage(named(7, QStringLiteral("RiskDeleteButton")), f7),
                     QPoint(W - 76, H - 59));
            // The fifth panel ends at least 32 pixels above the page bottom.
            QVERIFY(inPage(p5, f7).y() + p5->height() <= H - 32);
        }

        // The start page's panel keeps its size and stands in the middle.
        QWidget *start = form->VelmorPageStart;
        QWidget *panel = start->findChild<QWidget *>(QStringLiteral("VelmorPageStartPanel"));
        QCOMPARE(start->size(), QSize(W, H));
        QCOMPARE(panel->size(),
                 QSize(EditorLayout::StartPanelWidth, EditorLayout::StartPanelHeight));
        QCOMPARE(panel->pos(), QPoint((W - panel->width()) / 2, (H - panel->height()) / 2));
    }

    // A tick that finds everything in place moves and resizes nothing.
    void idleTickChangesNothing()
    {
        // Three ticks first let the work that opening the editor deferred finish; only after that
        // should a tick find nothing to do.
        start(QSize(900, 650), 640);
        open(emCorectEstimate);
        // What opening the editor asked for settles first.
        for (int i = 0; i < 3; ++i)
            tick();
        const QMap<QString, QString> before = geometrySnapshot();
        int moves = 0;
        // Counts move, resize and layout-request events and prints the object that got each one;
        // it returns false, so every event still reaches its target.
        struct Counter : QObject {
            int *count;
            explicit Counter(int *c) : count(c) {}
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (e->type() == QEvent::Move || e->type() == QEvent::Resize ||
                    e->type() == QEvent::LayoutRequest) {
                    qWarning("%d %s %s", int(e->type()), o->metaObject()->className(),
                             qPrintable(o->objectName()));
                    ++*count;
                }
                return false;
            }
        } counter(&moves);
        // Installed on the application, the filter sees events for every object, hidden pages
        // included.
        qApp->installEventFilter(&counter);
        for (int i = 0; i < 3; ++i)
            tick();
        qApp->removeEventFilter(&counter);
        QCOMPARE(moves, 0);
        // The snapshot also catches geometry that changed without any of the counted events.
        QCOMPARE(geometrySnapshot(), before);
    }

    // The first opening of a wide editor grows the rows of the hidden pages for the width they
    // are shown at: a later refresh (as after a splitter move) gives the same heights.
    void firstOpenOfAWideEditorKeepsRowHeights()
    {
        // The long texts go into the three grids while their pages have never been shown; page 1
        // stays current.
        start(QSize(1500, 1000), 1100);
        open(emCorectEstimate);
        RequirementRows req = editor()->Requirements->Rows();
        req[0].Text = LongText;
        req[0].Description = LongText;
        editor()->Requirements->SetRows(req);
        MenaceRows men = editor()->Menaces->Rows();
        men[0].Protection = LongText;
        editor()->Menaces->SetRows(men);
        PlanRows plan = editor()->Plan->Rows();
        plan[0].Task = LongText;
        editor()->Plan->SetRows(plan);
        QCoreApplication::processEvents();
        tick();
        QCOMPARE(form->VelmorPageControl->currentIndex(), 1); // the grids were never shown
        // Shows pages 3, 4 and 6 in turn, then grows each grid's rows and lists every row height,
        // grid by grid.
        auto heights = [this] {
            QList<int> h;
            QList<GridView *> grids{editor()->Requirements->RequirementStringGrid(),
                                    editor()->Menaces->MenaceStringGrid(),
                                    editor()->Plan->PlanStringGrid};
            for (int page : {3, 4, 6}) {
                form->VelmorPageControl->setCurrentIndex(page);
                QCoreApplication::processEvents();
            }
            for (GridView *grid : grids) {
                grid->GrowRows();
                for (int r = 0; r < grid->RowCount(); ++r)
                    h << grid->RowHeightOf(r);
            }
            return h;
        };
        const QList<int> first = heights();
        // Asks for a grid refresh; the tick must handle and clear it, and the heights measured
        // again must match the first ones.
        vc().GridRefreshPending = true;
        tick();
        QVERIFY(!vc().GridRefreshPending);
        QCOMPARE(heights(), first);
        // The long texts did wrap: the comparison is not between one-line rows.
        QVERIFY(first.at(0) > WrappedGrid::DefaultRowHeight);
    }

    // The mode's columns follow within a tick of opening the editor.
    void columnsFollowTheMode()
    {
        // The same editor is opened as a template, cancelled and opened as an assessment, so the
        // mode's columns must change without a new window.
        start(QSize(800, 600), 600);
        open(emCorectStandard);
        QCOMPARE(editor()->Requirements->RequirementStringGrid()->ColumnWidthOf(3), 0);
        QCOMPARE(editor()->Menaces->MenaceStringGrid()->ColumnWidthOf(4), 0);
        QVERIFY(editor()->EditorDateEdit1->isHidden());
        editor()->EditorCancelButtonClick();
        open(emCorectEstimate);
        QCOMPARE(editor()->Requirements->RequirementStringGrid()->ColumnWidthOf(3), 62);
        QCOMPARE(editor()->Menaces->MenaceStringGrid()->ColumnWidthOf(4), 62);
        // The dates row stands between the name and the sheet.
        EditorPageFrame *f1 = frame(1);
        QVERIFY(inPage(editor()->EditorDateEdit1, f1).y() > f1->StandardEdit->geometry().bottom());
        // The page body starts at least 21 below the date edit's top, leaving the date row clear
        // of the sheet.
        QVERIFY(f1->body()->y() >= inPage(editor()->EditorDateEdit1, f1).y() + 21);
    }

    // Enter in a one-line field presses Ok when it is enabled, and only then.
    void enterPressesOk()
    {
        start(QSize(800, 600), 600);
        open(emCorectEstimate);
        QLineEdit *date = editor()->EditorDateEdit1;
        // An incomplete date disables Ok, so Return in the date field must leave the editor open.
        date->setText(QStringLiteral("1-1"));
        QVERIFY(!frame(1)->OkButton->isEnabled());
        QTest::keyClick(date, Qt::Key_Return);
        QCOMPARE(vc().EditorMode, emCorectEstimate);
        date->setText(QStringLiteral("05-03-2008"));
        QVERIFY(frame(1)->OkButton->isEnabled());
        form->VelmorPageControl->setCurrentIndex(6);
        // With a valid date, Enter in a plan field saves and closes: the mode is 0, the start page
        // is current, and the node's text carries the entered date and a date one year later.
        QTest::keyClick(editor()->Plan->PlanEdit4, Qt::Key_Enter);
        QCOMPARE(vc().EditorMode, 0);
        QCOMPARE(form->VelmorPageControl->currentIndex(), 0);
        QCOMPARE(estimateNode()->text(0),
                 QStringLiteral("Ocena ryzyka z dnia 05-03-2008 następna ocena 05-03-2009"));
    }

    // The number of workers changes by its arrows only, also after a read-only mode.
    void workersChangeOnlyByTheArrows()
    {
        start(QSize(800, 600), 600);
        // Set to read-only before opening, so the check covers the spin box after a read-only
        // state.
        editor()->Description->SetReadOnly(true);
        open(emCorectEstimate);
        form->VelmorPageControl->setCurrentIndex(2);
        QSpinBox *workers = editor()->Description->DescriptionEdit;
        QCOMPARE(workers->value(), 250);
        workers->setFocus();
        // Typed digits and Backspace must leave both the value and the shown text at 250; only the
        // Up arrow changes it.
        QTest::keyClicks(workers, QStringLiteral("79"));
        QTest::keyClick(workers, Qt::Key_Backspace);
        QCOMPARE(workers->value(), 250);
        QCOMPARE(workers->text(), QStringLiteral("250"));
        QTest::keyClick(workers, Qt::Key_Up);
        QCOMPARE(workers->value(), 251);
    }

    // A long project name neither widens the project panel nor pushes the editor's buttons off
    // the window; the tree's texts are never elided, it scrolls sideways.
    void longTextsKeepTheEditorOnTheWindow()
    {
        start(QSize(800, 600), 600);
        // Long texts go into the project name, the assessment node and a new template combo item
        // before the editor opens.
        form->ProjectNamePanel->setText(LongProjectName);
        estimateNode()->setText(0, QStringLiteral("Ocena ryzyka z dnia 05-03-2008 następna ocena "
                                                  "05-03-2009"));
        form->StandardComboBox->addItem(LongProjectName, 999);
        QCoreApplication::processEvents();
        open(emCorectEstimate);
        QCoreApplication::processEvents();
        tick();
        QCOMPARE(form->width(), 800);
        QVERIFY(form->EstimatePanel->width() >= 600);
        EditorPageFrame *f = frame(1);
        // The point 75, 25 from Cancel's corner is its far corner for the 75 by 25 button the
        // formulas assume; it must stay inside the 800-wide window.
        const QPoint cancel = f->CancelButton->mapTo(form.get(), QPoint(75, 25));
        QVERIFY(cancel.x() <= form->width());
        QVERIFY(form->ProjectPanel->width() < 200);
        QTreeWidget *tree = form->ProjectTreeView;
        // With no eliding, the tree's column must be as wide as the longest text, and the overflow
        // shows as a horizontal scroll range.
        QCOMPARE(tree->textElideMode(), Qt::ElideNone);
        const int textWidth = tree->fontMetrics().horizontalAdvance(estimateNode()->text(0));
        QVERIFY(tree->header()->sectionSize(0) >= textWidth);
        QVERIFY(tree->horizontalScrollBar()->maximum() > 0);
    }

    // Every tool of the sheet stands on the tool bar at the smallest window.
    void sheetToolsFitTheSmallestWindow()
    {
        start(QSize(800, 600), 600);
        open(emCorectStandard);
        QToolBar *bar = editor()->EditorRichEdit->EditorToolBar;
        int tools = 0;
        for (QAction *action : bar->actions()) {
            // Separators have no button to check and are not counted.
            if (action->isSeparator())
                continue;
            ++tools;
            QWidget *button = bar->widgetForAction(action);
            QVERIFY2(button && button->isVisible(), qPrintable(action->objectName()));
            // Each tool's button must be visible and whole inside the tool bar, not moved to an
            // overflow menu.
            QVERIFY(bar->rect().contains(button->geometry()));
        }
        QVERIFY(tools >= 19);
    }
};

// QTEST_MAIN creates the application and runs each private slot; the moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestEditorLayout)
#include "tst_editor_layout.moc"
