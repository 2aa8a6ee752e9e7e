#include "VelmorPagePreparation.h"

#include "EditorRichEdit.h"
#include "FolderFiles.h"
#include "RtfDocument.h"
#include "RtfPicture.h"
#include "RtfReader.h"
#include "RtfWriter.h"
#include "VelmorControlCode.h"
#include "VelmorIcons.h"
#include "VelmorPrinter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QToolBar>
#include <QVBoxLayout>
#include <QValidator>

#include <cmath>

namespace
{

// Picture files larger than this are not read.
constexpr qint64 MaxPictureFileSize = 64LL * 1024 * 1024;

const QString SheetFileName = QStringLiteral("Standard.cha");

// The tools work only while a template is being made or corrected.
bool toolsEnabled(qint32 mode)
{
    return mode == emNewStandard || mode == emNewFromStandard || mode == emCorectStandard;
}

bool isBold(const QTextCharFormat &f)
{
    return f.fontWeight() >= QFont::DemiBold;
}

// The range the character tools act on: the selection, else the word at the caret, else the
// bare caret.
QTextCursor attributeCursor(const QTextEdit *edit)
{
    QTextCursor cursor = edit->textCursor();
    if (cursor.hasSelection())
        return cursor;
    QTextCursor word = cursor;
    word.select(QTextCursor::WordUnderCursor);
    return word.hasSelection() ? word : cursor;
}

// The room a picture inserted at the cursor has on paper: the sheet's page less a line for the
// text beside it, and no wider than the table cell it goes into.
QSizeF pictureRoom(const QTextCursor &cursor)
{
    QSizeF room = VelmorPrinter::SheetPageSize();
    const QFont font = cursor.charFormat().font().resolve(cursor.document()->defaultFont());
    room.rheight() -= QFontMetricsF(font).height();
    const qreal cell = RtfPicture::widthInCell(cursor.document(), cursor.position());
    if (cell > 0)
        room.setWidth(qMin(room.width(), cell));
    return room;
}

// A picture or another object standing in the text: it has no font of its own.
bool isObject(const QTextCharFormat &format)
{
    return format.objectType() != QTextFormat::NoObject;
}

// The format of the range's first run of text, with each style set only when all its text has
// it; fallback when the range holds no text.
QTextCharFormat commonFormat(const QTextDocument *doc, int start, int end,
                             const QTextCharFormat &fallback)
{
    QTextCharFormat result;
    bool any = false;
    bool bold = true, italic = true, underline = true, strike = true;
    for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() + fragment.length() <= start || fragment.position() >= end)
                continue;
            const QTextCharFormat format = fragment.charFormat();
            if (isObject(format))
                continue;
            if (!any)
                result = format;
            any = true;
            bold = bold && isBold(format);
            italic = italic && format.fontItalic();
            underline = underline && format.fontUnderline();
            strike = strike && format.fontStrikeOut();
        }
    }
    if (!any)
        return fallback;
    result.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    result.setFontItalic(italic);
    result.setFontUnderline(underline);
    result.setFontStrikeOut(strike);
    return result;
}

// A size as the font dialog's size field shows it, with a decimal comma or point: "10", "10,5",
// "10.5"; 0 when the text is no size.
qreal shownPointSize(const QString &text)
{
    bool ok = false;
    const qreal points = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok && points > 0 ? points : 0;
}

// The validator of the font dialog's size field. Qt's own takes whole sizes alone and drops a
// decimal comma typed into it, so that "10,5" became 105; this one takes the sizes of Qt's
// (1 to 512) with a decimal comma or point and the half a point that rich text can keep.
class PointSizeValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        static const QRegularExpression form(QStringLiteral("^\\d{0,3}(?:[.,][05]?)?$"));
        if (!form.match(input).hasMatch())
            return Invalid;
        const bool complete = !input.isEmpty() && input.at(input.size() - 1).isDigit();
        const qreal points = shownPointSize(input);
        return complete && points >= 1 && points <= 512 ? Acceptable : Intermediate;
    }
};

