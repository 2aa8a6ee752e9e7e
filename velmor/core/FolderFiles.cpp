/*
 * Loads and saves the files of one folder: a name, an RTF sheet kept as raw bytes, a description,
 * three grids and a risk record. Apart from the sheet, the contents are runs of counted strings (a
 * little-endian 32-bit byte count, then CP1250 bytes) and little-endian 32-bit integers, with no
 * record count: grid rows and risk persons are read until the data ends. Each Load treats a
 * missing file as success and leaves its target as it was. Single saves go through
 * writeFolderFile, which settles the folder's file set first, while SaveFolder hands the whole set
 * to WriteStoredSet at once.
 */
#include "FolderFiles.h"

#include "Cp1250.h"
#include "StoreIo.h"
#include "StoreNames.h"

// No default case: a value outside the enum falls through to an empty name.
QString FolderFileName(FolderFile file)
{
    switch (file) {
    case FolderFile::StandardCfg:
        return QStringLiteral("Standard.cfg");
    case FolderFile::StandardCha:
        return QStringLiteral("Standard.cha");
    case FolderFile::StandardDes:
        return QStringLiteral("Standard.des");
    case FolderFile::StandardReq:
        return QStringLiteral("Standard.req");
    case FolderFile::StandardMen:
        return QStringLiteral("Standard.men");
    case FolderFile::StandardPln:
        return QStringLiteral("Standard.pln");
    case FolderFile::StandardRis:
        return QStringLiteral("Standard.ris");
    }
    return QString();
}

QString FolderFilePath(const QString &folder, FolderFile file)
{
    return folder + QLatin1Char('/') + FolderFileName(file);
}

bool FolderFileReadPath(const QString &folder, FolderFile file, QString &path)
{
    return StoredFilePath(folder, FolderFileName(file), path);
}

// Only these three are left out of SaveFolder when it is not saving an assessment.
bool IsAssessmentOnly(FolderFile file)
{
    return file == FolderFile::StandardDes || file == FolderFile::StandardPln ||
           file == FolderFile::StandardRis;
}

// The count is of encoded bytes, not characters: a two-character text that encodes to two bytes
// yields six bytes, the count 2 and then the text.
QByteArray CountedString(const QString &text)
{
    const QByteArray bytes = Cp1250::encode(text);
    QByteArray out;
    out.reserve(4 + bytes.size());
    AppendInt32LE(out, qint32(bytes.size()));
    out.append(bytes);
    return out;
}

bool CountedReader::readString(QString &text)
{
    // Empty data, as from an empty file, reads as an empty text without moving the position.
    if (data.isEmpty()) {
        text.clear();
        return true;
    }
    const qsizetype left = data.size() - pos;
    if (left < 4)
        return false;
    const qint32 count = ReadInt32LE(data.constData() + pos);
    // Rejects a negative count or one longer than the bytes after it: with 10 bytes left a count
    // of 7 fails, as only 6 follow. On failure neither the text nor the position changes.
    if (count < 0 || count > left - 4)
        return false;
    text = Cp1250::decode(data.constData() + pos + 4, count);
    pos += 4 + count;
    return true;
}

bool CountedReader::readInt32(qint32 &value)
{
    // Same rule for empty data: zero, with the position unchanged.
    if (data.isEmpty()) {
        value = 0;
        return true;
    }
    if (data.size() - pos < 4)
        return false;
    value = ReadInt32LE(data.constData() + pos);
    pos += 4;
    return true;
}

