#pragma once

#include "FolderRows.h"

#include <QWidget>

class QTableWidget;

// Editor page 6 until the action plan can be edited here: it shows the tasks the assessment
// holds and gives them back unchanged, so that Ok and the autosave write Standard.pln as it was
// read.
class VelmorPagePlanHolder : public QWidget
{
    Q_OBJECT
public:
    explicit VelmorPagePlanHolder(QWidget *parent = nullptr);

    void SetMode(qint32 mode);
    // One blank row.
    void ClearPage();
    void SetRows(const PlanRows &rows);
    PlanRows Rows() const { return rows; }

    QTableWidget *PlanStringGrid;

private:
    PlanRows rows{PlanRow()};
};
