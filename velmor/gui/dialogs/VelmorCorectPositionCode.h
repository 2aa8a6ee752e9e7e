#pragma once

#include "StoreRecords.h"
#include "VelmorNameDialog.h"

class QComboBox;
class QLineEdit;

// "Korekta stanowiska": a new name and template for a workstation. The template list stays
// disabled when the workstation's record locks its template.
class TVelmorCorectPositionForm : public VelmorNameDialog
{
    Q_OBJECT
public:
    explicit TVelmorCorectPositionForm(const PositionRecord &position, QWidget *parent = nullptr);

    QLineEdit *CorectEdit;
    QComboBox *CorectComboBox;

    // The name the node and the record get.
    QString name() const;
    // The chosen template's number; -1 when none is chosen.
    qint32 standardNumber() const;

public slots:
    void FormShow();
    void CorectEditChange();

protected:
    void showEvent(QShowEvent *event) override;

private:
    PositionRecord position;
};
