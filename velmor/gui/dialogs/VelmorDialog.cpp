#include "VelmorDialog.h"
#include "VelmorFont.h"

#include "VelmorHelp.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace
{
QPointer<QWidget> mainWindow;
}

void setVelmorMainWindow(QWidget *window)
{
    mainWindow = window;
}

QWidget *velmorMainWindow()
{
    return mainWindow;
}

VelmorDialog::VelmorDialog(QWidget *parent, const QString &caption, int helpContext, int width,
                           int height)
    : QDialog(parent ? parent : velmorMainWindow(),
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                  Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(caption);
    // The fixed sizes were laid out for this font; a wider one crowds and cuts the texts.
    setFont(VelmorWindowFont());
    setFixedSize(width, height);
    // Modal to the window it belongs to, not to the whole program: the help it opens is a window
    // of its own and stays readable. A box over a dialog belongs to the main window as well and
    // so blocks the dialog too. Only a dialog that belongs to no window blocks every window.
    setWindowModality(parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    setHelpContext(helpContext);
}

int VelmorDialog::helpContext() const
{
    return VelmorHelp::ContextOf(this);
}

void VelmorDialog::setHelpContext(int context)
{
    VelmorHelp::SetContext(this, context);
}

QPushButton *VelmorDialog::makeButton(const QString &caption, const QString &hint, int result)
{
    auto *button = new QPushButton(caption, this);
    button->setFixedSize(75, 25);
    button->setAutoDefault(false);
    if (!hint.isEmpty())
        button->setToolTip(hint);
    if (result != mrNone)
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    return button;
}

VelmorDialog::StandardButtons VelmorDialog::makeStandardButtons(const QString &okHint,
                                                                const QString &cancelHint)
{
    StandardButtons b{};
    b.help = makeButton(QStringLiteral("Pomoc"), QStringLiteral("Uruchamia system pomocy"));
    connect(b.help, &QPushButton::clicked, this, &VelmorDialog::HelpButtonClick);
    b.ok = makeButton(QStringLiteral("Ok"), okHint);
    b.ok->setDefault(true);
    b.cancel = makeButton(QStringLiteral("Anuluj"), cancelHint, mrCancel);
    b.row = new QHBoxLayout;
    b.row->addStretch();
    b.row->addWidget(b.help);
    b.row->addWidget(b.ok);
    b.row->addWidget(b.cancel);
    return b;
}

void VelmorDialog::spreadHelpContext()
{
    const int context = helpContext();
    for (QWidget *w : findChildren<QWidget *>())
        if (!w->property("velmorHelpContext").isValid())
            VelmorHelp::SetContext(w, context);
}

void VelmorDialog::reject()
{
    done(mrCancel);
}

void VelmorDialog::HelpButtonClick()
{
    VelmorHelp::ShowContext(helpContext());
}

void VelmorDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        VelmorHelp::ShowContext(VelmorHelp::ContextOf(focusWidget() ? focusWidget() : this));
        return;
    }
    QDialog::keyPressEvent(event);
}

void VelmorDialog::showEvent(QShowEvent *event)
{
    QWidget *over = velmorMainWindow();
    QRect area = over && over->isVisible() ? over->frameGeometry()
                                           : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isValid())
        move(area.center() - rect().center());
    QDialog::showEvent(event);
}
