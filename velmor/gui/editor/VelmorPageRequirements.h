#pragma once

#include "FolderRows.h"
#include "PageLook.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class WrappedGrid;

// Editor page 3, card part I: the general requirements with the memos and row buttons below
// the grid. The editor controller places the page into its page stack, below its own panel
// with the mode, title and workstation name, and above its Ok/Cancel/Previous/Next panel.
//
// The controller drives it: SetMode when the editor opens, ClearPage and SetRows to load,
// Rows to save, UpdateRequirementButtons after loading, LayoutPage on every layout tick and
// ResetRequirementRowHeights when the grids are to be measured again. ButtonsUpdated ends
// every button update: the controller's Ok rule hangs on it.
class VelmorPageRequirements : public QWidget
{
    Q_OBJECT
public:
    explicit VelmorPageRequirements(QWidget *parent = nullptr);

    // Enabling, read-only state and colours of the page for an editor mode.
    void SetMode(qint32 mode);
    qint32 Mode() const { return m_mode; }
    // The grid back to one blank row and the memos emptied.
    void ClearPage();
    void SetRows(const RequirementRows &rows);
    RequirementRows Rows() const;

    bool AllRequirementsAnswered() const;
    qint32 CountUnmetRequirements() const;
    void UpdateRequirementButtons();
    void ResetRequirementRowHeights();
    // Places the controls for the page's current size and mode; changes nothing when they are
    // already in place, so it may run on every timer tick.
    void LayoutPage();

    WrappedGrid *RequirementStringGrid() const { return m_grid; }
    QPlainTextEdit *RequirementMemo(int i) const { return m_memos[i]; } // 0..2
    QPushButton *RequirementClearButton() const { return m_clear; }
    QPushButton *RequirementNewButton() const { return m_new; }
    QPushButton *RequirementInsertButton() const { return m_insert; }
    QPushButton *RequirementCorectButton() const { return m_correct; }
    QPushButton *RequirementDeleteButton() const { return m_delete; }
    QLabel *RequirementLabel(int i) const { return m_labels[i]; } // 0..3

    // The handlers, public so that a controller or a test can trigger them like the user.
    void RequirementStringGridClick();
    void RequirementStringGridDblClick();
    void RequirementClearButtonClick();
    void RequirementNewButtonClick();
    void RequirementInsertButtonClick();
    void RequirementCorectButtonClick();
    void RequirementDeleteButtonClick();

signals:
    void ButtonsUpdated();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void RequirementMemo1Change();
    RequirementRow memoRow() const;
    void showRows(const RequirementRows &rows, int current);
    // A row button: `edit` changes a copy of the rows and returns the row to make current;
    // the grid then shows them and the buttons follow.
    void editRows(const std::function<int(RequirementRows &)> &edit, bool resetHeights);

    qint32 m_mode = 0;
    WrappedGrid *m_grid;
    QLabel *m_labels[4];
    QPlainTextEdit *m_memos[3];
    QWidget *m_bottom;
    QPushButton *m_clear;
    QPushButton *m_new;
    QPushButton *m_insert;
    QPushButton *m_correct;
    QPushButton *m_delete;
    PageLook::NamedGeometry m_geometry;
};
