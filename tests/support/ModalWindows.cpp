/*
 * Polls every 20 ms with single-shot timers until a visible modal other than skip is active, then
 * runs action on it once.
 */
#include "ModalWindows.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

void onNextModal(const std::function<void(QWidget *)> &action, QWidget *skip)
{
    QTimer::singleShot(20, [action, skip] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != skip && modal->isVisible())
            action(modal);
        else
            onNextModal(action, skip);
    });
}
