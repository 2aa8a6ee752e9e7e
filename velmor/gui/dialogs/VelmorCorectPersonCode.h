#pragma once

#include "VelmorNameDialog.h"

class QLineEdit;

// "Korekta pracownika": the corrected names of an employee; the caller fills both edits.
// Confirmed, both edits hold the names as they are stored: without the control characters at
// their ends and without their leading blanks.
class TVelmorCorectPersonForm : public VelmorNameDialog
{
    Q_OBJECT
public:
    explicit TVelmorCorectPersonForm(QWidget *parent = nullptr);

    QLineEdit *NameEdit;
    QLineEdit *FamilyEdit;

public slots:
    void FormShow();
    void NameEditChange();

protected:
    void showEvent(QShowEvent *event) override;
};
