// The record and counter files of the store, each read from a folder that holds the input as
// that file. FUZZ_STORE_FILE picks the file.

#include "FuzzSupport.h"

#include "ProjectStore.h"
#include "StoreIo.h"
#include "StoreNames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    const QString program = Fuzz::freshFolder(QStringLiteral("program")) + QLatin1Char('/');
    const QString project = ProjectFolderPath(program, 0);
    QDir().mkpath(project);
    const QString file = QStringLiteral(FUZZ_STORE_FILE);

    if (file == ProjectListFileName) {
        Fuzz::putFile(program + file, input);
        QVector<ProjectRecord> records;
        if (LoadProjectList(program, records))
            FUZZ_CHECK(records.size() == input.size() / ProjectRecord::RecordSize);
    } else if (file == PersonsFileName) {
        Fuzz::putFile(project + file, input);
        QVector<PersonItem> items;
        if (LoadPersons(project, items)) {
            for (const PersonItem &item : items) {
                PersonRecord record;
                FUZZ_CHECK(LoadPerson(project, item.index, record));
                FUZZ_CHECK(record == item.record && !record.isDeleted());
            }
        }
        PersonRecord record;
        LoadPerson(project, qint32(input.size() / PersonRecord::RecordSize), record);
        LoadPerson(project, -1, record);
    } else if (file == ItemCounterFileName) {
        // Whatever a plain counter file holds, it hands out a number and is written back whole
        // as its four bytes: a damaged one counts as reset.
        Fuzz::putFile(project + file, input);
        qint32 first = -1;
        FUZZ_CHECK(NextProjectItemNumber(project, first));
        FUZZ_CHECK(first >= 0 && first <= MaxStoredNumber);
        QFile counter(project + file);
        FUZZ_CHECK(counter.open(QIODevice::ReadOnly) && counter.size() == 4);
        qint32 second = -1;
        if (first < MaxStoredNumber) {
            FUZZ_CHECK(NextProjectItemNumber(project, second));
            FUZZ_CHECK(second == first + 1);
        }
    } else if (file == StandardCounterFileName) {
        // The counter, then the record of a workstation whose template may be gone (parts; a
        // missing part is a missing file). Whatever the counter holds, it hands out a number of
        // its range and is written back whole; a counter that had to be reset never hands out
        // the template the workstation names. The next template follows on.
        const std::vector<QByteArray> files = Fuzz::parts(input, 2);
        Fuzz::putFile(program + file, files[0]);
        QDir().mkpath(PositionFolder(project, 1));
        Fuzz::putFile(PositionFile(project, 1), files[1]);
        PositionRecord position;
        const bool named = LoadPosition(project, 1, position);
        const qint32 stored = files[0].size() >= 4 ? ReadInt32LE(files[0].constData()) : -1;
        const bool sound = stored >= FirstStandardNumber && stored <= MaxStoredNumber;
        QString name;
        qint32 number = -1;
        FUZZ_CHECK(NextStandardFolderName(program, name));
        FUZZ_CHECK(IsStandardFolderName(name, &number) && number >= FirstStandardNumber);
        FUZZ_CHECK(sound || !named || number != position.standardNumber());
        QFile counter(program + file);
        FUZZ_CHECK(counter.open(QIODevice::ReadOnly) && counter.size() == 4);
        counter.close();
        FUZZ_CHECK(CreateItemFolder(program + name));
        QString next;
        FUZZ_CHECK(NextStandardFolderName(program, next));
        FUZZ_CHECK(IsStandardFolderName(next) && next != name);
    } else if (file == QStringLiteral("position")) {
        QDir().mkpath(PositionFolder(project, 7));
        Fuzz::putFile(PositionFile(project, 7), input);
        PositionRecord record;
        if (LoadPosition(project, 7, record)) {
            FUZZ_CHECK(record.bytes() == input.left(PositionRecord::RecordSize));
            // Written back as its record, whatever lay behind it.
            FUZZ_CHECK(SavePosition(project, 7, record));
            QFile position(PositionFile(project, 7));
            FUZZ_CHECK(position.open(QIODevice::ReadOnly) && position.readAll() == record.bytes());
        }
    } else if (file == QStringLiteral("Standard.cfg")) {
        const QString folder = StandardFolder(program, 100000);
        QDir().mkpath(folder);
        Fuzz::putFile(folder + QStringLiteral("/Standard.cfg"), input);
        QVector<StandardItem> items;
        LoadStandardList(program, items);
        FUZZ_CHECK(items.size() <= 1);
        LoadStandardChoices(program, items);
    }
    return 0;
}
