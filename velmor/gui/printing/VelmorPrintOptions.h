#pragma once

#include "VelmorControlCode.h"
#include "VelmorDialog.h"

#include <QVector>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QVBoxLayout;

// The look and behaviour both print dialogs share: a group " Parametry wydruku " of check
// boxes, each bound to one print choice of the shared state, and "Pomoc", "Ok", "Anuluj". The
// boxes show the stored choices when the dialog opens; Ok stores them back, Cancel leaves them.
class VelmorPrintOptionsDialog : public VelmorDialog
{
    Q_OBJECT
public:
    VelmorPrintOptionsDialog(QWidget *parent, const QString &caption, int width, int height);

    QGroupBox *GroupBox1;
    QPushButton *HelpButton = nullptr;
    QPushButton *OkButton = nullptr;
    QPushButton *CancelButton = nullptr;

public slots:
    void FormShow();
    void OkButtonClick();

protected:
    // A check box for one choice, in the order the boxes are added.
    QCheckBox *addOption(const QString &caption, bool VelmorControl::*choice);
    // Adds the button row; called once the options are in place.
    void finishLayout();
    void showEvent(QShowEvent *event) override;

private:
    struct Option {
        QCheckBox *box;
        bool VelmorControl::*choice;
    };
    QVBoxLayout *outer;
    QVBoxLayout *group;
    QVector<Option> options;
};
