#pragma once

#include <QList>
#include <QString>

class QMenu;
class QWidget;

// The help system: help contexts open HTML pages compiled into the program's resources, in one
// read-only viewer window that loads nothing from outside them. Context N is the page "N.html";
// context 0 and contexts without a page open the contents page "index.html"; the index is
// "indeks.html".
namespace VelmorHelp
{

inline const QString HelpFile = QStringLiteral("Velmor.hlp");

// The resource folder of the pages, ending in "/".
inline const QString PageFolder = QStringLiteral(":/velmor/help/");

// Every help context that the program's windows, commands and boxes use, with the title of its
// page, in one place so that the pages can be checked against it.
struct Topic {
    int context;
    const char *title;
};
const QList<Topic> &Topics();

void ShowContext(int context);
void ShowContents();
void ShowIndex();

// The page a context resolves to (a resource path); the contents page for context 0 and for
// contexts without a page of their own.
QString PageForContext(int context);
QString ContentsPage();
QString IndexPage();
// The page the viewer shows now, empty when it was never opened (for tests).
QString CurrentPage();
// The viewer window, nullptr while it is not open (for tests).
QWidget *Viewer();

// The help context stored on a widget, or on its nearest parent that has one; 0 when none.
int ContextOf(const QWidget *widget);
void SetContext(QWidget *widget, int context);

// F1 on a highlighted item of the menu opens the item's help context (the property
// "velmorHelpContext" of its action).
void WatchMenu(QMenu *menu);

} // namespace VelmorHelp
