#pragma once

#include <QWidget>

class QLabel;

// A command of the client: a 24 x 24 picture with a bold caption to its right. The caption
// underlines while the mouse is over an enabled link; a disabled link shows its grey picture,
// a greyed caption and no hand cursor, and ignores clicks. Picture and caption act as one.
class TNeroltLink : public QWidget
{
    Q_OBJECT
public:
    // pictureKind names the pictures kind + "Color" and kind + "Gray" (e.g. "Cancel").
    TNeroltLink(const QString &pictureKind, const QString &caption, QWidget *parent = nullptr);

    // Places the picture at (x, y); the caption follows 30 pixels to the right, 8 lower.
    void place(int x, int y);

    void setLinkEnabled(bool enabled);
    bool isLinkEnabled() const { return m_enabled; }

    // The caption back to bold alone.
    void resetStyle();
    bool isUnderlined() const;

    // The caption's background (the window colour unless a box says otherwise).
    void setCaptionBackground(const QColor &color);

    QLabel *image() const { return m_image; }
    QLabel *label() const { return m_label; }

signals:
    void clicked();   // only while enabled
    void mouseLeft(); // the mouse left the picture or the caption

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hover();

    QString m_kind;
    QLabel *m_image;
    QLabel *m_label;
    bool m_enabled = true;
};
