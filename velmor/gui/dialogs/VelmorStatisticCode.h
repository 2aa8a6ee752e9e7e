#pragma once

#include "ProjectTree.h"
#include "VelmorDialog.h"

#include <QPointer>

class QPushButton;
class QTextEdit;
class TVelmorMainForm;
class TVelmorStatisticAnalizeForm;

// The project statistics dialog: a read-only report of the open project's counts and of the
// assessments that fall due within the coming month, week and today, built when it is shown.
class TVelmorStatisticForm : public VelmorDialog
{
    Q_OBJECT
public:
    explicit TVelmorStatisticForm(QWidget *parent = nullptr);

    QTextEdit *StatisticRichEdit;
    QPushButton *HelpButton;
    QPushButton *CloseButton;

    // What the report is built from: the caption of the project name panel and the tree.
    void setProject(const QString &projectName, const ProjectTree &tree);
    // The window that says the project is being analysed; hidden once the report stands.
    void setAnalizeForm(TVelmorStatisticAnalizeForm *form);

public slots:
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString projectName;
    ProjectTree tree;
    QPointer<TVelmorStatisticAnalizeForm> analizeForm;
};

// The statistics command of the main window.
void StatisticEstimateSubMenuClick(TVelmorMainForm *form);
// Connects the statistics command of the main window to its handler.
void InstallStatistics(TVelmorMainForm *form);
