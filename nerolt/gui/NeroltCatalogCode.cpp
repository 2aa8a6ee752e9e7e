/*
 * Builds the catalogue variant of the item form. The base constructor gets the caption, the
 * guidance text, the "$CATALOG" stem and the widget-name prefix. This class exposes the base's
 * widgets under its own names and routes their signals to the base's loading, link-refresh, view
 * and close steps.
 */
#include "NeroltCatalogCode.h"

#include "NeroltLink.h"

#include <QComboBox>

TNeroltCatalogForm::TNeroltCatalogForm(QWidget *parent)
    : TNeroltItemForm(QStringLiteral("Katalogi wydawnicze Halvek"),
                      QStringLiteral("Prezentujemy aktualną ofertę wydawniczą – znajdą w niej "
                                     "Państwo praktyczne podpowiedzi, szczegółowe komentarze, "
                                     "wzorce dokumentów, ewidencje, instrukcje i programy pomocne "
                                     "w wykonywaniu obowiązków."),
                      QStringLiteral("$CATALOG"), QStringLiteral("NeroltCatalog"), parent)
{
    // These are aliases of the base class's widgets, not new ones.
    NeroltCatalogHelp = m_help;
    NeroltCatalogLabel = m_label;
    NeroltCatalogSelect = m_select;
    NeroltCatalogText = m_text;
    NeroltCatalogView = m_view;
    NeroltCatalogClose = m_close;

    // activated fires only on a user's choice, so filling the list in FormShow does not reach this
    // slot.
    connect(NeroltCatalogSelect, &QComboBox::activated, this,
            &TNeroltCatalogForm::NeroltCatalogSelectChange);
    connect(NeroltCatalogView, &TNeroltLink::clicked, this,
            &TNeroltCatalogForm::NeroltCatalogViewImageClick);
    connect(NeroltCatalogClose, &TNeroltLink::clicked, this,
            &TNeroltCatalogForm::NeroltCatalogCloseImageClick);
}

void TNeroltCatalogForm::LoadCatalogText()
{
    LoadItemText();
}

// Runs on each choice in the list, including choosing the item already selected.
void TNeroltCatalogForm::NeroltCatalogSelectChange()
{
    LoadCatalogText();
    // "Zobacz" follows the selection here too, so it is never enabled without a document.
    RefreshItemLinks();
}

void TNeroltCatalogForm::NeroltCatalogViewImageClick()
{
    ViewItemDocument();
}

void TNeroltCatalogForm::NeroltCatalogCloseImageClick()
{
    CloseWindow();
}
