#pragma once

#include "VelmorNameDialog.h"

class QLineEdit;

// "Korekta projektu": a new name for the open project; the caller fills CorectEdit.
class TVelmorCorectProjectForm : public VelmorNameDialog
{
    Q_OBJECT
public:
    explicit TVelmorCorectProjectForm(QWidget *parent = nullptr);

    QLineEdit *CorectEdit;

public slots:
    void FormShow();
    void CorectEditChange();

protected:
    void showEvent(QShowEvent *event) override;
};
