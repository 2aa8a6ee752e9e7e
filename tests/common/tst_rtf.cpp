/*
 * Checks RtfReader and RtfWriter, with their helpers for pictures, limits and files, against
 * QTextDocument. It covers round trips of text, fonts, lists, tables, pictures and backgrounds;
 * sheets written by other programs; hostile and oversized input read under RtfLimits; and saves
 * that must not harm the sheet already on disk. Most tests read, write, read again and compare,
 * and many require a second write to give exactly the bytes of the first. Helpers in the anonymous
 * namespace turn a document into string lists (fonts, tables, backgrounds, list numbers) so whole
 * structures compare at once. Qt's pixels become twips by multiplying by 15, since 1440 twips over
 * 96 pixels an inch is 15.
 */
#include "Cp1250.h"
#include "JpegDecoder.h"
#include "RtfDocument.h"
#include "RtfPicture.h"
#include "RtfReader.h"
#include "RtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

QString family(const QTextCharFormat &f)
{
    // The format's first family, or empty when the run names none.
    return f.fontFamilies().toStringList().value(0);
}

QList<QTextBlock> blocks(const QTextDocument &doc)
{
    QList<QTextBlock> list;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        list.append(b);
    return list;
}

QList<QTextFragment> fragments(const QTextBlock &block)
{
    QList<QTextFragment> list;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        list.append(it.fragment());
    return list;
}

// The first picture of the document, with its resource name.
QTextImageFormat firstImage(const QTextDocument &doc)
{
    for (const QTextBlock &b : blocks(doc))
        for (const QTextFragment &f : fragments(b))
            if (f.charFormat().isImageFormat())
                return f.charFormat().toImageFormat();
    return QTextImageFormat();
}

QImage testPicture()
{
    // 40 x 30 white with a red top-left quarter and a blue bottom-right quarter; tests sample it
    // at (5,5) and (35,25).
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(0, 0, 20, 15, Qt::red);
    p.fillRect(20, 15, 20, 15, Qt::blue);
    return image;
}

QByteArray jpegOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 90 through Qt's writer; the bytes stay empty if the save fails, which
    // roundTripKeepsTextFormattingAndPicture checks.
    image.save(&buffer, "JPG", 90);
    return bytes;
}

// The family each character shows in, paragraph by paragraph; a run without a family of its own
// shows in the document's.
QStringList shownFamilies(const QTextDocument &doc)
{
    QStringList shown;
    for (const QTextBlock &b : blocks(doc))
        for (const QTextFragment &f : fragments(b)) {
            const QString name = family(f.charFormat());
            // One entry per character, so the list lines up with the text however the runs are
            // split.
            for (int i = 0; i < f.length(); ++i)
                shown << (name.isEmpty() ? doc.defaultFont().family() : name);
        }
    return shown;
}

