/*
 * Builds the frame shared by the information windows. An outer layout holds the content layout
 * that subclasses fill after this constructor returns, above a row of four buttons. The Help
 * button goes to VelmorDialog's handler, while the e-mail and web buttons and every link picture
 * call VelmorLinks. The helper methods create labels owned by the window, so subclasses only place
 * them in layouts.
 */
#include "VelmorInfoWindow.h"

#include "VelmorLinks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
class LinkPicture : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    // The page opens on release, and only for the left button with the pointer still over the
    // label, so a press that is dragged off the picture does nothing, as with a push button.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            VelmorLinks::OpenWebPage();
    }
};
} // namespace

VelmorInfoWindow::VelmorInfoWindow(QWidget *parent, const QString &caption, int helpContext,
                                   int width, int height, const QString &emailHint)
    : VelmorDialog(parent, caption, helpContext, width, height)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    content = new QVBoxLayout;
    // Stretch 1 gives the content all the spare height, so the button row stays at the bottom of
    // the window.
    outer->addLayout(content, 1);

    HelpButton = makeButton(QStringLiteral("Pomoc"), QStringLiteral("Uruchamia system pomocy"));
    EmailButton = makeButton(QStringLiteral("Poczta"), emailHint);
    InternetButton = makeButton(
        QStringLiteral("Internet"),
        QStringLiteral(
            "Uruchamia przeglądarkę internetową i przechodzi na stronę producenta programu"));
    ExitButton = makeButton(QStringLiteral("Zamknij"), QStringLiteral("Zamyka okienko"), mrCancel);
    // As the default button, Zamknij is the one that Enter activates.
    ExitButton->setDefault(true);
    auto *row = new QHBoxLayout;
    row->addWidget(HelpButton);
    row->addWidget(EmailButton);
    row->addWidget(InternetButton);
    row->addStretch();
    row->addWidget(ExitButton);
    outer->addLayout(row);
    // Tab order starts at Zamknij and then goes through Pomoc, Poczta and Internet. Focus is set
    // on Zamknij so that it has focus when the window opens.
    setTabOrder(ExitButton, HelpButton);
    setTabOrder(HelpButton, EmailButton);
    setTabOrder(EmailButton, InternetButton);
    ExitButton->setFocus();

    connect(HelpButton, &QPushButton::clicked, this, &VelmorDialog::HelpButtonClick);
    connect(EmailButton, &QPushButton::clicked, this, &VelmorInfoWindow::EmailButtonClick);
    connect(InternetButton, &QPushButton::clicked, this, &VelmorInfoWindow::InternetButtonClick);
}

void VelmorInfoWindow::EmailButtonClick()
{
    VelmorLinks::OpenEmail();
}

void VelmorInfoWindow::InternetButtonClick()
{
    VelmorLinks::OpenWebPage();
}

QLabel *VelmorInfoWindow::makeTitle(const QString &text)
{
    auto *label = new QLabel(text, this);
    QFont f = label->font();
    f.setBold(true);
    f.setPixelSize(16); // a title line 21 pixels high
    label->setFont(f);
    return label;
}

// With wrap off by default, text breaks only at its own "\n" characters, as in the history
// window's captions.
QLabel *VelmorInfoWindow::makeText(const QString &text, bool wrap)
{
    auto *label = new QLabel(text, this);
    label->setWordWrap(wrap);
    return label;
}

QLabel *VelmorInfoWindow::makeLinkPicture(const QPixmap &pixmap)
{
    auto *picture = new LinkPicture(this);
    picture->setPixmap(pixmap);
    // Fixing the label to the pixmap size makes the clickable area, and the hand cursor, cover
    // exactly the picture.
    picture->setFixedSize(pixmap.size());
    picture->setCursor(Qt::PointingHandCursor);
    return picture;
}
