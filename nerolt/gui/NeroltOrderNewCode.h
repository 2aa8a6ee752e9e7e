#pragma once

#include "NeroltFormCode.h"
#include "NeroltOrderData.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TNeroltLink;

// The order form: one product (OrderProductName, OrderProductSymbol, OrderProductPrice), the
// buyer's data kept from the last order in "firm.data", one of six ways of payment and
// shipping and the total with the shipping cost. "Wyślij zamówienie" writes the order file and
// has the order-sending window upload it; the form closes when the order reached the server and
// stays open with everything typed when it did not.
class TNeroltOrderNewForm : public TNeroltForm
{
    Q_OBJECT
public:
    explicit TNeroltOrderNewForm(QWidget *parent = nullptr);

    QPlainTextEdit *NeroltOrderNewHelp;
    // Fields 1 to 15 as NeroltOrderNewEdit[1] to [15]; [12] is the option list, [0] unused.
    std::array<QLineEdit *, 16> NeroltOrderNewEdit{};
    QComboBox *NeroltOrderNewEdit12;
    QLabel *NeroltOrderNewTotal;
    TNeroltLink *NeroltOrderNewSend;
    TNeroltLink *NeroltOrderNewClose;

    // The total for the selected option, and the send link from the required fields.
    void RecalculateOrder();
    // The buyer's fields 4 to 11 and 13 to 15 as they would be stored.
    QStringList CustomerFields() const;
    // The selected option, -1 for none.
    int SelectedOption() const;
    // Whether the prepayment options can be chosen: only with valid bank data.
    bool PrepaymentAvailable() const { return m_bank.valid; }

    void NeroltOrderNewEdit1Change();
    void NeroltOrderNewEdit12Change(int option);
    void NeroltOrderNewSendImageClick();
    void NeroltOrderNewCloseImageClick();

protected:
    void FormShow() override;

private:
    QLineEdit *addField(int number, const QString &caption, QPoint captionAt, QRect fieldAt);

    OrderBankData m_bank;
    qint64 m_price = 0;
    // The order last handed to the order-sending window.
    QString m_lastOrderName;
    QStringList m_lastOrderLines;
};

// Said when the customer data or the order file cannot be stored; nothing is sent then.
inline const QString FirmNotWrittenText =
    QStringLiteral("Nie udało się zapisać danych zamawiającego na dysku. Zamówienie nie zostało "
                   "wysłane.");
inline const QString OrderNotWrittenText =
    QStringLiteral("Nie udało się zapisać pliku zamówienia na dysku. Zamówienie nie zostało "
                   "wysłane.");

// What the unit price field shows after the amount.
inline const QString CurrencySuffix = QStringLiteral(" zł");

// Said when an order did not reach the order server.
inline const QString OrderNotSentText =
    QStringLiteral("Zamówienie nie zostało wysłane. Można spróbować ponownie później.");

// Takes the product to order and opens a fresh order form modally. A product without a name or
// a symbol, or whose price is not an amount, is refused with an error box instead; false then.
bool OrderProduct(QWidget *parent, const QString &name, const QString &symbol,
                  const QString &priceText);
