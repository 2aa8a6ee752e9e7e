/*
 * A warning message box with a help button and a close button; close ends the box with mrCancel
 * and has the focus first.
 */
#include "VelmorWarningCode.h"

#include <QPushButton>

TVelmorWarningForm::TVelmorWarningForm()
    : VelmorMessageBox(QStringLiteral("Ostrzeżenie !"), Icon::Warning, 49)
{
    HelpButton =
        addButton(QStringLiteral("Pomoc"), QStringLiteral("Uruchamia system pomocy"), mrNone);
    ExitButton = addButton(QStringLiteral("Zamknij"), QStringLiteral("Zamyka okienko"), mrCancel);
    connect(HelpButton, &QPushButton::clicked, this, &VelmorDialog::HelpButtonClick);
    setTabOrder(ExitButton, HelpButton);
    ExitButton->setFocus();
}
