#include "VelmorLinks.h"

#include <QDesktopServices>

namespace
{
std::function<void(const QUrl &)> &opener()
{
    static std::function<void(const QUrl &)> f;
    return f;
}

void open(const QUrl &url)
{
    // The result is not looked at: without a browser or mail program nothing happens.
    if (opener())
        opener()(url);
    else
        QDesktopServices::openUrl(url);
}
} // namespace

namespace VelmorLinks
{

QUrl EmailLink()
{
    return QUrl(QStringLiteral("mailto:") + MakerEmail +
                QStringLiteral("?subject=Ocena ryzyka zawodowego na stanowisku pracy"));
}

void OpenWebPage()
{
    open(QUrl(MakerWebPage));
}

void OpenEmail()
{
    open(EmailLink());
}

void setOpener(std::function<void(const QUrl &)> f)
{
    opener() = std::move(f);
}

} // namespace VelmorLinks
