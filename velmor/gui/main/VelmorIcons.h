#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

// The workbench's pictures. Tool buttons and tree nodes show pictures of the bundled icon set
// (compiled into the program's resources, so the program looks the same everywhere); the
// decorations of the information windows are still drawn here.
namespace VelmorIcons
{

// A tool button picture by its name (see PictureNames), at 16 and 22 pixels; the disabled form
// is the grey one that QIcon makes of these pixmaps. A null icon for an unknown name.
QIcon Picture(const QString &name);

// Every picture name known, and the resource files a picture is made of (for tests).
QStringList PictureNames();
QStringList PictureFiles(const QString &name);

// The four images of the project tree.
enum TreeImage { DepartmentClosed = 0, DepartmentOpen = 1, Workstation = 2, Assessment = 3 };
QIcon TreeIcon(TreeImage image);

// The program's own icon.
QIcon ProgramIcon();

// A picture with a caption, for the logos of the information windows.
QPixmap Logo(const QString &caption, const QColor &colour, const QSize &size);

} // namespace VelmorIcons