namespace
{

// Reads an existing folder file. Absent: true with exists false.
bool readFolderFile(const QString &folder, FolderFile file, QByteArray &bytes, bool &exists)
{
    // exists turns true only when the file was read; a missing file returns true, and a refused
    // read or a failed path lookup returns false.
    exists = false;
    QString path;
    if (!FolderFileReadPath(folder, file, path))
        return false;
    switch (ReadStoredFile(path, bytes)) {
    case FileRead::Done:
        exists = true;
        return true;
    case FileRead::Missing:
        return true;
    case FileRead::Refused:
        break;
    }
    return false;
}

// The order of the reads is the file format and matches the writeRow for the same row type.
bool readRow(CountedReader &in, RequirementRow &row)
{
    return in.readString(row.Text) && in.readString(row.AppliesTo) &&
           in.readString(row.Description) && in.readString(row.Answer);
}

bool readRow(CountedReader &in, MenaceRow &row)
{
    return in.readString(row.Source) && in.readInt32(row.Group) && in.readString(row.Menace) &&
           in.readString(row.Protection) && in.readString(row.ExpertCategory) &&
           in.readString(row.EmployerCategory);
}

bool readRow(CountedReader &in, PlanRow &row)
{
    return in.readString(row.Number) && in.readString(row.Task) && in.readString(row.Deadline) &&
           in.readString(row.Responsible) && in.readString(row.Amount) &&
           in.readString(row.Hazards) && in.readString(row.Persons);
}

void writeRow(QByteArray &out, const RequirementRow &row)
{
    out += CountedString(row.Text);
    out += CountedString(row.AppliesTo);
    out += CountedString(row.Description);
    out += CountedString(row.Answer);
}

void writeRow(QByteArray &out, const MenaceRow &row)
{
    out += CountedString(row.Source);
    AppendInt32LE(out, row.Group);
    out += CountedString(row.Menace);
    out += CountedString(row.Protection);
    out += CountedString(row.ExpertCategory);
    out += CountedString(row.EmployerCategory);
}

void writeRow(QByteArray &out, const PlanRow &row)
{
    out += CountedString(row.Number);
    out += CountedString(row.Task);
    out += CountedString(row.Deadline);
    out += CountedString(row.Responsible);
    out += CountedString(row.Amount);
    out += CountedString(row.Hazards);
    out += CountedString(row.Persons);
}

// A missing file leaves rows unchanged. Otherwise the first row read replaces the first row of
// rows when isBlank() reports it blank, and later rows are appended; rows read before a failing
// row stay in rows.
template <typename Row> bool loadGrid(const QString &folder, FolderFile file, QVector<Row> &rows)
{
    QByteArray bytes;
    bool exists = false;
    if (!readFolderFile(folder, file, bytes, exists))
        return false;
    if (!exists)
        return true;
    // Makes sure rows.first() exists before it is looked at.
    if (rows.isEmpty())
        rows.append(Row());
    CountedReader in(bytes);
    // The do-while reads one row before atEnd is first asked.
    do {
        Row row;
        if (!readRow(in, row))
            return false;
        if (rows.first().isBlank())
            rows.first() = row;
        else
            rows.append(row);
    } while (!in.atEnd());
    return true;
}

// An empty grid is written as one default row, so the file never holds no row.
template <typename Row> QByteArray gridBytes(const QVector<Row> &rows)
{
    QByteArray out;
    if (rows.isEmpty())
        writeRow(out, Row());
    for (const Row &row : rows)
        writeRow(out, row);
    return out;
}

// Field order matches LoadDescription: two texts, then the worker count.
QByteArray descriptionBytes(const DescriptionData &description)
{
    QByteArray out = CountedString(description.Description);
    out += CountedString(description.Location);
    AppendInt32LE(out, description.Workers);
    return out;
}

// The persons follow the measures with no count; LoadRisk reads them until the data ends.
QByteArray riskBytes(const RiskData &risk)
{
    QByteArray out = CountedString(risk.Measures);
    for (const QString &person : risk.Persons)
        out += CountedString(person);
    return out;
}

// One file written alone; a set of the folder cut short is finished first, so that its new
// copy cannot hide what is written here.
bool writeFolderFile(const QString &folder, FolderFile file, const QByteArray &bytes)
{
    // The write happens only if both earlier calls succeed, since && stops at the first false.
    return ItemFoldersLinkFree(folder) && SettleFileSet(folder) &&
           WriteWholeFile(FolderFilePath(folder, file), bytes);
}

} // namespace

bool LoadStandardName(const QString &folder, QString &name)
{
    QByteArray bytes;
    bool exists = false;
    if (!readFolderFile(folder, FolderFile::StandardCfg, bytes, exists))
        return false;
    if (!exists)
        return true;
    CountedReader in(bytes);
    // The whole name is one counted string; anything after it is not read.
    return in.readString(name);
}

bool SaveStandardName(const QString &folder, const QString &name)
{
    return writeFolderFile(folder, FolderFile::StandardCfg, CountedString(name));
}

bool LoadDescription(const QString &folder, DescriptionData &description)
{
    QByteArray bytes;
    bool exists = false;
    if (!readFolderFile(folder, FolderFile::StandardDes, bytes, exists))
        return false;
    if (!exists)
        return true;
    CountedReader in(bytes);
    // Reads in the order descriptionBytes writes; data cut short after the texts fails but keeps
    // the texts already read.
    return in.readString(description.Description) && in.readString(description.Location) &&
           in.readInt32(description.Workers);
}

bool SaveDescription(const QString &folder, const DescriptionData &description)
{
    return writeFolderFile(folder, FolderFile::StandardDes, descriptionBytes(description));
}

