#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// The maker's web page and e-mail address, and the shell "open" of them.
namespace VelmorLinks
{

inline const QString MakerWebPage = QStringLiteral("https://www.example.com/");
inline const QString MakerEmail = QStringLiteral("biuro@example.com");

// "mailto:" + address + "?subject=" + the program title.
QUrl EmailLink();

void OpenWebPage();
void OpenEmail();

// Tests watch the opened addresses here instead of starting a browser.
void setOpener(std::function<void(const QUrl &)> opener);

} // namespace VelmorLinks
