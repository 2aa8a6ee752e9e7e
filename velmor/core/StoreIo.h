#pragma once

#include <QByteArray>
#include <QString>

// Whole-file reading and all-or-nothing writing, and the little-endian integers of the stored
// files. Every stored file of the workbench goes through these two routines.

// Reads the whole file. False when it is missing, unreadable, not a plain file or larger than
// any file of the workbench can be (so a hostile file cannot make us allocate without bound).
bool ReadWholeFile(const QString &path, QByteArray &bytes);

// Writes the whole file through a temporary file in the same folder that replaces the old one
// only when every byte is written: a failure leaves the earlier file as it was.
bool WriteWholeFile(const QString &path, const QByteArray &bytes);

// The largest file ReadWholeFile accepts.
constexpr qint64 MaxStoredFileSize = 256 * 1024 * 1024;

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