QByteArray fixture(const QString &name)
{
    // TEST_FIXTURES_DIR is given by the build. A file that cannot be opened gives empty data,
    // which callers check.
    QFile file(QStringLiteral(TEST_FIXTURES_DIR "/rtf/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Where a word's first (or, atEnd, past its last) character stands on screen, in inches from
// the sheet's left margin.
double inchesOf(QTextDocument &doc, const QString &word, bool atEnd = false)
{
    // A zero margin and a width of 8 * 96 pixels make x positions convert to inches at 96 pixels
    // an inch.
    doc.setDocumentMargin(0);
    doc.setTextWidth(8 * 96);
    const QTextCursor found = doc.find(word);
    if (found.isNull())
        return -1;
    const int at = atEnd ? found.selectionEnd() : found.selectionStart();
    // Asking for the size forces a layout, without which the line lookup below finds no valid
    // line.
    doc.documentLayout()->documentSize(); // lays it out
    const QTextBlock block = doc.findBlock(at);
    const QRectF rect = doc.documentLayout()->blockBoundingRect(block);
    const QTextLine line = block.layout()->lineForTextPosition(at - block.position());
    if (!line.isValid())
        return -1;
    // The block's left edge carries list and table indents, and cursorToX adds the position within
    // the line.
    return (rect.left() + line.cursorToX(at - block.position())) / 96.0;
}

// The tables of a document as a reader sees them: rows, columns and their widths in twips,
// each cell with its place, spans, paddings, borders, shading and text.
QStringList tablesOf(const QTextDocument &doc)
{
    QStringList out;
    // Only top-level tables are listed; a table nested in a cell is not a child of the root frame.
    for (QTextFrame *frame : doc.rootFrame()->childFrames()) {
        const auto *table = qobject_cast<QTextTable *>(frame);
        if (!table)
            continue;
        QStringList widths;
        for (const QTextLength &w : table->format().columnWidthConstraints())
            widths << QString::number(qRound(w.rawValue() * 15));
        out << QStringLiteral("table %1x%2 [%3] left %4")
                   .arg(table->rows())
                   .arg(table->columns())
                   .arg(widths.join(QLatin1Char(' ')))
                   .arg(qRound(table->format().leftMargin() * 15));
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // A merged cell answers for every grid position it covers, so only its top-left
                // position writes a line.
                if (cell.row() != r || cell.column() != c)
                    continue;
                const QTextTableCellFormat f = cell.format().toTableCellFormat();
                QTextCursor text(cell.firstCursorPosition());
                // Selects the cell's whole text, so a cell of several paragraphs shows them joined
                // by a line break.
                text.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
                // Borders are listed top, left, bottom, right, and the top border's colour stands
                // for all four. valign is the Qt enum value as a number.
                out << QStringLiteral("%1,%2 %3x%4 pad %5/%6/%7/%8 borders %9/%10/%11/%12 %13 "
                                      "shade %14 valign %15 \"%16\"")
                           .arg(r)
                           .arg(c)
                           .arg(cell.rowSpan())
                           .arg(cell.columnSpan())
                           .arg(qRound(f.leftPadding() * 15))
                           .arg(qRound(f.rightPadding() * 15))
                           .arg(qRound(f.topPadding() * 15))
                           .arg(qRound(f.bottomPadding() * 15))
                           .arg(qRound(f.topBorder() * 15))
                           .arg(qRound(f.leftBorder() * 15))
                           .arg(qRound(f.bottomBorder() * 15))
                           .arg(qRound(f.rightBorder() * 15))
                           .arg(f.topBorderBrush().color().name())
                           .arg(f.background().style() == Qt::NoBrush
                                    ? QStringLiteral("none")
                                    : f.background().color().name())
                           .arg(int(f.verticalAlignment()))
                           .arg(text.selection().toPlainText());
            }
    }
    return out;
}

// The backgrounds of a document: of each table cell before its runs, and of each run, in
// document order.
QStringList backgroundsOf(const QTextDocument &doc)
{
    const auto shown = [](const QBrush &brush) {
        return brush.style() == Qt::NoBrush ? QStringLiteral("none") : brush.color().name();
    };
    QStringList out;
    for (const QTextBlock &b : blocks(doc)) {
        // The cell line comes only at a cell's first block, so a cell of two paragraphs shows
        // once.
        if (const QTextTable *table = QTextCursor(b).currentTable()) {
            const QTextTableCell cell = table->cellAt(b.position());
            if (cell.firstPosition() == b.position())
                out << QStringLiteral("cell ") + shown(cell.format().background());
        }
        for (const QTextFragment &f : fragments(b))
            out << QStringLiteral("run ") + shown(f.charFormat().background());
    }
    return out;
}

// The number each paragraph shows before it: a bullet, the item's number, or nothing.
QStringList shownNumbers(const QTextDocument &doc)
{
    QStringList out;
    for (const QTextBlock &b : blocks(doc)) {
        const QTextList *list = b.textList();
        // The numbered styles (decimal, letters, roman) have enum values at or below ListDecimal
        // and show their item text; the three bullet styles above it all show as one bullet.
        if (!list)
            out << QString();
        else if (list->format().style() <= QTextListFormat::ListDecimal)
            out << list->itemText(b);
        else
            out << QStringLiteral("•");
    }
    return out;
}

} // namespace

class TestRtf : public QObject
{
    Q_OBJECT
private slots:
    void roundTripKeepsTextFormattingAndPicture()
    {
        QTextDocument doc;
        QTextCursor c(&doc);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        // The first paragraph is centred and holds a plain Times run and a bold red Arial run, so
        // two fragments can be checked after reading.
        c.setBlockFormat(centred);
        QTextCharFormat plain;
        plain.setFontFamilies(QStringList{QStringLiteral("Times New Roman")});
        plain.setFontPointSize(10);
        QTextCharFormat strong;
        strong.setFontFamilies(QStringList{QStringLiteral("Arial")});
        strong.setFontPointSize(14);
        strong.setFontWeight(QFont::Bold);
        strong.setForeground(QColor(255, 0, 0));
        c.insertText(QStringLiteral("Zażółć "), plain);
        c.insertText(QStringLiteral("gęślą jaźń"), strong);

        QTextBlockFormat justified;
        justified.setAlignment(Qt::AlignJustify);
        QTextCharFormat styled = plain;
        styled.setFontItalic(true);
        styled.setFontUnderline(true);
        styled.setFontStrikeOut(true);
        styled.setBackground(QColor(255, 255, 0));
        c.insertBlock(justified);
        // Braces, a backslash, the euro sign and a tab must all be escaped by the writer and come
        // back unchanged.
        c.insertText(QStringLiteral("ŹRÓDŁO {zagrożeń}\\ i €\tkoniec"), styled);

        c.insertBlock(QTextBlockFormat());
        QTextListFormat bullets;
        bullets.setStyle(QTextListFormat::ListDisc);
        // Indent 1 is the first list level.
        bullets.setIndent(1);
        c.createList(bullets);
        c.insertText(QStringLiteral("pierwszy"), plain);
        c.insertBlock();
        c.insertText(QStringLiteral("drugi – ĄĘ"), plain);

        c.insertBlock(QTextBlockFormat());
        // A block inserted with a fresh format after the list items leaves the list, so the
        // picture's paragraph is outside it.
        QVERIFY(!c.currentList());
        const QImage picture = testPicture();
        const QByteArray jpeg = jpegOf(picture);
        QVERIFY(!jpeg.isEmpty());
        // The picture is inserted with its JPEG bytes and a shown size of 80 x 60, twice its
        // pixels, so that the size is checked apart from the pixels.
        RtfPicture::insert(c, Jpeg::decode(jpeg), jpeg, QSizeF(80, 60));

        const QByteArray rtf = RtfWriter::write(&doc);
        // The header must declare the Polish code page, and Arial must carry the matching
        // character set.
        QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1250"));
        QVERIFY(rtf.contains("\\fcharset238 Arial;"));
        QVERIFY(rtf.contains("\\jpegblip"));
        // 128 hex digits are the JPEG's first 64 bytes, which must appear exactly as they are, not
        // re-encoded.
        QVERIFY2(rtf.contains(jpeg.toHex().left(128)), "the JPEG is written with its own bytes");
        QVERIFY(rtf.contains("\\'bf\\'f3\\'b3\\'e6")); // "żółć" in Windows-1250

        QTextDocument back;
        QString error;
        QVERIFY2(RtfReader::read(rtf, &back, &error), qPrintable(error));
        const QList<QTextBlock> b = blocks(back);
        // Five paragraphs: the title, the justified line, two list items and the picture's.
        QCOMPARE(b.size(), 5);
        QCOMPARE(b[0].text(), QStringLiteral("Zażółć gęślą jaźń"));
        QCOMPARE(b[0].blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        const QList<QTextFragment> f0 = fragments(b[0]);
        QCOMPARE(f0.size(), 2);
        QCOMPARE(family(f0[0].charFormat()), QStringLiteral("Times New Roman"));
        QCOMPARE(f0[0].charFormat().fontWeight(), int(QFont::Normal));
        const QTextCharFormat s = f0[1].charFormat();
        QCOMPARE(family(s), QStringLiteral("Arial"));
        QCOMPARE(s.fontPointSize(), 14.0);
        QCOMPARE(s.fontWeight(), int(QFont::Bold));
        QCOMPARE(s.foreground().color(), QColor(255, 0, 0));
        QVERIFY(!s.fontItalic());

        QCOMPARE(b[1].text(), QStringLiteral("ŹRÓDŁO {zagrożeń}\\ i €\tkoniec"));
        QCOMPARE(b[1].blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
        const QTextCharFormat t = fragments(b[1]).value(0).charFormat();
        QVERIFY(t.fontItalic() && t.fontUnderline() && t.fontStrikeOut());
        QCOMPARE(t.background().color(), QColor(255, 255, 0));

        QCOMPARE(b[2].text(), QStringLiteral("pierwszy"));
        QCOMPARE(b[3].text(), QStringLiteral("drugi – ĄĘ"));
        // Both items must share one list, not make two lists of one item each.
        QVERIFY(b[2].textList() && b[2].textList() == b[3].textList());
        QCOMPARE(b[2].textList()->format().style(), QTextListFormat::ListDisc);
        QVERIFY(!b[4].textList());

        const QTextImageFormat image = firstImage(back);
        QVERIFY(image.isValid());
        QCOMPARE(qRound(image.width()), 80);
        QCOMPARE(qRound(image.height()), 60);
        // The picture comes back with its exact JPEG bytes, and its pixels equal a fresh decode of
        // them.
        QCOMPARE(RtfPicture::jpegBytes(&back, image.name()), jpeg);
        const QImage pixels = RtfPicture::image(&back, image.name());
        QCOMPARE(pixels.convertToFormat(QImage::Format_RGB32),
                 Jpeg::decode(jpeg).convertToFormat(QImage::Format_RGB32));
        QCOMPARE(QColor(pixels.pixel(5, 5)).red() > 200 && QColor(pixels.pixel(5, 5)).blue() < 60,
                 true);

        // A second round gives the same file: nothing drifts.
        QCOMPARE(RtfWriter::write(&back), rtf);
    }

    void readsWhatTheWindowsControlWrites()
    {
        // In order, the fixture holds a heading, a justified paragraph, a two-item bullet list, a
        // line of mixed scripts, a picture, link-styled text and one more line.
        const QByteArray rtf = fixture(QStringLiteral("richedit.rtf"));
        QVERIFY(!rtf.isEmpty());
        QTextDocument doc;
        QString error;
        QVERIFY2(RtfReader::read(rtf, &doc, &error), qPrintable(error));
        const QList<QTextBlock> b = blocks(doc);
        QCOMPARE(b.size(), 8);

        QCOMPARE(b[0].text(), QStringLiteral("Przygotowanie do oceny stanowiska"));
        QCOMPARE(b[0].blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        const QTextCharFormat title = fragments(b[0]).value(0).charFormat();
        // The family name is kept exactly as the file gives it, not mapped to another font.
        QCOMPARE(family(title), QStringLiteral("Arial CE"));
        QCOMPARE(title.fontPointSize(), 14.0);
        QCOMPARE(title.fontWeight(), int(QFont::Bold));

        QCOMPARE(b[1].text(),
                 QStringLiteral("Pracownik powinien zapoznać się z instrukcją stanowiskową."));
        QCOMPARE(b[1].blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
        bool red = false;
        for (const QTextFragment &f : fragments(b[1]))
            if (f.text() == QStringLiteral("stanowiskową"))
                red = f.charFormat().foreground().color() == QColor(255, 0, 0);
        QVERIFY(red);

        QCOMPARE(b[2].text(), QStringLiteral("pierwszy punkt"));
        QCOMPARE(b[3].text(), QStringLiteral("drugi punkt"));
        QVERIFY(b[2].textList());
        QCOMPARE(b[2].textList(), b[3].textList());
        QCOMPARE(b[2].textList()->format().style(), QTextListFormat::ListDisc);

        // Cyrillic, accented Latin and Polish come through intact, and the private-use character
        // 0xF0E0 is kept as it is.
        QCOMPARE(b[4].text(), QStringLiteral("Привет café Łódź ") + QChar(0xF0E0));
        QVERIFY(!b[4].textList());

        QCOMPARE(b[5].text(), QString(QChar::ObjectReplacementCharacter));
        const QTextImageFormat image = firstImage(doc);
        QCOMPARE(qRound(image.width()), 40); // 600 twips
        const QImage pixels = RtfPicture::image(&doc, image.name());
        // A 2 x 2 bitmap with four distinct corner colours shows that rows and columns were
        // neither flipped nor swapped.
        QCOMPARE(pixels.size(), QSize(2, 2));
        QCOMPARE(QColor(pixels.pixel(0, 0)), QColor(Qt::red));
        QCOMPARE(QColor(pixels.pixel(1, 0)), QColor(Qt::green));
        QCOMPARE(QColor(pixels.pixel(0, 1)), QColor(Qt::blue));
        QCOMPARE(QColor(pixels.pixel(1, 1)), QColor(Qt::white));
        // A picture that was not a JPEG has no JPEG bytes to keep.
        QVERIFY(RtfPicture::jpegBytes(&doc, image.name()).isEmpty());

        QCOMPARE(b[6].text(), QStringLiteral("odnośnik"));
        const QTextCharFormat link = fragments(b[6]).value(0).charFormat();
        QVERIFY(link.fontUnderline());
        QCOMPARE(link.foreground().color(), QColor(0, 0, 255));
        // The text looks like a link, underlined and blue, but is not made an anchor.
        QVERIFY(!link.isAnchor());

        QCOMPARE(b[7].text(), QStringLiteral("widoczny"));
    }

    void readsEveryPictureEncoding_data()
    {
        QTest::addColumn<QByteArray>("picture");
        const QImage image = testPicture();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        QByteArray bmp;
        QBuffer bmpBuffer(&bmp);
        bmpBuffer.open(QIODevice::WriteOnly);
        image.save(&bmpBuffer, "BMP");
        const QByteArray dib = bmp.mid(14); // a bitmap file without its file header

        // picw and pich give the size in pixels, and the PNG data follows as hex digits.
        QTest::newRow("png in hex") << "{\\pict\\pngblip\\picw40\\pich30 " + png.toHex() + "}";
        // \bin takes a byte count and then that many raw bytes, here the PNG itself.
        QTest::newRow("png in binary")
            << "{\\pict\\pngblip\\bin" + QByteArray::number(png.size()) + ' ' + png + "}";
        QTest::newRow("jpeg in binary") << "{\\pict\\jpegblip\\bin" +
                                               QByteArray::number(jpegOf(image).size()) + ' ' +
                                               jpegOf(image) + "}";
        QTest::newRow("device-independent bitmap")
            << "{\\pict\\dibitmap0\\picw40\\pich30 " + dib.toHex() + "}";
        // The shppict picture is used and the nonshppict fallback skipped; the single object
        // character checked below shows the picture was not taken twice.
        QTest::newRow("word picture with a fallback")
            << "{\\*\\shppict{\\pict\\pngblip " + png.toHex() +
                   "}}{\\nonshppict{\\pict\\wmetafile8 0100}}";
    }
    void readsEveryPictureEncoding()
    {
        QFETCH(QByteArray, picture);
        QTextDocument doc;
        QString error;
        QVERIFY2(RtfReader::read("{\\rtf1 a" + picture + "b}", &doc, &error), qPrintable(error));
        // Exactly one object replacement character between a and b.
        QCOMPARE(doc.toPlainText(), QStringLiteral("a") + QChar::ObjectReplacementCharacter + "b");
        const QImage image = RtfPicture::image(&doc, firstImage(doc).name());
        QCOMPARE(image.size(), QSize(40, 30));
        QVERIFY(QColor(image.pixel(5, 5)).red() > 200 && QColor(image.pixel(5, 5)).green() < 60);
        QVERIFY(QColor(image.pixel(35, 25)).blue() > 200 && QColor(image.pixel(35, 25)).red() < 60);
    }

    // A bitmap whose data ends early shows black where the data does not reach, not what the
    // memory held: a save writes the same picture every time.
    void damagedBitmapShowsNoStrayMemory_data()
    {
        QTest::addColumn<QByteArray>("dib");
        QByteArray rgb = dibHeader(64, 64);
        // Cutting to 40 bytes drops the helper's filler and leaves only the header, so the 2 rows
        // added next are all the pixel data there is and 62 of the 64 rows have none.
        rgb.truncate(40);
        rgb += QByteArray(64 * 3 * 2, '\x40'); // the two bottom rows
        QTest::newRow("uncompressed") << rgb;
        QByteArray rle = dibHeader(64, 64);
        rle.truncate(40);
        rle[14] = 8; // bits a pixel
        rle[16] = 1; // run-length encoded
        rle[32] = 2; // colours
        rle += QByteArray("\0\0\0\0\xff\xff\xff\0", 8);
        rle += QByteArray("\x08\x01", 2); // eight white pixels, and no more
        QTest::newRow("run-length encoded") << rle;
    }
    void damagedBitmapShowsNoStrayMemory()
    {
        QFETCH(QByteArray, dib);
        {
            // Freed memory of the picture's size, which its pixels may be given.
            QByteArray stray(64 * 64 * 4, '\xAB');
            // Reading a byte back makes sure the fill happens before the buffer is freed at the
            // closing brace, just ahead of the decode.
            QVERIFY(stray.at(100) == '\xAB');
        }
        const QImage image = RtfPicture::decodeDib(dib);
        QCOMPARE(image.size(), QSize(64, 64));
        // Rows 0 to 61 from the top are where no data reached. Each of their pixels must be black,
        // with alpha masked off.
        for (int y = 0; y < 62; ++y)
            for (int x = 0; x < 64; ++x)
                QCOMPARE(image.pixel(x, y) & 0xFFFFFF, 0u);
    }

    void readsUnicodeAndSkipsItsFallback()
    {
        QTextDocument doc;
        QVERIFY(RtfReader::read("{\\rtf1\\ansi\\uc2 a\\u8364\\'80\\'80b{\\uc0 c\\u-3913 d}"
                                "\\u322?e\\'b9}",
                                &doc));
        // \uc2 skips two fallback bytes, \uc0 none, and the group's end restores \uc2; no
        // \ansicpg means Windows-1252, where 0xB9 is the superscript one.
        QCOMPARE(doc.toPlainText(), QStringLiteral("a€bc") + QChar(0xF0B7) + QStringLiteral("dł¹"));
    }

    void hostileInputEndsCleanly_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("expected"); // the text that must have been read

        // Every row starts with one good paragraph, so even input that ends the reading early must
        // leave przed.
        const QByteArray head = "{\\rtf1\\ansi\\ansicpg1250 przed\\par ";
        // 100000 nested groups must neither exhaust the stack nor lose the text after them.
        QTest::newRow("deep nesting")
            << head + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "po}"
            << QStringLiteral("przed\npo");
        // A \bin count of two billion bytes runs past the end of the data, so the rest is taken as
        // picture bytes and only przed remains.
        QTest::newRow("huge bin") << head + "{\\pict\\pngblip\\bin2000000000 abc}}"
                                  << QStringLiteral("przed");
        QTest::newRow("negative bin")
            << head + "{\\pict\\bin-5 }po}" << QStringLiteral("przed\npo");
        QTest::newRow("bin outside a picture")
            << head + "\\bin4 }}}}po}" << QStringLiteral("przed\npo");
        // Hex picture data that stops mid-byte, with its groups left open.
        QTest::newRow("truncated hex")
            << head + "{\\pict\\jpegblip ffd8ffe0001" << QStringLiteral("przed");
        QTest::newRow("truncated escape") << head + "po\\'" << QStringLiteral("przed\npo");
        QTest::newRow("truncated word") << head + "po\\pa" << QStringLiteral("przed\npo");
        QTest::newRow("unbalanced close") << head + "po}}}}}" << QStringLiteral("przed\npo");
        QTest::newRow("huge parameters")
            << head + "{\\fs99999999999999999999\\uc999999999\\u99999999999 a}\\li-999999999999 po}"
            << QStringLiteral("przed\npo");
        // The PNG header claims 100000 x 100000 pixels, and the picture keywords claim enormous
        // sizes and scaling.
        QTest::newRow("huge picture size")
            << head +
                   "{\\pict\\pngblip\\picw2000000000\\pich2000000000\\picwgoal2000000000"
                   "\\pichgoal2000000000\\picscalex100000 " +
                   pngHeader(100000, 100000).toHex() + "}po}"
            << QStringLiteral("przed\npo");
        QTest::newRow("jpeg claiming a huge size")
            << head + "{\\pict\\jpegblip " + jpegWithSize(60000, 60000).toHex() + "}po}"
            << QStringLiteral("przed\npo");
        // XOR damages every seventh byte from offset 200 on.
        QByteArray corrupt = jpegOf(testPicture());
        for (qsizetype i = 200; i < corrupt.size(); i += 7)
            corrupt[i] = char(corrupt[i] ^ 0x5A);
        QTest::newRow("corrupt jpeg") << head + "{\\pict\\jpegblip " + corrupt.toHex() + "}po}"
                                      << QStringLiteral("przed\npo");
        QTest::newRow("jpeg of noise")
            << head + "{\\pict\\jpegblip ffd8ff" + QByteArray(3000, 'a') + "}po}"
            << QStringLiteral("przed\npo");
        // A negative height is a top-down bitmap. The stated 50000 x 50000 must be refused rather
        // than allocated.
        QTest::newRow("bitmap claiming a huge size")
            << head + "{\\pict\\dibitmap0 " + dibHeader(50000, -50000).toHex() + "}po}"
            << QStringLiteral("przed\npo");
        // Only the outcome is checked: whatever happens to the picture, po must follow.
        QTest::newRow("metafile of broken records")
            << head + "{\\pict\\wmetafile8 0100090000030000000000000000ffffffff430f" +
                   QByteArray(64, '0') + "}po}"
            << QStringLiteral("przed\npo");
        // An object with data but no result picture adds nothing to the text.
        QTest::newRow("object without a result")
            << head + "{\\object{\\*\\objdata 00112233}}po}" << QStringLiteral("przed\npo");
        // An unterminated font table yields no text at all.
        QTest::newRow("font table without end")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset238 Arial") << QString();
        // The nul and the two control bytes are dropped from the text.
        QTest::newRow("nul bytes and control bytes")
            << head + QByteArray("p\0o\x01\x02}", 6) << QStringLiteral("przed\npo");
    }

    void hostileInputEndsCleanly()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, expected);
        QTextDocument doc;
        QString error;
        RtfReader::read(data, &doc, &error);
        // Pictures show as object characters and are removed before comparing. The result of read
        // is not checked here, only what it left behind.
        QCOMPARE(doc.toPlainText().remove(QChar::ObjectReplacementCharacter), expected);
        // Whatever was read can be written again.
        QTextDocument again;
        // Writing and reading again must keep the same plain text.
        RtfReader::read(RtfWriter::write(&doc), &again);
        QCOMPARE(again.toPlainText(), doc.toPlainText());
    }

    // The faults of large and hostile sheets: each input with the limits it is read under and
    // what must come of it. Times are the benchmark's (bench_rtf); here the results count.
    void hostileSheetsStayWithinLimits_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("paragraphs"); // the limits
        QTest::addColumn<int>("characters");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<QString>("text"); // what is read
        QTest::addColumn<int>("pictures");
        QTest::addColumn<QString>("error");

        // The reader's own maxima, for rows meant to stay within them.
        const int many = RtfReader::MaxParagraphs;
        const int chars = int(RtfReader::MaxCharacters);
        const int budget = int(RtfReader::MaxPicturePixels);
        QByteArray runs = "{\\rtf1\\ansi\\ansicpg1250\\pard ";
        QString runsText;
        // Bold toggled 20000 times gives 20000 one-letter runs, which must all be kept without
        // error.
        for (int i = 0; i < 20000; ++i) {
            runs += i % 2 ? "\\b0 b" : "\\b a";
            runsText += QLatin1Char(i % 2 ? 'b' : 'a');
        }
        QTest::newRow("20000 alternating bold runs")
            << runs + "\\par}" << many << chars << budget << runsText << 0 << QString();
        QByteArray pixels = "{\\rtf1 ";
        // One pixel each, so 10000 pictures use only 10000 pixels of the budget.
        const QByteArray pixel = pngOf(QImage(1, 1, QImage::Format_RGB32)).toHex();
        for (int i = 0; i < 10000; ++i)
            pixels += "{\\pict\\pngblip " + pixel + "}";
        QTest::newRow("10000 one-pixel pictures")
            << pixels + "}" << many << chars << budget
            << QString(10000, QChar::ObjectReplacementCharacter) << 10000 << QString();

        const QString tooMany = QStringLiteral("too many paragraphs");
        const QString abc = QStringLiteral("a\nb\nc");
        // Three \par give three paragraphs: the last one ends c and opens no fourth, so a limit of
        // 3 is met exactly.
        QTest::newRow("\\par at the limit") << QByteArray("{\\rtf1 a\\par b\\par c\\par}") << 3
                                            << chars << budget << abc << 0 << QString();
        // A fourth paragraph is refused: d is dropped and the error names the paragraph limit.
        QTest::newRow("\\par beyond the limit")
            << QByteArray("{\\rtf1 a\\par b\\par c\\par d\\par}") << 3 << chars << budget << abc
            << 0 << tooMany;
        QTest::newRow("\\u10") << QByteArray("{\\rtf1 a\\u10?b\\u10?c\\u10?d}") << 3 << chars
                               << budget << abc << 0 << tooMany;
        QTest::newRow("\\u13") << QByteArray("{\\rtf1 a\\u13?b\\u13?c\\u13?d}") << 3 << chars
                               << budget << abc << 0 << tooMany;
        QTest::newRow("paragraph separator") << QByteArray("{\\rtf1 a\\u8233?b\\u8233?c\\u8233?d}")
                                             << 3 << chars << budget << abc << 0 << tooMany;
        QTest::newRow("escaped line end") << QByteArray("{\\rtf1 a\\'0ab\\'0dc\\'0ad}") << 3
                                          << chars << budget << abc << 0 << tooMany;
        QTest::newRow("escaped raw line end") << QByteArray("{\\rtf1 a\\\nb\\\rc\\\nd}") << 3
                                              << chars << budget << abc << 0 << tooMany;
        // In plain text, \r\n, \r and \n each end one line.
        QTest::newRow("plain text line ends")
            << QByteArray("a\r\nb\rc\nd\n") << 3 << chars << budget << abc << 0 << tooMany;
        // The last line end ends the last line; it starts no empty one.
        QTest::newRow("plain text at the limit")
            << QByteArray("a\r\nb\rc\n") << 3 << chars << budget << abc << 0 << QString();
        // With a character limit of 5, reading stops after abcde.
        QTest::newRow("plain text characters")
            << QByteArray("abcdefgh") << many << 5 << budget << QStringLiteral("abcde") << 0
            << QStringLiteral("too much text");
        // A line separator shows as a line end in the plain text; the block count tells.
        QTest::newRow("plain text controls")
            << QByteArray("a\x01\x0b"
                          "b\tc\x7f")
            << 1 << chars << budget << QStringLiteral("a\nb\tc\x7f") << 0 << QString();
        QTest::newRow("controls, objects and frame marks")
            << QByteArray("{\\rtf1 a\\u1?b\\u-560?\\u-559?c\\u-4?d\\u11?e}") << 1 << chars << budget
            << QStringLiteral("abcd\ne") << 0 << QString();

        // Each copy of the 40 x 30 picture costs 1200 pixels.
        const QByteArray picture = "{\\pict\\pngblip " + pngOf(testPicture()).toHex() + "}";
        // A budget of 2400 takes the first two pictures. The third is refused, yet the other two
        // stay in the document.
        QTest::newRow("pictures beyond the budget")
            << "{\\rtf1 " + picture + picture + picture + "}" << many << chars << 2 * 40 * 30
            << QString(2, QChar::ObjectReplacementCharacter) << 2
            << QStringLiteral("too many picture pixels");
        // A JPEG stating 10000 x 10000 pixels with the data of a small one: decoding it would
        // fill 300 MB. It is refused from its header.
        const QByteArray huge = "{\\pict\\jpegblip " + jpegWithSize(10000, 10000).toHex() + "}";
        // With a budget of 3600, 2400 remain after the first picture. The stated 10000 x 10000 is
        // refused from its header, and the third picture still fits, so there are two pictures and
        // an error.
        QTest::newRow("stated size beyond what is left")
            << "{\\rtf1 " + picture + huge + picture + "}" << many << chars << 3 * 40 * 30
            << QString(2, QChar::ObjectReplacementCharacter) << 2
            << QStringLiteral("too many picture pixels");
    }

    void hostileSheetsStayWithinLimits()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, paragraphs);
        QFETCH(int, characters);
        QFETCH(int, pixels);
        QFETCH(QString, text);
        QFETCH(int, pictures);
        QFETCH(QString, error);
        RtfLimits limits;
        limits.paragraphs = paragraphs;
        limits.characters = characters;
        limits.picturePixels = pixels;

        QTextDocument doc;
        QString why;
        // Data that does not look like RTF is decoded as Windows-1250 and read as plain text under
        // the same limits.
        const bool ok = RtfReader::isRtf(data)
                            ? RtfReader::read(data, &doc, &why, limits)
                            : RtfReader::readPlainText(Cp1250::decode(data), &doc, &why, limits);
        QCOMPARE(why, error);
        QCOMPARE(ok, error.isEmpty());
        QCOMPARE(doc.toPlainText(), text);
        // The paragraph limit holds whatever the error.
        QVERIFY(doc.blockCount() <= paragraphs);
        int images = 0;
        for (const QTextBlock &b : blocks(doc))
            for (const QTextFragment &f : fragments(b))
                images += f.charFormat().isImageFormat() ? f.length() : 0;
        QCOMPARE(images, pictures);

        // What was read is saved as a sheet that reads back whole under the same limits.
        QTextDocument again;
        QVERIFY2(RtfReader::read(RtfWriter::write(&doc), &again, &why, limits), qPrintable(why));
        QCOMPARE(again.toPlainText(), text);
    }

    void plainTextIsReadUnderTheLimits()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Standard.cha"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 3000 line ends against a limit of 1000 paragraphs.
        file.write(QByteArray(3000, '\n'));
        file.close();
        RtfLimits limits;
        limits.paragraphs = 1000;
        QTextDocument doc;
        QString error;
        QVERIFY(!loadRichTextFile(path, &doc, &error, limits));
        QCOMPARE(error, QStringLiteral("too many paragraphs"));
        // Reading stops at the limit, yet the document keeps the 1000 paragraphs already read.
        QCOMPARE(doc.blockCount(), 1000);
        // What was read is saved as a sheet that opens again without a complaint.
        QVERIFY(saveRichTextFile(path, &doc, &error));
        QTextDocument back;
        QVERIFY2(loadRichTextFile(path, &back, &error, limits), qPrintable(error));
        QCOMPARE(back.blockCount(), 1000);
    }

    void sheetBeyondTheLimitsIsNotSaved()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Standard.cha"));
        QTextDocument small;
        small.setPlainText(QStringLiteral("poprzedni"));
        QVERIFY(saveRichTextFile(path, &small));
        // The bytes of the earlier save, compared again after each refused save.
        const QByteArray before = fixtureFile(path);

        QTextDocument doc;
        // MaxParagraphs line ends make MaxParagraphs + 1 paragraphs, one over the limit.
        doc.setPlainText(QString(RtfReader::MaxParagraphs, QLatin1Char('\n')));
        QString error;
        // The limit check alone refuses it, and the save refuses it without changing the file.
        QVERIFY(!richTextWithinLimits(&doc, &error));
        QVERIFY(!saveRichTextFile(path, &doc, &error));
        QCOMPARE(error, QStringLiteral("too many paragraphs"));
        QCOMPARE(fixtureFile(path), before);

        QTextDocument pictures;
        QTextCursor c(&pictures);
        // Two 10000 x 8000 pictures make 160 million pixels, and the save must refuse them as
        // beyond the picture budget. Format_Mono keeps the test's own memory small.
        QImage big(10000, 8000, QImage::Format_Mono);
        RtfPicture::insert(c, big);
        RtfPicture::insert(c, big);
        QVERIFY(!saveRichTextFile(path, &pictures, &error));
        QCOMPARE(error, QStringLiteral("too many picture pixels"));
        QCOMPARE(fixtureFile(path), before);
    }

    void saveFailureOnAFullDiskKeepsTheOldSheet()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Standard.cha"));
        QTextDocument old;
        old.setPlainText(QStringLiteral("stary arkusz"));
        QVERIFY(saveRichTextFile(path, &old));
        const QByteArray before = fixtureFile(path);
        QTextDocument doc;
        doc.setPlainText(QString(300000, QLatin1Char('x')));

        // The child may write no more than 64 KB: the write of the new sheet fails.
        const pid_t child = fork();
        if (child == 0) {
            // Past the file size limit the process gets SIGXFSZ, which would end the child. With
            // the signal ignored, the write fails with an error instead.
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{64 * 1024, 64 * 1024};
            setrlimit(RLIMIT_FSIZE, &limit);
            QString error;
            // The exit code is inverted: 0 means the save reported failure, so either a crash or a
            // success fails the checks below.
            _exit(saveRichTextFile(path, &doc, &error) ? 1 : 0);
        }
        int status = 0;
        // The parent waits for the child and reads its exit status.
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0); // the save reported failure
        // The old sheet must still hold its bytes after the failed save.
        QCOMPARE(fixtureFile(path), before);
    }

    void sheetsSurviveASave_data()
    {
        QTest::addColumn<QString>("name");
        const QDir dir(QStringLiteral(TEST_FIXTURES_DIR "/rtf"));
        // One data row per fixture file, named after it.
        for (const QString &name : dir.entryList(QDir::Files))
            QTest::newRow(qPrintable(name)) << name;
    }

    // Read, saved and read again, a sheet keeps its text, fonts and list levels; a second save
    // gives the same bytes.
    void sheetsSurviveASave()
    {
        QFETCH(QString, name);
        QTextDocument first;
        // The fixture is read with readRichText, and its result is not checked; the written form
        // must then read without error.
        readRichText(fixture(name), &first);
        const QByteArray saved = RtfWriter::write(&first);
        QTextDocument second;
        QString error;
        QVERIFY2(RtfReader::read(saved, &second, &error), qPrintable(error));
        QCOMPARE(second.toPlainText(), first.toPlainText());
        const QList<QTextBlock> a = blocks(first);
        const QList<QTextBlock> b = blocks(second);
        QCOMPARE(b.size(), a.size());
        for (int i = 0; i < a.size(); ++i) {
            QCOMPARE(bool(b[i].textList()), bool(a[i].textList()));
            if (a[i].textList()) {
                QCOMPARE(b[i].textList()->format().indent(), a[i].textList()->format().indent());
                QCOMPARE(b[i].textList()->format().style(), a[i].textList()->format().style());
            }
            const QList<QTextFragment> fa = fragments(a[i]);
            const QList<QTextFragment> fb = fragments(b[i]);
            QCOMPARE(fb.size(), fa.size());
            // A run without a font of its own is in the document's default font, which the
            // saved sheet names.
            const auto shown = [](const QTextDocument &doc, const QTextFragment &f) {
                const QString name = family(f.charFormat());
                return name.isEmpty() ? doc.defaultFont().family() : name;
            };
            for (int j = 0; j < fa.size(); ++j) {
                if (fa[j].charFormat().isImageFormat()) {
                    const QTextImageFormat ia = fa[j].charFormat().toImageFormat();
                    const QTextImageFormat ib = fb[j].charFormat().toImageFormat();
                    // Pictures must keep their shown size through the save.
                    QCOMPARE(qRound(ib.width()), qRound(ia.width()));
                    QCOMPARE(qRound(ib.height()), qRound(ia.height()));
                }
                QCOMPARE(shown(second, fb[j]), shown(first, fa[j]));
                QCOMPARE(fb[j].charFormat().fontWeight(), fa[j].charFormat().fontWeight());
            }
        }
        // A second write must give exactly the bytes already saved.
        QCOMPARE(RtfWriter::write(&second), saved);
    }

    void runInAFontTheTableLacks_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("families"); // of each character, as read
        const QString times = QStringLiteral("Times");
        const QString sans = QStringLiteral("Sans Serif");
        const QString own = QStringLiteral("Arial"); // the document's own font

        // Without \deff, font 0 is the default, so i shows in Sans Serif, and the unknown \f1
        // leaves e there as well.
        QTest::newRow("undefined number")
            << QByteArray("{\\rtf{\\fonttbl{\\f0Sans Serif}}i\\f1e") << QStringList{sans, sans};
        // \deff7 names no font, so a and c, outside any defined font, show in the document's
        // Arial.
        QTest::newRow("undefined default font")
            << QByteArray("{\\rtf1\\deff7{\\fonttbl{\\f0 Times;}}a\\f0 b\\f3 c}")
            << QStringList{own, times, own};
        // With the default numbered 5 but undefined, a shows in the document's Arial, and b shows
        // in font 0, which is also named Arial.
        QTest::newRow("default font named like the document's")
            << QByteArray("{\\rtf1\\deff5{\\fonttbl{\\f0 Arial;}}a\\f0 b}")
            << QStringList{own, own};
        // \f without a number goes to the default, font 1, Times.
        QTest::newRow("\\f without a number")
            << QByteArray("{\\rtf1\\deff1{\\fonttbl{\\f1 Times;}{\\f2 Courier;}}\\f2 a\\f b}")
            << QStringList{QStringLiteral("Courier"), times};
        // \f-3 selects no font, so a shows in the default font 0, Times.
        QTest::newRow("negative number")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0 Times;}}\\f-3 a\\f0 b}")
            << QStringList{times, times};
        // Font 0 has an empty name, so a shows in the default font 1, Times.
        QTest::newRow("empty name") << QByteArray("{\\rtf1\\deff1{\\fonttbl{\\f0;}{\\f1 Times;}}"
                                                  "\\f0 a\\f1 b}")
                                    << QStringList{times, times};
        // Font 0's name holds nothing but spaces, an escaped byte, a line separator and an object
        // character, so it counts as no name and a shows in Arial.
        QTest::newRow("name of spaces and separators")
            << QByteArray(
                   "{\\rtf1{\\fonttbl{\\f0   \\'3b\\u8232?\\u-4? ;}{\\f1 Arial;}}\\f0 a\\f1 b}")
            << QStringList{own, own};
        // The escaped byte and the object character are dropped from font 0's name, and font 1's
        // trailing space is trimmed, so both read as Times.
        QTest::newRow("name with characters a name cannot keep")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0 Ti\\'3bmes\\u-4?;}{\\f1 Times ;}}\\f0 a\\f1 b}")
            << QStringList{times, times};
        // a comes before the table and b uses font 1 before it is defined; once the table is read,
        // a takes the default, Times, and b takes Courier. The unknown \f4 leaves d in Times.
        QTest::newRow("fonts defined after use")
            << QByteArray("{\\rtf1 a\\f1 b{\\fonttbl{\\f0 Times;}{\\f1 Courier;}}\\f0 c\\f4 d}")
            << QStringList{times, QStringLiteral("Courier"), times, times};
        // Without a font table every run shows in the document's font.
        QTest::newRow("no font table") << QByteArray("{\\rtf1 a\\f2 b}") << QStringList{own, own};
    }

    // Text in a font the table does not define, or defines without a usable name, reads as the
    // font it is saved in: it shows the same after a save and a reopen, and the first save is
    // already the file every later save writes.
    void runInAFontTheTableLacks()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, families);
        RtfTextDocument first;
        // The document's own font is Arial at 10 points, the family the rows call own.
        first.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
        readRichText(data, &first);
        QCOMPARE(shownFamilies(first), families);
        const QByteArray saved = RtfWriter::write(&first);

        RtfTextDocument second;
        second.setDefaultFont(first.defaultFont());
        QString error;
        QVERIFY2(RtfReader::read(saved, &second, &error), qPrintable(error));
        QCOMPARE(shownFamilies(second), families);
        QCOMPARE(RtfWriter::write(&second), saved);
    }

    // What the file places where shows there on screen: tab stops, list items at their own
    // indent, table columns at their widths (a cell's text inset by the row's gap).
    void textStandsWhereTheFilePutsIt_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("atEnd");
        QTest::addColumn<double>("inches");

        // \tx gives tab stops in twips: 2880 and 4320 are 2 and 3 inches.
        const QByteArray tabs = "\\pard\\tx2880\\tx4320 A\\tab B\\tab C\\par ";
        QTest::newRow("first tab stop") << tabs << "B" << false << 2.0;
        QTest::newRow("second tab stop") << tabs << "C" << false << 3.0;
        // \tqr makes the stop right-aligned, so Koniec ends at 3 inches.
        QTest::newRow("right tab stop")
            << QByteArray("\\pard\\tqr\\tx4320 A\\tab Koniec\\par ") << "Koniec" << true << 3.0;
        // The stops are sorted, so the first tab goes to 1440, one inch.
        QTest::newRow("tab stops given out of order")
            << QByteArray("\\pard\\tx4320\\tx1440 A\\tab B\\tab C\\par ") << "B" << false << 1.0;
        // A bullet with the bullet character in font 1 and an indent of 0 inside the \pn group.
        const QByteArray bullet = "{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}";
        // \li720 puts the text at half an inch, with \fi-360 leaving room for the bullet before
        // it.
        QTest::newRow("list paragraph") << "\\pard" + bullet + "\\fi-360\\li720 Punkt\\par "
                                        << "Punkt" << false << 0.5;
        QTest::newRow("list paragraph, second level")
            << "\\pard" + bullet + "\\ilvl1\\fi-360\\li1440 Drugi\\par "
            << "Drugi" << false << 1.0;
        // With no \li or \fi, the item text is expected at 40 pixels, at 96 pixels an inch.
        QTest::newRow("list paragraph without an indent of its own")
            << "\\pard" + bullet + "Zwykly\\par "
            << "Zwykly" << false << 40 / 96.0;
        // \trgaph108 insets the cell text by 108 twips, 0.075 inch. The second column starts at
        // 2880, two inches.
        const QByteArray row = "\\trowd\\trgaph108\\cellx2880\\cellx5760 "
                               "\\pard\\intbl Lewa\\cell Prawa\\cell\\row ";
        QTest::newRow("table, first column") << row << "Lewa" << false << 0.075;
        QTest::newRow("table, second column") << row << "Prawa" << false << 2.075;
        // The second table's first column ends at 1440, so Opis starts at one inch with no gap
        // added; the one-cell row above must not shift it.
        QTest::newRow("table under a row of one cell")
            << QByteArray("\\trowd\\cellx5760\\pard\\intbl Naglowek\\cell\\row "
                          "\\trowd\\cellx1440\\cellx5760\\pard\\intbl Nr\\cell Opis\\cell\\row ")
            << "Opis" << false << 1.0;
        // The tab stop at 720 counts from the cell's left edge at 2880, giving 2.5 inches.
        QTest::newRow("tab stop in a cell")
            << QByteArray("\\trowd\\cellx2880\\cellx5760\\pard\\intbl a\\cell"
                          "\\pard\\intbl\\tx720 b\\tab Tu\\cell\\row ")
            << "Tu" << false << 2.5;
    }
    void textStandsWhereTheFilePutsIt()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, word);
        QFETCH(bool, atEnd);
        QFETCH(double, inches);
        // Arial as font 0 at 10 points, and Symbol as font 1, the font of the bullet rows.
        const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fswiss\\fcharset238 "
                               "Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}\\f0\\fs20 " +
                               body + "}";
        QTextDocument first;
        QString error;
        QVERIFY2(RtfReader::read(rtf, &first, &error), qPrintable(error));
        const double shown = inchesOf(first, word, atEnd);
        // Within a hundredth of an inch.
        QVERIFY2(qAbs(shown - inches) < 0.01,
                 qPrintable(QStringLiteral("%1 in instead of %2 in").arg(shown).arg(inches)));
        // Saved and read again, it stands there still.
        QTextDocument second;
        QVERIFY(RtfReader::read(RtfWriter::write(&first), &second));
        QCOMPARE(inchesOf(second, word, atEnd), shown);
    }

    // A table is read as one: rows and columns at their widths, merged cells, paddings, borders,
    // shading and the cells' formatted text; it is written as ordinary table rows that read back
    // the same.
    void tableKeepsItsCellsThroughASave()
    {
        // trleft-108 with trgaph108 puts the cell text at the margin, so the table reads with left
        // 0 and columns of 1332 + 108 = 1440 and 5652 - 1332 = 4320 twips.
        const QByteArray rtf =
            "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}"
            "{\\colortbl;\\red255\\green0\\blue0;\\red221\\green238\\blue255;}\\f0\\fs20 "
            "\\pard Przed\\par "
            // A header cell over both columns, shaded, with red borders.
            "\\trowd\\trgaph108\\trleft-108\\clbrdrt\\brdrs\\brdrw10\\brdrcf1\\clbrdrl\\brdrs"
            "\\brdrw10\\brdrcf1\\clbrdrb\\brdrs\\brdrw10\\brdrcf1\\clbrdrr\\brdrs\\brdrw10\\brdrcf1"
            "\\clcbpat2\\cellx5652"
            "\\pard\\intbl\\qc{\\b Zagro\\'bfenie}\\cell\\row "
            // A cell merged over two rows, centred vertically.
            "\\trowd\\trgaph108\\trleft-108\\clvmgf\\clvertalc\\clbrdrt\\brdrs\\brdrw10\\cellx1332"
            "\\clbrdrt\\brdrs\\brdrw10\\cellx5652"
            "\\pard\\intbl Ha\\'b3as\\cell\\pard\\intbl Ochronniki {\\i s\\'b3uchu}\\par "
            "drugi akapit\\cell\\row "
            "\\trowd\\trgaph108\\trleft-108\\clvmrg\\cellx1332\\cellx5652"
            "\\pard\\intbl\\cell\\pard\\intbl Przerwy\\cell\\row "
            "\\pard Po\\par }";
        QTextDocument first;
        QString error;
        QVERIFY2(RtfReader::read(rtf, &first, &error), qPrintable(error));
        const QStringList shown = tablesOf(first);
        // The header spans both columns. The merged cell spans two rows with valign 3, centred,
        // and the grid position under it has no line of its own.
        QCOMPARE(shown,
                 QStringList({
                     "table 3x2 [1440 4320] left 0",
                     "0,0 1x2 pad 108/108/0/0 borders 10/10/10/10 #ff0000 shade #ddeeff valign 0 "
                     "\"Zagrożenie\"",
                     "1,0 2x1 pad 108/108/0/0 borders 10/0/0/0 #000000 shade none valign 3 "
                     "\"Hałas\"",
                     "1,1 1x1 pad 108/108/0/0 borders 10/0/0/0 #000000 shade none valign 0 "
                     "\"Ochronniki słuchu\ndrugi akapit\"",
                     "2,1 1x1 pad 108/108/0/0 borders 0/0/0/0 #000000 shade none valign 0 "
                     "\"Przerwy\"",
                 }));
        QCOMPARE(first.toPlainText(),
                 QStringLiteral("Przed\nZagrożenie\nHałas\nOchronniki słuchu\ndrugi akapit\n"
                                "Przerwy\nPo"));
        // The cells' text keeps its formatting.
        const QTextBlock header = first.findBlock(first.toPlainText().indexOf("Zagro"));
        QCOMPARE(header.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(fragments(header).value(0).charFormat().fontWeight(), int(QFont::Bold));

        const QByteArray saved = RtfWriter::write(&first);
        // The saved sheet uses the usual row keywords, with edges at 1440 and 5760 measured from
        // the margin instead of the input's 1332 and 5652.
        for (const char *word :
             {"\\trowd", "\\trgaph108", "\\cellx1440", "\\cellx5760", "\\clvmgf", "\\clvmrg",
              "\\clvertalc", "\\clcbpat", "\\brdrcf", "\\intbl", "\\cell", "\\row"})
            QVERIFY2(saved.contains(word), word);
        QTextDocument second;
        QVERIFY2(RtfReader::read(saved, &second, &error), qPrintable(error));
        QCOMPARE(tablesOf(second), shown);
        QCOMPARE(second.toPlainText(), first.toPlainText());
        QCOMPARE(RtfWriter::write(&second), saved);
    }

    // A table stands where its indent puts it, its columns as wide as the file makes them,
    // whatever the indent; what the writer writes reads back as it was read, so saving again and
    // again gives the same bytes.
    void indentedTablesReadBackAsWritten_data()
    {
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<QStringList>("table"); // the first line of tablesOf, each save

        // trleft810 with cellx3000 gives a first column 3000 - 810 = 2190 twips wide.
        QTest::newRow("indented") << QByteArray(
                                         "\\trowd\\trleft810\\cellx3000\\cellx6000\\cellx9000"
                                         "\\pard\\intbl a\\cell b\\cell c\\cell\\row ")
                                  << QStringList{"table 1x3 [2190 3000 3000] left 810"};
        // With trleft1440, the first column is 2880 - 1440 = 1440 and the second 5760 - 2880 =
        // 2880; the gap changes neither.
        QTest::newRow("indented, with a gap")
            << QByteArray("\\trowd\\trgaph108\\trleft1440\\cellx2880\\cellx5760"
                          "\\pard\\intbl a\\cell b\\cell\\row "
                          "\\trowd\\trgaph108\\trleft1440\\cellx2880\\cellx5760"
                          "\\pard\\intbl c\\cell d\\cell\\row ")
            << QStringList{"table 2x2 [1440 2880] left 1440"};
        // With no \trleft, the first column runs from 0 to 2000.
        QTest::newRow("at the margin") << QByteArray("\\trowd\\trgaph108\\cellx2000\\cellx4000"
                                                     "\\pard\\intbl a\\cell b\\cell\\row ")
                                       << QStringList{"table 1x2 [2000 2000] left 0"};
        // An indent of -108 with a gap of 108 reads as left 0.
        QTest::newRow("left of the margin")
            << QByteArray("\\trowd\\trgaph108\\trleft-108\\cellx1332\\cellx5652"
                          "\\pard\\intbl a\\cell b\\cell\\row ")
            << QStringList{"table 1x2 [1440 4320] left 0"};
        // Centring keeps the indent of 500 and the widths of 1000.
        QTest::newRow("centred and indented")
            << QByteArray("\\trowd\\trqc\\trleft500\\cellx1500\\cellx2500"
                          "\\pard\\intbl a\\cell b\\cell\\row ")
            << QStringList{"table 1x2 [1000 1000] left 500"};
        // The widest row the reader takes, at the largest indent. The expected line gives each of
        // its columns as 31680 twips.
        QByteArray widest = "\\trowd\\trleft31680";
        for (int k = 1; k <= RtfReader::MaxColumns; ++k)
            widest += "\\cellx" + QByteArray::number(31680 + k * RtfReader::MaxCellTwips);
        widest += "\\pard\\intbl a\\cell\\row ";
        QTest::newRow("the widest row at the largest indent")
            << widest
            << QStringList{"table 1x63 [" +
                           QStringList(RtfReader::MaxColumns, QStringLiteral("31680"))
                               .join(QLatin1Char(' ')) +
                           "] left 31680"};
    }
    void indentedTablesReadBackAsWritten()
    {
        QFETCH(QByteArray, rows);
        QFETCH(QStringList, table);
        QTextDocument doc;
        QString error;
        QVERIFY2(
            RtfReader::read("{\\rtf1\\ansi\\ansicpg1250 " + rows + "\\pard\\par}", &doc, &error),
            qPrintable(error));
        const QStringList read = tablesOf(doc);
        // Only the first line, the table's shape and widths, is compared with the row's
        // expectation; the cells are compared between saves.
        QCOMPARE(read.value(0), table.value(0));
        QByteArray saved = RtfWriter::write(&doc);
        // Three more rounds, each of which must read back the same tables and write the same
        // bytes.
        for (int save = 1; save <= 3; ++save) {
            QTextDocument again;
            QVERIFY2(RtfReader::read(saved, &again, &error), qPrintable(error));
            QCOMPARE(tablesOf(again), read);
            const QByteArray next = RtfWriter::write(&again);
            QCOMPARE(next, saved);
            saved = next;
        }
    }

    // A background that shows nothing (a word processor gives one to every paragraph, run and
    // cell that has none) is written as none, never as a black one; a translucent colour is
    // written as it shows over the white sheet, and a colour the page really shows is kept.
    void backgroundsAreWrittenAsTheyShow_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("written"); // found in the saved sheet
        QTest::addColumn<QStringList>("absent");  // not found there
        QTest::addColumn<QStringList>("read");    // backgrounds of the runs and cells read back

        // Transparent backgrounds must produce no highlight, no cell shading and not even a colour
        // table.
        QTest::newRow("transparent paragraph and run")
            << QStringLiteral("<p style=\"background: transparent\">tekst <span "
                              "style=\"background: transparent\">wyróżniony</span></p>")
            << QStringList() << QStringList{"\\highlight", "\\cb", "\\colortbl"}
            << QStringList{"run none"};
        // The grey cell is written as shading with colour 1, and its run reads back in the same
        // grey. The transparent cell's text gets no highlight, and black never enters the colour
        // table.
        QTest::newRow("transparent and shaded cells")
            << QStringLiteral("<table><tr><td style=\"background: transparent\"><p "
                              "style=\"background: transparent\">a</p></td><td "
                              "bgcolor=\"#dddddd\">b</td></tr></table>")
            << QStringList{"\\clcbpat1\\cellx", "\\red221\\green221\\blue221;}"}
            << QStringList{"\\highlight1 a", "\\red0\\green0\\blue0"}
            << QStringList{"cell none", "run none", "cell #dddddd", "run #dddddd"};
        // A transparent border writes no border at all.
        QTest::newRow("transparent border")
            << QStringLiteral("<table style=\"border-collapse: collapse\"><tr><td "
                              "style=\"border: 1px solid transparent\">a</td></tr></table>")
            << QStringList() << QStringList{"\\clbrdr", "\\brdrcf"}
            << QStringList{"cell none", "run none"};
        // A visible yellow is kept as highlight colour 1.
        QTest::newRow("a colour the page shows")
            << QStringLiteral("<p><span style=\"background-color: #ffff00\">żółte</span></p>")
            << QStringList{"\\highlight1", "\\red255\\green255\\blue0;"} << QStringList()
            << QStringList{"run #ffff00"};
    }
    void backgroundsAreWrittenAsTheyShow()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, written);
        QFETCH(QStringList, absent);
        QFETCH(QStringList, read);
        QTextDocument source;
        source.setHtml(html);
        const QByteArray rtf = RtfWriter::write(&source);
        // Each written word must appear and each absent one must not; the messages print the whole
        // sheet.
        for (const QString &word : written)
            QVERIFY2(rtf.contains(word.toLatin1()), qPrintable(word + " not in " + rtf));
        for (const QString &word : absent)
            QVERIFY2(!rtf.contains(word.toLatin1()), qPrintable(word + " in " + rtf));
        QTextDocument back;
        QVERIFY(RtfReader::read(rtf, &back));
        QCOMPARE(backgroundsOf(back), read);
    }

    // A pasted page loses the backgrounds that paint nothing, wherever its styles give them, and
    // keeps everything else: other backgrounds, and its text.
    void pagesLoseTheirTransparentBackgrounds_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("kept");
        // Transparent background declarations are removed whatever their case, with the spacing
        // around them left as it was.
        QTest::newRow("style sheet")
            << "<style>p { margin: 0; background: transparent }\ntd p { background: "
               "TRANSPARENT; widows: 0 }</style><p>a</p>"
            << "<style>p { margin: 0; }\ntd p {  widows: 0 }</style><p>a</p>";
        // An rgba colour with alpha 0 is removed even with !important, leaving an empty style
        // attribute.
        QTest::newRow("style attributes")
            << "<td style=\"background: transparent; border: 1px solid #000\"><span "
               "style='background-color:rgba(255, 0, 0, 0.0) !important'>x</span></td>"
            << "<td style=\" border: 1px solid #000\"><span style=''>x</span></td>";
        // bgcolor=transparent is removed, quoted or not, while a real colour stays.
        QTest::newRow("background colour attribute")
            << "<td bgcolor=\"transparent\">a</td><td bgcolor=transparent>b</td><td "
               "bgcolor=\"#dddddd\">c</td>"
            << "<td >a</td><td >b</td><td bgcolor=\"#dddddd\">c</td>";
        // A background with an image, a translucent colour, and text that merely reads like a
        // declaration must all stay as they are.
        const QString shown = "<p style=\"background: #ff0; background-color: rgba(0,0,0,0.5); "
                              "background: transparent url(tlo.png)\">background: transparent;"
                              "</p><p>style=\"background: transparent\"</p>";
        QTest::newRow("backgrounds that show, and text") << shown << shown;
        // Tags and style elements that never close are read once, not once for each.
        const QString open = QStringLiteral("<a style=\"").repeated(100'000) +
                             QStringLiteral("<style>").repeated(100'000);
        // Only the declaration inside the last style element goes; the unclosed openings stay as
        // written.
        QTest::newRow("unclosed tags") << open + "p{background:transparent}" << open + "p{}";
    }
    void pagesLoseTheirTransparentBackgrounds()
    {
        QFETCH(QString, html);
        QFETCH(QString, kept);
        QCOMPARE(withoutTransparentBackgrounds(html), kept);
    }

    // A translucent colour goes out as it shows over white; one that shows nothing goes out as
    // no colour, text in it as text in the automatic colour.
    void translucentColoursAreWrittenAsTheyShow()
    {
        QTextDocument doc;
        QTextCursor c(&doc);
        QTextCharFormat half;
        // Red at alpha 128 over white gives 255, 255 - 128 = 127 and 127.
        half.setBackground(QColor(255, 0, 0, 128));
        // Fully transparent blue text must write no \cf, so it keeps the automatic colour.
        half.setForeground(QColor(0, 0, 255, 0));
        c.insertText(QStringLiteral("pół"), half);
        const QByteArray rtf = RtfWriter::write(&doc);
        QVERIFY2(rtf.contains("{\\colortbl ;\\red255\\green127\\blue127;}"), rtf.constData());
        QVERIFY(rtf.contains("\\highlight1"));
        QVERIFY(!rtf.contains("\\cf"));
    }

    // The numbers a list shows are the numbers the sheet stores and shows again when read: an
    // item after a sub-list of its own numbers on, two lists number each from 1, and a sheet
    // keeps the numbers its file shows.
    void listNumbersReadBackAsStored_data()
    {
        QTest::addColumn<QByteArray>("source"); // a web page, or rich text
        QTest::addColumn<QStringList>("numbers");

        // The outer items number 1 to 3 around their bullet sub-lists.
        QTest::newRow("items with sub-lists")
            << QByteArray("<ol><li>a<ul><li>x</li></ul></li><li>b<ul><li>y</li><li>z</li></ul>"
                          "</li><li>c</li></ol>")
            << QStringList{"1.", "•", "2.", "•", "•", "3."};
        // The numbered sub-lists restart at a under each item.
        QTest::newRow("numbered sub-lists")
            << QByteArray("<ol><li>a<ol type=\"a\"><li>x</li><li>y</li></ol></li><li>b<ol "
                          "type=\"a\"><li>z</li></ol></li></ol>")
            << QStringList{"1.", "a.", "b.", "2.", "a."};
        // A paragraph between two lists, so the second list starts again at 1.
        QTest::newRow("two lists") << QByteArray("<ol><li>a</li><li>b</li></ol><p>tekst</p><ol>"
                                                 "<li>c</li></ol>")
                                   << QStringList{"1.", "2.", "", "1."};

        const QByteArray head = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fnil\\fcharset238 "
                                "Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}";
        // Builds an older-style numbered paragraph: pntext holds the number the file shows, and
        // the pn group a decimal level starting at 1.
        const auto number = [](const char *shown, const char *text) {
            return QByteArray("\\pard{\\pntext\\f0 ") + shown +
                   "\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec{\\pntxta.}}"
                   "\\fi-360\\li360 " +
                   text + "\\par ";
        };
        // A bullet paragraph at the second level.
        const QByteArray bullet = "\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1"
                                  "\\pnindent0{\\pntxtb\\'b7}}\\ilvl1\\fi-360\\li1080 x\\par ";
        QTest::newRow("older sheet") << head + number("1.", "a") + bullet + number("2.", "b") +
                                            bullet + number("3.", "c") + "}"
                                     << QStringList{"1.", "•", "2.", "•", "3."};
        QTest::newRow("a paragraph within a list")
            << head + number("1.", "a") + "\\pard\\li360 dalej\\par " + number("2.", "b") + "}"
            << QStringList{"1.", "", "2."};
        QTest::newRow("two lists after each other")
            << head + number("1.", "a") + number("2.", "b") + number("1.", "c") + "}"
            << QStringList{"1.", "2.", "1."};
        // The numbers the file shows win over counting: three separate 1. stay three.
        QTest::newRow("sheet that shows 1. three times")
            << head + number("1.", "a") + bullet + number("1.", "b") + bullet + number("1.", "c") +
                   "}"
            << QStringList{"1.", "•", "1.", "•", "1."};
        // Without pntext the numbers are counted, and the plain paragraph c between them ends the
        // first list.
        QTest::newRow("numbers without their text")
            << head + "\\pard{\\*\\pn\\pnlvlbody\\pndec}a\\par\\pard{\\*\\pn\\pnlvlbody\\pndec}b"
                      "\\par\\pard c\\par\\pard{\\*\\pn\\pnlvlbody\\pndec}d\\par}"
            << QStringList{"1.", "2.", "", "1."};
    }
    void listNumbersReadBackAsStored()
    {
        QFETCH(QByteArray, source);
        QFETCH(QStringList, numbers);
        QTextDocument first;
        // RTF is read by RtfReader, anything else as HTML by Qt.
        if (RtfReader::isRtf(source))
            QVERIFY(RtfReader::read(source, &first));
        else
            first.setHtml(QString::fromUtf8(source));
        QCOMPARE(shownNumbers(first), numbers);
        QByteArray saved = RtfWriter::write(&first);
        for (int save = 1; save <= 3; ++save) {
            QTextDocument again;
            QVERIFY(RtfReader::read(saved, &again));
            QCOMPARE(shownNumbers(again), numbers);
            const QByteArray next = RtfWriter::write(&again);
            // A sheet read is saved as it was read; a web page, from its second save.
            if (save > 1 || RtfReader::isRtf(source))
                QCOMPARE(next, saved);
            saved = next;
        }
    }

    // Character formats a paste brings: raised and lowered text, half-point sizes, and sizes a
    // web page gives in pixels or in steps, which go out as the size they show in.
    void characterFormatsSurvive_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("vertical"); // QTextCharFormat::VerticalAlignment of "x"
        QTest::addColumn<double>("points");
        // The rows expect 12 points unless they set a size. A vertical of 1 is superscript and 2
        // is subscript.
        QTest::newRow("superscript") << QByteArray("a{\\super x}") << 1 << 12.0;
        QTest::newRow("subscript") << QByteArray("a{\\sub x}") << 2 << 12.0;
        QTest::newRow("back to normal") << QByteArray("{\\super a\\nosupersub x}") << 0 << 12.0;
        QTest::newRow("raised") << QByteArray("a{\\up6 x}") << 1 << 12.0;
        QTest::newRow("lowered") << QByteArray("a{\\dn6 x}") << 2 << 12.0;
        // \fs counts half points, so 27 is 13.5.
        QTest::newRow("half points") << QByteArray("a{\\fs27 x}") << 0 << 13.5;
    }
    void characterFormatsSurvive()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, vertical);
        QFETCH(double, points);
        QTextDocument first;
        QVERIFY(RtfReader::read("{\\rtf1\\ansi " + body + "}", &first));
        QTextDocument second;
        QVERIFY(RtfReader::read(RtfWriter::write(&first), &second));
        for (const QTextDocument *doc : {&first, &second}) {
            QTextCursor x(const_cast<QTextDocument *>(doc));
            // With the cursor just after x, charFormat gives x's own format.
            x.setPosition(doc->toPlainText().indexOf(QLatin1Char('x')) + 1);
            QCOMPARE(int(x.charFormat().verticalAlignment()), vertical);
            QCOMPARE(x.charFormat().fontPointSize(), points);
        }
    }

    void sizesGoOutAsShown()
    {
        QTextDocument doc;
        doc.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
        QTextCursor c(&doc);
        QTextCharFormat pixels;
        // 18 pixels at 96 pixels an inch are 13.5 points, written as \fs27.
        pixels.setProperty(QTextFormat::FontPixelSize, 18);
        c.insertText(QStringLiteral("a"), pixels);
        QTextCharFormat step; // as a web page's <font size=5>: the document's size, larger
        // On a 10-point document, adjustment 2 is expected to go out as 15 points, \fs30.
        step.setProperty(QTextFormat::FontSizeAdjustment, 2);
        c.insertText(QStringLiteral("b"), step);
        // A run without a size goes out in the document's 10 points, \fs20.
        c.insertText(QStringLiteral("c"), QTextCharFormat());
        const QByteArray rtf = RtfWriter::write(&doc);
        QVERIFY(rtf.contains("\\fs27 a}"));
        QVERIFY(rtf.contains("\\fs30 b}"));
        QVERIFY(rtf.contains("\\fs20 c}"));
    }

    // Hostile tables: cells and rows beyond what a sheet may hold. What is read stays within the
    // limits, is saved, and reads back whole under the same limits.
    void hostileTablesStayWithinLimits_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("paragraphs"); // the limits
        QTest::addColumn<int>("cells");
        QTest::addColumn<int>("columns"); // of the first table
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("error");

        const int many = RtfReader::MaxParagraphs;
        const int grid = int(RtfReader::MaxTableCells);
        // A row of 1000 cells with edges every 20 twips must read as MaxColumns columns in one
        // row, without error.
        QByteArray wide = "{\\rtf1\\trowd";
        for (int i = 1; i <= 1000; ++i)
            wide += "\\cellx" + QByteArray::number(i * 20);
        wide += "\\pard\\intbl";
        for (int i = 0; i < 1000; ++i)
            wide += "x\\cell ";
        QTest::newRow("a thousand cells in a row")
            << wide + "\\row}" << many << grid << RtfReader::MaxColumns << 1 << QString();

        // 100 rows of 63 empty cells each.
        QByteArray empty = "{\\rtf1";
        for (int i = 0; i < 100; ++i) {
            empty += "\\trowd";
            for (int k = 1; k <= 63; ++k)
                empty += "\\cellx" + QByteArray::number(k * 100);
            empty += "\\pard\\intbl\\cell\\row ";
        }
        // A cell limit of 630 allows 630 / 63 = 10 rows.
        QTest::newRow("rows of defined empty cells, beyond the cells")
            << empty + "}" << many << 630 << 63 << 10 << QStringLiteral("too many table cells");
        // Each empty cell is a paragraph: 3 rows take 189 of the 200, and a fourth row would need
        // 252.
        QTest::newRow("rows of defined empty cells, beyond the paragraphs")
            << empty + "}" << 200 << grid << 63 << 3 << QStringLiteral("too many paragraphs");

        // Row i puts its inner edge at 100 + i, so every row adds a column edge.
        QByteArray columns = "{\\rtf1";
        for (int i = 0; i < 100; ++i)
            columns += "\\trowd\\cellx" + QByteArray::number(100 + i) +
                       "\\cellx6000"
                       "\\pard\\intbl a\\cell b\\cell\\row ";
        // After 62 rows, the edges 100 to 161 and 6000 make 63 columns. The expected 62 rows stop
        // where one more edge would pass that, and no error is reported.
        QTest::newRow("each row its own column edge")
            << columns + "}" << many << grid << 63 << 62 << QString();

        // The first row starts a vertical merge and the other 49 continue it.
        QByteArray merged = "{\\rtf1";
        for (int i = 0; i < 50; ++i)
            merged += QByteArray(i == 0 ? "\\trowd\\clvmgf" : "\\trowd\\clvmrg") +
                      "\\cellx1000\\cellx2000\\pard\\intbl " + (i == 0 ? "a" : "") +
                      "\\cell b\\cell\\row ";
        QTest::newRow("a cell merged down fifty rows")
            << merged + "}" << many << grid << 2 << 50 << QString();
        QTest::newRow("merged cells at the paragraph limit")
            << merged + "}" << 60 << grid << 2 << 29 << QStringLiteral("too many paragraphs");

        // The outer table must read as one row and one column.
        QTest::newRow("nested tables")
            << QByteArray("{\\rtf1\\trowd\\cellx3000\\pard\\intbl\\itap2 a\\nestcell b\\nestcell"
                          "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}"
                          "{\\nonesttables\\par}\\itap1 c\\cell\\row}")
            << many << grid << 1 << 1 << QString();
        // Stray \row and \cell without a row definition must not break the reading; the first
        // table found has two columns and one row.
        QTest::newRow("cells without a row, and rows without cells")
            << QByteArray("{\\rtf1\\row\\row a\\cell\\cell\\pard b\\par\\trowd\\row c\\cell}")
            << many << grid << 2 << 1 << QString();
    }
    void hostileTablesStayWithinLimits()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, paragraphs);
        QFETCH(int, cells);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(QString, error);
        RtfLimits limits;
        limits.paragraphs = paragraphs;
        limits.tableCells = cells;
        QTextDocument doc;
        QString why;
        QCOMPARE(RtfReader::read(data, &doc, &why, limits), error.isEmpty());
        QCOMPARE(why, error);
        QTextTable *table = nullptr;
        // The first table among the top-level frames.
        for (QTextFrame *frame : doc.rootFrame()->childFrames())
            if (!table)
                table = qobject_cast<QTextTable *>(frame);
        QVERIFY(table);
        QCOMPARE(table->columns(), columns);
        QCOMPARE(table->rows(), rows);
        // What was read must itself pass the limit check.
        QVERIFY2(richTextWithinLimits(&doc, &why, limits), qPrintable(why));

        QTextDocument again;
        QVERIFY2(RtfReader::read(RtfWriter::write(&doc), &again, &why, limits), qPrintable(why));
        QCOMPARE(again.toPlainText(), doc.toPlainText());
        QCOMPARE(tablesOf(again), tablesOf(doc));
    }

    void fontNamesAndListLevelsSurvive()
    {
        QTextDocument doc;
        // The fixture's first paragraph starts with a run in Symbol and then one in a
        // Cyrillic-named font.
        QVERIFY(RtfReader::read(fixture(QStringLiteral("fonts.rtf")), &doc));
        QStringList families;
        for (const QTextFragment &f : fragments(doc.begin()))
            families << family(f.charFormat());
        QCOMPARE(families.value(0), QStringLiteral("Symbol"));
        QCOMPARE(families.value(1), QStringLiteral("Шрифт"));
        QTextDocument back;
        QVERIFY(RtfReader::read(RtfWriter::write(&doc), &back));
        families.clear();
        for (const QTextFragment &f : fragments(back.begin()))
            families << family(f.charFormat());
        QCOMPARE(families.value(0), QStringLiteral("Symbol"));
        QCOMPARE(families.value(1), QStringLiteral("Шрифт"));

        QTextDocument lists;
        QTextCursor c(&lists);
        QTextListFormat deep;
        deep.setStyle(QTextListFormat::ListDecimal);
        // Indent 3 is the third level, written as \ilvl2 because levels count from zero.
        deep.setIndent(3);
        c.insertText(QStringLiteral("zwykły"));
        c.insertBlock();
        c.createList(deep);
        c.insertText(QStringLiteral("trzeci poziom"));
        const QByteArray rtf = RtfWriter::write(&lists);
        QVERIFY(rtf.contains("\\ilvl2"));
        QTextDocument read;
        QVERIFY(RtfReader::read(rtf, &read));
        const QTextBlock item = read.begin().next();
        QVERIFY(item.textList());
        QCOMPARE(item.textList()->format().indent(), 3);
        QCOMPARE(item.textList()->format().style(), QTextListFormat::ListDecimal);
    }

    void damageIsReported()
    {
        QTextDocument doc;
        QString error;
        // An unclosed group fails but keeps the text it read.
        QVERIFY(!RtfReader::read("{\\rtf1 abc", &doc, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(doc.toPlainText(), QStringLiteral("abc"));
        // Text without an RTF header is refused and leaves the document empty, clearing the abc
        // read just before.
        QVERIFY(!RtfReader::read("plain text", &doc, &error));
        QVERIFY(doc.isEmpty());
    }

    void plainTextFileIsAccepted()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Standard.cha"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Windows-1250 bytes and a CRLF line end, as found in a plain-text sheet.
        file.write("Linia pierwsza \xB9\xE6\r\ndruga");
        file.close();
        QTextDocument doc;
        QVERIFY(loadRichTextFile(path, &doc));
        QCOMPARE(doc.toPlainText(), QStringLiteral("Linia pierwsza ąć\ndruga"));
        // CRLF ends one line, not two, so there are exactly two paragraphs.
        QCOMPARE(doc.blockCount(), 2);
        // Plain text has no fonts of its own: it shows in the document's font.
        QVERIFY(
            !fragments(doc.begin()).value(0).charFormat().hasProperty(QTextFormat::FontPointSize));

        // A missing file fails to load.
        QVERIFY(!loadRichTextFile(dir.filePath(QStringLiteral("missing.cha")), &doc));
    }

    void saveIsWholeOrNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Standard.cha"));
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("Łąka"));
        QVERIFY(saveRichTextFile(path, &doc));
        QTextDocument back;
        QVERIFY(loadRichTextFile(path, &back));
        QCOMPARE(back.toPlainText(), QStringLiteral("Łąka"));

        QString error;
        // A path in a folder that does not exist fails, with a message.
        QVERIFY(!saveRichTextFile(dir.filePath(QStringLiteral("gone/Standard.cha")), &doc, &error));
        QVERIFY(!error.isEmpty());
    }

    void documentLoadsNoOutsideResource()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("outside.png"));
        QVERIFY(testPicture().save(path, "PNG"));
        // An RtfTextDocument must not load images by file path, whether absolute or relative.
        RtfTextDocument safe;
        safe.setHtml(QStringLiteral("<p>a<img src=\"%1\"><img src=\"outside.png\"></p>")
                         .arg(QUrl::fromLocalFile(path).toString()));
        QVERIFY(!safe.resource(QTextDocument::ImageResource, QUrl::fromLocalFile(path)).isValid());
        QVERIFY(!safe.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("outside.png")))
                     .isValid());
        // Our own picture names never point outside, even in a plain QTextDocument.
        QTextDocument plain;
        // A freshly made picture name resolves to no bytes in a plain QTextDocument.
        QVERIFY(!RtfPicture::jpegBytes(&plain, RtfPicture::newResourceName()).size());
    }

