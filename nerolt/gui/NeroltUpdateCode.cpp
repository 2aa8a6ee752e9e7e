#include "NeroltUpdateCode.h"

#include "NeroltCheckCode.h"
#include "NeroltLink.h"
#include "NeroltLook.h"
#include "NeroltMessageCode.h"
#include "NeroltOrderData.h"
#include "NeroltOrderNewCode.h"
#include "NeroltStartupCode.h"
#include "NeroltTypeCode.h"
#include "NeroltWarningCode.h"
#include "RtfDocument.h"
#include "RtfReader.h"

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace
{

QString tokenValue(const char *key)
{
    return GetTokenValue(nt().ConfigTokens, QString::fromLatin1(key));
}

} // namespace

TNeroltUpdateForm::TNeroltUpdateForm(QWidget *parent)
    : TNeroltForm(QStringLiteral("Informacje o aktualizacji"), NeroltLook::LargeWidth,
                  NeroltLook::LargeHeight, parent)
{
    setObjectName(QStringLiteral("NeroltUpdateForm"));
    NeroltUpdateHelp = addHeaderMemo(this, 395, QStringLiteral("NeroltUpdateHelp"));

    // The description comes from the server: shown read-only, and nothing it names is loaded.
    NeroltUpdateText = new QTextEdit(this);
    NeroltUpdateText->setObjectName(QStringLiteral("NeroltUpdateText"));
    NeroltUpdateText->setDocument(new RtfTextDocument(NeroltUpdateText));
    NeroltUpdateText->setReadOnly(true);
    NeroltUpdateText->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                              Qt::TextSelectableByKeyboard);
    NeroltUpdateText->setGeometry(8, 72, 457, 169);
    NeroltLook::addLine(this, 8, 247, 457, 2);

    NeroltUpdateInstall =
        addLink(QStringLiteral("Install"), QStringLiteral("Zainstaluj"), 192, 255);
    NeroltUpdateInstall->setObjectName(QStringLiteral("NeroltUpdateInstall"));
    NeroltUpdatePaid = addLink(QStringLiteral("Edit"), QStringLiteral("Zamów"), 292, 255);
    NeroltUpdatePaid->setObjectName(QStringLiteral("NeroltUpdatePaid"));
    NeroltUpdateClose = addLink(QStringLiteral("Cancel"), QStringLiteral("Zamknij"), 384, 255);
    NeroltUpdateClose->setObjectName(QStringLiteral("NeroltUpdateClose"));

    connect(NeroltUpdateInstall, &TNeroltLink::clicked, this,
            &TNeroltUpdateForm::NeroltUpdateInstallImageClick);
    connect(NeroltUpdatePaid, &TNeroltLink::clicked, this,
            &TNeroltUpdateForm::NeroltUpdatePaidImageClick);
    connect(NeroltUpdateClose, &TNeroltLink::clicked, this,
            &TNeroltUpdateForm::NeroltUpdateCloseImageClick);
}

void TNeroltUpdateForm::FormShow()
{
    nt().WindowResult = wrClosed;
    NeroltLook::applyTextColors(NeroltUpdateHelp);
    NeroltLook::applyTextColors(NeroltUpdateText);
    NeroltUpdateHelp->setPlainText(QStringLiteral(
        "Program aktualizacyjny sprawdził, że istnieje nowsza wersja używanego przez Państwa "
        "oprogramowania. Zachęcamy do zapoznania się ze szczegółami na temat aktualizacji."));
    LoadUpdateInfo();
    ResetLinkStyles();
    RefreshInstallAndOrderLinks();
}

void TNeroltUpdateForm::LoadUpdateInfo()
{
    ShowDownloadedDescription(NeroltUpdateText, tokenValue("$UPDATE-INFO-FILE="));
}

