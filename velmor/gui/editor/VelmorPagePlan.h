#pragma once

#include "FolderRows.h"
#include "GridView.h"
#include "PageLook.h"
#include "PlanRules.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The cells of the plan grid: seven texts per row, at least one row.
class PlanGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit PlanGridModel(QObject *parent);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    const PlanRows &Rows() const { return m_rows; }
    // Rows are added or removed at the end, so that the rows that stay keep their heights.
    void SetRows(const PlanRows &rows);

private:
    PlanRows m_rows;
};

// The grid of tasks. Cells are word-wrapped to the column width with the plan's own line
// breaking and aligned by column (text left, deadline and persons centred, number and amount
// right), the block of lines centred vertically. Rows only grow while the grid is painted;
// SetAllRowHeights sets them back. Sizes exclude the 1-pixel grid line after each cell.
class PlanGrid : public GridView
{
    Q_OBJECT
public:
    explicit PlanGrid(QWidget *parent = nullptr);

    QString Cell(int column, int row) const;
    const PlanRows &Rows() const { return m_model->Rows(); }
    void SetRows(const PlanRows &rows);

    // Replaces the font measurement (tests use fixed-width metrics); a null function restores
    // the font's own.
    void SetTextMetrics(TextWidthFunction width, int lineHeight);
    int LineHeight() const { return m_lineHeight; }
    WrappedText WrappedCell(int column, int row) const;

protected:
    bool growRows() override;
    void paintCell(QPainter &painter, int column, int row, bool selected) override;
    void fontChanged() override;

private:
    PlanGridModel *m_model;
    TextWidthFunction m_width;
    int m_lineHeight = 0;
    bool m_customMetrics = false;
};

// Editor page 6, assessments only: the plan of corrective and preventive actions, a grid of
// tasks above six fields and five row buttons. The controller drives it like the other grid
// pages: SetMode when the editor opens, ClearPage and SetRows to load, Rows to save,
// UpdatePlanButtons after loading, LayoutPage on every layout tick and NumberPlanRows when the
// grids are to be measured again. ButtonsUpdated ends every button update: the controller's
// Ok rule hangs on it.
class VelmorPagePlan : public QWidget
{
    Q_OBJECT
public:
    explicit VelmorPagePlan(QWidget *parent = nullptr);

    void SetMode(qint32 mode);
    qint32 Mode() const { return m_mode; }
    // The grid back to one blank row and the six fields emptied.
    void ClearPage();
    void SetRows(const PlanRows &rows);
    PlanRows Rows() const { return PlanStringGrid->Rows(); }

    void UpdatePlanButtons();
    // Renumbers the tasks and sets every row back to its default height; nothing when the
    // plan is empty.
    void NumberPlanRows();
    void LayoutPage();

    PlanGrid *PlanStringGrid;
    QPlainTextEdit *PlanMemo1; // the task
    QLineEdit *PlanEdit2;      // deadline
    QLineEdit *PlanEdit3;      // amount
    QLineEdit *PlanEdit4;      // responsible person
    QPlainTextEdit *PlanMemo5; // hazards
    QLineEdit *PlanEdit6;      // persons
    QPushButton *PlanClearButton;
    QPushButton *PlanNewButton;
    QPushButton *PlanInsertButton;
    QPushButton *PlanCorectButton;
    QPushButton *PlanDeleteButton;
    QLabel *PlanLabel(int column) const { return m_headers[column]; } // 0..6

    // The handlers, public so that the controller or a test can trigger them like the user.
    void PlanStringGridClick();
    void PlanMemo1Change();
    void PlanClearButtonClick();
    void PlanNewButtonClick();
    void PlanInsertButtonClick();
    void PlanCorectButtonClick();
    void PlanDeleteButtonClick();

signals:
    void ButtonsUpdated();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    PlanRow fieldsRow() const;
    void showRows(const PlanRows &rows, int current);
    // A row button: `edit` changes a copy of the rows and returns the row to make current;
    // the grid then shows them renumbered and the buttons follow.
    void editRows(const std::function<int(PlanRows &)> &edit);
    void setFieldsSilently(const PlanRow &row);

    qint32 m_mode = 0;
    QLabel *m_headers[PlanColumnCount];
    QWidget *m_bottom;
    QLabel *m_memoLabel1;
    QLabel *m_editLabel2;
    QLabel *m_editLabel3;
    QLabel *m_editLabel4;
    QLabel *m_memoLabel5;
    QLabel *m_editLabel6;
    PageLook::NamedGeometry m_geometry;
};
