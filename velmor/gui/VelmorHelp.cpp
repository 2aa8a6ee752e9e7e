/*
 * A single help window opened on demand. Contexts map to HTML files in the help folder, and a
 * widget's context comes from a dynamic property on it or its nearest parent. The viewer and its
 * browser live in QPointer globals; closing the window deletes it, which clears both pointers, and
 * the next showPage builds a new one. The browser refuses to load any resource that does not
 * resolve to a file inside the help folder.
 */
#include "VelmorHelp.h"

#include "VelmorControlCode.h"

#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

namespace
{

// Name of the dynamic property that holds a widget's help context.
const char *const ContextProperty = "velmorHelpContext";

// A browser that shows local help pages only: nothing is fetched from outside the help folder.
class HelpBrowser : public QTextBrowser
{
public:
    explicit HelpBrowser(QWidget *parent) : QTextBrowser(parent)
    {
        setOpenExternalLinks(false);
        setOpenLinks(true);
        setReadOnly(true);
    }

    QVariant loadResource(int type, const QUrl &name) override
    {
        // URLs with a scheme other than file are refused; relative links are resolved against the
        // page shown now.
        if (!name.isLocalFile() && !name.isRelative())
            return {};
        // canonicalFilePath resolves "..", links and symlinks, and returns empty for a file that
        // does not exist, so missing files are refused too.
        const QString path = QFileInfo(name.isRelative() ? source().resolved(name).toLocalFile()
                                                         : name.toLocalFile())
                                 .canonicalFilePath();
        const QString root =
            QFileInfo(vc().ProgramFolder + QStringLiteral("help")).canonicalFilePath();
        // The trailing slash makes a sibling folder such as "help2" fail the prefix test. The help
        // folder itself also fails it.
        if (path.isEmpty() || root.isEmpty() || !path.startsWith(root + QLatin1Char('/')))
            return {};
        return QTextBrowser::loadResource(type, QUrl::fromLocalFile(path));
    }
};

QPointer<QWidget> viewer;
QPointer<HelpBrowser> browser;

void showPage(const QString &path)
{
    if (!viewer) {
        // A top-level window with no parent; WA_DeleteOnClose deletes it on close.
        viewer = new QWidget(nullptr, Qt::Window);
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->setWindowTitle(
            QStringLiteral("Pomoc - Ocena ryzyka zawodowego na stanowisku pracy"));
        auto *layout = new QVBoxLayout(viewer);
        layout->setContentsMargins(0, 0, 0, 0);
        browser = new HelpBrowser(viewer);
        layout->addWidget(browser);
        viewer->resize(640, 520);
    }
    // When there is no help folder at all, the window still opens and shows a short notice.
    if (path.isEmpty())
        browser->setHtml(QStringLiteral("<p>Brak plików pomocy.</p>"));
    else
        browser->setSource(QUrl::fromLocalFile(path));
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

QString helpFolder()
{
    return vc().ProgramFolder + QStringLiteral("help/");
}

} // namespace

namespace VelmorHelp
{

QString PageForContext(int context)
{
    // Example: context 7 gives help/7.html if that file exists, otherwise help/index.html if it
    // exists, otherwise an empty string.
    if (context != 0) {
        const QString page = helpFolder() + QString::number(context) + QStringLiteral(".html");
        if (QFileInfo::exists(page))
            return page;
    }
    const QString contents = helpFolder() + QStringLiteral("index.html");
    return QFileInfo::exists(contents) ? contents : QString();
}

void ShowContext(int context)
{
    showPage(PageForContext(context));
}

void ShowContents()
{
    showPage(PageForContext(0));
}

void ShowIndex()
{
    const QString index = helpFolder() + QStringLiteral("indeks.html");
    // indeks.html is the index page; without it the contents page is shown.
    showPage(QFileInfo::exists(index) ? index : PageForContext(0));
}

QString CurrentPage()
{
    return browser ? browser->source().toLocalFile() : QString();
}

int ContextOf(const QWidget *widget)
{
    // Walks up the parents; the first widget with a valid property wins, even when its value is 0.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(ContextProperty);
        if (v.isValid())
            return v.toInt();
    }
    return 0;
}

void SetContext(QWidget *widget, int context)
{
    widget->setProperty(ContextProperty, context);
}

} // namespace VelmorHelp
