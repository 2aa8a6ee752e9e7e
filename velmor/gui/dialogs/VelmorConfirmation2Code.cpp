/*
 * Builds the decision box with Pomoc, Tak and Nie in that order. Tak closes it with 6, Nie with 7,
 * and Pomoc opens help without closing it. Tak is default and focused, and Tab runs Tak, Nie,
 * Pomoc.
 */
#include "VelmorConfirmation2Code.h"

#include <QPushButton>

TVelmorConfirmation2Form::TVelmorConfirmation2Form()
    : VelmorMessageBox(QStringLiteral("Decyzja ?"), Icon::Question, 49)
{
    HelpButton =
        addButton(QStringLiteral("Pomoc"), QStringLiteral("Uruchamia system pomocy"), mrNone);
    YesButton = addButton(QStringLiteral("Tak"), QStringLiteral("Zatwierdza decyzję"), mrYes);
    NoButton = addButton(QStringLiteral("Nie"), QStringLiteral("Nie zatwierdza decyzji"), mrNo);
    connect(HelpButton, &QPushButton::clicked, this, &VelmorDialog::HelpButtonClick);
    YesButton->setDefault(true);
    setTabOrder(YesButton, NoButton);
    setTabOrder(NoButton, HelpButton);
    YesButton->setFocus();
}
