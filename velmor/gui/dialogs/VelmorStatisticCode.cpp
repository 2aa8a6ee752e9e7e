/*
 * Builds and shows the project statistics report. StatisticEstimateSubMenuClick shows the analysis
 * window and lets it paint, hands the dialog the project name and tree, and runs the dialog
 * modally. Once the dialog is up, FormShow analyses the tree, writes the report lines as centred
 * paragraphs with bold, underlined headings, and hides the analysis window. Both windows are
 * deleted afterwards and the main window's UI is refreshed.
 */
#include "VelmorStatisticCode.h"

#include "ProjectStatistics.h"
#include "VelmorMainCode.h"
#include "VelmorStatisticAnalizeCode.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

TVelmorStatisticForm::TVelmorStatisticForm(QWidget *parent)
    : VelmorDialog(parent, QStringLiteral("Statystyka projektu"), 9450, 588, 372)
{
    StatisticRichEdit = new QTextEdit(this);
    StatisticRichEdit->setGeometry(8, 8, 569, 321);
    StatisticRichEdit->setReadOnly(true);
    StatisticRichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StatisticRichEdit->setLineWrapMode(QTextEdit::WidgetWidth);

    HelpButton = makeButton(QStringLiteral("Pomoc"), QStringLiteral("Uruchamia system pomocy"));
    HelpButton->move(421, 338);
    connect(HelpButton, &QPushButton::clicked, this, &VelmorDialog::HelpButtonClick);
    CloseButton = makeButton(QStringLiteral("Zamknij"), QStringLiteral("Zamyka okienko"), mrCancel);
    CloseButton->move(502, 338);
    CloseButton->setDefault(true);

    spreadHelpContext();
}

void TVelmorStatisticForm::setProject(const QString &name, const ProjectTree &projectTree)
{
    projectName = name;
    tree = projectTree;
}

void TVelmorStatisticForm::setAnalizeForm(TVelmorStatisticAnalizeForm *form)
{
    // Held through QPointer, so a window deleted elsewhere reads as null and FormShow skips hiding
    // it.
    analizeForm = form;
}

void TVelmorStatisticForm::FormShow()
{
    const ProjectStatistics statistics = AnalyzeProject(tree, StatisticTodayText());
    const QVector<StatisticLine> lines = StatisticReportLines(projectName, statistics);

    StatisticRichEdit->clear();
    QTextCursor cursor(StatisticRichEdit->document());
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextCharFormat regular;
    regular.setFontFamilies({QStringLiteral("Arial")});
    QTextCharFormat heading = regular;
    heading.setFontWeight(QFont::Bold);
    heading.setFontUnderline(true);

    bool first = true;
    for (const StatisticLine &line : lines) {
        const QTextCharFormat &format = line.heading ? heading : regular;
        // A cleared document keeps one empty block: the first line reuses it and each later line
        // opens its own, so no blank paragraph leads the report.
        if (first)
            cursor.setBlockFormat(centred);
        else
            cursor.insertBlock(centred, format);
        // The block itself carries the line's format as well as its text, so the paragraph end has
        // the same look as the line.
        cursor.setBlockCharFormat(format);
        cursor.insertText(line.text, format);
        first = false;
    }
    // Back to the start, so the report opens at its top rather than at the last line inserted.
    StatisticRichEdit->moveCursor(QTextCursor::Start);

    if (analizeForm)
        analizeForm->hide();
}

void TVelmorStatisticForm::showEvent(QShowEvent *event)
{
    // Built after the base showEvent, so the dialog is already on screen while the analysis runs,
    // and the analysis window stays until the report stands.
    VelmorDialog::showEvent(event);
    FormShow();
}

void StatisticEstimateSubMenuClick(TVelmorMainForm *form)
{
    auto *dialog = new TVelmorStatisticForm(form);
    auto *analize = new TVelmorStatisticAnalizeForm(form);
    analize->StatisticAnalizeText->setText(QStringLiteral("Analizuje projekt ..."));
    analize->show();
    // Lets the analysis window paint before the blocking work that follows.
    QApplication::processEvents();

    dialog->setProject(form->ProjectNamePanel->text(), form->CurrentProjectTree());
    dialog->setAnalizeForm(analize);
    dialog->exec();

    // Both windows are deleted here rather than left to their parent, so repeated runs do not pile
    // windows up under the main window.
    delete analize;
    delete dialog;
    form->UpdateMainUi();
}

void InstallStatistics(TVelmorMainForm *form)
{
    // Installing twice must not run the command twice per click.
    QAction *action = form->action(MainCommand::StatisticEstimate);
    if (action->property("velmorStatisticsInstalled").toBool())
        return;
    action->setProperty("velmorStatisticsInstalled", true);
    // The lambda runs in the form's context, so the connection ends when the form is destroyed.
    QObject::connect(action, &QAction::triggered, form,
                     [form] { StatisticEstimateSubMenuClick(form); });
}
