/*
 * Drives the sheet editor of the page-preparation window through its tool bar, the clipboard, the
 * folder file and the printer, and checks what the sheet shows, keeps and prints. The helpers in
 * the anonymous namespace turn a document into one text line per paragraph, run, picture, table
 * and cell, so a sheet can be compared before and after a paste, a save or a reopen. Other helpers
 * print the sheet to PDF and read the words and their boxes back with pdftotext, or render pages
 * with pdftoppm to measure ink. Each test slot builds its own VelmorPagePreparation after init has
 * called ResetProgramState and emptied the clipboard, and sets EditorMode before building the page
 * wherever the mode matters.
 */
#include "EditorRichEdit.h"
#include "JpegDecoder.h"
#include "RtfPicture.h"
#include "RtfReader.h"
#include "VelmorControlCode.h"
#include "VelmorPagePreparation.h"
#include "VelmorPrinter.h"
#include "Waits.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QToolBar>
#include <QtTest>

namespace
{

// The sheet's text: a plain first paragraph "Ala ma kota", then a bold "Pies" and a justified
// paragraph.
const QByteArray SampleSheet = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset238 Arial;}}"
                               "\\pard Ala ma kota\\par \\pard\\qc {\\b Pies} i kot\\par "
                               "\\pard\\qj Akapit wyjustowany\\par }";

// Selects from..to in the editor's own document, with the anchor at from. Both positions must lie
// inside the document, or QTextCursor ignores the move. The tests read the tool bar right after
// this call, without calling UpdateEditorToolButtons again.
void selectRange(TEditorRichEdit *edit, int from, int to)
{
    QTextCursor c(edit->document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    edit->setTextCursor(c);
}

// Leaves an empty selection at position at. A caret reads the format of the character before it,
// except at the start of a non-empty block, where it reads the character after it.
void placeCaret(TEditorRichEdit *edit, int at)
{
    QTextCursor c(edit->document());
    c.setPosition(at);
    edit->setTextCursor(c);
}

// QColor::name() drops the alpha, so a solid brush of fully transparent black reads "#000000". The
// clipping tests look for exactly that text to catch backgrounds that should not show.
QString colourOf(const QBrush &brush)
{
    return brush.style() == Qt::NoBrush ? QStringLiteral("none") : brush.color().name();
}

// An unset property prints as "-" instead of 0, so an unset border or padding can be told apart
// from one set to zero.
QString lengthOf(const QTextFormat &format, QTextFormat::Property property)
{
    return format.hasProperty(property) ? QString::number(format.doubleProperty(property))
                                        : QStringLiteral("-");
}

// What the sheet shows, paragraph by paragraph and run by run, tables cell by cell: every
// format that shows on screen or on paper, whether the file keeps it or not.
void describe(const QTextFrame *frame, const QString &indent, QStringList &out);

// Writes one "P" line with the block's format, then one "I" line per picture fragment or one "R"
// line per run of text in a single character format. Tab stops print as position/type, and the
// list as style/indent.
void describeBlock(const QTextBlock &block, const QString &indent, QStringList &out)
{
    const QTextBlockFormat bf = block.blockFormat();
    QStringList tabs;
    for (const QTextOption::Tab &tab : bf.tabPositions())
        tabs << QStringLiteral("%1/%2").arg(tab.position).arg(int(tab.type));
    QString list = QStringLiteral("none");
    if (const QTextList *l = block.textList()) {
        list = QStringLiteral("%1/%2").arg(int(l->format().style())).arg(l->format().indent());
        // QTextListFormat styles are negative: disc -1, circle -2, square -3, decimal -4, with the
        // letter and roman styles below that. So "<= ListDecimal" catches every numbered style,
        // and their line also gets the label the list shows, such as "1.".
        if (l->format().style() <= QTextListFormat::ListDecimal) // numbered: the number shown
            list += QLatin1Char(' ') + l->itemText(block);
    }
    // Alignment prints as the raw Qt::Alignment value, and line height as value/type. "rule" is
    // the trailing horizontal ruler width, "-" when the block has none.
    out << indent + QStringLiteral("P \"%1\" align %2 left %3 right %4 first %5 indent %6 above %7 "
                                   "below %8 line %9/%10 shade %11 rule %12 tabs [%13] list %14")
                        .arg(block.text())
                        .arg(int(bf.alignment()))
                        .arg(bf.leftMargin())
                        .arg(bf.rightMargin())
                        .arg(bf.textIndent())
                        .arg(bf.indent())
                        .arg(bf.topMargin())
                        .arg(bf.bottomMargin())
                        .arg(bf.lineHeight())
                        .arg(bf.lineHeightType())
                        .arg(colourOf(bf.background()))
                        .arg(lengthOf(bf, QTextFormat::BlockTrailingHorizontalRulerWidth))
                        .arg(tabs.join(QLatin1Char(' ')))
                        .arg(list);
    // Fragments split wherever the character format changes, so two adjacent words in the same
    // format make one R line. The tests match parts of these lines as text.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        if (f.isImageFormat()) {
            const QTextImageFormat image = f.toImageFormat();
            // Prints the size the format asks for against the pixel size of the stored picture. "I
            // 60x40 of 30x20" is a 30 by 20 picture shown at 60 by 40.
            const QImage pixels = RtfPicture::image(block.document(), image.name());
            out << indent + QStringLiteral("  I %1x%2 of %3x%4")
                                .arg(image.width())
                                .arg(image.height())
                                .arg(pixels.width())
                                .arg(pixels.height());
            continue;
        }
        // The fields are: font families, size, weight (400 normal, 700 bold in Qt 6), italic,
        // underline flag and style, strike-out, overline, vertical alignment (1 superscript, 2
        // subscript), foreground, background, capitalization, letter spacing and link target.
        const QFont font = f.font();
        out << indent +
                   QStringLiteral("  R \"%1\" %2 %3 w%4 i%5 u%6/%7 s%8 o%9 v%10 fg %11 bg %12 caps "
                                  "%13 spacing %14 link \"%15\"")
                       .arg(it.fragment().text())
                       .arg(f.fontFamilies().toStringList().join(QLatin1Char(',')))
                       .arg(font.pointSizeF() > 0 ? QString::number(font.pointSizeF()) + "pt"
                                                  : QString::number(font.pixelSize()) + "px")
                       .arg(f.fontWeight())
                       .arg(f.fontItalic())
                       .arg(f.fontUnderline())
                       .arg(int(f.underlineStyle()))
                       .arg(f.fontStrikeOut())
                       .arg(f.fontOverline())
                       .arg(int(f.verticalAlignment()))
                       .arg(colourOf(f.foreground()))
                       .arg(colourOf(f.background()))
                       .arg(int(f.fontCapitalization()))
                       .arg(f.fontLetterSpacing())
                       .arg(f.anchorHref());
    }
}

// The "T" line lists each column's width constraint as type:value, where QTextLength's type is 0
// variable, 1 fixed and 2 percentage. "[1:" in the expectations therefore means the first column
// has a fixed width.
void describeTable(const QTextTable *table, const QString &indent, QStringList &out)
{
    const QTextTableFormat tf = table->format();
    QStringList widths;
    for (const QTextLength &w : tf.columnWidthConstraints())
        widths << QStringLiteral("%1:%2").arg(int(w.type())).arg(w.rawValue());
    out << indent + QStringLiteral("T %1x%2 [%3] border %4 collapse %5 spacing %6 padding %7 "
                                   "align %8 left %9")
                        .arg(table->rows())
                        .arg(table->columns())
                        .arg(widths.join(QLatin1Char(' ')))
                        .arg(tf.border())
                        .arg(tf.borderCollapse())
                        .arg(tf.cellSpacing())
                        .arg(tf.cellPadding())
                        .arg(int(tf.alignment()))
                        .arg(tf.leftMargin());
    // Walks every grid position but describes each cell only once.
    for (int r = 0; r < table->rows(); ++r)
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // A spanning cell is returned at every position it covers, so only the position at its
            // top-left corner is described.
            if (cell.row() != r || cell.column() != c)
                continue;
            const QTextFormat f = cell.format();
            QStringList sides;
            // The +4 and +8 offsets rely on QTextFormat listing the four cell border widths, then
            // their four styles, then their four brushes, each group in the same side order.
            for (const QTextFormat::Property side :
                 {QTextFormat::TableCellTopBorder, QTextFormat::TableCellLeftBorder,
                  QTextFormat::TableCellBottomBorder, QTextFormat::TableCellRightBorder})
                sides << QStringLiteral("%1 %2 %3")
                             .arg(lengthOf(f, side))
                             .arg(f.intProperty(side + 4))              // its style
                             .arg(colourOf(f.brushProperty(side + 8))); // its colour
            QStringList padding;
            for (const QTextFormat::Property side :
                 {QTextFormat::TableCellTopPadding, QTextFormat::TableCellLeftPadding,
                  QTextFormat::TableCellBottomPadding, QTextFormat::TableCellRightPadding})
                padding << lengthOf(f, side);
            // The "C" line gives the cell's grid position, its row and column spans, its four
            // paddings, each border as width style colour, its shade and its vertical alignment.
            out << indent + QStringLiteral(" C %1,%2 %3x%4 padding %5 borders %6 shade %7 "
                                           "valign %8")
                                .arg(r)
                                .arg(c)
                                .arg(cell.rowSpan())
                                .arg(cell.columnSpan())
                                .arg(padding.join(QLatin1Char('/')))
                                .arg(sides.join(QLatin1Char('/')))
                                .arg(colourOf(f.background()))
                                .arg(int(cell.format().verticalAlignment()));
            // A cell holds either blocks or child frames. Nested frames, such as a table in a
            // cell, recurse through describe, four spaces deeper.
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                if (const QTextFrame *child = it.currentFrame())
                    describe(child, indent + "    ", out);
                else
                    describeBlock(it.currentBlock(), indent + "    ", out);
            }
        }
}

// Tables get their own layout. Any other frame below the root is marked "F" so that its blocks
// show as framed. The root has no parent frame, so it prints no marker.
void describe(const QTextFrame *frame, const QString &indent, QStringList &out)
{
    if (const auto *table = qobject_cast<const QTextTable *>(frame)) {
        describeTable(table, indent, out);
        return;
    }
    if (frame->parentFrame())
        out << indent + QStringLiteral("F");
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        // Child frames indent two more spaces, while blocks keep the frame's own indent.
        if (const QTextFrame *child = it.currentFrame())
            describe(child, indent + "  ", out);
        else
            describeBlock(it.currentBlock(), indent, out);
    }
}