private:
    // The file's bytes, or empty when it cannot be opened.
    static QByteArray fixtureFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QByteArray pngOf(const QImage &image)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    static QByteArray pngHeader(quint32 width, quint32 height)
    {
        // The PNG signature and the start of an IHDR chunk; width and height follow, big-endian.
        QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        for (quint32 v : {width, height})
            for (int shift = 24; shift >= 0; shift -= 8)
                png.append(char((v >> shift) & 0xFF));
        png.append("\x08\x02\x00\x00\x00", 5);
        png.append("\0\0\0\0", 4); // checksum, wrong on purpose
        return png;
    }

    static QByteArray jpegWithSize(int width, int height)
    {
        // Works like withStatedSize in the JPEG tests, but without checking that the frame marker
        // was found.
        QByteArray jpeg = jpegOf(testPicture());
        const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
        jpeg[sof + 5] = char(height >> 8);
        jpeg[sof + 6] = char(height & 0xFF);
        jpeg[sof + 7] = char(width >> 8);
        jpeg[sof + 8] = char(width & 0xFF);
        return jpeg;
    }

    static QByteArray dibHeader(qint32 width, qint32 height)
    {
        // A 40-byte bitmap info header holding its size, width, height, one plane and 24 bits a
        // pixel, all little-endian, followed by 64 filler bytes as pixel data.
        QByteArray dib(40, '\0');
        auto put = [&dib](int at, quint32 v, int bytes) {
            for (int i = 0; i < bytes; ++i)
                dib[at + i] = char((v >> (8 * i)) & 0xFF);
        };
        put(0, 40, 4);
        put(4, quint32(width), 4);
        put(8, quint32(height), 4);
        put(12, 1, 2);
        put(14, 24, 2);
        return dib + QByteArray(64, '\x7f');
    }
};

QTEST_MAIN(TestRtf)
#include "tst_rtf.moc"
