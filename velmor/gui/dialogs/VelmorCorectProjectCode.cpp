/*
 * Lays out the project rename dialog: one name edit, a refusal line under it and the standard
 * buttons, with help context 8140 given to every child. Ok is enabled only while the text passes
 * IsOneLineName. NameRefusalText shows while the text holds an inner control character. Each
 * showing runs the check once and focuses the edit.
 */
#include "VelmorCorectProjectCode.h"

#include <QLineEdit>
#include <QPushButton>

TVelmorCorectProjectForm::TVelmorCorectProjectForm(QWidget *parent)
    : VelmorNameDialog(parent, QStringLiteral("Korekta projektu"), 8140, 392, 93)
{
    placeLabel(QStringLiteral("Nazwa"), 8, 19);
    CorectEdit = placeEdit(48, 16, 331, 64);
    placeRefusal(48, 40, 331);
    placeButtons(56, QStringLiteral("Zatwierdza korektę projektu"),
                 QStringLiteral("Rezygnuje z korekty projektu"),
                 QStringLiteral("Uruchami system pomocy"));
    setTabOrder(CorectEdit, OkButton);
    setTabOrder(OkButton, CancelButton);
    setTabOrder(CancelButton, HelpButton);
    spreadHelpContext();
    connect(CorectEdit, &QLineEdit::textChanged, this, &TVelmorCorectProjectForm::CorectEditChange);
}

void TVelmorCorectProjectForm::FormShow()
{
    CorectEditChange();
    CorectEdit->setFocus();
}

void TVelmorCorectProjectForm::CorectEditChange()
{
    OkButton->setEnabled(IsOneLineName(CorectEdit->text()));
    showRefusal(HasInnerControlCharacter(CorectEdit->text()) ? NameRefusalText : QString());
}

void TVelmorCorectProjectForm::showEvent(QShowEvent *event)
{
    FormShow();
    VelmorNameDialog::showEvent(event);
}
