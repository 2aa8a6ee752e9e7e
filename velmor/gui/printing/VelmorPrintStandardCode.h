#pragma once

#include "FolderRows.h"
#include "VelmorPrintOptions.h"

#include <QString>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QTextDocument;
class TVelmorMainForm;

// "Wydruk szablonu": which parts of the template the printout prints. Ok stores the choice in
// StandardPhase1A, StandardPhase2 and StandardPhase3 for the next printout.
class TVelmorPrintStandardForm : public VelmorPrintOptionsDialog
{
    Q_OBJECT
public:
    explicit TVelmorPrintStandardForm(QWidget *parent = nullptr);

    QCheckBox *StandardPhase1ACheckBox;
    QCheckBox *StandardPhase2CheckBox;
    QCheckBox *StandardPhase3CheckBox;
};

// What the template printout prints: the template's name, sheet and cards as the editor holds
// them.
struct TemplatePrintContent {
    QString StandardName;
    const QTextDocument *PreparationSheet = nullptr;
    RequirementRows Requirements;
    MenaceRows Menaces;
};

// The document titles of the template printout's jobs.
QString TemplateSheetTitle(const QString &standardName);
QString TemplateRequirementTitle(const QString &standardName);
QString TemplateMenaceTitle(const QString &standardName);

// Prints the parts chosen by StandardPhase1A, StandardPhase2 and StandardPhase3 in this order,
// each page a print job of its own, the card pages with the credit line when PrintHalvek is
// set. False when a job could not be started or written; the parts after it are not printed.
bool PrintTemplate(const TemplatePrintContent &content);

// The main window's command "Drukuj szablon": loads the selected template into the editor's
// pages (when no editor page is open), asks which parts to print and prints them.
void PrintStandardToolButtonClick(TVelmorMainForm *form);

// Binds the command to the main window's PrintStandard action.
void InstallTemplatePrinting(TVelmorMainForm *form);
