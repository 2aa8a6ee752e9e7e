// The three fixed-size records: any bytes read as a record give names that write back as the
// same names, and a record read and written unchanged keeps every byte.

#include "FuzzSupport.h"

#include "StoreRecords.h"

namespace
{

template <typename Record> QByteArray slice(const QByteArray &input, qsizetype at)
{
    // Takes RecordSize bytes from the input, starting at at, and pads with zero bytes when the
    // input runs short; a 10-byte input gives its 10 bytes and then zeros, so every slice fits the
    // record exactly.
    QByteArray bytes = input.mid(at, Record::RecordSize);
    bytes.append(QByteArray(Record::RecordSize - bytes.size(), '\0'));
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);

    ProjectRecord project;
    FUZZ_CHECK(!project.setBytes(input.left(71)));
    // A full-size slice of any bytes must be taken, and bytes() must give it back byte for byte.
    FUZZ_CHECK(project.setBytes(slice<ProjectRecord>(input, 0)));
    FUZZ_CHECK(project.bytes() == slice<ProjectRecord>(input, 0));
    const QString projectName = project.name();
    FUZZ_CHECK(projectName.size() <= ProjectRecord::NameSize);
    // Writing back a name read from arbitrary bytes must give the same name again.
    project.setName(projectName);
    FUZZ_CHECK(project.name() == projectName);

    PersonRecord person;
    FUZZ_CHECK(person.setBytes(slice<PersonRecord>(input, 0)));
    const QString first = person.firstName();
    const QString family = person.familyName();
    const qint32 status = person.status();
    person.setFirstName(first);
    person.setFamilyName(family);
    FUZZ_CHECK(person.firstName() == first && person.familyName() == family);
    FUZZ_CHECK(person.status() == status);

    PositionRecord position;
    FUZZ_CHECK(position.setBytes(slice<PositionRecord>(input, 0)));
    const QByteArray before = position.bytes();
    // Each setter is given the value its getter just read, so any byte that changes shows a setter
    // touching bytes outside its own field.
    position.setStandardNumber(position.standardNumber());
    position.setStandardLocked(position.standardLocked());
    position.setReserved(position.reserved());
    FUZZ_CHECK(position.bytes() == before);
    const QString positionName = position.name();
    position.setName(positionName);
    FUZZ_CHECK(position.name() == positionName);
    return 0;
}
