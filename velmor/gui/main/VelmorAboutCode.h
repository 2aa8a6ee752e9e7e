#pragma once

#include "VelmorInfoWindow.h"

// "O programie": title, version, maker and author credits, the publication the method rests on.
class TVelmorAboutForm : public VelmorInfoWindow
{
    Q_OBJECT
public:
    explicit TVelmorAboutForm(QWidget *parent = nullptr);

    QLabel *ProgramIcon;
    QLabel *HalvekLogo;
    QLabel *TembrikMini;
};
