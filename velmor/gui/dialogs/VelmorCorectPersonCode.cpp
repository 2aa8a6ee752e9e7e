/*
 * Lays out the employee correction dialog: first-name and surname edits, a refusal line and the
 * standard buttons. Ok is enabled only while both edits pass IsOneLineName. Every edit change, and
 * each showing, reruns that check and shows PersonRefusal's text for the pair. Leading blanks are
 * dropped from both edits through dropLeadingBlanksOnOk.
 */
#include "VelmorCorectPersonCode.h"

#include <QLineEdit>
#include <QPushButton>

TVelmorCorectPersonForm::TVelmorCorectPersonForm(QWidget *parent)
    : VelmorNameDialog(parent, QStringLiteral("Korekta pracownika"), 8230, 392, 123)
{
    placeLabel(QStringLiteral("Imię"), 8, 20);
    NameEdit = placeEdit(64, 16, 315, 32);
    placeLabel(QStringLiteral("Nazwisko"), 8, 52);
    FamilyEdit = placeEdit(64, 48, 315, 32);
    placeRefusal(8, 72, 376);
    placeButtons(88, QStringLiteral("Zatwierdza korektę pracownika"),
                 QStringLiteral("Rezygnuje z korekty pracownika"));
    dropLeadingBlanksOnOk(NameEdit);
    dropLeadingBlanksOnOk(FamilyEdit);
    setTabOrder(NameEdit, FamilyEdit);
    setTabOrder(FamilyEdit, OkButton);
    setTabOrder(OkButton, CancelButton);
    setTabOrder(CancelButton, HelpButton);
    // Runs after every child is placed, so each one without its own context gets 8230.
    spreadHelpContext();
    connect(NameEdit, &QLineEdit::textChanged, this, &TVelmorCorectPersonForm::NameEditChange);
    connect(FamilyEdit, &QLineEdit::textChanged, this, &TVelmorCorectPersonForm::NameEditChange);
}

void TVelmorCorectPersonForm::NameEditChange()
{
    OkButton->setEnabled(IsOneLineName(NameEdit->text()) && IsOneLineName(FamilyEdit->text()));
    showRefusal(PersonRefusal(NameEdit->text(), FamilyEdit->text()));
}

void TVelmorCorectPersonForm::showEvent(QShowEvent *event)
{
    // Checked on showing because edits left as they were emit no textChanged, and Ok would keep
    // its initial state.
    FormShow();
    VelmorNameDialog::showEvent(event);
}

void TVelmorCorectPersonForm::FormShow()
{
    NameEditChange();
    NameEdit->setFocus();
}
