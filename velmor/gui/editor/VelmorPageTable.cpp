/*
 * Shows the five risk categories as a grid of sunken panels with labels: a header row, then rows 1
 * to 5 with number, estimate, acceptability and actions. It blinks the row of the summary
 * category. ComputeSummaryCategory stores the category in vc().SummaryCategory, resets all colours
 * and may announce a message through a replaceable hook. Each call to TableTimerTimer, made by the
 * caller's timer, then alternates that row between the normal colour and the category's colour.
 * LayoutPage either keeps the action texts' own line breaks or lets them flow, then applies the
 * geometry.
 */
#include "VelmorPageTable.h"

#include "PageLook.h"
#include "RiskRules.h"
#include "VelmorControlCode.h"

#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

using namespace PageLook;

// Created on first use. Its default shows an information box with no parent and ignores the int.
// Since a reference is returned, callers can replace the hook.
SummaryInformationFunction &SummaryInformationHook()
{
    static SummaryInformationFunction hook = [](const QString &text, int) {
        QMessageBox::information(nullptr, QStringLiteral("Informacja"), text);
    };
    return hook;
}

namespace
{

struct CategoryTexts {
    const char *Estimate;
    const char *Acceptability;
    const char *Actions;
};

// Rows by category, 1 to 5.
const CategoryTexts categoryTexts[5] = {
    {"Bardzo małe\r\nryzyko", "dopuszczalne\r\n(akceptowalne)",
     "Nie jest konieczne prowadzenie jakichkolwiek działań"},
    {"Małe\r\nryzyko", "dopuszczalne\r\n(akceptowalne)",
     "Zaleca się rozważenie możliwości dalszego zmniejszania poziomu ryzyka \r\nzawodowego lub "
     "zapewnienia, że ryzyko zawodowe pozostaje najwyżej \r\nna tym samym poziomie"},
    {"Średnie\r\nryzyko", "dopuszczalne\r\n(akceptowalne)",
     "Zaleca się zaplanowanie i podjęcie działań, których celem jest zmniejszenie \r\nryzyka "
     "zawodowego"},
    {"Duże\r\nryzyko", "niedopuszczalne\r\n(nieakceptowalne)",
     "Jeżeli ryzyko zawodowe jest związane z pracą już wykonywaną, działania \r\nw celu jego "
     "zmniejszenia trzeba podjąć natychmiast. Planowana praca nie \r\nmoże być rozpoczęta do "
     "czasu zmniejszenia ryzyka zawodowego do poziomu \r\ndopuszczalnego"},
    {"Bardzo duże\r\nryzyko", "niedopuszczalne\r\n(nieakceptowalne)",
     "Praca nie może być rozpoczęta ani kontynuowana do czasu zmniejszenia \r\nryzyka "
     "zawodowego do poziomu dopuszczalnego"},
};

// The captions' CR LF are line breaks of the label.
QString caption(const char *text)
{
    QString s = QString::fromUtf8(text);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s;
}

} // namespace

VelmorPageTable::VelmorPageTable(QWidget *parent) : QWidget(parent), m_geometry(this)
{
    setObjectName(QStringLiteral("VelmorPageTableBody"));
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("VelmorPageTableBodyPanel"));
    auto makePanel = [this](int row, int column, const QString &text, bool bold) {
        auto *panel = new QFrame(m_body);
        panel->setObjectName(QStringLiteral("VelmorPageTableBodyPanel%1%2").arg(row).arg(column));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setLineWidth(1);
        panel->setAutoFillBackground(true);
        auto *label = new QLabel(text, panel);
        label->setObjectName(QStringLiteral("VelmorPageTableBodyLabel%1%2").arg(row).arg(column));
        if (bold) {
            QFont f = label->font();
            f.setBold(true);
            label->setFont(f);
        }
        label->adjustSize();
        m_panels[row][column] = panel;
        m_labels[row][column] = label;
    };
    makePanel(0, 1, caption("Oszacowanie \r\nryzyka\r\nzawodowego"), true);
    makePanel(0, 2, caption("Dopuszczalność\r\nryzyka\r\nzawodowego"), true);
    makePanel(0, 3, caption("Niezbędne działania"), true);
    // Row k takes categoryTexts[k - 1]. Column 1 holds "[k]", and columns 2 to 4 hold estimate,
    // acceptability and actions.
    for (int k = 1; k <= 5; ++k) {
        const CategoryTexts &t = categoryTexts[k - 1];
        makePanel(k, 1, QStringLiteral("[%1]").arg(k), false);
        makePanel(k, 2, caption(t.Estimate), false);
        makePanel(k, 3, caption(t.Acceptability), false);
        makePanel(k, 4, caption(t.Actions), false);
        m_labels[k][1]->setAlignment(Qt::AlignCenter);
        m_labels[k][2]->setAlignment(Qt::AlignCenter);
        m_labels[k][3]->setAlignment(Qt::AlignCenter);
        // The actions keep their own line breaks, and wrap further where the page is narrow.
        m_labels[k][4]->setWordWrap(true);
    }
    for (int c = 1; c <= 3; ++c)
        m_labels[0][c]->setAlignment(Qt::AlignCenter);
    resize(592, 360);
    SetMode(0);
}

