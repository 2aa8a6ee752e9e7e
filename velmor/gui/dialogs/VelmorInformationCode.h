/*
 * Declares the information box, its two buttons open to callers.
 */
#pragma once

#include "VelmorMessageBox.h"

class TVelmorInformationForm : public VelmorMessageBox
{
    Q_OBJECT
public:
    TVelmorInformationForm();
    QPushButton *HelpButton;
    QPushButton *ExitButton;
};
