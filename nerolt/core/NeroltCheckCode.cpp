/*
 * Fetches the product's update and offers descriptors from the update server, then the documents
 * they name, into the product's data folder. RunUpdateCheck starts the product program and calls
 * DownloadCheckFiles, which retries RunCheckAttempt up to FtpAttempts times on one FtpSession.
 * Each attempt walks the update part, then the offers and catalogues part, appending every
 * descriptor's lines to one token string. ApplyCheckResults then adds that string to
 * nt().ConfigTokens and derives the verdict and the found flags from it. Every name read from a
 * descriptor passes IsBareFileName or IsDocumentFileName before it becomes a local path.
 */
#include "NeroltCheckCode.h"

#include "NeroltStartupCode.h"
#include "NeroltTypeCode.h"

#include <QFile>
#include <QFileInfo>

namespace
{

// Reads nt().ConfigTokens on every call, so after ApplyCheckResults it also sees the downloaded
// tokens.
QString configValue(const char *key)
{
    return GetTokenValue(nt().ConfigTokens, QString::fromLatin1(key));
}

// For example, stem "$OFFER-INFO" and item 3 give the key "$OFFER-INFO3=".
QString itemKey(const char *stem, int item)
{
    return QString::fromLatin1(stem) + QString::number(item) + QLatin1Char('=');
}

bool removeLeftover(const QString &path)
{
    // False only when a leftover exists and cannot be deleted.
    return !QFileInfo::exists(path) || QFile::remove(path);
}

bool fetchFile(FtpSession &ftp, const QString &folder, const QString &name)
{
    const QString path = folder + name;
    // The leftover must go first, because FtpSession::get fails when the local path already
    // exists.
    return removeLeftover(path) && ftp.get(name, path);
}

// Deletes a leftover local copy and downloads the document afresh. A name that is not a bare
// file name, or that would replace one of the client's own files, fails like an empty one: the
// server has no such document.
bool fetchDocument(FtpSession &ftp, const QString &folder, const QString &name)
{
    // Short-circuits, so a rejected name never reaches the server.
    return IsDocumentFileName(name) && fetchFile(ftp, folder, name);
}

bool isFixedOwnFileName(const QString &name)
{
    const auto is = [&name](const char *own) {
        return name.compare(QLatin1String(own), Qt::CaseInsensitive) == 0;
    };
    // Case-insensitive: "Zamowienie.7.DATA" counts as an order file.
    return is("close.flag.data") || is("test.flag.data") || is("firm.data") ||
           (name.startsWith(QLatin1String("zamowienie."), Qt::CaseInsensitive) &&
            name.endsWith(QLatin1String(".data"), Qt::CaseInsensitive));
}

// Downloads a descriptor, appends its lines to tokens and deletes it again.
bool fetchDescriptor(FtpSession &ftp, const QString &folder, const QString &name, QString &tokens)
{
    // Only the fixed names are excluded here, not IsClientOwnFileName: a descriptor's own name is
    // one of the configured descriptor names, which that check would reject.
    if (!IsBareFileName(name) || isFixedOwnFileName(name) || !fetchFile(ftp, folder, name))
        return false;
    const QString path = folder + name;
    QString lines;
    const bool read = ReadTokenFile(path, TokenFileKind::Plain, lines);
    // Deleted whether or not it could be read, so no descriptor copy stays in the folder.
    QFile::remove(path);
    if (!read)
        return false;
    tokens += lines;
    return true;
}

bool fetchUpdatePart(FtpSession &ftp, const QString &folder, QString &tokens)
{
    const QString descriptor = configValue("$PROGRAM-UPDATE-FILE=");
    // A product without an update descriptor has nothing to fetch, which counts as success.
    if (descriptor.isEmpty())
        return true;
    if (!fetchDescriptor(ftp, folder, descriptor, tokens))
        return false;
    // Any value other than exactly "YES" ends the part successfully, without fetching any
    // document.
    if (GetTokenValue(tokens, QStringLiteral("$UPDATE-EXISTS=")) != QLatin1String("YES"))
        return true;
    // The info document is required: an empty or rejected name fails the whole attempt.
    if (!fetchDocument(ftp, folder, GetTokenValue(tokens, QStringLiteral("$UPDATE-INFO-FILE="))))
        return false;
    // Equal main versions (compared as texts) mean a free update whose installer the update
    // window runs; a different main version is a paid edition, ordered instead.
    if (configValue("$PROGRAM-MAIN-VER=") !=
        GetTokenValue(tokens, QStringLiteral("$UPDATE-MAIN-VER=")))
        return true;
    return fetchDocument(ftp, folder,
                         GetTokenValue(tokens, QStringLiteral("$UPDATE-PROGRAM-FILE=")));
}

bool fetchOffers(FtpSession &ftp, const QString &folder, const QString &tokens)
{
    // A missing or non-numeric count gives 0, so the loop is skipped.
    const int count = DescriptorCount(GetTokenValue(tokens, QStringLiteral("$OFFER-COUNT=")));
    for (int i = 1; i <= count; ++i) {
        if (!fetchDocument(ftp, folder, GetTokenValue(tokens, itemKey("$OFFER-INFO", i))))
            return false;
        // The offer's own document is optional.
        const QString file = GetTokenValue(tokens, itemKey("$OFFER-FILE", i));
        if (!IsDocumentFileName(file))
            continue;
        if (!fetchDocument(ftp, folder, file))
            return false;
    }
    return true;
}

// Catalogues are large; one is fetched only when the server's copy is newer than the local one.
bool fetchCatalogs(FtpSession &ftp, const QString &folder, const QString &tokens)
{
    const int count = DescriptorCount(GetTokenValue(tokens, QStringLiteral("$CATALOG-COUNT=")));
    for (int i = 1; i <= count; ++i) {
        if (!fetchDocument(ftp, folder, GetTokenValue(tokens, itemKey("$CATALOG-INFO", i))))
            return false;
        const QString file = GetTokenValue(tokens, itemKey("$CATALOG-FILE", i));
        if (!IsDocumentFileName(file))
            continue; // no file, so no time on the server either
        qint64 remoteTime = 0;
        if (!ftp.modificationTime(file, remoteTime))
            return false;
        const QString path = folder + file;
        const QFileInfo local(path);
        // With no local copy the local time is 0, so any positive server time fetches the file. A
        // server that states no time leaves remoteTime at 0, and then the file is not fetched.
        const qint64 localTime = local.exists() ? local.lastModified().toSecsSinceEpoch() : 0;
        if (remoteTime > localTime && !fetchDocument(ftp, folder, file))
            return false;
    }
    return true;
}

bool fetchOffersPart(FtpSession &ftp, const QString &folder, QString &tokens)
{
    const QString descriptor = configValue("$PROGRAM-OFFER-FILE=");
    if (descriptor.isEmpty())
        return true;
    if (!fetchDescriptor(ftp, folder, descriptor, tokens))
        return false;
    const QLatin1String yes("YES");
    // Offers and catalogues are judged separately; each runs only on an exact "YES".
    if (GetTokenValue(tokens, QStringLiteral("$OFFER-EXISTS=")) == yes &&
        !fetchOffers(ftp, folder, tokens))
        return false;
    if (GetTokenValue(tokens, QStringLiteral("$CATALOG-EXISTS=")) == yes &&
        !fetchCatalogs(ftp, folder, tokens))
        return false;
    return true;
}

} // namespace