void ShowDownloadedDescription(QTextEdit *view, const QString &name)
{
    QTextDocument *document = view->document();
    document->clear();
    document->setDefaultFont(NeroltLook::windowFont());
    if (!IsDocumentFileName(name))
        return;
    const QFileInfo info(ProductDataFolder() + name);
    if (info.isSymLink() || !info.isFile() || info.size() > MaxUpdateInfoSize)
        return;
    // A damaged description shows what could be read; the window works all the same.
    loadRichTextFile(info.filePath(), document);
    // Rich text brings its own fonts; plain text is shown in the window's font.
    QFile file(info.filePath());
    if (file.open(QIODevice::ReadOnly) && !RtfReader::isRtf(file.read(4096))) {
        QTextCharFormat format;
        format.setFont(NeroltLook::windowFont());
        QTextCursor all(document);
        all.select(QTextCursor::Document);
        all.setCharFormat(format);
    }
    view->moveCursor(QTextCursor::Start);
}

void TNeroltUpdateForm::RefreshInstallAndOrderLinks()
{
    nt().WindowResult = wrClosed;
    // Exact texts: "2" and "02" are different main versions, two missing ones the same.
    const bool sameMainVersion =
        tokenValue("$PROGRAM-MAIN-VER=") == tokenValue("$UPDATE-MAIN-VER=");
    NeroltUpdateInstall->setLinkEnabled(sameMainVersion);
    // Without an order server no order can be sent.
    NeroltUpdatePaid->setLinkEnabled(!sameMainVersion && OrderServerConfigured());
}

void TNeroltUpdateForm::NeroltUpdateInstallImageClick()
{
    if (!NeroltUpdateInstall->isLinkEnabled())
        return;
    ShowNeroltMessage(QStringLiteral("Uwaga. Proszę przed rozpoczęciem instalacji aktualizacji "
                                     "zamknąć aktualizowany program jeśli jest uruchomiony."));
    const bool started = StartUpdateInstaller();
    ResetLinkStyles();
    RefreshInstallAndOrderLinks();
    // An installer that did not start is said so, and the client stays: ending as if all went
    // well would leave the user with neither the update nor a word about it.
    if (!started) {
        ShowNeroltWarning(InstallerNotStartedWarning);
        return;
    }
    // The installer runs on by itself; the client never waits for it.
    m_installChosen = true;
    nt().WindowResult = wrClosed;
    close();
}

void TNeroltUpdateForm::NeroltUpdatePaidImageClick()
{
    if (!NeroltUpdatePaid->isLinkEnabled())
        return;
    OrderProduct(this, tokenValue("$UPDATE-PAID-NAME="), tokenValue("$UPDATE-PAID-SYMBOL="),
                 tokenValue("$UPDATE-PAID-VALUE="));
    ResetLinkStyles();
    RefreshInstallAndOrderLinks();
}

void TNeroltUpdateForm::NeroltUpdateCloseImageClick()
{
    if (!NeroltUpdateClose->isLinkEnabled())
        return;
    nt().WindowResult = wrClosed;
    close();
}

bool StartUpdateInstaller()
{
    const QString name = tokenValue("$UPDATE-PROGRAM-FILE=");
    // The check fetches only such names; anything else never names the downloaded file.
    if (!IsDocumentFileName(name))
        return false;
    const QString folder = ProductDataFolder();
    const QFileInfo info(folder + name);
    // Downloads are renamed into place only when complete, so a regular file here is whole.
    if (info.isSymLink() || !info.isFile() || info.size() == 0)
        return false;
    const QString path = info.absoluteFilePath();
    // Downloads are stored without execute permission; the user's choice to install grants it.
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    if (!(permissions & QFileDevice::ExeOwner) &&
        !QFile::setPermissions(path, permissions | QFileDevice::ExeOwner))
        return false;
    QString workingFolder = QFileInfo(folder).absoluteFilePath();
    if (workingFolder.endsWith(QLatin1Char('/')))
        workingFolder.chop(1);
    // Started directly, never through a shell, so nothing in the name is interpreted.
    return QProcess::startDetached(path, {}, workingFolder);
}
