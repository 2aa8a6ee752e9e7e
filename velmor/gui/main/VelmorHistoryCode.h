#pragma once

#include "VelmorInfoWindow.h"

class QPlainTextEdit;

// "Historia programu": the change log of the program.
class TVelmorHistoryForm : public VelmorInfoWindow
{
    Q_OBJECT
public:
    explicit TVelmorHistoryForm(QWidget *parent = nullptr);

    static QString ChangeLog();

    QLabel *PellorLogo;
    QLabel *HalvekLogo;
    QLabel *TembrikLogo;
    QPlainTextEdit *HistoryMemo;
};
