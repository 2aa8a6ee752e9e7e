#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// The project tree as a plain value: departments (nesting), workstations inside departments,
// assessments under workstations. Nodes are indexed in depth-first order (a parent before its
// children, children in their order); a node's place in that order is its absolute index.

// Node kinds, the value of bits 28 to 31 of TreeNodeData.
enum NodeKind : quint32 {
    nkSection = 1,  // department
    nkPosition = 2, // workstation
    nkEstimate = 4, // assessment
};

// The 32-bit value every node carries: its kind in bits 28 to 31, its project item number in
// bits 0 to 27.
struct TreeNodeData {
    static constexpr quint32 KindMask = 0xF0000000u;
    static constexpr quint32 NumberMask = 0x0FFFFFFFu;

    quint32 value = 0;

    TreeNodeData() = default;
    explicit TreeNodeData(quint32 v) : value(v) {}
    static TreeNodeData make(NodeKind kind, qint32 number)
    {
        return TreeNodeData((quint32(kind) << 28) | (quint32(number) & NumberMask));
    }
    bool is(NodeKind kind) const { return (value & KindMask) == quint32(kind) << 28; }
    quint32 kindBits() const { return (value & KindMask) >> 28; }
    qint32 number() const { return qint32(value & NumberMask); }
    bool operator==(const TreeNodeData &o) const { return value == o.value; }
    bool operator!=(const TreeNodeData &o) const { return value != o.value; }
};

struct ProjectNode {
    QString text;
    TreeNodeData data;
    QVector<ProjectNode> children;

    bool operator==(const ProjectNode &o) const
    {
        return text == o.text && data == o.data && children == o.children;
    }
};

struct ProjectTree {
    QVector<ProjectNode> roots;

    bool isEmpty() const { return roots.isEmpty(); }
    void clear() { roots.clear(); }
    // Number of nodes at every level.
    int nodeCount() const;
    // The node at an absolute index, or nullptr when there is none.
    const ProjectNode *nodeAt(int index) const;
    ProjectNode *nodeAt(int index);
    // The way to the node at an absolute index: the child index at each level from the roots
    // down (empty when there is no such node), and back.
    QVector<int> pathOf(int index) const;
    int indexOfPath(const QVector<int> &path) const;
    // Every node with its depth (0 for roots), in depth-first order.
    template <typename F> void forEach(F &&visit) const
    {
        for (const ProjectNode &root : roots)
            forEachBelow(root, 0, visit);
    }

    bool operator==(const ProjectTree &o) const { return roots == o.roots; }

private:
    template <typename F> static void forEachBelow(const ProjectNode &node, int depth, F &visit)
    {
        visit(node, depth);
        for (const ProjectNode &child : node.children)
            forEachBelow(child, depth + 1, visit);
    }
};

// A node text as the tree text can carry it: leading TABs and spaces (they would be read as
// levels) are dropped, line breaks become spaces and NUL characters are dropped. The dialogs
// that name nodes should put the text through this, so that what is shown is what is stored.
QString StorableNodeText(const QString &text);

// Project.tre: one line per node in depth-first order, a TAB per level, the text in
// Windows-1250, CR LF. Texts are written as StorableNodeText gives them.
QByteArray WriteTreeText(const ProjectTree &tree);

// Deeper nesting than this is taken for a damaged file (it would only exhaust the stack).
constexpr int MaxTreeDepth = 1000;
// The longest node text the program makes: the naming dialogs take at most 64 characters, and
// an assessment's text ("Ocena ryzyka z dnia " and two dates) is shorter. Each character is
// one byte of the tree text.
constexpr int MaxNodeTextLength = 64;
// The longest line of a tree text the program writes: the levels, the text, CR LF.
constexpr int MaxTreeLineLength = (MaxTreeDepth - 1) + MaxNodeTextLength + 2;

// Rebuilds the tree from its text (node data stay 0). Lines end at CR LF, a lone CR or a lone
// LF; a NUL ends the text. A line's level is its count of leading TABs and spaces. The first
// line is a root; a line of the level of the line before is that node's next sibling; one
// level deeper, its last child; several levels deeper is an error; a lower level goes up from
// the parent of the node before while that node's depth exceeds the level, and the line
// becomes the next sibling of the node reached (a root when none is left).
// False on an error (or nesting beyond MaxTreeDepth), with the nodes read so far in tree.
bool ReadTreeText(const QByteArray &text, ProjectTree &tree);

// The number of lines ReadTreeText makes nodes of (up to the first NUL), counted without
// building anything; -1 when a line is longer than any the program writes: more than
// MaxTreeDepth - 1 levels or a text of more than MaxNodeTextLength bytes.
qsizetype CountTreeLines(const QByteArray &text);

// Project.lnk: one little-endian 32-bit TreeNodeData per node, depth-first, nothing else.
QByteArray WriteNodeData(const ProjectTree &tree);
// Sets every node's data from the file; false (tree unchanged) unless the file holds exactly
// one value per node.
bool ReadNodeData(const QByteArray &bytes, ProjectTree &tree);

// True when the tree is one the program can work on: every node of a known kind, a department
// at the top or under a department, a workstation under a department, an assessment under a
// workstation (so with no children), no item number used twice, and every node as the reader
// takes it (a text of at most MaxNodeTextLength characters, less than MaxTreeDepth levels), so
// that what is saved opens again.
bool IsSoundProjectTree(const ProjectTree &tree);
