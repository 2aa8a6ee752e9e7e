/*
 * Declares the decision box, its three buttons open to callers.
 */
#pragma once

#include "VelmorMessageBox.h"

class TVelmorConfirmation2Form : public VelmorMessageBox
{
    Q_OBJECT
public:
    TVelmorConfirmation2Form();
    QPushButton *YesButton;
    QPushButton *NoButton;
    QPushButton *HelpButton;
};
