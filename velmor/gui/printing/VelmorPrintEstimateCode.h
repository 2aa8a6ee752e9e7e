#pragma once

#include "CardTables.h"
#include "EstimatePages.h"
#include "FolderFiles.h"
#include "VelmorPrintOptions.h"

#include <QPageLayout>
#include <QString>

#include <memory>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QTextDocument;
class TVelmorMainForm;

// "Wydruk oceny ryzyka zawodowego na stanowisku pracy": which of the seven parts of the
// assessment documentation to print. Ok stores the choice in PrintPhase1 .. PrintPhase6.
class TVelmorPrintForm : public VelmorPrintOptionsDialog
{
    Q_OBJECT
public:
    explicit TVelmorPrintForm(QWidget *parent = nullptr);

    QCheckBox *PrintPhase1CheckBox;
    QCheckBox *PrintPhase1ACheckBox;
    QCheckBox *PrintPhase2CheckBox;
    QCheckBox *PrintPhase3CheckBox;
    QCheckBox *PrintPhase4CheckBox;
    QCheckBox *PrintPhase5CheckBox;
    QCheckBox *PrintPhase6CheckBox;
};

// What the assessment printout prints: the editor pages' values and the assessment node's text.
struct EstimatePrintContent {
    QString PositionName;
    QString NodeText;
    const QTextDocument *PreparationSheet = nullptr;
    DescriptionData Description;
    RequirementRows Requirements;
    MenaceRows Menaces;
    PlanRows Plan;
    RiskData Risk;
};

// The parts of the printout in their printed order, and the document title of each.
enum class EstimatePart { Title, Preparation, Requirements, Menaces, Category, Plan, Acquaintance };
QString EstimateJobTitle(const QString &positionName, EstimatePart part);

// Prints the parts whose PrintPhase switches are on, in the fixed order, each page a print job
// of its own (the preparation sheet one job for all its pages). False when a job could not be
// started or written; the parts after it are not printed.
bool PrintEstimate(const EstimatePrintContent &content);

// The main window's command "Wydruk": loads the selected assessment into the editor's pages
// (when no editor page is open), asks which parts to print and prints them.
void PrintEstimateSubMenuClick(TVelmorMainForm *form);

// Binds the command to the main window's PrintEstimate action.
void InstallEstimatePrinting(TVelmorMainForm *form);
