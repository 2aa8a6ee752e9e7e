#pragma once

#include "VelmorNameDialog.h"

class QLineEdit;

// "Nowy projekt": the name of a new project.
class TVelmorNewProjectForm : public VelmorNameDialog
{
    Q_OBJECT
public:
    explicit TVelmorNewProjectForm(QWidget *parent = nullptr);

    QLineEdit *NewEdit;

public slots:
    void FormShow();
    void NewEditChange();

protected:
    void showEvent(QShowEvent *event) override;
};
