#pragma once

#include "CheckedWriter.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// Whole-file reading and all-or-nothing writing of the workbench's stored files, and the
// little-endian integers in them. Every stored file of the workbench goes through these.
//
// Nothing is read or written through a link: a file is read only when it is a plain file, and
// neither a file nor a set is read or written in a template, project, workstation or assessment
// folder that is a link or lies in one (see ItemFoldersLinkFree).

// The largest file the workbench reads unless a file's own limit is smaller.
constexpr qint64 MaxStoredFileSize = 256 * 1024 * 1024;

// Reads a stored file whole: Done; Missing when nothing is at the path; Refused when something
// is there that is not a plain file of at most maxSize bytes that can be read, or when the path
// leads through a linked item folder. bytes is set only on Done.
FileRead ReadStoredFile(const QString &path, QByteArray &bytes, qint64 maxSize = MaxStoredFileSize);

// Reads `size` bytes at `offset` of a stored file and nothing else of it, with the checks of
// ReadStoredFile: a record is read as far as the record. bytes gets fewer bytes, or none, where
// the file ends before.
FileRead ReadStoredRange(const QString &path, qint64 offset, qint64 size, QByteArray &bytes,
                         qint64 maxSize = MaxStoredFileSize);

// Writes the whole file through a temporary file in the same folder that replaces the old one
// only when every byte is written: a failure leaves the earlier file as it was. False, with
// nothing written, when the path leads through a linked item folder.
bool WriteWholeFile(const QString &path, const QByteArray &bytes);

// Where to read the file `name` of an item folder from (CurrentFilePath): false when the folder's
// list of a set being stored is damaged, which makes the folder's files unreadable.
bool StoredFilePath(const QString &folder, const QString &name, QString &path);

// Writes files of one item folder as one set (WriteFileSet); false, with nothing written, when
// the folder is reached through a link.
bool WriteStoredSet(const QString &folder, const QVector<NamedBytes> &files);

inline qint32 ReadInt32LE(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return static_cast<qint32>(quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 |
                               quint32(u[3]) << 24);
}

inline void WriteInt32LE(char *p, qint32 value)
{
    const auto v = static_cast<quint32>(value);
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>((v >> 8) & 0xFF);
    p[2] = static_cast<char>((v >> 16) & 0xFF);
    p[3] = static_cast<char>((v >> 24) & 0xFF);
}

inline void AppendInt32LE(QByteArray &bytes, qint32 value)
{
    char b[4];
    WriteInt32LE(b, value);
    bytes.append(b, 4);
}
