/*
 * A non-modal window with a title bar, showing a centred, wrapping text beside a 33-pixel logo;
 * with no parent given it is parented to the main window. Each time it is shown, it centres itself
 * over the main window's frame, or over the screen's free area while the main window is hidden,
 * before the base showEvent runs.
 */
#include "VelmorStatisticAnalizeCode.h"

#include "VelmorDialog.h"
#include "VelmorIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>

TVelmorStatisticAnalizeForm::TVelmorStatisticAnalizeForm(QWidget *parent)
    : QDialog(parent ? parent : velmorMainWindow(),
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setWindowTitle(QStringLiteral("Analiza projektu"));
    setModal(false);
    resize(400, 84);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    StatisticAnalizeText = new QLabel(this);
    StatisticAnalizeText->setWordWrap(true);
    StatisticAnalizeText->setAlignment(Qt::AlignCenter);
    layout->addWidget(StatisticAnalizeText, 1);
    StatisticAnalizeImage = new QLabel(this);
    StatisticAnalizeImage->setFixedSize(33, 33);
    StatisticAnalizeImage->setPixmap(
        VelmorIcons::Logo(QStringLiteral("Σ"), QColor(40, 110, 200), QSize(33, 33)));
    layout->addWidget(StatisticAnalizeImage, 0, Qt::AlignTop);
}

void TVelmorStatisticAnalizeForm::showEvent(QShowEvent *event)
{
    QWidget *over = velmorMainWindow();
    // With no main window and no screen the area is an empty rectangle, which is invalid, so the
    // window stays where it is.
    const QRect area = over && over->isVisible()
                           ? over->frameGeometry()
                           : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isValid())
        move(area.center() - rect().center());
    QDialog::showEvent(event);
}
