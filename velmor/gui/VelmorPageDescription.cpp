/*
 * Edits a position's description, its location and the number of workers, and moves the three
 * values in and out as a DescriptionData value through SetData and Data. Both memos pass through
 * the PageLook memo helpers in each direction. The count is held in a spin box whose range is 1 to
 * 999999. ClearPage puts the count back to 1, the same value the spin box starts with.
 */
#include "VelmorPageDescription.h"

#include "PageLook.h"
#include "VelmorEditorFrame.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace
{

// The number of workers changes only by its arrows: typing is switched off.
class WorkerSpinBox : public QSpinBox
{
public:
    explicit WorkerSpinBox(QWidget *parent) : QSpinBox(parent)
    {
        // QSpinBox clamps values outside the range, so a Workers value of 0 in the data shows as
        // 1, and Data then returns 1.
        setRange(1, 999999);
        setValue(1);
        lineEdit()->setReadOnly(true);
    }
};

// Copies the label's font and turns on bold, so size and family stay as inherited from the parent.
QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace

VelmorPageDescription::VelmorPageDescription(QWidget *parent) : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);

    // The caption stacks a bold title over a multi-line hint; the trailing stretch keeps both at
    // the top while the memo beside it grows.
    auto *caption1 = new QWidget(this);
    auto *captionLayout = new QVBoxLayout(caption1);
    captionLayout->setContentsMargins(0, 0, 0, 0);
    captionLayout->addWidget(boldLabel(QStringLiteral("Opis stanowiska"), caption1));
    captionLayout->addWidget(new QLabel(QStringLiteral("(krótki opis technologii \n"
                                                       "lub rodzaju produkcji, \n"
                                                       "elementy wyposażenia, \n"
                                                       "materiały, strefy \n"
                                                       "zagrożenia, \n"
                                                       "podstawowe czynności,\n"
                                                       "sposób i czas ich \n"
                                                       "wykonywania)"),
                                        caption1));
    captionLayout->addStretch(1);
    DescriptionMemo1 = new QPlainTextEdit(this);
    DescriptionMemo1->setObjectName(QStringLiteral("DescriptionMemo1"));
    DescriptionMemo1->setTabChangesFocus(true);
    grid->addWidget(caption1, 0, 0);
    // The first memo spans columns 1 to 3, so it also covers the column that holds the worker
    // count below it.
    grid->addWidget(DescriptionMemo1, 0, 1, 1, 3);

    auto *label2 = boldLabel(QStringLiteral("Miejsce usytuowania \nstanowiska pracy"), this);
    label2->setObjectName(QStringLiteral("DescriptionLabel1"));
    DescriptionMemo2 = new QPlainTextEdit(this);
    DescriptionMemo2->setObjectName(QStringLiteral("DescriptionMemo2"));
    DescriptionMemo2->setTabChangesFocus(true);
    // With this memo at a fixed 90 pixels, row 0 takes all spare height because of the row stretch
    // below.
    DescriptionMemo2->setFixedHeight(90);
    auto *label3 =
        boldLabel(QStringLiteral("Liczba pracowników\nobsługujących\ndane stanowisko"), this);
    label3->setObjectName(QStringLiteral("DescriptionLabel2"));
    DescriptionEdit = new WorkerSpinBox(this);
    DescriptionEdit->setObjectName(QStringLiteral("DescriptionEdit"));
    DescriptionEdit->setFixedWidth(100);
    auto *workers = new QVBoxLayout;
    workers->addWidget(label3);
    workers->addWidget(DescriptionEdit);
    workers->addStretch(1);
    grid->addWidget(label2, 1, 0, Qt::AlignTop);
    // The location memo spans columns 1 and 2, leaving column 3 for the worker label and spin box.
    grid->addWidget(DescriptionMemo2, 1, 1, 1, 2);
    grid->addLayout(workers, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
}

void VelmorPageDescription::ClearPage()
{
    DescriptionMemo1->clear();
    DescriptionMemo2->clear();
    // 1 is both the lowest allowed value and the constructor's starting value.
    DescriptionEdit->setValue(1);
}

void VelmorPageDescription::SetReadOnly(bool readOnly)
{
    PageLook::SetMemoReadOnly(DescriptionMemo1, readOnly);
    PageLook::SetMemoReadOnly(DescriptionMemo2, readOnly);
    // Unlike the read-only line edit set in the spin box's constructor, this read-only flag also
    // stops the arrow buttons and keys from stepping.
    DescriptionEdit->setReadOnly(readOnly);
    PageLook::SetFieldColour(DescriptionEdit, readOnly);
}

void VelmorPageDescription::SetData(const DescriptionData &data)
{
    PageLook::SetMemoText(DescriptionMemo1, data.Description);
    PageLook::SetMemoText(DescriptionMemo2, data.Location);
    // An out-of-range count is clamped to 1 or 999999.
    DescriptionEdit->setValue(data.Workers);
}

DescriptionData VelmorPageDescription::Data() const
{
    DescriptionData data;
    data.Description = PageLook::MemoText(DescriptionMemo1);
    data.Location = PageLook::MemoText(DescriptionMemo2);
    data.Workers = DescriptionEdit->value();
    return data;
}
