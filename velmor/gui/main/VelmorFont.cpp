/*
 * Builds the window font and installs it as the application font after mapping the families, then
 * loads Qt's translation.
 */
#include "VelmorFont.h"

#include <QApplication>

QFont VelmorWindowFont()
{
    QFont font(QString::fromLatin1(VelmorFontFamily), VelmorFontPointSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void ApplyVelmorFont()
{
    MapFamiliesToLiberation();
    QApplication::setFont(VelmorWindowFont());
}

void SetUpVelmorApplication()
{
    ApplyVelmorFont();
    LoadQtTranslation();
}
