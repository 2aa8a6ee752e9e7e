/*
 * Holds a project's node tree and moves it to and from two files: an indented text with one line
 * per node (a tab or space per level, one byte per character, CR LF endings) and a run of
 * four-byte little-endian node values. Nodes are numbered in preorder, a node before its children,
 * so a subtree takes as many consecutive indexes as countBelow gives. pathOf and indexOfPath
 * convert between that index and the child positions leading to the node. ReadNodeData needs the
 * tree that ReadTreeText built, since it sizes and walks the value run by that tree's nodes.
 * IsSoundProjectTree then checks how kinds nest, the depth and text limits, and that no number
 * repeats.
 */
#include "ProjectTree.h"

#include "Cp1250.h"
#include "StoreIo.h"

#include <algorithm>
#include <vector>

namespace
{

int countBelow(const ProjectNode &node)
{
    // The node itself plus every node under it: a node with two leaf children gives 3, the span of
    // preorder indexes its subtree takes.
    int count = 1;
    for (const ProjectNode &child : node.children)
        count += countBelow(child);
    return count;
}

// The list that holds the node at the end of `path` when `length` steps of it are taken:
// length 0 gives the roots.
QVector<ProjectNode> &listAt(ProjectTree &tree, const QVector<int> &path, int length)
{
    // Each of the first length entries of path must name an existing node; nothing is checked, so
    // callers pass the path of a node they have just placed.
    QVector<ProjectNode> *list = &tree.roots;
    for (int i = 0; i < length; ++i)
        list = &(*list)[path[i]].children;
    return *list;
}

// Node texts are mostly ASCII, which needs no table.
QString decodeText(const char *data, qsizetype size)
{
    // One QChar per byte, so a decoded text is exactly as long as its bytes, which lets
    // CountTreeLines check MaxNodeTextLength on byte counts.
    QString text(size, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        out[i] = byte < 0x80 ? QChar(byte) : Cp1250::toUnicode(byte);
    }
    return text;
}

} // namespace

int ProjectTree::nodeCount() const
{
    int count = 0;
    for (const ProjectNode &root : roots)
        count += countBelow(root);
    return count;
}

QVector<int> ProjectTree::pathOf(int index) const
{
    QVector<int> path;
    if (index < 0)
        return path;
    const QVector<ProjectNode> *list = &roots;
    // Skips whole subtrees by their size: with roots A (children A0, A1) and B, indexes run A=0,
    // A0=1, A1=2, B=3, and 2 gives [0, 1].
    int remaining = index;
    while (true) {
        int i = 0;
        for (; i < list->size(); ++i) {
            const int size = countBelow((*list)[i]);
            if (remaining < size)
                break;
            remaining -= size;
        }
        // Only the top level can run out, since a node's children together span its size less one;
        // the index lies at or past nodeCount and the path is empty.
        if (i == list->size())
            return {};
        path.append(i);
        if (remaining == 0)
            return path;
        --remaining; // the node itself; go on among its children
        list = &(*list)[i].children;
    }
}

int ProjectTree::indexOfPath(const QVector<int> &path) const
{
    if (path.isEmpty())
        return -1;
    // Sums the subtree sizes of earlier siblings at each level, plus one for each ancestor passed:
    // [0, 1] in the example above gives 0 + 1 + 1 = 2.
    int index = 0;
    const QVector<ProjectNode> *list = &roots;
    for (int level = 0; level < path.size(); ++level) {
        const int step = path[level];
        if (step < 0 || step >= list->size())
            return -1;
        for (int i = 0; i < step; ++i)
            index += countBelow((*list)[i]);
        if (level + 1 < path.size())
            ++index; // past the node itself, into its children
        list = &(*list)[step].children;
    }
    return index;
}

const ProjectNode *ProjectTree::nodeAt(int index) const
{
    // Null for a negative index or one past the last node, the cases where pathOf returns an empty
    // path.
    const QVector<int> path = pathOf(index);
    if (path.isEmpty())
        return nullptr;
    const QVector<ProjectNode> *list = &roots;
    for (int i = 0; i + 1 < path.size(); ++i)
        list = &(*list)[path[i]].children;
    return &(*list)[path.last()];
}

