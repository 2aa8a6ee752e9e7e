#pragma once

#include "VelmorNameDialog.h"

class QComboBox;

// "Otwórz projekt": the projects of Velmor.prj in record order; the chosen item's index is the
// project number.
class TVelmorOpenProjectForm : public VelmorNameDialog
{
    Q_OBJECT
public:
    explicit TVelmorOpenProjectForm(QWidget *parent = nullptr);

    QComboBox *ProjectList;

public slots:
    void FormShow();
    void ProjectListChange();

protected:
    void showEvent(QShowEvent *event) override;
};
