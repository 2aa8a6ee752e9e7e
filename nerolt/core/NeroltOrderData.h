#pragma once

#include "NeroltFtp.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// What an order is made of, without windows: amounts, the payment and shipping options, the
// buyer's fields, the customer-data file "firm.data", the order file, the maker's bank account
// for prepayment, and the upload of the order file to the order server.

// ---- Amounts -----------------------------------------------------------------------------
// Every price and total is held in whole grosze and written with a comma and two decimals,
// whatever the user's locale: "19,50", "1249,50".

// The largest amount the client takes: 1 000 000,00 zł.
inline constexpr qint64 MaxOrderAmount = 100000000;

// Digits with an optional comma or point and at most two decimals; no sign, exponent or
// thousands separator; blanks around it are ignored. False when the text is no such amount or
// is above MaxOrderAmount.
bool ParseAmount(const QString &text, qint64 &grosze);

QString FormatAmount(qint64 grosze);

// ---- Payment and shipping ----------------------------------------------------------------

inline constexpr int OrderOptionCount = 6;

// The option's full text, as listed and as written into the files; empty outside 0 to 5.
QString OrderOptionText(int option);
// The shipping cost the option adds, in grosze.
qint64 OrderShippingCost(int option);
// Options 2 and 3: paid in advance by bank transfer.
bool IsPrepaymentOption(int option);
qint64 OrderTotal(qint64 price, int option);

// ---- The buyer's fields ------------------------------------------------------------------

inline constexpr int MaxOrderFieldLength = 200;

// A field's text as it may be kept: control characters (line breaks and TABs among them)
// become spaces, so no field can add or split a line of the files; characters Windows-1250
// cannot hold are dropped; at most MaxOrderFieldLength characters.
QString SanitizeOrderField(const QString &text);

// The buyer's fields in the order the files hold them: company name, address, postcode, town,
// tax number, telephone, e-mail, the person ordering (form fields 4 to 11), then the shipping
// address, postcode and town (fields 13 to 15).
inline constexpr int OrderCustomerFieldCount = 11;
inline constexpr int OrderRequiredFieldCount = 8;
QStringList OrderCustomerKeys();

// ---- Files -------------------------------------------------------------------------------

inline const QString FirmFileName = QStringLiteral("firm.data");

// The fields that "firm.data" at path holds, OrderCustomerFieldCount of them; empty texts for
// a missing file, a missing key or a line that does not unscramble. The stored option is not
// read back.
QStringList ReadFirmFields(const QString &path);

// The twelve tokens of "firm.data": the fields trimmed, the option's text in ninth place.
QStringList FirmFileTokens(const QStringList &fields, int option);

// The eighteen lines of the order file. The total is computed from price and option; date and
// time are those of moment, read once for the whole order.
QStringList OrderFileLines(const QString &productName, const QString &productSymbol, qint64 price,
                           const QStringList &fields, int option, const QDateTime &moment);

// Whether two order files hold the same order: the same lines but for the date and time of
// writing.
bool IsSameOrder(const QStringList &lines, const QStringList &other);

// "zamowienie." + the order id + ".data".
QString OrderFileName(const QString &orderId);

// "firm.data" and the order file hold personal data: both are written for their owner's eyes
// alone, whole or not at all (the old file keeping every byte when anything failed).
bool WriteFirmFile(const QString &path, const QStringList &fields, int option);
bool WriteOrderFile(const QString &path, const QStringList &lines);

// ---- The maker's bank account ------------------------------------------------------------

// A Polish account number: 26 digits with right IBAN check digits, "PL" before them and
// spaces anywhere allowed. digits receives the 26 digits.
bool ParsePolishAccount(const QString &text, QString *digits = nullptr);

// The 26 digits in the usual groups: "61 1090 1014 0000 0712 1981 2874".
QString FormatPolishAccount(const QString &digits);

struct OrderBankData {
    QString name;    // one line, as the configuration gives it
    QString account; // grouped for reading
    bool valid = false;
};

// The bank and account from the configuration file; valid only with a name and a correct
// Polish account number.
OrderBankData ReadOrderBankData();

// ---- Documents ---------------------------------------------------------------------------

// Whether name may be handed to the desktop as a document: a document name (IsDocumentFileName)
// of one of the types publications come in (PDF, RTF, TXT, DOC/DOCX, ODT, XLS/XLSX, ODS,
// PPT/PPTX, ODP, HTM/HTML, JPG/JPEG, PNG, GIF), a regular file in folder (no link), without
// execute permission. Any other file counts as a missing document.
bool IsViewableDocument(const QString &folder, const QString &name);

// ---- Upload ------------------------------------------------------------------------------

// Whether an order server is configured at all.
bool OrderServerConfigured();

// How long one round of upload attempts may take in all; 60 seconds unless a test says less.
int OrderRoundMs();
void SetOrderRoundMs(int milliseconds);

// How long the request to delete a cut order may take, after a round.
inline constexpr int OrderCleanupMs = 10000;

// One round of up to FtpAttempts attempts to store OrderLocalFile under OrderRemoteName in the
// order server's login folder, each from connecting, ending within OrderRoundMs. True when
// the file was stored. When a round failed after a store had begun sending, the server is
// then asked once, within OrderCleanupMs, to delete what it kept under that name.
bool RunOrderUploadRound(const FtpSession::Progress &progress = {});