// Qt's font dialog, recording the fields the user picks or types in, whether or not the value
// differs from the one shown: the dialog itself tells changes alone, so a pick of the value shown
// would be lost, and a mixed selection could not be made one size or one style.
class FontDialogPicks : public QObject
{
public:
    // Opens on the text's font. Handed a family or a style name the machine lacks, Qt's dialog
    // falls to some family's first style (Bold for Liberation Sans): it is handed the face the
    // text is drawn in, with the text's own family name written above the list.
    FontDialogPicks(QFontDialog &dialog, const QFont &text) : dialog(dialog)
    {
        dialog.setOption(QFontDialog::DontUseNativeDialog);
        const QFontInfo drawn(text);
        QFont face = text;
        face.setFamilies(QStringList{drawn.family()});
        face.setStyleName(drawn.styleName());
        dialog.setCurrentFont(face);

        // The dialog's parts stand in its grid: each column a label, an edit and a list.
        if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
            familyEdit = widgetAt<QLineEdit>(grid, 1, 0);
            familyList = widgetAt<QListView>(grid, 2, 0);
            styleEdit = widgetAt<QLineEdit>(grid, 1, 2);
            styleList = widgetAt<QListView>(grid, 2, 2);
            sizeEdit = widgetAt<QLineEdit>(grid, 1, 4);
            sizeList = widgetAt<QListView>(grid, 2, 4);
        }
        sample = dialog.findChild<QLineEdit *>(QStringLiteral("qt_fontDialog_sampleEdit"));
        for (QCheckBox *box : dialog.findChildren<QCheckBox *>()) {
            if (box->text() == QFontDialog::tr("Stri&keout"))
                strikeOutBox = box;
            else if (box->text() == QFontDialog::tr("&Underline"))
                underlineBox = box;
        }

        if (familyEdit && familyList &&
            familyList->currentIndex().data().toString() == drawn.family())
            familyEdit->setText(text.family());
        // Qt's dialog knows whole sizes alone: a size between them is shown as it is.
        if (text.pointSizeF() != text.pointSize())
            shownSize = QLocale(QLocale::Polish).toString(text.pointSizeF());
        sizeBetween = shownSize;
        showSize();
        if (sizeEdit) {
            sizeEdit->setValidator(new PointSizeValidator(sizeEdit));
            connect(sizeEdit, &QLineEdit::textEdited, this, [this](const QString &size) {
                const qreal points = shownPointSize(size);
                sizeBetween = points > 0 && points != std::floor(points) ? size : QString();
                showSampleSize();
            });
        }
        // A size picked in the list is a whole one.
        if (sizeList)
            connect(sizeList, &QAbstractItemView::pressed, this, [this] { sizeBetween.clear(); });
        // The dialog writes its whole size again when the family or style changes, and draws
        // its sample in whole sizes alone.
        for (QListView *list : {familyList, styleList})
            if (list && list->selectionModel())
                connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this,
                        [this] { showSize(); });
        for (QComboBox *combo : dialog.findChildren<QComboBox *>())
            connect(combo, &QComboBox::activated, this, [this] { showSize(); });
        connect(&dialog, &QFontDialog::currentFontChanged, this, [this] { showSampleSize(); });

        watchList(familyList, familyEdit, family);
        watchList(styleList, styleEdit, style);
        watchList(sizeList, sizeEdit, size);
        if (sizeEdit) {
            sizeEdit->installEventFilter(this);
            connect(sizeEdit, &QLineEdit::textEdited, this, [this] { size = true; });
        }
        watchBox(strikeOutBox, strikeOut);
        watchBox(underlineBox, underline);
    }

    // After Ok: a font in which exactly the fields the user picked or typed in are set
    // (QFont::resolveMask), to what the dialog shows in them.
    QFont Picked() const
    {
        const QFont selected = dialog.selectedFont();
        QFont picked; // nothing set
        if (family)
            picked.setFamilies(QStringList{selected.family()});
        if (style) {
            picked.setWeight(selected.weight());
            picked.setItalic(selected.italic());
        }
        if (size && sizeEdit) {
            const qreal points = shownPointSize(sizeEdit->text());
            if (points > 0)
                picked.setPointSizeF(points);
        }
        if (strikeOut)
            picked.setStrikeOut(selected.strikeOut());
        if (underline)
            picked.setUnderline(selected.underline());
        return picked;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        const QString text = static_cast<QKeyEvent *>(event)->text();
        const bool typed = !text.isEmpty() && text.at(0).isPrint();
        // The keys that move through a list; the size edit passes its own to the size list.
        const bool moves = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
                           key == Qt::Key_PageDown;
        if ((watched == sizeEdit || watched == sizeList) && !sizeBetween.isEmpty() &&
            (key == Qt::Key_Up || key == Qt::Key_Down)) {
            stepFromSizeBetween(key == Qt::Key_Up);
            return true;
        }
        if (watched == sizeList && moves)
            sizeBetween.clear();
        if (watched == sizeEdit) {
            size = size || moves;
            if (moves)
                sizeBetween.clear();
            // A size between the whole ones, as the dialog opened on it, is typed over.
            const bool edits = typed || key == Qt::Key_Backspace || key == Qt::Key_Delete;
            if (edits && !shownSize.isEmpty() && sizeEdit->text() == shownSize)
                sizeEdit->selectAll();
            return false;
        }
        // In a list, typing looks an item up, and the space bar chooses the item at hand.
        const bool picks = moves || key == Qt::Key_Home || key == Qt::Key_End || typed;
        if (picks) {
            family = family || watched == familyList;
            style = style || watched == styleList;
            size = size || watched == sizeList;
        }
        return false;
    }

