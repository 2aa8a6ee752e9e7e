#pragma once

#include <QFont>

// The one font of Velmor's windows. The fixed sizes of the dialogs and editor pages were made
// for an 8 point font with Arial's metrics; Liberation Sans has them, and is installed by the
// set-up, so no window depends on what the machine's default sans-serif happens to be.
inline constexpr const char *VelmorFontFamily = "Liberation Sans";
inline constexpr int VelmorFontPointSize = 8;

QFont VelmorWindowFont();

// Makes VelmorWindowFont the application font; called once at start, before any window.
void ApplyVelmorFont();
