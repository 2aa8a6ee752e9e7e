#pragma once

#include "VelmorDialog.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the small naming dialogs share beyond their look: the Ok rules on the typed names and
// the fixed places of their labels, edits and buttons.

// True when the text holds something besides characters of code 32 or lower at its ends.
bool HasNameText(const QString &text);

// A department or workstation name: it has text and no control character. Control characters
// (TAB, line breaks) would split or shift the node in the stored tree text.
bool IsTreeNameText(const QString &text);

// The name a department or workstation node gets: the typed text without its leading spaces,
// which the stored tree text would read back as nesting levels.
QString TreeNameOf(const QString &text);

// Fills the template list of the workstation dialogs from the template folders (a folder without
// Standard.cfg is listed with an empty name), in Polish order, each item's data its template
// number; a listing failure is shown with the disk warning and the items listed stay.
void FillTemplateChoices(QComboBox *list);

// A naming dialog: a fixed client size, labels and edits placed at given pixel positions, and
// the row "Pomoc", "Ok" (default, 1), "Anuluj" (2) at x 8, 224 and 304.
class VelmorNameDialog : public VelmorDialog
{
    Q_OBJECT
public:
    VelmorNameDialog(QWidget *parent, const QString &caption, int helpContext, int width,
                     int height);

    QPushButton *HelpButton;
    QPushButton *OkButton;
    QPushButton *CancelButton;

protected:
    QLabel *placeLabel(const QString &text, int x, int y);
    QLineEdit *placeEdit(int x, int y, int width, int maxLength);
    // Creates the three buttons at row y with their hints.
    void placeButtons(int y, const QString &okHint, const QString &cancelHint,
                      const QString &helpHint = QStringLiteral("Uruchamia system pomocy"));
};
