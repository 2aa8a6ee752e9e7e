#pragma once

#include <QColor>
#include <QFont>
#include <QTextCharFormat>
#include <QWidget>

#include <functional>

class QAction;
class QToolBar;
class TEditorRichEdit;

// What the sheet asks the user or tells the user, replaceable so that tests and the program's
// own boxes can stand in. The defaults are Qt's standard dialogs and message box.
struct PreparationSheetDialogs {
    // The application's error report: a picture that cannot be inserted, a sheet that cannot
    // be written by the Save tool.
    std::function<void(QWidget *parent, const QString &text)> ShowError;
    // Handed the text's font; gives back a font in which exactly the fields the user picked or
    // typed in are set (QFont::resolveMask), also where the value is the one shown, and the rest
    // unset. Returns false when cancelled.
    std::function<bool(QWidget *parent, QFont *font)> ChooseFont;
    std::function<bool(QWidget *parent, const QString &title, QColor *colour)> ChooseColour;
    // An empty path when cancelled.
    std::function<QString(QWidget *parent)> ChoosePictureFile;
};

// Page 1's preparation sheet: the sheet's tool bar and the rich-text control. The editor
// places it below the name and the dates, loads and saves it, sets its look by mode, and
// recomputes its Ok rule when UpdateOkButtons is emitted.
class VelmorPagePreparation : public QWidget
{
    Q_OBJECT
public:
    explicit VelmorPagePreparation(QWidget *parent = nullptr);

    // The file the sheet lives in, inside a template or assessment folder.
    static QString SheetFile(const QString &folder);

    // Empties the sheet, forgetting its undo history; the modified flag is cleared.
    void ClearSheet();
    // Loads the folder's Standard.cha with EditorLoading set, clears the modified flag and the
    // undo history and sets EditorTextLength. A missing file leaves the sheet empty and counts
    // as success; a damaged one shows what could be read and gives false.
    bool LoadSheet(const QString &folder);
    // Writes the sheet to the folder's Standard.cha whole or not at all and clears the modified
    // flag; false (with the reason) leaves the flag as it was.
    bool SaveSheet(const QString &folder, QString *error = nullptr);
    // The sheet from, and as, rich-text bytes (plain text is accepted too).
    bool SetSheet(const QByteArray &rtf);
    QByteArray Sheet() const;
    // False when the sheet has grown beyond what the program can open again (text, paragraphs
    // or pictures typed or pasted in); such a sheet is never written.
    bool SheetFits() const;

    qint32 TextLength() const;
    bool IsModified() const;
    void SetModified(bool modified);
    // Read-only sheets (the view modes) are painted in button face, writable ones in the
    // window colour.
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const;

    // Recomputes EditorTextLength and the tool bar, then emits UpdateOkButtons.
    void UpdateEditorToolButtons();
    // The attributes the character tools act on: the selection's when something is selected,
    // else the word's at the caret.
    QTextCharFormat CurrentTextAttributes() const;

    void EditorRichEditChange();
    void EditorClearToolButtonClick();
    void EditorSaveToolButtonClick();
    void EditorCutToolButtonClick();
    void EditorCopyToolButtonClick();
    void EditorPasteToolButtonClick();
    void EditorDeleteToolButtonClick();
    void EditorSelectAllToolButtonClick();
    void EditorUndoToolButtonClick();
    void EditorRedoToolButtonClick();
    void EditorImageToolButtonClick();
    void EditorFontToolButtonClick();
    void EditorBackgroundColorToolButtonClick();
    void EditorFontColorToolButtonClick();
    void EditorBoldToolButtonClick();
    void EditorItalicToolButtonClick();
    void EditorUnderlineToolButtonClick();
    void EditorLeftToolButtonClick();
    void EditorCenterToolButtonClick();
    void EditorRightToolButtonClick();
    void EditorIndexToolButtonClick();

    PreparationSheetDialogs Dialogs;

    QToolBar *EditorToolBar;
    TEditorRichEdit *EditorRichEdit;
    QAction *EditorClearToolButton;
    QAction *EditorSaveToolButton;
    QAction *EditorCutToolButton;
    QAction *EditorCopyToolButton;
    QAction *EditorPasteToolButton;
    QAction *EditorDeleteToolButton;
    QAction *EditorSelectAllToolButton;
    QAction *EditorUndoToolButton;
    QAction *EditorRedoToolButton;
    QAction *EditorImageToolButton;
    QAction *EditorFontToolButton;
    QAction *EditorBackgroundColorToolButton;
    QAction *EditorFontColorToolButton;
    QAction *EditorBoldToolButton;
    QAction *EditorItalicToolButton;
    QAction *EditorUnderlineToolButton;
    QAction *EditorLeftToolButton;
    QAction *EditorCenterToolButton;
    QAction *EditorRightToolButton;
    QAction *EditorIndexToolButton;

signals:
    // The sheet or its state changed: the editor recomputes its Ok rule.
    void UpdateOkButtons();

private:
    // A tool button with a picture of VelmorIcons::Picture and a "short|long" hint.
    QAction *addTool(const char *name, const QString &picture, const QString &hint,
                     void (VelmorPagePreparation::*handler)());
    void applyCharFormat(const QTextCharFormat &modifier);
    // Asks for a colour of the text (foreground or background brush property) and applies it.
    void chooseColour(const QString &title, int property, const QColor &unset);
    void setParagraphAlignment(Qt::Alignment alignment);
};