private:
    template <class Widget> static Widget *widgetAt(QGridLayout *grid, int row, int column)
    {
        const QLayoutItem *item = grid->itemAtPosition(row, column);
        return item ? qobject_cast<Widget *>(item->widget()) : nullptr;
    }

    // A click on an item, or a key that moves through the list, picks; the edit above the list
    // then shows the item, also when the click was on the item already chosen.
    void watchList(QListView *list, QLineEdit *edit, bool &picked)
    {
        if (!list)
            return;
        list->installEventFilter(this);
        connect(list, &QAbstractItemView::pressed, this, [&picked, edit](const QModelIndex &index) {
            picked = true;
            if (edit)
                edit->setText(index.data().toString());
        });
    }

    void watchBox(QCheckBox *box, bool &picked)
    {
        if (box)
            connect(box, &QCheckBox::clicked, this, [&picked] { picked = true; });
    }

    // From a size between two of the list, Up goes to the next larger size of the list and
    // Down to the next smaller one; the field then shows it, as a pick in the list does.
    void stepFromSizeBetween(bool up)
    {
        if (!sizeEdit || !sizeList)
            return;
        const qreal points = shownPointSize(sizeBetween);
        QModelIndex next;
        const QAbstractItemModel *sizes = sizeList->model();
        for (int row = 0; row < sizes->rowCount(); ++row) {
            const QModelIndex item = sizes->index(row, 0);
            const int value = item.data().toInt();
            if (up && value > points) {
                next = item;
                break;
            }
            if (!up && value > 0 && value < points)
                next = item;
        }
        if (!next.isValid())
            return;
        size = true;
        sizeBetween.clear();
        // Qt's dialog shows a size it moves to in its list, but not the one it already had.
        sizeList->setCurrentIndex(next);
        sizeEdit->setText(next.data().toString());
        sizeEdit->selectAll();
        if (sample) {
            QFont font = sample->font();
            font.setPointSize(next.data().toInt());
            sample->setFont(font);
        }
    }

    // Writes the size between whole ones back into the field when the dialog wrote its own
    // whole size there.
    void showSize()
    {
        if (sizeBetween.isEmpty() || !sizeEdit)
            return;
        if (sizeEdit->text() != sizeBetween) {
            const QSignalBlocker blocker(sizeEdit);
            sizeEdit->setText(sizeBetween);
        }
        if (sizeList)
            sizeList->clearSelection();
        showSampleSize();
    }

    // The sample in the size the field shows, also between whole sizes.
    void showSampleSize()
    {
        if (sizeBetween.isEmpty() || !sample || !sizeEdit || sizeEdit->text() != sizeBetween)
            return;
        QFont font = sample->font();
        font.setPointSizeF(shownPointSize(sizeBetween));
        if (font != sample->font())
            sample->setFont(font);
    }

    QFontDialog &dialog;
    QLineEdit *familyEdit = nullptr, *styleEdit = nullptr, *sizeEdit = nullptr;
    QListView *familyList = nullptr, *styleList = nullptr, *sizeList = nullptr;
    QLineEdit *sample = nullptr;
    QCheckBox *strikeOutBox = nullptr, *underlineBox = nullptr;
    QString shownSize;   // the text's size when the dialog's whole sizes cannot show it
    QString sizeBetween; // the size between whole ones that the field shows, as opened or typed
    bool family = false, style = false, size = false, strikeOut = false, underline = false;
};

Qt::Alignment horizontal(Qt::Alignment alignment)
{
    return alignment & Qt::AlignHorizontal_Mask;
}

} // namespace

