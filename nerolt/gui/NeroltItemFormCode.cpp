/*
 * Builds the shared item window and fills it from nt().ConfigTokens each time it is shown.
 * FormShow reads stem + "-COUNT=" through DescriptorCount, fills the list with each stem +
 * "-TITLEk=" value and selects the first item, then loads its description and sets the links;
 * subclasses repeat the last two steps on later choices. Every per-item key is stem + suffix +
 * item number + "=". For example, the second "$CATALOG" item's file key is "$CATALOG-FILE2=". The
 * free functions open an item's document on the desktop and colour a drop-down list.
 */
#include "NeroltItemFormCode.h"

#include "NeroltCheckCode.h"
#include "NeroltLink.h"
#include "NeroltLook.h"
#include "NeroltOrderData.h"
#include "NeroltStartupCode.h"
#include "NeroltTypeCode.h"
#include "NeroltUpdateCode.h"
#include "RtfDocument.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QUrl>

TNeroltItemForm::TNeroltItemForm(const QString &caption, const QString &helpText,
                                 const QString &stem, const QString &name, QWidget *parent)
    : TNeroltForm(caption, NeroltLook::LargeWidth, NeroltLook::LargeHeight, parent),
      m_helpText(helpText), m_stem(stem)
{
    // Widget names derive from name, e.g. "NeroltCatalog" gives "NeroltCatalogSelect".
    setObjectName(name + QStringLiteral("Form"));
    m_help = addHeaderMemo(this, 395, name + QStringLiteral("Help"));

    m_label = new QLabel(QStringLiteral("Wybierz"), this);
    m_label->setObjectName(name + QStringLiteral("Label"));
    m_label->move(8, 75);
    m_label->adjustSize();

    m_select = new QComboBox(this);
    m_select->setObjectName(name + QStringLiteral("Select"));
    m_select->setEditable(false);
    m_select->setGeometry(70, 72, 395, 21);

    // The description comes from the server: shown read-only, and nothing it names is loaded.
    m_text = new QTextEdit(this);
    m_text->setObjectName(name + QStringLiteral("Text"));
    m_text->setDocument(new RtfTextDocument(m_text));
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setGeometry(8, 99, 457, 142);
    NeroltLook::addLine(this, 8, 247, 457, 2);

    m_view = addLink(QStringLiteral("Note"), QStringLiteral("Zobacz"), 292, 255);
    m_view->setObjectName(name + QStringLiteral("View"));
    m_close = addLink(QStringLiteral("Cancel"), QStringLiteral("Zamknij"), 384, 255);
    m_close->setObjectName(name + QStringLiteral("Close"));

    // Tab runs from the guidance memo to the list, then to the viewer.
    setTabOrder(m_help, m_select);
    setTabOrder(m_select, m_text);
}

int TNeroltItemForm::SelectedItem() const
{
    // currentIndex is -1 for an empty list or no selection, which gives 0.
    return m_select->currentIndex() + 1;
}

QString TNeroltItemForm::ItemValue(const QString &suffix) const
{
    return GetTokenValue(nt().ConfigTokens,
                         m_stem + suffix + QString::number(SelectedItem()) + QLatin1Char('='));
}

void TNeroltItemForm::FormShow()
{
    nt().WindowResult = wrClosed;
    NeroltLook::applyTextColors(m_help);
    ApplyListColors(m_select);
    NeroltLook::applyTextColors(m_text);
    m_help->setPlainText(m_helpText);

    // Filling and selecting here are not choices of the user.
    const QSignalBlocker blocker(m_select);
    m_select->clear();
    const int count =
        DescriptorCount(GetTokenValue(nt().ConfigTokens, m_stem + QStringLiteral("-COUNT=")));
    QStringList titles;
    titles.reserve(count);
    for (int k = 1; k <= count; ++k)
        titles += GetTokenValue(nt().ConfigTokens, m_stem + QStringLiteral("-TITLE") +
                                                       QString::number(k) + QLatin1Char('='));
    m_select->addItems(titles);
    // With a count of 0, the index is -1, so SelectedItem gives 0, the viewer empties and "Zobacz"
    // stays disabled.
    m_select->setCurrentIndex(count > 0 ? 0 : -1);

    // These are direct calls, so they run even though the signal blocker is still in scope.
    LoadItemText();
    ResetLinkStyles();
    RefreshItemLinks();
}

void TNeroltItemForm::LoadItemText()
{
    // With no item selected, an empty string is shown instead of looking up a key numbered 0.
    ShowDownloadedDescription(m_text,
                              SelectedItem() == 0 ? QString() : ItemValue(QStringLiteral("-INFO")));
}

void TNeroltItemForm::RefreshItemLinks()
{
    // Needs both a selection and a file name that IsViewableDocument accepts for the product data
    // folder.
    m_view->setLinkEnabled(SelectedItem() > 0 &&
                           IsViewableDocument(ProductDataFolder(), ItemValue("-FILE")));
}

void TNeroltItemForm::ViewItemDocument()
{
    // A disabled link already ignores clicks; this guard also stops direct calls.
    if (!m_view->isLinkEnabled())
        return;
    // Tested again: the file may have changed since the link was set.
    if (SelectedItem() > 0)
        OpenItemDocument(ItemValue(QStringLiteral("-FILE")));
}

void TNeroltItemForm::CloseWindow()
{
    if (!m_close->isLinkEnabled())
        return;
    // The result is set to wrClosed again, overriding anything set since the window was shown.
    nt().WindowResult = wrClosed;
    close();
}

bool OpenItemDocument(const QString &name)
{
    const QString folder = ProductDataFolder();
    if (!IsViewableDocument(folder, name))
        return false;
    // Folder and name are joined directly; absoluteFilePath turns the result into the absolute
    // path that the file URL needs.
    return QDesktopServices::openUrl(
        QUrl::fromLocalFile(QFileInfo(folder + name).absoluteFilePath()));
}

void ApplyListColors(QComboBox *list)
{
    NeroltLook::applyTextColors(list);
    QPalette palette = list->palette();
    // The Button roles colour the closed box; the popup view gets the text colours separately.
    palette.setColor(QPalette::Button, NeroltLook::MemoColor);
    palette.setColor(QPalette::ButtonText, NeroltLook::TextColor);
    list->setPalette(palette);
    NeroltLook::applyTextColors(list->view());
}
