// The commands of the main window: their captions, hints and help contexts, the menus, tool
// bars and pop-up menus that show them, and the rules that enable them.
#include "VelmorMainCode.h"

#include "VelmorControlCode.h"
#include "VelmorHelp.h"
#include "VelmorIcons.h"

#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace
{

// Which pop-up menu, if any, carries a mirror item of a command.
enum class Popup { None, Tree, Person, Standard };

// One row per command. The order of the rows sets the order of the items in each menu, the
// grouping of the tree pop-up and the order of the first tool bar.
struct CommandInfo {
    MainCommand command;
    MainMenu menu;
    const char *caption;  // main menu item
    int helpContext;      // 0: none
    const char *toolHint; // "tool tip|status text"; empty: no hint
    const char *menuHint; // status text of the menu item; nullptr: the tool button's long hint
    Popup popup;
    // Read only when popup is not Popup::None.
    const char *popupCaption;
    bool separatorBefore; // in the main menu
    const char *picture;  // picture of the tool button (VelmorIcons::Picture)
};

// Every MainCommand except Count has exactly one row here, so info() always finds its row and
// every slot of actions gets filled. StatisticEstimate has help context 0 and empty hints, so its
// button and its menu item show no tooltip and no status text.
const CommandInfo Commands[] = {
    {MainCommand::ProgramConfig, MainMenu::Program, "Konfiguracja programu", 2211,
     "Konfiguracja programu|Umożliwia zmianę konfiguracji programu", nullptr, Popup::None, nullptr,
     false, "program-config"},
    {MainCommand::PrinterConfig, MainMenu::Program, "Konfiguracja drukarki", 2212,
     "Konfiguracja drukarki|Umożliwia zmianę konfiguracji drukarki", nullptr, Popup::None, nullptr,
     false, "printer-config"},
    {MainCommand::ExitProgram, MainMenu::Program, "Wyjście", 2213,
     "Wyjście|Kończy działanie programu", nullptr, Popup::None, nullptr, true, "program-exit"},

    {MainCommand::NewProject, MainMenu::Project, "Nowy", 2221, "Nowy projekt|Tworzy nowy projekt",
     nullptr, Popup::None, nullptr, false, "project-new"},
    {MainCommand::OpenProject, MainMenu::Project, "Otwórz", 2222,
     "Otwórz projekt|Otwiera już istniejący projekt", nullptr, Popup::None, nullptr, false,
     "project-open"},
    {MainCommand::CorectProject, MainMenu::Project, "Korekta", 2223,
     "Korekta projektu|Koryguje nazwę aktualnie otwartego projektu", nullptr, Popup::None, nullptr,
     false, "project-correct"},
    {MainCommand::SaveProject, MainMenu::Project, "Zapisz", 2224,
     "Zapisz projekt|Zapisuje aktualnie otwarty projekt", nullptr, Popup::None, nullptr, false,
     "project-save"},
    {MainCommand::CloseProject, MainMenu::Project, "Zamknij", 2225,
     "Zamknij projekt|Zamyka aktualnie otwarty projekt", nullptr, Popup::None, nullptr, false,
     "project-close"},

    {MainCommand::NewSection, MainMenu::Section, "Nowy", 2231,
     "Nowy dział|Tworzy nowy dział projektu", "Tworzy nowy dział", Popup::Tree, "Nowy dział", false,
     "section-new"},
    {MainCommand::CorectSection, MainMenu::Section, "Korekta", 2232,
     "Korekta działu|Koryguje nazwę działu", nullptr, Popup::Tree, "Korekta działu", false,
     "section-correct"},
    {MainCommand::ExpandSection, MainMenu::Section, "Rozwiń", 2233,
     "Rozwiń dział|Rozwija dział wraz z podległymi poddziałami, stanowiskami i ocenami", nullptr,
     Popup::Tree, "Rozwiń dział", false, "section-expand"},
    {MainCommand::CollapseSection, MainMenu::Section, "Zwiń", 2234,
     "Zwiń dział|Zwija dział wraz z podległymi poddziałami, stanowiskami i ocenami", nullptr,
     Popup::Tree, "Zwiń dział", false, "section-collapse"},
    {MainCommand::DeleteSection, MainMenu::Section, "Usuń", 2235, "Usuń dział|Usuwa dział", nullptr,
     Popup::Tree, "Usuń dział", false, "section-delete"},

    {MainCommand::NewPosition, MainMenu::Position, "Nowe", 2241,
     "Nowe stanowisko|Tworzy nowe stanowisko w dziale", "Tworzy nowe stanowisko", Popup::Tree,
     "Nowe stanowisko", false, "position-new"},
    {MainCommand::CorectPosition, MainMenu::Position, "Korekta", 2242,
     "Korekta stanowska|Koryguje nazwę stanowiska", nullptr, Popup::Tree, "Korekta stanowiska",
     false, "position-correct"},
    {MainCommand::DeletePosition, MainMenu::Position, "Usuń", 2243,
     "Usuń stanowisko|Usuwa stanowisko", nullptr, Popup::Tree, "Usuń stanowisko", false,
     "position-delete"},

    {MainCommand::NewPerson, MainMenu::Person, "Nowy", 2251,
     "Nowy pracownik|Tworzy nowego pracownika dla aktualnie otwartego projektu",
     "Tworzy nowego pracownika", Popup::Person, "Nowy pracownik", false, "person-new"},
    {MainCommand::CorectPerson, MainMenu::Person, "Korekta", 2252,
     "Korekta pracownika|Koryguje dane pracownika", "Koryguje imię i nazwisko pracownika",
     Popup::Person, "Korekta pracownika", false, "person-correct"},
    {MainCommand::DeletePerson, MainMenu::Person, "Usuń", 2253, "Usuń pracownika|Usuwa pracownika",
     nullptr, Popup::Person, "Usuń pracownika", false, "person-delete"},

    {MainCommand::NewStandard, MainMenu::Standard, "Nowy", 2262, "Nowy szablon|Tworzy nowy szablon",
     nullptr, Popup::Standard, "Nowy szablon", false, "standard-new"},
    {MainCommand::NewFromStandard, MainMenu::Standard, "Nowy od ...", 2263,
     "Nowy szablon od ...|Tworzy nowy szablon na podstawie aktualnie podświetlonego",
     "Tworzy nowy szablon na podstawie już istniejącego", Popup::Standard, "Nowy szablon od ...",
     false, "standard-new-from"},
    {MainCommand::ViewStandard, MainMenu::Standard, "Podgląd", 2264,
     "Podgląd szablonu|Wyświetla dane szablonu", nullptr, Popup::Standard, "Podgląd szablonu",
     false, "standard-view"},
    {MainCommand::CorectStandard, MainMenu::Standard, "Korekta", 2265,
     "Korekta szablonu|Koryguje dane szablonu", nullptr, Popup::Standard, "Korekta szablonu", false,
     "standard-correct"},
    {MainCommand::DeleteStandard, MainMenu::Standard, "Usuń", 2266, "Usuń szablon|Usuwa szablon",
     nullptr, Popup::Standard, "Usuń szablon", false, "standard-delete"},
    {MainCommand::PrintStandard, MainMenu::Standard, "Wydruk", 2267,
     "Drukuj szablon|Drukuje szablon", nullptr, Popup::Standard, "Drukuj szablon", false,
     "standard-print"},

    {MainCommand::NewEstimate, MainMenu::Estimate, "Nowa", 2271,
     "Nowa ocena|Tworzy nową ocenę ryzyka zawodowego na stanowisku pracy", nullptr, Popup::Tree,
     "Nowa ocena", false, "estimate-new"},
    {MainCommand::ViewEstimate, MainMenu::Estimate, "Podgląd", 2272,
     "Podgląd oceny|Wyświetla dane oceny ryzyka zawodowego na stanowisku pracy", nullptr,
     Popup::Tree, "Podgląd oceny", false, "estimate-view"},
    {MainCommand::CorectEstimate, MainMenu::Estimate, "Korekta", 2273,
     "Korekta oceny|Koryguje dane oceny ryzyka zawodowego na stanowisku pracy", nullptr,
     Popup::Tree, "Korekta oceny", false, "estimate-correct"},
    {MainCommand::DeleteEstimate, MainMenu::Estimate, "Usuń", 2274,
     "Usuń ocenę|Usuwa ocenę ryzyka zawodowego na stanowisku pracy", nullptr, Popup::Tree,
     "Usuń ocenę", false, "estimate-delete"},
    {MainCommand::PrintEstimate, MainMenu::Estimate, "Wydruk", 2275,
     "Wydruk oceny|Drukuje kompletną dokumentację oceny ryzyka zawodowego na stanowisku pracy",
     "Drukuje dokumentację oceny ryzyka zawodowego na stanowisku pracy", Popup::Tree,
     "Drukuj ocenę", true, "estimate-print"},
    {MainCommand::StatisticEstimate, MainMenu::Estimate, "Statystyka", 0, "", "", Popup::Tree,
     "Statystyka", true, "estimate-statistic"},

    {MainCommand::ContentHelp, MainMenu::Help, "Spis treści", 2281,
     "Spis treści pomocy|Uruchamia system pomocy programu i przechodzi do spisu treści", nullptr,
     Popup::None, nullptr, false, "help-contents"},
    {MainCommand::IndexHelp, MainMenu::Help, "Indeks", 2282,
     "Indeks pomocy|Uruchamia system pomocy programu i przechodzi do strony indeksu", nullptr,
     Popup::None, nullptr, false, "help-index"},
    {MainCommand::Internet, MainMenu::Help, "Internet", 2283,
     "Internet|Uruchamia przeglądarkę internetową i przechodzi na stronę producenta programu",
     nullptr, Popup::None, nullptr, true, "internet"},
    {MainCommand::Email, MainMenu::Help, "Poczta", 2284,
     "Poczta elektronicza|Uruchamia program pocztowy wraz z rozpoczętą wiadomością do producenta "
     "programu",
     nullptr, Popup::None, nullptr, false, "email"},
    {MainCommand::About, MainMenu::Help, "O programie", 2285,
     "Informacje o programie|Wyświetla okienko z informacjami o programie, autorze, producencie, "
     "prawach autorskich ...",
     nullptr, Popup::None, nullptr, true, "about"},
    {MainCommand::History, MainMenu::Help, "Historia", 2286,
     "Historia programu|Wyświetla okienko informacyjne z historią zmian w programie", nullptr,
     Popup::None, nullptr, false, "history"},
};

// One entry per main-menu title, with the status text and help context of the title's action.
struct MenuInfo {
    MainMenu menu;
    const char *caption;
    int helpContext;
    const char *hint;
};

// The order here is the order of the menu bar; it follows the MainMenu enum.
const MenuInfo Menus[] = {
    {MainMenu::Program, "Program", 2210,
     "Konfiguracja programu, konfiguracja drukarki, zakończenie pracy programu"},
    {MainMenu::Project, "Projekt", 2220, "Operacje na projektach"},
    {MainMenu::Section, "Dział", 2230, "Operacje na działach"},
    {MainMenu::Position, "Stanowisko", 2240, "Operacje na stanowiskach"},
    {MainMenu::Person, "Pracownik", 2250, "Operacje na pracownikach"},
    {MainMenu::Standard, "Szablon", 2260, "Operacje na szablonach"},
    {MainMenu::Estimate, "Ocena", 2270, "Operacje na ocenach"},
    {MainMenu::Help, "Pomoc", 2280, "System pomocy, kontakt z producentem, informacje o programie"},
};

const CommandInfo &info(MainCommand c)
{
    // Linear search over the table; called only for the few commands of the second tool bar.
    for (const CommandInfo &i : Commands)
        if (i.command == c)
            return i;
    // Reached only for Count or a value outside the enum, since every real command has a row.
    Q_UNREACHABLE();
}

QString shortHint(const char *hint)
{
    // Text before the first '|'; a hint without '|' is returned whole. "Nowy projekt|Tworzy nowy
    // projekt" gives "Nowy projekt".
    return QString::fromUtf8(hint).section(QLatin1Char('|'), 0, 0);
}

QString longHint(const char *hint)
{
    // Everything after the first '|', so any later '|' stays in the text. A hint without '|' gives
    // an empty string.
    return QString::fromUtf8(hint).section(QLatin1Char('|'), 1);
}

} // namespace

