/*
 * Asks for a workstation name and a template. showEvent first shows the dialog, then FormShow
 * refills the template list from disk and preselects its first item. NewEditChange runs on both
 * name edits and template changes, and enables Ok only with a one-line name and a chosen template.
 * name and standardNumber give the caller the name as stored and the template's number.
 */
#include "VelmorNewPositionCode.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

TVelmorNewPositionForm::TVelmorNewPositionForm(QWidget *parent)
    : VelmorNameDialog(parent, QStringLiteral("Nowe stanowisko"), 8190, 392, 117)
{
    placeLabel(QStringLiteral("Nazwa"), 8, 19);
    NewEdit = placeEdit(56, 16, 323, 64);
    placeLabel(QStringLiteral("Szablon"), 8, 51);
    NewComboBox = new QComboBox(this);
    NewComboBox->setEditable(false);
    NewComboBox->setGeometry(56, 48, 325, 21);
    placeRefusal(56, 72, 323);
    placeButtons(80, QStringLiteral("Zatwierdza utworzenie nowego stanowiska"),
                 QStringLiteral("Rezygnuje z utworzenia nowego stanowiska"));
    setTabOrder(NewEdit, NewComboBox);
    setTabOrder(NewComboBox, OkButton);
    setTabOrder(OkButton, CancelButton);
    setTabOrder(CancelButton, HelpButton);
    spreadHelpContext();
    connect(NewEdit, &QLineEdit::textChanged, this, &TVelmorNewPositionForm::NewEditChange);
    connect(NewComboBox, &QComboBox::currentIndexChanged, this,
            &TVelmorNewPositionForm::NewEditChange);
}

QString TVelmorNewPositionForm::name() const
{
    // done only takes off the edge controls, and NewEdit is never passed to dropLeadingBlanksOnOk,
    // so the leading blanks come off here, after the edge controls as in done.
    return WithoutLeadingBlanks(WithoutEdgeControls(NewEdit->text()));
}

qint32 TVelmorNewPositionForm::standardNumber() const
{
    // currentData is read only for a chosen item; at index -1 it is an invalid variant, which
    // toInt would turn into 0, indistinguishable from template number 0.
    return NewComboBox->currentIndex() < 0 ? -1 : NewComboBox->currentData().toInt();
}

void TVelmorNewPositionForm::FormShow()
{
    FillTemplateChoices(NewComboBox);
    // FillTemplateChoices leaves nothing chosen, so the first template is preselected here; an
    // empty list keeps -1, and NewEditChange then keeps Ok off.
    NewComboBox->setCurrentIndex(NewComboBox->count() > 0 ? 0 : -1);
    OkButton->setEnabled(false);
    NewEdit->clear();
    NewEdit->setFocus();
}

void TVelmorNewPositionForm::NewEditChange()
{
    OkButton->setEnabled(IsOneLineName(NewEdit->text()) && NewComboBox->currentIndex() >= 0);
    showRefusal(HasInnerControlCharacter(NewEdit->text()) ? NameRefusalText : QString());
}

void TVelmorNewPositionForm::showEvent(QShowEvent *event)
{
    // Listed once the dialog is up, so that a warning of the listing stands over it.
    VelmorNameDialog::showEvent(event);
    FormShow();
}
