#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Whole-file helpers for the tests.
QByteArray readAll(const QString &path);
bool writeAll(const QString &path, const QByteArray &bytes);

// A file's bytes, or "<missing>" when it cannot be read, so a missing file compares unequal to
// an empty one.
QByteArray readFile(const QString &path);
// Writes a file whole, creating its folder; a failure fails the running test.
void writeFile(const QString &path, const QByteArray &bytes);
// Every entry below a folder, by path, with its bytes ("<dir>" for folders, "<link>" and the
// target for links, "<special>" for FIFOs and devices, none of them followed or opened): equal
// snapshots mean nothing on disk changed, not even a temporary file left behind.
QMap<QString, QByteArray> snapshot(const QString &folder);
