#pragma once

#include <QString>

class QWidget;

// The help system: help contexts open HTML pages below ProgramFolder + "help/" in one
// read-only viewer window. Context N is the page "N.html"; context 0 and contexts without a
// page open the contents page "index.html".
namespace VelmorHelp
{

inline const QString HelpFile = QStringLiteral("Velmor.hlp");

void ShowContext(int context);
void ShowContents();
void ShowIndex();

// The page a context resolves to (absolute path); empty when there is no help folder at all.
QString PageForContext(int context);
// The page the viewer shows now, empty when it was never opened (for tests).
QString CurrentPage();

// The help context stored on a widget, or on its nearest parent that has one; 0 when none.
int ContextOf(const QWidget *widget);
void SetContext(QWidget *widget, int context);

} // namespace VelmorHelp
