/*
 * Builds the assessment's last page: a title, a workstation label, a measures memo, and an
 * acquaintance list with Dodaj and Usuń buttons. The buttons work only in the two answering modes,
 * which are read from shared state on every update. Every button update ends with ButtonsUpdated,
 * so the editor re-checks its Ok rule each time. SetData appends to the list, so ClearPage must
 * run before a fresh load.
 */
#include "VelmorPageAcquaintance.h"

#include "PageLook.h"
#include "VelmorControlCode.h"
#include "VelmorMemo.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace
{

// A raised, centred caption panel; the page keeps no pointer to it, only its object name.
QLabel *headerLabel(const QString &text, const char *name, QWidget *parent, bool bold)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    label->setAlignment(Qt::AlignCenter);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

QFrame *framePanel(const char *name, QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    return panel;
}

// The mode is read from the shared controller state on each call, so the buttons follow a mode
// change at their next update.
bool answeringMode()
{
    return vc().EditorMode == emNewEstimate || vc().EditorMode == emCorectEstimate;
}

} // namespace

VelmorPageAcquaintance::VelmorPageAcquaintance(QComboBox *personList, QWidget *parent)
    : QWidget(parent), persons(personList), m_geometry(this)
{
    setObjectName(QStringLiteral("VelmorPageRiskBody"));
    headerLabel(QStringLiteral("Ocena ryzyka zawodowego"), "RiskPanel1", this, true);
    QFrame *position = framePanel("RiskPanel2", this);
    headerLabel(QStringLiteral("Stanowisko"), "RiskPositionLabel", position, false);
    RiskInfoLabel = new QLabel(position);
    RiskInfoLabel->setObjectName(QStringLiteral("RiskInfoLabel"));
    RiskInfoLabel->setAlignment(Qt::AlignCenter);
    RiskInfoLabel->setWordWrap(true);
    RiskInfoLabel->setFrameShape(QFrame::Panel);
    RiskInfoLabel->setFrameShadow(QFrame::Sunken);
    QFont bold = RiskInfoLabel->font();
    bold.setBold(true);
    RiskInfoLabel->setFont(bold);

    headerLabel(QStringLiteral("Zalecane środki profilaktyczne"), "RiskPanel3", this, false);
    headerLabel(QStringLiteral("Imię i nazwisko pracownika"), "RiskPanel4", this, false);
    // The memo and the list each sit inside a frame panel of their own, and each panel is the
    // parent of its control.
    RiskMemo = new VelmorMemo(framePanel("RiskPanel5", this));
    RiskMemo->setObjectName(QStringLiteral("RiskMemo"));
    RiskMemo->setTabChangesFocus(true);
    RiskListBox = new QListWidget(framePanel("RiskPanel6", this));
    RiskListBox->setObjectName(QStringLiteral("RiskListBox"));
    // Single selection, so Usuń always removes exactly one entry.
    RiskListBox->setSelectionMode(QAbstractItemView::SingleSelection);

    RiskAddButton = new QPushButton(QStringLiteral("Dodaj"), this);
    RiskAddButton->setObjectName(QStringLiteral("RiskAddButton"));
    RiskDeleteButton = new QPushButton(QStringLiteral("Usuń"), this);
    RiskDeleteButton->setObjectName(QStringLiteral("RiskDeleteButton"));
    resize(592, 383);

    connect(RiskListBox, &QListWidget::itemSelectionChanged, this,
            &VelmorPageAcquaintance::RiskListBoxClick);
    connect(RiskAddButton, &QPushButton::clicked, this,
            &VelmorPageAcquaintance::RiskAddButtonClick);
    connect(RiskDeleteButton, &QPushButton::clicked, this,
            &VelmorPageAcquaintance::RiskDeleteButtonClick);
    // The employee commands change the employee list while the editor is open.
    connect(persons, &QComboBox::currentIndexChanged, this,
            &VelmorPageAcquaintance::UpdateRiskButtons);
    // The buttons start in a state that matches the current mode and employee list.
    UpdateRiskButtons();
}

void VelmorPageAcquaintance::LayoutPage()
{
    // This layout depends only on the page's size.
    m_geometry.Apply(EditorLayout::RiskLayout(size()));
}

