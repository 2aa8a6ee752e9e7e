#pragma once

#include <QObject>
#include <QTimer>

class QLabel;
class QPoint;
class QWidget;

// The balloon hint of a window's fields: when the mouse rests on a field, the field's tool tip
// shows in a balloon by the pointer, and the balloon hides itself once the field's tool tip
// duration has passed, or when the mouse leaves the field. Its timer is a precise one, so the
// hint never goes early.
class TNeroltBalloonHint : public QObject
{
    Q_OBJECT
public:
    // Gives field the balloon hint of its window, made with the window's first such field.
    static void attach(QWidget *field);

    bool isShown() const;
    QString shownText() const;
    const QTimer &hideTimer() const { return m_hideTimer; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TNeroltBalloonHint(QWidget *window);
    void showFor(QWidget *field, const QPoint &globalPos);
    void hideBalloon();

    QLabel *m_balloon;
    QWidget *m_field = nullptr; // the field whose hint is shown
    QTimer m_hideTimer;
};
