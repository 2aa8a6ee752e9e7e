#pragma once

#include "CheckedWriter.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// The client's shared state: what more than one window reads or writes. One instance for the
// whole run, reset at start-up.
struct NeroltState {
    qint32 WindowResult = 0;   // 0 closed, cancelled or failed; 1 done; 2 newer client downloaded
    qint32 MainPanelState = 0; // 0 start panel (checking), 1 summary panel
    QString ClientFolder;      // ends in '/'
    QString UserDataFolder;    // ends in '/'
    QString ConfigTokens;      // the configuration's tokens, then the downloaded ones
    bool JobFinished = false;
    bool UpdateFound = false;
    bool OffersFound = false;
    bool CatalogsFound = false;

    QString OrderLocalFile;
    QString OrderRemoteName;
    QString OrderProductName;
    QString OrderProductSymbol;
    qint64 OrderProductPrice = 0; // unit price with VAT in grosze
};

// The one shared state of the running client.
NeroltState &nt();

// Sets every variable of the shared state to its start value.
void ResetClientState();

// The values of WindowResult.
enum WindowResults : qint32 {
    wrClosed = 0,
    wrDone = 1,
    wrNewClient = 2,
};

// Modal results of the boxes and windows, the class library's numbers.
enum ModalResults : int {
    mrOk = 1,
    mrCancel = 2,
    mrYes = 6,
    mrNo = 7,
};

// ---- Tokens ------------------------------------------------------------------------------

// Appends one token and its TAB to a token string.
void AppendToken(QString &tokens, const QString &token);

// The tokens of a list, each followed by a TAB.
QString TokenString(const QStringList &tokens);

// The value after the first occurrence of key (with its '=') when that occurrence starts a
// token; empty otherwise.
QString GetTokenValue(const QString &tokens, const QString &key);

// ---- Scrambler ---------------------------------------------------------------------------

// The 36 symbols of the scrambler, fixed for every file the client reads and writes.
extern const QString ScrambleSymbols;

// Position of a symbol in ScrambleSymbols; 0 when it is not there.
int IndexOfScrambleSymbol(QChar symbol);

QString ScrambleText(const QString &text);

// The text of a scrambled line, or empty when the line is not a valid one.
QString UnscrambleText(const QString &line);

// ---- Line and token files ----------------------------------------------------------------

enum class TokenFileKind { Plain, Scrambled };

// Reads a Windows-1250 text file as lines (CR LF or LF; a last line without a line end counts).
// False with a message in error when it cannot be read or is implausibly large.
bool ReadLineFile(const QString &path, QStringList &lines, QString *error = nullptr);

// Reads a plain line file that a maker wrote by hand (for the maker's tool): as UTF-8 when it
// begins with the UTF-8 byte order mark, or when it is valid UTF-8 and has a byte above 127,
// unless it reads as Polish text in Windows-1250 (a plain ASCII file reads the same either
// way); as Windows-1250 otherwise. The client's files hold only Windows-1250 characters, so a
// UTF-8 line with any other character, or a file marked as UTF-8 that is not, is refused:
// false, with error naming the line and the encoding. So is a UTF-16 or UTF-32 file, known by
// its byte order mark or its NUL bytes.
bool ReadMakerLineFile(const QString &path, QStringList &lines, QString *error = nullptr);

// Writes each line in Windows-1250 followed by CR LF through the checked writer: whole or not
// at all, the old file keeping every byte when anything failed.
bool WriteLineFile(const QString &path, const QStringList &lines, QString *error = nullptr,
                   FileAccess access = FileAccess::Default);

// Reads a token file into a token string; each line of a scrambled file is unscrambled
// (an invalid line leaves a bare TAB).
bool ReadTokenFile(const QString &path, TokenFileKind kind, QString &tokens,
                   QString *error = nullptr);

bool WriteTokenFile(const QString &path, TokenFileKind kind, const QStringList &tokens,
                    QString *error = nullptr, FileAccess access = FileAccess::Default);

// ---- Versions, order id, date texts ------------------------------------------------------

// The client's own version, 1.0.20.
inline constexpr qint64 UpdaterVersion = 100020;

qint64 MakeVersionNumber(qint64 main, qint64 sub, qint64 build);

// 0 when any of the three texts is not a decimal integer.
qint64 ParseVersionNumber(const QString &mainText, const QString &subText,
                          const QString &buildText);

// 32 digits: date, time, 13 random digits, two check digits.
QString MakeOrderId();
// The same for a moment read once, so that the id and the texts written with it agree.
QString MakeOrderId(const QDateTime &moment);

// The two check digits of an order id: tens and units of the digit sum of the first 30 digits.
QString OrderIdCheckDigits(const QString &first30);

QString FormatDateText(const QDateTime &moment); // dd-mm-yyyy
QString FormatTimeText(const QDateTime &moment); // hh:nn:ss

// The clock of the client; tests replace it. An empty function restores the system clock.
using NeroltClock = std::function<QDateTime()>;
void SetNeroltClock(NeroltClock clock);
QDateTime NeroltNow();

// ---- Endpoints ---------------------------------------------------------------------------
// Read from ClientFolder's "nerolt.ini" at every call: never from downloaded tokens, and
// available to the self-update, which runs before the configuration is checked.
// "$SERVER-UPDATE-HOST=", "-PORT=", "-USER=", "-PASSWORD=", and the same with "$SERVER-ORDER-".

QString BuildUpdateHost();
int BuildUpdatePort(); // 21 when not given
QString BuildUpdateUser();
QString BuildUpdatePassword();
QString BuildOrderHost();
int BuildOrderPort();
QString BuildOrderUser();
QString BuildOrderPassword();

// The maker's bank for prepaid orders, "$ORDER-BANK-NAME=" and "$ORDER-BANK-ACCOUNT=", from the
// same file alone: a downloaded descriptor never says where money goes.
QString BuildOrderBankName();
QString BuildOrderBankAccount();

// The name of the configuration file in ClientFolder.
inline const QString ConfigFileName = QStringLiteral("nerolt.ini");

// ---- Flag files --------------------------------------------------------------------------
// folder ends in '/'. Failures of the file system are reported through the result or ok.

bool WriteCloseFlag(const QString &folder, bool closeAutomatically);
qint32 ReadCloseFlag(const QString &folder, bool *ok = nullptr);
bool WriteTestFlag(const QString &folder);
bool IsTestFlagToday(const QString &folder, bool *ok = nullptr);
