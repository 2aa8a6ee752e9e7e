#pragma once

#include <QPlainTextEdit>

// A multi-line field whose text is stored in Windows-1250 (the memos of the editor pages, from
// which the grid cells are filled): characters the code page lacks are refused as they are
// typed, pasted or dropped, as the one-line fields' validator refuses them.
class VelmorMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit VelmorMemo(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};
