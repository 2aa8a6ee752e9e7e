#pragma once

// A small user's store for the store tests that run it on its failure paths: its tree, records
// and pages, and a way to run a step in a child process under a file size limit and a time
// limit.

#include "FolderFiles.h"
#include "ProjectStore.h"

#include <QDir>
#include <QString>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace StoreSamples
{

inline ProjectNode node(const QString &text, NodeKind kind, qint32 number,
                        QVector<ProjectNode> children = {})
{
    return ProjectNode{text, TreeNodeData::make(kind, number), std::move(children)};
}

// Zakład (0) > Spawalnia (1) > an assessment (2), and Zakład > Biuro (3).
inline ProjectTree smallTree()
{
    ProjectTree tree;
    tree.roots = {
        node(QStringLiteral("Zakład"), nkSection, 0,
             {node(QStringLiteral("Spawalnia"), nkPosition, 1,
                   {node(QStringLiteral("Ocena ryzyka z dnia 05-03-2004"), nkEstimate, 2)}),
              node(QStringLiteral("Biuro"), nkSection, 3)})};
    return tree;
}

// `count` departments at the top, numbered from `first`, named `name`.
inline ProjectTree flatTree(int count, const QString &name, qint32 first = 0)
{
    ProjectTree tree;
    for (int i = 0; i < count; ++i)
        tree.roots.append(node(name, nkSection, first + i));
    return tree;
}

inline ProjectRecord projectRecord(const QString &name)
{
    ProjectRecord record;
    record.setName(name);
    return record;
}

inline PersonRecord personRecord(const QString &first, const QString &family)
{
    PersonRecord record;
    record.setFirstName(first);
    record.setFamilyName(family);
    return record;
}

// Every page of a folder, each text marked with `tag`.
inline FolderContent pages(const QString &tag, int persons = 1)
{
    FolderContent content;
    content.StandardName = QStringLiteral("Stanowisko ") + tag;
    content.PreparationSheet = "{\\rtf1 " + tag.toLatin1() + "}";
    content.Description = {QStringLiteral("Opis ") + tag, QStringLiteral("Miejsce"), 3};
    content.Requirements = {RequirementRow{QStringLiteral("Wymaganie ") + tag, {}, {}, {}}};
    MenaceRow menace;
    menace.Menace = QStringLiteral("Hałas ") + tag;
    content.Menaces = {menace};
    PlanRow plan;
    plan.Task = QStringLiteral("Zadanie ") + tag;
    content.Plan = {plan};
    content.Risk.Measures = QStringLiteral("Środki ") + tag;
    for (int i = 0; i < persons; ++i)
        content.Risk.Persons.append(QStringLiteral("Jan Kowalski %1 ").arg(i) + tag);
    return content;
}

inline bool samePages(const FolderContent &a, const FolderContent &b, bool assessment)
{
    return a.StandardName == b.StandardName && a.PreparationSheet == b.PreparationSheet &&
           a.Requirements == b.Requirements && a.Menaces == b.Menaces &&
           (!assessment ||
            (a.Description == b.Description && a.Plan == b.Plan && a.Risk == b.Risk));
}

// The paths of the store that StoreSamples::makeStore writes below a program folder.
struct SampleStore {
    QString program;  // with '/'
    QString project;  // project 0, with '/'
    QString estimate; // the assessment 2 of workstation 1
    QString standard; // template 100000
};

// A user's store: two projects (the first with smallTree), two employees, the item counter,
// workstation 1 with its record and assessment 2 with its pages, template 100000 with its pages.
// False when a step failed.
inline bool makeStore(const QString &program, SampleStore &store)
{
    store.program = program;
    if (!QDir().mkpath(program))
        return false;
    // The template comes first, as for a user: a workstation names it.
    QString name;
    if (!NextStandardFolderName(program, name))
        return false;
    store.standard = program + name;
    if (!CreateItemFolder(store.standard) || !SaveFolder(store.standard, pages("A"), false))
        return false;
    qint32 n = -1;
    if (!SaveProject(program, n, projectRecord(QStringLiteral("Pierwszy")), smallTree()))
        return false;
    n = -1;
    if (!SaveProject(program, n, projectRecord(QStringLiteral("Drugi")), ProjectTree()))
        return false;
    store.project = ProjectFolderPath(program, 0);
    qint32 index = 0;
    if (!AppendPerson(store.project, personRecord("Jan", "Nowak"), index) ||
        !AppendPerson(store.project, personRecord("Anna", "Kowalska"), index))
        return false;
    for (int i = 0; i < 4; ++i) {
        if (!NextProjectItemNumber(store.project, n, smallTree()))
            return false;
    }
    PositionRecord position;
    position.setName(QStringLiteral("Spawalnia"));
    position.setStandardNumber(100000);
    if (!SavePosition(store.project, 1, position))
        return false;
    store.estimate = EstimateFolder(store.project, 1, 2);
    return CreateItemFolder(store.estimate) && SaveFolder(store.estimate, pages("A"), true);
}

// What runInChild reports when the step ran past its time and was killed.
constexpr int TimedOut = -1;

// Runs `step` in a child process and gives its result (0 to 255), or 100 + the signal that
// ended it. With a file size limit (limit >= 0) the child's files may not grow beyond `limit`
// bytes: a full disk without root; SIGXFSZ is ignored, so such a write fails as on a full disk.
// With a time limit the child is killed after `milliseconds`, and the result is TimedOut: a
// step that hangs fails the test instead of blocking it.
inline int runInChild(const std::function<int()> &step, qint64 limit = -1, int milliseconds = -1)
{
    const pid_t pid = fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        // A crash, an exception that escapes the step included, ends the child at once: the
        // test framework's handlers would go on with the tests in the child, or stop it to
        // print a trace.
        std::signal(SIGABRT, SIG_DFL);
        std::signal(SIGSEGV, SIG_DFL);
        if (limit >= 0) {
            const rlimit rl{rlim_t(limit), rlim_t(limit)};
            if (setrlimit(RLIMIT_FSIZE, &rl) != 0)
                _exit(3);
        }
        int result = 0;
        try {
            result = step();
        } catch (...) {
            std::abort();
        }
        _exit(result & 0xFF);
    }
    int status = 0;
    if (milliseconds < 0) {
        waitpid(pid, &status, 0);
    } else {
        int waited = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (waited >= milliseconds) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return TimedOut;
            }
            usleep(10000);
            waited += 10;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

} // namespace StoreSamples
