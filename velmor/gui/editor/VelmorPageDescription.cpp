/*
 * Builds the description page: two memos for the workstation's description and location and a spin
 * box for its number of workers, with bold captions. ClearPage, SetData and Data move a
 * DescriptionData in and out. SetReadOnly switches the memos and the spin box between the view and
 * edit modes, and the spin box keeps its text read-only either way. Layout runs on every resize.
 */
#include "VelmorPageDescription.h"

#include "PageLook.h"
#include "VelmorMemo.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace
{

// The number of workers changes only by its arrows: typing is switched off, also when the
// box itself is made writable again (which would make its text writable too).
class WorkerSpinBox : public QSpinBox
{
public:
    // A worker count always lies between 1 and 999999 and starts at 1.
    explicit WorkerSpinBox(QWidget *parent) : QSpinBox(parent)
    {
        setRange(1, 999999);
        setValue(1);
        lineEdit()->setReadOnly(true);
    }

protected:
    void changeEvent(QEvent *event) override
    {
        QSpinBox::changeEvent(event);
        // QSpinBox passes its read-only state on to its line edit, so the line edit is made
        // read-only again right after that.
        if (event->type() == QEvent::ReadOnlyChange)
            lineEdit()->setReadOnly(true);
    }
};

// A bold caption that the page keeps only by its object name.
QLabel *boldLabel(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace

VelmorPageDescription::VelmorPageDescription(QWidget *parent) : QWidget(parent), m_geometry(this)
{
    setObjectName(QStringLiteral("VelmorPageDescriptionBody"));
    boldLabel(QStringLiteral("Opis stanowiska"), "DescriptionTitleLabel", this);
    // The note breaks its lines itself; the label does not wrap.
    auto *note = new QLabel(QStringLiteral("(krótki opis technologii \n"
                                           "lub rodzaju produkcji, \n"
                                           "elementy wyposażenia, \n"
                                           "materiały, strefy \n"
                                           "zagrożenia, \n"
                                           "podstawowe czynności,\n"
                                           "sposób i czas ich \n"
                                           "wykonywania)"),
                            this);
    note->setObjectName(QStringLiteral("DescriptionNoteLabel"));
    DescriptionMemo1 = new VelmorMemo(this);
    DescriptionMemo1->setObjectName(QStringLiteral("DescriptionMemo1"));
    DescriptionMemo1->setTabChangesFocus(true);
    boldLabel(QStringLiteral("Miejsce usytuowania \nstanowiska pracy"), "DescriptionLabel1", this);
    DescriptionMemo2 = new VelmorMemo(this);
    DescriptionMemo2->setObjectName(QStringLiteral("DescriptionMemo2"));
    DescriptionMemo2->setTabChangesFocus(true);
    boldLabel(QStringLiteral("Liczba pracowników\nobsługujących\ndane stanowisko"),
              "DescriptionLabel2", this);
    DescriptionEdit = new WorkerSpinBox(this);
    DescriptionEdit->setObjectName(QStringLiteral("DescriptionEdit"));
    // The page starts at this size until the frame places it.
    resize(592, 383);
}

void VelmorPageDescription::LayoutPage()
{
    // The layout uses the measured text sizes, so the captions keep their full text.
    m_geometry.Apply(EditorLayout::DescriptionLayout(size(), m_geometry.TextSizes()));
}

void VelmorPageDescription::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayoutPage();
}

void VelmorPageDescription::ClearPage()
{
    DescriptionMemo1->clear();
    DescriptionMemo2->clear();
    // The count goes back to 1, the lowest value the box allows.
    DescriptionEdit->setValue(1);
}

void VelmorPageDescription::SetReadOnly(bool readOnly)
{
    PageLook::SetMemoReadOnly(DescriptionMemo1, readOnly);
    PageLook::SetMemoReadOnly(DescriptionMemo2, readOnly);
    // This enables or disables the arrows and fires ReadOnlyChange, after which the subclass makes
    // the text read-only again.
    DescriptionEdit->setReadOnly(readOnly);
    PageLook::SetFieldColour(DescriptionEdit, readOnly);
}

void VelmorPageDescription::SetData(const DescriptionData &data)
{
    PageLook::SetMemoText(DescriptionMemo1, data.Description);
    PageLook::SetMemoText(DescriptionMemo2, data.Location);
    // A stored count outside 1 to 999999 is clamped by setValue to the nearer end of the range.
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
