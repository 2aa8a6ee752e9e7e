/*
 * Builds the information box with Pomoc, which opens help and keeps the box open, and Zamknij,
 * which closes it with cancel (2) and is default and focused.
 */
#include "VelmorInformationCode.h"

#include <QPushButton>

TVelmorInformationForm::TVelmorInformationForm()
    : VelmorMessageBox(QStringLiteral("Informacja"), Icon::Information, 65)
{
    HelpButton =
        addButton(QStringLiteral("Pomoc"), QStringLiteral("Uruchamia system pomocy"), mrNone);
    ExitButton = addButton(QStringLiteral("Zamknij"), QStringLiteral("Zamyka okienko"), mrCancel);
    connect(HelpButton, &QPushButton::clicked, this, &VelmorDialog::HelpButtonClick);
    ExitButton->setDefault(true);
    setTabOrder(ExitButton, HelpButton);
    ExitButton->setFocus();
}
