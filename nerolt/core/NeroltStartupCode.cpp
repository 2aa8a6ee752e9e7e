/*
 * Finds the client's folders and configuration, starts the product and the companion program, and
 * runs the client's self-update. The client folder comes from NEROLT_CLIENT_FOLDER or the
 * program's own folder. User data goes to a folder under the profile when a file can be created
 * there, otherwise to the client folder. LoadConfiguration reads the scrambled configuration and
 * accepts only bare names for the program and the product code. RunSelfUpdate fetches a version
 * file from the update server within one deadline and downloads a new client only when it offers a
 * higher version.
 */
#include "NeroltStartupCode.h"

#include "NeroltCheckCode.h"
#include "NeroltTypeCode.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace
{

QString withSlash(QString folder)
{
    // Either kind of slash is accepted, so a Windows path that already ends in a backslash gets no
    // second separator.
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder;
}

// The first entry of the process environment whose name matches, ignoring case.
QString environmentValue(const QString &name, bool &found)
{
    const QStringList entries = QProcess::systemEnvironment();
    for (const QString &entry : entries) {
        // The search for '=' starts at index 1, so an entry that begins with '=' keeps that
        // character in its name and matches no plain name.
        const qsizetype equals = entry.indexOf(QLatin1Char('='), 1);
        if (equals > 0 && entry.left(equals).compare(name, Qt::CaseInsensitive) == 0) {
            found = true;
            return entry.mid(equals + 1);
        }
    }
    // found tells an unset variable from one set to an empty text.
    found = false;
    return QString();
}

bool canCreateFileIn(const QString &folder)
{
    // mkpath creates every missing parent; creating and removing a test file proves the folder is
    // writable.
    if (!QDir().mkpath(folder))
        return false;
    QFile test(folder + QStringLiteral("nerolt.test"));
    if (!test.open(QIODevice::WriteOnly))
        return false;
    test.close();
    test.remove();
    return true;
}

bool removeLeftover(const QString &path)
{
    // True when there is nothing to remove, so a first run with no leftover file goes on.
    return !QFileInfo::exists(path) || QFile::remove(path);
}

} // namespace

QString ClientFolderPath()
{
    // An empty value counts as unset; a relative value is made absolute against the current
    // folder.
    const QString overridden = qEnvironmentVariable("NEROLT_CLIENT_FOLDER");
    if (!overridden.isEmpty())
        return withSlash(QDir(overridden).absolutePath());
    return withSlash(QCoreApplication::applicationDirPath());
}

QString UserDataFolderPath(const QString &clientFolder)
{
    bool found = false;
    QString profile = environmentValue(QStringLiteral("USERPROFILE"), found);
    if (!found)
        profile = environmentValue(QStringLiteral("HOME"), found);
    profile = profile.trimmed();
    // A profile variable that is present but blank falls back to the client folder, just like an
    // unset one.
    if (found && !profile.isEmpty()) {
        const QString folder = withSlash(profile) + QStringLiteral("Dane aplikacji/nerolt/");
        if (canCreateFileIn(folder))
            return folder;
    }
    return clientFolder;
}