bool IsBareFileName(const QString &name)
{
    // "." and ".." would name a folder, not a file.
    if (name.isEmpty() || name.size() > 255 || name == QLatin1String(".") ||
        name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        // Control characters, DEL, both path separators and the drive colon are rejected, so the
        // name cannot leave the folder.
        if (c.unicode() < 32 || c.unicode() == 127 || c == QLatin1Char('/') ||
            c == QLatin1Char('\\') || c == QLatin1Char(':'))
            return false;
    }
    const auto blankOrDot = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('.'); };
    // For example, "report." and " report" both fail: a leading or trailing blank or dot is
    // refused.
    return !blankOrDot(name.front()) && !blankOrDot(name.back());
}

bool IsClientOwnFileName(const QString &name)
{
    if (isFixedOwnFileName(name))
        return true;
    // The local copies of both descriptors count as own files whenever the configuration names
    // them.
    for (const char *key : {"$PROGRAM-UPDATE-FILE=", "$PROGRAM-OFFER-FILE="}) {
        const QString descriptor = configValue(key);
        if (!descriptor.isEmpty() && name.compare(descriptor, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool IsDocumentFileName(const QString &name)
{
    return IsBareFileName(name) && !IsClientOwnFileName(name);
}

int DescriptorCount(const QString &text)
{
    bool ok = false;
    const int count = text.toInt(&ok);
    // "abc" and "-3" give 0; "5000" gives MaxDescriptorItems.
    if (!ok || count < 1)
        return 0;
    return qMin(count, MaxDescriptorItems);
}

bool StartProductProgram()
{
    const QString program = configValue("$PROGRAM-FILE=");
    // The name becomes a path under ClientFolder, so it gets the same bare-name check.
    if (!IsBareFileName(program))
        return false;
    return StartProgram(nt().ClientFolder + program, nt().ClientFolder);
}

bool RunCheckAttempt(FtpSession &ftp, QString &downloadedTokens)
{
    // The endpoint is read afresh in every attempt, from the configuration file alone.
    ftp.setHost(BuildUpdateHost());
    ftp.setPort(BuildUpdatePort());
    // connect first drops any earlier connection, so every retry begins on a fresh handle.
    if (!ftp.connect())
        return false;
    ftp.setUsername(BuildUpdateUser());
    ftp.setPassword(BuildUpdatePassword());
    if (!ftp.login())
        return false;
    const QString product = ProductFolderName(configValue("$PROGRAM-CODE="));
    if (!ftp.changeDir(product))
        return false;
    const QString folder = ProductDataFolder();
    // The update part runs first; if it fails, the offers part is not attempted.
    return fetchUpdatePart(ftp, folder, downloadedTokens) &&
           fetchOffersPart(ftp, folder, downloadedTokens);
}

QString DownloadCheckFiles(const FtpSession::Progress &progress,
                           const std::function<bool()> &stopRequested, bool *succeeded)
{
    if (succeeded)
        *succeeded = false;
    QString downloadedTokens;
    FtpSession ftp;
    ftp.setProgress(progress);
    ftp.setStopRequested(stopRequested);
    for (int attempt = 0; attempt < FtpAttempts; ++attempt) {
        // The first attempt always runs; a stop requested by then makes connect fail with
        // "Stopped".
        if (attempt > 0 && ftp.mustStop())
            break;
        // Cleared so that a retry does not append a failed attempt's tokens a second time.
        downloadedTokens.clear();
        if (RunCheckAttempt(ftp, downloadedTokens)) {
            ftp.disconnect();
            if (succeeded)
                *succeeded = true;
            return downloadedTokens;
        }
    }
    // On failure, whatever the last attempt had appended is returned.
    ftp.disconnect();
    return downloadedTokens;
}

QString UpdateVerdictText()
{
    const QString &tokens = nt().ConfigTokens;
    const auto value = [&tokens](const char *key) {
        return GetTokenValue(tokens, QString::fromLatin1(key));
    };
    // Versions are compared as the numbers ParseVersionNumber makes of the three parts. A newer
    // number counts only when $UPDATE-EXISTS= is "YES".
    const bool newer =
        value("$UPDATE-EXISTS=") == QLatin1String("YES") &&
        ParseVersionNumber(value("$UPDATE-MAIN-VER="), value("$UPDATE-SUB-VER="),
                           value("$UPDATE-BUILD-VER=")) >
            ParseVersionNumber(value("$PROGRAM-MAIN-VER="), value("$PROGRAM-SUB-VER="),
                               value("$PROGRAM-BUILD-VER="));
    // Any type other than "PROGRAM" selects the supplement texts.
    const bool program = value("$UPDATE-TYPE=") == QLatin1String("PROGRAM");
    if (newer)
        return program ? UpdateFoundProgramText : UpdateFoundSupplementText;
    return program ? UpToDateProgramText : UpToDateSupplementText;
}

QString ApplyCheckResults(const QString &downloadedTokens, bool succeeded)
{
    NeroltState &state = nt();
    // Must come before the verdict, because UpdateVerdictText reads the update keys from
    // ConfigTokens.
    state.ConfigTokens += downloadedTokens;
    const QString verdict = succeeded ? UpdateVerdictText() : CheckFailedText;
    // Derived from the verdict text, so CheckFailedText always leaves UpdateFound false.
    state.UpdateFound = verdict == UpdateFoundProgramText || verdict == UpdateFoundSupplementText;
    // A count of 0 still shows the row; only a missing count hides it.
    state.OffersFound = !configValue("$OFFER-COUNT=").isEmpty();
    // A non-numeric count text still shows the row; only an absent key hides it.
    state.CatalogsFound = !configValue("$CATALOG-COUNT=").isEmpty();
    return verdict;
}

QString RunUpdateCheck(const FtpSession::Progress &progress,
                       const std::function<bool()> &stopRequested)
{
    // The product starts whatever the server says, and before any network work.
    StartProductProgram();
    bool succeeded = false;
    const QString downloaded = DownloadCheckFiles(progress, stopRequested, &succeeded);
    // Set only when no attempt succeeded; the tokens are still applied afterwards.
    if (!succeeded)
        nt().WindowResult = wrClosed;
    return ApplyCheckResults(downloaded, succeeded);
}
