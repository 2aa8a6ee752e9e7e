#pragma once

#include "VelmorNameDialog.h"

class QLineEdit;

// "Nowy pracownik": the first and family name of a new employee.
// Confirmed, both edits hold the names as they are stored: without the control characters at
// their ends and without their leading blanks.
class TVelmorNewPersonForm : public VelmorNameDialog
{
    Q_OBJECT
public:
    explicit TVelmorNewPersonForm(QWidget *parent = nullptr);

    QLineEdit *NameEdit;
    QLineEdit *FamilyEdit;

public slots:
    void FormShow();
    void NameEditChange();

protected:
    void showEvent(QShowEvent *event) override;
};
