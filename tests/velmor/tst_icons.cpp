/*
 * Checks the program's icon set: every named picture loads from the bundled resource folder at 16
 * and 22 pixels and draws an image of its own, it turns grey when disabled, and one sits on every
 * main window command, tool bar button, sheet editor tool and tree node. pictureOf finds an icon's
 * name by comparing cache keys with the shared icon that VelmorIcons::Picture hands out, so an
 * icon built apart from Picture finds no name. init points the program folder and the settings at
 * fresh temporary directories and makes every message box return 2 at once, so no box waits for a
 * user.
 */
#include "VelmorControlCode.h"
#include "VelmorIcons.h"
#include "VelmorMainCode.h"
#include "VelmorMessageBox.h"
#include "VelmorPagePreparation.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace
{

// The picture names whose icons are these very icons (Picture hands out one shared icon per name).
QString pictureOf(const QIcon &icon)
{
    // The names are searched in order and the first whose shared icon has the same cache key wins;
    // an empty string means the icon matched no name.
    for (const QString &name : VelmorIcons::PictureNames())
        if (VelmorIcons::Picture(name).cacheKey() == icon.cacheKey())
            return name;
    return {};
}

// The conversion to ARGB32 gives pixel reads and the raw byte comparison below one layout,
// whatever format the icon engine returned.
QImage image(const QIcon &icon, int size, QIcon::Mode mode = QIcon::Normal)
{
    return icon.pixmap(QSize(size, size), mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The largest difference between the colour channels of the visible pixels: 0 for pure grey.
int colourfulness(const QImage &img)
{
    // Example: a pixel (200, 120, 40) gives 200 - 40 = 160, and a grey (90, 90, 90) gives 0; the
    // result is the largest such spread over the image.
    int most = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            // Pixels with alpha below 64 are skipped, so the colour channels of nearly transparent
            // edges do not count.
            if (qAlpha(p) < 64)
                continue;
            const int hi = qMax(qRed(p), qMax(qGreen(p), qBlue(p)));
            const int lo = qMin(qRed(p), qMin(qGreen(p), qBlue(p)));
            most = qMax(most, hi - lo);
        }
    return most;
}

// Every button of the bar with its picture: distinct, from the bundled set, at both sizes.
void checkBar(const QToolBar *bar, int expected)
{
    // Names already seen on this bar; a second button with the same picture fails, reporting its
    // tool tip and the name.
    QSet<QString> names;
    int buttons = 0;
    // Separators, actions not shown as tool buttons, and actions with neither text nor tool tip
    // are skipped; only the rest count towards expected.
    for (QAction *a : bar->actions()) {
        if (a->isSeparator() || !qobject_cast<QToolButton *>(bar->widgetForAction(a)) ||
            (a->text().isEmpty() && a->toolTip().isEmpty()))
            continue;
        ++buttons;
        QVERIFY2(!a->icon().isNull(), qPrintable(a->toolTip()));
        const QString name = pictureOf(a->icon());
        QVERIFY2(!name.isEmpty(), qPrintable(a->toolTip()));
        QVERIFY2(!names.contains(name), qPrintable(a->toolTip() + ": " + name));
        names.insert(name);
        // availableSizes lists the sizes the icon has images for, so both 16 and 22 must have been
        // given, not merely scaled.
        const QList<QSize> sizes = a->icon().availableSizes();
        QVERIFY2(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(22, 22)), qPrintable(name));
    }
    QCOMPARE(buttons, expected);
}

} // namespace

class TestIcons : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> program;
    std::unique_ptr<QTemporaryDir> config;

