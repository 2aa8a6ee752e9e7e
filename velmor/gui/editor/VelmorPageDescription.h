#pragma once

#include "FolderFiles.h"
#include "PageLook.h"

#include <QWidget>

class QPlainTextEdit;
class QSpinBox;

// Editor page 2 of an assessment: the description of the workstation (Standard.des). The
// fields take no part in the Ok rule, so the page has no change handler.
class VelmorPageDescription : public QWidget
{
    Q_OBJECT
public:
    explicit VelmorPageDescription(QWidget *parent = nullptr);

    // Empty texts and 1 worker.
    void ClearPage();
    // Read-only and button face in the view modes, writable and window colour otherwise.
    void SetReadOnly(bool readOnly);
    void SetData(const DescriptionData &data);
    DescriptionData Data() const;
    void LayoutPage();

    QPlainTextEdit *DescriptionMemo1;
    QPlainTextEdit *DescriptionMemo2;
    QSpinBox *DescriptionEdit;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    PageLook::NamedGeometry m_geometry;
};
