/*
 * Shared machinery of the naming dialogs. A subclass places its labels and edits with placeLabel
 * and placeEdit, then the refusal line and the button row, and calls showRefusal from its change
 * handlers. Every edit from placeEdit goes into nameEdits, and each one passed to
 * dropLeadingBlanksOnOk also goes into a second list. done trims both lists only when the result
 * is Ok, so callers read finished names straight from the edits. showRefusal moves the buttons
 * from buttonsY and sizes the dialog from designHeight, so placeButtons must run before any
 * refusal is shown.
 */
#include "VelmorNameDialog.h"

#include "Cp1250Input.h"
#include "ProjectStore.h"
#include "VelmorControlCode.h"
#include "VelmorMessageBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

const QString NameRefusalText =
    QStringLiteral("Nazwa nie może zawierać tabulatora ani podziału wiersza.");

QString PersonRefusal(const QString &firstName, const QString &familyName)
{
    // Both flags are taken first so that the joint message wins over the single ones when both
    // names hold a control character.
    const bool first = HasInnerControlCharacter(firstName);
    const bool family = HasInnerControlCharacter(familyName);
    if (first && family)
        return QStringLiteral("Imię i nazwisko nie mogą zawierać tabulatora ani podziału wiersza.");
    if (first)
        return QStringLiteral("Imię nie może zawierać tabulatora ani podziału wiersza.");
    if (family)
        return QStringLiteral("Nazwisko nie może zawierać tabulatora ani podziału wiersza.");
    return QString();
}

void FillTemplateChoices(QComboBox *list)
{
    // Repainting is off while the list is rebuilt, so it is not redrawn for each item; the warning
    // is raised only after repainting is back on.
    list->setUpdatesEnabled(false);
    list->clear();
    QVector<StandardItem> items;
    const bool ok = LoadStandardChoices(vc().ProgramFolder, items);
    for (const StandardItem &item : items)
        list->addItem(item.name, item.number);
    // Nothing is chosen after filling; the caller picks an item itself, as the workstation
    // dialog's FormShow does.
    list->setCurrentIndex(-1);
    list->setUpdatesEnabled(true);
    if (!ok)
        ShowWarning(DiskErrorText, 0);
}

VelmorNameDialog::VelmorNameDialog(QWidget *parent, const QString &caption, int helpContext,
                                   int width, int height)
    : VelmorDialog(parent, caption, helpContext, width, height), designHeight(height)
{
}

QLabel *VelmorNameDialog::placeLabel(const QString &text, int x, int y)
{
    auto *label = new QLabel(text, this);
    label->move(x, y);
    label->adjustSize();
    return label;
}

QLineEdit *VelmorNameDialog::placeEdit(int x, int y, int width, int maxLength)
{
    auto *edit = new QLineEdit(this);
    // Every name edit is 21 pixels high; the validator gets the edit as its Qt parent and is
    // deleted with it.
    edit->setGeometry(x, y, width, 21);
    edit->setMaxLength(maxLength);
    edit->setValidator(new Cp1250Validator(edit));
    // Remembered so that done trims this edit's text when the dialog is confirmed.
    nameEdits.append(edit);
    return edit;
}

void VelmorNameDialog::placeButtons(int y, const QString &okHint, const QString &cancelHint,
                                    const QString &helpHint)
{
    HelpButton = makeButton(QStringLiteral("Pomoc"), helpHint);
    connect(HelpButton, &QPushButton::clicked, this, &VelmorDialog::HelpButtonClick);
    OkButton = makeButton(QStringLiteral("Ok"), okHint, mrOk);
    OkButton->setDefault(true);
    CancelButton = makeButton(QStringLiteral("Anuluj"), cancelHint, mrCancel);
    HelpButton->move(8, y);
    OkButton->move(224, y);
    CancelButton->move(304, y);
    // The design row of the buttons; showRefusal always moves them relative to this row, never
    // relative to where they stand now.
    buttonsY = y;
}

void VelmorNameDialog::placeRefusal(int x, int y, int width)
{
    RefusalLabel = new QLabel(this);
    RefusalLabel->setObjectName(QStringLiteral("RefusalLabel"));
    QPalette palette = RefusalLabel->palette();
    palette.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x00));
    RefusalLabel->setPalette(palette);
    // Starts one font line high; showRefusal resizes it to the height its reason asks for.
    RefusalLabel->setGeometry(x, y, width, fontMetrics().height());
    RefusalLabel->hide();
}

void VelmorNameDialog::showRefusal(const QString &reason)
{
    // Dialogs that never call placeRefusal, such as the open-project dialog, skip the whole step.
    if (!RefusalLabel)
        return;
    RefusalLabel->setText(reason);
    RefusalLabel->resize(RefusalLabel->width(), RefusalLabel->sizeHint().height());
    RefusalLabel->setVisible(!reason.isEmpty());
    // Overlap of the line with the button row, plus a 3-pixel gap. In the project dialog the line
    // starts at y 40; if it is 20 pixels high, its bottom is 59, so 59 + 3 - 56 = 6. The buttons
    // then move to 62 and the dialog grows from 93 to 99; a shorter line gives a negative value,
    // which qMax turns into 0.
    const int lacking =
        reason.isEmpty() ? 0 : qMax(0, RefusalLabel->geometry().bottom() + 3 - buttonsY);
    for (QPushButton *button : {HelpButton, OkButton, CancelButton})
        button->move(button->x(), buttonsY + lacking);
    // The size is always derived from designHeight, so an empty reason brings the dialog back to
    // its design size and repeated refusals never add up.
    setFixedSize(width(), designHeight + lacking);
}

void VelmorNameDialog::dropLeadingBlanksOnOk(QLineEdit *edit)
{
    editsWithoutLeadingBlanks.append(edit);
}

void VelmorNameDialog::done(int result)
{
    // Only Ok trims. The edge control characters come off first, so blanks that stood behind one
    // at the start are reached by the second pass.
    if (result == mrOk) {
        for (QLineEdit *edit : nameEdits)
            edit->setText(WithoutEdgeControls(edit->text()));
        for (QLineEdit *edit : editsWithoutLeadingBlanks)
            edit->setText(WithoutLeadingBlanks(edit->text()));
    }
    VelmorDialog::done(result);
}
