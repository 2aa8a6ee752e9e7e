/*
 * Builds and runs the order form: fifteen numbered fields, where 1 to 3 show the product
 * read-only, 4 to 11 and 13 to 15 hold the buyer's data and 12 is the option list, plus a total
 * label and two links. FormShow fills the product from the shared state, fills the buyer's fields
 * from the firm file in the user data folder and rebuilds the options, enabling prepayment ones
 * only with valid bank data. Each text edit and each option choice goes through RecalculateOrder,
 * which refreshes the total and enables sending only when fields 4 to 11 are non-blank. Sending
 * stores the buyer's fields, writes the order file, runs the sending window modally and deletes
 * the local file, and the form closes only on success. OrderProduct is the entry point that checks
 * the product and opens the form.
 */
#include "NeroltOrderNewCode.h"

#include "NeroltBalloonHint.h"
#include "NeroltItemFormCode.h"
#include "NeroltLink.h"
#include "NeroltLook.h"
#include "NeroltMessageCode.h"
#include "NeroltOrderInfoCode.h"
#include "NeroltOrderSendCode.h"
#include "NeroltStartupCode.h"
#include "NeroltTypeCode.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QStyle>
#include <QValidator>

namespace
{

// Keeps what a field can store: control characters typed or pasted become spaces, characters
// the order file's code page lacks do not enter, and the field holds at most 200 characters.
class OrderFieldValidator : public QValidator
{
public:
    using QValidator::QValidator;

    // Always returns Acceptable: input is repaired in place rather than rejected, so a paste is
    // never refused outright. Only a changed text is written back, and the cursor is then clamped
    // so it cannot point past the end of the shortened text.
    State validate(QString &input, int &pos) const override
    {
        const QString kept = SanitizeOrderField(input);
        if (kept != input) {
            pos = int(qMin<qsizetype>(pos, kept.size()));
            input = kept;
        }
        return Acceptable;
    }
};

// The balloon hints of fields 4 to 15.
QString fieldHint(int number)
{
    // Numbers without a hint, such as 1 to 3, give an empty string.
    switch (number) {
    case 4:
        return QStringLiteral("Pole wymagane. \r\nProszę podać pełną\r\nnazwę firmy.");
    case 5:
        return QStringLiteral("Pole wymagane.\r\nProszę podać adres\r\nfirmy (ulica, numer\r\n"
                              "domu i numer lokalu).");
    case 6:
        return QStringLiteral("Pole wymagane.\r\nProszę podać kod\r\npocztowy.");
    case 7:
        return QStringLiteral("Pole wymagane.\r\nProszę podać \r\nmiejscowość\r\nsiedziby firmy.");
    case 8:
        return QStringLiteral("Pole wymagane.\r\nProszę podać \r\nnip firmy.");
    case 9:
        return QStringLiteral("Pole wymagane.\r\nProszę podać \r\nnumer telefonu\r\ndo firmy.");
    case 10:
        return QStringLiteral("Pole wymagane.\r\nProszę podać\r\nkontakt email\r\ndo firmy.");
    case 11:
        return QStringLiteral("Pole wymagane.\r\nProszę podać imię\r\ni nazwisko osoby\r\n"
                              "zamawiającej.");
    case 12:
        return QStringLiteral("Pole wymagane.\r\nProszę wybrać\r\nformę płatności\r\ni wysyłki.");
    case 13:
    case 14:
    case 15:
        return QStringLiteral("Pole wymagane\r\njeśli adres wysyłki\r\njest różny od adresu\r\n"
                              "na fakturze.");
    default:
        return QString();
    }
}

void setHint(QWidget *field, int number)
{
    QString hint = fieldHint(number);
    // The hint texts break lines with CR LF pairs; each pair becomes one LF, so the tooltip gets
    // exactly one line break per pair.
    hint.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    field->setToolTip(hint);
    field->setToolTipDuration(2500);
    TNeroltBalloonHint::attach(field);
}

// Form fields 4 to 11, then 13 to 15: the order of the stored customer fields.
constexpr std::array<int, OrderCustomerFieldCount> CustomerFieldNumbers{4,  5,  6,  7,  8, 9,
                                                                        10, 11, 13, 14, 15};

// The width a line edit has for its text.
int textWidthOf(const QLineEdit *field)
{
    // Example: field 3 is 65 pixels wide; with a frame width of 2 and no text margins, 65 − 4 − 0
    // − 0 − 4 leaves 57 pixels for the text.
    const QMargins margins = field->textMargins();
    // Qt keeps 2 pixels free on either side of the text inside the frame.
    return field->width() -
           2 * field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field) -
           margins.left() - margins.right() - 4;
}

