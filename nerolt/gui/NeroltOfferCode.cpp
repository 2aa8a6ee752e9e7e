/*
 * Lists the offers that TNeroltItemForm loads under the "$OFFER" key and adds an order link to
 * them. The base form builds the help memo, selector, text, view link and close link; the
 * constructor keeps its own names for them and wires the handlers. Choosing an entry reloads its
 * text and then refreshes the links. The RefreshItemLinks override makes any refresh started by
 * the base form also recompute the order link.
 */
#include "NeroltOfferCode.h"

#include "NeroltLink.h"
#include "NeroltOrderData.h"
#include "NeroltOrderNewCode.h"

#include <QComboBox>

TNeroltOfferForm::TNeroltOfferForm(QWidget *parent)
    : TNeroltItemForm(QStringLiteral("Aktualności i oferty specjalne"),
                      QStringLiteral("Zachęcamy do skorzystania z atrakcyjnych ofert "
                                     "wydawniczych, które przygotowaliśmy specjalnie dla "
                                     "Państwa."),
                      QStringLiteral("$OFFER"), QStringLiteral("NeroltOffer"), parent)
{
    NeroltOfferHelp = m_help;
    NeroltOfferLabel = m_label;
    NeroltOfferSelect = m_select;
    NeroltOfferText = m_text;
    NeroltOfferView = m_view;
    NeroltOfferClose = m_close;
    NeroltOfferPaid = addLink(QStringLiteral("Edit"), QStringLiteral("Zamów"), 196, 255);
    NeroltOfferPaid->setObjectName(QStringLiteral("NeroltOfferPaid"));

    connect(NeroltOfferSelect, &QComboBox::activated, this,
            &TNeroltOfferForm::NeroltOfferSelectChange);
    connect(NeroltOfferPaid, &TNeroltLink::clicked, this,
            &TNeroltOfferForm::NeroltOfferPaidImageClick);
    connect(NeroltOfferView, &TNeroltLink::clicked, this,
            &TNeroltOfferForm::NeroltOfferViewImageClick);
    connect(NeroltOfferClose, &TNeroltLink::clicked, this,
            &TNeroltOfferForm::NeroltOfferCloseImageClick);
}

void TNeroltOfferForm::LoadOfferText()
{
    LoadItemText();
}

void TNeroltOfferForm::RefreshItemLinks()
{
    // This routes refreshes triggered by the base form through the offer rule, so the order link
    // is updated together with the shared links.
    RefreshOfferLinks();
}

void TNeroltOfferForm::RefreshOfferLinks()
{
    // The call is qualified because an unqualified call would dispatch back to the override and
    // recurse without end.
    TNeroltItemForm::RefreshItemLinks();
    // Exact word: "article" orders nothing. Without an order server no order can be sent.
    NeroltOfferPaid->setLinkEnabled(
        SelectedItem() > 0 && ItemValue(QStringLiteral("-TYPE")) == QLatin1String("ARTICLE") &&
        OrderServerConfigured());
}

void TNeroltOfferForm::NeroltOfferSelectChange()
{
    LoadOfferText();
    RefreshOfferLinks();
}

void TNeroltOfferForm::NeroltOfferPaidImageClick()
{
    if (!NeroltOfferPaid->isLinkEnabled())
        return;
    OrderProduct(this, ItemValue(QStringLiteral("-NAME")), ItemValue(QStringLiteral("-SYMBOL")),
                 ItemValue(QStringLiteral("-VALUE")));
    // After the order window returns, link styles are reset and the order link's rule is applied
    // again to the current selection.
    ResetLinkStyles();
    RefreshOfferLinks();
}

void TNeroltOfferForm::NeroltOfferViewImageClick()
{
    ViewItemDocument();
}

void TNeroltOfferForm::NeroltOfferCloseImageClick()
{
    CloseWindow();
}
