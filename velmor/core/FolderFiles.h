#pragma once

#include "FolderRows.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

// The folder files of a template or an assessment: the folder holds one file per editor page.
// Every routine takes the folder path without a trailing '/' (SourceFolder or TargetFolder).
//
// All files but Standard.cha are sequences of CountedString (a little-endian Int32 byte count,
// then that many Windows-1250 bytes, no terminator) and little-endian Int32 values.
//
// Loaders return true also when their file does not exist, and then change nothing: the caller
// sets the defaults first. A damaged file (a count below 0 or beyond the bytes left, a file
// ending inside a value) ends the reading with false; what was read before stays. So does a
// file that is no plain file (a link, a FIFO, a device), a folder reached through a link, or a
// damaged list of a set being stored, before anything is read. An empty (0-byte) file reads as
// empty texts and zeros. Writers replace the whole file at once or leave the old one, and
// never write into a folder reached through a link.

enum class FolderFile {
    StandardCfg, // workstation name
    StandardCha, // preparation sheet (rich text)
    StandardDes, // workstation description (assessments only)
    StandardReq, // general requirements, card part I
    StandardMen, // hazards, card part II
    StandardPln, // action plan (assessments only)
    StandardRis, // recommended measures and acquainted persons (assessments only)
};

QString FolderFileName(FolderFile file);
// The path of a folder file: folder + '/' + its name.
QString FolderFilePath(const QString &folder, FolderFile file);
// The path a folder file is read from: FolderFilePath, or the new copy of a set whose writing
// was cut short after it was stored (see WriteFileSet). Every reader of a folder file uses it.
// False (path empty) when the folder's list of that set is damaged or the folder is reached
// through a link: then no file of the folder is read, and none is written.
bool FolderFileReadPath(const QString &folder, FolderFile file, QString &path);
// Standard.des, Standard.pln and Standard.ris belong to assessments only: they are never
// written into a template folder.
bool IsAssessmentOnly(FolderFile file);

// The order in which the editor loads a folder.
constexpr std::array<FolderFile, 7> FolderLoadOrder = {
    FolderFile::StandardCha, FolderFile::StandardCfg, FolderFile::StandardDes,
    FolderFile::StandardReq, FolderFile::StandardMen, FolderFile::StandardPln,
    FolderFile::StandardRis,
};
// The order in which Ok and the autosave write a folder; a template folder skips the
// assessment-only files.
constexpr std::array<FolderFile, 7> FolderWriteOrder = {
    FolderFile::StandardCfg, FolderFile::StandardCha, FolderFile::StandardDes,
    FolderFile::StandardReq, FolderFile::StandardMen, FolderFile::StandardPln,
    FolderFile::StandardRis,
};

// CountedString bytes of a text.
QByteArray CountedString(const QString &text);

// Reads CountedStrings and Int32 values from the bytes of one file, never past its end.
class CountedReader
{
public:
    explicit CountedReader(QByteArray bytes) : data(std::move(bytes)) {}
    // False (text unchanged) when the count or the text is cut short or the count is negative.
    // In an empty file every read succeeds with the empty text or 0.
    bool readString(QString &text);
    bool readInt32(qint32 &value);
    bool atEnd() const { return pos >= data.size(); }

private:
    const QByteArray data;
    qsizetype pos = 0;
};

// The description page of an assessment (Standard.des).
struct DescriptionData {
    QString Description; // workstation description, lines separated by CR LF
    QString Location;
    qint32 Workers = 1; // number of workers, 1 to 999999
    bool operator==(const DescriptionData &o) const
    {
        return Description == o.Description && Location == o.Location && Workers == o.Workers;
    }
};

// The acquaintance page of an assessment (Standard.ris).
struct RiskData {
    QString Measures;    // recommended measures, lines separated by CR LF
    QStringList Persons; // the acquainted persons, in list order
    bool operator==(const RiskData &o) const
    {
        return Measures == o.Measures && Persons == o.Persons;
    }
};

bool LoadStandardName(const QString &folder, QString &name);
bool SaveStandardName(const QString &folder, const QString &name);

bool LoadDescription(const QString &folder, DescriptionData &description);
bool SaveDescription(const QString &folder, const DescriptionData &description);

// The grid loaders add to the rows they are given, which the caller sets to one blank row
// first. For each record in the file: when row 0 is blank the record goes into row 0,
// otherwise it becomes a new last row. The first record is read even from an empty file, so
// an empty file gives one blank row, a leading blank record is replaced by the next one, and a
// blank record after a non-blank one stays as a blank row. An empty vector counts as one
// blank row. A record cut short by the end of the file is not added.
bool LoadRequirements(const QString &folder, RequirementRows &rows);
bool LoadMenaces(const QString &folder, MenaceRows &rows);
bool LoadPlan(const QString &folder, PlanRows &rows);
// The grid writers write every row; an empty vector is written as one blank row (16, 24 and
// 28 zero bytes), as the grid always has at least one row.
bool SaveRequirements(const QString &folder, const RequirementRows &rows);
bool SaveMenaces(const QString &folder, const MenaceRows &rows);
bool SavePlan(const QString &folder, const PlanRows &rows);

// Loading appends the persons found to risk.Persons (the caller empties the list first).
bool LoadRisk(const QString &folder, RiskData &risk);
bool SaveRisk(const QString &folder, const RiskData &risk);

// Standard.cha, the preparation sheet, as the rich-text document's raw bytes.
bool LoadPreparationSheet(const QString &folder, QByteArray &rtf);
bool SavePreparationSheet(const QString &folder, const QByteArray &rtf);

// Everything a folder holds, for callers that move a whole folder at once (the printouts, and
// the editor when it needs no page of its own in between). Defaults are the editor's: empty
// texts, one blank row per grid, 1 worker.
struct FolderContent {
    QString StandardName;
    QByteArray PreparationSheet;
    DescriptionData Description;
    RequirementRows Requirements{RequirementRow()};
    MenaceRows Menaces{MenaceRow()};
    PlanRows Plan{PlanRow()};
    RiskData Risk;
};

// One file of the folder into content / from content.
bool LoadFolderFile(const QString &folder, FolderFile file, FolderContent &content);
bool SaveFolderFile(const QString &folder, FolderFile file, const FolderContent &content);
// The bytes of one file of the folder.
QByteArray FolderFileBytes(FolderFile file, const FolderContent &content);
// Every file in FolderLoadOrder; all are tried, false when any failed.
bool LoadFolder(const QString &folder, FolderContent &content);
// Every file in FolderWriteOrder, the assessment-only ones only when assessment is set, as one
// set (WriteFileSet): killed at any moment, the folder reads as the old files or the new ones.
// False when the set was not stored.
bool SaveFolder(const QString &folder, const FolderContent &content, bool assessment);
