/*
 * Tests for the project tree: its tab-indented text form, read by ReadTreeText and written by
 * WriteTreeText; the per-node data words that ReadNodeData and WriteNodeData carry alongside that
 * text; the flat indexes over the nodes; and the rules that IsSoundProjectTree checks. The render
 * helper flattens a tree through forEach into one string, so a whole tree can be compared in one
 * step. Round trips write a tree, read the text into a fresh tree, and then read the data into
 * that same tree, so the data lands on the nodes the text made.
 */
#include "ProjectTree.h"

#include <QtTest>

namespace
{

// One line per node, "depth:text", joined with '|'.
QString render(const ProjectTree &tree)
{
    QStringList lines;
    // forEach passes each node with its depth, 0 at the roots; the expected strings below show
    // parents before their children, in file order.
    tree.forEach([&lines](const ProjectNode &node, int depth) {
        lines << QString::number(depth) + QLatin1Char(':') + node.text;
    });
    return lines.join(QLatin1Char('|'));
}

ProjectNode node(const QString &text, NodeKind kind, qint32 number,
                 QVector<ProjectNode> children = {})
{
    return ProjectNode{text, TreeNodeData::make(kind, number), std::move(children)};
}

} // namespace

// Needed so that QTest::addColumn<ProjectTree> in soundTrees_data can hold whole trees as row
// values.
Q_DECLARE_METATYPE(ProjectTree)

class TestStoreTree : public QObject
{
    Q_OBJECT
private slots:
    void nodeData()
    {
        const TreeNodeData d = TreeNodeData::make(nkEstimate, 12);
        // The number 12 shows in the low part of the value, and the kind sits above it.
        QCOMPARE(d.value, 0x4000000Cu);
        QVERIFY(d.is(nkEstimate));
        QVERIFY(!d.is(nkPosition));
        QCOMPARE(d.number(), 12);
        // Only the low 28 bits form the number, so 0x1FFFFFFF gives 0x0FFFFFFF, yet the value
        // still counts as nkSection.
        QCOMPARE(TreeNodeData(0x1FFFFFFFu).number(), 0x0FFFFFFF);
        QVERIFY(TreeNodeData(0x1FFFFFFFu).is(nkSection));
        // Kind 3 is neither a department nor a workstation.
        QVERIFY(!TreeNodeData(0x30000001u).is(nkSection));
        QVERIFY(!TreeNodeData(0x30000001u).is(nkPosition));
    }

