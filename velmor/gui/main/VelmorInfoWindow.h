#pragma once

#include "VelmorDialog.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

// What the about and history windows share: the bold title, the version lines, the credits
// with clickable pictures and the row "Pomoc", "Poczta", "Internet", "Zamknij".
class VelmorInfoWindow : public VelmorDialog
{
    Q_OBJECT
public:
    VelmorInfoWindow(QWidget *parent, const QString &caption, int helpContext, int width,
                     int height, const QString &emailHint);

    QPushButton *HelpButton;
    QPushButton *EmailButton;
    QPushButton *InternetButton;
    QPushButton *ExitButton;

public slots:
    void EmailButtonClick();
    void InternetButtonClick();

protected:
    QLabel *makeTitle(const QString &text);
    QLabel *makeText(const QString &text, bool wrap = false);
    // A picture with a hand cursor that opens the maker's web page.
    QLabel *makeLinkPicture(const QPixmap &pixmap);
    QVBoxLayout *content;
};
