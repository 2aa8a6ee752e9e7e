#pragma once

#include "VelmorDialog.h"

#include <functional>

class QLabel;
class QPushButton;

// The layout the information, warning and decision boxes share: 392 x 117, an icon at the top
// right, the word-wrapped centred message at the top left, the buttons in one row below.
class VelmorMessageBox : public VelmorDialog
{
    Q_OBJECT
public:
    enum class Icon { Information, Warning, Question };

    VelmorMessageBox(const QString &caption, Icon icon, int labelHeight);

    QLabel *messageLabel() const { return label; }
    void setText(const QString &text);
    QString text() const;

protected:
    QPushButton *addButton(const QString &caption, const QString &hint, int result);
    void FormShow();
    void showEvent(QShowEvent *event) override;

private:
    QLabel *label;
    QHBoxLayout *buttons;
};

// Shows the text in the information box; returns when it is closed.
void ShowInformation(const QString &text, int helpContext);
// Shows the text in the warning box; returns when it is closed.
void ShowWarning(const QString &text, int helpContext);
// Asks the question in the decision box; true only when the answer is "Tak" (result 6).
bool AskDecision(const QString &question, int helpContext);

// Tests answer the boxes here instead of on the screen: the interceptor gets the kind of box,
// the text and the help context and returns the modal result.
enum class BoxKind { Information, Warning, Decision };
using BoxInterceptor = std::function<int(BoxKind, const QString &, int)>;
void setBoxInterceptor(BoxInterceptor interceptor);
