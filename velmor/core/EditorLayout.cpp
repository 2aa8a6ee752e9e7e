/*
 * Computes where the controls of each editor page stand from nothing but a page or body size, the
 * editor mode and two callbacks that measure named texts. FrameLayout fills the top and bottom
 * panels of a page, BodyRect gives the strip between them, and one function per page then places
 * that page's controls in body coordinates. Every result is a PageGeometry: rectangles keyed by
 * control name, column widths keyed by grid name and, for one label, a caption. Rectangles go in
 * through place or BodyPlacer, which clamp negative widths and heights to zero but keep left and
 * top as computed; a later insert under the same name replaces the earlier one.
 */
#include "EditorLayout.h"

#include "RiskRules.h"

namespace EditorLayout
{

namespace
{

// Rectangles of the page (tab sheet) moved into the coordinates of the page's body.
class BodyPlacer
{
public:
    // Holds a reference, so the placer must not outlive the geometry it fills; top is the height
    // of the page's top panel above the body.
    BodyPlacer(PageGeometry &geometry, int top) : g(geometry), dy(top) {}
    // Takes a top measured from the page's top edge and stores it relative to the body: with a top
    // of 46, a control at top + 6 = 52 lands at body y 6.
    void place(const QString &name, int left, int top, int width, int height)
    {
        g.Rects.insert(name, QRect(left, top - dy, qMax(0, width), qMax(0, height)));
    }

private:
    // The geometry being filled.
    PageGeometry &g;
    // Subtracted from every top passed to place.
    int dy;
};

// Width and height below zero become zero; left and top are kept even when negative.
void place(PageGeometry &g, const QString &name, int left, int top, int width, int height)
{
    g.Rects.insert(name, QRect(left, top, qMax(0, width), qMax(0, height)));
}

// A text at its natural size.
void placeText(PageGeometry &g, const TextSizeFunction &text, const QString &name, int left,
               int top)
{
    // The callback alone decides the size; nothing here fits it to the room around the text.
    const QSize size = text(name);
    place(g, name, left, top, size.width(), size.height());
}

// Stacks the five buttons in one column at left, each named by the prefix plus the button name
// (RequirementClearButton, for one), with tops from 4 in steps of step: with 27 they start at 4,
// 31, 58, 85 and 112, and the last ends at 137, inside a 140-high panel.
void placeButtons(PageGeometry &g, const QString &prefix, int left, int step)
{
    const char *names[5] = {"ClearButton", "NewButton", "InsertButton", "CorectButton",
                            "DeleteButton"};
    for (int i = 0; i < 5; ++i)
        place(g, prefix + QLatin1String(names[i]), left, 4 + i * step, ButtonWidth, ButtonHeight);
}

} // namespace

// Any value outside pages 1 to 7, PageStart included, gets "Start".
QString PagePrefix(int page)
{
    switch (page) {
    case PageEditor:
        return QStringLiteral("Editor");
    case PageDescription:
        return QStringLiteral("Description");
    case PageRequirement:
        return QStringLiteral("Requirement");
    case PageMenace:
        return QStringLiteral("Menace");
    case PageTable:
        return QStringLiteral("Table");
    case PagePlan:
        return QStringLiteral("Plan");
    case PageRisk:
        return QStringLiteral("Risk");
    default:
        return QStringLiteral("Start");
    }
}

// Mode 12 on page 1 gives 46 + 26 = 72; any other page or mode gives 46.
int TopPanelHeight(int page, qint32 mode)
{
    // The dates of an assessment stand in a row of their own on page 1.
    const bool dates = page == PageEditor && mode >= 11 && mode <= 13;
    return PageTopHeight + (dates ? DateRowHeight : 0);
}

// The body starts under the top panel and ends above the 32-high bottom panel: a 600 x 400 page 1
// in mode 12 gives y 72 and height 400 - 72 - 32 = 296. A page too short for both panels gets
// height zero.
QRect BodyRect(int page, QSize pageSize, qint32 mode)
{
    const int top = TopPanelHeight(page, mode);
    return QRect(0, top, pageSize.width(), qMax(0, pageSize.height() - top - PageBottomHeight));
}

// The two panels and the body are in page coordinates; the controls inside a panel are in that
// panel's coordinates, which for the top panel at 0, 0 are the page's own.
PageGeometry FrameLayout(int page, QSize pageSize, qint32 mode, const TextSizeFunction &text)
{
    PageGeometry g;
    const QString x = PagePrefix(page);
    const int w = pageSize.width();
    const int h = pageSize.height();
    const int top = TopPanelHeight(page, mode);
    const QString pageName = QStringLiteral("VelmorPage") + x;

    // Top panel: the mode over the page title on the left, the workstation name on the right.
    place(g, pageName + QStringLiteral("TopPanel"), 0, 0, w, top);
    const int wt = w;
    // The name stands level with the mode, so that the bold page title below them has the
    // whole width.
    placeText(g, text, x + QStringLiteral("NameLabel"), 8, 8);
    placeText(g, text, x + QStringLiteral("BodyLabel"), 8, 27);
    // The label starts 96 pixels left of the edit, which runs from wt - 160 to 4 pixels short of
    // the right edge.
    placeText(g, text, x + QStringLiteral("StandardLabel"), wt - 256, 8);
    place(g, x + QStringLiteral("StandardEdit"), wt - 160, 4, 156, 21);
    if (page == PageEditor) {
        // Template modes give the dates no height: they are not shown.
        const bool dates = top > PageTopHeight;
        // The date row starts at 44, two pixels above where the top panel would end without dates.
        const int row = PageTopHeight - 2;
        // Without dates the sizes stay a default QSize, whose negative width and height place
        // clamps to zero, so the labels take no room and the callback is not asked.
        const QSize label1 = dates ? text(QStringLiteral("EditorDateLabel1")) : QSize();
        const QSize label2 = dates ? text(QStringLiteral("EditorDateLabel2")) : QSize();
        place(g, QStringLiteral("EditorDateLabel1"), 8, row + 4, label1.width(), label1.height());
        // The edits keep their left and width but get height zero when the dates are hidden.
        place(g, QStringLiteral("EditorDateEdit1"), 76, row, 80, dates ? 21 : 0);
        place(g, QStringLiteral("EditorDateLabel2"), 172, row + 4, label2.width(), label2.height());
        place(g, QStringLiteral("EditorDateEdit2"), 284, row, 80, dates ? 21 : 0);
        // Page 1 has only this lower bevel, at the bottom of the top panel; the other pages also
        // get one at the top.
        place(g, QStringLiteral("EditorBevel"), 0, top - 2, wt, 2);
    } else {
        place(g, x + QStringLiteral("Bevel1"), 0, 0, wt, 2);
        place(g, x + QStringLiteral("Bevel2"), 0, top - 2, wt, 2);
    }

    // Body between the panels.
    g.Rects.insert(pageName + QStringLiteral("Body"), BodyRect(page, pageSize, mode));

    // Bottom panel: help on the left, the page buttons from the right edge.
    const int wb = w;
    // The bottom panel is the last 32 pixels of the page; the buttons placed after it are in its
    // coordinates.
    place(g, pageName + QStringLiteral("BottomPanel"), 0, h - PageBottomHeight, wb,
          PageBottomHeight);
    place(g, x + QStringLiteral("HelpButton"), 4, 4, ButtonWidth, ButtonHeight);
    // Right-aligned slots 80 apart leave 5 pixels between buttons: Cancel starts at wb - 76 and
    // ends one pixel short of the edge, OK starts at wb - 156. Page 1 has no Previous and the risk
    // page no Next; their slots stay empty so the other buttons keep their places.
    if (page != PageEditor)
        place(g, x + QStringLiteral("PreviousButton"), wb - 316, 4, ButtonWidth, ButtonHeight);
    if (page != PageRisk)
        place(g, x + QStringLiteral("NextButton"), wb - 236, 4, ButtonWidth, ButtonHeight);
    place(g, x + QStringLiteral("OkButton"), wb - 156, 4, ButtonWidth, ButtonHeight);
    place(g, x + QStringLiteral("CancelButton"), wb - 76, 4, ButtonWidth, ButtonHeight);
    return g;
}

// Only the position follows the page: a 600 x 400 page puts the 420 x 260 panel at 90, 70, and a
// page smaller than the panel gives negative offsets, which are kept.
PageGeometry StartLayout(QSize pageSize)
{
    PageGeometry g;
    place(g, QStringLiteral("VelmorPageStartPanel"), (pageSize.width() - StartPanelWidth) / 2,
          (pageSize.height() - StartPanelHeight) / 2, StartPanelWidth, StartPanelHeight);
    return g;
}

// Takes the body size but rebuilds the page height h from it, so offsets counted from the page's
// bottom (h - 99, h - 55) apply, and BodyPlacer then moves every top up by 46 into the body. For a
// 300-high body h is 378, the first memo starts at body y 4 with height 216, and the lower
// captions start at body y 233.
PageGeometry DescriptionLayout(QSize body, const TextSizeFunction &text)
{
    PageGeometry g;
    const int w = body.width();
    const int h = body.height() + PageTopHeight + PageBottomHeight;
    const int top = PageTopHeight;
    BodyPlacer p(g, top);
    const QSize title = text(QStringLiteral("DescriptionTitleLabel"));
    const QSize note = text(QStringLiteral("DescriptionNoteLabel"));
    const QSize label1 = text(QStringLiteral("DescriptionLabel1"));
    const QSize label2 = text(QStringLiteral("DescriptionLabel2"));
    // The memos start further right than designed, which leaves the captions on their left the
    // room their longest lines need; they end where designed, the description 8 pixels short of
    // the page's right edge.
    constexpr int designMemoLeft = 119;
    constexpr int memoLeft = 127;
    constexpr int shift = memoLeft - designMemoLeft;
    // The note's top follows the measured title height, so it sits 2 pixels below the title
    // whatever the font.
    p.place(QStringLiteral("DescriptionTitleLabel"), 4, top + 6, title.width(), title.height());
    p.place(QStringLiteral("DescriptionNoteLabel"), 4, top + 8 + title.height(), note.width(),
            note.height());
    p.place(QStringLiteral("DescriptionMemo1"), memoLeft, top + 4, w - 127 - shift, h - 162);
    p.place(QStringLiteral("DescriptionLabel1"), 4, h - 99, label1.width(), label1.height());
    // Ends at w - 136, clear of the second caption at w - 118.
    p.place(QStringLiteral("DescriptionMemo2"), memoLeft, h - 99, w - 255 - shift, 64);
    p.place(QStringLiteral("DescriptionLabel2"), w - 118, h - 99, label2.width(), label2.height());
    p.place(QStringLiteral("DescriptionEdit"), w - 120, h - 55, 100, 21);
    return g;
}

// Columns are fractions of the body width: two of a quarter each, the description the rest and the
// answer 62 unless IsTemplateMode(mode) holds. For w 600 they are 150, 150, 600 - 362 - 24 = 214
// and 62, with 24 pixels given to no column.
PageGeometry RequirementLayout(QSize body, qint32 mode, const TextSizeFunction &text)
{
    constexpr int headerHeight = 18;
    constexpr int panelHeight = 140;
    PageGeometry g;
    const int w = body.width();
    const int h = body.height();
    const int c = w * 250 / 1000;
    const int a = IsTemplateMode(mode) ? 0 : 62;
    const int description = w - (2 * c + a) - 24;

    g.Columns.insert(QStringLiteral("RequirementStringGrid"), {c, c, description, a});
    const QSize l1 = text(QStringLiteral("RequirementLabel1"));
    const QSize l2 = text(QStringLiteral("RequirementLabel2"));
    const QSize l3 = text(QStringLiteral("RequirementLabel3"));
    const QSize l4 = text(QStringLiteral("RequirementLabel4"));
    // Each header is centred over its column by half the spare width; a caption wider than its
    // column gets a negative left.
    place(g, QStringLiteral("RequirementLabel1"), (c - l1.width()) / 2, 2, l1.width(), l1.height());
    place(g, QStringLiteral("RequirementLabel2"), c + (c - l2.width()) / 2, 2, l2.width(),
          l2.height());
    place(g, QStringLiteral("RequirementLabel3"), 2 * c + (description - l3.width()) / 2, 2,
          l3.width(), l3.height());
    // In the template modes the answer header is empty and keeps its place.
    if (a == 62)
        place(g, QStringLiteral("RequirementLabel4"), w - 78, 2, l4.width(), l4.height());
    // The grid fills from the header row down to the top of the 140-high panel.
    place(g, QStringLiteral("RequirementStringGrid"), 0, headerHeight, w,
          h - headerHeight - panelHeight);

    const int wb2 = w;
    place(g, QStringLiteral("VelmorPageRequirementBottomPanel2"), 0, h - panelHeight, wb2,
          panelHeight);
    const int memoHeight = panelHeight - 8;
    place(g, QStringLiteral("RequirementMemo1"), 0, 4, c, memoHeight);
    place(g, QStringLiteral("RequirementMemo2"), c + 4, 4, c - 3, memoHeight);
    // The third memo ends at w - 82, leaving room for the button column at w - 76: for w 600 it
    // runs from 305 to 518.
    place(g, QStringLiteral("RequirementMemo3"), 2 * c + 5, 4, w - 2 * c - 87, memoHeight);
    placeButtons(g, QStringLiteral("Requirement"), wb2 - 76, 27);
    return g;
}

// Follows the requirement page with narrower columns: each of the first two is 18 percent of the
// width (the second 4 wider), then protection, a 34-wide column and a 62-wide answer outside the
// template modes. For w 600: 108, 112, 600 - 312 - 30 = 258, 34 and 62.
PageGeometry MenaceLayout(QSize body, qint32 mode, const TextSizeFunction &text)
{
    constexpr int headerHeight = 18;
    constexpr int panelHeight = 156;
    PageGeometry g;
    const int w = body.width();
    const int h = body.height();
    const int c = w * 180 / 1000;
    const bool assessment = !IsTemplateMode(mode);
    const int e = assessment ? 62 : 0;
    const int protection = w - (2 * c + 34 + e) - 30;

    g.Columns.insert(QStringLiteral("MenaceStringGrid"), {c, c + 4, protection, 34, e});
    // The answer caption is set only outside the template modes; otherwise it is empty.
    g.Captions.insert(QStringLiteral("MenaceLabel5"),
                      assessment ? QStringLiteral("Ocena") : QString());
    const QSize l1 = text(QStringLiteral("MenaceLabel1"));
    const QSize l2 = text(QStringLiteral("MenaceLabel2"));
    const QSize l3 = text(QStringLiteral("MenaceLabel3"));
    const QSize l4 = text(QStringLiteral("MenaceLabel4"));
    const QSize l5 = text(QStringLiteral("MenaceLabel5"));
    place(g, QStringLiteral("MenaceLabel1"), (c - l1.width()) / 2, 2, l1.width(), l1.height());
    place(g, QStringLiteral("MenaceLabel2"), c + (c - l2.width()) / 2, 2, l2.width(), l2.height());
    place(g, QStringLiteral("MenaceLabel3"), 2 * c + (protection - l3.width()) / 2, 2, l3.width(),
          l3.height());
    // Without the answer column the fourth header moves right to w - 64, and the fifth, with its
    // empty caption, goes to 0.
    place(g, QStringLiteral("MenaceLabel4"), assessment ? w - 124 : w - 64, 2, l4.width(),
          l4.height());
    place(g, QStringLiteral("MenaceLabel5"), assessment ? w - 68 : 0, 2, l5.width(), l5.height());
    // The second bottom panel stands right above the button panel: H - 188 of the page.
    place(g, QStringLiteral("MenaceStringGrid"), 0, headerHeight, w,
          h - headerHeight - panelHeight);

    const int wb2 = w;
    place(g, QStringLiteral("VelmorPageMenaceBottomPanel2"), 0, h - panelHeight, wb2, panelHeight);
    const int memoHeight = panelHeight - 8;
    place(g, QStringLiteral("MenaceMemo1"), 0, 4, c, memoHeight);
    place(g, QStringLiteral("MenaceMemo2"), c + 4, 4, c + 1, memoHeight);
    // The three variant memos share the memo height: (148 - 8) / 3 = 46 each, at tops 4, 54 and
    // 104, 4 pixels apart.
    const int variantHeight = (memoHeight - 8) / 3;
    for (int i = 0; i < 3; ++i) {
        const int top = 4 + i * (variantHeight + 4);
        // Each runs from 2c + 9 to w - 120, with its own combo box beside it that ends at w - 78,
        // before the buttons.
        place(g, QStringLiteral("MenaceMemo%1").arg(3 + i), 2 * c + 9, top,
              (wb2 - c) - (c + 1) - 128, variantHeight);
        place(g, QStringLiteral("MenaceComboBox%1").arg(1 + i), wb2 - 116, top, 38, 22);
    }
    placeButtons(g, QStringLiteral("Menace"), wb2 - 76, 30);
    return g;
}

// Cuts the body into six rows of 16.7 percent of its height and four columns of 4, 13, 18 percent
// and the rest. The header row joins the first two columns in one panel; below it the rows are
// numbered 5 down to 1 from top to bottom. Labels are in their panel's coordinates.
PageGeometry TableLayout(QSize body, const TextSizeFunction &text,
                         const TextHeightFunction &wrappedHeight)
{
    PageGeometry g;
    place(g, QStringLiteral("VelmorPageTableBodyPanel"), 0, 0, body.width(), body.height());
    const int bw = body.width();
    const int bh = body.height();
    const int r = bh * 167 / 1000;
    const int c1 = bw * 40 / 1000;
    const int c2 = bw * 130 / 1000;
    const int c3 = bw * 180 / 1000;
    const int x2 = c1 + c2;
    const int x3 = c1 + c2 + c3;
    const int c4 = bw - x3;

    auto panel = [](int row, int column) {
        return QStringLiteral("VelmorPageTableBodyPanel%1%2").arg(row).arg(column);
    };
    auto label = [](int row, int column) {
        return QStringLiteral("VelmorPageTableBodyLabel%1%2").arg(row).arg(column);
    };
    // Centres a measured label in a panel of the given size, in that panel's coordinates.
    auto centred = [&](int row, int column, int width, int height) {
        const QSize size = text(label(row, column));
        place(g, label(row, column), (width - size.width()) / 2, (height - size.height()) / 2,
              size.width(), size.height());
    };
    place(g, panel(0, 1), 0, 0, x2, r);
    place(g, panel(0, 2), x2, 0, c3, r);
    place(g, panel(0, 3), x3, 0, c4, r);
    centred(0, 1, x2, r);
    centred(0, 2, c3, r);
    centred(0, 3, c4, r);
    for (int k = 5; k >= 1; --k) {
        // Row 5 lies right under the header and row 1 at the bottom, which also takes what the
        // rounding of r left over: a 305-high body gives r 50 and row 1 a height of 55.
        const int top = (6 - k) * r;
        const int height = k == 1 ? bh - 5 * r : r;
        place(g, panel(k, 1), 0, top, c1, height);
        place(g, panel(k, 2), c1, top, c2, height);
        place(g, panel(k, 3), x2, top, c3, height);
        place(g, panel(k, 4), x3, top, c4, height);
        // The number is the panel's own caption: it fills the panel, centred.
        place(g, label(k, 1), 1, 1, c1 - 2, height - 2);
        centred(k, 2, c2, height);
        centred(k, 3, c3, height);
        // The actions keep their left offset and wrap where the column is narrower than
        // their lines.
        const int actionsWidth = TableActionsWidth(body);
        // The height comes from the callback at the wrap width, and the label is centred
        // vertically on it.
        const int actionsHeight = wrappedHeight(label(k, 4), actionsWidth);
        place(g, label(k, 4), 6, (height - actionsHeight) / 2, actionsWidth, actionsHeight);
    }
    return g;
}

// Repeats TableLayout's column sums, so the two must change together for the wrap width to match
// the column; 10 pixels come off the column and the result is at least 1. For w 600: 24 + 78 + 108
// leave 390, giving 380.
int TableActionsWidth(QSize body)
{
    const int bw = body.width();
    const int c4 = bw - (bw * 40 / 1000 + bw * 130 / 1000 + bw * 180 / 1000);
    return qMax(1, c4 - 10);
}

// Fixed columns of 16 and 56 pixels, q1 and q2 at 12 and 20 percent of the width, and d the rest
// after 28 more pixels; for w 600, q1 is 72, q2 120 and d 236.
PageGeometry PlanLayout(QSize body, const TextSizeFunction &text)
{
    constexpr int headerHeight = 18;
    constexpr int panelHeight = 140;
    constexpr int editHeight = 21;
    PageGeometry g;
    const int w = body.width();
    const int h = body.height();
    const int q1 = w * 120 / 1000;
    const int q2 = w * 200 / 1000;
    const int d = w - 16 - 56 - q1 - 56 - q2 - 16 - 28;
    g.Columns.insert(QStringLiteral("PlanStringGrid"), {16, d, 56, q1, 56, q2, 16});

    // Places a numbered header and returns its width, which the calls here do not use.
    auto header = [&](int column, int left) {
        const QString name = QStringLiteral("PlanLabel%1").arg(column);
        const QSize size = text(name);
        place(g, name, left, 2, size.width(), size.height());
        return size.width();
    };
    const int wt = w;
    header(1, 2);
    // Centred headers measure their text a second time for the centring; the others sit a fixed
    // distance into their column, such as 13 into the first 56-wide one.
    header(2, 16 + (d - text(QStringLiteral("PlanLabel2")).width()) / 2);
    header(3, d + 16 + 13);
    header(4, d + 16 + 56 + (q1 - text(QStringLiteral("PlanLabel4")).width()) / 2);
    header(5, d + 16 + 56 + q1 + 18);
    header(6, d + 16 + 56 + q1 + 56 + (q2 - text(QStringLiteral("PlanLabel6")).width()) / 2);
    header(7, wt - 42);
    place(g, QStringLiteral("PlanStringGrid"), 0, headerHeight, w, h - headerHeight - panelHeight);

    const int p = w;
    // The bottom panel splits at 58 percent: left of m the first memo and three edits, right of it
    // the second memo, the last edit and the buttons. For w 600, m is 348 and half 74.
    const int m = p * 580 / 1000;
    const int half = (m - 200) / 2;
    place(g, QStringLiteral("VelmorPagePlanBottomPanel2"), 0, h - panelHeight, p, panelHeight);
    constexpr int memoTop = 18;
    constexpr int memoHeight = 62;
    constexpr int row2 = memoTop + memoHeight + 4;
    // Row two starts at 84 and row three at 111, so the last edits end at 132, inside the 140-high
    // panel.
    constexpr int row3 = row2 + editHeight + 6;
    constexpr int labelDrop = 4; // labels sit level with the text of the edits beside them
    placeText(g, text, QStringLiteral("PlanMemoLabel1"), 0, 2);
    place(g, QStringLiteral("PlanMemo1"), 0, memoTop, m, memoHeight);
    placeText(g, text, QStringLiteral("PlanEditLabel2"), 0, row2 + labelDrop);
    place(g, QStringLiteral("PlanEdit2"), 88, row2, half, editHeight);
    placeText(g, text, QStringLiteral("PlanEditLabel3"), half + 90, row2 + labelDrop);
    // Takes what is left up to m, so the odd pixel of an odd m - 200 goes to this edit; with half
    // 74 it runs from 274 to 348.
    place(g, QStringLiteral("PlanEdit3"), half + 200, row2, (m - 200) - half, editHeight);
    placeText(g, text, QStringLiteral("PlanEditLabel4"), 0, row3 + labelDrop);
    place(g, QStringLiteral("PlanEdit4"), 116, row3, m - 116, editHeight);
    placeText(g, text, QStringLiteral("PlanMemoLabel5"), m + 4, 2);
    // Spans the first two rows and ends at p - 81, level with the right edge of PlanEdit6.
    place(g, QStringLiteral("PlanMemo5"), m + 4, memoTop, p - m - 85, memoHeight + editHeight + 4);
    placeText(g, text, QStringLiteral("PlanEditLabel6"), m + 4, row3 + labelDrop);
    place(g, QStringLiteral("PlanEdit6"), p - 106, row3, 25, editHeight);
    placeButtons(g, QStringLiteral("Plan"), p - 76, 27);
    return g;
}

// Rebuilds the page height as DescriptionLayout does; for any body the left list panel then ends
// one pixel above the body's bottom and the right one 32 above it, leaving room for the two
// buttons underneath. The left column starts at 4 and ends at w - 160, the right starts at w - 161
// and ends 4 short of the edge.
PageGeometry RiskLayout(QSize body)
{
    PageGeometry g;
    const int w = body.width();
    const int h = body.height() + PageTopHeight + PageBottomHeight;
    const int top = PageTopHeight;
    BodyPlacer p(g, top);
    constexpr int titleHeight = 50;
    constexpr int headerHeight = 25;
    const int titleTop = top + 2;
    // In page terms the three rows start at 48, 101 and 129, in the body at 2, 55 and 83.
    const int headerTop = titleTop + titleHeight + 3;
    const int listTop = headerTop + headerHeight + 3;
    p.place(QStringLiteral("RiskPanel1"), 4, titleTop, w - 164, titleHeight);
    p.place(QStringLiteral("RiskPanel2"), w - 161, titleTop, 157, titleHeight);
    p.place(QStringLiteral("RiskPanel3"), 4, headerTop, w - 164, headerHeight);
    p.place(QStringLiteral("RiskPanel4"), w - 161, headerTop, 157, headerHeight);
    p.place(QStringLiteral("RiskPanel5"), 4, listTop, w - 164, h - 162);
    p.place(QStringLiteral("RiskPanel6"), w - 161, listTop, 157, h - 193);
    // In the body the buttons start 27 above its bottom, under the right list.
    p.place(QStringLiteral("RiskAddButton"), w - 156, h - 59, ButtonWidth, ButtonHeight);
    p.place(QStringLiteral("RiskDeleteButton"), w - 76, h - 59, ButtonWidth, ButtonHeight);
    // What fills the panels, in the panels' own coordinates.
    place(g, QStringLiteral("RiskPositionLabel"), 0, 0, 157, 18);
    place(g, QStringLiteral("RiskInfoLabel"), 0, 18, 157, titleHeight - 18);
    place(g, QStringLiteral("RiskMemo"), 0, 0, w - 164, h - 162);
    place(g, QStringLiteral("RiskListBox"), 0, 0, 157, h - 193);
    return g;
}

} // namespace EditorLayout
