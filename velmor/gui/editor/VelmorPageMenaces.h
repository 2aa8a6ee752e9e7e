#pragma once

#include "FolderRows.h"
#include "PageLook.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class WrappedGrid;
struct MenaceInput;

// Editor page 4, card part II: the hazards, one grid row per protection variant, two or three
// rows per hazard sharing a group number; below the grid the memos, the three category boxes
// and the row buttons. Driven by the editor controller like the requirement page:
// SetMode, ClearPage, SetRows / Rows, UpdateMenaceButtons, LayoutPage, RenumberMenaceGroups;
// ButtonsUpdated ends every button update.
class VelmorPageMenaces : public QWidget
{
    Q_OBJECT
public:
    explicit VelmorPageMenaces(QWidget *parent = nullptr);

    void SetMode(qint32 mode);
    qint32 Mode() const { return m_mode; }
    // The grid back to one blank row and the memos emptied; the boxes keep what they hold.
    void ClearPage();
    void SetRows(const MenaceRows &rows);
    MenaceRows Rows() const;

    bool AllMenacesAssessed() const;
    qint32 HighestEmployerCategory() const;
    void UpdateMenaceButtons();
    // Group numbers 0, 1, 2, ... and every row back to 16 pixels, to be measured again.
    void RenumberMenaceGroups();
    void LayoutPage();

    WrappedGrid *MenaceStringGrid() const { return m_grid; }
    QPlainTextEdit *MenaceMemo(int i) const { return m_memos[i]; } // 0..4
    QComboBox *MenaceComboBox(int i) const { return m_boxes[i]; }  // 0..2
    QPushButton *MenaceClearButton() const { return m_clear; }
    QPushButton *MenaceNewButton() const { return m_new; }
    QPushButton *MenaceInsertButton() const { return m_insert; }
    QPushButton *MenaceCorectButton() const { return m_correct; }
    QPushButton *MenaceDeleteButton() const { return m_delete; }
    QLabel *MenaceLabel(int i) const { return m_labels[i]; } // 0..4

    void MenaceStringGridClick();
    void MenaceStringGridDblClick();
    void MenaceClearButtonClick();
    void MenaceNewButtonClick();
    void MenaceInsertButtonClick();
    void MenaceCorectButtonClick();
    void MenaceDeleteButtonClick();

signals:
    void ButtonsUpdated();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void MenaceMemo1Change();
    MenaceInput memoInput() const;
    void showRows(const MenaceRows &rows, int current);
    void setBox(int i, int index);

    qint32 m_mode = 0;
    WrappedGrid *m_grid;
    QLabel *m_labels[5];
    QWidget *m_bottom;
    QPlainTextEdit *m_memos[5];
    QComboBox *m_boxes[3];
    QPushButton *m_clear;
    QPushButton *m_new;
    QPushButton *m_insert;
    QPushButton *m_correct;
    QPushButton *m_delete;
    PageLook::NamedGeometry m_geometry;
};
