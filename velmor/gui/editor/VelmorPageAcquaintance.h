#pragma once

#include "FolderFiles.h"
#include "PageLook.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// Editor page 7 of an assessment: the recommended measures and the employees made acquainted
// with the assessment (Standard.ris). An entry is a copy of the employee's text in the main
// window's employee list at the time it was added; the list is not sorted and may hold a name
// twice.
class VelmorPageAcquaintance : public QWidget
{
    Q_OBJECT
public:
    // personList is the main window's employee list, the source of "Dodaj". Its changes
    // (selection, employees added or removed) recompute the buttons.
    explicit VelmorPageAcquaintance(QComboBox *personList, QWidget *parent = nullptr);

    // Empty measures, empty list.
    void ClearPage();
    // Read-only and button face in the view modes, writable and window colour otherwise.
    void SetReadOnly(bool readOnly);
    void SetData(const RiskData &data);
    // Shows the workstation's name in its label; a name longer than the label holds ends in
    // "…" there and is shown whole in the label's hint.
    void SetPositionName(const QString &name);
    RiskData Data() const;

    // "Dodaj" and "Usuń" work only while an assessment is being made or corrected.
    void UpdateRiskButtons();
    void RiskListBoxClick();
    void RiskAddButtonClick();
    void RiskDeleteButtonClick();
    void LayoutPage();

    QLabel *RiskInfoLabel;
    QPlainTextEdit *RiskMemo;
    QListWidget *RiskListBox;
    QPushButton *RiskAddButton;
    QPushButton *RiskDeleteButton;

signals:
    // Ends every button update: the editor's Ok rule hangs on it.
    void ButtonsUpdated();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QComboBox *persons;
    PageLook::NamedGeometry m_geometry;
};