ProjectNode *ProjectTree::nodeAt(int index)
{
    // The node belongs to this non-const tree, so the writable pointer refers to a writable
    // object.
    return const_cast<ProjectNode *>(std::as_const(*this).nodeAt(index));
}

// Makes a text fit on one tree line: leading blanks would read back as depth, CR and LF would end
// the line, and a NUL ends the whole text for ReadTreeText; so "\t ab\ncd" gives "ab cd".
QString StorableNodeText(const QString &text)
{
    QString result;
    result.reserve(text.size());
    bool leading = true;
    for (const QChar c : text) {
        if (leading && (c == QLatin1Char('\t') || c == QLatin1Char(' ')))
            continue;
        leading = false;
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            result += QLatin1Char(' ');
        else if (c != QChar(0))
            result += c;
    }
    return result;
}

QByteArray WriteTreeText(const ProjectTree &tree)
{
    // Sizes an upper bound first: depth tabs, the text and CR LF per node; each character yields
    // at most one byte, so the buffer is never overrun and is cut to what was written.
    qsizetype size = 0;
    tree.forEach(
        [&size](const ProjectNode &node, int depth) { size += depth + node.text.size() + 2; });
    QByteArray out(size, Qt::Uninitialized);
    char *p = out.data();
    tree.forEach([&p](const ProjectNode &node, int depth) {
        p = std::fill_n(p, depth, '\t');
        // StorableNodeText, encoded on the way (it never makes a text longer).
        bool leading = true;
        for (const QChar c : node.text) {
            const char16_t u = c.unicode();
            if (leading && (u == u'\t' || u == u' '))
                continue;
            leading = false;
            if (u == u'\r' || u == u'\n')
                *p++ = ' ';
            else if (u >= 0x80)
                *p++ = static_cast<char>(Cp1250::fromUnicode(c));
            else if (u != 0)
                *p++ = static_cast<char>(u);
        }
        *p++ = '\r';
        *p++ = '\n';
    });
    out.truncate(p - out.constData());
    return out;
}

bool ReadTreeText(const QByteArray &text, ProjectTree &tree)
{
    // Cleared first, so a false return leaves the nodes read before the failing line.
    tree.clear();
    qsizetype end = text.indexOf('\0');
    if (end < 0)
        end = text.size();
    const char *data = text.constData();

    QVector<int> path; // the node before: child index at each level from the roots
    int previousLevel = 0;
    qsizetype pos = 0;
    while (pos < end) {
        qsizetype lineEnd = pos;
        while (lineEnd < end && data[lineEnd] != '\r' && data[lineEnd] != '\n')
            ++lineEnd;
        qsizetype textStart = pos;
        while (textStart < lineEnd && (data[textStart] == '\t' || data[textStart] == ' '))
            ++textStart;
        // Each leading tab or space counts as one level, in any mix.
        const int level = int(textStart - pos);
        ProjectNode node;
        node.text = decodeText(data + textStart, lineEnd - textStart);

        // The first line becomes a root whatever its indent, and that indent is what the next line
        // is compared to.
        if (path.isEmpty()) {
            tree.roots.append(std::move(node));
            path = {int(tree.roots.size() - 1)};
        } else if (level == previousLevel) {
            QVector<ProjectNode> &siblings = listAt(tree, path, path.size() - 1);
            siblings.append(std::move(node));
            path.last() = int(siblings.size() - 1);
        } else if (level == previousLevel + 1) {
            if (path.size() >= MaxTreeDepth)
                return false;
            QVector<ProjectNode> &children = listAt(tree, path, path.size());
            children.append(std::move(node));
            path.append(int(children.size() - 1));
        } else if (level > previousLevel) {
            return false;
        } else {
            // Shallower: climb until the path is one longer than level, then add a sibling; from
            // [0, 1, 2] a line of level 0 leaves [0] and becomes a new root.
            path.removeLast(); // the parent of the node before
            while (!path.isEmpty() && path.size() - 1 > level)
                path.removeLast();
            if (path.isEmpty()) {
                tree.roots.append(std::move(node));
                path = {int(tree.roots.size() - 1)};
            } else {
                QVector<ProjectNode> &siblings = listAt(tree, path, path.size() - 1);
                siblings.append(std::move(node));
                path.last() = int(siblings.size() - 1);
            }
        }
        previousLevel = level;

        // CR, LF and CR LF each end one line; LF CR counts as two ends, and the empty line between
        // them becomes a node with empty text.
        pos = lineEnd;
        if (pos < end && data[pos] == '\r')
            ++pos;
        if (pos < end && data[pos] == '\n' && (pos == lineEnd || data[pos - 1] == '\r'))
            ++pos;
    }
    return true;
}

