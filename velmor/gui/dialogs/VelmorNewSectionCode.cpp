/*
 * Asks for the name of a new department, with the same reset on show and the same Ok rule as the
 * project dialog. name gives the caller the name in the form the node stores it.
 */
#include "VelmorNewSectionCode.h"

#include <QLineEdit>
#include <QPushButton>

TVelmorNewSectionForm::TVelmorNewSectionForm(QWidget *parent)
    : VelmorNameDialog(parent, QStringLiteral("Nowy dział"), 8160, 392, 93)
{
    placeLabel(QStringLiteral("Nazwa"), 8, 19);
    NewEdit = placeEdit(48, 16, 331, 64);
    placeRefusal(48, 40, 331);
    placeButtons(56, QStringLiteral("Zatwierdza utworzenie nowego działu"),
                 QStringLiteral("Rezygnuje z utworzenia nowego działu"));
    setTabOrder(NewEdit, OkButton);
    setTabOrder(OkButton, CancelButton);
    setTabOrder(CancelButton, HelpButton);
    spreadHelpContext();
    connect(NewEdit, &QLineEdit::textChanged, this, &TVelmorNewSectionForm::NewEditChange);
}

QString TVelmorNewSectionForm::name() const
{
    // done only takes off the edge controls, and NewEdit is never passed to dropLeadingBlanksOnOk,
    // so the leading blanks come off here.
    return WithoutLeadingBlanks(WithoutEdgeControls(NewEdit->text()));
}

void TVelmorNewSectionForm::FormShow()
{
    OkButton->setEnabled(false);
    // Reset before the base showEvent, so the old name is gone before the dialog appears.
    NewEdit->clear();
    NewEdit->setFocus();
}

void TVelmorNewSectionForm::NewEditChange()
{
    OkButton->setEnabled(IsOneLineName(NewEdit->text()));
    showRefusal(HasInnerControlCharacter(NewEdit->text()) ? NameRefusalText : QString());
}

void TVelmorNewSectionForm::showEvent(QShowEvent *event)
{
    FormShow();
    VelmorNameDialog::showEvent(event);
}
