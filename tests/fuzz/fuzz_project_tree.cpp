// The project tree: Project.tre and Project.lnk (parts separated by the part marker). A tree
// read cleanly is written and read back unchanged, and the line count before building agrees
// with the tree; a tree fit to be saved writes a text whose every line the check admits.

#include "FuzzSupport.h"

#include "ProjectTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::vector<QByteArray> files = Fuzz::parts(Fuzz::bytes(data, size), 2);
    ProjectTree tree;
    const bool textRead = ReadTreeText(files[0], tree);
    FUZZ_CHECK(tree.nodeCount() >= 0);
    if (!textRead)
        return 0;
    const qsizetype lines = CountTreeLines(files[0]);
    FUZZ_CHECK(lines < 0 || lines == tree.nodeCount());
    const ProjectTree withoutData = tree;
    if (!ReadNodeData(files[1], tree))
        FUZZ_CHECK(tree == withoutData);
    if (IsSoundProjectTree(tree))
        FUZZ_CHECK(CountTreeLines(WriteTreeText(tree)) == tree.nodeCount());
    for (int i = 0, n = tree.nodeCount(); i < n && i < 64; ++i)
        FUZZ_CHECK(tree.indexOfPath(tree.pathOf(i)) == i);

    ProjectTree back;
    FUZZ_CHECK(ReadTreeText(WriteTreeText(tree), back));
    FUZZ_CHECK(ReadNodeData(WriteNodeData(tree), back));
    FUZZ_CHECK(back == tree);
    return 0;
}
