#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// The three fixed-size records of the store. Each keeps its raw bytes, so that a record read
// from disk is written back byte for byte: changing a name writes its length byte and its
// characters only, and whatever lay behind them in the field stays (readers use the length
// byte alone). A default-constructed record is all zeros, as a new record must be.
//
// Integers are 32-bit little-endian; texts Windows-1250.

// A FixedString field: one length byte, then `size` bytes. A length above the field size
// (a damaged record) is read as the field size.
QString ReadFixedString(const char *field, int size);
// Copies length and characters, cut to the field size; the rest of the field is left alone.
void WriteFixedString(char *field, int size, const QString &text);

template <int Size> class RawRecord
{
public:
    static constexpr int RecordSize = Size;

    RawRecord() { raw.fill(0); }
    // False unless bytes holds exactly one record.
    bool setBytes(const QByteArray &bytes)
    {
        if (bytes.size() != Size)
            return false;
        std::copy(bytes.cbegin(), bytes.cend(), raw.begin());
        return true;
    }
    QByteArray bytes() const { return QByteArray(raw.data(), Size); }
    bool operator==(const RawRecord &o) const { return raw == o.raw; }
    bool operator!=(const RawRecord &o) const { return raw != o.raw; }

protected:
    std::array<char, Size> raw;
};

// One project in "Velmor.prj": Name (FixedString of 64) at 0; bytes 65 to 71 unused.
class ProjectRecord : public RawRecord<72>
{
public:
    static constexpr int NameSize = 64;
    QString name() const { return ReadFixedString(raw.data(), NameSize); }
    void setName(const QString &name) { WriteFixedString(raw.data(), NameSize, name); }
};

// One employee in "Project.per": FirstName at 0, FamilyName at 33 (FixedStrings of 32),
// two zero bytes, Status at 68 (0 active, -1 deleted).
class PersonRecord : public RawRecord<72>
{
public:
    static constexpr int NameSize = 32;
    static constexpr qint32 StatusActive = 0;
    static constexpr qint32 StatusDeleted = -1;

    QString firstName() const { return ReadFixedString(raw.data(), NameSize); }
    void setFirstName(const QString &name) { WriteFixedString(raw.data(), NameSize, name); }
    QString familyName() const { return ReadFixedString(raw.data() + 33, NameSize); }
    void setFamilyName(const QString &name) { WriteFixedString(raw.data() + 33, NameSize, name); }
    qint32 status() const;
    void setStatus(qint32 status);
    bool isDeleted() const { return status() == StatusDeleted; }
    // The text of the employee list: family name, a space, first name.
    QString listText() const { return familyName() + QLatin1Char(' ') + firstName(); }
};

// The whole content of a workstation file: Name (FixedString of 64) at 0, three unused
// bytes, StandardNumber at 68, StandardLocked at 72 (non-zero: the template may not be
// changed), Reserved at 76.
class PositionRecord : public RawRecord<80>
{
public:
    static constexpr int NameSize = 64;

    QString name() const { return ReadFixedString(raw.data(), NameSize); }
    void setName(const QString &name) { WriteFixedString(raw.data(), NameSize, name); }
    qint32 standardNumber() const;
    void setStandardNumber(qint32 number);
    qint32 standardLocked() const;
    void setStandardLocked(qint32 locked);
    qint32 reserved() const;
    void setReserved(qint32 value);
};
