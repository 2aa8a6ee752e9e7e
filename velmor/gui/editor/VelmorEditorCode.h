#pragma once

#include "EditorLayout.h"
#include "PageLook.h"

#include <QObject>
#include <QString>

#include <array>

class EditorPageFrame;
class QLabel;
class QLineEdit;
class QTreeWidgetItem;
class TVelmorMainForm;
class VelmorEstimateCommands;
class VelmorPageAcquaintance;
class VelmorPageDescription;
class VelmorPageMenaces;
class VelmorPagePlan;
class VelmorPagePreparation;
class VelmorPageRequirements;
class VelmorPageTable;
class VelmorStandardCommands;

// The pages the editor drives.
using EditorSheetPage = VelmorPagePreparation;
using EditorRequirementPage = VelmorPageRequirements;
using EditorMenacePage = VelmorPageMenaces;
using EditorTablePage = VelmorPageTable;
using EditorPlanPage = VelmorPagePlan;

// The page-by-page editor of templates and assessments: the seven pages after the start page
// of the main window's page stack, the page flow, the Ok rule, Ok and Cancel, and the commands
// that open it. EditorMode (shared state) says what is open; 0 shows the start page.
class VelmorEditor : public QObject
{
    Q_OBJECT
public:
    // The pages, numbered as EditorLayout numbers them.
    using Page = EditorLayout::Page;

    explicit VelmorEditor(TVelmorMainForm *form);

    // Fills the name edit and the description, card and (for an assessment) plan and
    // acquaintance pages from a folder's files, as the printouts need them; the pages' modes
    // are left alone.
    void LoadPagesFromFolder(const QString &folder, bool assessment);

    // Opens the editor in a mode with SourceFolder and TargetFolder already set. The commands
    // that make a new template or assessment first name what they created (SetCreatedItem), so
    // that Cancel removes exactly that again.
    void PrepareEditor(qint32 mode);
    void SetCreatedItem(const QString &folder, QTreeWidgetItem *node = nullptr);

    void UpdateOkButtons();
    void EditorStandardEditChange(QObject *sender);
    void EditorHelpButtonClick();
    void EditorOkButtonClick();
    void EditorCancelButtonClick();
    void EditorPreviousButtonClick();
    void EditorNextButtonClick();

    // The preparation sheet's length into EditorTextLength, then the Ok rule.
    void UpdateEditorToolButtons();

    // Writes the open pages into TargetFolder in the folder-file write order (Ok and the
    // autosave); false when any file could not be written.
    bool SaveEditorPages();
    // The main window's timer tasks.
    void LayoutPass();
    void TableTick();

    int CurrentPage() const;
    EditorPageFrame *page(int index) const { return pages[size_t(index)]; }

    QLineEdit *EditorStandardEdit() const;
    QLabel *EditorDateLabel1;
    QLabel *EditorDateLabel2;
    QLineEdit *EditorDateEdit1; // "Data oceny"
    QLineEdit *EditorDateEdit2; // "Data następnej oceny"

    EditorSheetPage *EditorRichEdit;
    VelmorPageDescription *Description;
    EditorRequirementPage *Requirements;
    EditorMenacePage *Menaces;
    EditorTablePage *Table;
    EditorPlanPage *Plan;
    VelmorPageAcquaintance *Acquaintance;

    VelmorStandardCommands *StandardCommands;
    VelmorEstimateCommands *EstimateCommands;

private:
    void buildPages();
    void connectCommands();
    void showPage(int index);
    void computeSummary(bool announce);
    void closeEditor(qint32 mode);

    TVelmorMainForm *form;
    std::array<EditorPageFrame *, 8> pages{};
    // What the command that opened the editor created; empty when it created nothing.
    QString createdFolder;
    QTreeWidgetItem *createdNode = nullptr;
    PageLook::NamedGeometry startGeometry;
};