VelmorPagePreparation::VelmorPagePreparation(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VelmorPagePreparation"));
    Dialogs.ShowError = [](QWidget *parent, const QString &text) {
        QMessageBox::critical(parent, QApplication::applicationDisplayName(), text);
    };
    Dialogs.ChooseFont = [](QWidget *parent, QFont *font) {
        QFontDialog dialog(parent);
        FontDialogPicks picks(dialog, *font);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        *font = picks.Picked();
        return true;
    };
    Dialogs.ChooseColour = [](QWidget *parent, const QString &title, QColor *colour) {
        const QColor chosen = QColorDialog::getColor(*colour, parent, title);
        if (chosen.isValid())
            *colour = chosen;
        return chosen.isValid();
    };
    Dialogs.ChoosePictureFile = [](QWidget *parent) {
        return QFileDialog::getOpenFileName(
            parent, QStringLiteral("Wstaw obraz"), QString(),
            QStringLiteral("Obrazy (*.jpg *.jpeg *.png *.bmp);;JPEG (*.jpg *.jpeg);;PNG (*.png);;"
                           "Mapy bitowe (*.bmp)"));
    };

    EditorToolBar = new QToolBar(this);
    EditorToolBar->setObjectName(QStringLiteral("EditorToolBar"));
    EditorToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // 16-pixel pictures: every tool and separator fits the page at its smallest.
    EditorToolBar->setIconSize(QSize(16, 16));
    EditorToolBar->setMovable(false);
    EditorToolBar->setFloatable(false);

    using P = VelmorPagePreparation;
    EditorClearToolButton =
        addTool("EditorClearToolButton", QStringLiteral("sheet-clear"),
                QStringLiteral("Wyczyść|Usuwa całą treść arkusza"), &P::EditorClearToolButtonClick);
    EditorSaveToolButton =
        addTool("EditorSaveToolButton", QStringLiteral("sheet-save"),
                QStringLiteral("Zapisz|Zapisuje arkusz na dysku"), &P::EditorSaveToolButtonClick);
    EditorToolBar->addSeparator();
    EditorCutToolButton = addTool("EditorCutToolButton", QStringLiteral("edit-cut"),
                                  QStringLiteral("Wytnij|Wycina zaznaczony fragment do schowka"),
                                  &P::EditorCutToolButtonClick);
    EditorCopyToolButton = addTool("EditorCopyToolButton", QStringLiteral("edit-copy"),
                                   QStringLiteral("Kopiuj|Kopiuje zaznaczony fragment do schowka"),
                                   &P::EditorCopyToolButtonClick);
    EditorPasteToolButton =
        addTool("EditorPasteToolButton", QStringLiteral("edit-paste"),
                QStringLiteral("Wklej|Wkleja tekst ze schowka"), &P::EditorPasteToolButtonClick);
    EditorDeleteToolButton =
        addTool("EditorDeleteToolButton", QStringLiteral("edit-delete"),
                QStringLiteral("Usuń|Usuwa zaznaczony fragment"), &P::EditorDeleteToolButtonClick);
    EditorSelectAllToolButton =
        addTool("EditorSelectAllToolButton", QStringLiteral("edit-select-all"),
                QStringLiteral("Zaznacz wszystko|Zaznacza cały arkusz"),
                &P::EditorSelectAllToolButtonClick);
    EditorToolBar->addSeparator();
    EditorUndoToolButton =
        addTool("EditorUndoToolButton", QStringLiteral("edit-undo"),
                QStringLiteral("Cofnij|Cofa ostatnią zmianę"), &P::EditorUndoToolButtonClick);
    EditorRedoToolButton =
        addTool("EditorRedoToolButton", QStringLiteral("edit-redo"),
                QStringLiteral("Ponów|Przywraca cofniętą zmianę"), &P::EditorRedoToolButtonClick);
    EditorToolBar->addSeparator();
    EditorImageToolButton = addTool("EditorImageToolButton", QStringLiteral("insert-image"),
                                    QStringLiteral("Obraz|Wstawia obraz z pliku w miejscu kursora"),
                                    &P::EditorImageToolButtonClick);
    EditorToolBar->addSeparator();
    EditorFontToolButton =
        addTool("EditorFontToolButton", QStringLiteral("format-font"),
                QStringLiteral("Czcionka|Zmienia czcionkę tekstu"), &P::EditorFontToolButtonClick);
    EditorBackgroundColorToolButton =
        addTool("EditorBackgroundColorToolButton", QStringLiteral("format-background-colour"),
                QStringLiteral("Kolor tła|Zmienia kolor tła tekstu"),
                &P::EditorBackgroundColorToolButtonClick);
    EditorFontColorToolButton = addTool(
        "EditorFontColorToolButton", QStringLiteral("format-text-colour"),
        QStringLiteral("Kolor czcionki|Zmienia kolor tekstu"), &P::EditorFontColorToolButtonClick);
    EditorToolBar->addSeparator();
    EditorBoldToolButton =
        addTool("EditorBoldToolButton", QStringLiteral("format-text-bold"),
                QStringLiteral("Pogrubienie|Pogrubia tekst"), &P::EditorBoldToolButtonClick);
    EditorItalicToolButton =
        addTool("EditorItalicToolButton", QStringLiteral("format-text-italic"),
                QStringLiteral("Kursywa|Pochyla tekst"), &P::EditorItalicToolButtonClick);
    EditorUnderlineToolButton =
        addTool("EditorUnderlineToolButton", QStringLiteral("format-text-underline"),
                QStringLiteral("Podkreślenie|Podkreśla tekst"), &P::EditorUnderlineToolButtonClick);
    for (QAction *check : {EditorBoldToolButton, EditorItalicToolButton, EditorUnderlineToolButton})
        check->setCheckable(true);
    EditorToolBar->addSeparator();
    EditorLeftToolButton = addTool("EditorLeftToolButton", QStringLiteral("format-justify-left"),
                                   QStringLiteral("Do lewej|Wyrównuje akapit do lewej"),
                                   &P::EditorLeftToolButtonClick);
    EditorCenterToolButton =
        addTool("EditorCenterToolButton", QStringLiteral("format-justify-center"),
                QStringLiteral("Do środka|Wyśrodkowuje akapit"), &P::EditorCenterToolButtonClick);
    EditorRightToolButton = addTool("EditorRightToolButton", QStringLiteral("format-justify-right"),
                                    QStringLiteral("Do prawej|Wyrównuje akapit do prawej"),
                                    &P::EditorRightToolButtonClick);
    // The pressed state of an alignment button shows the paragraph's alignment; a click
    // that finds it pressed keeps it pressed.
    for (QAction *a : {EditorLeftToolButton, EditorCenterToolButton, EditorRightToolButton})
        a->setCheckable(true);
    EditorToolBar->addSeparator();
    EditorIndexToolButton = addTool("EditorIndexToolButton", QStringLiteral("format-list-bullets"),
                                    QStringLiteral("Wypunktowanie|Włącza lub wyłącza "
                                                   "wypunktowanie akapitu"),
                                    &P::EditorIndexToolButtonClick);

    EditorRichEdit = new TEditorRichEdit(this);
    // Pictures show as they print: within their table cells.
    RtfPicture::showPictures(EditorRichEdit->document());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(EditorToolBar);
    layout->addWidget(EditorRichEdit, 1);

    // The tool bar follows the text, the caret, the selection and the clipboard.
    connect(EditorRichEdit, &QTextEdit::textChanged, this,
            &VelmorPagePreparation::EditorRichEditChange);
    connect(EditorRichEdit, &QTextEdit::selectionChanged, this,
            &VelmorPagePreparation::UpdateEditorToolButtons);
    connect(EditorRichEdit, &QTextEdit::cursorPositionChanged, this,
            &VelmorPagePreparation::UpdateEditorToolButtons);
    connect(EditorRichEdit, &QTextEdit::currentCharFormatChanged, this,
            &VelmorPagePreparation::UpdateEditorToolButtons);
    connect(EditorRichEdit, &QTextEdit::undoAvailable, this,
            &VelmorPagePreparation::UpdateEditorToolButtons);
    connect(EditorRichEdit, &QTextEdit::redoAvailable, this,
            &VelmorPagePreparation::UpdateEditorToolButtons);
    connect(EditorRichEdit->document(), &QTextDocument::modificationChanged, this,
            &VelmorPagePreparation::UpdateEditorToolButtons);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &VelmorPagePreparation::UpdateEditorToolButtons);

    SetReadOnly(false);
    UpdateEditorToolButtons();
}

