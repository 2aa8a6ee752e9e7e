/*
 * Builds the frame every editor page shares: a top panel holding the mode, the title, the name
 * edit and a hidden refusal line; a placeholder body; and a bottom panel of buttons. All controls
 * are named from the page's prefix. The controller swaps in the page's real body with setBody and
 * places everything with LayoutFrame. LayoutFrame applies the layout computed for the page, the
 * frame size and the mode, then places the refusal line again, because that line's position
 * depends on where the layout put the title and the name edit.
 */
#include "VelmorEditorFrame.h"

#include "Cp1250Input.h"
#include "EditorLayout.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace
{

// The longest workstation name the edit accepts; its validator also refuses characters
// Windows-1250 lacks.
constexpr int NameLength = 128;

// The button belongs to parent through Qt's parent-child tree; the caller keeps the pointer only
// where it needs it.
QPushButton *makeButton(const QString &caption, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// The bevel is not stored anywhere; only its parent and its object name keep it.
void makeBevel(const QString &name, QWidget *parent)
{
    auto *bevel = new QFrame(parent);
    bevel->setObjectName(name);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
}

} // namespace

EditorPageFrame::EditorPageFrame(int page, QWidget *parent)
    : QWidget(parent), m_page(page), m_geometry(this)
{
    // Every name is built from the prefix, so "Description" gives the frame
    // "VelmorPageDescription" and the controls "DescriptionNameLabel", "DescriptionOkButton" and
    // so on.
    const QString prefix = EditorLayout::PagePrefix(page);
    const QString pageName = QStringLiteral("VelmorPage") + prefix;
    setObjectName(pageName);

    TopPanel = new QWidget(this);
    TopPanel->setObjectName(pageName + QStringLiteral("TopPanel"));
    NameLabel = new QLabel(TopPanel);
    NameLabel->setObjectName(prefix + QStringLiteral("NameLabel"));
    BodyLabel = new QLabel(TopPanel);
    BodyLabel->setObjectName(prefix + QStringLiteral("BodyLabel"));
    QFont bold = BodyLabel->font();
    bold.setBold(true);
    BodyLabel->setFont(bold);
    StandardLabel = new QLabel(QStringLiteral("Nazwa stanowiska"), TopPanel);
    StandardLabel->setObjectName(prefix + QStringLiteral("StandardLabel"));
    StandardEdit = new QLineEdit(TopPanel);
    StandardEdit->setObjectName(prefix + QStringLiteral("StandardEdit"));
    StandardEdit->setMaxLength(NameLength);
    StandardEdit->setValidator(new Cp1250Validator(StandardEdit));
    NameRefusalLabel = new QLabel(TopPanel);
    NameRefusalLabel->setObjectName(prefix + QStringLiteral("NameRefusalLabel"));
    QPalette refusal = NameRefusalLabel->palette();
    // A dark red for the refusal text, set through the palette so that only this label changes.
    refusal.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x00));
    NameRefusalLabel->setPalette(refusal);
    // The line stays hidden until ShowNameRefusal gets a non-empty reason.
    NameRefusalLabel->hide();
    // The first page gets a single bevel with a fixed name; every other page gets two, named from
    // its prefix.
    if (page == EditorLayout::PageEditor) {
        makeBevel(QStringLiteral("EditorBevel"), TopPanel);
    } else {
        makeBevel(prefix + QStringLiteral("Bevel1"), TopPanel);
        makeBevel(prefix + QStringLiteral("Bevel2"), TopPanel);
    }

    // A placeholder holding the body's place; setBody takes over its geometry and deletes it.
    bodyWidget = new QWidget(this);

    BottomPanel = new QWidget(this);
    BottomPanel->setObjectName(pageName + QStringLiteral("BottomPanel"));
    const bool tableCaptions = page == EditorLayout::PageTable;
    HelpButton =
        makeButton(QStringLiteral("Pomoc"), prefix + QStringLiteral("HelpButton"), BottomPanel);
    // PreviousButton and NextButton stay null on the pages that lack them, so any code that uses
    // them must check for null first.
    if (page != EditorLayout::PageEditor)
        PreviousButton =
            makeButton(tableCaptions ? QStringLiteral("Poprzedni") : QStringLiteral("Wstecz"),
                       prefix + QStringLiteral("PreviousButton"), BottomPanel);
    if (page != EditorLayout::PageRisk)
        NextButton =
            makeButton(tableCaptions ? QStringLiteral("Następny") : QStringLiteral("Dalej"),
                       prefix + QStringLiteral("NextButton"), BottomPanel);
    OkButton = makeButton(QStringLiteral("Ok"), prefix + QStringLiteral("OkButton"), BottomPanel);
    // Ok is the default button, so Enter presses it. It starts disabled until the controller's Ok
    // rule enables it.
    OkButton->setDefault(true);
    OkButton->setEnabled(false);
    CancelButton =
        makeButton(QStringLiteral("Anuluj"), prefix + QStringLiteral("CancelButton"), BottomPanel);
}

void EditorPageFrame::setBody(QWidget *body)
{
    // The new body takes the old body's geometry, so it appears in place before the next layout
    // pass. The old body and its children are then deleted.
    const QRect place = bodyWidget->geometry();
    delete bodyWidget;
    body->setParent(this);
    body->setGeometry(place);
    // Tab order: the name, the body, then the buttons.
    QWidget::setTabOrder(StandardEdit, body);
    bodyWidget = body;
    // The named geometry is reset after the old controls are gone, so the next layout pass works
    // with the new body.
    m_geometry.Reset();
}

void EditorPageFrame::LayoutFrame(qint32 mode)
{
    // The text sizes the geometry measured go into the layout so that labels can be sized to their
    // text. The refusal line is placed afterwards because it depends on where this layout put the
    // title and the name edit.
    m_geometry.Apply(EditorLayout::FrameLayout(m_page, size(), mode, m_geometry.TextSizes()));
    placeNameRefusal();
}

void EditorPageFrame::ShowNameRefusal(const QString &reason)
{
    // Nothing is done when the text is unchanged and the label is already hidden exactly when the
    // reason is empty.
    if (NameRefusalLabel->text() == reason && NameRefusalLabel->isHidden() == reason.isEmpty())
        return;
    NameRefusalLabel->setText(reason);
    NameRefusalLabel->setHidden(reason.isEmpty());
    placeNameRefusal();
}

void EditorPageFrame::placeNameRefusal()
{
    // Level with the page title, ending where the name ends.
    const QSize size = NameRefusalLabel->sizeHint();
    const int right = StandardEdit->geometry().right();
    // The line's right edge meets the name edit's right edge, but it never starts left of the
    // title. With the edit ending at 400, a hint width of 150 and the title at x 10, the left edge
    // is max(10, 251) = 251.
    const QRect place(qMax(BodyLabel->x(), right + 1 - size.width()), BodyLabel->y(), size.width(),
                      size.height());
    if (NameRefusalLabel->geometry() != place)
        NameRefusalLabel->setGeometry(place);
    // The title keeps an 8-pixel gap from the line. If the title ends at 240, then 248 < 251 and
    // it stays; if it ends at 245, then 253 is not less and it hides while the line shows.
    const bool titleFits =
        NameRefusalLabel->isHidden() || BodyLabel->geometry().right() + 8 < place.left();
    // setVisible is called only when the title's visibility actually changes.
    if (BodyLabel->isHidden() == titleFits)
        BodyLabel->setVisible(titleFits);
}
