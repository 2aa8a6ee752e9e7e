/*
 * Lets the user pick an existing project. Once the dialog is up, FormShow reloads the list from
 * the program folder, leaving nothing chosen and Ok disabled. ProjectListChange enables Ok once a
 * chosen item has name text. No name edit or refusal line is placed, so the base dialog's trimming
 * and refusal have nothing to act on here.
 */
#include "VelmorOpenProjectCode.h"

#include "ProjectStore.h"
#include "VelmorControlCode.h"
#include "VelmorMessageBox.h"

#include <QComboBox>
#include <QPushButton>

TVelmorOpenProjectForm::TVelmorOpenProjectForm(QWidget *parent)
    : VelmorNameDialog(parent, QStringLiteral("Otwórz projekt"), 8130, 392, 93)
{
    placeLabel(QStringLiteral("Projekty"), 8, 19);
    ProjectList = new QComboBox(this);
    ProjectList->setGeometry(56, 16, 323, 21);
    ProjectList->setEditable(false);
    placeButtons(56, QStringLiteral("Zatwierdza otwarcie projektu"),
                 QStringLiteral("Rezygnuje z otwarcia projektu"));
    setTabOrder(ProjectList, OkButton);
    setTabOrder(OkButton, CancelButton);
    setTabOrder(CancelButton, HelpButton);
    spreadHelpContext();
    connect(ProjectList, &QComboBox::currentIndexChanged, this,
            &TVelmorOpenProjectForm::ProjectListChange);
}

void TVelmorOpenProjectForm::FormShow()
{
    ProjectList->clear();
    QVector<ProjectRecord> records;
    const bool ok = LoadProjectList(vc().ProgramFolder, records);
    for (const ProjectRecord &record : records)
        ProjectList->addItem(record.name());
    // Adding the first item makes it current; the index is set back to -1 so the user must pick a
    // project before Ok can be enabled.
    ProjectList->setCurrentIndex(-1);
    OkButton->setEnabled(false);
    ProjectList->setFocus();
    if (!ok)
        ShowWarning(DiskErrorText, 0);
}

void TVelmorOpenProjectForm::ProjectListChange()
{
    // A chosen item whose name has no text cannot be opened.
    OkButton->setEnabled(ProjectList->currentIndex() >= 0 &&
                         HasNameText(ProjectList->currentText()));
}

void TVelmorOpenProjectForm::showEvent(QShowEvent *event)
{
    // Listed once the dialog is up, so that a warning of the listing stands over it.
    VelmorNameDialog::showEvent(event);
    FormShow();
}
