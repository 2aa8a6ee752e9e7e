#pragma once

#include <QHash>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

#include <functional>

// Where the controls of the editor pages stand, computed from the size of a page and the editor
// mode alone, so that the layout pass can run ten times a second and change nothing when nothing
// moved, and so that the geometry can be checked without a window.
//
// Rectangles are in the coordinates of the control's parent, keyed by the control's name.
// A page (tab sheet) is W x H; its top panel is PageTopHeight high (page 1 grows by the date
// row in the assessment modes), its bottom button panel PageBottomHeight; the page's own body
// fills the rest between them.

// The natural size of a named text (a label's size for its caption and font).
using TextSizeFunction = std::function<QSize(const QString &name)>;
// The height a named word-wrapped text needs at a width.
using TextHeightFunction = std::function<int(const QString &name, int width)>;

struct PageGeometry {
    QHash<QString, QRect> Rects;
    QHash<QString, QVector<int>> Columns; // grid name -> column widths
    QHash<QString, QString> Captions;     // label name -> caption
};

namespace EditorLayout
{

inline constexpr int DesignControlWidth = 600;
inline constexpr int DesignControlHeight = 469;
// The page control's border around its pages.
inline constexpr int PageBorder = 4;
inline constexpr int PageTopHeight = 46;
inline constexpr int DateRowHeight = 26;
inline constexpr int PageBottomHeight = 32;
inline constexpr int ButtonWidth = 75;
inline constexpr int ButtonHeight = 25;
inline constexpr int StartPanelWidth = 420;
inline constexpr int StartPanelHeight = 260;

enum Page {
    PageStart = 0,
    PageEditor = 1,
    PageDescription = 2,
    PageRequirement = 3,
    PageMenace = 4,
    PageTable = 5,
    PagePlan = 6,
    PageRisk = 7,
};

// The prefix of a page's control names ("Editor", "Description", ...).
QString PagePrefix(int page);

int TopPanelHeight(int page, qint32 mode);
// The body between the top and bottom panels of a page of size `page`.
QRect BodyRect(int page, QSize pageSize, qint32 mode);

// The top and bottom panels of a page and what stands in them.
PageGeometry FrameLayout(int page, QSize pageSize, qint32 mode, const TextSizeFunction &text);
// The start page's panel, kept at its design size and centred.
PageGeometry StartLayout(QSize pageSize);

// The bodies of the pages, in body coordinates.
PageGeometry DescriptionLayout(QSize body, const TextSizeFunction &text);
PageGeometry RequirementLayout(QSize body, qint32 mode, const TextSizeFunction &text);
PageGeometry MenaceLayout(QSize body, qint32 mode, const TextSizeFunction &text);
PageGeometry TableLayout(QSize body, const TextSizeFunction &text,
                         const TextHeightFunction &wrappedHeight);
// The width the required actions of a category are wrapped to.
int TableActionsWidth(QSize body);
PageGeometry PlanLayout(QSize body, const TextSizeFunction &text);
PageGeometry RiskLayout(QSize body);

} // namespace EditorLayout
