/*
 * Builds the shared box layout and the three functions that show information, warning and decision
 * boxes. Each function first checks the process-wide interceptor. When one is set, it returns the
 * interceptor's answer without showing anything. Otherwise it makes the matching box, gives it the
 * help context and text, and runs it modally through showBox. AskDecision counts only result 6 as
 * yes.
 */
#include "VelmorMessageBox.h"

#include "VelmorConfirmation2Code.h"
#include "VelmorHelp.h"
#include "VelmorInformationCode.h"
#include "VelmorWarningCode.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

BoxInterceptor &interceptor()
{
    // Built on first use and empty until setBoxInterceptor. Setting an empty function brings back
    // the on-screen boxes.
    static BoxInterceptor f;
    return f;
}

// The box icons are drawn rather than shipped: a blue "i", a yellow "!", a green "?".
QPixmap boxIcon(VelmorMessageBox::Icon icon)
{
    // 33 x 33 matches the fixed size of the picture label.
    QPixmap pixmap(33, 33);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QString sign;
    QColor fill;
    if (icon == VelmorMessageBox::Icon::Warning) {
        QPainterPath triangle;
        triangle.moveTo(16.5, 1);
        triangle.lineTo(32, 31);
        triangle.lineTo(1, 31);
        triangle.closeSubpath();
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(255, 210, 0));
        p.drawPath(triangle);
        sign = QStringLiteral("!");
    } else {
        fill =
            icon == VelmorMessageBox::Icon::Information ? QColor(0, 90, 200) : QColor(0, 140, 60);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(fill);
        p.drawEllipse(QRectF(1, 1, 31, 31));
        sign =
            icon == VelmorMessageBox::Icon::Information ? QStringLiteral("i") : QStringLiteral("?");
    }
    QFont font(QStringLiteral("Liberation Serif"), 16, QFont::Bold);
    p.setFont(font);
    p.setPen(icon == VelmorMessageBox::Icon::Warning ? Qt::black : Qt::white);
    // The "!" is moved 4 pixels down so it sits in the wide lower part of the triangle, whose apex
    // is at the top.
    p.drawText(QRect(0, icon == VelmorMessageBox::Icon::Warning ? 4 : 0, 33, 33), Qt::AlignCenter,
               sign);
    return pixmap;
}

int showBox(VelmorMessageBox &box, const QString &text, int helpContext)
{
    // Set before exec, so FormShow at showing hands this context to every button.
    box.setHelpContext(helpContext);
    box.setText(text);
    return box.exec();
}

} // namespace

VelmorMessageBox::VelmorMessageBox(const QString &caption, Icon icon, int labelHeight)
    : VelmorDialog(nullptr, caption, 0, 392, 117)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    auto *top = new QHBoxLayout;
    label = new QLabel(this);
    label->setFixedSize(313, labelHeight);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto *picture = new QLabel(this);
    picture->setFixedSize(33, 33);
    picture->setPixmap(boxIcon(icon));
    top->addWidget(label);
    top->addStretch();
    top->addWidget(picture, 0, Qt::AlignTop);
    outer->addLayout(top);
    outer->addStretch();
    // Stretch first, so buttons added later sit at the right in the order added.
    buttons = new QHBoxLayout;
    buttons->addStretch();
    outer->addLayout(buttons);
}

void VelmorMessageBox::setText(const QString &text)
{
    label->setText(text);
}

QString VelmorMessageBox::text() const
{
    return label->text();
}

QPushButton *VelmorMessageBox::addButton(const QString &caption, const QString &hint, int result)
{
    QPushButton *button = makeButton(caption, hint, result);
    buttons->addWidget(button);
    return button;
}

// Every button gets the box's help context, so that F1 on any of them opens the same topic.
void VelmorMessageBox::FormShow()
{
    for (QPushButton *b : findChildren<QPushButton *>())
        VelmorHelp::SetContext(b, helpContext());
}

void VelmorMessageBox::showEvent(QShowEvent *event)
{
    FormShow();
    VelmorDialog::showEvent(event);
}

void setBoxInterceptor(BoxInterceptor f)
{
    interceptor() = std::move(f);
}

void ShowInformation(const QString &text, int helpContext)
{
    if (interceptor()) {
        interceptor()(BoxKind::Information, text, helpContext);
        return;
    }
    TVelmorInformationForm box;
    showBox(box, text, helpContext);
}

void ShowWarning(const QString &text, int helpContext)
{
    if (interceptor()) {
        interceptor()(BoxKind::Warning, text, helpContext);
        return;
    }
    TVelmorWarningForm box;
    showBox(box, text, helpContext);
}

bool AskDecision(const QString &question, int helpContext)
{
    if (interceptor())
        return interceptor()(BoxKind::Decision, question, helpContext) == mrYes;
    TVelmorConfirmation2Form box;
    return showBox(box, question, helpContext) == mrYes;
}
