#include "VelmorPagePreparation.h"

#include "EditorRichEdit.h"
#include "FolderFiles.h"
#include "RtfDocument.h"
#include "RtfPicture.h"
#include "RtfReader.h"
#include "RtfWriter.h"
#include "VelmorControlCode.h"
#include "VelmorIcons.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QToolBar>
#include <QVBoxLayout>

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

// The format of the range's first character, with each style set only when the whole range
// has it; fallback when the range holds no character.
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

// The line edit above the font dialog's family list, which shows the family chosen there.
QLineEdit *familyEdit(const QFontDialog &dialog, const QString &family)
{
    for (QLineEdit *edit : dialog.findChildren<QLineEdit *>()) {
        const auto *list = qobject_cast<const QListView *>(edit->focusProxy());
        if (edit->isReadOnly() && list && list->currentIndex().data().toString() == family &&
            edit->text() == family)
            return edit;
    }
    return nullptr;
}

// The text's font with what differs between the font a dialog offered and the one it gave back.
QFont withChanges(const QFont &text, const QFont &offered, const QFont &chosen)
{
    QFont font = text;
    if (chosen.family() != offered.family())
        font.setFamilies(QStringList{chosen.family()});
    if (chosen.pointSizeF() != offered.pointSizeF())
        font.setPointSizeF(chosen.pointSizeF());
    if (chosen.weight() != offered.weight())
        font.setWeight(chosen.weight());
    if (chosen.style() != offered.style())
        font.setStyle(chosen.style());
    if (chosen.underline() != offered.underline())
        font.setUnderline(chosen.underline());
    if (chosen.strikeOut() != offered.strikeOut())
        font.setStrikeOut(chosen.strikeOut());
    return font;
}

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
        // Handed a family or a style name the machine lacks, Qt's dialog falls to some family's
        // first style (Bold for Liberation Sans): it is handed the face the text is drawn in,
        // and what the user leaves as offered keeps the text's own value.
        QFontDialog dialog(parent);
        const QFontInfo drawn(*font);
        QFont face = *font;
        face.setFamilies(QStringList{drawn.family()});
        face.setStyleName(drawn.styleName());
        dialog.setCurrentFont(face);
        if (QLineEdit *family = familyEdit(dialog, drawn.family()))
            family->setText(font->family());
        const QFont offered = dialog.currentFont();
        if (dialog.exec() != QDialog::Accepted)
            return false;
        *font = withChanges(*font, offered, dialog.selectedFont());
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
        QImage image;
        QByteArray jpeg;
        if (file.open(QIODevice::ReadOnly) && file.size() <= MaxPictureFileSize)
            image = RtfPicture::decodeFile(file.read(MaxPictureFileSize), &jpeg);
        if (image.isNull()) {
            Dialogs.ShowError(this, QStringLiteral("Nie można wczytać obrazu z pliku %1.")
                                        .arg(QDir::toNativeSeparators(path)));
        } else {
            QGuiApplication::clipboard()->setImage(image);
            QTextCursor cursor = EditorRichEdit->textCursor();
            RtfPicture::insert(cursor, image, jpeg);
            EditorRichEdit->setTextCursor(cursor);
        }
    }
    UpdateEditorToolButtons();
}

void VelmorPagePreparation::EditorFontToolButtonClick()
{
    const QFont before =
        CurrentTextAttributes().font().resolve(EditorRichEdit->document()->defaultFont());
    QFont font = before;
    if (Dialogs.ChooseFont(this, &font)) {
        // Only what was changed, so that each run of a mixed selection keeps the rest.
        QTextCharFormat modifier;
        if (font.family() != before.family())
            modifier.setFontFamilies(QStringList{font.family()});
        if (font.pointSizeF() > 0 && font.pointSizeF() != before.pointSizeF())
            modifier.setFontPointSize(font.pointSizeF());
        if (font.bold() != before.bold())
            modifier.setFontWeight(font.bold() ? QFont::Bold : QFont::Normal);
        if (font.italic() != before.italic())
            modifier.setFontItalic(font.italic());
        if (font.underline() != before.underline())
            modifier.setFontUnderline(font.underline());
        if (font.strikeOut() != before.strikeOut())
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