// Splits lines as ReadTreeText does but builds nothing, so its count matches the nodes a
// successful read builds; an indent of MaxTreeDepth or more or an over-long text gives -1.
qsizetype CountTreeLines(const QByteArray &text)
{
    qsizetype end = text.indexOf('\0');
    if (end < 0)
        end = text.size();
    const char *data = text.constData();
    qsizetype count = 0;
    qsizetype pos = 0;
    while (pos < end) {
        qsizetype lineEnd = pos;
        while (lineEnd < end && data[lineEnd] != '\r' && data[lineEnd] != '\n')
            ++lineEnd;
        qsizetype textStart = pos;
        while (textStart < lineEnd && (data[textStart] == '\t' || data[textStart] == ' '))
            ++textStart;
        if (textStart - pos >= MaxTreeDepth || lineEnd - textStart > MaxNodeTextLength)
            return -1;
        ++count;
        pos = lineEnd;
        if (pos < end && data[pos] == '\r')
            ++pos;
        if (pos < end && data[pos] == '\n' && (pos == lineEnd || data[pos - 1] == '\r'))
            ++pos;
    }
    return count;
}

// Values go out in the order forEach visits; setData reads them back node before children, so
// those orders must agree for each value to return to its node.
QByteArray WriteNodeData(const ProjectTree &tree)
{
    QByteArray out;
    tree.forEach([&out](const ProjectNode &node, int) {
        AppendInt32LE(out, static_cast<qint32>(node.data.value));
    });
    return out;
}

namespace
{

// Fills values node first, then its children, four bytes each; the caller has checked that the
// bytes cover every node.
void setData(QVector<ProjectNode> &list, const char *&p)
{
    for (ProjectNode &node : list) {
        node.data = TreeNodeData(static_cast<quint32>(ReadInt32LE(p)));
        p += 4;
        setData(node.children, p);
    }
}

// Roots have a null parent and depth 0. A nkSection goes at the top or under a nkSection, a
// nkPosition under a nkSection, a nkEstimate under a nkPosition; any other kind fails, as does a
// node at depth MaxTreeDepth.
bool soundBelow(const QVector<ProjectNode> &list, const ProjectNode *parent, int depth,
                std::vector<qint32> &numbers)
{
    if (!list.isEmpty() && depth >= MaxTreeDepth)
        return false;
    for (const ProjectNode &node : list) {
        if (node.text.size() > MaxNodeTextLength)
            return false;
        bool placed = false;
        if (node.data.is(nkSection))
            placed = !parent || parent->data.is(nkSection);
        else if (node.data.is(nkPosition))
            placed = parent && parent->data.is(nkSection);
        else if (node.data.is(nkEstimate))
            placed = parent && parent->data.is(nkPosition);
        if (!placed)
            return false;
        numbers.push_back(node.data.number());
        if (!soundBelow(node.children, &node, depth + 1, numbers))
            return false;
    }
    return true;
}

} // namespace

bool ReadNodeData(const QByteArray &bytes, ProjectTree &tree)
{
    // Four bytes per node exactly: three nodes need 12 bytes, and any other size leaves the tree
    // untouched.
    if (bytes.size() != qsizetype(tree.nodeCount()) * 4)
        return false;
    const char *p = bytes.constData();
    setData(tree.roots, p);
    return true;
}

bool IsSoundProjectTree(const ProjectTree &tree)
{
    std::vector<qint32> numbers;
    if (!soundBelow(tree.roots, nullptr, 0, numbers))
        return false;
    // Sorting puts equal numbers side by side, so one adjacent pair means a number used twice
    // anywhere in the tree; an empty tree passes.
    std::sort(numbers.begin(), numbers.end());
    return std::adjacent_find(numbers.begin(), numbers.end()) == numbers.end();
}
