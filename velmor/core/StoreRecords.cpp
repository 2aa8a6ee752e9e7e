/*
 * Reads and writes the length-prefixed text fields and the little-endian integer fields at their
 * fixed byte offsets in each record's raw bytes.
 */
#include "StoreRecords.h"

#include "Cp1250.h"
#include "StoreIo.h"

#include <cstring>

QString ReadFixedString(const char *field, int size)
{
    // The length byte is taken unsigned, so 200 reads as 200 and is then cut to the field size,
    // such as 64.
    const int length = std::min<int>(static_cast<unsigned char>(field[0]), size);
    return Cp1250::decode(field + 1, length);
}

void WriteFixedString(char *field, int size, const QString &text)
{
    const QByteArray bytes = Cp1250::encode(text.left(size));
    // The text is cut to the field size in characters before encoding, and the byte count is cut
    // again, so the field is never overrun.
    const int length = std::min<int>(bytes.size(), size);
    field[0] = static_cast<char>(length);
    std::memcpy(field + 1, bytes.constData(), length);
}

qint32 PersonRecord::status() const
{
    return ReadInt32LE(raw.data() + 68);
}

void PersonRecord::setStatus(qint32 status)
{
    WriteInt32LE(raw.data() + 68, status);
}

qint32 PositionRecord::standardNumber() const
{
    return ReadInt32LE(raw.data() + 68);
}

void PositionRecord::setStandardNumber(qint32 number)
{
    WriteInt32LE(raw.data() + 68, number);
}

qint32 PositionRecord::standardLocked() const
{
    return ReadInt32LE(raw.data() + 72);
}

void PositionRecord::setStandardLocked(qint32 locked)
{
    WriteInt32LE(raw.data() + 72, locked);
}

qint32 PositionRecord::reserved() const
{
    return ReadInt32LE(raw.data() + 76);
}

void PositionRecord::setReserved(qint32 value)
{
    WriteInt32LE(raw.data() + 76, value);
}
