/*
 * Lays out the department rename dialog: one name edit, a refusal line and the standard buttons,
 * with help context 8170 given to every child. Ok is enabled only while the text passes
 * IsOneLineName. NameRefusalText shows while it holds an inner control character. name() gives the
 * cleaned text the caller stores.
 */
#include "VelmorCorectSectionCode.h"

#include <QLineEdit>
#include <QPushButton>

TVelmorCorectSectionForm::TVelmorCorectSectionForm(QWidget *parent)
    : VelmorNameDialog(parent, QStringLiteral("Korekta działu"), 8170, 392, 93)
{
    placeLabel(QStringLiteral("Nazwa"), 8, 19);
    CorectEdit = placeEdit(48, 16, 331, 64);
    placeRefusal(48, 40, 331);
    placeButtons(56, QStringLiteral("Zatwierdza korektę działu"),
                 QStringLiteral("Rezygnuje z korekty działu"));
    setTabOrder(CorectEdit, OkButton);
    setTabOrder(OkButton, CancelButton);
    setTabOrder(CancelButton, HelpButton);
    spreadHelpContext();
    connect(CorectEdit, &QLineEdit::textChanged, this, &TVelmorCorectSectionForm::CorectEditChange);
}

QString TVelmorCorectSectionForm::name() const
{
    // Control characters at both ends are removed first, then the leading blanks.
    return WithoutLeadingBlanks(WithoutEdgeControls(CorectEdit->text()));
}

void TVelmorCorectSectionForm::FormShow()
{
    CorectEditChange();
    CorectEdit->setFocus();
}

void TVelmorCorectSectionForm::CorectEditChange()
{
    OkButton->setEnabled(IsOneLineName(CorectEdit->text()));
    showRefusal(HasInnerControlCharacter(CorectEdit->text()) ? NameRefusalText : QString());
}

void TVelmorCorectSectionForm::showEvent(QShowEvent *event)
{
    FormShow();
    VelmorNameDialog::showEvent(event);
}
