/*
 * Implements the shared print-choice dialog. The constructor builds the outer layout and the group
 * box; a subclass calls addOption once per choice, then finishLayout. Each showing copies the
 * shared choices into the boxes, and Ok copies them back and closes with mrOk.
 */
#include "VelmorPrintOptions.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
constexpr int PrintOptionsHelpContext = 9400;
}

VelmorPrintOptionsDialog::VelmorPrintOptionsDialog(QWidget *parent, const QString &caption,
                                                   int width, int height)
    : VelmorDialog(parent, caption, PrintOptionsHelpContext, width, height)
{
    outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 8);
    outer->setSpacing(4);
    GroupBox1 = new QGroupBox(QStringLiteral(" Parametry wydruku "), this);
    group = new QVBoxLayout(GroupBox1);
    group->setContentsMargins(4, 2, 2, 2);
    group->setSpacing(0);
    outer->addWidget(GroupBox1);
}

QCheckBox *VelmorPrintOptionsDialog::addOption(const QString &caption, bool VelmorControl::*choice)
{
    auto *box = new QCheckBox(caption, GroupBox1);
    group->addWidget(box);
    // The box and its VelmorControl member pointer are stored together, so loading and saving walk
    // the same pairs in the same order.
    options.append({box, choice});
    return box;
}

void VelmorPrintOptionsDialog::finishLayout()
{
    const StandardButtons buttons =
        makeStandardButtons(QStringLiteral("Rozpoczyna wydruk dokumentacji oceny ryzyka"),
                            QStringLiteral("Rezygnuje z wydruku dokumentacji oceny ryzyka"));
    HelpButton = buttons.help;
    OkButton = buttons.ok;
    CancelButton = buttons.cancel;
    connect(OkButton, &QPushButton::clicked, this, &VelmorPrintOptionsDialog::OkButtonClick);
    outer->addLayout(buttons.row);
    spreadHelpContext();
}

void VelmorPrintOptionsDialog::showEvent(QShowEvent *event)
{
    // Runs on every showing, so boxes left changed by an earlier Cancel show the stored choices
    // again.
    FormShow();
    VelmorDialog::showEvent(event);
}

void VelmorPrintOptionsDialog::FormShow()
{
    for (const Option &o : options)
        o.box->setChecked(vc().*o.choice);
}

void VelmorPrintOptionsDialog::OkButtonClick()
{
    // This is the only place the choices are written back, and it writes every bound box.
    for (const Option &o : options)
        vc().*o.choice = o.box->isChecked();
    done(mrOk);
}
