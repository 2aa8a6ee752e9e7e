/*
 * Builds the shared widget tree of an editor page: a top panel with the heading grid, a spot for
 * further fields and a bevel, then a stretching body, then a row of buttons. The page code later
 * swaps in its own body with setBody and fills topExtra. Every control's object name starts with
 * the given prefix.
 */
#include "VelmorEditorFrame.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Maximum length of the workstation name field.
constexpr int NameLength = 128;

QPushButton *makeButton(const QString &caption, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // A fixed 75 by 25 size gives every button of the bottom row the same width whatever its
    // caption.
    button->setFixedSize(75, 25);
    return button;
}

QFrame *makeBevel(QWidget *parent)
{
    auto *bevel = new QFrame(parent);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    return bevel;
}

} // namespace

EditorPageFrame::EditorPageFrame(const QString &prefix, bool hasPrevious, bool hasNext,
                                 bool tableCaptions, QWidget *parent)
    : QWidget(parent)
{
    // Example: the prefix "Editor" names the page "VelmorPageEditor" and its controls
    // "EditorNameLabel", "EditorOkButton" and so on.
    setObjectName(QStringLiteral("VelmorPage") + prefix);
    pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(4, 4, 4, 4);
    pageLayout->setSpacing(4);

    auto *top = new QWidget(this);
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(3);
    // The mode over the page title on the left, the workstation name on the right.
    auto *heading = new QGridLayout;
    heading->setContentsMargins(0, 0, 0, 0);
    heading->setHorizontalSpacing(6);
    NameLabel = new QLabel(top);
    NameLabel->setObjectName(prefix + QStringLiteral("NameLabel"));
    NameLabel->setWordWrap(true);
    BodyLabel = new QLabel(top);
    BodyLabel->setObjectName(prefix + QStringLiteral("BodyLabel"));
    BodyLabel->setWordWrap(true);
    QFont bold = BodyLabel->font();
    bold.setBold(true);
    BodyLabel->setFont(bold);
    StandardLabel = new QLabel(QStringLiteral("Nazwa stanowiska"), top);
    StandardLabel->setObjectName(prefix + QStringLiteral("StandardLabel"));
    StandardEdit = new QLineEdit(top);
    StandardEdit->setObjectName(prefix + QStringLiteral("StandardEdit"));
    StandardEdit->setMaxLength(NameLength);
    StandardEdit->setFixedWidth(156);
    heading->addWidget(NameLabel, 0, 0);
    heading->addWidget(BodyLabel, 1, 0);
    // The label and the field each span both heading rows, so they sit vertically centred beside
    // the mode and the title.
    heading->addWidget(StandardLabel, 0, 1, 2, 1, Qt::AlignVCenter);
    heading->addWidget(StandardEdit, 0, 2, 2, 1, Qt::AlignVCenter);
    // Column 0 takes all spare width, so the wrapping labels widen and the name field stays at the
    // right edge.
    heading->setColumnStretch(0, 1);
    topLayout->addLayout(heading);
    // Stays empty unless a page adds fields through topExtra.
    extraLayout = new QVBoxLayout;
    extraLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addLayout(extraLayout);
    topLayout->addWidget(makeBevel(top));
    pageLayout->addWidget(top);

    // An empty placeholder that holds the body's place in the layout until setBody replaces it.
    bodyWidget = new QWidget(this);
    pageLayout->addWidget(bodyWidget, 1);

    auto *bottom = new QWidget(this);
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 3, 0, 0);
    bottomLayout->setSpacing(5);
    HelpButton = makeButton(QStringLiteral("Pomoc"), prefix + QStringLiteral("HelpButton"), bottom);
    bottomLayout->addWidget(HelpButton);
    // The stretch keeps Pomoc at the left and pushes the other buttons to the right.
    bottomLayout->addStretch(1);
    // The previous and next buttons stay null when the page has none, so callers must check them
    // before use.
    if (hasPrevious) {
        PreviousButton =
            makeButton(tableCaptions ? QStringLiteral("Poprzedni") : QStringLiteral("Wstecz"),
                       prefix + QStringLiteral("PreviousButton"), bottom);
        bottomLayout->addWidget(PreviousButton);
    }
    if (hasNext) {
        NextButton =
            makeButton(tableCaptions ? QStringLiteral("Następny") : QStringLiteral("Dalej"),
                       prefix + QStringLiteral("NextButton"), bottom);
        bottomLayout->addWidget(NextButton);
    }
    OkButton = makeButton(QStringLiteral("Ok"), prefix + QStringLiteral("OkButton"), bottom);
    OkButton->setDefault(true);
    // Ok is the default button but starts disabled; it stays that way until the controller enables
    // it.
    OkButton->setEnabled(false);
    bottomLayout->addWidget(OkButton);
    CancelButton =
        makeButton(QStringLiteral("Anuluj"), prefix + QStringLiteral("CancelButton"), bottom);
    bottomLayout->addWidget(CancelButton);
    pageLayout->addWidget(bottom);
}

// replaceWidget puts the new body in the old body's slot, between the two panels. The old body,
// the placeholder or a body set earlier, is then deleted, so a caller must not keep a pointer to
// it. The stretch factor is set again for the new body.
void EditorPageFrame::setBody(QWidget *body)
{
    pageLayout->replaceWidget(bodyWidget, body);
    delete bodyWidget;
    body->setParent(this);
    bodyWidget = body;
    pageLayout->setStretchFactor(body, 1);
}
