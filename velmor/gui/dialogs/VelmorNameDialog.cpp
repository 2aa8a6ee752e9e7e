#include "VelmorNameDialog.h"

#include "Cp1250Input.h"
#include "ProjectStore.h"
#include "VelmorControlCode.h"
#include "VelmorMessageBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void FillTemplateChoices(QComboBox *list)
{
    list->setUpdatesEnabled(false);
    list->clear();
    QVector<StandardItem> items;
    const bool ok = LoadStandardChoices(vc().ProgramFolder, items);
    for (const StandardItem &item : items)
        list->addItem(item.name, item.number);
    list->setCurrentIndex(-1);
    list->setUpdatesEnabled(true);
    if (!ok)
        ShowWarning(DiskErrorText, 0);
}

VelmorNameDialog::VelmorNameDialog(QWidget *parent, const QString &caption, int helpContext,
                                   int width, int height)
    : VelmorDialog(parent, caption, helpContext, width, height)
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
    edit->setGeometry(x, y, width, 21);
    edit->setMaxLength(maxLength);
    edit->setValidator(new Cp1250Validator(edit));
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
}

void VelmorNameDialog::dropLeadingBlanksOnOk(QLineEdit *edit)
{
    editsWithoutLeadingBlanks.append(edit);
}

void VelmorNameDialog::done(int result)
{
    if (result == mrOk)
        for (QLineEdit *edit : editsWithoutLeadingBlanks)
            edit->setText(WithoutLeadingBlanks(edit->text()));
    VelmorDialog::done(result);
}
