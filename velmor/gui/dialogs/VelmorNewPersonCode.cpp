/*
 * Asks for an employee's first and family name. Each change in either edit runs NameEditChange,
 * which enables Ok only while both names pass IsOneLineName and names which of them holds a TAB or
 * line break. FormShow clears both edits before every show, and on Ok the base dialog trims them
 * in place.
 */
#include "VelmorNewPersonCode.h"

#include <QLineEdit>
#include <QPushButton>

TVelmorNewPersonForm::TVelmorNewPersonForm(QWidget *parent)
    : VelmorNameDialog(parent, QStringLiteral("Nowy pracownik"), 8220, 392, 123)
{
    placeLabel(QStringLiteral("Imię"), 8, 20);
    NameEdit = placeEdit(64, 16, 315, 32);
    placeLabel(QStringLiteral("Nazwisko"), 8, 52);
    FamilyEdit = placeEdit(64, 48, 315, 32);
    placeRefusal(8, 72, 376);
    placeButtons(88, QStringLiteral("Zatwierdza nowego pracownika"),
                 QStringLiteral("Rezygnuje z nowego pracownika"));
    dropLeadingBlanksOnOk(NameEdit);
    dropLeadingBlanksOnOk(FamilyEdit);
    setTabOrder(NameEdit, FamilyEdit);
    setTabOrder(FamilyEdit, OkButton);
    setTabOrder(OkButton, CancelButton);
    setTabOrder(CancelButton, HelpButton);
    spreadHelpContext();
    connect(NameEdit, &QLineEdit::textChanged, this, &TVelmorNewPersonForm::NameEditChange);
    connect(FamilyEdit, &QLineEdit::textChanged, this, &TVelmorNewPersonForm::NameEditChange);
}

void TVelmorNewPersonForm::NameEditChange()
{
    // Both names are tested together, so one valid name alone never enables Ok.
    OkButton->setEnabled(IsOneLineName(NameEdit->text()) && IsOneLineName(FamilyEdit->text()));
    showRefusal(PersonRefusal(NameEdit->text(), FamilyEdit->text()));
}

void TVelmorNewPersonForm::showEvent(QShowEvent *event)
{
    FormShow();
    VelmorNameDialog::showEvent(event);
}

void TVelmorNewPersonForm::FormShow()
{
    // Reset on every show, before the base showEvent, so a reopened dialog never carries the
    // previous employee.
    OkButton->setEnabled(false);
    NameEdit->clear();
    FamilyEdit->clear();
    NameEdit->setFocus();
}
