/*
 * Shows plan rows in a QTableWidget with one item per field and keeps the PlanRows it was given,
 * so that Rows returns them exactly as set. An empty list is replaced by one blank row.
 */
#include "VelmorPagePlanHolder.h"

#include "PageLook.h"
#include "RiskRules.h"
#include "VelmorEditorFrame.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

VelmorPagePlanHolder::VelmorPagePlanHolder(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PlanStringGrid = new QTableWidget(this);
    PlanStringGrid->setObjectName(QStringLiteral("PlanStringGrid"));
    PlanStringGrid->setColumnCount(7);
    PlanStringGrid->setHorizontalHeaderLabels(
        {QStringLiteral("Lp."), QStringLiteral("Opis"), QStringLiteral("Termin"),
         QStringLiteral("Osoba"), QStringLiteral("Kwota"), QStringLiteral("Zagrożenia"),
         QStringLiteral("Osoby")});
    PlanStringGrid->verticalHeader()->hide();
    PlanStringGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // With no edit triggers the table only displays the rows; the stored list is the only source
    // for Rows.
    PlanStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PlanStringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    PlanStringGrid->setWordWrap(true);
    layout->addWidget(PlanStringGrid);
    // The member starts as one blank row, so the new table shows that row.
    SetRows(rows);
}

void VelmorPagePlanHolder::SetMode(qint32 mode)
{
    // The mode only changes the table's colour, through the view-mode test.
    PageLook::SetFieldColour(PlanStringGrid, IsViewMode(mode));
}

void VelmorPagePlanHolder::ClearPage()
{
    SetRows({PlanRow()});
}

void VelmorPagePlanHolder::SetRows(const PlanRows &newRows)
{
    rows = newRows.isEmpty() ? PlanRows{PlanRow()} : newRows;
    PlanStringGrid->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const PlanRow &row = rows[r];
        // The columns follow the header order, which puts Responsible before Amount.
        const QString cells[7] = {row.Number, row.Task,    row.Deadline, row.Responsible,
                                  row.Amount, row.Hazards, row.Persons};
        for (int c = 0; c < 7; ++c) {
            QString text = cells[c];
            // Line endings are changed only in the displayed copy; the stored rows keep their
            // original text.
            text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            PlanStringGrid->setItem(r, c, new QTableWidgetItem(text));
        }
    }
    // Rows are sized to fit their wrapped text once all items are set.
    PlanStringGrid->resizeRowsToContents();
}