// The line-by-line picture of a sheet that the tests compare for equality. A document always holds
// at least one block, so the list is never empty.
QStringList shownSheet(const TEditorRichEdit *edit)
{
    QStringList out;
    describe(edit->document()->rootFrame(), QString(), out);
    return out;
}

// The sheet as it shows after a save into the folder and a reopen; empty when either fails.
QStringList shownAfterSaveAndReopen(VelmorPagePreparation &page, const QString &folder)
{
    // The second page only sees what the first one wrote to the folder. The || stops before
    // loading when the save fails, and the empty list returned then never equals a described
    // sheet.
    VelmorPagePreparation reopened;
    if (!page.SaveSheet(folder) || !reopened.LoadSheet(folder))
        return {};
    return shownSheet(reopened.EditorRichEdit);
}

// A printed word and its box in points, as pdftotext finds it, with the page it is on.
struct PrintedWord {
    // Word text as pdftotext writes it. page is zero-based, and the box edges are in points from
    // the page's top-left corner.
    QString text;
    int page = 0;
    double left = 0, right = 0, top = 0, bottom = 0;
};

// The words of the sheet printed as both printouts print it, in reading order; with pages, the
// printed pages as well, one pixel a point.
QVector<PrintedWord> printedSheet(const QByteArray &rtf, double *pageWidth = nullptr,
                                  QList<QImage> *pages = nullptr)
{
    // The temporary folder takes the PDF and any page images and is removed when the function
    // returns.
    QTemporaryDir pdf;
    // The variable is set only around this one print. The test then expects exactly one job-*.pdf
    // in the folder and treats anything else as a failed print.
    qputenv("VELMOR_PDF_DIR", pdf.path().toUtf8());
    VelmorPagePreparation page;
    page.SetSheet(rtf);
    const bool printed =
        VelmorPrinter::PrintRichText(QStringLiteral("Arkusz"), *page.EditorRichEdit->document());
    qunsetenv("VELMOR_PDF_DIR");
    const QStringList files = QDir(pdf.path()).entryList({"job-*.pdf"}, QDir::Files);
    // An empty vector makes the callers' QVERIFY or findPrinted checks fail, instead of letting
    // them compare stale words.
    if (!printed || files.size() != 1)
        return {};
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QDir(pdf.path()).filePath(files[0]), QStringLiteral("-")});
    // Waits at most SoonMs. If pdftotext is missing or slow, the output is empty and no words are
    // found.
    p.waitForFinished(SoonMs);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Pages are rendered only when the caller asks for them. At -r 72 one pixel is one point, so
    // word boxes index the page images directly.
    if (pages) {
        const QString prefix = QDir(pdf.path()).filePath(QStringLiteral("page"));
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                           QDir(pdf.path()).filePath(files[0]), prefix});
        for (const QString &png : QDir(pdf.path()).entryList({"page-*.png"}, QDir::Files))
            pages->append(QImage(QDir(pdf.path()).filePath(png)));
    }
    // The regular expression has two alternatives. Capture 1 is a page's width, which starts a new
    // page. Captures 2 to 5 are a word's xMin, yMin, xMax and yMax, and capture 6 is its text.
    static const QRegularExpression word(
        QStringLiteral("<page width=\"([\\d.]+)\"|<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                       "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QVector<PrintedWord> words;
    // Starts at -1 so that the first page tag makes the first page 0.
    int pageNumber = -1;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            ++pageNumber;
            // Each page overwrites the width, so the caller gets the last page's width. All pages
            // are the same size for these sheets.
            if (pageWidth)
                *pageWidth = m.captured(1).toDouble();
            continue;
        }
        // The captures are reordered to match the struct's fields: left xMin(2), right xMax(4),
        // top yMin(3), bottom yMax(5).
        words.append({m.captured(6), pageNumber, m.captured(2).toDouble(), m.captured(4).toDouble(),
                      m.captured(3).toDouble(), m.captured(5).toDouble()});
    }
    return words;
}