QFrame *VelmorPageTable::TablePanel(int row, int column) const
{
    // Rows 0 to 5 and columns 1 to 4 are accepted. Anything else gives nullptr, and PanelColour
    // then returns an invalid QColor.
    if (row < 0 || row > 5 || column < 1 || column > 4)
        return nullptr;
    return m_panels[row][column];
}

QLabel *VelmorPageTable::TableLabel(int row, int column) const
{
    if (row < 0 || row > 5 || column < 1 || column > 4)
        return nullptr;
    return m_labels[row][column];
}

QColor VelmorPageTable::PanelColour(int row, int column) const
{
    const QFrame *panel = TablePanel(row, column);
    return panel ? panel->palette().color(QPalette::Window) : QColor();
}

QColor VelmorPageTable::NormalColour() const
{
    // Mode 12 uses the palette's button colour; every other mode uses the base colour.
    return QPalette().color(m_mode == 12 ? QPalette::Button : QPalette::Base);
}

QColor VelmorPageTable::BlinkColour(qint32 category)
{
    // Categories 1 and 2 blink green, 3 yellow, and 4 and 5 red. Any other value gives an invalid
    // colour.
    switch (category) {
    case 1:
    case 2:
        return QColor(0, 255, 0);
    case 3:
        return QColor(255, 255, 0);
    case 4:
    case 5:
        return QColor(255, 0, 0);
    default:
        return QColor();
    }
}

void VelmorPageTable::paintPanel(QFrame *panel, const QColor &colour)
{
    if (!panel)
        return;
    QPalette pal = panel->palette();
    // Unchanged colours are skipped, so resetting the whole table on every tick or mode change
    // sets no palette.
    if (pal.color(QPalette::Window) == colour)
        return;
    pal.setColor(QPalette::Window, colour);
    panel->setPalette(pal);
}

void VelmorPageTable::SetMode(qint32 mode)
{
    m_mode = mode;
    ResetCategoryTable();
}

void VelmorPageTable::ResetCategoryTable()
{
    const QColor normal = NormalColour();
    for (auto &row : m_panels) {
        for (QFrame *panel : row)
            paintPanel(panel, normal);
    }
}

qint32 VelmorPageTable::ComputeSummaryCategory(qint32 highestEmployerCategory,
                                               qint32 unmetRequirements, bool announce)
{
    // The category is stored where TableTimerTimer reads it. The reset that follows keeps the
    // previous category's row from staying in its blink colour.
    const qint32 category = SummaryCategoryOf(highestEmployerCategory, unmetRequirements);
    vc().SummaryCategory = category;
    ResetCategoryTable();
    const QString message = SummaryCategoryMessage(category);
    // The message is shown only when announce is set, the message is non-empty and a hook is
    // installed.
    if (announce && !message.isEmpty() && SummaryInformationHook())
        SummaryInformationHook()(message, 0);
    return category;
}

void VelmorPageTable::TableTimerTimer(QTimer *timer)
{
    const qint32 c = vc().SummaryCategory;
    // Category 0, or any value outside 1 to 5, leaves the table as it is.
    if (c < 1 || c > 5)
        return;
    // The timer's interval follows the category and is changed only when it differs. A null timer
    // skips this step.
    if (timer && timer->interval() != CategoryBlinkInterval(c))
        timer->setInterval(CategoryBlinkInterval(c));
    // For category 4, say: a tick finds column 1 normal and paints it red; the next finds it red
    // and paints columns 1 to 4 normal, and so on.
    if (PanelColour(c, 1) == BlinkColour(c)) {
        const QColor normal = NormalColour();
        for (int column = 1; column <= 4; ++column)
            paintPanel(m_panels[c][column], normal);
    } else {
        paintPanel(m_panels[c][1], BlinkColour(c));
    }
}

void VelmorPageTable::LayoutPage()
{
    // The actions keep their own line breaks where the column holds their lines; where it is
    // narrower, the breaks would leave single words on lines of their own, so the text flows.
    const int actionsWidth = EditorLayout::TableActionsWidth(size());
    for (int k = 1; k <= 5; ++k) {
        QLabel *actions = m_labels[k][4];
        const QString text = caption(categoryTexts[k - 1].Actions);
        // Each line is measured trimmed, with the label's own font. If the widest line is 400
        // pixels and the column is 350, the breaks are dropped. Because each broken line ends in a
        // space, joining with an empty string leaves single spaces between the words.
        int widest = 0;
        for (const QString &line : text.split(QLatin1Char('\n')))
            widest = qMax(widest, actions->fontMetrics().horizontalAdvance(line.trimmed()));
        const QString shown =
            widest <= actionsWidth ? text : text.split(QLatin1Char('\n')).join(QString());
        if (actions->text() != shown) {
            actions->setText(shown);
            actions->resize(0, 0); // measured again at the column's width
        }
    }
    // The layout asks m_geometry how tall a named label wraps at a given width, so the action rows
    // can grow with their text.
    m_geometry.Apply(EditorLayout::TableLayout(
        size(), m_geometry.TextSizes(),
        [this](const QString &name, int width) { return m_geometry.WrappedHeight(name, width); }));
}

void VelmorPageTable::resizeEvent(QResizeEvent *event)
{
    // The base handler runs first so that LayoutPage sees the new size.
    QWidget::resizeEvent(event);
    LayoutPage();
}
