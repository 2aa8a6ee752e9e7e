#pragma once

#include "QtLook.h"

#include <QFont>

// The one font of Velmor's windows. The fixed sizes of the dialogs and editor pages were made
// for an 8 point font with Arial's metrics; Liberation Sans has them, and is installed by the
// set-up, so no window depends on what the machine's default sans-serif happens to be.
inline constexpr const char *VelmorFontFamily = LiberationSans;
inline constexpr int VelmorFontPointSize = 8;

QFont VelmorWindowFont();

// Makes VelmorWindowFont the application font, and the faces that help pages, sheets and
// printouts name resolve to the Liberation family of their kind; called once at start, before
// any window.
void ApplyVelmorFont();

// What the program sets up in Qt at start: the fonts above, and Qt's own dialogs in Polish.
void SetUpVelmorApplication();
