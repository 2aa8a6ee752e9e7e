#pragma once

#include "NeroltFormCode.h"

class QPlainTextEdit;
class QTextEdit;
class TNeroltLink;

// The update window: the description of the update that the check downloaded, and the way on
// from there. An update within the same main version is installed from the downloaded
// installer, which ends the client; a new main version is paid and is ordered instead. Both
// ways are decided by the main versions alone, so exactly one of them is offered.
class TNeroltUpdateForm : public TNeroltForm
{
    Q_OBJECT
public:
    explicit TNeroltUpdateForm(QWidget *parent = nullptr);

    QPlainTextEdit *NeroltUpdateHelp;
    QTextEdit *NeroltUpdateText;
    TNeroltLink *NeroltUpdateInstall;
    TNeroltLink *NeroltUpdatePaid;
    TNeroltLink *NeroltUpdateClose;

    // Install when the main versions are equal as texts, order when they differ.
    void RefreshInstallAndOrderLinks();

    // True once the user chose to install: the client is to end when the window returns.
    bool InstallChosen() const { return m_installChosen; }

    void NeroltUpdateInstallImageClick();
    void NeroltUpdatePaidImageClick();
    void NeroltUpdateCloseImageClick();

protected:
    void FormShow() override;

private:
    void LoadUpdateInfo();

    bool m_installChosen = false;
};

// Description files larger than this are not shown.
inline constexpr qint64 MaxUpdateInfoSize = 16LL * 1024 * 1024;

// Shows a downloaded description, named by a bare document name in ProductDataFolder, in a
// read-only viewer: rich text with its own fonts, plain text in the window's font. A name that
// is not a document's, a missing, linked or oversized file leaves the viewer empty; a damaged
// file shows what could be read.
void ShowDownloadedDescription(QTextEdit *view, const QString &name);

// Starts the installer that the update descriptor names, from the product's data folder and
// with that folder as its working folder, without waiting. Only a document name (see
// IsDocumentFileName) of a regular, non-empty file there that is not a link is started: it is
// made executable for its owner and run by its absolute path, without a shell. False when it
// did not start.
bool StartUpdateInstaller();

// Shown when the chosen installer could not be started; the client then stays open.
inline const QString InstallerNotStartedWarning = QStringLiteral(
    "Nie udało się uruchomić programu instalacyjnego aktualizacji. Proszę spróbować ponownie "
    "lub skontaktować się z firmą Halvek.");
