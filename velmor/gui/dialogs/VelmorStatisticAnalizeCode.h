#pragma once

#include <QDialog>

class QLabel;

// The small window that says the project is being analysed while the statistics are built:
// shown without modality, resizable, centred over the main window.
class TVelmorStatisticAnalizeForm : public QDialog
{
    Q_OBJECT
public:
    explicit TVelmorStatisticAnalizeForm(QWidget *parent = nullptr);

    QLabel *StatisticAnalizeText;
    QLabel *StatisticAnalizeImage;

protected:
    void showEvent(QShowEvent *event) override;
};
