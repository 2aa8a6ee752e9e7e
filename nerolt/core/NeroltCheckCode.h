#pragma once

#include "NeroltFtp.h"

#include <QString>

#include <functional>

// The check that follows the start-up: the product program is started, the product's update
// and offers descriptors are fetched from the update server with the documents they name, and
// what was found is left in the shared state for the summary and the windows opened from it.
// No widgets here: the main window calls RunUpdateCheck from its start timer.

// The verdicts shown in the summary's update row.
inline const QString UpdateFoundProgramText =
    QStringLiteral("Znaleziono aktualizację Twojego oprogramowania");
inline const QString UpdateFoundSupplementText =
    QStringLiteral("Znaleziono nowe wydanie suplementu elektronicznego");
inline const QString UpToDateProgramText = QStringLiteral("Twoje oprogramowanie jest aktualne");
inline const QString UpToDateSupplementText =
    QStringLiteral("Suplement elektroniczny do publikacji jest aktualny");
// When every attempt failed: nothing is known, so nothing is claimed.
inline const QString CheckFailedText = QStringLiteral(
    "Nie udało się sprawdzić aktualizacji - brak połączenia z serwerem firmy Halvek.");

// More offers or catalogues than this in one descriptor are not fetched.
inline constexpr int MaxDescriptorItems = 1000;

// Whether a name taken from a descriptor may name a file in the product's data folder: a bare
// file name, so that nothing is read, written or deleted anywhere else.
bool IsBareFileName(const QString &name);

// Whether a name is one of the client's own files in a product's data folder (or the user data
// folder above it): the two flag files, "firm.data", the order files "zamowienie.*.data" and the
// local copies of the two descriptors named in ConfigTokens. Compared without regard to case,
// as the file systems of the client's users do.
bool IsClientOwnFileName(const QString &name);

// Whether a name from a descriptor may name a downloaded document in the product's data folder:
// a bare file name that is none of the client's own files. Every window that opens or reads a
// downloaded document asks this, as the check does before it fetches one.
bool IsDocumentFileName(const QString &name);

// The number of offers or catalogues a count text stands for: 0 when it is not a decimal
// number (or below 1), at most MaxDescriptorItems.
int DescriptorCount(const QString &text);

// Starts the product program named by $PROGRAM-FILE= in ClientFolder, without waiting; false
// when it did not start (which the client ignores).
bool StartProductProgram();

// One attempt of the download: login, the product's folder, the update part and the offers and
// catalogues part. The descriptors' tokens are appended to downloadedTokens as they are read;
// false as soon as anything fails.
bool RunCheckAttempt(FtpSession &ftp, QString &downloadedTokens);

// Up to FtpAttempts attempts. Returns the tokens of the attempt that succeeded, or whatever the
// last failed attempt had read. stopRequested, when given, is asked during every step: once it
// says true the running transfer is broken off and no further attempt is made.
QString DownloadCheckFiles(const FtpSession::Progress &progress = {},
                           const std::function<bool()> &stopRequested = {},
                           bool *succeeded = nullptr);

// Appends the downloaded tokens to ConfigTokens (so the configuration's keys still win) and
// sets UpdateFound, OffersFound and CatalogsFound. Returns the update row's verdict; after a
// check that did not succeed that is CheckFailedText and no update counts as found.
QString ApplyCheckResults(const QString &downloadedTokens, bool succeeded = true);

// The update row's verdict from ConfigTokens.
QString UpdateVerdictText();

// The whole check: product program, downloads, results. WindowResult is 0 when every attempt
// failed (or a stop ended them). Returns the update row's verdict.
QString RunUpdateCheck(const FtpSession::Progress &progress = {},
                       const std::function<bool()> &stopRequested = {});
