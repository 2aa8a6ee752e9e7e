#pragma once

#include "VelmorNameDialog.h"

class QLineEdit;

// "Nowy dział": the name of a new department.
class TVelmorNewSectionForm : public VelmorNameDialog
{
    Q_OBJECT
public:
    explicit TVelmorNewSectionForm(QWidget *parent = nullptr);

    QLineEdit *NewEdit;

    // The name the node gets.
    QString name() const;

public slots:
    void FormShow();
    void NewEditChange();

protected:
    void showEvent(QShowEvent *event) override;
};
