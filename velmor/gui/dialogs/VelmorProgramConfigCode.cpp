/*
 * Edits five program settings held in vc(). FormShow copies them into the check boxes and the spin
 * box on each show, Domyślnie sets the controls to fixed defaults, and Ok writes them back and
 * closes with mrOk. Anuluj closes with mrCancel and leaves vc() as it was. The spin box is enabled
 * only while autosave is checked; ProgramStateRememberCheckBoxClick applies that rule, is wired to
 * the autosave box and the spin box, and is called after each bulk change.
 */
#include "VelmorProgramConfigCode.h"

#include "VelmorControlCode.h"
#include "VelmorHelp.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{
// Help topic of the dialog, which spreadHelpContext hands to its controls.
constexpr int ConfigHelpContext = 8100;
}

TVelmorProgramConfigForm::TVelmorProgramConfigForm(QWidget *parent)
    : VelmorDialog(parent, QStringLiteral("Konfiguracja programu"), ConfigHelpContext, 392, 200)
{
    // The three groups and the buttons just fit the fixed client height: every check box keeps
    // its full height.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 5, 8, 6);
    outer->setSpacing(2);

    auto *programGroup = new QGroupBox(QStringLiteral(" Program "), this);
    auto *programLayout = new QVBoxLayout(programGroup);
    programLayout->setContentsMargins(8, 2, 8, 2);
    ProgramStateRememberCheckBox =
        new QCheckBox(QStringLiteral("Czy pamiętać stan programu ?"), programGroup);
    programLayout->addWidget(ProgramStateRememberCheckBox);

    auto *autoSaveGroup = new QGroupBox(QStringLiteral(" Autozapis "), this);
    auto *autoSaveLayout = new QHBoxLayout(autoSaveGroup);
    autoSaveLayout->setContentsMargins(8, 2, 8, 2);
    AutoSaveCheckBox = new QCheckBox(QStringLiteral("Czy stosować autozapis ?"), autoSaveGroup);
    AutoSaveLabel = new QLabel(QStringLiteral("Częstotliwość (w sekundach)"), autoSaveGroup);
    AutoSaveSpinEdit = new QSpinBox(autoSaveGroup);
    // A stored delay outside 15 to 900 seconds is clamped by the spin box when FormShow sets it,
    // and Ok then writes the clamped value back; 300 is also the default DefaultButtonClick
    // restores.
    AutoSaveSpinEdit->setRange(15, 900);
    AutoSaveSpinEdit->setSingleStep(15);
    AutoSaveSpinEdit->setValue(300);
    // Three digits hold the largest value, 900.
    if (auto *edit = AutoSaveSpinEdit->findChild<QLineEdit *>()) {
        edit->setMaxLength(3);
        edit->setReadOnly(true); // only the arrows change it
    }
    autoSaveLayout->addWidget(AutoSaveCheckBox);
    autoSaveLayout->addStretch();
    autoSaveLayout->addWidget(AutoSaveLabel);
    autoSaveLayout->addWidget(AutoSaveSpinEdit);

    auto *printGroup = new QGroupBox(QStringLiteral(" Wydruk "), this);
    auto *printLayout = new QVBoxLayout(printGroup);
    printLayout->setContentsMargins(8, 2, 8, 2);
    printLayout->setSpacing(2);
    PrintStateRememberCheckBox =
        new QCheckBox(QStringLiteral("Czy pamiętać ustawienia wydruku ?"), printGroup);
    PrintHalvekCheckBox = new QCheckBox(
        QStringLiteral("Czy drukować u dołu strony reklamę firmy Halvek ?"), printGroup);
    printLayout->addWidget(PrintStateRememberCheckBox);
    printLayout->addWidget(PrintHalvekCheckBox);

    outer->addWidget(programGroup);
    outer->addWidget(autoSaveGroup);
    outer->addWidget(printGroup);

    HelpButton = makeButton(QStringLiteral("Pomoc"), QStringLiteral("Uruchamia system pomocy"));
    DefaultButton = makeButton(QStringLiteral("Domyślnie"),
                               QStringLiteral("Przywraca domyślne parametry programu"));
    // Ok gets no modal result: its click handler stores the settings first and then closes with
    // mrOk itself.
    OkButton = makeButton(QStringLiteral("Ok"),
                          QStringLiteral("Zatwierdza ustawioną konfigurację programu"));
    OkButton->setDefault(true);
    CancelButton = makeButton(QStringLiteral("Anuluj"),
                              QStringLiteral("Rezygnuje ze zmian konfiguracji programu"), mrCancel);
    auto *row = new QHBoxLayout;
    row->addWidget(HelpButton);
    row->addWidget(DefaultButton);
    row->addStretch();
    row->addWidget(OkButton);
    row->addWidget(CancelButton);
    outer->addLayout(row);

    connect(HelpButton, &QPushButton::clicked, this, &VelmorDialog::HelpButtonClick);
    connect(DefaultButton, &QPushButton::clicked, this,
            &TVelmorProgramConfigForm::DefaultButtonClick);
    connect(OkButton, &QPushButton::clicked, this, &TVelmorProgramConfigForm::OkButtonClick);
    connect(ProgramStateRememberCheckBox, &QCheckBox::clicked, this,
            &TVelmorProgramConfigForm::ProgramStateRememberCheckBoxClick);
    // toggled also fires on setChecked from code, so FormShow and DefaultButtonClick update the
    // spin box's state even before their own explicit call.
    connect(AutoSaveCheckBox, &QCheckBox::toggled, this,
            &TVelmorProgramConfigForm::ProgramStateRememberCheckBoxClick);
    connect(AutoSaveSpinEdit, &QSpinBox::valueChanged, this,
            &TVelmorProgramConfigForm::ProgramStateRememberCheckBoxClick);

    // Tab runs through the groups, then Ok, Anuluj, Domyślnie and Pomoc, not in the left-to-right
    // order of the button row.
    setTabOrder(programGroup, autoSaveGroup);
    setTabOrder(autoSaveGroup, printGroup);
    setTabOrder(printGroup, OkButton);
    setTabOrder(OkButton, CancelButton);
    setTabOrder(CancelButton, DefaultButton);
    setTabOrder(DefaultButton, HelpButton);

    // Every control but the advertising switch and the label carries the dialog's context.
    VelmorHelp::SetContext(PrintHalvekCheckBox, 0);
    VelmorHelp::SetContext(AutoSaveLabel, 0);
    spreadHelpContext();
}

