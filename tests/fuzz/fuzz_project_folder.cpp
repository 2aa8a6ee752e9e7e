// A whole project folder: Velmor.prj, Project.tre, Project.lnk, Project.per, Project.pco, and
// a save in progress: its list Pending.set and the new copies Project.tre.new, Project.lnk.new
// and Project.per.new (parts separated by the part marker; a missing part is a missing file). A
// project that loads is saved and loads again unchanged, its employees included; one that does
// not load leaves nothing changed, and when its list is at fault a save refuses it alike, and
// its employees cannot be read either. A project that loads can always be given a new item.

#include "FuzzSupport.h"

#include "CheckedWriter.h"
#include "ProjectStore.h"
#include "StoreNames.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::vector<QByteArray> files = Fuzz::parts(Fuzz::bytes(data, size), 9);
    const QString program = Fuzz::freshFolder(QStringLiteral("program")) + QLatin1Char('/');
    const QString project = ProjectFolderPath(program, 0);
    QDir().mkpath(project);
    Fuzz::putFile(program + ProjectListFileName, files[0]);
    Fuzz::putFile(project + TreeTextFileName, files[1]);
    Fuzz::putFile(project + NodeDataFileName, files[2]);
    Fuzz::putFile(project + PersonsFileName, files[3]);
    Fuzz::putFile(project + ItemCounterFileName, files[4]);
    Fuzz::putFile(project + PendingSetFileName, files[5]);
    Fuzz::putFile(project + TreeTextFileName + QStringLiteral(".new"), files[6]);
    Fuzz::putFile(project + NodeDataFileName + QStringLiteral(".new"), files[7]);
    Fuzz::putFile(project + PersonsFileName + QStringLiteral(".new"), files[8]);

    QVector<PersonItem> persons;
    const bool personsLoaded = LoadPersons(project, persons);
    ProjectRecord record;
    record.setName(QStringLiteral("untouched"));
    ProjectTree tree;
    tree.roots.append(ProjectNode{QStringLiteral("untouched"), TreeNodeData(), {}});
    const ProjectRecord recordBefore = record;
    const ProjectTree treeBefore = tree;
    if (!LoadProject(program, 0, record, tree)) {
        FUZZ_CHECK(record == recordBefore && tree == treeBefore);
        QString path;
        if (!CurrentFilePath(project, TreeTextFileName, path)) {
            FUZZ_CHECK(!personsLoaded);
            qint32 n = 0;
            FUZZ_CHECK(!SaveProject(program, n, record, ProjectTree()));
        }
        return 0;
    }
    FUZZ_CHECK(IsSoundProjectTree(tree));
    qint32 n = 0;
    FUZZ_CHECK(SaveProject(program, n, record, tree));
    ProjectRecord recordBack;
    ProjectTree treeBack;
    FUZZ_CHECK(LoadProject(program, 0, recordBack, treeBack));
    FUZZ_CHECK(recordBack == record);
    FUZZ_CHECK(treeBack == tree);
    QVector<PersonItem> personsBack;
    FUZZ_CHECK(LoadPersons(project, personsBack) == personsLoaded);
    FUZZ_CHECK(personsBack.size() == persons.size());
    for (qsizetype i = 0; i < persons.size(); ++i)
        FUZZ_CHECK(personsBack[i].index == persons[i].index &&
                   personsBack[i].record == persons[i].record);

    // A project that opens can be given new items whatever its counter holds: a damaged counter
    // counts as reset, and the number handed out passes every number of the tree.
    qint32 highest = -1;
    tree.forEach([&highest](const ProjectNode &node, int) {
        highest = std::max(highest, node.data.number());
    });
    qint32 item = -1;
    if (highest < MaxStoredNumber) {
        FUZZ_CHECK(NextProjectItemNumber(project, item, tree));
        FUZZ_CHECK(item > highest && item <= MaxStoredNumber);
        QFile counter(project + ItemCounterFileName);
        FUZZ_CHECK(counter.open(QIODevice::ReadOnly) && counter.size() == 4);
    }
    return 0;
}
