/*
 * Provides the program's pictures. Most come from PNG files in the compiled-in resources; the
 * program icon and the logos are painted here. Picture looks a name up in the Pictures table,
 * composes a 16- and a 22-pixel image for it (base picture, optional emblem in the bottom-right
 * corner, optional bullets or colour stripe) and caches the finished icon. Resources must be
 * registered before any file is read, so Picture and TreeIcon call initIconResources first.
 * PictureNames and PictureFiles only report names and paths. ProgramIcon and Logo need no
 * resources and are drawn again on every call.
 */
#include "VelmorIcons.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

// The resources live in a static library: register them before the first look-up.
static void initIconResources()
{
    // A function-local static is initialised only once, even when several threads call at the same
    // time, so the resources are registered a single time. The function stays outside the
    // anonymous namespace because Q_INIT_RESOURCE cannot be used inside a namespace.
    static const bool done = [] {
        Q_INIT_RESOURCE(velmor);
        return true;
    }();
    // Only the side effect of initialising the static matters; this line silences the warning
    // about an unused variable.
    Q_UNUSED(done);
}

namespace
{

// What a picture adds to its base picture of the icon set.
enum class Extra { None, Bullets, TextColour, BackgroundColour };

// One row per picture name. findPicture returns the first row that matches, so if a name appeared
// twice its later row would never be used.
struct PictureInfo {
    const char *name;
    const char *base;   // picture of the icon set
    const char *emblem; // smaller picture of the set at the bottom right; nullptr: none
    Extra extra;
};

// One action on several objects (project, department, workstation, employee, template,
// assessment) shows the object with the action's emblem: plus for new, pencil for correct,
// magnifier for view, red cross for delete or close, copy for new-from; the set's own
// variant where it has one (new project, new department).
const PictureInfo Pictures[] = {
    {"program-config", "preferences-system", nullptr, Extra::None},
    {"printer-config", "printer", "preferences-system", Extra::None},
    {"program-exit", "system-log-out", nullptr, Extra::None},

    {"project-new", "document-new", nullptr, Extra::None},
    {"project-open", "document-open", nullptr, Extra::None},
    {"project-correct", "document-properties", nullptr, Extra::None},
    {"project-save", "document-save", nullptr, Extra::None},
    {"project-close", "x-office-document", "process-stop", Extra::None},

    {"section-new", "folder-new", nullptr, Extra::None},
    {"section-correct", "folder", "accessories-text-editor", Extra::None},
    {"section-expand", "folder-open", "go-down", Extra::None},
    {"section-collapse", "folder", "go-up", Extra::None},
    {"section-delete", "folder", "process-stop", Extra::None},

    {"position-new", "computer", "list-add", Extra::None},
    {"position-correct", "computer", "accessories-text-editor", Extra::None},
    {"position-delete", "computer", "process-stop", Extra::None},

    {"person-new", "system-users", "list-add", Extra::None},
    {"person-correct", "system-users", "accessories-text-editor", Extra::None},
    {"person-delete", "system-users", "process-stop", Extra::None},

    {"standard-new", "x-office-document-template", "list-add", Extra::None},
    {"standard-new-from", "x-office-document-template", "edit-copy", Extra::None},
    {"standard-view", "x-office-document-template", "system-search", Extra::None},
    {"standard-correct", "x-office-document-template", "accessories-text-editor", Extra::None},
    {"standard-delete", "x-office-document-template", "process-stop", Extra::None},
    {"standard-print", "document-print", "x-office-document-template", Extra::None},

    {"estimate-new", "text-x-generic", "list-add", Extra::None},
    {"estimate-view", "text-x-generic", "system-search", Extra::None},
    {"estimate-correct", "text-x-generic", "accessories-text-editor", Extra::None},
    {"estimate-delete", "text-x-generic", "process-stop", Extra::None},
    {"estimate-print", "document-print", "text-x-generic", Extra::None},
    {"estimate-statistic", "x-office-presentation", nullptr, Extra::None},

    {"help-contents", "help-browser", nullptr, Extra::None},
    {"help-back", "go-previous", nullptr, Extra::None},
    {"help-forward", "go-next", nullptr, Extra::None},
    {"help-index", "x-office-address-book", nullptr, Extra::None},
    {"internet", "internet-web-browser", nullptr, Extra::None},
    {"email", "mail-message-new", nullptr, Extra::None},
    {"about", "dialog-information", nullptr, Extra::None},
    {"history", "x-office-calendar", nullptr, Extra::None},

    {"sheet-clear", "edit-clear", nullptr, Extra::None},
    {"sheet-save", "document-save", nullptr, Extra::None},
    {"edit-cut", "edit-cut", nullptr, Extra::None},
    {"edit-copy", "edit-copy", nullptr, Extra::None},
    {"edit-paste", "edit-paste", nullptr, Extra::None},
    {"edit-delete", "edit-delete", nullptr, Extra::None},
    {"edit-select-all", "edit-select-all", nullptr, Extra::None},
    {"edit-undo", "edit-undo", nullptr, Extra::None},
    {"edit-redo", "edit-redo", nullptr, Extra::None},
    {"insert-image", "image-x-generic", nullptr, Extra::None},
    {"format-font", "preferences-desktop-font", nullptr, Extra::None},
    {"format-background-colour", "applications-graphics", nullptr, Extra::BackgroundColour},
    {"format-text-colour", "font-x-generic", nullptr, Extra::TextColour},
    {"format-text-bold", "format-text-bold", nullptr, Extra::None},
    {"format-text-italic", "format-text-italic", nullptr, Extra::None},
    {"format-text-underline", "format-text-underline", nullptr, Extra::None},
    {"format-justify-left", "format-justify-left", nullptr, Extra::None},
    {"format-justify-center", "format-justify-center", nullptr, Extra::None},
    {"format-justify-right", "format-justify-right", nullptr, Extra::None},
    {"format-list-bullets", "format-justify-left", nullptr, Extra::Bullets},
};

// Each size needs its own folder of files in the resources. Picture and PictureFiles go through
// the sizes in this order.
const int PictureSizes[] = {16, 22};

// Both %1 markers take the size, so for example (22, "folder") gives
// ":/velmor/icons/tango/22x22/folder.png".
QString setFile(int size, const char *name)
{
    return QStringLiteral(":/velmor/icons/tango/%1x%1/%2.png").arg(size).arg(QLatin1String(name));
}

// A linear search through the table, comparing the whole name; an unknown name gives nullptr.
const PictureInfo *findPicture(const QString &name)
{
    for (const PictureInfo &p : Pictures)
        if (name == QLatin1String(p.name))
            return &p;
    return nullptr;
}

// The set has no bullet list: the lines of the left-aligned page move right and each gets a
// dot before it.
void addBullets(QImage &image)
{
    // The shift is a fifth of the width, using integer division: 3 pixels at 16 and 4 at 22. The
    // pixel at (2,2) is taken as the page colour used to fill the gap that the shift leaves.
    const int w = image.width();
    const int shift = w / 5;
    const QRgb page = image.pixel(2, 2);
    const QRgb dot = qRgb(60, 60, 60);
    // A 2-pixel border on every side is never read or changed, so the page outline stays in place.
    for (int y = 2; y < image.height() - 2; ++y) {
        bool line = false;
        for (int x = 2; x < w - 2; ++x)
            line = line || qGray(image.pixel(x, y)) < 200;
        if (!line)
            continue;
        // Copying from right to left reads each source pixel before it is overwritten. Pixels
        // pushed past x = w-3 are dropped.
        for (int x = w - 3; x >= 2 + shift; --x)
            image.setPixel(x, y, image.pixel(x - shift, y));
        for (int x = 2; x < 2 + shift; ++x)
            image.setPixel(x, y, page);
        // The dot covers x = 3 and 4, on this row and on the row above it, which makes a 2 by 2
        // dot. On the top inner row (y = 2) there is no row above, so the dot is only one row
        // high.
        for (int x = 3; x < 5; ++x) {
            image.setPixel(x, y, dot);
            if (y > 2)
                image.setPixel(x, y - 1, dot);
        }
    }
}

// A stripe of the colour at the foot of the picture, as the colour buttons of word processors.
void addStripe(QImage &image, const QColor &colour)
{
    QPainter p(&image);
    // The stripe is a fifth of the height: 3 pixels at 16, with a 1-pixel colour centre inside the
    // darker frame; 4 pixels at 22, with a 2-pixel centre.
    const int h = image.height() / 5;
    p.fillRect(QRect(1, image.height() - h, image.width() - 2, h), colour.darker(130));
    p.fillRect(QRect(2, image.height() - h + 1, image.width() - 4, h - 2), colour);
}

QImage compose(const PictureInfo &info, int size)
{
    // Converting to ARGB32 gives setPixel and QPainter a known format with alpha. A missing base
    // file gives a null image, which Picture treats as failure.
    QImage image = QImage(setFile(size, info.base)).convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    if (info.emblem) {
        // The emblem is 10 pixels on the 16-pixel picture and 13 on the 22-pixel one. It is scaled
        // down from the file of the same size and placed flush with the bottom-right corner, for
        // example at (6,6) at size 16.
        const int e = size == 16 ? 10 : 13;
        const QImage emblem = QImage(setFile(size, info.emblem))
                                  .scaled(e, e, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // The painter lives only inside this block, so it has finished before addBullets changes
        // pixels directly.
        QPainter p(&image);
        p.drawImage(size - e, size - e, emblem);
    }
    // The extra drawing is applied after the emblem, so a stripe would cover an emblem's lower
    // part; no table row has both an emblem and an extra.
    switch (info.extra) {
    case Extra::Bullets:
        addBullets(image);
        break;
    case Extra::TextColour:
        addStripe(image, QColor(204, 0, 0));
        break;
    case Extra::BackgroundColour:
        addStripe(image, QColor(252, 233, 79));
        break;
    case Extra::None:
        break;
    }
    return image;
}

// Unlike Picture, this loads the set's files for both sizes by path, with no composing and no
// check that they exist.
QIcon setIcon(const char *name)
{
    QIcon icon;
    for (int size : PictureSizes)
        icon.addFile(setFile(size, name), QSize(size, size));
    return icon;
}

} // namespace

namespace VelmorIcons
{

QIcon Picture(const QString &name)
{
    // Registration comes before the cache look-up so that compose can open the resource files on a
    // first call.
    initIconResources();
    // Only complete icons are cached. An unknown name or a missing file returns a null icon that
    // is not stored, so the same look-up and loading happen again on the next call.
    static QHash<QString, QIcon> cache;
    const auto cached = cache.constFind(name);
    if (cached != cache.cend())
        return *cached;
    const PictureInfo *info = findPicture(name);
    if (!info)
        return {};
    QIcon icon;
    for (int size : PictureSizes) {
        const QImage image = compose(*info, size);
        // If either size cannot be built, the whole icon is null rather than an icon with one size
        // only.
        if (image.isNull())
            return {};
        icon.addPixmap(QPixmap::fromImage(image));
    }
    cache.insert(name, icon);
    return icon;
}

// Names come back in table order.
QStringList PictureNames()
{
    QStringList names;
    for (const PictureInfo &p : Pictures)
        names << QLatin1String(p.name);
    return names;
}

// For every size, the base file comes first and then the emblem file if there is one. For example,
// "printer-config" gives four paths: 16 printer, 16 preferences-system, 22 printer, 22
// preferences-system. An unknown name gives an empty list. Bullets and stripes are drawn, so they
// add no files.
QStringList PictureFiles(const QString &name)
{
    QStringList files;
    if (const PictureInfo *info = findPicture(name))
        for (int size : PictureSizes) {
            files << setFile(size, info->base);
            if (info->emblem)
                files << setFile(size, info->emblem);
        }
    return files;
}

QIcon TreeIcon(TreeImage image)
{
    initIconResources();
    // The array is built on the first call, after registration, and its order follows the enum
    // values 0 to 3.
    static const QIcon icons[] = {setIcon("folder"), setIcon("folder-open"), setIcon("computer"),
                                  setIcon("text-x-generic")};
    // A value outside the enum falls back to the Assessment picture; for example, TreeImage(7)
    // gives text-x-generic.
    return icons[image >= DepartmentClosed && image <= Assessment ? image : Assessment];
}

QIcon ProgramIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The shield runs from the top point (16,2) to the right shoulder (29,7), curves down to the
    // tip (16,30) and back up to the left shoulder (3,7); closeSubpath joins it to the top. A
    // white check mark is then drawn over it.
    QPainterPath shield;
    shield.moveTo(16, 2);
    shield.lineTo(29, 7);
    shield.cubicTo(29, 20, 22, 27, 16, 30);
    shield.cubicTo(10, 27, 3, 20, 3, 7);
    shield.closeSubpath();
    p.setPen(QPen(QColor(20, 60, 120), 1.5));
    p.setBrush(QColor(40, 110, 200));
    p.drawPath(shield);
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(QPointF(10, 16), QPointF(15, 21));
    p.drawLine(QPointF(15, 21), QPointF(23, 11));
    return QIcon(pixmap);
}

QPixmap Logo(const QString &caption, const QColor &colour, const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(colour.darker(140));
    p.setBrush(colour);
    // The 0.5 inset puts the 1-pixel outline on pixel centres, so the antialiased edge stays
    // inside the pixmap.
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 5, 5);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    // The text height is the smaller of a third of the height and a fifth of the width, but never
    // below 8. At 28 by 28 that is min(9, 5) = 5, raised to 8; at 64 by 28 it is min(9, 12) = 9.
    font.setPixelSize(qMax(8, qMin(size.height() / 3, size.width() / 5)));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter | Qt::TextWordWrap, caption);
    return pixmap;
}

} // namespace VelmorIcons