void TVelmorProgramConfigForm::showEvent(QShowEvent *event)
{
    FormShow();
    VelmorDialog::showEvent(event);
}

void TVelmorProgramConfigForm::FormShow()
{
    // The controls follow vc() on every show, so changes left by a cancelled run are gone the next
    // time the dialog opens.
    ProgramStateRememberCheckBox->setChecked(vc().ProgramStateRemember);
    AutoSaveCheckBox->setChecked(vc().AutoSaveState);
    PrintStateRememberCheckBox->setChecked(vc().PrintStateRemember);
    PrintHalvekCheckBox->setChecked(vc().PrintHalvek);
    AutoSaveSpinEdit->setValue(vc().AutoSaveDelay);
    ProgramStateRememberCheckBoxClick();
}

void TVelmorProgramConfigForm::ProgramStateRememberCheckBoxClick()
{
    AutoSaveSpinEdit->setEnabled(AutoSaveCheckBox->isChecked());
}

void TVelmorProgramConfigForm::DefaultButtonClick()
{
    // Defaults: all four switches on and a 300-second autosave; none of it reaches vc() unless Ok
    // follows.
    ProgramStateRememberCheckBox->setChecked(true);
    AutoSaveCheckBox->setChecked(true);
    PrintStateRememberCheckBox->setChecked(true);
    PrintHalvekCheckBox->setChecked(true);
    AutoSaveSpinEdit->setValue(300);
    ProgramStateRememberCheckBoxClick();
}

void TVelmorProgramConfigForm::OkButtonClick()
{
    // Stored before done, so whoever acts on the Ok result already finds the new values in vc().
    vc().ProgramStateRemember = ProgramStateRememberCheckBox->isChecked();
    vc().AutoSaveState = AutoSaveCheckBox->isChecked();
    vc().PrintStateRemember = PrintStateRememberCheckBox->isChecked();
    vc().PrintHalvek = PrintHalvekCheckBox->isChecked();
    vc().AutoSaveDelay = AutoSaveSpinEdit->value();
    done(mrOk);
}
