#pragma once

#include <QTextDocumentFragment>
#include <QTextEdit>

class QMimeData;

// The rich-text control of the preparation sheet. Its document never fetches anything from
// outside: pasted or dropped web pages bring their text and formatting but no file or network
// picture, pictures come in only as image data, and the document's pictures live in the
// document itself (see RtfPicture). What is pasted comes in as the sheet's file keeps it.
class TEditorRichEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit TEditorRichEdit(QWidget *parent = nullptr);

    // The length of the sheet's plain text, a picture counting as one character.
    qint32 TextLength() const;

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;
    QVariant loadResource(int type, const QUrl &name) override;

private:
    // What the clipboard holds (a copy from a sheet, or a page), as the sheet would read it back
    // after a save; into a table cell, its tables come as their text. The pictures it brings
    // are added to the sheet's document.
    QTextDocumentFragment Pasted(const QMimeData *source, bool intoTable);
};