// Shows the text whole in the narrow field: a long one in a smaller font rather than cut.
void setFittingText(QLineEdit *field, const QString &text, QFont font)
{
    // The client's fonts are sized in pixels; 8 pixels is still readable.
    int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    // The font is pinned to a pixel size first, so the loop below steps whole pixels even when the
    // font was given in points.
    font.setPixelSize(pixels);
    // Shrinks one pixel at a time until the text fits or 8 pixels is reached; at 8 the text is set
    // even if it still does not fit.
    while (pixels > 8 && QFontMetrics(font).horizontalAdvance(text) > textWidthOf(field))
        font.setPixelSize(--pixels);
    field->setFont(font);
    field->setText(text);
}

QString firmFilePath()
{
    // Joined by plain concatenation with no separator added between the folder and the file name.
    return nt().UserDataFolder + FirmFileName;
}

void showWriteError(QWidget *parent, const QString &text)
{
    QMessageBox::critical(parent, QStringLiteral("Nerolt"), text);
}

} // namespace

TNeroltOrderNewForm::TNeroltOrderNewForm(QWidget *parent)
    : TNeroltForm(QStringLiteral("Zamówienie"), NeroltLook::OrderWidth, NeroltLook::OrderHeight,
                  parent)
{
    setObjectName(QStringLiteral("NeroltOrderNewForm"));
    NeroltOrderNewHelp = addHeaderMemo(this, 395, QStringLiteral("NeroltOrderNewHelp"));
    // Separators at y 126, 296, 386 and 415 fall just below the product fields, field 11, the
    // shipping fields and the total.
    for (int y : {126, 296, 386, 415})
        NeroltLook::addLine(this, 8, y, 457, 2);

    addField(1, QStringLiteral("Zamawiany produkt"), {8, 75}, {108, 72, 357, 21});
    addField(2, QStringLiteral("Symbol produktu"), {8, 102}, {108, 99, 114, 21});
    addField(3, QStringLiteral("Cena jednostkowa produktu z VAT"), {228, 102}, {400, 99, 65, 21});
    // The product fields only show what OrderProduct put into the shared state; the user cannot
    // change them.
    for (int number : {1, 2, 3})
        NeroltOrderNewEdit[number]->setReadOnly(true);
    NeroltOrderNewEdit[3]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addField(4, QStringLiteral("Nazwa firmy"), {8, 137}, {82, 134, 383, 21});
    addField(5, QStringLiteral("Adres"), {8, 164}, {82, 161, 383, 21});
    addField(6, QStringLiteral("Kod pocztowy"), {8, 191}, {82, 188, 48, 21});
    addField(7, QStringLiteral("Miejscowość"), {145, 191}, {219, 188, 246, 21});
    addField(8, QStringLiteral("Nip"), {8, 218}, {82, 215, 80, 21});
    addField(9, QStringLiteral("Telefon"), {177, 218}, {219, 215, 246, 21});
    addField(10, QStringLiteral("Email"), {8, 245}, {82, 242, 383, 21});
    addField(11, QStringLiteral("Imię i nazwisko osoby zamawiającej"), {8, 272},
             {185, 269, 280, 21});

    auto *optionCaption = new QLabel(QStringLiteral("Forma płatności i wysyłki"), this);
    optionCaption->move(8, 307);
    optionCaption->adjustSize();
    // Field 12 is a combo box, not a line edit, so NeroltOrderNewEdit[12] stays null like [0], and
    // every loop over that array must skip nulls.
    NeroltOrderNewEdit12 = new QComboBox(this);
    NeroltOrderNewEdit12->setObjectName(QStringLiteral("NeroltOrderNewEdit12"));
    NeroltOrderNewEdit12->setGeometry(133, 304, 332, 22);
    // The drop-down list is wider than the 332-pixel box and never elides, so long option texts
    // appear in full when it is opened.
    NeroltOrderNewEdit12->view()->setMinimumWidth(600);
    NeroltOrderNewEdit12->view()->setTextElideMode(Qt::ElideNone);
    setHint(NeroltOrderNewEdit12, 12);

    addField(13, QStringLiteral("Adres wysyłki"), {8, 334}, {83, 331, 382, 21});
    addField(14, QStringLiteral("Kod pocztowy"), {8, 361}, {83, 358, 48, 21});
    addField(15, QStringLiteral("Miejscowość"), {146, 361}, {220, 358, 245, 21});

    auto *totalCaption = new QLabel(
        QStringLiteral("Wartość całkowita dokumentu łącznie z kosztami przesyłki"), this);
    QFont bold = NeroltLook::windowFont();
    bold.setBold(true);
    totalCaption->setFont(bold);
    totalCaption->move(8, 396);
    totalCaption->adjustSize();
    NeroltOrderNewTotal = new QLabel(QStringLiteral("0,00 zł"), this);
    NeroltOrderNewTotal->setObjectName(QStringLiteral("NeroltOrderNewTotal"));
    NeroltOrderNewTotal->setFont(NeroltLook::linkFont());
    NeroltOrderNewTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NeroltOrderNewTotal->setGeometry(360, 394, 105, 16);

    NeroltOrderNewSend =
        addLink(QStringLiteral("Send"), QStringLiteral("Wyślij zamówienie"), 228, 423);
    NeroltOrderNewSend->setObjectName(QStringLiteral("NeroltOrderNewSend"));
    NeroltOrderNewClose = addLink(QStringLiteral("Cancel"), QStringLiteral("Zamknij"), 386, 423);
    NeroltOrderNewClose->setObjectName(QStringLiteral("NeroltOrderNewClose"));

    // The help memo first, the option list last, after the shipping address.
    QWidget *previous = NeroltOrderNewHelp;
    for (int number = 1; number <= 15; ++number) {
        if (number == 12)
            continue;
        setTabOrder(previous, NeroltOrderNewEdit[number]);
        previous = NeroltOrderNewEdit[number];
    }
    setTabOrder(previous, NeroltOrderNewEdit12);

    // activated is emitted only when the user picks an item, not on setCurrentIndex, so
    // preselecting an option in FormShow never opens the bank window.
    connect(NeroltOrderNewEdit12, &QComboBox::activated, this,
            &TNeroltOrderNewForm::NeroltOrderNewEdit12Change);
    connect(NeroltOrderNewSend, &TNeroltLink::clicked, this,
            &TNeroltOrderNewForm::NeroltOrderNewSendImageClick);
    connect(NeroltOrderNewClose, &TNeroltLink::clicked, this,
            &TNeroltOrderNewForm::NeroltOrderNewCloseImageClick);
}