// A pure function of the inputs, so UpdateMainUi can call it for every command on each change. For
// example, with a section selected, NewSection, CorectSection, DeleteSection, NewPosition,
// ExpandSection and CollapseSection are on, while CorectPosition and the estimate commands are
// off.
bool CommandEnabled(MainCommand c, const MainUiInputs &in)
{
    switch (c) {
    case MainCommand::CorectProject:
    case MainCommand::CloseProject:
    case MainCommand::NewPerson:
    case MainCommand::StatisticEstimate:
        return in.projectOpen;
    case MainCommand::SaveProject:
        return in.projectOpen && in.projectModified;
    case MainCommand::NewSection:
        // Off only while a workstation or an estimate is selected. With no node selected it stays
        // on in an open project.
        return in.projectOpen && !in.positionSelected && !in.estimateSelected;
    case MainCommand::CorectSection:
    case MainCommand::DeleteSection:
    case MainCommand::NewPosition:
        return in.projectOpen && in.sectionSelected;
    case MainCommand::ExpandSection:
    case MainCommand::CollapseSection:
        // A selected workstation also allows expanding and collapsing.
        return in.projectOpen && (in.sectionSelected || in.positionSelected);
    case MainCommand::CorectPosition:
    case MainCommand::DeletePosition:
        return in.projectOpen && in.positionSelected;
    case MainCommand::CorectPerson:
    case MainCommand::DeletePerson:
        return in.projectOpen && in.personsListed;
    case MainCommand::NewFromStandard:
    case MainCommand::ViewStandard:
    case MainCommand::CorectStandard:
    case MainCommand::DeleteStandard:
    case MainCommand::PrintStandard:
        return in.standardSelected;
    case MainCommand::NewEstimate:
        // Looks only at the selection, not at projectOpen.
        return in.positionSelected;
    case MainCommand::ViewEstimate:
    case MainCommand::CorectEstimate:
    case MainCommand::DeleteEstimate:
    case MainCommand::PrintEstimate:
        return in.estimateSelected;
    // The program and help commands, NewProject, OpenProject and NewStandard are always on.
    default:
        return true;
    }
}

