#pragma once

#include "PageLook.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QTimer;

// Shows the announcement of a computed summary category (text, help context). Defaults to a
// plain information box; the workbench points it at its own information box.
using SummaryInformationFunction = std::function<void(const QString &text, int helpContext)>;
SummaryInformationFunction &SummaryInformationHook();

// Editor page 5: the table of the five risk categories, the computed summary category and its
// blinking number. The editor controller calls ComputeSummaryCategory on every entry to the
// page; the main window's TableTimer calls TableTimerTimer on every tick.
class VelmorPageTable : public QWidget
{
    Q_OBJECT
public:
    explicit VelmorPageTable(QWidget *parent = nullptr);

    // The page's normal colour: button face in mode 12, window colour otherwise.
    void SetMode(qint32 mode);
    // SummaryCategory from the highest employer assessment and the number of unmet
    // requirements; the table is reset, and with `announce` (entry by Next) the category's
    // message is shown. Returns the category.
    qint32 ComputeSummaryCategory(qint32 highestEmployerCategory, qint32 unmetRequirements,
                                  bool announce);
    // Every panel of the table in the normal colour.
    void ResetCategoryTable();
    // One blink step of the number of SummaryCategory; sets the timer's interval from it.
    void TableTimerTimer(QTimer *timer);
    void LayoutPage();

    // Row 0 is the header (columns 1 to 3), rows 1 to 5 the categories (columns 1 to 4).
    QFrame *TablePanel(int row, int column) const;
    QLabel *TableLabel(int row, int column) const;
    QColor PanelColour(int row, int column) const;
    QColor NormalColour() const;
    static QColor BlinkColour(qint32 category);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void paintPanel(QFrame *panel, const QColor &colour);

    qint32 m_mode = 0;
    QWidget *m_body;
    QFrame *m_panels[6][5] = {};
    QLabel *m_labels[6][5] = {};
    PageLook::NamedGeometry m_geometry;
};
