// What the main window shows when the store cannot serve it: a damaged project at start, a
// workstation whose record cannot be read.
#include "ProjectStore.h"
#include "VelmorControlCode.h"
#include "VelmorMainCode.h"
#include "VelmorMessageBox.h"
#include "TestFiles.h"

#include <QApplication>
#include <QTreeWidget>
#include <QtTest>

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
