#include "EditorRichEdit.h"
#include "JpegDecoder.h"
#include "RtfPicture.h"
#include "RtfReader.h"
#include "VelmorControlCode.h"
#include "VelmorPagePreparation.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QToolBar>
#include <QtTest>

namespace
{

// The sheet's text: a plain first paragraph "Ala ma kota", then a bold "Pies" and a justified
// paragraph.
const QByteArray SampleSheet = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset238 Arial;}}"
                               "\\pard Ala ma kota\\par \\pard\\qc {\\b Pies} i kot\\par "
                               "\\pard\\qj Akapit wyjustowany\\par }";

void selectRange(TEditorRichEdit *edit, int from, int to)
{
    QTextCursor c(edit->document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    edit->setTextCursor(c);
}

void placeCaret(TEditorRichEdit *edit, int at)
{
    QTextCursor c(edit->document());
    c.setPosition(at);
    edit->setTextCursor(c);
}

} // namespace

class TestEditorRichEdit : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetProgramState();
        QGuiApplication::clipboard()->clear();
    }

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

        QGuiApplication::clipboard()->setText(QStringLiteral("schowek"));
        QCOMPARE(page.EditorPasteToolButton->isEnabled(), tools);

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
        QTest::keyClicks(page.EditorRichEdit, QStringLiteral("Nowy tekst"));
        QCOMPARE(vc().EditorTextLength, 10);
        QVERIFY(ok.count() > 0);
        for (QAction *a : page.EditorToolBar->actions())
            QVERIFY2(!a->isEnabled() || a->isSeparator(), qPrintable(a->objectName()));
    }

    void viewModesAreReadOnlyInButtonFace()
    {
        VelmorPagePreparation page;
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
        const int second = page.EditorRichEdit->document()->findBlockByNumber(1).position();
        const int third = page.EditorRichEdit->document()->findBlockByNumber(2).position();

        placeCaret(page.EditorRichEdit, 5); // inside "ma", left-aligned
        QVERIFY(!page.EditorBoldToolButton->isChecked());
        QVERIFY(page.EditorLeftToolButton->isChecked());
        QVERIFY(!page.EditorCenterToolButton->isChecked());

        placeCaret(page.EditorRichEdit, second); // before "Pies": the word is bold
        QVERIFY(page.EditorBoldToolButton->isChecked());
        QVERIFY(page.EditorCenterToolButton->isChecked());
        QVERIFY(!page.EditorLeftToolButton->isChecked());

        selectRange(page.EditorRichEdit, second, second + 7); // "Pies i": partly bold
        QVERIFY(!page.EditorBoldToolButton->isChecked());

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
        auto boldAt = [doc](int at) {
            QTextCursor c(doc);
            c.setPosition(at + 1);
            return c.charFormat().fontWeight() >= QFont::DemiBold;
        };
        QVERIFY(boldAt(4) && boldAt(5));
        QVERIFY(!boldAt(0) && !boldAt(7));
        QVERIFY(page.EditorBoldToolButton->isChecked());
        QVERIFY(page.IsModified());
        QVERIFY(page.EditorSaveToolButton->isEnabled());
        QVERIFY(page.EditorUndoToolButton->isEnabled());

        selectRange(page.EditorRichEdit, 0, 11);
        QVERIFY(!page.EditorBoldToolButton->isChecked());
        page.EditorBoldToolButton->trigger();
        for (int i = 0; i < 11; ++i)
            QVERIFY(boldAt(i));
        page.EditorItalicToolButton->trigger();
        page.EditorRightToolButtonClick();
        QVERIFY(page.EditorItalicToolButton->isChecked());
        QVERIFY(page.EditorRightToolButton->isChecked());
        QCOMPARE(doc->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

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
        selectRange(page.EditorRichEdit, 2, doc->findBlockByNumber(1).position() + 2);
        page.EditorIndexToolButton->trigger();
        QVERIFY(doc->findBlockByNumber(0).textList());
        QCOMPARE(doc->findBlockByNumber(0).textList(), doc->findBlockByNumber(1).textList());
        QCOMPARE(doc->findBlockByNumber(0).textList()->format().style(), QTextListFormat::ListDisc);
        QVERIFY(!doc->findBlockByNumber(2).textList());

        page.EditorIndexToolButton->trigger();
        QVERIFY(!doc->findBlockByNumber(0).textList());
        QVERIFY(!doc->findBlockByNumber(1).textList());
        QCOMPARE(doc->findBlockByNumber(0).blockFormat().indent(), 0);
    }

    void clearEmptiesTheSheetAndUndoBringsItBack()
    {
        vc().EditorMode = emCorectStandard;
        VelmorPagePreparation page;
        QVERIFY(page.SetSheet(SampleSheet));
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
        page.EditorRichEdit->insertPlainText(QStringLiteral("Łąka "));
        QVERIFY(page.IsModified());
        page.EditorSaveToolButton->trigger();
        QVERIFY(!page.IsModified());
        QVERIFY(!page.EditorSaveToolButton->isEnabled());
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Standard.cha"))));

        VelmorPagePreparation other;
        bool loadingSeen = false;
        bool handlersQuiet = true;
        connect(other.EditorRichEdit, &QTextEdit::textChanged, &other,
                [&] { loadingSeen = loadingSeen || vc().EditorLoading; });
        QSignalSpy ok(&other, &VelmorPagePreparation::UpdateOkButtons);
        vc().EditorTextLength = -1;
        QVERIFY(other.LoadSheet(dir.path()));
        handlersQuiet = ok.isEmpty();
        QVERIFY(loadingSeen);
        QVERIFY(handlersQuiet);
        QVERIFY(!vc().EditorLoading);
        QVERIFY(!other.IsModified());
        QVERIFY(!other.EditorRichEdit->document()->isUndoAvailable());
        QCOMPARE(other.EditorRichEdit->toPlainText(), page.EditorRichEdit->toPlainText());
        QCOMPARE(vc().EditorTextLength, page.TextLength());
        QVERIFY(other.EditorRichEdit->toPlainText().startsWith(QStringLiteral("Łąka Ala")));
    }

    void saveFailureKeepsTheModifiedFlag()
    {
        QTemporaryDir dir;
        vc().EditorMode = emCorectStandard;
        vc().TargetFolder = dir.filePath(QStringLiteral("usunięty"));
        VelmorPagePreparation page;
        QStringList errors;
        page.Dialogs.ShowError = [&errors](QWidget *, const QString &text) { errors << text; };
        QVERIFY(page.SetSheet(SampleSheet));
        page.SetModified(true);
        page.EditorSaveToolButton->trigger();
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
        cursor.insertText(QString(RtfReader::MaxParagraphs, QLatin1Char('\n')));
        cursor.endEditBlock();
        QVERIFY(!page.SheetFits());
        page.EditorSaveToolButton->trigger();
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
        page.Dialogs.ChoosePictureFile = [&chosen](QWidget *) { return chosen; };

        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(QColor(10, 200, 30));
        const QString jpegPath = dir.filePath(QStringLiteral("zdjęcie.jpg"));
        QVERIFY(image.save(jpegPath, "JPG"));
        QFile jpegFile(jpegPath);
        QVERIFY(jpegFile.open(QIODevice::ReadOnly));
        const QByteArray jpeg = jpegFile.readAll();

        QGuiApplication::clipboard()->setText(QStringLiteral("tekst"));
        chosen = jpegPath;
        page.EditorImageToolButton->trigger();
        QVERIFY(errors.isEmpty());
        QCOMPARE(page.TextLength(), 1);
        QTextCursor c(page.EditorRichEdit->document());
        c.setPosition(1);
        QVERIFY(c.charFormat().isImageFormat());
        const QString name = c.charFormat().toImageFormat().name();
        QCOMPARE(RtfPicture::jpegBytes(page.EditorRichEdit->document(), name), jpeg);
        QVERIFY(!QGuiApplication::clipboard()->image().isNull());
        QVERIFY(!page.EditorPasteToolButton->isEnabled()); // a picture is no text
        QVERIFY(page.Sheet().contains("\\jpegblip"));

        // A file that is no picture: an error, nothing inserted, the clipboard as it was.
        QGuiApplication::clipboard()->setText(QStringLiteral("tekst"));
        const QString bad = dir.filePath(QStringLiteral("zły.jpg"));
        QFile badFile(bad);
        QVERIFY(badFile.open(QIODevice::WriteOnly));
        badFile.write("\xFF\xD8\xFF not really a picture");
        badFile.close();
        chosen = bad;
        page.EditorImageToolButton->trigger();
        QCOMPARE(errors.size(), 1);
        QCOMPARE(page.TextLength(), 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("tekst"));

        // Cancelled dialog: nothing happens.
        chosen.clear();
        page.EditorImageToolButton->trigger();
        QCOMPARE(errors.size(), 1);
        QCOMPARE(page.TextLength(), 1);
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
        QVERIFY(!page.EditorRichEdit->document()
                     ->resource(QTextDocument::ImageResource, url)
                     .isValid());
    }
};

QTEST_MAIN(TestEditorRichEdit)
#include "tst_editorrichedit.moc"