QString ProductFolderName(const QString &productCode)
{
    QString name = productCode;
    for (QChar &c : name) {
        // Only ASCII A to Z are lowered: "NER2" becomes "ner2", and other letters stay as they are
        // whatever the locale's case rules.
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return name;
}

QString ProductDataFolder()
{
    // The code was checked as a bare file name by LoadConfiguration, so the result stays one
    // folder inside the user data folder.
    const QString code = GetTokenValue(nt().ConfigTokens, QStringLiteral("$PROGRAM-CODE="));
    return nt().UserDataFolder + ProductFolderName(code) + QLatin1Char('/');
}

ConfigStatus LoadConfiguration(const QString &clientFolder, QString &tokens)
{
    // Cleared first so that a failed read leaves no tokens from an earlier call.
    tokens.clear();
    if (!ReadTokenFile(clientFolder + ConfigFileName, TokenFileKind::Scrambled, tokens))
        return ConfigStatus::Unreadable;
    const QString program = GetTokenValue(tokens, QStringLiteral("$PROGRAM-FILE="));
    const QString code = GetTokenValue(tokens, QStringLiteral("$PROGRAM-CODE="));
    // Only a file of the client's own folder is ever started as the product, and the product's
    // folder is one folder inside the user data folder, never anywhere else.
    if (!IsBareFileName(program) || !QFileInfo(clientFolder + program).isFile() ||
        !IsBareFileName(code))
        return ConfigStatus::Unusable;
    return ConfigStatus::Ok;
}

QString CompanionProgramPath(const QString &clientFolder)
{
#ifdef Q_OS_WIN
    return clientFolder + QStringLiteral("kelvast.exe");
#else
    return clientFolder + QStringLiteral("kelvast");
#endif
}

bool StartProgram(const QString &program, const QString &workingFolder)
{
    // The absolute path is what gets checked and started; the program is started detached, with no
    // arguments, in workingFolder.
    const QString absolute = QFileInfo(program).absoluteFilePath();
    if (!QFileInfo(absolute).isFile())
        return false;
    return QProcess::startDetached(absolute, {}, workingFolder);
}

bool StartCompanion(const QString &clientFolder)
{
    return StartProgram(CompanionProgramPath(clientFolder), clientFolder);
}

int RunSelfUpdate(const FtpSession::Progress &progress, int limitMs)
{
    const QString versionFile = nt().UserDataFolder + QStringLiteral("nerolt.ver");
    const QString newClient = nt().ClientFolder + QStringLiteral("nerolt.new");
    FtpSession ftp;
    ftp.setProgress(progress);
    // One limit for all attempts together: a server that never answers must not keep the
    // product from starting for ten times its timeouts.
    ftp.setDeadline(QDeadlineTimer(limitMs));
    // Any failed step goes on to the next attempt, up to FtpAttempts; a stop request or the passed
    // deadline ends the loop because every later step would fail too.
    for (int attempt = 0; attempt < FtpAttempts && !ftp.wasStopped(); ++attempt) {
        // The endpoint is read afresh in every attempt.
        ftp.setHost(BuildUpdateHost());
        ftp.setPort(BuildUpdatePort());
        if (!ftp.connect())
            continue;
        ftp.setUsername(BuildUpdateUser());
        ftp.setPassword(BuildUpdatePassword());
        if (!ftp.login() || !ftp.changeDir(QStringLiteral("nerolt")))
            continue;
        // The old file is removed first because get() requires that the local file not exist yet;
        // if it cannot be removed, the attempt is given up.
        if (!removeLeftover(versionFile) || !ftp.get(QStringLiteral("nerolt.ver"), versionFile))
            continue;
        QString tokens;
        const bool read = ReadTokenFile(versionFile, TokenFileKind::Plain, tokens);
        // The downloaded version file is deleted whether or not it could be read.
        QFile::remove(versionFile);
        if (!read)
            continue;
        const qint64 offered =
            ParseVersionNumber(GetTokenValue(tokens, QStringLiteral("$UPDATE-MAIN-VER=")),
                               GetTokenValue(tokens, QStringLiteral("$UPDATE-SUB-VER=")),
                               GetTokenValue(tokens, QStringLiteral("$UPDATE-BUILD-VER=")));
        // Only a strictly higher version is fetched; an equal or lower one returns wrDone.
        if (offered > UpdaterVersion) {
            if (!removeLeftover(newClient) || !ftp.get(QStringLiteral("nerolt.exe"), newClient))
                continue;
            ftp.disconnect();
            return wrNewClient;
        }
        ftp.disconnect();
        return wrDone;
    }
    ftp.disconnect();
    // Reached when every attempt failed or the session was stopped.
    return wrClosed;
}
