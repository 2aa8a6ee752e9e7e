/*
 * Whole-file read and write helpers and a recursive folder snapshot. readAll and writeAll report
 * failure as empty bytes or false, readFile marks a missing file and writeFile fails the test, and
 * snapshot uses readFile for each regular file.
 */
#include "TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // An unreadable file and an empty one both give empty bytes here, unlike readFile.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write also counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A failed QVERIFY or QCOMPARE only returns from this function, so the caller goes on unless
    // it checks QTest::currentTestFailed.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // Hidden and System let dot files and broken links be listed; "." and ".." are left out.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // Links and special files are recorded, never followed or opened (a FIFO would block).
        QByteArray entry;
        // The link test comes first, because isDir and isFile follow links.
        if (info.isSymLink())
            entry = "<link>" + QFile::encodeName(info.symLinkTarget());
        else if (info.isDir())
            entry = "<dir>";
        else if (!info.isFile())
            entry = "<special>";
        else
            entry = readFile(it.filePath());
        // Keys are the full iterated paths, so two snapshots compare equal only when both were
        // taken of the same folder path.
        files.insert(it.filePath(), entry);
    }
    return files;
}
