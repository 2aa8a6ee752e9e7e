#pragma once

#include <QWidget>

class QLabel;

// "Wydruk": the window that stands, without modality, while a printout goes to the printer. It
// offers no way to stop the printing and cannot be closed by the user; the printout hides it.
class TVelmorAbortForm : public QWidget
{
    Q_OBJECT
public:
    explicit TVelmorAbortForm(QWidget *parent = nullptr);

    QLabel *AbortImage;
    QLabel *AbortText;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};