// Every field gets the same length limit and validator, the read-only product fields included;
// only fields 4 and up get hints. Each text change, including setText from FormShow, reaches
// RecalculateOrder through NeroltOrderNewEdit1Change.
QLineEdit *TNeroltOrderNewForm::addField(int number, const QString &caption, QPoint captionAt,
                                         QRect fieldAt)
{
    auto *label = new QLabel(caption, this);
    label->move(captionAt);
    label->adjustSize();
    auto *field = new QLineEdit(this);
    field->setObjectName(QStringLiteral("NeroltOrderNewEdit%1").arg(number));
    field->setGeometry(fieldAt);
    field->setMaxLength(MaxOrderFieldLength);
    field->setValidator(new OrderFieldValidator(field));
    if (number >= 4)
        setHint(field, number);
    connect(field, &QLineEdit::textChanged, this, &TNeroltOrderNewForm::NeroltOrderNewEdit1Change);
    NeroltOrderNewEdit[number] = field;
    return field;
}

void TNeroltOrderNewForm::FormShow()
{
    // Starts as closed, so leaving the form any way other than a completed send reports wrClosed.
    nt().WindowResult = wrClosed;
    // The stored fields are read with value(i) below, so a missing or short firm file leaves the
    // remaining fields empty instead of failing.
    const QStringList stored = ReadFirmFields(firmFilePath());
    m_bank = ReadOrderBankData();

    NeroltLook::applyTextColors(NeroltOrderNewHelp);
    ApplyListColors(NeroltOrderNewEdit12);
    // Entries 0 and 12 are null, hence the check.
    for (QLineEdit *field : NeroltOrderNewEdit) {
        if (field)
            NeroltLook::applyTextColors(field);
    }
    NeroltOrderNewHelp->setPlainText(QStringLiteral(
        "W okienku poniżej znajduje się formularz zamówienia. Proszę go wypełnić zgodnie z "
        "wyświetlanymi podpowiedziami a następnie wysłać wykorzystując przycisk \"Wyślij "
        "zamówienie\"."));

    const NeroltState &state = nt();
    m_price = state.OrderProductPrice;
    // Name and symbol are sanitized here because setText bypasses the validator.
    NeroltOrderNewEdit[1]->setText(SanitizeOrderField(state.OrderProductName));
    NeroltOrderNewEdit[2]->setText(SanitizeOrderField(state.OrderProductSymbol));
    // A currency field: the amount with its currency, whatever the locale.
    setFittingText(NeroltOrderNewEdit[3], FormatAmount(m_price) + CurrencySuffix,
                   NeroltOrderNewEdit[1]->font());
    // Long names are read from their beginning.
    for (int number : {1, 2})
        NeroltOrderNewEdit[number]->setCursorPosition(0);
    // Stored value i fills form field CustomerFieldNumbers[i]; for example index 7 fills field 11
    // and index 8 fills field 13, skipping the option list.
    for (int i = 0; i < OrderCustomerFieldCount; ++i)
        NeroltOrderNewEdit[CustomerFieldNumbers[i]]->setText(stored.value(i));

    // The stored option is not restored; selecting here is not the user's choice.
    {
        // Blocking signals keeps clear, addItem and setCurrentIndex from emitting change signals
        // while the list is rebuilt.
        const QSignalBlocker blocker(NeroltOrderNewEdit12);
        NeroltOrderNewEdit12->clear();
        for (int option = 0; option < OrderOptionCount; ++option)
            NeroltOrderNewEdit12->addItem(OrderOptionText(option));
        // Without the maker's bank data a prepayment cannot be explained, so it is not offered.
        if (auto *model = qobject_cast<QStandardItemModel *>(NeroltOrderNewEdit12->model())) {
            for (int option = 0; option < OrderOptionCount; ++option) {
                if (IsPrepaymentOption(option))
                    model->item(option)->setEnabled(m_bank.valid);
            }
        }
        NeroltOrderNewEdit12->setCurrentIndex(0);
    }

    ResetLinkStyles();
    // Run once explicitly, because signals from the option list were blocked while it was rebuilt.
    RecalculateOrder();
    NeroltOrderNewHelp->setFocus();
}

