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
// edits and buttons, and the line that says why a name is refused. Their Ok rules are the name
// routines of VelmorText: every name is IsOneLineName and is stored WithoutEdgeControls, and
// department, workstation and employee names are stored WithoutLeadingBlanks as well.

// Why Ok stays disabled while a TAB or a line break stands inside a name.
extern const QString NameRefusalText;
// The same for the first and the family name of an employee; empty when neither holds one.
QString PersonRefusal(const QString &firstName, const QString &familyName);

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
    // Says why a name is refused; hidden while no name is.
    QLabel *RefusalLabel = nullptr;

protected:
    QLabel *placeLabel(const QString &text, int x, int y);
    // A name edit: confirmed, the dialog takes the control characters off the ends of its
    // text, so that the caller reads the name from it as it is to be stored.
    QLineEdit *placeEdit(int x, int y, int width, int maxLength);
    // Creates the three buttons at row y with their hints.
    void placeButtons(int y, const QString &okHint, const QString &cancelHint,
                      const QString &helpHint = QStringLiteral("Uruchamia system pomocy"));
    // Places the refusal line below the fields, at row y from x on, width pixels wide.
    void placeRefusal(int x, int y, int width);
    // Shows the reason on the refusal line, or hides the line when the reason is empty. Where
    // the line does not fit above the buttons, the dialog grows by what it lacks while the
    // line shows.
    void showRefusal(const QString &reason);
    // The edit loses its leading blanks as well when the dialog is confirmed.
    void dropLeadingBlanksOnOk(QLineEdit *edit);

    void done(int result) override;

private:
    QList<QLineEdit *> nameEdits;
    QList<QLineEdit *> editsWithoutLeadingBlanks;
    int designHeight;
    int buttonsY = 0;
};