void VelmorPageAcquaintance::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayoutPage();
}

void VelmorPageAcquaintance::ClearPage()
{
    RiskMemo->clear();
    RiskListBox->clear();
}

void VelmorPageAcquaintance::SetReadOnly(bool readOnly)
{
    PageLook::SetMemoReadOnly(RiskMemo, readOnly);
    PageLook::SetFieldColour(RiskListBox, readOnly);
}

void VelmorPageAcquaintance::SetPositionName(const QString &name)
{
    RiskInfoLabel->setToolTip(name);
    // The label is 157 x 32 pixels on every page size (two lines of the bold font).
    const int frame = RiskInfoLabel->frameWidth();
    // The space inside the frame, with two more pixels taken from the width; a frame width of 1
    // gives 153 x 30.
    const QRect area(0, 0, 157 - 2 * frame - 2, 32 - 2 * frame);
    const QFontMetrics metrics(RiskInfoLabel->font());
    const auto fits = [&](const QString &text) {
        const QRect needed = metrics.boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, text);
        return needed.height() <= area.height() && needed.width() <= area.width();
    };
    QString shown = name;
    // Each pass cuts one more character from the end, trims trailing spaces and appends "…", until
    // the text fits. If nothing fits, the text ends as "…" alone; an empty name is shown
    // unchanged.
    for (int length = name.size(); !fits(shown) && length > 0; --length)
        shown = name.left(length - 1).trimmed() + QChar(0x2026);
    RiskInfoLabel->setText(shown);
}

void VelmorPageAcquaintance::SetData(const RiskData &data)
{
    PageLook::SetMemoText(RiskMemo, data.Measures);
    // The names are appended to what the list already holds.
    RiskListBox->addItems(data.Persons);
}

RiskData VelmorPageAcquaintance::Data() const
{
    RiskData data;
    data.Measures = PageLook::MemoText(RiskMemo);
    // The entries are returned in list order, duplicates included.
    for (int i = 0; i < RiskListBox->count(); ++i)
        data.Persons.append(RiskListBox->item(i)->text());
    return data;
}

void VelmorPageAcquaintance::UpdateRiskButtons()
{
    const bool editing = answeringMode();
    // Dodaj also needs an employee chosen in the main window's list.
    RiskAddButton->setEnabled(editing && persons->currentIndex() != -1);
    RiskDeleteButton->setEnabled(editing && !RiskListBox->selectedItems().isEmpty());
    // The signal is emitted on every update, even when neither button changed.
    emit ButtonsUpdated();
}

void VelmorPageAcquaintance::RiskListBoxClick()
{
    UpdateRiskButtons();
}

void VelmorPageAcquaintance::RiskAddButtonClick()
{
    // The mode and the selection are checked again, since the click may come after either has
    // changed.
    if (!answeringMode() || persons->currentIndex() == -1)
        return;
    RiskListBox->addItem(persons->currentText());
    // The new entry is selected, which enables Usuń.
    RiskListBox->setCurrentRow(RiskListBox->count() - 1);
    UpdateRiskButtons();
}

void VelmorPageAcquaintance::RiskDeleteButtonClick()
{
    const QList<QListWidgetItem *> selected = RiskListBox->selectedItems();
    if (!answeringMode() || selected.isEmpty())
        return;
    const int i = RiskListBox->row(selected.first());
    {
        // Signals are blocked so that removing the item and changing the selection do not each run
        // an update; the single update comes after the block ends.
        const QSignalBlocker block(RiskListBox);
        delete RiskListBox->takeItem(i);
        if (RiskListBox->count() == 0) {
            // When the list is empty, both the current row and the selection are cleared, so Usuń
            // becomes disabled.
            RiskListBox->setCurrentRow(-1);
            RiskListBox->clearSelection();
        } else {
            // The entry above the deleted one is selected, or the new first entry when row 0 was
            // deleted; deleting row 2 of 3 selects row 1.
            RiskListBox->setCurrentRow(i > 0 ? i - 1 : 0);
        }
    }
    UpdateRiskButtons();
}
