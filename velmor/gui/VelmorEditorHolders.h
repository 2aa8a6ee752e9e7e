#pragma once

#include "FolderRows.h"

#include <QByteArray>
#include <QWidget>

class QLabel;
class QTableWidget;
class QTimer;

// Stand-ins for the editor pages whose editing is not available yet. Each shows what its folder
// file holds and gives it back unchanged, so that a template or an assessment passes through
// the editor without losing a page. They offer the calls the editor makes on the real pages.

class EditorHolderPage : public QWidget
{
    Q_OBJECT
public:
    EditorHolderPage(const QStringList &headers, QWidget *parent);
    void SetMode(qint32 mode);
    qint32 Mode() const { return mode; }
    void LayoutPage() {}

    QTableWidget *Grid;

signals:
    void ButtonsUpdated();

protected:
    void showCells(const QVector<QStringList> &cells);

private:
    qint32 mode = 0;
};

class RequirementHolderPage : public EditorHolderPage
{
    Q_OBJECT
public:
    explicit RequirementHolderPage(QWidget *parent = nullptr);
    void ClearPage() { SetRows({}); }
    void SetRows(const RequirementRows &rows);
    RequirementRows Rows() const { return rows; }
    bool AllRequirementsAnswered() const;
    qint32 CountUnmetRequirements() const;
    void UpdateRequirementButtons() { emit ButtonsUpdated(); }
    void ResetRequirementRowHeights() {}

private:
    RequirementRows rows{RequirementRow()};
};

class MenaceHolderPage : public EditorHolderPage
{
    Q_OBJECT
public:
    explicit MenaceHolderPage(QWidget *parent = nullptr);
    void ClearPage() { SetRows({}); }
    void SetRows(const MenaceRows &rows);
    MenaceRows Rows() const { return rows; }
    bool AllMenacesAssessed() const;
    qint32 HighestEmployerCategory() const;
    void UpdateMenaceButtons() { emit ButtonsUpdated(); }
    void RenumberMenaceGroups() {}

private:
    MenaceRows rows{MenaceRow()};
};

// The summary category page: shows the computed category as text.
class TableHolderPage : public QWidget
{
    Q_OBJECT
public:
    explicit TableHolderPage(QWidget *parent = nullptr);
    void SetMode(qint32 mode);
    qint32 ComputeSummaryCategory(qint32 highestEmployerCategory, qint32 unmetRequirements,
                                  bool announce);
    void ResetCategoryTable();
    void TableTimerTimer(QTimer *) {}
    void LayoutPage() {}

private:
    QLabel *label;
};

// The preparation sheet: keeps the rich text of Standard.cha as it was read.
class SheetHolder : public QWidget
{
    Q_OBJECT
public:
    explicit SheetHolder(QWidget *parent = nullptr);
    void ClearSheet() { SetSheet({}); }
    // A missing file leaves the sheet empty and counts as success.
    bool LoadSheet(const QString &folder);
    bool SaveSheet(const QString &folder, QString *error = nullptr);
    bool SetSheet(const QByteArray &rtf);
    QByteArray Sheet() const { return rtf; }
    // The sheet counts as holding text while it holds any bytes.
    qint32 TextLength() const { return qint32(qMin<qsizetype>(rtf.size(), 0x7fffffff)); }
    void SetReadOnly(bool readOnly);
    bool IsModified() const { return modified; }
    void SetModified(bool m) { modified = m; }
    void UpdateEditorToolButtons();

signals:
    void UpdateOkButtons();

private:
    QByteArray rtf;
    QLabel *label;
    bool modified = false;
};
