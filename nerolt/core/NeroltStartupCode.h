#pragma once

#include "NeroltFtp.h"

#include <QString>

// The client's folders, its configuration and the self-update job: the parts of the start-up
// that need no window.

// The folder of the running executable with a trailing '/', or NEROLT_CLIENT_FOLDER when set.
QString ClientFolderPath();

// "Dane aplikacji/nerolt/" below the user's profile (USERPROFILE, else HOME) when a file can be
// created there; clientFolder otherwise. Ends in '/'.
QString UserDataFolderPath(const QString &clientFolder);

// The product code with A to Z lower-cased: the product's folder here and on the server.
QString ProductFolderName(const QString &productCode);

// UserDataFolder + the lower-cased $PROGRAM-CODE= + '/'.
QString ProductDataFolder();

enum class ConfigStatus {
    Ok,
    Unreadable, // missing or cannot be read
    Unusable,   // no product program or no product code
};

// Reads ClientFolder's "nerolt.ini" into tokens and checks the two keys the client cannot do
// without: the product program, a bare name of a file in clientFolder, and the product code, a
// bare name too (it names the product's folder here and on the server).
ConfigStatus LoadConfiguration(const QString &clientFolder, QString &tokens);

inline const QString ConfigAccessWarning = QStringLiteral(
    "Nastąpił błąd krytyczny dostępu do pliku konfiguracyjnego. Proszę ponownie zainstalować "
    "program lub skontaktować się z firmą Halvek.");
inline const QString ConfigContentWarning = QStringLiteral(
    "Nastąpił błąd krytyczny zawartości pliku konfiguracyjnego. Proszę ponownie zainstalować "
    "program lub skontaktować się z firmą Halvek.");

// The companion that puts a downloaded "nerolt.new" in place of the client.
QString CompanionProgramPath(const QString &clientFolder);

// Starts the companion detached in clientFolder; false when its file is missing or it did not
// start.
bool StartCompanion(const QString &clientFolder);

// Starts a program detached by its absolute path in workingFolder; false when it did not start.
bool StartProgram(const QString &program, const QString &workingFolder);

// The self-update may hold up the start of the product this long at most, whatever the server
// does; what is not done by then is given up like a failed attempt.
inline constexpr int SelfUpdateLimitMs = 20000;

// The self-update job: up to 10 attempts to fetch "nerolt/nerolt.ver" from the update server
// and, when it announces a version above UpdaterVersion, "nerolt.exe" as ClientFolder +
// "nerolt.new", all within limitMs. Returns the WindowResult: 2 a newer client was downloaded,
// 1 none is newer, 0 every attempt failed or the time ran out.
int RunSelfUpdate(const FtpSession::Progress &progress = {}, int limitMs = SelfUpdateLimitMs);

inline constexpr int FtpAttempts = 10;
