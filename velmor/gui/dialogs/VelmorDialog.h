#pragma once

#include <QDialog>

class QHBoxLayout;
class QPushButton;

// Modal results of the workbench's dialogs.
enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// The look every small dialog of the workbench shares: a fixed single border with the system
// menu alone, a fixed client size, centred over the main window, Escape and the close box
// giving cancel (2), F1 opening the help context of the focused control.
class VelmorDialog : public QDialog
{
    Q_OBJECT
public:
    VelmorDialog(QWidget *parent, const QString &caption, int helpContext, int width, int height);

    int helpContext() const;
    void setHelpContext(int context);

    // A push button of 75 x 25 pixels; result > 0 closes the dialog with that result.
    QPushButton *makeButton(const QString &caption, const QString &hint = QString(),
                            int result = mrNone);

    // The row "Pomoc", "Ok" (default, 1), "Anuluj" (2), right-aligned.
    struct StandardButtons {
        QPushButton *help;
        QPushButton *ok;
        QPushButton *cancel;
        QHBoxLayout *row;
    };
    StandardButtons makeStandardButtons(const QString &okHint = QString(),
                                        const QString &cancelHint = QString());

    // Gives every child widget without a help context of its own the dialog's context.
    void spreadHelpContext();

public slots:
    void reject() override;
    void HelpButtonClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
};

// The window dialogs are centred over; set by the main window.
void setVelmorMainWindow(QWidget *window);
QWidget *velmorMainWindow();
