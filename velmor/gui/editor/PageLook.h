#pragma once

#include "EditorLayout.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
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

// Names the five row buttons of a grid page as the layout knows them: prefix + "ClearButton",
// "NewButton", "InsertButton", "CorectButton", "DeleteButton".
void NameRowButtons(QPushButton *const *buttons, const QString &prefix);

// Puts a computed layout onto the named controls below a root widget: captions, grid column
// widths, then rectangles, each only where it differs. The named controls are looked up once.
class NamedGeometry
{
public:
    explicit NamedGeometry(QWidget *root) : m_root(root) {}

    QWidget *Named(const QString &name);
    // The natural size of a named control (a label's size for its caption and font).
    QSize TextSize(const QString &name);
    // The height a named word-wrapped label needs at a width.
    int WrappedHeight(const QString &name, int width);
    TextSizeFunction TextSizes()
    {
        return [this](const QString &name) { return TextSize(name); };
    }

    // Returns true when a caption changed, so that sizes that hang on it are measured again.
    bool ApplyCaptions(const PageGeometry &geometry);
    void Apply(const PageGeometry &geometry);
    // Forgets the controls found so far (after controls were replaced).
    void Reset()
    {
        m_named.clear();
        m_missing.clear();
        m_built = false;
    }

private:
    QWidget *m_root;
    QHash<QString, QPointer<QWidget>> m_named;
    QSet<QString> m_missing;
    bool m_built = false;
};

} // namespace PageLook