private slots:
    void init()
    {
        program = std::make_unique<QTemporaryDir>();
        config = std::make_unique<QTemporaryDir>();
        qputenv("VELMOR_PROGRAM_FOLDER", program->path().toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config->path());
        ResetProgramState();
        // The interceptor takes every box and returns 2; cleanup removes it again.
        setBoxInterceptor([](BoxKind, const QString &, int) { return 2; });
    }
    void cleanup() { setBoxInterceptor(nullptr); }

    void everyPictureComesFromTheBundledSet()
    {
        // More than 50 names, so that an empty or cut list cannot pass the loop below without
        // checking anything.
        QVERIFY(VelmorIcons::PictureNames().size() > 50);
        QSet<QByteArray> seen;
        for (const QString &name : VelmorIcons::PictureNames()) {
            const QStringList files = VelmorIcons::PictureFiles(name);
            QVERIFY2(!files.isEmpty(), qPrintable(name));
            for (const QString &file : files) {
                QVERIFY2(file.startsWith(QLatin1String(":/velmor/icons/tango/")), qPrintable(file));
                QVERIFY2(!QImage(file).isNull(), qPrintable(file));
            }
            const QIcon icon = VelmorIcons::Picture(name);
            QVERIFY2(!icon.isNull(), qPrintable(name));
            QCOMPARE(image(icon, 16).size(), QSize(16, 16));
            QCOMPARE(image(icon, 22).size(), QSize(22, 22));
            // No two names draw the same picture.
            const QImage small = image(icon, 16);
            // The raw bytes of the 16 pixel image are the key for spotting two names with the same
            // picture; after the ARGB32 conversion equal pictures give equal bytes.
            const QByteArray bytes(reinterpret_cast<const char *>(small.constBits()),
                                   small.sizeInBytes());
            // Only "sheet-save" may repeat an image seen under an earlier name.
            QVERIFY2(!seen.contains(bytes) || name == QLatin1String("sheet-save"),
                     qPrintable(name));
            seen.insert(bytes);
        }
        // An unknown name yields a null icon.
        QVERIFY(VelmorIcons::Picture(QStringLiteral("no-such-picture")).isNull());
        // The licence of the set travels with it.
        QVERIFY(QFile::exists(
            QStringLiteral(TEST_FIXTURES_DIR "/../../velmor/resources/icons/tango/COPYING")));
    }

    void disabledButtonsShowTheGreyForm()
    {
        // The normal form must have a channel spread above 60 and the disabled form one below 16,
        // that is nearly grey.
        for (const char *name : {"edit-cut", "project-new", "estimate-delete", "person-new"}) {
            const QIcon icon = VelmorIcons::Picture(QLatin1String(name));
            QVERIFY2(colourfulness(image(icon, 16)) > 60, name);
            QVERIFY2(colourfulness(image(icon, 16, QIcon::Disabled)) < 16, name);
        }
    }

    void everyCommandHasItsPicture()
    {
        TVelmorMainForm form;
        // Every command up to MainCommand::Count must carry a picture from the set.
        for (int c = 0; c < int(MainCommand::Count); ++c) {
            QAction *a = form.action(MainCommand(c));
            QVERIFY2(!pictureOf(a->icon()).isEmpty(), qPrintable(a->text()));
        }
        // The first tool bar: project, department, workstation, employee, template and
        // assessment commands; the second: three program and six help commands beside the
        // blank buttons.
        checkBar(form.VelmorToolBar1, 28);
        checkBar(form.VelmorToolBar2, 9);
        // The one action on several objects shows different pictures.
        QVERIFY(pictureOf(form.action(MainCommand::NewProject)->icon()) !=
                pictureOf(form.action(MainCommand::NewSection)->icon()));
        QVERIFY(pictureOf(form.action(MainCommand::DeleteStandard)->icon()) !=
                pictureOf(form.action(MainCommand::DeleteEstimate)->icon()));
    }

    void everySheetToolHasItsPicture()
    {
        VelmorPagePreparation page;
        checkBar(page.EditorToolBar, 20);
        QCOMPARE(pictureOf(page.EditorCutToolButton->icon()), QStringLiteral("edit-cut"));
        QCOMPARE(pictureOf(page.EditorBoldToolButton->icon()), QStringLiteral("format-text-bold"));
        QCOMPARE(pictureOf(page.EditorIndexToolButton->icon()),
                 QStringLiteral("format-list-bullets"));
    }

    void treeNodesShowPicturesOfTheSet()
    {
        // Walks the TreeImage values from DepartmentClosed to Assessment as one contiguous run of
        // integers.
        for (int i = VelmorIcons::DepartmentClosed; i <= VelmorIcons::Assessment; ++i) {
            const QIcon icon = VelmorIcons::TreeIcon(VelmorIcons::TreeImage(i));
            QVERIFY(!icon.isNull());
            QCOMPARE(image(icon, 16).size(), QSize(16, 16));
        }
    }
};

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