QAction *VelmorPagePreparation::addTool(const char *name, const QString &picture,
                                        const QString &hint,
                                        void (VelmorPagePreparation::*handler)())
{
    QAction *action = EditorToolBar->addAction(VelmorIcons::Picture(picture), QString());
    action->setObjectName(QLatin1String(name));
    // Hints have the form short|long: the tool tip and the status line.
    action->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
    action->setStatusTip(hint.section(QLatin1Char('|'), 1));
    action->setText(action->toolTip());
    connect(action, &QAction::triggered, this, handler);
    return action;
}

QString VelmorPagePreparation::SheetFile(const QString &folder)
{
    return QDir(folder).filePath(SheetFileName);
}

void VelmorPagePreparation::ClearSheet()
{
    QTextDocument *doc = EditorRichEdit->document();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false); // also forgets the history
    doc->clear();
    doc->setUndoRedoEnabled(undo);
    EditorRichEdit->setCurrentCharFormat(QTextCharFormat());
    doc->setModified(false);
}

bool VelmorPagePreparation::SetSheet(const QByteArray &rtf)
{
    QTextDocument *doc = EditorRichEdit->document();
    ClearSheet();
    const bool ok = readRichText(rtf, doc);
    doc->clearUndoRedoStacks();
    doc->setModified(false);
    EditorRichEdit->moveCursor(QTextCursor::Start);
    vc().EditorTextLength = TextLength();
    return ok;
}

