#pragma once

#include "VelmorDialog.h"
#include "VelmorText.h"

#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the small naming dialogs share beyond their look: the fixed places of their labels,
// edits and buttons. Their Ok rules are the name routines of VelmorText: every name is
// IsOneLineName, and department, workstation and employee names are stored
// WithoutLeadingBlanks.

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
    // The edit loses its leading blanks when the dialog is confirmed, so that the caller reads
    // the name from it as it is to be stored.
    void dropLeadingBlanksOnOk(QLineEdit *edit);

    void done(int result) override;

private:
    QList<QLineEdit *> editsWithoutLeadingBlanks;
};
