#pragma once

#include <QIcon>
#include <QString>

// The workbench draws its own small pictures: tool buttons, tree node images and the
// decorations of the information windows.
namespace VelmorIcons
{

// A tool button picture: a rounded square of the group's colour with a short sign on it.
QIcon ToolIcon(const QString &sign, const QColor &colour);

// The four images of the project tree.
enum TreeImage { DepartmentClosed = 0, DepartmentOpen = 1, Workstation = 2, Assessment = 3 };
QIcon TreeIcon(TreeImage image);

// The program's own icon.
QIcon ProgramIcon();

// A picture with a caption, for the logos of the information windows.
QPixmap Logo(const QString &caption, const QColor &colour, const QSize &size);

} // namespace VelmorIcons