QByteArray VelmorPagePreparation::Sheet() const
{
    return RtfWriter::write(EditorRichEdit->document());
}

bool VelmorPagePreparation::LoadSheet(const QString &folder)
{
    VelmorControl &s = vc();
    const bool loading = s.EditorLoading;
    s.EditorLoading = true;
    ClearSheet();
    // Read through the store, which opens nothing but a plain file of the folder.
    QByteArray rtf;
    bool ok = LoadPreparationSheet(folder, rtf);
    if (ok && !rtf.isNull())
        ok = readRichText(rtf, EditorRichEdit->document());
    QTextDocument *doc = EditorRichEdit->document();
    doc->clearUndoRedoStacks();
    doc->setModified(false);
    EditorRichEdit->moveCursor(QTextCursor::Start);
    s.EditorLoading = loading;
    s.EditorTextLength = TextLength();
    return ok;
}

bool VelmorPagePreparation::SheetFits() const
{
    return richTextWithinLimits(EditorRichEdit->document());
}

bool VelmorPagePreparation::SaveSheet(const QString &folder, QString *error)
{
    if (!SheetFits()) {
        if (error)
            *error = SheetTooLargeText;
        return false;
    }
    if (!SavePreparationSheet(folder, Sheet())) {
        if (error)
            *error = DiskErrorText;
        return false;
    }
    EditorRichEdit->document()->setModified(false);
    return true;
}

qint32 VelmorPagePreparation::TextLength() const
{
    return EditorRichEdit->TextLength();
}

bool VelmorPagePreparation::IsModified() const
{
    return EditorRichEdit->document()->isModified();
}

void VelmorPagePreparation::SetModified(bool modified)
{
    EditorRichEdit->document()->setModified(modified);
}

void VelmorPagePreparation::SetReadOnly(bool readOnly)
{
    EditorRichEdit->setReadOnly(readOnly);
    // Text can still be selected and copied from a read-only sheet.
    EditorRichEdit->setTextInteractionFlags(readOnly ? Qt::TextSelectableByMouse |
                                                           Qt::TextSelectableByKeyboard
                                                     : Qt::TextEditorInteraction);
    QPalette palette = EditorRichEdit->palette();
    const QPalette standard = QApplication::palette(EditorRichEdit);
    palette.setColor(QPalette::Base, standard.color(readOnly ? QPalette::Button : QPalette::Base));
    EditorRichEdit->setPalette(palette);
}

bool VelmorPagePreparation::IsReadOnly() const
{
    return EditorRichEdit->isReadOnly();
}

QTextCharFormat VelmorPagePreparation::CurrentTextAttributes() const
{
    const QTextCursor range = attributeCursor(EditorRichEdit);
    return commonFormat(EditorRichEdit->document(), range.selectionStart(), range.selectionEnd(),
                        EditorRichEdit->currentCharFormat());
}

void VelmorPagePreparation::UpdateEditorToolButtons()
{
    VelmorControl &s = vc();
    if (s.EditorLoading)
        return;
    const bool t = toolsEnabled(s.EditorMode);
    s.EditorTextLength = TextLength();
    const bool selected = EditorRichEdit->textCursor().hasSelection();
    const bool hasText = s.EditorTextLength > 0;
    const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
    const bool clipboardText = clipboard && clipboard->hasText();
    const QTextDocument *doc = EditorRichEdit->document();

    EditorClearToolButton->setEnabled(t);
    EditorSaveToolButton->setEnabled(t && doc->isModified());
    EditorCutToolButton->setEnabled(t && selected);
    EditorCopyToolButton->setEnabled(t && selected);
    EditorDeleteToolButton->setEnabled(t && selected);
    EditorPasteToolButton->setEnabled(t && clipboardText);
    EditorSelectAllToolButton->setEnabled(t && hasText);
    EditorUndoToolButton->setEnabled(t && doc->isUndoAvailable());
    EditorRedoToolButton->setEnabled(t && doc->isRedoAvailable());
    for (QAction *a : {EditorImageToolButton, EditorFontToolButton, EditorBackgroundColorToolButton,
                       EditorFontColorToolButton, EditorBoldToolButton, EditorItalicToolButton,
                       EditorUnderlineToolButton})
        a->setEnabled(t);
    for (QAction *a : {EditorLeftToolButton, EditorCenterToolButton, EditorRightToolButton})
        a->setEnabled(t && hasText);
    EditorIndexToolButton->setEnabled(t && selected);

    // Pressed states, in every mode.
    const QTextCharFormat attributes = CurrentTextAttributes();
    EditorBoldToolButton->setChecked(isBold(attributes));
    EditorItalicToolButton->setChecked(attributes.fontItalic());
    EditorUnderlineToolButton->setChecked(attributes.fontUnderline());
    const Qt::Alignment align = horizontal(EditorRichEdit->textCursor().blockFormat().alignment());
    EditorLeftToolButton->setChecked(align == 0 || (align & (Qt::AlignLeft | Qt::AlignLeading)));
    EditorCenterToolButton->setChecked(align & Qt::AlignHCenter);
    EditorRightToolButton->setChecked(!(align & Qt::AlignJustify) &&
                                      (align & (Qt::AlignRight | Qt::AlignTrailing)));

    emit UpdateOkButtons();
}

