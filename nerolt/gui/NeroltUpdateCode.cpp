#include "NeroltUpdateCode.h"

#include "NeroltCheckCode.h"
#include "NeroltLink.h"
#include "NeroltLook.h"
#include "NeroltMessageCode.h"
#include "NeroltOrderData.h"
#include "NeroltOrderNewCode.h"
#include "NeroltStartupCode.h"
#include "NeroltTypeCode.h"
#include "RtfDocument.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTextEdit>
#include <QUrl>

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
    QTextDocument *document = NeroltUpdateText->document();
    document->clear();
    document->setDefaultFont(NeroltLook::windowFont());
    const QString name = tokenValue("$UPDATE-INFO-FILE=");
    if (!IsBareFileName(name))
        return;
    const QFileInfo info(ProductDataFolder() + name);
    if (!info.isFile() || info.size() > MaxUpdateInfoSize)
        return;
    // A damaged description shows what could be read; the window works all the same.
    loadRichTextFile(info.filePath(), document);
    NeroltUpdateText->moveCursor(QTextCursor::Start);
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
    // The client ends whether or not the installer started; it never waits for it.
    StartUpdateInstaller();
    ResetLinkStyles();
    RefreshInstallAndOrderLinks();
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
    // The check fetches only bare names; anything else never names the downloaded file.
    if (!IsBareFileName(name))
        return false;
    const QString folder = ProductDataFolder();
    const QFileInfo info(folder + name);
    // Downloads are renamed into place only when complete, so a regular file here is whole.
    if (info.isSymLink() || !info.isFile() || info.size() == 0)
        return false;
    const QString path = info.absoluteFilePath();
    QString workingFolder = QFileInfo(folder).absoluteFilePath();
    if (workingFolder.endsWith(QLatin1Char('/')))
        workingFolder.chop(1);
    if (info.isExecutable())
        return QProcess::startDetached(path, {}, workingFolder);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