// Independent of CommandEnabled: an enabled menu can still hold disabled items. For example, the
// Position menu opens with a section selected, but its correct and delete items stay off.
bool MenuEnabled(MainMenu m, const MainUiInputs &in)
{
    switch (m) {
    case MainMenu::Section:
    case MainMenu::Person:
        return in.projectOpen;
    case MainMenu::Position:
        return in.projectOpen && (in.sectionSelected || in.positionSelected);
    case MainMenu::Estimate:
        return in.positionSelected || in.estimateSelected;
    // Program, Project, Standard and Help are always on.
    default:
        return true;
    }
}

void TVelmorMainForm::buildCommands()
{
    QMenuBar *bar = menuBar();
    for (const MenuInfo &m : Menus) {
        QMenu *menu = bar->addMenu(QString::fromUtf8(m.caption));
        menu->menuAction()->setStatusTip(QString::fromUtf8(m.hint));
        // The help context is kept as a dynamic property on the title's action, the same property
        // name the commands use.
        menu->menuAction()->setProperty("velmorHelpContext", m.helpContext);
        // The menu items do not show the actions' tooltips, which hold only the short hint.
        menu->setToolTipsVisible(false);
        VelmorHelp::WatchMenu(menu);
        menus[size_t(m.menu)] = menu;
    }

    ProjectTreeViewPopupMenu = new QMenu(this);
    PersonPopupMenu = new QMenu(this);
    StandardPopupMenu = new QMenu(this);
    // The main-menu group of the last item added to the tree pop-up. When the group changes, a
    // separator is added first: between DeleteSection and NewPosition, and again before
    // NewEstimate. The first item, NewSection, gets none, because the pop-up is still empty.
    MainMenu lastTreeGroup = MainMenu::Section;

    for (const CommandInfo &c : Commands) {
        auto *a = new QAction(QString::fromUtf8(c.caption), this);
        a->setIcon(VelmorIcons::Picture(QLatin1String(c.picture)));
        // Pictures appear on the tool buttons only, not beside the menu items.
        a->setIconVisibleInMenu(false);
        a->setToolTip(shortHint(c.toolHint));
        // A menuHint, even an empty one, overrides the long part of toolHint. Only nullptr falls
        // back to the long part.
        a->setStatusTip(c.menuHint ? QString::fromUtf8(c.menuHint) : longHint(c.toolHint));
        a->setProperty("velmorHelpContext", c.helpContext);
        // Indexed by the command's value, which is what action() reads.
        actions[size_t(c.command)] = a;

        QMenu *menu = menus[size_t(c.menu)];
        if (c.separatorBefore)
            menu->addSeparator();
        menu->addAction(a);

        if (c.popup != Popup::None) {
            QMenu *popup = c.popup == Popup::Tree     ? ProjectTreeViewPopupMenu
                           : c.popup == Popup::Person ? PersonPopupMenu
                                                      : StandardPopupMenu;
            if (popup == ProjectTreeViewPopupMenu) {
                if (c.menu != lastTreeGroup && !popup->isEmpty())
                    popup->addSeparator();
                lastTreeGroup = c.menu;
            }
            // The pop-up item has a caption of its own but follows the command's enabled state.
            auto *item = popup->addAction(QString::fromUtf8(c.popupCaption));
            // The item copies the state once now, then again on each QAction::changed of the
            // command, which fires when its enabled state changes. The connection uses item as
            // context, so it ends when the item is destroyed.
            item->setEnabled(a->isEnabled());
            connect(a, &QAction::changed, item, [a, item] { item->setEnabled(a->isEnabled()); });
            // Triggering the mirror item triggers the command's action, so handlers connect to the
            // command's action only.
            connect(item, &QAction::triggered, a, &QAction::trigger);
        }
    }

    VelmorToolBar1 = addToolBar(QStringLiteral("VelmorToolBar1"));
    VelmorToolBar2 = addToolBar(QStringLiteral("VelmorToolBar2"));
    for (QToolBar *t : {VelmorToolBar1, VelmorToolBar2}) {
        t->setMovable(false);
        t->setFloatable(false);
        t->setIconSize(QSize(16, 16));
        // No context menu is shown for the bars, so the user cannot hide them.
        t->setContextMenuPolicy(Qt::PreventContextMenu);
    }
    // Puts the second bar on its own row below the first.
    insertToolBarBreak(VelmorToolBar2);

    // A tool button has a hint of its own, whose status text may differ from the menu item's
    // and which may be empty. The button copies the action's texts whenever the action changes
    // (enabled or disabled), so its own are put back each time.
    auto addTool = [](QToolBar *bar, QAction *a, const char *hint) {
        bar->addAction(a);
        QWidget *button = bar->widgetForAction(a);
        // Without a button widget, the bar shows the action's own hints.
        if (!button)
            return;
        const QString toolTip = shortHint(hint);
        const QString statusText = longHint(hint);
        auto keepHint = [button, toolTip, statusText] {
            if (button->toolTip() != toolTip)
                button->setToolTip(toolTip);
            if (button->statusTip() != statusText)
                button->setStatusTip(statusText);
        };
        // Sets the button's own texts once now, then again each time the action changes. Each text
        // is set only when it differs.
        keepHint();
        QObject::connect(a, &QAction::changed, button, keepHint);
    };
    // Starts at Project, so no separator comes before the first project button. Each later group
    // (Section, Position, Person, Standard, Estimate) is preceded by one.
    MainMenu group = MainMenu::Project;
    for (const CommandInfo &c : Commands) {
        if (c.menu == MainMenu::Program || c.menu == MainMenu::Help)
            continue;
        if (c.menu != group)
            VelmorToolBar1->addSeparator();
        group = c.menu;
        addTool(VelmorToolBar1, action(c.command), c.toolHint);
    }
    for (MainCommand c :
         {MainCommand::ExitProgram, MainCommand::ProgramConfig, MainCommand::PrinterConfig})
        addTool(VelmorToolBar2, action(c), info(c).toolHint);
    // The blank buttons only take room between the program and the help groups.
    for (int i = 0; i < 21; ++i) {
        auto *blank = new QToolButton(VelmorToolBar2);
        blank->setEnabled(false);
        blank->setAutoRaise(true);
        blank->setFixedSize(16, 22);
        VelmorToolBar2->addWidget(blank);
    }
    for (MainCommand c : {MainCommand::ContentHelp, MainCommand::IndexHelp, MainCommand::Internet,
                          MainCommand::Email, MainCommand::About, MainCommand::History})
        addTool(VelmorToolBar2, action(c), info(c).toolHint);

    // Only the program and help commands get a handler here.
    connectCommand(MainCommand::ProgramConfig, &TVelmorMainForm::ProgramConfigSubMenuClick);
    connectCommand(MainCommand::PrinterConfig, &TVelmorMainForm::PrinterConfigSubMenuClick);
    connectCommand(MainCommand::ExitProgram, &TVelmorMainForm::ExitProgramSubMenuClick);
    connectCommand(MainCommand::ContentHelp, &TVelmorMainForm::ContentHelpSubMenuClick);
    connectCommand(MainCommand::IndexHelp, &TVelmorMainForm::IndexHelpSubMenuClick);
    connectCommand(MainCommand::Internet, &TVelmorMainForm::InternetSubMenuClick);
    connectCommand(MainCommand::Email, &TVelmorMainForm::EmailSubMenuClick);
    connectCommand(MainCommand::About, &TVelmorMainForm::AboutSubMenuClick);
    connectCommand(MainCommand::History, &TVelmorMainForm::HistorySubMenuClick);
}

