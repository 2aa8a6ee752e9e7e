#pragma once

#include "VelmorDialog.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

// "Konfiguracja programu": the five settings the user can change. Ok stores them in memory;
// they reach the settings store at exit.
class TVelmorProgramConfigForm : public VelmorDialog
{
    Q_OBJECT
public:
    explicit TVelmorProgramConfigForm(QWidget *parent = nullptr);

    QCheckBox *ProgramStateRememberCheckBox;
    QCheckBox *AutoSaveCheckBox;
    QLabel *AutoSaveLabel;
    QSpinBox *AutoSaveSpinEdit;
    QCheckBox *PrintStateRememberCheckBox;
    QCheckBox *PrintHalvekCheckBox;
    QPushButton *HelpButton;
    QPushButton *DefaultButton;
    QPushButton *OkButton;
    QPushButton *CancelButton;

public slots:
    void FormShow();
    void ProgramStateRememberCheckBoxClick();
    void DefaultButtonClick();
    void OkButtonClick();

protected:
    void showEvent(QShowEvent *event) override;
};