int TNeroltOrderNewForm::SelectedOption() const
{
    return NeroltOrderNewEdit12->currentIndex();
}

// Comes out in CustomerFieldNumbers order, the same order FormShow reads the fields back in; each
// value is sanitized and then trimmed.
QStringList TNeroltOrderNewForm::CustomerFields() const
{
    QStringList fields;
    for (int number : CustomerFieldNumbers)
        fields += SanitizeOrderField(NeroltOrderNewEdit[number]->text()).trimmed();
    return fields;
}

void TNeroltOrderNewForm::RecalculateOrder()
{
    nt().WindowResult = wrClosed;
    const int option = SelectedOption();
    // With no option selected the total keeps its previous text.
    if (option >= 0)
        NeroltOrderNewTotal->setText(FormatAmount(OrderTotal(m_price, option)));
    bool complete = true;
    // Stops at the first blank field among 4 to 11, where whitespace alone counts as blank; the
    // shipping fields 13 to 15 never block sending.
    for (int number = 4; number <= 11 && complete; ++number)
        complete = !NeroltOrderNewEdit[number]->text().trimmed().isEmpty();
    NeroltOrderNewSend->setLinkEnabled(complete);
}

void TNeroltOrderNewForm::NeroltOrderNewEdit1Change()
{
    RecalculateOrder();
}

