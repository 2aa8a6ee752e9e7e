#pragma once

#include "VelmorNameDialog.h"

class QLineEdit;

// "Korekta działu": a new name for the selected department; the caller fills CorectEdit.
class TVelmorCorectSectionForm : public VelmorNameDialog
{
    Q_OBJECT
public:
    explicit TVelmorCorectSectionForm(QWidget *parent = nullptr);

    QLineEdit *CorectEdit;

    // The name the node gets.
    QString name() const;

public slots:
    void FormShow();
    void CorectEditChange();

protected:
    void showEvent(QShowEvent *event) override;
};
