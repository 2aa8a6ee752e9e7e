#pragma once

#include <QDialog>

class QPlainTextEdit;
class TNeroltLink;

// What every window of the client has in common: a fixed size, centred on the screen, the
// close box alone, light-blue colours applied each time it is shown, links whose underline
// goes when the mouse moves over the background or leaves the window, and a close query.
// Escape does nothing unless a window says otherwise. Modal results keep the class library's
// numbers: closing gives 2 (cancel).
class TNeroltForm : public QDialog
{
    Q_OBJECT
public:
    TNeroltForm(const QString &caption, int width, int height, QWidget *parent = nullptr);

    // Takes the underline from every link of the window.
    virtual void ResetLinkStyles();

    void reject() override;

protected:
    // Runs each time the window is shown, before it appears.
    virtual void FormShow() {}
    // Whether the window may close now.
    virtual bool FormCloseQuery() { return true; }

    // A new link of the window whose mouse-leave resets the window's link styles.
    TNeroltLink *addLink(const QString &pictureKind, const QString &caption, int x, int y);
    // A guidance memo in the window header, the header drawn around it.
    QPlainTextEdit *addHeaderMemo(QWidget *parent, int memoWidth, const QString &name);

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
};
