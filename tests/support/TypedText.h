#pragma once

#include <QString>

class QWidget;

// Types text into a widget key by key, as a keyboard sends it: one key press and release per
// character with the character as the event's text, whatever its code (QTest::keyClicks only
// sends Latin-1). A surrogate pair goes as one key.
void typeText(QWidget *widget, const QString &text);

// Puts text on the clipboard and pastes it into the widget with the paste shortcut.
void pasteText(QWidget *widget, const QString &text);
