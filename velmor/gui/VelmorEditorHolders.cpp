#include "VelmorEditorHolders.h"

#include "FolderFiles.h"
#include "RiskRules.h"
#include "VelmorControlCode.h"
#include "VelmorEditorFrame.h"
#include "VelmorMessageBox.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

EditorHolderPage::EditorHolderPage(const QStringList &headers, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Grid = new QTableWidget(this);
    Grid->setColumnCount(int(headers.size()));
    Grid->setHorizontalHeaderLabels(headers);
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setWordWrap(true);
    layout->addWidget(Grid);
}

void EditorHolderPage::SetMode(qint32 m)
{
    mode = m;
    EditorLook::SetFieldColour(Grid, IsViewMode(m));
}

void EditorHolderPage::showCells(const QVector<QStringList> &cells)
{
    Grid->setRowCount(int(cells.size()));
    for (int r = 0; r < cells.size(); ++r)
        for (int c = 0; c < cells[r].size() && c < Grid->columnCount(); ++c) {
            QString text = cells[r][c];
            text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            Grid->setItem(r, c, new QTableWidgetItem(text));
        }
    Grid->resizeRowsToContents();
}

RequirementHolderPage::RequirementHolderPage(QWidget *parent)
    : EditorHolderPage({QStringLiteral("Wymaganie"), QStringLiteral("Dotyczy"),
                        QStringLiteral("Opis"), QStringLiteral("Spełnione")},
                       parent)
{
    SetRows(rows);
}

void RequirementHolderPage::SetRows(const RequirementRows &newRows)
{
    rows = GridFromRecords(newRows);
    QVector<QStringList> cells;
    for (const RequirementRow &r : rows)
        cells.append({r.Text, r.AppliesTo, r.Description, r.Answer});
    showCells(cells);
}

bool RequirementHolderPage::AllRequirementsAnswered() const
{
    return ::AllRequirementsAnswered(rows);
}

qint32 RequirementHolderPage::CountUnmetRequirements() const
{
    return ::CountUnmetRequirements(rows);
}

MenaceHolderPage::MenaceHolderPage(QWidget *parent)
    : EditorHolderPage({QStringLiteral("Źródło zagrożenia"), QStringLiteral("Zagrożenie"),
                        QStringLiteral("Środki ochrony"), QStringLiteral("Kategoria"),
                        QStringLiteral("Ocena")},
                       parent)
{
    SetRows(rows);
}

void MenaceHolderPage::SetRows(const MenaceRows &newRows)
{
    rows = GridFromRecords(newRows);
    QVector<QStringList> cells;
    for (const MenaceRow &r : rows)
        cells.append({r.Source, r.Menace, r.Protection, r.ExpertCategory, r.EmployerCategory});
    showCells(cells);
}

bool MenaceHolderPage::AllMenacesAssessed() const
{
    return ::AllMenacesAssessed(rows);
}

qint32 MenaceHolderPage::HighestEmployerCategory() const
{
    return ::HighestEmployerCategory(rows);
}

TableHolderPage::TableHolderPage(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    label = new QLabel(this);
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() * 2);
    label->setFont(f);
    layout->addWidget(label);
}

void TableHolderPage::SetMode(qint32 mode)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window,
                 QPalette().color(mode == emViewEstimate ? QPalette::Button : QPalette::Base));
    setPalette(pal);
}

qint32 TableHolderPage::ComputeSummaryCategory(qint32 highestEmployerCategory,
                                               qint32 unmetRequirements, bool announce)
{
    const qint32 category = SummaryCategoryOf(highestEmployerCategory, unmetRequirements);
    vc().SummaryCategory = category;
    ResetCategoryTable();
    label->setText(category > 0 ? QStringLiteral("[%1]").arg(category) : QString());
    const QString message = SummaryCategoryMessage(category);
    if (announce && !message.isEmpty())
        ShowInformation(message, 0);
    return category;
}

void TableHolderPage::ResetCategoryTable()
{
    label->clear();
}

SheetHolder::SheetHolder(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(this);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAutoFillBackground(true);
    layout->addWidget(label);
    SetSheet({});
}

bool SheetHolder::SetSheet(const QByteArray &bytes)
{
    rtf = bytes;
    label->setText(rtf.isEmpty() ? QString()
                                 : QStringLiteral("Standard.cha: %1 B").arg(rtf.size()));
    UpdateEditorToolButtons();
    return true;
}

bool SheetHolder::LoadSheet(const QString &folder)
{
    vc().EditorLoading = true;
    QByteArray bytes;
    const bool ok = LoadPreparationSheet(folder, bytes);
    SetSheet(ok ? bytes : QByteArray());
    modified = false;
    vc().EditorLoading = false;
    vc().EditorTextLength = TextLength();
    return ok;
}

bool SheetHolder::SaveSheet(const QString &folder, QString *)
{
    if (!SavePreparationSheet(folder, rtf))
        return false;
    modified = false;
    return true;
}

void SheetHolder::UpdateEditorToolButtons()
{
    if (vc().EditorLoading)
        return;
    vc().EditorTextLength = TextLength();
    emit UpdateOkButtons();
}

void SheetHolder::SetReadOnly(bool readOnly)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, QPalette().color(readOnly ? QPalette::Button : QPalette::Base));
    label->setPalette(pal);
}
