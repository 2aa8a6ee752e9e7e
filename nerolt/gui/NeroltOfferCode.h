#pragma once

#include "NeroltItemFormCode.h"

// The offers window: the news and the offers that the check downloaded. An offer of the
// type "ARTICLE" can be ordered through the order form while an order server is configured.
class TNeroltOfferForm : public TNeroltItemForm
{
    Q_OBJECT
public:
    explicit TNeroltOfferForm(QWidget *parent = nullptr);

    QPlainTextEdit *NeroltOfferHelp;
    QLabel *NeroltOfferLabel;
    QComboBox *NeroltOfferSelect;
    QTextEdit *NeroltOfferText;
    TNeroltLink *NeroltOfferPaid;
    TNeroltLink *NeroltOfferView;
    TNeroltLink *NeroltOfferClose;

    void LoadOfferText();
    void RefreshOfferLinks();

    void NeroltOfferSelectChange();
    void NeroltOfferPaidImageClick();
    void NeroltOfferViewImageClick();
    void NeroltOfferCloseImageClick();

protected:
    void RefreshItemLinks() override;
};
