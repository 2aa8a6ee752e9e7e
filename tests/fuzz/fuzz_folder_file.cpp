// One folder file of a template or an assessment (FUZZ_FOLDER_FILE picks it): read from a
// folder that holds the input as that file; what was read cleanly is written and read back
// unchanged.

#include "FuzzSupport.h"

#include "FolderFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FolderFile which = FolderFile::FUZZ_FOLDER_FILE;
    const QString folder = Fuzz::freshFolder(QStringLiteral("folder"));
    Fuzz::putFile(FolderFilePath(folder, which), Fuzz::bytes(data, size));

    FolderContent content;
    if (!LoadFolderFile(folder, which, content))
        return 0;
    const QString saved = Fuzz::freshFolder(QStringLiteral("saved"));
    FUZZ_CHECK(SaveFolderFile(saved, which, content));
    FolderContent back;
    FUZZ_CHECK(LoadFolderFile(saved, which, back));
    FUZZ_CHECK(back.StandardName == content.StandardName);
    FUZZ_CHECK(back.Description == content.Description);
    FUZZ_CHECK(back.Requirements == content.Requirements);
    FUZZ_CHECK(back.Menaces == content.Menaces);
    FUZZ_CHECK(back.Plan == content.Plan);
    FUZZ_CHECK(back.Risk == content.Risk);
    return 0;
}
