#include "EditorRichEdit.h"
#include "FreshFonts.h"
#include "ModalWindows.h"
#include "VelmorControlCode.h"
#include "VelmorFont.h"
#include "VelmorPagePreparation.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

namespace
{

// A sheet made on Windows: Arial and Times New Roman, neither of which this machine has.
// "Ala ma kota" is plain Arial 10; in "Pies i kot", "Pies" is bold and "kot" Times New Roman 12.
const QByteArray WindowsSheet =
    "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}"
    "{\\f1\\froman\\fcharset238 Times New Roman;}}"
    "\\pard\\f0\\fs20 Ala ma kota\\par \\pard{\\b Pies} i {\\f1\\fs24 kot}\\par }";

// Where the words begin: "Ala", "ma", "Pies", " i ", "kot".
constexpr int Ala = 0, Ma = 4, Pies = 12, And = 16, Kot = 19;

// The parts of Qt's font dialog: each of its lists with the line edit above it.
struct FontDialogParts {
    QListView *familyList = nullptr, *styleList = nullptr, *sizeList = nullptr;
    QLineEdit *familyEdit = nullptr, *styleEdit = nullptr, *sizeEdit = nullptr;
    QCheckBox *underline = nullptr;
    QDialogButtonBox *buttons = nullptr;

    explicit FontDialogParts(QWidget *dialog)
    {
        // The lists tell apart by what they hold; the family and style edits hand their focus
        // to their lists, the size edit takes sizes alone.
        for (QListView *list : dialog->findChildren<QListView *>()) {
            const QStringList rows = texts(list);
            if (rows.contains(QStringLiteral("Liberation Serif")))
                familyList = list;
            else if (!rows.isEmpty() && rows.first().toInt() > 0)
                sizeList = list;
            else
                styleList = list;
        }
        for (QLineEdit *edit : dialog->findChildren<QLineEdit *>()) {
            if (edit->focusProxy() && edit->focusProxy() == familyList)
                familyEdit = edit;
            else if (edit->focusProxy() && edit->focusProxy() == styleList)
                styleEdit = edit;
            else if (edit->validator())
                sizeEdit = edit;
        }
        const QString underlineText = QFontDialog::tr("&Underline");
        for (QCheckBox *box : dialog->findChildren<QCheckBox *>())
            if (box->text() == underlineText)
                underline = box;
        buttons = dialog->findChild<QDialogButtonBox *>();
    }

    bool complete() const
    {
        return familyList && styleList && sizeList && familyEdit && styleEdit && sizeEdit &&
               underline && buttons;
    }

    static QStringList texts(QListView *list)
    {
        QStringList rows;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            rows << list->model()->index(row, 0).data().toString();
        return rows;
    }

    // Clicks a list's item as the user does.
    static bool pick(QListView *list, const QString &text)
    {
        const int row = texts(list).indexOf(text);
        if (row < 0)
            return false;
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        return list->currentIndex() == index;
    }
};

// A character's font as "family size[ bold][ italic][ underline]".
QString fontAt(QTextDocument *doc, int at)
{
    QTextCursor cursor(doc);
    cursor.setPosition(at + 1);
    const QTextCharFormat f = cursor.charFormat();
    QString text = f.fontFamilies().toStringList().value(0) + QLatin1Char(' ') +
                   QString::number(f.fontPointSize());
    if (f.fontWeight() >= QFont::DemiBold)
        text += QStringLiteral(" bold");
    if (f.fontItalic())
        text += QStringLiteral(" italic");
    if (f.fontUnderline())
        text += QStringLiteral(" underline");
    return text;
}

QStringList runFonts(QTextDocument *doc)
{
    return {fontAt(doc, Ala), fontAt(doc, Ma), fontAt(doc, Pies), fontAt(doc, And),
            fontAt(doc, Kot)};
}

// The sheet's runs of text in order, each as fontAt describes it; pictures are left out.
QStringList textRuns(QTextDocument *doc)
{
    QStringList runs;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat())
                continue;
            const QString font = fontAt(doc, fragment.position());
            if (runs.isEmpty() || runs.last() != font)
                runs << font;
        }
    }
    return runs;
}

// A small grey picture as a sheet made on Windows carries it.
QByteArray pictureRtf()
{
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::darkGray);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "{\\pict\\pngblip\\picw8\\pich4\\picwgoal480\\pichgoal240 " + png.toHex() + "}";
}

