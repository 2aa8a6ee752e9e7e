/*
 * Shows the program's help pages, compiled in as resources, in one shared viewer window. showPage
 * builds the viewer on first use and reuses it until it is closed. ShowContext, ShowContents and
 * ShowIndex choose a page through PageForContext, which falls back to the contents page.
 * HelpBrowser and pagePath confine links and loads to resources below PageFolder, and tool button
 * pictures come from VelmorIcons. Widgets and menus carry their context number in a dynamic
 * property, which ContextOf and MenuHelpFilter read.
 */
#include "VelmorHelp.h"

#include "VelmorIcons.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

// The pages live in a static library: register the resources before the first look-up.
static void initHelpResources()
{
    // The lambda runs only on the first call, when the static is initialised, so the resources are
    // registered once however often help is opened.
    static const bool done = [] {
        Q_INIT_RESOURCE(velmor);
        return true;
    }();
    Q_UNUSED(done);
}

namespace
{

const char *const ContextProperty = "velmorHelpContext";

const QString ContentsName = QStringLiteral("index.html");
const QString IndexName = QStringLiteral("indeks.html");

// The help pages are resources below PageFolder; a link or a picture anywhere else is not
// followed.
QString pagePath(const QUrl &url)
{
    if (url.scheme() != QLatin1String("qrc"))
        return {};
    // The decoded path is cleaned before the prefix check, so a link that climbs out with ".." is
    // judged by where it really leads; a path that does not exist is refused as well.
    const QString path = QLatin1Char(':') + QDir::cleanPath(url.path(QUrl::FullyDecoded));
    if (!path.startsWith(VelmorHelp::PageFolder) || !QFile::exists(path))
        return {};
    return path;
}

QString picturePrefix()
{
    // Resource URL paths carry no leading colon, so the prefix is PageFolder without it.
    return VelmorHelp::PageFolder.mid(1) + QStringLiteral("pictures/");
}

QUrl pageUrl(const QString &resourcePath)
{
    QUrl url;
    url.setScheme(QStringLiteral("qrc"));
    // Dropping the colon turns a resource path such as ":/x/a.html" into the URL path "/x/a.html"
    // under the qrc scheme.
    url.setPath(resourcePath.mid(1));
    return url;
}

// A read-only browser of the help pages: nothing is fetched from outside them, and links that
// lead elsewhere are ignored.
class HelpBrowser : public QTextBrowser
{
public:
    explicit HelpBrowser(QWidget *parent) : QTextBrowser(parent)
    {
        setOpenExternalLinks(false);
        // With automatic opening off, every click arrives at anchorClicked, where the link is
        // resolved against the current page and followed only if pagePath accepts it.
        setOpenLinks(false);
        setReadOnly(true);
        connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) {
            const QUrl target = source().resolved(link);
            if (!pagePath(target).isEmpty())
                setSource(target);
        });
    }

    QVariant loadResource(int type, const QUrl &name) override
    {
        // Relative names, such as a page's image references, are resolved against the current page
        // first.
        const QUrl url = name.isRelative() ? source().resolved(name) : name;
        // "pictures/NAME.png" beside the pages is the tool button picture NAME.
        const QString picture = picturePrefix();
        if (type == QTextDocument::ImageResource && url.scheme() == QLatin1String("qrc") &&
            url.path().startsWith(picture) && url.path().endsWith(QLatin1String(".png"))) {
            // The picture name is the path between the prefix and ".png", so
            // "pictures/help-back.png" gives "help-back". A missing icon yields an empty value,
            // and no picture is drawn.
            const QString pictureName = url.path().mid(picture.size()).chopped(4);
            const QIcon icon = VelmorIcons::Picture(pictureName);
            return icon.isNull() ? QVariant() : QVariant(icon.pixmap(16, 16).toImage());
        }
        // Everything else loads only when it is an existing page resource; any other name gets an
        // empty value.
        const QString path = pagePath(url);
        if (path.isEmpty())
            return {};
        return QTextBrowser::loadResource(type, pageUrl(path));
    }
};