void TVelmorMainForm::connectCommand(MainCommand command, void (TVelmorMainForm::*handler)())
{
    // triggered(bool) connects to a handler that takes no argument; Qt drops the unused argument.
    connect(action(command), &QAction::triggered, this, handler);
}

MainUiInputs TVelmorMainForm::CurrentUiInputs() const
{
    // A snapshot of the window's state, taken again on every update, so the rules never see stale
    // flags.
    MainUiInputs in;
    const QTreeWidgetItem *node = SelectedNode();
    in.projectOpen = vc().ProjectOpenExists;
    in.projectModified = vc().ProjectModified;
    in.sectionSelected = IsKind(node, nkSection);
    in.positionSelected = IsKind(node, nkPosition);
    in.estimateSelected = IsKind(node, nkEstimate);
    in.personsListed = PersonComboBox->count() > 0;
    // standardSelected needs a current entry, while standardsListed only needs a non-empty list.
    in.standardSelected = StandardComboBox->currentIndex() != -1;
    in.standardsListed = StandardComboBox->count() > 0;
    return in;
}

void TVelmorMainForm::UpdateMainUi()
{
    const MainUiInputs in = CurrentUiInputs();
    for (const MenuInfo &m : Menus)
        menu(m.menu)->menuAction()->setEnabled(MenuEnabled(m.menu, in));
    for (const CommandInfo &c : Commands)
        action(c.command)->setEnabled(CommandEnabled(c.command, in));
    StandardComboBox->setEnabled(in.standardsListed);
    // The employee list and the tree are usable only while a project is open.
    PersonComboBox->setEnabled(in.projectOpen);
    ProjectTreeView->setEnabled(in.projectOpen);
}

void TVelmorMainForm::LockMainUi()
{
    // Everything is disabled except the Person menu and its commands. The employee list keeps its
    // state, and nothing here re-enables anything; the next UpdateMainUi sets every state from the
    // rules again.
    for (const MenuInfo &m : Menus)
        if (m.menu != MainMenu::Person)
            menu(m.menu)->menuAction()->setEnabled(false);
    for (const CommandInfo &c : Commands)
        if (c.menu != MainMenu::Person)
            action(c.command)->setEnabled(false);
    StandardComboBox->setEnabled(false);
    ProjectTreeView->setEnabled(false);
}
