// What the main window shows when the store cannot serve it: a damaged or tampered project at
// start, a save that meets what it cannot replace, a workstation whose record cannot be read.
#include "CheckedWriter.h"
#include "ProjectStore.h"
#include "TestFiles.h"
#include "VelmorControlCode.h"
#include "VelmorMainCode.h"
#include "VelmorMessageBox.h"

#include <QApplication>
#include <QTreeWidget>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

ProjectNode node(const QString &text, NodeKind kind, int number, QVector<ProjectNode> children = {})
{
    return ProjectNode{text, TreeNodeData::make(kind, number), std::move(children)};
}

// Dział (0) > Spawacz (1) > Ocena (2)
ProjectTree sampleTree()
{
    ProjectTree tree;
    tree.roots = {node(
        "Dział", nkSection, 0,
        {node("Spawacz", nkPosition, 1, {node("Ocena ryzyka z dnia 01-02-2024", nkEstimate, 2)})})};
    return tree;
}

} // namespace

class TestStoreGui : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> program;
    std::unique_ptr<QTemporaryDir> config;
    QStringList boxes;

private slots:
    void init()
    {
        program = std::make_unique<QTemporaryDir>();
        config = std::make_unique<QTemporaryDir>();
        qputenv("VELMOR_PROGRAM_FOLDER", program->path().toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config->path());
        boxes.clear();
        setBoxInterceptor([this](BoxKind kind, const QString &text, int context) {
            boxes << QString("%1:%2:%3").arg(int(kind)).arg(text).arg(context);
            return 2;
        });
        ResetProgramState();
        ProjectRecord record;
        record.setName(QStringLiteral("Zakład Łódź"));
        qint32 n = -1;
        QVERIFY(SaveProject(vc().ProgramFolder, n, record, sampleTree()));
        PositionRecord position;
        position.setName("Spawacz");
        position.setStandardNumber(100000);
        QVERIFY(SavePosition(ProjectFolderPath(vc().ProgramFolder, 0), 1, position));
        QVERIFY(QDir().mkpath(StandardFolder(vc().ProgramFolder, 100000)));

        QSettings ini(config->filePath("Tembrik/Velmor.ini"), QSettings::IniFormat);
        ini.setValue("ProgramStateRemember", 1);
        ini.setValue("ProjectOpenExists", 1);
        ini.setValue("ProjectOpenNumber", 0);
        ini.setValue("ProjectTreeSelected", 1); // the workstation
    }
    void cleanup() { setBoxInterceptor(nullptr); }

    // A project that no longer loads is not opened and nothing of it is written; the warning
    // names it and stands centred over the shown main window.
    void damagedProjectAtStartIsNamedOverTheWindow()
    {
        const QString folder = ProjectFolderPath(vc().ProgramFolder, 0);
        QFile lnk(folder + "Project.lnk");
        QVERIFY(lnk.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lnk.write("\x00\x00\x00\x10", 4);
        lnk.close();
        const auto before = snapshot(program->path());

        setBoxInterceptor(nullptr); // the real box, to see where it stands
        QString text;
        QRect boxArea;
        bool windowShown = false;
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<VelmorMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            text = box->text();
            boxArea = box->frameGeometry();
            windowShown = box->parentWidget() && box->parentWidget()->isVisible();
            box->done(2);
        });
        watch.start();
        TVelmorMainForm form;
        form.resize(900, 700);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY(!text.isEmpty());
        QCOMPARE(text,
                 DiskErrorText + QStringLiteral("\nProjekt: Zakład Łódź\nFolder: Pr000000.prj"));
        QVERIFY(windowShown);
        const QPoint offset = boxArea.center() - form.frameGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 4,
                 qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
        QVERIFY(!vc().ProjectOpenExists);
        QCOMPARE(form.ProjectTreeView->topLevelItemCount(), 0);
        QCOMPARE(snapshot(program->path()), before);
    }

    // A project folder that someone has tampered with, so that a file the project is read from
    // is no plain file: the start neither hangs nor reads without end; the project is refused
    // with the warning that names it, and nothing on disk changes. The alarm ends a start that
    // hangs, failing the test instead of blocking it.
    void tamperedProjectAtStartIsNamed_data()
    {
        QTest::addColumn<QString>("file");   // in the project folder
        QTest::addColumn<QString>("target"); // a link's target; empty: a FIFO
        QTest::newRow("list a FIFO") << PendingSetFileName << QString();
        QTest::newRow("list endless") << PendingSetFileName << QStringLiteral("/dev/zero");
        QTest::newRow("tree text a FIFO") << TreeTextFileName << QString();
        QTest::newRow("node data endless") << NodeDataFileName << QStringLiteral("/dev/zero");
    }
    void tamperedProjectAtStartIsNamed()
    {
        QFETCH(QString, file);
        QFETCH(QString, target);
        const QByteArray path = QFile::encodeName(ProjectFolderPath(vc().ProgramFolder, 0) + file);
        ::unlink(path.constData());
        if (target.isEmpty())
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        else
            QCOMPARE(::symlink(QFile::encodeName(target).constData(), path.constData()), 0);
        const auto before = snapshot(program->path());

        alarm(60);
        TVelmorMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY(!boxes.isEmpty());
        alarm(0);
        QCOMPARE(boxes, QStringList{"1:" + DiskErrorText +
                                    "\nProjekt: Zakład Łódź\nFolder: Pr000000.prj:0"});
        QVERIFY(!vc().ProjectOpenExists);
        QCOMPARE(form.ProjectTreeView->topLevelItemCount(), 0);
        QCOMPARE(snapshot(program->path()), before);
    }

    // "Zapisz" in a project folder holding a new copy of the tree text that no save listed:
    // a FIFO there is removed and the save goes through; a folder cannot be, and the save fails
    // with the disk warning, the work kept as modified and nothing stored changed. Never a hang.
    void saveMeetsALeftoverNewCopy_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("a FIFO") << false;
        QTest::newRow("a folder") << true;
    }
    void saveMeetsALeftoverNewCopy()
    {
        QFETCH(bool, folder);
        const QString project = ProjectFolderPath(vc().ProgramFolder, 0);
        const QString leftover = project + TreeTextFileName + ".new";
        if (folder)
            QVERIFY(QDir().mkpath(leftover));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(leftover).constData(), 0600), 0);

        alarm(60);
        TVelmorMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(vc().ProjectOpenExists);
        form.AddTreeNode(form.ProjectTreeView->topLevelItem(0), QStringLiteral("Magazyn"),
                         TreeNodeData::make(nkSection, 7));
        vc().ProjectModified = true;
        form.UpdateMainUi();
        const auto before = snapshot(program->path());
        QVERIFY(form.action(MainCommand::SaveProject)->isEnabled());
        form.action(MainCommand::SaveProject)->trigger();
        alarm(0);

        ProjectRecord record;
        ProjectTree tree;
        QVERIFY(LoadProject(vc().ProgramFolder, 0, record, tree));
        if (folder) {
            QCOMPARE(boxes, QStringList{"1:" + DiskErrorText + ":0"});
            QVERIFY(vc().ProjectModified);
            QCOMPARE(tree, sampleTree());
            QCOMPARE(snapshot(program->path()), before);
        } else {
            QCOMPARE(boxes, QStringList());
            QVERIFY(!vc().ProjectModified);
            QCOMPARE(tree.roots.first().children.size(), 2);
            QCOMPARE(QFileInfo(leftover).exists(), false);
        }
    }

    // "Nowa ocena" on a workstation whose record cannot be read: the disk warning, and nothing
    // is created (no node, no folder, no number taken).
    void newEstimateWithoutWorkstationRecord()
    {
        const QString folder = ProjectFolderPath(vc().ProgramFolder, 0);
        TVelmorMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTreeWidgetItem *position = form.SelectedNode();
        QVERIFY(position);
        QCOMPARE(position->text(0), QStringLiteral("Spawacz"));
        QVERIFY(QFile::remove(PositionFile(folder, 1)));
        const auto before = snapshot(program->path());
        QVERIFY(form.action(MainCommand::NewEstimate)->isEnabled());
        form.action(MainCommand::NewEstimate)->trigger();
        QCOMPARE(boxes, QStringList{"1:" + DiskErrorText + ":0"});
        QCOMPARE(vc().EditorMode, 0);
        QCOMPARE(position->childCount(), 1);
        QCOMPARE(snapshot(program->path()), before);
    }
};

QTEST_MAIN(TestStoreGui)
#include "tst_store_gui.moc"
