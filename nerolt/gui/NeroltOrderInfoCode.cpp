/*
 * Shows the bank details a customer needs to pay an order in advance. The constructor lays out the
 * header memo, a read-only text area and a close link. FormShow fills the memo, reads the bank
 * data and fills the text area through PrepaymentText. It passes in the product symbol kept in the
 * shared client state, sanitized and then trimmed.
 */
#include "NeroltOrderInfoCode.h"

#include "NeroltLink.h"
#include "NeroltLook.h"
#include "NeroltOrderData.h"
#include "NeroltTypeCode.h"

#include <QPlainTextEdit>

TNeroltOrderInfoForm::TNeroltOrderInfoForm(QWidget *parent)
    : TNeroltForm(QStringLiteral("Informacje o przelewie bankowym"), NeroltLook::LargeWidth,
                  NeroltLook::LargeHeight, parent)
{
    setObjectName(QStringLiteral("NeroltOrderInfoForm"));
    NeroltOrderInfoHelp = addHeaderMemo(this, 395, QStringLiteral("NeroltOrderInfoHelp"));
    NeroltOrderInfoText = new QPlainTextEdit(this);
    NeroltOrderInfoText->setObjectName(QStringLiteral("NeroltOrderInfoText"));
    NeroltOrderInfoText->setReadOnly(true);
    // The scroll bar is shown even for short texts, so the text area keeps the same layout
    // whatever the length.
    NeroltOrderInfoText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    NeroltOrderInfoText->setGeometry(8, 72, 457, 169);
    NeroltLook::addLine(this, 8, 247, 457, 2);
    NeroltOrderInfoClose = addLink(QStringLiteral("Cancel"), QStringLiteral("Zamknij"), 384, 255);
    NeroltOrderInfoClose->setObjectName(QStringLiteral("NeroltOrderInfoClose"));
    connect(NeroltOrderInfoClose, &TNeroltLink::clicked, this,
            &TNeroltOrderInfoForm::NeroltOrderInfoCloseImageClick);
}

void TNeroltOrderInfoForm::FormShow()
{
    nt().WindowResult = wrClosed;
    NeroltLook::applyTextColors(NeroltOrderInfoHelp);
    NeroltLook::applyTextColors(NeroltOrderInfoText);
    NeroltOrderInfoHelp->setPlainText(
        QStringLiteral("W okienku poniżej znajdują się dane dotyczące konta bankowego i "
                       "informacje dodatkowe dotyczące płatności."));
    const OrderBankData bank = ReadOrderBankData();
    NeroltOrderInfoText->setPlainText(
        PrepaymentText(SanitizeOrderField(nt().OrderProductSymbol).trimmed(), bank.name,
                       bank.account, bank.valid));
    ResetLinkStyles();
}

void TNeroltOrderInfoForm::NeroltOrderInfoCloseImageClick()
{
    if (!NeroltOrderInfoClose->isLinkEnabled())
        return;
    nt().WindowResult = wrClosed;
    close();
}

// Builds the text as paragraphs joined by blank lines. When valid is false, the result is only the
// greeting and the notice that account data is unavailable, two paragraphs. Otherwise it has ten
// paragraphs, with the bank name and account inserted as given, so an empty one leaves an empty
// paragraph. A symbol "ABC" gives the line "symbol zamawianego produktu: ABC".
QString PrepaymentText(const QString &productSymbol, const QString &bankName,
                       const QString &account, bool valid)
{
    QStringList paragraphs{QStringLiteral("Szanowni Państwo,")};
    if (!valid) {
        paragraphs += QStringLiteral(
            "dane konta bankowego do przedpłaty nie są dostępne. Prosimy wybrać inną formę "
            "płatności albo skontaktować się z firmą Halvek.");
        return paragraphs.join(QStringLiteral("\n\n"));
    }
    paragraphs += {
        QStringLiteral("wybrali Państwo przedpłatę. Poniżej podajemy dane potrzebne do wykonania "
                       "przelewu."),
        QStringLiteral("Numer konta bankowego:"),
        bankName,
        account,
        QStringLiteral("W tytule przelewu prosimy podać:"),
        QStringLiteral("symbol zamawianego produktu: %1").arg(productSymbol),
        QStringLiteral("w przypadku zamówienia na firmę także numer NIP firmy."),
        QStringLiteral("Dziękujemy za złożenie zamówienia."),
    };
    return paragraphs.join(QStringLiteral("\n\n"));
}
