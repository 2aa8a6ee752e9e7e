/*
 * Shows a memo for preventive measures and a list of employee names taken from a combo box owned
 * elsewhere, and converts both to and from a RiskData value through SetData and Data. The Add and
 * Delete buttons work only in answering mode. Add also needs a current combo entry, and Delete
 * needs a selected list row. Every change to the list, its selection or the combo's current index
 * ends in UpdateRiskButtons, which re-applies these rules and emits ButtonsUpdated. SetData
 * appends names without clearing, so calling it twice without ClearPage in between lists every
 * name twice.
 */
#include "VelmorPageAcquaintance.h"

#include "PageLook.h"
#include "VelmorControlCode.h"
#include "VelmorEditorFrame.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace
{

// Builds a raised, centred panel label at least 22 pixels high; bold is applied only when asked,
// by copying and changing the label's current font.
QLabel *headerLabel(const QString &text, QWidget *parent, bool bold)
{
    auto *label = new QLabel(text, parent);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumHeight(22);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

bool answeringMode()
{
    // Only the two estimate modes count; in every other mode both list buttons stay disabled and
    // their slots return at once.
    return vc().EditorMode == emNewEstimate || vc().EditorMode == emCorectEstimate;
}

} // namespace

// The combo box is only referenced: the page neither creates nor reparents it, and it must outlive
// the page because its signal is connected here.
VelmorPageAcquaintance::VelmorPageAcquaintance(QComboBox *personList, QWidget *parent)
    : QWidget(parent), persons(personList)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(3);

    // The bold title spans rows 0 and 1 of column 0, beside the position header and the risk info
    // label stacked in column 1.
    grid->addWidget(headerLabel(QStringLiteral("Ocena ryzyka zawodowego"), this, true), 0, 0, 2, 1);
    grid->addWidget(headerLabel(QStringLiteral("Stanowisko"), this, false), 0, 1);
    RiskInfoLabel = new QLabel(this);
    RiskInfoLabel->setObjectName(QStringLiteral("RiskInfoLabel"));
    RiskInfoLabel->setAlignment(Qt::AlignCenter);
    RiskInfoLabel->setWordWrap(true);
    RiskInfoLabel->setFrameShape(QFrame::Panel);
    RiskInfoLabel->setFrameShadow(QFrame::Sunken);
    QFont bold = RiskInfoLabel->font();
    bold.setBold(true);
    RiskInfoLabel->setFont(bold);
    grid->addWidget(RiskInfoLabel, 1, 1);

    grid->addWidget(headerLabel(QStringLiteral("Zalecane środki profilaktyczne"), this, false), 2,
                    0);
    grid->addWidget(headerLabel(QStringLiteral("Imię i nazwisko pracownika"), this, false), 2, 1);
    RiskMemo = new QPlainTextEdit(this);
    RiskMemo->setObjectName(QStringLiteral("RiskMemo"));
    RiskMemo->setTabChangesFocus(true);
    // The memo spans rows 3 and 4, so it runs alongside both the name list and the button row
    // below it.
    grid->addWidget(RiskMemo, 3, 0, 2, 1);
    RiskListBox = new QListWidget(this);
    RiskListBox->setObjectName(QStringLiteral("RiskListBox"));
    // Single selection means selectedItems() holds at most one item, which the delete slot relies
    // on when it takes the first.
    RiskListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->addWidget(RiskListBox, 3, 1);

    auto *buttons = new QHBoxLayout;
    RiskAddButton = new QPushButton(QStringLiteral("Dodaj"), this);
    RiskAddButton->setObjectName(QStringLiteral("RiskAddButton"));
    RiskDeleteButton = new QPushButton(QStringLiteral("Usuń"), this);
    RiskDeleteButton->setObjectName(QStringLiteral("RiskDeleteButton"));
    for (QPushButton *b : {RiskAddButton, RiskDeleteButton}) {
        b->setFixedSize(75, 25);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 4, 1, Qt::AlignRight);
    // Column 0 and row 3 take all spare space; column 1 never narrows below 160 pixels.
    grid->setColumnStretch(0, 1);
    grid->setColumnMinimumWidth(1, 160);
    grid->setRowStretch(3, 1);

    connect(RiskListBox, &QListWidget::itemSelectionChanged, this,
            &VelmorPageAcquaintance::RiskListBoxClick);
    connect(RiskAddButton, &QPushButton::clicked, this,
            &VelmorPageAcquaintance::RiskAddButtonClick);
    connect(RiskDeleteButton, &QPushButton::clicked, this,
            &VelmorPageAcquaintance::RiskDeleteButtonClick);
    // The employee commands change the employee list while the editor is open.
    connect(persons, &QComboBox::currentIndexChanged, this,
            &VelmorPageAcquaintance::UpdateRiskButtons);
    // The enabled states match the editor mode only as of each call; nothing in this file reacts
    // to a later mode change by itself.
    UpdateRiskButtons();
}

