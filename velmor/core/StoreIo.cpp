#include "StoreIo.h"

#include "CheckedWriter.h"

#include <QFile>
#include <QFileInfo>

bool ReadWholeFile(const QString &path, QByteArray &bytes)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > MaxStoredFileSize)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    bytes = std::move(data);
    return true;
}

bool WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    return WriteFileChecked(path, bytes);
}