void VelmorPagePreparation::EditorRichEditChange()
{
    UpdateEditorToolButtons();
}

void VelmorPagePreparation::applyCharFormat(const QTextCharFormat &modifier)
{
    QTextCursor range = attributeCursor(EditorRichEdit);
    if (range.hasSelection() && !EditorRichEdit->textCursor().hasSelection())
        range.mergeCharFormat(modifier); // the word at the caret
    // The selection, or what is typed next.
    EditorRichEdit->mergeCurrentCharFormat(modifier);
}

void VelmorPagePreparation::setParagraphAlignment(Qt::Alignment alignment)
{
    EditorRichEdit->setAlignment(alignment);
}

void VelmorPagePreparation::EditorClearToolButtonClick()
{
    // An edit like any other, so that Undo brings the sheet back.
    QTextCursor cursor(EditorRichEdit->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(QTextCharFormat());
    cursor.endEditBlock();
    EditorRichEdit->setTextCursor(cursor);
    UpdateEditorToolButtons();
}

void VelmorPagePreparation::EditorSaveToolButtonClick()
{
    QString error;
    if (!SaveSheet(vc().TargetFolder, &error))
        Dialogs.ShowError(this, error);
    UpdateEditorToolButtons();
}

void VelmorPagePreparation::EditorCutToolButtonClick()
{
    EditorRichEdit->cut();
    UpdateEditorToolButtons();
}

void VelmorPagePreparation::EditorCopyToolButtonClick()
{
    EditorRichEdit->copy();
    UpdateEditorToolButtons();
}

void VelmorPagePreparation::EditorPasteToolButtonClick()
{
    EditorRichEdit->paste();
    UpdateEditorToolButtons();
}

void VelmorPagePreparation::EditorDeleteToolButtonClick()
{
    QTextCursor cursor = EditorRichEdit->textCursor();
    cursor.removeSelectedText();
    EditorRichEdit->setTextCursor(cursor);
    UpdateEditorToolButtons();
}

void VelmorPagePreparation::EditorSelectAllToolButtonClick()
{
    EditorRichEdit->selectAll();
    UpdateEditorToolButtons();
}

void VelmorPagePreparation::EditorUndoToolButtonClick()
{
    EditorRichEdit->undo();
    UpdateEditorToolButtons();
}

void VelmorPagePreparation::EditorRedoToolButtonClick()
{
    EditorRichEdit->redo();
    UpdateEditorToolButtons();
}

void VelmorPagePreparation::EditorImageToolButtonClick()
{
    const QString path = Dialogs.ChoosePictureFile(this);
    if (!path.isEmpty()) {
        QFile file(path);
        QTextCursor cursor = EditorRichEdit->textCursor();
        // A photo goes in upright, and one larger than the page at the size it prints.
        RtfPicture::FilePicture picture;
        if (file.open(QIODevice::ReadOnly) && file.size() <= MaxPictureFileSize)
            picture = RtfPicture::fromFile(file.read(MaxPictureFileSize), pictureRoom(cursor));
        if (picture.image.isNull()) {
            Dialogs.ShowError(this, QStringLiteral("Nie można wczytać obrazu z pliku %1.")
                                        .arg(QDir::toNativeSeparators(path)));
        } else {
            QGuiApplication::clipboard()->setImage(picture.image);
            RtfPicture::insert(cursor, picture.image, picture.jpeg, picture.size);
            EditorRichEdit->setTextCursor(cursor);
        }
    }
    UpdateEditorToolButtons();
}

void VelmorPagePreparation::EditorFontToolButtonClick()
{
    QFont font = CurrentTextAttributes().font().resolve(EditorRichEdit->document()->defaultFont());
    if (Dialogs.ChooseFont(this, &font)) {
        // Only what the user picked, so that each run of a mixed selection keeps the rest.
        const uint picked = font.resolveMask();
        QTextCharFormat modifier;
        if (picked & (QFont::FamilyResolved | QFont::FamiliesResolved))
            modifier.setFontFamilies(QStringList{font.family()});
        if (picked & QFont::SizeResolved)
            modifier.setFontPointSize(font.pointSizeF());
        if (picked & QFont::WeightResolved)
            modifier.setFontWeight(font.bold() ? QFont::Bold : QFont::Normal);
        if (picked & QFont::StyleResolved)
            modifier.setFontItalic(font.italic());
        if (picked & QFont::UnderlineResolved)
            modifier.setFontUnderline(font.underline());
        if (picked & QFont::StrikeOutResolved)
            modifier.setFontStrikeOut(font.strikeOut());
        if (!modifier.properties().isEmpty())
            applyCharFormat(modifier);
    }
    UpdateEditorToolButtons();
}

void VelmorPagePreparation::chooseColour(const QString &title, int property, const QColor &unset)
{
    const QBrush current = CurrentTextAttributes().brushProperty(property);
    QColor colour = current.style() != Qt::NoBrush ? current.color() : unset;
    if (Dialogs.ChooseColour(this, title, &colour)) {
        QTextCharFormat modifier;
        modifier.setProperty(property, QBrush(colour));
        applyCharFormat(modifier);
    }
    UpdateEditorToolButtons();
}

void VelmorPagePreparation::EditorBackgroundColorToolButtonClick()
{
    chooseColour(QStringLiteral("Kolor tła"), QTextFormat::BackgroundBrush, QColor(Qt::white));
}

void VelmorPagePreparation::EditorFontColorToolButtonClick()
{
    chooseColour(QStringLiteral("Kolor czcionki"), QTextFormat::ForegroundBrush, QColor(Qt::black));
}

void VelmorPagePreparation::EditorBoldToolButtonClick()
{
    // The click has already toggled the button: its state says what the text becomes.
    QTextCharFormat modifier;
    modifier.setFontWeight(EditorBoldToolButton->isChecked() ? QFont::Bold : QFont::Normal);
    applyCharFormat(modifier);
    UpdateEditorToolButtons();
}

void VelmorPagePreparation::EditorItalicToolButtonClick()
{
    QTextCharFormat modifier;
    modifier.setFontItalic(EditorItalicToolButton->isChecked());
    applyCharFormat(modifier);
    UpdateEditorToolButtons();
}

void VelmorPagePreparation::EditorUnderlineToolButtonClick()
{
    QTextCharFormat modifier;
    modifier.setFontUnderline(EditorUnderlineToolButton->isChecked());
    applyCharFormat(modifier);
    UpdateEditorToolButtons();
}

void VelmorPagePreparation::EditorLeftToolButtonClick()
{
    setParagraphAlignment(Qt::AlignLeft);
    UpdateEditorToolButtons();
}

void VelmorPagePreparation::EditorCenterToolButtonClick()
{
    setParagraphAlignment(Qt::AlignHCenter);
    UpdateEditorToolButtons();
}

void VelmorPagePreparation::EditorRightToolButtonClick()
{
    setParagraphAlignment(Qt::AlignRight);
    UpdateEditorToolButtons();
}

void VelmorPagePreparation::EditorIndexToolButtonClick()
{
    QTextCursor cursor = EditorRichEdit->textCursor();
    QTextDocument *doc = EditorRichEdit->document();
    cursor.beginEditBlock();
    if (cursor.currentList()) {
        // Any numbering becomes none, for every selected paragraph.
        const QTextBlock last = doc->findBlock(cursor.selectionEnd());
        for (QTextBlock block = doc->findBlock(cursor.selectionStart()); block.isValid();
             block = block.next()) {
            if (block.textList()) {
                QTextBlockFormat format = block.blockFormat();
                format.setObjectIndex(-1);
                format.setIndent(0);
                QTextCursor(block).setBlockFormat(format);
            }
            if (block == last)
                break;
        }
    } else {
        QTextListFormat bullets;
        bullets.setStyle(QTextListFormat::ListDisc);
        bullets.setIndent(1);
        cursor.createList(bullets);
    }
    cursor.endEditBlock();
    UpdateEditorToolButtons();
}