void VelmorPageAcquaintance::ClearPage()
{
    RiskMemo->clear();
    RiskListBox->clear();
}

// Read-only affects only the memo and the list colour; the buttons follow the editor mode instead.
void VelmorPageAcquaintance::SetReadOnly(bool readOnly)
{
    PageLook::SetMemoReadOnly(RiskMemo, readOnly);
    PageLook::SetFieldColour(RiskListBox, readOnly);
}

void VelmorPageAcquaintance::SetData(const RiskData &data)
{
    PageLook::SetMemoText(RiskMemo, data.Measures);
    RiskListBox->addItems(data.Persons);
}

RiskData VelmorPageAcquaintance::Data() const
{
    RiskData data;
    data.Measures = PageLook::MemoText(RiskMemo);
    for (int i = 0; i < RiskListBox->count(); ++i)
        data.Persons.append(RiskListBox->item(i)->text());
    return data;
}

void VelmorPageAcquaintance::UpdateRiskButtons()
{
    const bool editing = answeringMode();
    // An index of -1 means the combo is empty or nothing in it is chosen.
    RiskAddButton->setEnabled(editing && persons->currentIndex() != -1);
    RiskDeleteButton->setEnabled(editing && !RiskListBox->selectedItems().isEmpty());
    emit ButtonsUpdated();
}

void VelmorPageAcquaintance::RiskListBoxClick()
{
    UpdateRiskButtons();
}

void VelmorPageAcquaintance::RiskAddButtonClick()
{
    // These guards repeat the enable rules, so the slot does nothing if it is reached while they
    // do not hold. Adding the same person twice is not prevented and gives two rows.
    if (!answeringMode() || persons->currentIndex() == -1)
        return;
    RiskListBox->addItem(persons->currentText());
    // Selecting the new last row makes Delete available at once.
    RiskListBox->setCurrentRow(RiskListBox->count() - 1);
    UpdateRiskButtons();
}

void VelmorPageAcquaintance::RiskDeleteButtonClick()
{
    const QList<QListWidgetItem *> selected = RiskListBox->selectedItems();
    if (!answeringMode() || selected.isEmpty())
        return;
    // Only one item can be selected, so the first is the one to remove.
    const int i = RiskListBox->row(selected.first());
    {
        // Signals are blocked while the row is removed and a neighbour is chosen, so
        // itemSelectionChanged does not run UpdateRiskButtons partway through. With three rows,
        // deleting row 2 selects row 1 and deleting row 0 selects the new row 0. Emptying the list
        // clears the selection so that Delete turns off.
        const QSignalBlocker block(RiskListBox);
        // takeItem hands the item to the caller, so it is deleted here.
        delete RiskListBox->takeItem(i);
        if (RiskListBox->count() == 0) {
            RiskListBox->setCurrentRow(-1);
            RiskListBox->clearSelection();
        } else {
            RiskListBox->setCurrentRow(i > 0 ? i - 1 : 0);
        }
    }
    UpdateRiskButtons();
}
