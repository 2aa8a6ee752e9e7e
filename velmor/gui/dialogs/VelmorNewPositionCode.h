#pragma once

#include "VelmorNameDialog.h"

class QComboBox;
class QLineEdit;

// "Nowe stanowisko": the name and the template of a new workstation.
class TVelmorNewPositionForm : public VelmorNameDialog
{
    Q_OBJECT
public:
    explicit TVelmorNewPositionForm(QWidget *parent = nullptr);

    QLineEdit *NewEdit;
    QComboBox *NewComboBox;

    // The name the node and the record get.
    QString name() const;
    // The chosen template's number; -1 when none is chosen.
    qint32 standardNumber() const;

public slots:
    void FormShow();
    void NewEditChange();

protected:
    void showEvent(QShowEvent *event) override;
};
