/*
 * Declares the warning box with its help and close buttons.
 */
#pragma once

#include "VelmorMessageBox.h"

class TVelmorWarningForm : public VelmorMessageBox
{
    Q_OBJECT
public:
    TVelmorWarningForm();
    QPushButton *HelpButton;
    QPushButton *ExitButton;
};
