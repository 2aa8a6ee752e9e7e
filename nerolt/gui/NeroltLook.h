#pragma once

#include "QtLook.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

class QPlainTextEdit;
class QTextEdit;
class QWidget;

// The look every window of the client shares.
namespace NeroltLook
{

inline const QColor WindowColor(166, 202, 240); // light blue
inline const QColor MemoColor(255, 255, 215);   // light yellow
inline const QColor TextColor(0, 0, 255);       // blue
inline const QColor DisabledTextColor(128, 128, 128);

// The four client-area sizes.
inline constexpr int BoxWidth = 314, BoxHeight = 102;
inline constexpr int JobWidth = 314, JobHeight = 98;
inline constexpr int LargeWidth = 474, LargeHeight = 288;
inline constexpr int OrderWidth = 474, OrderHeight = 454;

// The windows were laid out for Tahoma; Liberation Sans, installed by the set-up, stands in
// for it everywhere, so no window depends on the machine's default fonts.
inline constexpr const char *FontFamily = LiberationSans;

// 8 points (11 pixels), and the link captions' 10 points bold (13 pixels); in pixels, so the
// windows do not grow with the system font size.
QFont windowFont();
QFont linkFont();
// Makes windowFont the application font, and the faces that descriptions and other texts from
// elsewhere name resolve to the Liberation family of their kind; called once at start, before
// any window.
void applyApplicationFont();
// What the client sets up in Qt at start: the fonts above, and Qt's own dialogs in Polish.
void setUpApplication();

// A picture by its resource name: "Logo" (48 x 48), and the 24 x 24 link pictures
// "CancelColor", "CancelGray", "NoteColor", "NoteGray", "EditColor", "EditGray",
// "InstallColor", "InstallGray", "SendColor", "SendGray", "ApplyColor". An unknown name gives
// an empty picture.
QPixmap picture(const QString &name);

// Light blue background for a window or panel.
void applyWindowColors(QWidget *widget);
// Light yellow with blue text for memos, text views, edits and lists.
void applyTextColors(QWidget *widget);

// The guidance memo of a window header: read-only, no caret, no clipboard commands, vertical
// scroll bar.
void makeGuidanceMemo(QPlainTextEdit *memo);

// The header every window starts with: the logo at 8, 8, a vertical groove line to its right,
// the given memo at (70, 6, memoWidth x 56) and a horizontal groove line 64 pixels from the
// top across width.
void addHeader(QWidget *parent, QWidget *memo, int width, int memoWidth);

// A sunken groove line.
QWidget *addLine(QWidget *parent, int x, int y, int width, int height);

} // namespace NeroltLook