// The guarded pointers become null once the viewer is closed and deleted, so the next showPage
// builds a new viewer.
QPointer<QWidget> viewer;
QPointer<HelpBrowser> browser;

void showPage(const QString &path)
{
    initHelpResources();
    if (!viewer) {
        // The viewer belongs to no window: the dialogs block only the window they belong to,
        // so help opened from any of them is read while it stays open, and outlives it.
        viewer = new QWidget(nullptr, Qt::Window);
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        // The program still ends with its main window.
        viewer->setAttribute(Qt::WA_QuitOnClose, false);
        viewer->setWindowTitle(
            QStringLiteral("Pomoc - Ocena ryzyka zawodowego na stanowisku pracy"));
        auto *layout = new QVBoxLayout(viewer);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *bar = new QToolBar(viewer);
        bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bar->setIconSize(QSize(16, 16));
        browser = new HelpBrowser(viewer);
        // Back and Forward start disabled and then follow the browser's history signals.
        QAction *back = bar->addAction(VelmorIcons::Picture(QStringLiteral("help-back")),
                                       QStringLiteral("Wstecz"), browser, &QTextBrowser::backward);
        QAction *forward = bar->addAction(VelmorIcons::Picture(QStringLiteral("help-forward")),
                                          QStringLiteral("Dalej"), browser, &QTextBrowser::forward);
        back->setEnabled(false);
        forward->setEnabled(false);
        QObject::connect(browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
        QObject::connect(browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
        bar->addSeparator();
        bar->addAction(VelmorIcons::Picture(QStringLiteral("help-contents")),
                       QStringLiteral("Spis treści"), [] { VelmorHelp::ShowContents(); });
        bar->addAction(VelmorIcons::Picture(QStringLiteral("help-index")), QStringLiteral("Indeks"),
                       [] { VelmorHelp::ShowIndex(); });
        layout->addWidget(bar);
        layout->addWidget(browser);
        viewer->resize(640, 520);
    }
    // An empty path means not even the contents page exists, so a short message is shown instead.
    if (path.isEmpty())
        browser->setHtml(QStringLiteral("<p>Brak plików pomocy.</p>"));
    else
        browser->setSource(pageUrl(path));
    // Raising and activating also bring an already open viewer to the front.
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

// F1 on a highlighted menu item opens the item's help context.
class MenuHelpFilter : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
            if (auto *menu = qobject_cast<QMenu *>(watched)) {
                const QAction *item = menu->activeAction();
                // The context comes from the highlighted item, or from the menu's own action when
                // nothing is highlighted. A missing property converts to 0, which opens the
                // contents page.
                const QVariant context = item ? item->property(ContextProperty)
                                              : menu->menuAction()->property(ContextProperty);
                VelmorHelp::ShowContext(context.toInt());
                // Returning true consumes the key, so the menu never handles F1 itself.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

namespace VelmorHelp
{

const QList<Topic> &Topics()
{
    // Pairs of help context numbers and topic titles, built once on the first call; context 0 is
    // the contents.
    static const QList<Topic> topics = {
        {0, "Spis treści"},
        {2000, "Okno główne programu"},
        {2210, "Menu Program"},
        {2211, "Konfiguracja programu"},
        {2212, "Konfiguracja drukarki"},
        {2213, "Wyjście"},
        {2220, "Menu Projekt"},
        {2221, "Nowy projekt"},
        {2222, "Otwórz projekt"},
        {2223, "Korekta projektu"},
        {2224, "Zapisz projekt"},
        {2225, "Zamknij projekt"},
        {2230, "Menu Dział"},
        {2231, "Nowy dział"},
        {2232, "Korekta działu"},
        {2233, "Rozwiń dział"},
        {2234, "Zwiń dział"},
        {2235, "Usuń dział"},
        {2240, "Menu Stanowisko"},
        {2241, "Nowe stanowisko"},
        {2242, "Korekta stanowiska"},
        {2243, "Usuń stanowisko"},
        {2250, "Menu Pracownik"},
        {2251, "Nowy pracownik"},
        {2252, "Korekta pracownika"},
        {2253, "Usuń pracownika"},
        {2260, "Menu Szablon"},
        {2262, "Nowy szablon"},
        {2263, "Nowy szablon od ..."},
        {2264, "Podgląd szablonu"},
        {2265, "Korekta szablonu"},
        {2266, "Usuń szablon"},
        {2267, "Wydruk szablonu"},
        {2270, "Menu Ocena"},
        {2271, "Nowa ocena"},
        {2272, "Podgląd oceny"},
        {2273, "Korekta oceny"},
        {2274, "Usuń ocenę"},
        {2275, "Wydruk oceny"},
        {2280, "Menu Pomoc"},
        {2281, "Spis treści pomocy"},
        {2282, "Indeks pomocy"},
        {2283, "Internet"},
        {2284, "Poczta elektroniczna"},
        {2285, "O programie"},
        {2286, "Historia programu"},
        {2400, "Szablony stanowisk"},
        {2500, "Pracownicy"},
        {2600, "Projekt i jego drzewo"},
        {2650, "Okienko oceny"},
        {8100, "Okienko „Konfiguracja programu”"},
        {8120, "Okienko „Nowy projekt”"},
        {8130, "Okienko „Otwórz projekt”"},
        {8140, "Okienko „Korekta projektu”"},
        {8150, "Zapis zmian projektu"},
        {8160, "Okienko „Nowy dział”"},
        {8170, "Okienko „Korekta działu”"},
        {8180, "Usuwanie działu"},
        {8190, "Okienko „Nowe stanowisko”"},
        {8200, "Okienko „Korekta stanowiska”"},
        {8210, "Usuwanie stanowiska"},
        {8220, "Okienko „Nowy pracownik”"},
        {8230, "Okienko „Korekta pracownika”"},
        {8240, "Usuwanie pracownika"},
        {8300, "Usuwanie szablonu"},
        {8310, "Przygotowanie do oceny stanowiska"},
        {8320, "Karta pomiaru ryzyka, część I - opis stanowiska"},
        {8330, "Karta pomiaru ryzyka, część I - wymagania ogólne"},
        {8340, "Karta pomiaru ryzyka, część II - zagrożenia"},
        {8350, "Sumaryczna kategoria ryzyka zawodowego"},
        {8360, "Plan działań korygujących i/lub zapobiegawczych"},
        {8370, "Zapoznanie pracowników z oceną ryzyka"},
        {8400, "Usuwanie oceny"},
        {9400, "Okienka wydruku"},
        {9450, "Okienko „Statystyka projektu”"},
        {9500, "Okienko „O programie”"},
    };
    return topics;
}

QString ContentsPage()
{
    return PageFolder + ContentsName;
}

QString IndexPage()
{
    return PageFolder + IndexName;
}

QString PageForContext(int context)
{
    initHelpResources();
    if (context != 0) {
        // A context maps to a page named after its number, so 8400 gives PageFolder + "8400.html".
        // Context 0, or a context without a page, falls back to the contents page, and to an empty
        // path when that is missing too.
        const QString page = PageFolder + QString::number(context) + QStringLiteral(".html");
        if (QFile::exists(page))
            return page;
    }
    return QFile::exists(ContentsPage()) ? ContentsPage() : QString();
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
    initHelpResources();
    // The index falls back to the contents page when the index page is absent.
    showPage(QFile::exists(IndexPage()) ? IndexPage() : PageForContext(0));
}

QString CurrentPage()
{
    // Empty when no viewer exists, or when the browser shows something other than a help page,
    // such as the no-files message.
    return browser ? pagePath(browser->source()) : QString();
}

QWidget *Viewer()
{
    return viewer;
}

int ContextOf(const QWidget *widget)
{
    // Walks from the widget up through its parents, and the nearest widget with a context wins. A
    // dialog's context therefore covers its children unless one of them sets its own; the result
    // is 0 when none is set.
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

void WatchMenu(QMenu *menu)
{
    // The filter is a child of the menu and is deleted with it.
    menu->installEventFilter(new MenuHelpFilter(menu));
}

} // namespace VelmorHelp
