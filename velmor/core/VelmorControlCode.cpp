/*
 * Keeps the one shared state in a function-local static and resets it by assigning a freshly
 * constructed state whose ProgramFolder comes from programFolder().
 */
#include "VelmorControlCode.h"

#include <QCoreApplication>
#include <QDir>

VelmorControl &vc()
{
    static VelmorControl state;
    return state;
}

QString programFolder()
{
    QString folder = qEnvironmentVariable("VELMOR_PROGRAM_FOLDER");
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    folder = QDir::fromNativeSeparators(QDir(folder).absolutePath());
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void ResetProgramState()
{
    VelmorControl fresh;
    fresh.ProgramFolder = programFolder();
    vc() = fresh;
}