    void readerRules_data()
    {
        // Each row gives the file bytes, whether reading succeeds, and the nodes present
        // afterwards; on failure, the nodes read before the bad line are kept.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("nodes");

        QTest::newRow("empty file") << QByteArray() << true << QString();
        QTest::newRow("last line without break") << QByteArray("A") << true << "0:A";
        QTest::newRow("tabs and CR LF")
            << QByteArray("A\r\n\tB\r\n\t\tC\r\n\tD\r\nE\r\n") << true << "0:A|1:B|2:C|1:D|0:E";
        QTest::newRow("lone LF and lone CR")
            << QByteArray("A\n\tB\r\tC\r\n\t\tD\n") << true << "0:A|1:B|1:C|2:D";
        QTest::newRow("spaces count as levels")
            << QByteArray("A\r\n B\r\n \tC\r\n") << true << "0:A|1:B|2:C";
        QTest::newRow("NUL ends the text")
            << QByteArray("A\r\n\tB\0\r\n\tC", 11) << true << "0:A|1:B";
        // The first line is a root at whatever level it has, and later lines at that level are
        // roots too.
        QTest::newRow("first line is a root whatever its level")
            << QByteArray("\t\tA\r\n\t\tB\r\n") << true << "0:A|0:B";
        // Going up past the first line's level still lands among the roots, as C does here.
        QTest::newRow("up from a deep first line")
            << QByteArray("\tA\r\n\t\tB\r\nC\r\n") << true << "0:A|1:B|0:C";
        // A line may climb any number of levels at once; only going down by more than one level is
        // refused.
        QTest::newRow("up several levels")
            << QByteArray("A\r\n\tB\r\n\t\tC\r\n\t\t\tD\r\n\tE\r\n\t\tF\r\n") << true
            << "0:A|1:B|2:C|3:D|1:E|2:F";
        QTest::newRow("up to the roots")
            << QByteArray("A\r\n\tB\r\n\t\tC\r\nD\r\n") << true << "0:A|1:B|2:C|0:D";
        QTest::newRow("blank line is a node")
            << QByteArray("A\r\n\r\nB\r\n") << true << "0:A|0:|0:B";
        QTest::newRow("trailing blanks kept") << QByteArray("A  \r\n") << true << "0:A  ";
        QTest::newRow("Windows-1250 text")
            << QByteArray("Dzia\xB3 g\xB3\xF3wny\r\n") << true << QStringLiteral("0:Dział główny");
        QTest::newRow("two levels deeper is an error")
            << QByteArray("A\r\n\tB\r\n\t\t\tC\r\n\tD\r\n") << false << "0:A|1:B";
        QTest::newRow("error right after the first line")
            << QByteArray("A\r\n\t\tB\r\n") << false << "0:A";
    }
    void readerRules()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, ok);
        QFETCH(QString, nodes);
        ProjectTree tree;
        // The tree starts with a left-over root that no expected result contains, so ReadTreeText
        // must clear the tree first, even when it then fails.
        tree.roots.append(node(QStringLiteral("left over"), nkSection, 99));
        QCOMPARE(ReadTreeText(text, tree), ok);
        QCOMPARE(render(tree), nodes);
    }

    void readerRefusesRunawayNesting()
    {
        QByteArray text;
        // This builds MaxTreeDepth + 1 lines, each one level deeper. The last line would sit at
        // depth MaxTreeDepth, so reading fails with the first MaxTreeDepth nodes kept.
        for (int level = 0; level <= MaxTreeDepth; ++level)
            text += QByteArray(level, '\t') + "x\r\n";
        ProjectTree tree;
        QVERIFY(!ReadTreeText(text, tree));
        QCOMPARE(tree.nodeCount(), MaxTreeDepth);
    }

    void writerBytes()
    {
        ProjectTree tree;
        tree.roots = {node(QStringLiteral("Dział główny"), nkSection, 0,
                           {node(QStringLiteral("Spawalnia"), nkPosition, 1,
                                 {node(QStringLiteral("Ocena"), nkEstimate, 2)}),
                            node(QStringLiteral("Biuro"), nkSection, 3)}),
                      node(QStringLiteral("Ż"), nkSection, 4)};
        // One tab per depth level and CR LF after every line, in the same byte encoding the reader
        // rows use.
        QCOMPARE(WriteTreeText(tree), QByteArray("Dzia\xB3 g\xB3\xF3wny\r\n"
                                                 "\tSpawalnia\r\n"
                                                 "\t\tOcena\r\n"
                                                 "\tBiuro\r\n"
                                                 "\xAF\r\n"));
        // Four bytes per node, in the same parent-before-children order as the text: five nodes
        // give 20 bytes.
        QCOMPARE(WriteNodeData(tree), QByteArray("\x00\x00\x00\x10"
                                                 "\x01\x00\x00\x20"
                                                 "\x02\x00\x00\x40"
                                                 "\x03\x00\x00\x10"
                                                 "\x04\x00\x00\x10",
                                                 20));
        QCOMPARE(WriteTreeText(ProjectTree()), QByteArray());

        ProjectTree back;
        // The text makes the nodes, and the data read into the same tree then fills their data
        // words; the result must equal the original.
        QVERIFY(ReadTreeText(WriteTreeText(tree), back));
        QVERIFY(ReadNodeData(WriteNodeData(tree), back));
        QCOMPARE(back, tree);
    }

    // Texts the tree text could not carry are stored so that they read back as one node.
    void storableTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("leading blanks") << " \t Hala"
                                        << "Hala";
        // CR and LF each become one space, so "\r\n" turns into two spaces.
        QTest::newRow("line breaks") << "Hala\r\nA\nB"
                                     << "Hala  A B";
        QTest::newRow("NUL") << QString("Ha") + QChar(0) + "la"
                             << "Hala";
        QTest::newRow("inner and trailing blanks stay") << "Hala  nr 1 "
                                                        << "Hala  nr 1 ";
    }
    void storableTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QCOMPARE(StorableNodeText(text), stored);
        ProjectTree tree;
        tree.roots = {node(QStringLiteral("Root"), nkSection, 0,
                           {node(text, nkSection, 1), node(QStringLiteral("Next"), nkSection, 2)})};
        ProjectTree back;
        QVERIFY(ReadTreeText(WriteTreeText(tree), back));
        // The stored text must read back as a single child between Root and Next, with neither a
        // split nor a level shift.
        QCOMPARE(render(back), "0:Root|1:" + stored + "|1:Next");
    }

    void nodeDataCountMustMatch()
    {
        ProjectTree tree;
        QVERIFY(ReadTreeText("A\r\n\tB\r\n", tree));
        // With two nodes, the data must be exactly 8 bytes; 4 and 12 are refused.
        QVERIFY(!ReadNodeData(QByteArray(4, '\x01'), tree));
        QVERIFY(!ReadNodeData(QByteArray(12, '\x01'), tree));
        // A refused read leaves the data words untouched, still 0 from the text read.
        QCOMPARE(tree.roots[0].data.value, 0u);
        QVERIFY(ReadNodeData(QByteArray("\x00\x00\x00\x10\x05\x00\x00\x20", 8), tree));
        QCOMPARE(tree.roots[0].children[0].data, TreeNodeData::make(nkPosition, 5));
    }

    void absoluteIndexes()
    {
        ProjectTree tree;
        // Indexes count nodes parent before children: A=0, B=1, C=2, D=3, E=4, F=5.
        QVERIFY(ReadTreeText("A\r\n\tB\r\n\t\tC\r\n\tD\r\nE\r\n\tF\r\n", tree));
        const QStringList order = {"A", "B", "C", "D", "E", "F"};
        QCOMPARE(tree.nodeCount(), 6);
        for (int i = 0; i < order.size(); ++i) {
            QCOMPARE(tree.nodeAt(i)->text, order[i]);
            QCOMPARE(tree.indexOfPath(tree.pathOf(i)), i);
        }
        // A path lists child positions from the roots down, so C, the first child of the first
        // child of the first root, is {0, 0, 0}.
        QCOMPARE(tree.pathOf(2), QVector<int>({0, 0, 0}));
        QCOMPARE(tree.pathOf(5), QVector<int>({1, 0}));
        // Out-of-range indexes give a null node and an empty path, and an unknown path gives -1.
        QVERIFY(!tree.nodeAt(6));
        QVERIFY(!tree.nodeAt(-1));
        QVERIFY(tree.pathOf(6).isEmpty());
        QCOMPARE(tree.indexOfPath({0, 2}), -1);
    }

    void soundTrees_data()
    {
        QTest::addColumn<ProjectTree>("tree");
        QTest::addColumn<bool>("sound");
        auto tree = [](QVector<ProjectNode> roots) {
            ProjectTree t;
            t.roots = std::move(roots);
            return t;
        };
        // The rows show the rules: roots are departments; departments hold departments or
        // workstations; workstations hold only assessments; assessments hold nothing; no number
        // appears twice; and every node has a known kind.
        QTest::newRow("empty") << ProjectTree() << true;
        QTest::newRow("nested departments")
            << tree({node("A", nkSection, 0,
                          {node("B", nkSection, 1,
                                {node("P", nkPosition, 2, {node("E", nkEstimate, 3)})})})})
            << true;
        QTest::newRow("workstation at the top") << tree({node("P", nkPosition, 0)}) << false;
        QTest::newRow("assessment under a department")
            << tree({node("A", nkSection, 0, {node("E", nkEstimate, 1)})}) << false;
        QTest::newRow("node under an assessment")
            << tree({node("A", nkSection, 0,
                          {node("P", nkPosition, 1,
                                {node("E", nkEstimate, 2, {node("X", nkSection, 3)})})})})
            << false;
        QTest::newRow("department under a workstation")
            << tree(
                   {node("A", nkSection, 0, {node("P", nkPosition, 1, {node("B", nkSection, 2)})})})
            << false;
        QTest::newRow("one number twice")
            << tree({node("A", nkSection, 0, {node("P", nkPosition, 0)})}) << false;
        // Value 5 sets no kind bits, so the node has no kind.
        QTest::newRow("no kind") << tree({ProjectNode{"A", TreeNodeData(5), {}}}) << false;
    }
    void soundTrees()
    {
        QFETCH(ProjectTree, tree);
        QFETCH(bool, sound);
        QCOMPARE(IsSoundProjectTree(tree), sound);
    }
};

QTEST_APPLESS_MAIN(TestStoreTree)
#include "tst_store_tree.moc"