bool LoadRequirements(const QString &folder, RequirementRows &rows)
{
    return loadGrid(folder, FolderFile::StandardReq, rows);
}

bool LoadMenaces(const QString &folder, MenaceRows &rows)
{
    return loadGrid(folder, FolderFile::StandardMen, rows);
}

bool LoadPlan(const QString &folder, PlanRows &rows)
{
    return loadGrid(folder, FolderFile::StandardPln, rows);
}

bool SaveRequirements(const QString &folder, const RequirementRows &rows)
{
    return writeFolderFile(folder, FolderFile::StandardReq, gridBytes(rows));
}

bool SaveMenaces(const QString &folder, const MenaceRows &rows)
{
    return writeFolderFile(folder, FolderFile::StandardMen, gridBytes(rows));
}

bool SavePlan(const QString &folder, const PlanRows &rows)
{
    return writeFolderFile(folder, FolderFile::StandardPln, gridBytes(rows));
}

bool LoadRisk(const QString &folder, RiskData &risk)
{
    QByteArray bytes;
    bool exists = false;
    if (!readFolderFile(folder, FolderFile::StandardRis, bytes, exists))
        return false;
    if (!exists)
        return true;
    CountedReader in(bytes);
    if (!in.readString(risk.Measures))
        return false;
    // Appends to risk.Persons without clearing it, so persons already there stay ahead of those
    // read.
    while (!in.atEnd()) {
        QString person;
        if (!in.readString(person))
            return false;
        risk.Persons.append(person);
    }
    return true;
}

bool SaveRisk(const QString &folder, const RiskData &risk)
{
    return writeFolderFile(folder, FolderFile::StandardRis, riskBytes(risk));
}

bool LoadPreparationSheet(const QString &folder, QByteArray &rtf)
{
    bool exists = false;
    QByteArray bytes;
    if (!readFolderFile(folder, FolderFile::StandardCha, bytes, exists))
        return false;
    // The sheet is taken as it is, with no count or decoding; a missing file leaves rtf unchanged.
    if (exists)
        rtf = bytes;
    return true;
}

bool SavePreparationSheet(const QString &folder, const QByteArray &rtf)
{
    return writeFolderFile(folder, FolderFile::StandardCha, rtf);
}

bool LoadFolderFile(const QString &folder, FolderFile file, FolderContent &content)
{
    switch (file) {
    case FolderFile::StandardCfg:
        return LoadStandardName(folder, content.StandardName);
    case FolderFile::StandardCha:
        return LoadPreparationSheet(folder, content.PreparationSheet);
    case FolderFile::StandardDes:
        return LoadDescription(folder, content.Description);
    case FolderFile::StandardReq:
        return LoadRequirements(folder, content.Requirements);
    case FolderFile::StandardMen:
        return LoadMenaces(folder, content.Menaces);
    case FolderFile::StandardPln:
        return LoadPlan(folder, content.Plan);
    case FolderFile::StandardRis:
        return LoadRisk(folder, content.Risk);
    }
    // A value outside the enum loads nothing and fails.
    return false;
}

// Produces the same bytes as the single Save functions, so a set written by SaveFolder reads back
// through the same Load functions.
QByteArray FolderFileBytes(FolderFile file, const FolderContent &content)
{
    switch (file) {
    case FolderFile::StandardCfg:
        return CountedString(content.StandardName);
    case FolderFile::StandardCha:
        return content.PreparationSheet;
    case FolderFile::StandardDes:
        return descriptionBytes(content.Description);
    case FolderFile::StandardReq:
        return gridBytes(content.Requirements);
    case FolderFile::StandardMen:
        return gridBytes(content.Menaces);
    case FolderFile::StandardPln:
        return gridBytes(content.Plan);
    case FolderFile::StandardRis:
        return riskBytes(content.Risk);
    }
    return QByteArray();
}

bool SaveFolderFile(const QString &folder, FolderFile file, const FolderContent &content)
{
    return writeFolderFile(folder, file, FolderFileBytes(file, content));
}

bool LoadFolder(const QString &folder, FolderContent &content)
{
    bool ok = true;
    for (const FolderFile file : FolderLoadOrder)
        ok = LoadFolderFile(folder, file, content) && ok;
    return ok;
}

bool SaveFolder(const QString &folder, const FolderContent &content, bool assessment)
{
    QVector<NamedBytes> files;
    // Files enter the set in FolderWriteOrder, each under its folder file name.
    for (const FolderFile file : FolderWriteOrder) {
        if (assessment || !IsAssessmentOnly(file))
            files.append({FolderFileName(file), FolderFileBytes(file, content)});
    }
    return WriteStoredSet(folder, files);
}
