/*
 * Asks for the name of a new project. The edit is cleared and focused before each show, and
 * NewEditChange enables Ok only for a one-line name, showing the refusal otherwise. On Ok the edit
 * loses the control characters at its ends but, unlike the department and employee names, keeps
 * its leading blanks.
 */
#include "VelmorNewProjectCode.h"

#include <QLineEdit>
#include <QPushButton>

TVelmorNewProjectForm::TVelmorNewProjectForm(QWidget *parent)
    : VelmorNameDialog(parent, QStringLiteral("Nowy projekt"), 8120, 392, 93)
{
    placeLabel(QStringLiteral("Nazwa"), 8, 19);
    NewEdit = placeEdit(48, 16, 331, 64);
    placeRefusal(48, 40, 331);
    placeButtons(56, QStringLiteral("Zatwierdza utworzenie nowego projektu"),
                 QStringLiteral("Rezygnuje z utworzenia nowego projektu"));
    setTabOrder(NewEdit, OkButton);
    setTabOrder(OkButton, CancelButton);
    setTabOrder(CancelButton, HelpButton);
    spreadHelpContext();
    connect(NewEdit, &QLineEdit::textChanged, this, &TVelmorNewProjectForm::NewEditChange);
}

void TVelmorNewProjectForm::FormShow()
{
    OkButton->setEnabled(false);
    NewEdit->clear();
    NewEdit->setFocus();
    NewEdit->selectAll();
}

void TVelmorNewProjectForm::NewEditChange()
{
    OkButton->setEnabled(IsOneLineName(NewEdit->text()));
    showRefusal(HasInnerControlCharacter(NewEdit->text()) ? NameRefusalText : QString());
}

void TVelmorNewProjectForm::showEvent(QShowEvent *event)
{
    FormShow();
    VelmorNameDialog::showEvent(event);
}
