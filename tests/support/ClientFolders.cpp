/*
 * Makes a client test's folders below root, points NEROLT_CLIENT_FOLDER and HOME at them and
 * writes a shell script as the product program, so a test can tell whether it was started.
 */
#include "ClientFolders.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>

QString PrepareClientFolders(const QString &root)
{
    const QString client = root + QStringLiteral("/client/");
    const QString home = root + QStringLiteral("/home");
    if (!QDir().mkpath(client) || !QDir().mkpath(home))
        return QString();
    qputenv("NEROLT_CLIENT_FOLDER", client.toUtf8());
    qputenv("HOME", home.toUtf8());
    qunsetenv("USERPROFILE");
    const QString program = client + QStringLiteral("velmor");
    // The script needs ExeOwner to run; a failed write or permission change empties the result
    // like a failed mkpath.
    if (!writeAll(program, "#!/bin/sh\necho started > product.ran\n") ||
        !QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner))
        return QString();
    return client;
}