QByteArray savedSheet(VelmorPagePreparation &page, const QString &folder)
{
    if (!page.SaveSheet(folder))
        return {};
    QFile file(VelmorPagePreparation::SheetFile(folder));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void select(TEditorRichEdit *edit, int from, int to)
{
    QTextCursor cursor(edit->document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}

} // namespace

// The font tool on a machine with only the Liberation faces: the dialog opens on the text's own
// font, and confirming it changes only what the user changed there.
class TestSheetFont : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        SetUpVelmorApplication();
        const QStringList families = QFontDatabase::families();
        QVERIFY(families.contains(QStringLiteral("Liberation Sans")));
        QVERIFY(!families.contains(QStringLiteral("Arial")));
        QVERIFY(!families.contains(QStringLiteral("Times New Roman")));
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        ResetProgramState();
        vc().EditorMode = emCorectStandard;
    }

    void dialogShowsTheTextsOwnFont_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("shown"); // family edit, family list, style, size
        const QString sans = QStringLiteral("Liberation Sans");
        QTest::newRow("plain word at the caret")
            << 5 << 5 << QStringList{"Arial", sans, "Regular", "10"};
        QTest::newRow("plain selection")
            << Ala << 11 << QStringList{"Arial", sans, "Regular", "10"};
        QTest::newRow("bold word")
            << Pies + 1 << Pies + 1 << QStringList{"Arial", sans, "Bold", "10"};
        QTest::newRow("other family and size")
            << Kot << Kot + 3
            << QStringList{"Times New Roman", "Liberation Serif", "Regular", "12"};
    }
    void dialogShowsTheTextsOwnFont()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, shown);
        VelmorPagePreparation page;
        QVERIFY(page.SetSheet(WindowsSheet));
        select(page.EditorRichEdit, from, to);
        QStringList seen;
        bool complete = false;
        onNextModal([&](QWidget *dialog) {
            const FontDialogParts parts(dialog);
            complete = parts.complete();
            if (complete)
                seen = QStringList{parts.familyEdit->text(),
                                   parts.familyList->currentIndex().data().toString(),
                                   parts.styleEdit->text(), parts.sizeEdit->text()};
            if (complete && parts.styleList->currentIndex().isValid())
                seen << parts.styleList->currentIndex().data().toString();
            dialog->close();
        });
        page.EditorFontToolButton->trigger();
        QVERIFY(complete);
        // The style list's own item is chosen, not merely written in the edit.
        QCOMPARE(seen, shown + QStringList{shown.at(2)});
    }

    // What the user picks or types in a field applies to the whole selection, even when it is the
    // value the field showed; the fields left alone stay as each run has them. The dialog opens
    // on the first run of text, at its own size.
    void pickedValueApplies_data()
    {
        QTest::addColumn<QByteArray>("body");   // the sheet's one paragraph, all of it selected
        QTest::addColumn<QStringList>("shown"); // family edit, family list, style, size
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QStringList>("runs");
        const QStringList arial12{"Arial", "Liberation Sans", "Regular", "12"};
        const QByteArray sizes9To16 =
            "\\f0\\fs24 a\\fs18 b\\fs20 c\\fs22 d\\fs26 e\\fs28 f\\fs30 g\\fs32 h\\fs24 i";
        QTest::newRow("runs of 9 to 16 pt, the size shown picked")
            << sizes9To16 << arial12 << "size 12" << QStringList{"Arial 12"};
        QTest::newRow("runs of 9 to 16 pt, the size shown typed")
            << sizes9To16 << arial12 << "type 12" << QStringList{"Arial 12"};
        QTest::newRow("bold and regular runs, Regular picked")
            << QByteArray("\\f0\\fs24{\\b a}b{\\b c}d") << arial12 << "style Regular"
            << QStringList{"Arial 12"};
        QTest::newRow("bold and regular runs, Regular reached with the arrow keys")
            << QByteArray("\\f0\\fs24{\\b a}b{\\b c}d") << arial12 << "arrows style"
            << QStringList{"Arial 12"};
        QTest::newRow("two families, the family shown picked")
            << QByteArray("\\f0\\fs24 a\\f1 b\\f0\\fs20{\\b c}") << arial12
            << "family Liberation Sans"
            << QStringList{"Liberation Sans 12", "Liberation Sans 10 bold"};
        QTest::newRow("underline ticked and cleared on a partly underlined line")
            << QByteArray("\\f0\\fs24{\\ul a}b") << arial12 << "underline twice"
            << QStringList{"Arial 12"};
        QTest::newRow("picture first, the size shown picked")
            << pictureRtf() + "\\f1\\fs28 Obraz \\f0\\fs20 tekst"
            << QStringList{"Times New Roman", "Liberation Serif", "Regular", "14"} << "size 14"
            << QStringList{"Times New Roman 14", "Arial 14"};
        QTest::newRow("half-point size, a whole size picked")
            << QByteArray("\\f0\\fs21 Pol")
            << QStringList{"Arial", "Liberation Sans", "Regular", "10,5"} << "size 11"
            << QStringList{"Arial 11"};
        QTest::newRow("half-point size, a whole size typed after it")
            << QByteArray("\\f0\\fs21 Pol")
            << QStringList{"Arial", "Liberation Sans", "Regular", "10,5"} << "append 12"
            << QStringList{"Arial 12"};
        QTest::newRow("half-point size, the family picked")
            << QByteArray("\\f0\\fs21 Pol")
            << QStringList{"Arial", "Liberation Sans", "Regular", "10,5"}
            << "family Liberation Serif" << QStringList{"Liberation Serif 10.5"};
    }
    void pickedValueApplies()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, shown);
        QFETCH(QString, pick);
        QFETCH(QStringList, runs);
        VelmorPagePreparation page;
        QVERIFY(
            page.SetSheet("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 "
                          "Arial;}{\\f1\\froman\\fcharset238 Times New Roman;}}\\pard " +
                          body + "\\par }"));
        QTextDocument *doc = page.EditorRichEdit->document();
        select(page.EditorRichEdit, 0, doc->characterCount() - 1);

        QStringList seen, after;
        bool done = false;
        onNextModal([&](QWidget *dialog) {
            const FontDialogParts parts(dialog);
            if (!parts.complete()) {
                dialog->close();
                return;
            }
            seen = QStringList{parts.familyEdit->text(),
                               parts.familyList->currentIndex().data().toString(),
                               parts.styleEdit->text(), parts.sizeEdit->text()};
            const QString what = pick.section(QLatin1Char(' '), 0, 0);
            const QString choice = pick.section(QLatin1Char(' '), 1);
            if (what == QStringLiteral("size")) {
                done = FontDialogParts::pick(parts.sizeList, choice);
            } else if (what == QStringLiteral("type")) {
                // Over the size shown, selected as a double click does.
                parts.sizeEdit->selectAll();
                QTest::keyClicks(parts.sizeEdit, choice);
                done = parts.sizeEdit->text() == choice;
            } else if (what == QStringLiteral("append")) {
                // Typed where the caret stands, at the end of the size shown.
                parts.sizeEdit->end(false);
                QTest::keyClicks(parts.sizeEdit, choice);
                done = parts.sizeEdit->text() == choice;
            } else if (what == QStringLiteral("style")) {
                done = FontDialogParts::pick(parts.styleList, choice);
            } else if (what == QStringLiteral("arrows")) {
                // Down and back up to the style shown.
                const QModelIndex shownStyle = parts.styleList->currentIndex();
                QTest::keyClick(parts.styleList, Qt::Key_Down);
                done = parts.styleList->currentIndex() != shownStyle;
                QTest::keyClick(parts.styleList, Qt::Key_Up);
                done = done && parts.styleList->currentIndex() == shownStyle;
            } else if (what == QStringLiteral("family")) {
                done = FontDialogParts::pick(parts.familyList, choice);
            } else if (what == QStringLiteral("underline")) {
                QTest::keyClick(parts.underline, Qt::Key_Space);
                QTest::keyClick(parts.underline, Qt::Key_Space);
                done = !parts.underline->isChecked();
            }
            // What each field shows when Ok is pressed.
            after = QStringList{parts.familyEdit->text(), parts.styleEdit->text(),
                                parts.sizeEdit->text()};
            parts.buttons->button(QDialogButtonBox::Ok)->click();
        });
        page.EditorFontToolButton->trigger();
        QCOMPARE(seen, shown);
        QVERIFY(done);
        QCOMPARE(textRuns(doc), runs);
        QVERIFY(page.IsModified());
        // A field the user did not touch still shows the first run's value.
        if (pick.startsWith(QStringLiteral("family")))
            QCOMPARE(after.at(2), shown.at(3));
    }

    // A size typed with a decimal comma or point, as the dialog shows a half-point size, applies
    // that size to every run of the selection and is stored in half points; Up and Down from a
    // size between the whole ones of the list go to the whole sizes beside it. The sizes are
    // typed in the locales the program runs in: Polish, where the comma is the decimal sign,
    // and C.
    void typedSizes_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QByteArray>("body"); // the sheet's one paragraph, all of it selected
        QTest::addColumn<QString>("typed");   // over the size shown, as a double click selects it
        QTest::addColumn<QString>("key");     // pressed in the size field after it
        QTest::addColumn<QString>("field");   // what the size field shows at Ok
        QTest::addColumn<QStringList>("runs");
        QTest::addColumn<QByteArray>("fs"); // the size of every run in the stored sheet
        const QByteArray twelve = "\\f0\\fs24 Pol";
        const QByteArray half = "\\f0\\fs21 Pol";
        const QByteArray sizes9To16 =
            "\\f0\\fs24 a\\fs18 b\\fs20 c\\fs22 d\\fs26 e\\fs28 f\\fs30 g\\fs32 h\\fs24 i";
        const QStringList arial10{"Arial 10"}, arial11{"Arial 11"};
        for (const char *locale : {"pl", "C"}) {
            auto row = [locale](const char *tag) -> QTestData & {
                return QTest::newRow(QByteArray(locale) + ": " + tag) << QString(locale);
            };
            row("10,5 typed over 12 pt") << twelve << "10,5" << QString() << "10,5"
                                         << QStringList{"Arial 10.5"} << QByteArray("\\fs21");
            row("10.5 typed over 12 pt") << twelve << "10.5" << QString() << "10.5"
                                         << QStringList{"Arial 10.5"} << QByteArray("\\fs21");
            row("12,5 typed over runs of 9 to 16 pt")
                << sizes9To16 << "12,5" << QString() << "12,5" << QStringList{"Arial 12.5"}
                << QByteArray("\\fs25");
            row("Down from 10,5 typed") << twelve << "10,5"
                                        << "Down"
                                        << "10" << arial10 << QByteArray("\\fs20");
            row("Up from 10,5 typed") << twelve << "10,5"
                                      << "Up"
                                      << "11" << arial11 << QByteArray("\\fs22");
            row("Down from the 10,5 the dialog opened on")
                << half << QString() << "Down"
                << "10" << arial10 << QByteArray("\\fs20");
            row("Up from the 10,5 the dialog opened on") << half << QString() << "Up"
                                                         << "11" << arial11 << QByteArray("\\fs22");
            row("Down from a whole size, as the list goes")
                << twelve << "12"
                << "Down"
                << "14" << QStringList{"Arial 14"} << QByteArray("\\fs28");
        }
    }
    void typedSizes()
    {
        QFETCH(QString, locale);
        QFETCH(QByteArray, body);
        QFETCH(QString, typed);
        QFETCH(QString, key);
        QFETCH(QString, field);
        QFETCH(QStringList, runs);
        QFETCH(QByteArray, fs);
        const QLocale system;
        QLocale::setDefault(locale == QStringLiteral("pl")
                                ? QLocale(QLocale::Polish, QLocale::Poland)
                                : QLocale::c());
        VelmorPagePreparation page;
        QVERIFY(
            page.SetSheet("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 "
                          "Arial;}}\\pard " +
                          body + "\\par }"));
        QTextDocument *doc = page.EditorRichEdit->document();
        select(page.EditorRichEdit, 0, doc->characterCount() - 1);

        QString shownAfterTyping, atOk;
        bool complete = false;
        onNextModal([&](QWidget *dialog) {
            const FontDialogParts parts(dialog);
            complete = parts.complete();
            if (!complete) {
                dialog->close();
                return;
            }
            if (!typed.isEmpty()) {
                parts.sizeEdit->selectAll();
                QTest::keyClicks(parts.sizeEdit, typed);
            }
            shownAfterTyping = parts.sizeEdit->text();
            if (!key.isEmpty())
                QTest::keyClick(parts.sizeEdit,
                                key == QStringLiteral("Up") ? Qt::Key_Up : Qt::Key_Down);
            atOk = parts.sizeEdit->text();
            parts.buttons->button(QDialogButtonBox::Ok)->click();
        });
        page.EditorFontToolButton->trigger();
        QLocale::setDefault(system);
        QVERIFY(complete);
        if (!typed.isEmpty())
            QCOMPARE(shownAfterTyping, typed);
        QCOMPARE(atOk, field);
        QCOMPARE(textRuns(doc), runs);
        QVERIFY(QDir(m_dir.path()).mkpath(QTest::currentDataTag()));
        const QByteArray saved = savedSheet(page, m_dir.filePath(QTest::currentDataTag()));
        // The size that stands before each run of text (the paragraph mark keeps its own).
        static const QRegularExpression size(QStringLiteral("(\\\\fs\\d+) [^\\\\{}]"));
        QStringList sizes;
        for (auto it = size.globalMatch(QString::fromLatin1(saved)); it.hasNext();)
            sizes << it.next().captured(1);
        sizes.removeDuplicates();
        QCOMPARE(sizes, QStringList{QString::fromLatin1(fs)});
    }

    // Ok with no change leaves the sheet as it was, byte for byte; a change applies that alone,
    // so the other attributes keep their value in each run, however many the selection covers.
    void okAppliesOnlyWhatChanged_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("change"); // which list or box, and what is picked there
        QTest::addColumn<QStringList>("fonts");
        const QStringList original{"Arial 10", "Arial 10", "Arial 10 bold", "Arial 10",
                                   "Times New Roman 12"};
        QTest::newRow("word at the caret, no change") << 5 << 5 << QString() << original;
        QTest::newRow("plain line, no change") << Ala << 11 << QString() << original;
        QTest::newRow("mixed line, no change") << Pies << Kot + 3 << QString() << original;
        QTest::newRow("whole sheet, no change") << 0 << Kot + 3 << QString() << original;
        QTest::newRow("mixed line, size") << Pies << Kot + 3 << "size 14"
                                          << QStringList{"Arial 10", "Arial 10", "Arial 14 bold",
                                                         "Arial 14", "Times New Roman 14"};
        QTest::newRow("plain line, style")
            << Ala << 11 << "style Bold"
            << QStringList{"Arial 10 bold", "Arial 10 bold", "Arial 10 bold", "Arial 10",
                           "Times New Roman 12"};
        QTest::newRow("word at the caret, style")
            << 5 << 5 << "style Italic"
            << QStringList{"Arial 10", "Arial 10 italic", "Arial 10 bold", "Arial 10",
                           "Times New Roman 12"};
        QTest::newRow("mixed line, family")
            << Pies << Kot + 3 << "family Liberation Serif"
            << QStringList{"Arial 10", "Arial 10", "Liberation Serif 10 bold",
                           "Liberation Serif 10", "Liberation Serif 12"};
        QTest::newRow("whole sheet, underline")
            << 0 << Kot + 3 << "underline"
            << QStringList{"Arial 10 underline", "Arial 10 underline", "Arial 10 bold underline",
                           "Arial 10 underline", "Times New Roman 12 underline"};
    }
    void okAppliesOnlyWhatChanged()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, change);
        QFETCH(QStringList, fonts);
        VelmorPagePreparation page;
        QVERIFY(page.SetSheet(WindowsSheet));
        const QString before = QTest::currentDataTag() + QStringLiteral(" before");
        QVERIFY(QDir(m_dir.path()).mkpath(before));
        const QByteArray saved = savedSheet(page, m_dir.filePath(before));
        QVERIFY(!saved.isEmpty());
        select(page.EditorRichEdit, from, to);

        bool done = false;
        onNextModal([&](QWidget *dialog) {
            const FontDialogParts parts(dialog);
            if (!parts.complete()) {
                dialog->close();
                return;
            }
            const QString what = change.section(QLatin1Char(' '), 0, 0);
            const QString choice = change.section(QLatin1Char(' '), 1);
            if (what == QStringLiteral("size")) {
                done = FontDialogParts::pick(parts.sizeList, choice);
            } else if (what == QStringLiteral("style")) {
                done = FontDialogParts::pick(parts.styleList, choice);
            } else if (what == QStringLiteral("family")) {
                done = FontDialogParts::pick(parts.familyList, choice);
            } else if (what == QStringLiteral("underline")) {
                QTest::keyClick(parts.underline, Qt::Key_Space);
                done = parts.underline->isChecked();
            } else {
                done = true;
            }
            parts.buttons->button(QDialogButtonBox::Ok)->click();
        });
        page.EditorFontToolButton->trigger();
        QVERIFY(done);
        QCOMPARE(runFonts(page.EditorRichEdit->document()), fonts);

        if (change.isEmpty()) {
            QVERIFY(!page.IsModified());
            QVERIFY(!page.EditorRichEdit->document()->isUndoAvailable());
            const QString after = QTest::currentDataTag() + QStringLiteral(" after");
            QVERIFY(QDir(m_dir.path()).mkpath(after));
            QCOMPARE(savedSheet(page, m_dir.filePath(after)), saved);
        } else {
            QVERIFY(page.IsModified());
        }
    }
};

LIBERATION_ONLY_TEST_MAIN(TestSheetFont)
#include "tst_sheetfont.moc"