// Returns the first word in reading order whose text matches exactly, or null. The pointer stays
// valid only while the vector is alive and unchanged.
const PrintedWord *findPrinted(const QVector<PrintedWord> &words, const QString &text)
{
    for (const PrintedWord &w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

// Puts the web page on the clipboard, as a browser does, and pastes it at the sheet's caret;
// false when the sheet offers no paste.
bool pasteHtml(VelmorPagePreparation &page, const QString &html)
{
    auto *data = new QMimeData; // the clipboard takes it over
    data->setHtml(html);
    // A plain-text alternative goes on the clipboard too, because the tests show the paste button
    // enabled by clipboard text and disabled when only a picture is there.
    data->setText(QStringLiteral("tekst"));
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    // A disabled paste returns false without triggering, so the caller's QVERIFY reports it.
    if (!page.EditorPasteToolButton->isEnabled())
        return false;
    page.EditorPasteToolButton->trigger();
    return true;
}

// A clipping as a word processor or a browser put it on the clipboard or saved it.
QString clipping(const QString &name)
{
    // TEST_FIXTURES_DIR is a string literal joined to the folder name. A missing file yields an
    // empty string, which the width test rejects before pasting.
    QFile file(QStringLiteral(TEST_FIXTURES_DIR "/clippings/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Opens a sheet with Arial as f0 and Symbol as f1, at \fs20 (RTF half-points, so 10 pt), and puts
// "Brzeg" at the left margin as the reference point for printed positions. Whatever is appended
// must close the outer group with "}".
const QByteArray SheetHead = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fswiss\\fcharset238 "
                             "Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}\\f0\\fs20 \\pard Brzeg\\par ";

// The widths of the columns of the document's first table, in pixels.
QVector<double> columnWidths(const QTextDocument *document)
{
    // Only the first table directly under the root counts. Widths that are not fixed count as 0,
    // and a document without a table gives an empty vector.
    QVector<double> out;
    for (const QTextFrame *frame : document->rootFrame()->childFrames()) {
        if (const auto *table = qobject_cast<const QTextTable *>(frame)) {
            for (const QTextLength &w : table->format().columnWidthConstraints())
                out << (w.type() == QTextLength::FixedLength ? w.rawValue() : 0);
            break;
        }
    }
    return out;
}

// The widths of the columns of the widest row of a sheet's file, in pixels: the distances
// between the cells' right edges, 15 twips a pixel.
QVector<double> storedColumnWidths(const QByteArray &rtf)
{
    // Only lines that hold \trowd are read, so a row's \cellx values count only when they sit on
    // the same line as its \trowd. The row with the most cells wins, and ties keep the first.
    QVector<double> widest;
    for (const QByteArray &row : rtf.split('\n')) {
        if (!row.contains("\\trowd"))
            continue;
        static const QRegularExpression edge(QStringLiteral("\\\\cellx(\\d+)"));
        QVector<double> widths;
        double left = 0;
        for (auto it = edge.globalMatch(QString::fromLatin1(row)); it.hasNext();) {
            const double right = it.next().captured(1).toDouble();
            // \cellx gives right edges in twips, counted from twip 0, and 1440 twips an inch over
            // 96 pixels an inch is 15. For example, \cellx2250\cellx6000\cellx8250 gives 150, 250
            // and 150 pixels.
            widths << (right - left) / 15;
            left = right;
        }
        if (widths.size() > widest.size())
            widest = widths;
    }
    return widest;
}

// The lowest row of the picture that is a line drawn across the columns from..to, and the rows
// of white below it down to the next ink.
int whiteBelowLowestLine(const QImage &picture, int from, int to)
{
    // Counts, across the columns from..to of row y, the pixels darker than mid-grey.
    const auto inked = [&](int y) {
        int n = 0;
        for (int x = from; x < to; ++x)
            n += qGray(picture.pixel(x, y)) < 128;
        return n;
    };
    int line = -1;
    // A row counts as a line when more than nine tenths of its pixels are dark. Across 20..150
    // that is 130 columns, a threshold of 117, so at least 118 dark pixels. The last such row
    // wins.
    for (int y = 0; y < picture.height(); ++y)
        if (inked(y) > (to - from) * 9 / 10)
            line = y;
    if (line < 0)
        return -1;
    int white = 0;
    // Counts the clean rows below the line up to the first row with any ink, or to the picture's
    // bottom when none follows.
    for (int y = line + 1; y < picture.height() && inked(y) == 0; ++y)
        ++white;
    return white;
}

} // namespace

// QtTest runs the private slots in declaration order, calls init before each one, and runs each
// slot once per row of its _data function.
class TestEditorRichEdit : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Each test then starts from the same program state and an empty clipboard, so a clipboard
        // filled by an earlier test cannot enable paste.
        ResetProgramState();
        QGuiApplication::clipboard()->clear();
    }

    // Checks the tool bar's actions in order by object name, that every action has both a tool tip
    // and a status tip, and how many separators sit between them.
    void toolBarHoldsTheNineteenButtonsInOrder()
    {
        VelmorPagePreparation page;
        QStringList names;
        int separators = 0;
        for (QAction *a : page.EditorToolBar->actions()) {
            if (a->isSeparator()) {
                ++separators;
                continue;
            }
            names << a->objectName();
            QVERIFY(!a->toolTip().isEmpty());
            QVERIFY(!a->statusTip().isEmpty());
        }
        QCOMPARE(names, QStringList({"EditorClearToolButton",     "EditorSaveToolButton",
                                     "EditorCutToolButton",       "EditorCopyToolButton",
                                     "EditorPasteToolButton",     "EditorDeleteToolButton",
                                     "EditorSelectAllToolButton", "EditorUndoToolButton",
                                     "EditorRedoToolButton",      "EditorImageToolButton",
                                     "EditorFontToolButton",      "EditorBackgroundColorToolButton",
                                     "EditorFontColorToolButton", "EditorBoldToolButton",
                                     "EditorItalicToolButton",    "EditorUnderlineToolButton",
                                     "EditorLeftToolButton",      "EditorCenterToolButton",
                                     "EditorRightToolButton",     "EditorIndexToolButton"}));
        QCOMPARE(separators, 7);
    }

    void enablingFollowsModeSelectionAndText_data()
    {
        // tools says whether the editing buttons are on in that mode. Only the three template
        // modes that create or correct a sheet turn them on.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("tools");
        QTest::newRow("new template") << int(emNewStandard) << true;
        QTest::newRow("new from template") << int(emNewFromStandard) << true;
        QTest::newRow("correct template") << int(emCorectStandard) << true;
        QTest::newRow("view template") << int(emViewStandard) << false;
        QTest::newRow("new assessment") << int(emNewEstimate) << false;
        QTest::newRow("view assessment") << int(emViewEstimate) << false;
        QTest::newRow("correct assessment") << int(emCorectEstimate) << false;
    }
    void enablingFollowsModeSelectionAndText()
    {
        QFETCH(int, mode);
        QFETCH(bool, tools);
        vc().EditorMode = mode;
        VelmorPagePreparation page;
        // Only the two view modes make the sheet read-only. The assessment modes stay writable but
        // still turn the tools off.
        page.SetReadOnly(mode == emViewStandard || mode == emViewEstimate);

        // Empty sheet: no select-all, no alignment, nothing to cut.
        page.UpdateEditorToolButtons();
        QCOMPARE(page.EditorClearToolButton->isEnabled(), tools);
        QCOMPARE(page.EditorImageToolButton->isEnabled(), tools);
        QCOMPARE(page.EditorBoldToolButton->isEnabled(), tools);
        QVERIFY(!page.EditorSelectAllToolButton->isEnabled());
        QVERIFY(!page.EditorLeftToolButton->isEnabled());
        QVERIFY(!page.EditorCenterToolButton->isEnabled());
        QVERIFY(!page.EditorCutToolButton->isEnabled());
        QVERIFY(!page.EditorSaveToolButton->isEnabled());
        QVERIFY(!page.EditorPasteToolButton->isEnabled());
        // EditorTextLength is the shared length the page keeps up to date, so 0 here means the
        // empty sheet has been counted.
        QCOMPARE(vc().EditorTextLength, 0);

        QVERIFY(page.SetSheet(SampleSheet));
        page.UpdateEditorToolButtons();
        QVERIFY(vc().EditorTextLength > 0);
        QCOMPARE(page.EditorSelectAllToolButton->isEnabled(), tools);
        QCOMPARE(page.EditorRightToolButton->isEnabled(), tools);
        QVERIFY(!page.EditorCutToolButton->isEnabled());
        QVERIFY(!page.EditorIndexToolButton->isEnabled());
        QVERIFY(!page.EditorUndoToolButton->isEnabled());

        // The selection alone, without a text change, updates the tool bar.
        selectRange(page.EditorRichEdit, 0, 3);
        QCOMPARE(page.EditorCutToolButton->isEnabled(), tools);
        QCOMPARE(page.EditorCopyToolButton->isEnabled(), tools);
        QCOMPARE(page.EditorDeleteToolButton->isEnabled(), tools);
        QCOMPARE(page.EditorIndexToolButton->isEnabled(), tools);

        // Putting text on the clipboard is enough to enable paste in the modes with tools.
        QGuiApplication::clipboard()->setText(QStringLiteral("schowek"));
        QCOMPARE(page.EditorPasteToolButton->isEnabled(), tools);

        // A modified flag alone enables save. No text change is made.
        page.SetModified(true);
        QCOMPARE(page.EditorSaveToolButton->isEnabled(), tools);
    }

    void assessmentSheetIsWritableWithToolsOff()
    {
        vc().EditorMode = emNewEstimate;
        VelmorPagePreparation page;
        page.SetReadOnly(false);
        QSignalSpy ok(&page, &VelmorPagePreparation::UpdateOkButtons);
        QVERIFY(!page.IsReadOnly());
        // Ten typed characters must give a length of 10, and each change must tell the OK buttons
        // to update.
        QTest::keyClicks(page.EditorRichEdit, QStringLiteral("Nowy tekst"));
        QCOMPARE(vc().EditorTextLength, 10);
        QVERIFY(ok.count() > 0);
        // Separators are skipped because only real actions are expected to be disabled.
        for (QAction *a : page.EditorToolBar->actions())
            QVERIFY2(!a->isEnabled() || a->isSeparator(), qPrintable(a->objectName()));
    }

    void viewModesAreReadOnlyInButtonFace()
    {
        VelmorPagePreparation page;
        // The standard palette is taken before SetReadOnly changes the editor's palette, so both
        // comparisons use the colours the editor started with.
        const QPalette standard = QApplication::palette(page.EditorRichEdit);
        page.SetReadOnly(true);
        QVERIFY(page.EditorRichEdit->isReadOnly());
        QCOMPARE(page.EditorRichEdit->palette().color(QPalette::Base),
                 standard.color(QPalette::Button));
        page.SetReadOnly(false);
        QVERIFY(!page.EditorRichEdit->isReadOnly());
        QCOMPARE(page.EditorRichEdit->palette().color(QPalette::Base),
                 standard.color(QPalette::Base));
    }

    void pressedStatesFollowTheCaret()
    {
        vc().EditorMode = emViewStandard; // pressed states show in every mode
        VelmorPagePreparation page;
        QVERIFY(page.SetSheet(SampleSheet));
        // Block starts give document positions. block 0 "Ala ma kota" spans 0..10, so the second
        // block starts at 12, after the block separator.
        const int second = page.EditorRichEdit->document()->findBlockByNumber(1).position();
        const int third = page.EditorRichEdit->document()->findBlockByNumber(2).position();

        placeCaret(page.EditorRichEdit, 5); // inside "ma", left-aligned
        QVERIFY(!page.EditorBoldToolButton->isChecked());
        QVERIFY(page.EditorLeftToolButton->isChecked());
        QVERIFY(!page.EditorCenterToolButton->isChecked());

        // At the start of a non-empty block, the caret reads the format of the character after it,
        // so here it reads the bold "P".
        placeCaret(page.EditorRichEdit, second); // before "Pies": the word is bold
        QVERIFY(page.EditorBoldToolButton->isChecked());
        QVERIFY(page.EditorCenterToolButton->isChecked());
        QVERIFY(!page.EditorLeftToolButton->isChecked());

        // Seven characters from "Pies" take in the plain " i ", so the selection is mixed and bold
        // must show as up.
        selectRange(page.EditorRichEdit, second, second + 7); // "Pies i": partly bold
        QVERIFY(!page.EditorBoldToolButton->isChecked());

        // Two characters into "Akapit". A justified paragraph matches none of the three alignment
        // buttons.
        placeCaret(page.EditorRichEdit, third + 2); // justified: no alignment button down
        QVERIFY(!page.EditorLeftToolButton->isChecked());
        QVERIFY(!page.EditorCenterToolButton->isChecked());
        QVERIFY(!page.EditorRightToolButton->isChecked());
    }

    void boldActsOnTheWordOrTheSelection()
    {
        vc().EditorMode = emCorectStandard;
        VelmorPagePreparation page;
        QVERIFY(page.SetSheet(SampleSheet));
        placeCaret(page.EditorRichEdit, 5); // in "ma"
        page.EditorBoldToolButton->trigger();
        QTextDocument *doc = page.EditorRichEdit->document();
        // Reads the format of the character at index at, by putting the cursor just after it. In
        // "Ala ma kota", index 4 is "m", 5 is "a", 0 is "A" and 7 is "k".
        auto boldAt = [doc](int at) {
            QTextCursor c(doc);
            c.setPosition(at + 1);
            // DemiBold (600) is the threshold, so any bold weight from 600 up counts.
            return c.charFormat().fontWeight() >= QFont::DemiBold;
        };
        // With only a caret inside "ma", bold applies to that word and leaves its neighbours
        // plain.
        QVERIFY(boldAt(4) && boldAt(5));
        QVERIFY(!boldAt(0) && !boldAt(7));
        QVERIFY(page.EditorBoldToolButton->isChecked());
        QVERIFY(page.IsModified());
        QVERIFY(page.EditorSaveToolButton->isEnabled());
        QVERIFY(page.EditorUndoToolButton->isEnabled());

        // Selects the whole first paragraph, 11 characters. It is now partly bold, so the button
        // reads as up before the second trigger.
        selectRange(page.EditorRichEdit, 0, 11);
        QVERIFY(!page.EditorBoldToolButton->isChecked());
        page.EditorBoldToolButton->trigger();
        for (int i = 0; i < 11; ++i)
            QVERIFY(boldAt(i));
        page.EditorItalicToolButton->trigger();
        // The right-alignment handler is called as a method, not through its action, and must
        // still update the pressed state.
        page.EditorRightToolButtonClick();
        QVERIFY(page.EditorItalicToolButton->isChecked());
        QVERIFY(page.EditorRightToolButton->isChecked());
        // Only the horizontal part of the alignment is compared, so vertical flags in the format
        // cannot break the check.
        QCOMPARE(doc->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

        // One undo leaves something to redo, so redo must be enabled.
        page.EditorUndoToolButton->trigger();
        QVERIFY(page.EditorRedoToolButton->isEnabled());
    }

    void coloursApplyToTheSelection()
    {
        vc().EditorMode = emCorectStandard;
        VelmorPagePreparation page;
        QVERIFY(page.SetSheet(SampleSheet));
        QStringList titles;
        QColor offered;
        // Stands in for the colour dialog. It records each title and the colour offered, and
        // answers red as if the user had chosen it.
        page.Dialogs.ChooseColour = [&](QWidget *, const QString &title, QColor *colour) {
            titles << title;
            offered = *colour;
            *colour = QColor(Qt::red);
            return true;
        };
        selectRange(page.EditorRichEdit, 0, 3);
        page.EditorFontColorToolButtonClick();
        page.EditorBackgroundColorToolButtonClick();
        QCOMPARE(titles, QStringList({"Kolor czcionki", "Kolor tła"}));
        QCOMPARE(offered, QColor(Qt::white)); // no background yet: white is offered
        QTextCursor c(page.EditorRichEdit->document());
        // Position 2 reads the character at index 1, inside the selected 0..3. Position 5 reads
        // index 4, outside it, and must keep its own colour.
        c.setPosition(2);
        QCOMPARE(c.charFormat().foreground().color(), QColor(Qt::red));
        QCOMPARE(c.charFormat().background().color(), QColor(Qt::red));
        c.setPosition(5);
        QVERIFY(c.charFormat().foreground().color() != QColor(Qt::red));
        QVERIFY(page.IsModified());
    }

    void indexTogglesBullets()
    {
        vc().EditorMode = emNewStandard;
        VelmorPagePreparation page;
        QVERIFY(page.SetSheet(SampleSheet));
        QTextDocument *doc = page.EditorRichEdit->document();
        // The selection starts inside the first paragraph and ends two characters into the second,
        // so both become items of one disc list and the third stays out.
        selectRange(page.EditorRichEdit, 2, doc->findBlockByNumber(1).position() + 2);
        page.EditorIndexToolButton->trigger();
        QVERIFY(doc->findBlockByNumber(0).textList());
        QCOMPARE(doc->findBlockByNumber(0).textList(), doc->findBlockByNumber(1).textList());
        QCOMPARE(doc->findBlockByNumber(0).textList()->format().style(), QTextListFormat::ListDisc);
        QVERIFY(!doc->findBlockByNumber(2).textList());

        page.EditorIndexToolButton->trigger();
        QVERIFY(!doc->findBlockByNumber(0).textList());
        QVERIFY(!doc->findBlockByNumber(1).textList());
        // Turning bullets off again also clears the block indent that the list left behind.
        QCOMPARE(doc->findBlockByNumber(0).blockFormat().indent(), 0);
    }

    void clearEmptiesTheSheetAndUndoBringsItBack()
    {
        vc().EditorMode = emCorectStandard;
        VelmorPagePreparation page;
        QVERIFY(page.SetSheet(SampleSheet));
        // The plain text is kept so that undo can be checked against the whole sheet after Clear
        // empties it.
        const QString before = page.EditorRichEdit->toPlainText();
        page.EditorClearToolButton->trigger();
        QCOMPARE(vc().EditorTextLength, 0);
        QVERIFY(!page.EditorSelectAllToolButton->isEnabled());
        page.EditorUndoToolButton->trigger();
        QCOMPARE(page.EditorRichEdit->toPlainText(), before);
    }

    void loadAndSaveTheFolderFile()
    {
        QTemporaryDir dir;
        vc().EditorMode = emCorectStandard;
        vc().TargetFolder = dir.path();
        VelmorPagePreparation page;

        // A missing file is an empty sheet.
        QVERIFY(page.LoadSheet(dir.path()));
        QCOMPARE(page.TextLength(), 0);

        QVERIFY(page.SetSheet(SampleSheet));
        // After SetSheet the caret is at the start, which the later startsWith("Łąka Ala") on the
        // reopened sheet relies on.
        page.EditorRichEdit->insertPlainText(QStringLiteral("Łąka "));
        QVERIFY(page.IsModified());
        page.EditorSaveToolButton->trigger();
        QVERIFY(!page.IsModified());
        QVERIFY(!page.EditorSaveToolButton->isEnabled());
        // The save goes to TargetFolder under the fixed name Standard.cha.
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Standard.cha"))));

        VelmorPagePreparation other;
        bool loadingSeen = false;
        bool handlersQuiet = true;
        // Records whether any text change during loading happened with EditorLoading set.
        connect(other.EditorRichEdit, &QTextEdit::textChanged, &other,
                [&] { loadingSeen = loadingSeen || vc().EditorLoading; });
        QSignalSpy ok(&other, &VelmorPagePreparation::UpdateOkButtons);
        // -1 is a value no sheet has, so the later comparison proves that LoadSheet recounted the
        // length.
        vc().EditorTextLength = -1;
        QVERIFY(other.LoadSheet(dir.path()));
        // No UpdateOkButtons may fire while the sheet loads.
        handlersQuiet = ok.isEmpty();
        QVERIFY(loadingSeen);
        QVERIFY(handlersQuiet);
        QVERIFY(!vc().EditorLoading);
        QVERIFY(!other.IsModified());
        // A freshly loaded sheet is unmodified and has no undo history, so undo cannot bring back
        // an empty sheet.
        QVERIFY(!other.EditorRichEdit->document()->isUndoAvailable());
        QCOMPARE(other.EditorRichEdit->toPlainText(), page.EditorRichEdit->toPlainText());
        QCOMPARE(vc().EditorTextLength, page.TextLength());
        QVERIFY(other.EditorRichEdit->toPlainText().startsWith(QStringLiteral("Łąka Ala")));
    }

    void saveFailureKeepsTheModifiedFlag()
    {
        QTemporaryDir dir;
        vc().EditorMode = emCorectStandard;
        // A folder under the temporary folder that is never created, so the save has nowhere to
        // write.
        vc().TargetFolder = dir.filePath(QStringLiteral("usunięty"));
        VelmorPagePreparation page;
        QStringList errors;
        page.Dialogs.ShowError = [&errors](QWidget *, const QString &text) { errors << text; };
        QVERIFY(page.SetSheet(SampleSheet));
        page.SetModified(true);
        page.EditorSaveToolButton->trigger();
        // Exactly one error with DiskErrorText. The modified flag and the save button must stay as
        // they were, so the user can try again.
        QCOMPARE(errors, QStringList{DiskErrorText});
        QVERIFY(page.IsModified());
        QVERIFY(page.EditorSaveToolButton->isEnabled());
    }

    void sheetBeyondWhatOpensIsNeverWritten()
    {
        QTemporaryDir dir;
        vc().EditorMode = emCorectStandard;
        vc().TargetFolder = dir.path();
        VelmorPagePreparation page;
        QStringList errors;
        page.Dialogs.ShowError = [&errors](QWidget *, const QString &text) { errors << text; };
        QVERIFY(page.SetSheet(SampleSheet));
        // Saves once while the sheet fits, so the file's bytes can be compared after the refused
        // save.
        QVERIFY(page.SaveSheet(dir.path()));
        const QString file = dir.filePath(QStringLiteral("Standard.cha"));
        QFile stored(file);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const QByteArray before = stored.readAll();
        stored.close();

        // More paragraphs typed or pasted in than the reader accepts.
        QTextCursor cursor(page.EditorRichEdit->document());
        cursor.beginEditBlock();
        cursor.movePosition(QTextCursor::End);
        // insertText turns each '\n' into a new block, so this adds MaxParagraphs paragraphs to
        // the three already there, more than the reader accepts. The edit block makes it one undo
        // step.
        cursor.insertText(QString(RtfReader::MaxParagraphs, QLatin1Char('\n')));
        cursor.endEditBlock();
        QVERIFY(!page.SheetFits());
        page.EditorSaveToolButton->trigger();
        // The save is refused with SheetTooLargeText, the sheet stays modified, and the earlier
        // file is left byte for byte.
        QCOMPARE(errors, QStringList{SheetTooLargeText});
        QVERIFY(page.IsModified());
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), before);
    }

    void pictureInsertKeepsJpegAndTheClipboard()
    {
        QTemporaryDir dir;
        vc().EditorMode = emNewStandard;
        VelmorPagePreparation page;
        QStringList errors;
        QString chosen;
        page.Dialogs.ShowError = [&errors](QWidget *, const QString &text) { errors << text; };
        // Stands in for the file dialog and returns whatever path chosen holds. An empty path acts
        // as a cancelled dialog.
        page.Dialogs.ChoosePictureFile = [&chosen](QWidget *) { return chosen; };

        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(QColor(10, 200, 30));
        const QString jpegPath = dir.filePath(QStringLiteral("zdjęcie.jpg"));
        QVERIFY(image.save(jpegPath, "JPG"));
        QFile jpegFile(jpegPath);
        QVERIFY(jpegFile.open(QIODevice::ReadOnly));
        // The file's exact bytes, kept for comparison with what the sheet stores.
        const QByteArray jpeg = jpegFile.readAll();

        // Text on the clipboard first, so the checks below show the picture tool replacing it with
        // the picture.
        QGuiApplication::clipboard()->setText(QStringLiteral("tekst"));
        chosen = jpegPath;
        page.EditorImageToolButton->trigger();
        QVERIFY(errors.isEmpty());
        // A picture is one object replacement character, so an otherwise empty sheet has length 1.
        QCOMPARE(page.TextLength(), 1);
        QTextCursor c(page.EditorRichEdit->document());
        // Position 1 reads the character at index 0, the picture.
        c.setPosition(1);
        QVERIFY(c.charFormat().isImageFormat());
        const QString name = c.charFormat().toImageFormat().name();
        // The sheet keeps the JPEG file's own bytes, not a re-encoding.
        QCOMPARE(RtfPicture::jpegBytes(page.EditorRichEdit->document(), name), jpeg);
        QVERIFY(!QGuiApplication::clipboard()->image().isNull());
        QVERIFY(!page.EditorPasteToolButton->isEnabled()); // a picture is no text
        // The saved RTF embeds the picture as JPEG data.
        QVERIFY(page.Sheet().contains("\\jpegblip"));

        // A file that is no picture: an error, nothing inserted, the clipboard as it was.
        QGuiApplication::clipboard()->setText(QStringLiteral("tekst"));
        const QString bad = dir.filePath(QStringLiteral("zły.jpg"));
        QFile badFile(bad);
        QVERIFY(badFile.open(QIODevice::WriteOnly));
        badFile.write("\xFF\xD8\xFF not really a picture");
        badFile.close();
        chosen = bad;
        // The bad file must raise exactly one error and leave both the sheet and the clipboard
        // text unchanged.
        page.EditorImageToolButton->trigger();
        QCOMPARE(errors.size(), 1);
        QCOMPARE(page.TextLength(), 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("tekst"));

        // Cancelled dialog: nothing happens.
        chosen.clear();
        // A cancelled dialog adds no error and inserts nothing.
        page.EditorImageToolButton->trigger();
        QCOMPARE(errors.size(), 1);
        QCOMPARE(page.TextLength(), 1);
    }

    // Photos as phones store them, with the tag that tells how to stand them up: the picture
    // tool puts each in upright, and the sheet keeps it upright as a plain picture, so that it
    // reopens as it shows. An upright photo keeps its own bytes.
    void pictureToolInsertsPhotosUpright_data()
    {
        // orientation is the Exif orientation value written into the photo.
        QTest::addColumn<int>("orientation");
        // Where the first row's two ends (red and green) show, as corners: 0 or 1 each way.
        QTest::addColumn<QPoint>("red");
        QTest::addColumn<QPoint>("green");
        // The stored picture is 80 by 40 with red at the top-left and green at the top-right. Each
        // row says in which corner each colour must show once the photo stands upright.
        QTest::newRow("1 upright") << 1 << QPoint(0, 0) << QPoint(1, 0);
        QTest::newRow("2 mirrored") << 2 << QPoint(1, 0) << QPoint(0, 0);
        QTest::newRow("3 upside down") << 3 << QPoint(1, 1) << QPoint(0, 1);
        QTest::newRow("4 mirrored upside down") << 4 << QPoint(0, 1) << QPoint(1, 1);
        QTest::newRow("5 on its side, mirrored") << 5 << QPoint(0, 0) << QPoint(0, 1);
        QTest::newRow("6 phone held upright") << 6 << QPoint(1, 0) << QPoint(1, 1);
        QTest::newRow("7 on its side, mirrored") << 7 << QPoint(1, 1) << QPoint(1, 0);
        QTest::newRow("8 phone held upside down") << 8 << QPoint(0, 1) << QPoint(0, 0);
    }
    void pictureToolInsertsPhotosUpright()
    {
        QFETCH(int, orientation);
        QFETCH(QPoint, red);
        QFETCH(QPoint, green);
        // Red and green 20 by 10 blocks fill the two ends of the first rows, so every turn and
        // mirror moves them to a different pair of corners.
        QImage stored(80, 40, QImage::Format_RGB32);
        stored.fill(Qt::white);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) {
                stored.setPixel(x, y, qRgb(230, 0, 0));
                stored.setPixel(79 - x, y, qRgb(0, 200, 0));
            }
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(stored.save(&buffer, "JPG", 95));
        // The tag in an Exif segment (Motorola byte order) right after the start.
        QByteArray exif("Exif\0\0MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0", 25);
        // 25 header bytes, the orientation byte and 6 zero bytes make 32. The APP1 length also
        // counts its own two bytes, so it is 34, which fits in the low byte after a zero high
        // byte.
        exif += char(orientation);
        exif += QByteArray(6, '\0');
        // Inserted at offset 2, right after the JPEG start marker, so the tag comes before the
        // picture data.
        jpeg.insert(2, QByteArray("\xFF\xE1\0", 3) + char(exif.size() + 2) + exif);
        // Checks that the tag reads back before the tool sees the file.
        QCOMPARE(Jpeg::exifOrientation(jpeg), orientation);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("telefon.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(jpeg) == jpeg.size());
        file.close();

        vc().EditorMode = emNewStandard;
        VelmorPagePreparation page;
        // Any error shown during the insert fails the test at once.
        page.Dialogs.ShowError = [](QWidget *, const QString &text) { QFAIL(qPrintable(text)); };
        page.Dialogs.ChoosePictureFile = [&path](QWidget *) { return path; };
        page.EditorImageToolButton->trigger();
        QTextCursor c(page.EditorRichEdit->document());
        c.setPosition(1);
        QVERIFY(c.charFormat().isImageFormat());
        const QTextImageFormat format = c.charFormat().toImageFormat();
        const QImage shown = RtfPicture::image(page.EditorRichEdit->document(), format.name());
        // Orientations 5 to 8 turn the picture a quarter, so its width and height swap to 40 by
        // 80.
        const QSize upright = orientation >= 5 ? QSize(40, 80) : QSize(80, 40);
        QCOMPARE(shown.size(), upright);
        QCOMPARE(QSizeF(format.width(), format.height()), QSizeF(upright));
        // Samples one pixel in from the given corner: x = cx*(w-3)+1, which for a width of 40 is 1
        // or 38, clear of JPEG blur at the edge.
        const auto at = [&](QPoint corner) {
            return QColor(shown.pixel(corner.x() * (shown.width() - 3) + 1,
                                      corner.y() * (shown.height() - 3) + 1));
        };
        QVERIFY2(at(red).red() > 180 && at(red).green() < 80, qPrintable(at(red).name()));
        QVERIFY2(at(green).green() > 150 && at(green).red() < 80, qPrintable(at(green).name()));

        // Kept as a plain JPEG with no tag to turn it, showing the very pixels it shows now.
        const QByteArray kept =
            RtfPicture::jpegBytes(page.EditorRichEdit->document(), format.name());
        // An upright photo is stored untouched. Any other is stored re-encoded, with its tag read
        // back as 1.
        if (orientation == 1)
            QCOMPARE(kept, jpeg);
        else
            QCOMPARE(Jpeg::exifOrientation(kept), 1);
        QCOMPARE(Jpeg::decode(kept).convertToFormat(QImage::Format_RGB32),
                 shown.convertToFormat(QImage::Format_RGB32));
        // The sheet must also show the same after a save and reopen, picture size included.
        const QStringList before = shownSheet(page.EditorRichEdit);
        QCOMPARE(shownAfterSaveAndReopen(page, dir.path()), before);
    }

    // A photo put into a table cell goes in as wide as the cell, proportions kept, and the
    // columns stay as they were.
    void pictureToolFitsThePhotoToItsCell()
    {
        QTemporaryDir dir;
        // A 4:3 photo, far wider than the cell, so the tool must shrink it.
        QImage photo(1200, 900, QImage::Format_RGB32);
        photo.fill(QColor(30, 90, 200));
        const QString path = dir.filePath(QStringLiteral("zdjecie.jpg"));
        QVERIFY(photo.save(path, "JPG"));
        vc().EditorMode = emNewStandard;
        VelmorPagePreparation page;
        page.Dialogs.ShowError = [](QWidget *, const QString &text) { QFAIL(qPrintable(text)); };
        page.Dialogs.ChoosePictureFile = [&path](QWidget *) { return path; };
        // Columns of 150, 250 and 150 pixels, 7.2 pixels of padding on either side of each.
        QVERIFY(page.SetSheet(SheetHead +
                              "\\trowd\\trgaph108\\cellx2250\\cellx6000\\cellx8250\\pard\\intbl "
                              "lewa\\cell srodek\\cell prawa\\cell\\row \\pard\\par }"));
        // The caret goes just before "srodek", inside the middle cell.
        const QString text = page.EditorRichEdit->toPlainText();
        placeCaret(page.EditorRichEdit, int(text.indexOf(QStringLiteral("srodek"))));
        const QStringList before = shownSheet(page.EditorRichEdit);
        page.EditorImageToolButton->trigger();
        QTextCursor c = page.EditorRichEdit->textCursor();
        // Selecting one character back from the caret reads the character just inserted, so the
        // caret must end up after the picture.
        c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor);
        QVERIFY(c.charFormat().isImageFormat());
        const QTextImageFormat format = c.charFormat().toImageFormat();
        // 108 twips of \trgaph is 7.2 pixels at 15 twips a pixel, so the middle 250-pixel column
        // leaves 235.6 pixels for its content.
        const qreal cell = 250 - 2 * 7.2;
        QVERIFY2(format.width() <= cell && format.width() > cell - 1,
                 qPrintable(QString::number(format.width())));
        // Height within a pixel of three quarters of the width, the photo's 900/1200.
        QVERIFY(qAbs(format.height() - format.width() * 3 / 4) <= 1);
        // Nothing else changed: the table as it was, the picture in its middle cell.
        QStringList after = shownSheet(page.EditorRichEdit);
        // Drops the picture's own line and the object character it left in its run, so the
        // remaining description must match the sheet as it was before.
        after.removeIf([](const QString &line) { return line.trimmed().startsWith("I "); });
        after.replaceInStrings(QString(QChar::ObjectReplacementCharacter), QString());
        QCOMPARE(after, before);
    }

    void pastedHtmlFetchesNothing()
    {
        QTemporaryDir dir;
        const QString outside = dir.filePath(QStringLiteral("outside.png"));
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(outside, "PNG"));
        vc().EditorMode = emNewStandard;
        VelmorPagePreparation page;
        auto *data = new QMimeData; // the clipboard takes it over
        const QUrl url = QUrl::fromLocalFile(outside);
        data->setHtml(
            QStringLiteral("<p>Wklejony <b>tekst</b><img src=\"%1\"></p>").arg(url.toString()));
        data->setText(QStringLiteral("Wklejony tekst"));
        QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
        page.EditorPasteToolButton->trigger();
        QVERIFY(page.EditorRichEdit->toPlainText().startsWith(QStringLiteral("Wklejony tekst")));
        // No resource under that URL means the paste loaded nothing from it, though the text still
        // came in.
        QVERIFY(!page.EditorRichEdit->document()
                     ->resource(QTextDocument::ImageResource, url)
                     .isValid());
    }

    // Clippings as a word processor or a browser puts them on the clipboard. Right after the
    // paste the sheet shows what it keeps: saved and opened again, it shows the same text,
    // table cells and formats; what the clipping brought that the sheet keeps is there.
    void pastedClippingsShowWhatTheSheetKeeps_data()
    {
        // The "|" marks where the caret goes. It is removed before the paste.
        QTest::addColumn<QByteArray>("sheet"); // before the paste; the caret after "|"
        QTest::addColumn<QString>("html");
        // Found in the sheet as shown; one that starts with "!" is not found there.
        QTest::addColumn<QStringList>("kept");

        // A sheet holding nothing but the caret marker.
        const QByteArray empty = "{\\rtf1\\ansi |}";
        // Expects a 2 by 2 table with fixed first-column width, the header shade, Arial runs, and
        // the italic word as its own run.
        QTest::newRow("word processor table")
            << empty
            << QStringLiteral(
                   "<html><head><meta charset=\"utf-8\"><style>p { margin-bottom: 0.1in; "
                   "line-height: 115% }</style></head><body><table width=\"100%\" "
                   "cellpadding=\"4\" cellspacing=\"0\"><col width=\"64*\"/><col width=\"192*\"/>"
                   "<tr valign=\"top\"><td width=\"25%\" bgcolor=\"#dddddd\" style=\"border: 1px "
                   "solid #000000; padding: 0.04in\"><p align=\"center\"><b>Lp.</b></p></td>"
                   "<td width=\"75%\" style=\"border: 1px solid #000000; padding: 0.04in\"><p>"
                   "<b>Zagrożenie</b></p></td></tr><tr valign=\"top\"><td style=\"border: 1px "
                   "solid #000000\"><p align=\"center\">1</p></td><td style=\"border: 1px solid "
                   "#000000\"><p>Hałas <i>powyżej</i> 85 dB</p></td></tr></table></body></html>")
            << QStringList{"T 2x2 [1:", "shade #dddddd", "R \"Lp.\" Arial", "R \"powyżej\"",
                           "R \" 85 dB\""};
        QTest::newRow("browser table with merged cells")
            << empty
            << QStringLiteral(
                   "<table border=\"1\"><tr><th colspan=\"2\" style=\"background-color:#ddeeff\">"
                   "Stanowisko</th></tr><tr><td rowspan=\"2\">Spawacz</td><td>hałas</td></tr>"
                   "<tr><td>pył</td></tr></table>")
            << QStringList{"T 3x2",         " C 0,0 1x2",       " C 1,0 2x1",
                           "shade #ddeeff", "P \"Stanowisko\"", "P \"pył\""};
        // Disc items at indent 2 (the sub-list) and indent 1, then a decimal list at indent 1.
        QTest::newRow("nested list")
            << empty
            << QStringLiteral("<ul><li>Środki ochrony<ul><li>rękawice</li><li>okulary</li></ul>"
                              "</li><li>Szkolenia</li></ul><ol><li>pierwszy</li><li>drugi</li>"
                              "</ol>")
            << QStringList{"P \"rękawice\"", "list -1/2", "list -1/1", "list -4/1"};
        QTest::newRow("tabs") << empty
                              << QStringLiteral(
                                     "<p style=\"white-space:pre\">Nazwa\tWartość\tJednostka</p>"
                                     "<pre>kolumna\tdruga</pre>")
                              << QStringList{"P \"Nazwa\tWartość\tJednostka\"",
                                             "P \"kolumna\tdruga\""};
        // v1 is superscript and v2 subscript, each otherwise plain 10 pt Arial.
        QTest::newRow("superscript and subscript")
            << empty << QStringLiteral("<p>Powierzchnia 12 m<sup>2</sup>, wzór H<sub>2</sub>O</p>")
            << QStringList{"R \"2\" Arial 10pt w400 i0 u0/0 s0 o0 v1",
                           "R \"2\" Arial 10pt w400 i0 u0/0 s0 o0 v2"};
        QTest::newRow("strike-out")
            << empty
            << QStringLiteral("<p><s>nieaktualne</s> <span style=\"text-decoration: "
                              "line-through\">też</span> aktualne</p>")
            << QStringList{"R \"nieaktualne\" Arial 10pt w400 i0 u0/0 s1",
                           "R \"też\" Arial 10pt w400 i0 u0/0 s1"};
        QTest::newRow("link")
            << empty
            << QStringLiteral("<p>Zobacz <a href=\"https://example.com/normy\">normy</a>.</p>")
            << QStringList{"R \"normy\" Arial 10pt w400 i0 u1/1 s0 o0 v0 fg #0000ff"};
        // 18 pixels shows as 13.5 points (18 × 72/96). The h2 heading shows as 15 pt bold, and
        // margin-left 40px with text-indent -20px shows as left 40, first -20.
        QTest::newRow("text colour and size")
            << empty
            << QStringLiteral("<p><span style=\"color:#c00000;font-size:18px\">Uwaga</span> "
                              "<span style=\"font-size:13.5pt\">średni</span> <font size=\"5\">"
                              "duży</font> <span style=\"background-color:yellow\">tło</span></p>"
                              "<h2>Ocena</h2><p style=\"margin-left:40px;text-indent:-20px\">"
                              "wcięcie</p>")
            << QStringList{"R \"Uwaga\" Arial 13.5pt w400 i0 u0/0 s0 o0 v0 fg #c00000",
                           "R \"średni\" Arial 13.5pt",
                           "R \"duży\" Arial 15pt",
                           "bg #ffff00",
                           "R \"Ocena\" Arial 15pt w700",
                           "left 40 right 0 first -20"};
        // The inner table comes in as tab-separated paragraphs inside the outer cell, so only one
        // "T" line with two columns is expected.
        QTest::newRow("table in a table")
            << empty
            << QStringLiteral("<table border=\"1\"><tr><td>zewnętrzna<table border=\"1\"><tr>"
                              "<td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table></td>"
                              "<td>obok</td></tr></table>")
            << QStringList{"T 1x2", "P \"a\tb\"", "P \"c\td\"", "P \"obok\""};
        // As a browser copies them: every cell with its style, widths in pixels of its window.
        QTest::newRow("browser table with widths in its style")
            << empty << clipping(QStringLiteral("browser-css-percent.html"))
            << QStringList{"T 3x3 [1:", "shade #e8eef4", "P \"Porażenie prądem\"",
                           "P \"Po tabeli następny akapit.\""};
        QTest::newRow("browser table with a header across it")
            << empty << clipping(QStringLiteral("browser-second-row.html"))
            << QStringList{"T 3x3 [1:", " C 0,0 1x3",
                           "P \"Kierownik wydziału produkcji i "
                           "specjalista do spraw BHP\""};
        // Pasting into a cell: the new table comes in as text within the cell, between its "x" and
        // "y".
        QTest::newRow("table into a table cell")
            << QByteArray("{\\rtf1\\ansi\\trowd\\cellx2880\\cellx5760\\pard\\intbl x|\\cell y\\cell"
                          "\\row\\pard\\par}")
            << QStringLiteral("<table><tr><td>a</td><td>b</td></tr></table><ul><li>punkt</li></ul>")
            << QStringList{"T 1x2", "P \"x\"", "P \"a\tb\"", "P \"punkt\"", "list -1/1", "P \"y\""};
        // A word processor gives every paragraph, run and cell without a background a
        // transparent one: it stays without one; the shading it really shows stays.
        const QStringList noBlack{"!bg #000000", "!shade #000000"};
        QTest::newRow("word processor's clipboard, transparent backgrounds")
            << empty << clipping(QStringLiteral("writer-clipboard-transparent.html"))
            << noBlack + QStringList{"T 3x3", "shade #dddddd", "R \"Zagrożenie\"",
                                     "P \"Stanowisko znajduje się"};
        QTest::newRow("word processor's web page, transparent backgrounds")
            << empty << clipping(QStringLiteral("writer-export-transparent.html"))
            << noBlack + QStringList{"T 3x3", "shade #dddddd", "P \"Przyłbica"};
        QTest::newRow("word processor's clipboard, table")
            << empty << clipping(QStringLiteral("writer-clipboard-table.html"))
            << noBlack + QStringList{"T 4x3", "P \"Wentylacja miejscowa", "R \"Jan Kowalski\""};
        // An indented table keeps its indent and its first column through a save.
        QTest::newRow("word processor's clipboard, indented table")
            << empty << clipping(QStringLiteral("writer-clipboard-indented-table.html"))
            << noBlack + QStringList{"T 3x3", "P \"Szlifierka kątowa"};
        // A numbered list whose items hold lists of their own numbers 1., 2., 3.
        QTest::newRow("word processor's clipboard, list with sub-lists")
            << empty << clipping(QStringLiteral("list-writer-clipboard.html"))
            << QStringList{"list -4/1 1.", "list -4/1 2.", "list -4/1 3.", "list -1/2",
                           "P \"Zgłosić gotowość przełożonemu\""};
        QTest::newRow("word processor's web page, list with sub-lists")
            << empty << clipping(QStringLiteral("list-writer-export.html"))
            << QStringList{"list -4/1 1.", "list -4/1 2.", "list -4/1 3.", "list -1/2"};
        QTest::newRow("browser's clipboard, list with sub-lists")
            << empty << clipping(QStringLiteral("list-chromium-clipboard.html"))
            << QStringList{"list -4/1 1.", "list -4/1 2.", "list -4/1 3.", "list -1/2",
                           "P \"Po pracy wyłącz maszynę\""};
    }
    void pastedClippingsShowWhatTheSheetKeeps()
    {
        QFETCH(QByteArray, sheet);
        QFETCH(QString, html);
        QFETCH(QStringList, kept);
        QTemporaryDir dir;
        vc().EditorMode = emNewStandard;
        VelmorPagePreparation page;
        QVERIFY(page.SetSheet(sheet));
        // Finds the marker as a selection, which is then deleted so the caret sits where it was.
        const QTextCursor caret = page.EditorRichEdit->document()->find(QStringLiteral("|"));
        QVERIFY(!caret.isNull());
        QTextCursor at(caret);
        at.removeSelectedText();
        page.EditorRichEdit->setTextCursor(at);
        QVERIFY(pasteHtml(page, html));
        const QStringList pasted = shownSheet(page.EditorRichEdit);

        // Right after the paste the sheet must already show what a save and reopen show.
        QCOMPARE(shownAfterSaveAndReopen(page, dir.path()), pasted);
        const QString shown = pasted.join(QLatin1Char('\n'));
        for (const QString &part : kept) {
            // A "!" item must be absent from the joined description, and any other item must be
            // present.
            if (part.startsWith(QLatin1Char('!')))
                QVERIFY2(!shown.contains(part.mid(1)),
                         qPrintable(part.mid(1) + QStringLiteral(" in:\n") + shown));
            else
                QVERIFY2(shown.contains(part),
                         qPrintable(part + QStringLiteral(" not in:\n") + shown));
        }
    }

    // The same clippings on paper: every number a list shows prints, and no word prints on a
    // dark bar that the sheet does not show.
    void pastedClippingsPrintAsShown_data() { pastedClippingsShowWhatTheSheetKeeps_data(); }
    void pastedClippingsPrintAsShown()
    {
        QFETCH(QByteArray, sheet);
        QFETCH(QString, html);
        vc().EditorMode = emNewStandard;
        VelmorPagePreparation page;
        QVERIFY(page.SetSheet(sheet));
        QTextCursor at = page.EditorRichEdit->document()->find(QStringLiteral("|"));
        QVERIFY(!at.isNull());
        at.removeSelectedText();
        page.EditorRichEdit->setTextCursor(at);
        QVERIFY(pasteHtml(page, html));
        // Counts how many times the sheet shows each numbered-list label, such as "1.", across all
        // its lists.
        QMap<QString, int> numbers; // how often the sheet shows each
        for (QTextBlock b = page.EditorRichEdit->document()->begin(); b.isValid(); b = b.next())
            if (const QTextList *list = b.textList();
                list && list->format().style() <= QTextListFormat::ListDecimal)
                ++numbers[list->itemText(b)];

        QList<QImage> pages;
        // Prints the saved RTF, not the live document, and renders every page.
        const QVector<PrintedWord> words = printedSheet(page.Sheet(), nullptr, &pages);
        QVERIFY(!words.isEmpty());
        // Every label must print at least as often as the sheet shows it. Other text may print the
        // same string too.
        for (auto it = numbers.cbegin(); it != numbers.cend(); ++it) {
            const auto printed =
                std::count_if(words.cbegin(), words.cend(),
                              [&](const PrintedWord &w) { return w.text == it.key(); });
            QVERIFY2(printed >= it.value(),
                     qPrintable(QStringLiteral("%1 printed %2 times, shown %3")
                                    .arg(it.key())
                                    .arg(printed)
                                    .arg(it.value())));
        }
        // Each word's box on its page must be mostly light. Six tenths or more dark means the word
        // sits on a bar of ink.
        for (const PrintedWord &w : words) {
            QVERIFY(w.page < pages.size());
            const QImage &image = pages[w.page];
            // Rounds the box out to whole pixels and clips it to the page.
            const QRect box = QRectF(QPointF(w.left, w.top), QPointF(w.right, w.bottom))
                                  .toAlignedRect()
                                  .intersected(image.rect());
            int dark = 0;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    dark += qGray(image.pixel(x, y)) < 128;
            // Keeps the area at least 1, so an empty box still gives a threshold. The 6/10 is
            // integer arithmetic.
            const qint64 area = qMax<qint64>(1, qint64(box.width()) * box.height());
            QVERIFY2(dark < area * 6 / 10,
                     qPrintable(QStringLiteral("\"%1\" prints on a dark bar").arg(w.text)));
        }
    }

    // Tables nested in tables, as deep as a page may nest them, paste promptly: they come in as
    // the text of one table, as the sheet keeps them. A table nesting a few others still gets
    // the column widths it shows, not the widths of a table that leaves them open.
    void pastedNestedTablesComeInAsText_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("measured");
        QTest::newRow("three deep") << 3 << true;
        QTest::newRow("sixty deep") << 60 << false;
    }
    void pastedNestedTablesComeInAsText()
    {
        QFETCH(int, depth);
        QFETCH(bool, measured);
        QString html;
        QStringList numbers;
        // Opens depth tables, each cell starting with its number, then closes them all. Three deep
        // gives "<table><tr><td>1<table><tr><td>2<table><tr><td>3" and three closings.
        for (int n = 1; n <= depth; ++n) {
            html += QStringLiteral("<table><tr><td>%1").arg(n);
            numbers << QString::number(n);
        }
        for (int n = 1; n <= depth; ++n)
            html += QStringLiteral("</td></tr></table>");
        QTemporaryDir dir;
        vc().EditorMode = emNewStandard;
        VelmorPagePreparation page;
        QVERIFY(pasteHtml(page, html));
        const QStringList pasted = shownSheet(page.EditorRichEdit);

        QCOMPARE(shownAfterSaveAndReopen(page, dir.path()), pasted);
        // Table lines start with optional spaces and "T ", so this counts tables at any depth.
        const QStringList tables = pasted.filter(QRegularExpression(QStringLiteral("^ *T ")));
        QCOMPARE(tables.size(), 1);
        QVERIFY2(tables[0].trimmed().startsWith(QStringLiteral("T 1x1 [1:")),
                 qPrintable(tables[0]));
        // Splits on whitespace and U+2028 line separators, so the numbers must come out in order
        // with no other text.
        static const QRegularExpression separators(QStringLiteral("[\\s\\x{2028}]+"));
        QCOMPARE(page.EditorRichEdit->toPlainText().split(separators, Qt::SkipEmptyParts), numbers);
        // Measured, the column is as wide as its few digits; left open it would take the page.
        const auto *table = qobject_cast<const QTextTable *>(
            page.EditorRichEdit->document()->rootFrame()->childFrames().value(0));
        QVERIFY(table);
        const QTextLength column = table->format().columnWidthConstraints().value(0);
        QCOMPARE(column.type(), QTextLength::FixedLength);
        // Two inches is 192 pixels. A three-deep table measured to its digits stays well under
        // that.
        if (measured)
            QVERIFY2(column.rawValue() < 2 * 96, qPrintable(QString::number(column.rawValue())));
    }

    // A pasted table's column sized to a single word holds that word on paper as well, though
    // printed letters come out a little wider than the screen shows them; so does one squeezed
    // to its longest word by a long text beside it.
    void pastedColumnPrintsItsWordWhole_data()
    {
        QTest::addColumn<QString>("description");
        QTest::newRow("narrow table") << QStringLiteral("Opis zagrożenia dla pracownika");
        QTest::newRow("table across the page")
            << QStringLiteral("Praca w hałasie przekraczającym dopuszczalne natężenie, w "
                              "oparach spawalniczych i przy promieniowaniu łuku elektrycznego, "
                              "z ryzykiem poparzenia iskrami oraz porażenia prądem elektrycznym "
                              "podczas wymiany elektrod w wilgotnym pomieszczeniu.");
    }
    void pastedColumnPrintsItsWordWhole()
    {
        QFETCH(QString, description);
        vc().EditorMode = emNewStandard;
        VelmorPagePreparation page;
        // A header cell holding the whole phrase makes that column as wide as "Opis zagrożenia dla
        // pracownika".
        const QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\"><tr><th>"
                                            "Stanowisko</th><th>Opis zagrożenia dla pracownika"
                                            "</th></tr><tr><td>Spawacz</td><td>%1</td></tr>"
                                            "</table>")
                                 .arg(description);
        QVERIFY(pasteHtml(page, html));
        const QVector<PrintedWord> words = printedSheet(page.Sheet());
        // pdftotext reports whole words, so finding each one shows that it was not broken inside
        // its column.
        QVERIFY(findPrinted(words, QStringLiteral("pracownika")));
        QVERIFY(findPrinted(words, QStringLiteral("Stanowisko")));
        QVERIFY(findPrinted(words, QStringLiteral("Spawacz")));
    }

    // A copy within the sheet pastes back as it was: tables with their widths, paddings and
    // borders, and pictures.
    void copyWithinTheSheetKeepsTablesAndPictures()
    {
        QTemporaryDir dir;
        vc().EditorMode = emCorectStandard;
        VelmorPagePreparation page;
        QFile fixture(QStringLiteral(TEST_FIXTURES_DIR "/rtf/tables.rtf"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        QVERIFY(page.SetSheet(fixture.readAll()));
        QTextCursor end(page.EditorRichEdit->document());
        end.movePosition(QTextCursor::End);
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(QColor(10, 200, 30));
        // A 30 by 20 picture asked to show at 60 by 40, followed by an empty paragraph so the copy
        // can be pasted at the end.
        RtfPicture::insert(end, picture, QByteArray(), QSizeF(60, 40));
        end.insertBlock();
        const QStringList original = shownSheet(page.EditorRichEdit);

        page.EditorSelectAllToolButton->trigger();
        // Select all and copy through the tool bar, then paste at the end of the sheet.
        page.EditorCopyToolButton->trigger();
        end.movePosition(QTextCursor::End);
        page.EditorRichEdit->setTextCursor(end);
        page.EditorPasteToolButton->trigger();
        const QStringList twice = shownSheet(page.EditorRichEdit);
        // The copy follows the original, its first paragraph in the original's last (empty) one.
        QCOMPARE(twice.mid(0, original.size() - 1), original.mid(0, original.size() - 1));
        // After that shared line, the copy repeats the original from its second line on.
        QCOMPARE(twice.mid(original.size()), original.mid(1));
        QVERIFY(twice.join(QLatin1Char('\n')).count(QStringLiteral("I 60x40 of 30x20")) == 2);

        // The doubled sheet must survive a save and reopen unchanged.
        QCOMPARE(shownAfterSaveAndReopen(page, dir.path()), twice);
    }

    // The sheet prints as it shows: tab stops, list indents and table columns at their places
    // in inches, and a table longer than a page goes on over the next pages, every row whole,
    // once and in order. Both printouts print the sheet this way.
    void printedTableKeepsItsColumnsAndRows()
    {
        const int rows = 150;
        // A tab stop at 2880 twips and a right tab at 5760, then a bullet item with \li720 and
        // \fi-360.
        QByteArray rtf = SheetHead + "\\pard\\tx2880\\tqr\\tx5760 Kol\\tab Dwa\\tab Trzy\\par "
                                     "\\pard{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}"
                                     "\\fi-360\\li720 Punkt\\par ";
        for (int r = 1; r <= rows; ++r) {
            // Zero-pads row numbers so "w001".."w150" sort and match as text, and no word is a
            // prefix of another.
            const QByteArray n = QByteArray::number(r).rightJustified(3, '0');
            rtf += "\\trowd\\trgaph108\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                   "\\cellx1440\\clbrdrt\\brdrs\\brdrw10\\cellx4320\\cellx5760"
                   "\\pard\\intbl w" +
                   n + "\\cell o" + n + "\\cell k" + n + "\\cell\\row ";
        }
        rtf += "\\pard Koniec\\par }";
        const QVector<PrintedWord> words = printedSheet(rtf);
        const PrintedWord *margin = findPrinted(words, QStringLiteral("Brzeg"));
        QVERIFY(margin);
        // Points from the left margin, 20 twips a point.
        const auto at = [&](const QString &text, bool right, double points) {
            const PrintedWord *w = findPrinted(words, text);
            QVERIFY2(w, qPrintable(text));
            const double found = (right ? w->right : w->left) - margin->left;
            QVERIFY2(qAbs(found - points) < 1.0,
                     qPrintable(QStringLiteral("%1 at %2 pt instead of %3 pt")
                                    .arg(text)
                                    .arg(found)
                                    .arg(points)));
        };
        // 2880 twips at 20 a point is 144 pt.
        at(QStringLiteral("Dwa"), false, 144);
        // A right tab puts the word's right edge at 5760 twips, 288 pt.
        at(QStringLiteral("Trzy"), true, 288);
        // Item text starts at \li720, 36 pt. The bullet hangs to its left.
        at(QStringLiteral("Punkt"), false, 36);
        // \trgaph108 puts cell text 108 twips, 5.4 pt, inside each cell's left edge. o001 follows
        // at (1440+108)/20 = 77.4 pt.
        at(QStringLiteral("w001"), false, 108 / 20.0);
        at(QStringLiteral("o001"), false, (1440 + 108) / 20.0);
        at(QStringLiteral("k150"), false, (4320 + 108) / 20.0);

        // Every row once, in order, its three cells side by side on one page.
        QStringList order;
        int lastPage = 0;
        // Walks the row words in reading order and keeps each row's other two cells on its page
        // and line.
        for (const PrintedWord &w : words) {
            if (!w.text.startsWith(QLatin1Char('w')))
                continue;
            order << w.text;
            lastPage = w.page;
            const PrintedWord *o = findPrinted(words, QLatin1Char('o') + w.text.mid(1));
            const PrintedWord *k = findPrinted(words, QLatin1Char('k') + w.text.mid(1));
            QVERIFY(o && k);
            QCOMPARE(o->page, w.page);
            QCOMPARE(k->page, w.page);
            // All three cells of a row share one top, within half a point.
            QVERIFY(qAbs(o->top - w.top) < 0.5 && qAbs(k->top - w.top) < 0.5);
        }
        QStringList expected;
        for (int r = 1; r <= rows; ++r)
            expected << QStringLiteral("w%1").arg(r, 3, 10, QLatin1Char('0'));
        QCOMPARE(order, expected);
        // Pages are counted from 0, so 2 means at least three pages.
        QVERIFY(lastPage >= 2);
        QVERIFY(findPrinted(words, QStringLiteral("Koniec")));
    }

    // A table wider than the page (here 14 inches) prints narrowed to the sheet's width on
    // the page, its columns in their proportions, nothing cut; one indented from the margin
    // narrows with its indent.
    void printedTableWiderThanThePageFits_data()
    {
        // \trleft in twips. Every \cellx is shifted by it, so the columns keep their widths.
        QTest::addColumn<int>("indent"); // \trleft, in twips
        QTest::newRow("at the margin") << 0;
        QTest::newRow("indented four inches") << 5760;
    }
    void printedTableWiderThanThePageFits()
    {
        QFETCH(int, indent);
        const auto edge = [indent](int twips) { return QByteArray::number(indent + twips); };
        // Columns of 1440, 14400 and 4320 twips, 20160 in all, which is 14 inches. \trgaph0 puts
        // each cell's text at its left edge.
        const QByteArray rtf = SheetHead + "\\trowd\\trgaph0\\trleft" + QByteArray::number(indent) +
                               "\\cellx" + edge(1440) + "\\cellx" + edge(15840) + "\\cellx" +
                               edge(20160) +
                               "\\pard\\intbl lewa\\cell srodek\\cell prawa\\cell\\row "
                               "\\pard\\par }";
        double pageWidth = 0;
        const QVector<PrintedWord> words = printedSheet(rtf, &pageWidth);
        const PrintedWord *margin = findPrinted(words, QStringLiteral("Brzeg"));
        const PrintedWord *left = findPrinted(words, QStringLiteral("lewa"));
        const PrintedWord *middle = findPrinted(words, QStringLiteral("srodek"));
        const PrintedWord *right = findPrinted(words, QStringLiteral("prawa"));
        QVERIFY(margin && left && middle && right);
        // An indented table must start right of the margin. One at the margin may start on it.
        QVERIFY(left->left >= margin->left + (indent > 0 ? 1 : 0));
        // The sheet's page ends a twenty-fifth of the printable width before the paper's edge.
        QVERIFY2(right->right < pageWidth * 24 / 25, qPrintable(QString::number(right->right)));
        // With no gap, the middle text starts 1440/15840 of the way from the first to the third
        // column's text, about 0.091, and any even narrowing keeps that share.
        const double share = (middle->left - left->left) / (right->left - left->left);
        QVERIFY2(qAbs(share - 1440.0 / 15840) < 0.01, qPrintable(QString::number(share)));
    }

    // A table copied from a browser keeps the widths its page gives its columns, in percent or
    // in pixels, in its style or its HTML, on the columns or on the cells of a later row; a
    // column without a width takes what the others leave. In those proportions it shows right
    // after the paste, its file keeps it, it shows opened again and it prints.
    void pastedTableKeepsTheWidthsItsSourceStates_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QVector<double>>("shares"); // of the table's width, column by column
        QTest::addColumn<double>("inches");          // the table's width
        QTest::addColumn<QStringList>("starts");     // the words the columns begin with in a row
        // A style sheet's 30% and 15% on the header cells: the browser copies them as pixels of
        // its window, the table's width too.
        QTest::newRow("style sheet percent on the header")
            << "browser-css-percent.html" << QVector<double>{0.30, 0.55, 0.15} << 6.4
            << QStringList{"Spawarka", "Porażenie", "Ryzyko"};
        // 160, 320 and 120 pixels and the cells' padding: more than the sheet's width.
        QTest::newRow("pixels on the header")
            << "browser-css-px.html" << QVector<double>{0.27, 0.52, 0.21} << 6.4
            << QStringList{"Hałas", "87", "Przekroczenie"};
        QTest::newRow("percent on the columns")
            << "browser-colgroup.html" << QVector<double>{0.30, 0.55, 0.15} << 6.4
            << QStringList{"Rękawice", "Ochrona", "Co"};
        // 120 and 90 of a table of 600 pixels, in attributes.
        QTest::newRow("pixels on the columns")
            << "browser-col-attr.html" << QVector<double>{0.20, 0.65, 0.15} << 6.25
            << QStringList{"Suwnica", "Hamulce", "Marzec,"};
        // The first row is one cell across the table.
        QTest::newRow("percent on the second row")
            << "browser-second-row.html" << QVector<double>{0.10, 0.65, 0.25} << 6.4
            << QStringList{"1", "Szkolenie", "Kierownik"};
        // The second row's cells begin beside the first column's cell, which spans both rows.
        QTest::newRow("percent beside a cell of two rows")
            << "browser-rowspan.html" << QVector<double>{0.20, 0.15, 0.65} << 6.4
            << QStringList{"Spawacz", "Średnie", "Okresowe"};
    }
    void pastedTableKeepsTheWidthsItsSourceStates()
    {
        QFETCH(QString, file);
        QFETCH(QVector<double>, shares);
        QFETCH(double, inches);
        QFETCH(QStringList, starts);
        // What is wrong with the widths, if anything.
        const auto unlike = [&](const QVector<double> &widths, const char *where) {
            double total = 0;
            for (const double w : widths)
                total += w;
            QStringList found;
            for (const double w : widths)
                found << QString::number(w / qMax(1.0, total), 'f', 3);
            const QString shown = QStringLiteral("%1: %2 of %3 in")
                                      .arg(QLatin1String(where), found.join(QLatin1Char(' ')))
                                      .arg(total / 96);
            // Alike needs the same column count, a total within 0.1 inch, and each share within
            // 0.012.
            bool alike = widths.size() == shares.size() && qAbs(total / 96 - inches) < 0.1;
            for (int c = 0; alike && c < shares.size(); ++c)
                alike = qAbs(widths[c] / total - shares[c]) < 0.012;
            return alike ? QString() : shown;
        };
        QTemporaryDir dir;
        vc().EditorMode = emNewStandard;
        VelmorPagePreparation page;
        const QString html = clipping(file);
        QVERIFY(!html.isEmpty());
        QVERIFY(pasteHtml(page, html));
        // Checks the widths right after the paste, then in the saved file, then in the reopened
        // sheet.
        QString wrong = unlike(columnWidths(page.EditorRichEdit->document()), "pasted");
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QVERIFY(page.SaveSheet(dir.path()));
        // Reads the file under the name the page itself gives the sheet file in that folder.
        QFile stored(VelmorPagePreparation::SheetFile(dir.path()));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const QByteArray rtf = stored.readAll();
        wrong = unlike(storedColumnWidths(rtf), "stored");
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        VelmorPagePreparation reopened;
        QVERIFY(reopened.LoadSheet(dir.path()));
        wrong = unlike(columnWidths(reopened.EditorRichEdit->document()), "reopened");
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

        // On paper each column's text begins where the widths before it end, in inches.
        const QVector<PrintedWord> words = printedSheet(rtf);
        const PrintedWord *first = findPrinted(words, starts[0]);
        QVERIFY(first);
        double before = 0;
        for (int c = 1; c < starts.size(); ++c) {
            before += shares[c - 1];
            const PrintedWord *word = findPrinted(words, starts[c]);
            QVERIFY2(word, qPrintable(starts[c]));
            // Points over 72 give inches. For the first row, "Porażenie" must start 0.30 × 6.4 =
            // 1.92 inches right of "Spawarka", and "Ryzyko" 0.85 × 6.4 = 5.44 inches.
            const double found = (word->left - first->left) / 72;
            QVERIFY2(qAbs(found - before * inches) < 0.1,
                     qPrintable(QStringLiteral("%1 at %2 in instead of %3 in")
                                    .arg(starts[c])
                                    .arg(found)
                                    .arg(before * inches)));
        }
    }

    // The paragraph after a table keeps clear of the table's bottom border, on screen and on
    // paper alike: even its accented capitals, which reach the top of their line.
    void paragraphAfterATableClearsIt_data()
    {
        QTest::addColumn<int>("border"); // the bottom border's width, in twips
        QTest::newRow("thin border") << 10;
        QTest::newRow("thick border") << 60;
    }
    void paragraphAfterATableClearsIt()
    {
        QFETCH(int, border);
        // Puts the same bottom border on both cells.
        const QByteArray bottom = "\\clbrdrb\\brdrs\\brdrw" + QByteArray::number(border);
        const QByteArray rtf = SheetHead + "\\trowd\\trgaph108" + bottom + "\\cellx2880" + bottom +
                               "\\cellx5760\\pard\\intbl Kolumna\\cell Druga\\cell\\row "
                               "\\pard \\'af\\'f3\\'b3w \\'8cl\\'ea\\'bfa\\par }";
        VelmorPagePreparation page;
        QVERIFY(page.SetSheet(rtf));
        // The page is shown so that the editor's viewport can be grabbed as it paints.
        page.resize(700, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QImage screen = page.EditorRichEdit->viewport()->grab().toImage();
        // Measures across x 20..150, under the first column, and turns pixels into inches at 96
        // pixels an inch.
        const double onScreen = whiteBelowLowestLine(screen, 20, 150) / 96.0;

        QTemporaryDir pdf;
        qputenv("VELMOR_PDF_DIR", pdf.path().toUtf8());
        const bool printed = VelmorPrinter::PrintRichText(QStringLiteral("Arkusz"),
                                                          *page.EditorRichEdit->document());
        qunsetenv("VELMOR_PDF_DIR");
        QVERIFY(printed);
        const QStringList files = QDir(pdf.path()).entryList({"job-*.pdf"}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QProcess render;
        // Renders only the first page in grey at 300 dpi, into a single page.pgm.
        render.start(QStringLiteral("pdftoppm"),
                     {"-r", "300", "-gray", "-f", "1", "-l", "1", "-singlefile",
                      QDir(pdf.path()).filePath(files[0]), QDir(pdf.path()).filePath("page")});
        QVERIFY(render.waitForFinished(SoonMs));
        const QImage paper(QDir(pdf.path()).filePath("page.pgm"));
        QVERIFY(!paper.isNull());
        // Across the first column, under which the paragraph begins, as on screen.
        const double onPaper = whiteBelowLowestLine(paper, 260, 800) / 300.0;

        const QString found =
            QStringLiteral("%1 in on screen, %2 in on paper").arg(onScreen).arg(onPaper);
        // At least 0.02 inch of white below the border in both, about 2 screen pixels or 6 paper
        // pixels, and the two within 0.01 inch of each other.
        QVERIFY2(onScreen >= 0.02 && onPaper >= 0.02, qPrintable(found));
        QVERIFY2(qAbs(onScreen - onPaper) < 0.01, qPrintable(found));
    }
};

// Builds the application main that creates the application object and runs every slot of the test
// class.
QTEST_MAIN(TestEditorRichEdit)
#include "tst_editorrichedit.moc"