void TNeroltOrderNewForm::NeroltOrderNewEdit12Change(int option)
{
    // Because activated fires even when the same item is picked again, choosing a prepayment
    // option again shows the bank window again.
    if (IsPrepaymentOption(option) && m_bank.valid) {
        TNeroltOrderInfoForm info;
        info.exec();
    }
    ResetLinkStyles();
    RecalculateOrder();
}

void TNeroltOrderNewForm::NeroltOrderNewSendImageClick()
{
    if (!NeroltOrderNewSend->isLinkEnabled())
        return;
    NeroltState &state = nt();
    const QStringList fields = CustomerFields();
    const int option = SelectedOption();
    // The buyer's data are stored first; if that fails, no order file is written and nothing is
    // sent.
    if (!WriteFirmFile(firmFilePath(), fields, option)) {
        showWriteError(this, FirmNotWrittenText);
        return;
    }

    // One reading of the clock names the order and dates it.
    const QDateTime moment = NeroltNow();
    QStringList lines = OrderFileLines(NeroltOrderNewEdit[1]->text(), NeroltOrderNewEdit[2]->text(),
                                       m_price, fields, option, moment);
    // Sent again unchanged, the order is the same file under the same name, so that a whole
    // upload replaces whatever an interrupted one left on the server.
    if (m_lastOrderName.isEmpty() || !IsSameOrder(lines, m_lastOrderLines)) {
        m_lastOrderName = OrderFileName(MakeOrderId(moment));
        m_lastOrderLines = lines;
    }
    // The kept lines are written, not the fresh ones, so a resend under an old name repeats
    // exactly the content first built for it.
    lines = m_lastOrderLines;
    const QString folder = ProductDataFolder();
    QDir().mkpath(folder);
    state.OrderRemoteName = m_lastOrderName;
    // The local file and the remote object share one file name; the sending window reads both
    // paths from the shared state.
    state.OrderLocalFile = folder + state.OrderRemoteName;
    if (!WriteOrderFile(state.OrderLocalFile, lines)) {
        showWriteError(this, OrderNotWrittenText);
        return;
    }

    bool sent = false;
    {
        // The sending window reports through WindowResult, and its scope ends before the local
        // file is removed.
        TNeroltOrderSendForm sending;
        sending.exec();
        sent = state.WindowResult == wrDone;
    }
    // The local copy is deleted whether or not the upload succeeded; the next send writes it anew.
    QFile::remove(state.OrderLocalFile);

    if (!sent) {
        // Nothing typed is lost: the user can send again later.
        ShowNeroltMessage(OrderNotSentText);
        ResetLinkStyles();
        RecalculateOrder();
        return;
    }
    // wrDone tells whoever opened this form that the order went out.
    state.WindowResult = wrDone;
    close();
}

void TNeroltOrderNewForm::NeroltOrderNewCloseImageClick()
{
    if (!NeroltOrderNewClose->isLinkEnabled())
        return;
    nt().WindowResult = wrClosed;
    close();
}

bool OrderProduct(QWidget *parent, const QString &name, const QString &symbol,
                  const QString &priceText)
{
    // The price is checked before the name and symbol, and only the first problem found is shown.
    qint64 price = 0;
    QString problem;
    if (!ParseAmount(priceText, price))
        problem = QStringLiteral("'%1' nie jest poprawną kwotą.").arg(priceText);
    else if (name.trimmed().isEmpty() || symbol.trimmed().isEmpty())
        problem = QStringLiteral("Brak nazwy lub symbolu zamawianego produktu.");
    if (!problem.isEmpty()) {
        QMessageBox::critical(parent, QStringLiteral("Nerolt"), problem);
        return false;
    }
    // The product reaches the form only through the shared state, where FormShow reads it.
    NeroltState &state = nt();
    state.OrderProductName = name;
    state.OrderProductSymbol = symbol;
    state.OrderProductPrice = price;
    TNeroltOrderNewForm form;
    // True means only that the form was shown; whether the order was sent is left in WindowResult.
    form.exec();
    return true;
}
