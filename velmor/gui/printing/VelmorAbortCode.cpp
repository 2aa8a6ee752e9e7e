/*
 * Builds the fixed-size "Wydruk" window shown during printing: a centred, wrapping text and an
 * information icon in one row. Each time it is shown it centres itself over the main window's
 * frame, or over its screen's available area when the main window is hidden. Close requests are
 * refused.
 */
#include "VelmorAbortCode.h"

#include "VelmorDialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStyle>

TVelmorAbortForm::TVelmorAbortForm(QWidget *parent)
    : QWidget(parent ? parent : velmorMainWindow(),
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Wydruk"));
    setFixedSize(392, 57);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    AbortText =
        new QLabel(QStringLiteral("Trwa wydruk dokumentacji oceny ryzyka zawodowego."), this);
    AbortText->setAlignment(Qt::AlignCenter);
    AbortText->setWordWrap(true);
    layout->addWidget(AbortText, 1);
    AbortImage = new QLabel(this);
    AbortImage->setFixedSize(33, 33);
    AbortImage->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(33, 33));
    layout->addWidget(AbortImage);
}

void TVelmorAbortForm::showEvent(QShowEvent *event)
{
    QWidget *over = velmorMainWindow();
    // Centring example: an area spanning x 100 to 900 has centre x 500; the 392-pixel-wide rect
    // has centre x 195, so the window moves to x 305. An invalid area, with no screen, leaves the
    // position unchanged.
    const QRect area = over && over->isVisible()
                           ? over->frameGeometry()
                           : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isValid())
        move(area.center() - rect().center());
    QWidget::showEvent(event);
}

void TVelmorAbortForm::closeEvent(QCloseEvent *event)
{
    // The printing cannot be stopped, so the window stays until the printout hides it.
    event->ignore();
}
