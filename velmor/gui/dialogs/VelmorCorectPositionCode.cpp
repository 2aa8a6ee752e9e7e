/*
 * Edits a copy of a PositionRecord in a dialog with a name edit, a template list, a refusal line
 * and the buttons. Each showing fills the template list and selects the record's template by its
 * number. It disables the list when standardLocked is nonzero and puts the record's name in the
 * edit. Ok stays enabled only while the name passes IsOneLineName and a template is selected. The
 * caller reads name() and standardNumber().
 */
#include "VelmorCorectPositionCode.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

TVelmorCorectPositionForm::TVelmorCorectPositionForm(const PositionRecord &record, QWidget *parent)
    : VelmorNameDialog(parent, QStringLiteral("Korekta stanowiska"), 8200, 392, 123),
      position(record)
{
    placeLabel(QStringLiteral("Nazwa"), 8, 19);
    CorectEdit = placeEdit(56, 16, 323, 64);
    placeLabel(QStringLiteral("Szablon"), 8, 51);
    CorectComboBox = new QComboBox(this);
    CorectComboBox->setEditable(false);
    CorectComboBox->setGeometry(56, 48, 325, 21);
    placeRefusal(56, 72, 323);
    placeButtons(88, QStringLiteral("Zatwierdza korektę stanowiska"),
                 QStringLiteral("Rezygnuje z korekty stanowiska"),
                 QStringLiteral("Uruchami system pomocy"));
    setTabOrder(CorectEdit, CorectComboBox);
    setTabOrder(CorectComboBox, OkButton);
    setTabOrder(OkButton, CancelButton);
    setTabOrder(CancelButton, HelpButton);
    spreadHelpContext();
    connect(CorectEdit, &QLineEdit::textChanged, this,
            &TVelmorCorectPositionForm::CorectEditChange);
    connect(CorectComboBox, &QComboBox::currentIndexChanged, this,
            &TVelmorCorectPositionForm::CorectEditChange);
}

QString TVelmorCorectPositionForm::name() const
{
    return WithoutLeadingBlanks(WithoutEdgeControls(CorectEdit->text()));
}

qint32 TVelmorCorectPositionForm::standardNumber() const
{
    // With no match for the record's number, findData gives -1 and the list shows nothing. Then
    // this returns -1 and Ok stays disabled.
    return CorectComboBox->currentIndex() < 0 ? -1 : CorectComboBox->currentData().toInt();
}

void TVelmorCorectPositionForm::FormShow()
{
    FillTemplateChoices(CorectComboBox);
    CorectComboBox->setCurrentIndex(CorectComboBox->findData(position.standardNumber()));
    CorectComboBox->setEnabled(position.standardLocked() == 0);
    CorectEdit->setText(position.name());
    CorectEdit->setFocus();
    // Still needed after setText, which emits no textChanged when the edit already holds the same
    // text.
    CorectEditChange();
}

void TVelmorCorectPositionForm::CorectEditChange()
{
    OkButton->setEnabled(IsOneLineName(CorectEdit->text()) && CorectComboBox->currentIndex() >= 0);
    showRefusal(HasInnerControlCharacter(CorectEdit->text()) ? NameRefusalText : QString());
}

void TVelmorCorectPositionForm::showEvent(QShowEvent *event)
{
    // Listed once the dialog is up, so that a warning of the listing stands over it.
    VelmorNameDialog::showEvent(event);
    FormShow();
}
