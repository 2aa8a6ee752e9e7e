#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRect;
class QWidget;

// Small helpers shared by the editor pages.
namespace PageLook
{

// Memo texts keep CR LF line breaks, as the folder files store them.
QString MemoText(const QPlainTextEdit *memo);
void SetMemoText(QPlainTextEdit *memo, const QString &text);

// Read-only controls are painted in button face, writable ones in the window colour; they stay
// visible either way.
void SetEditReadOnly(QLineEdit *edit, bool readOnly);
void SetMemoReadOnly(QPlainTextEdit *memo, bool readOnly);
void SetFieldColour(QWidget *widget, bool buttonFace);

// Geometry and text set only when they differ, so that a layout pass that finds everything in
// place causes no re-layout and no repaint.
void PlaceWidget(QWidget *widget, const QRect &rect);
void PlaceWidget(QWidget *widget, int left, int top, int width, int height);
void MoveWidget(QWidget *widget, int left, int top);
void SetLabelText(QLabel *label, const QString &text);

} // namespace PageLook
