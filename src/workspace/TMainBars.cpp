/*
 * Builds the main window's commands, its menu bar and tool bar, and the pop-up menus of its grids.
 * createCommands makes one QAction for each entry of mainCommands() and files it by object name in
 * actions_. Every later lookup (action, clientAction, makePopup) reads that map, so the commands
 * must exist before they are connected, placed on bars or put in menus. rebuildBars turns the
 * stored layouts_ into menus and tool buttons; a command keeps its own action unless the bar shows
 * a different caption, and then a client action mirrors it. Pop-up items are shared by name
 * through popupItems_, and menus are found by grid name in gridPopups_.
 */
#include "workspace/TMain.h"

#include "core/mainwindow/CommandIds.h"
#include "core/settings/Settings.h"
#include "platform/dataui/TvornGrid.h"
#include "workspace/CommandTable.h"
#include "workspace/CustomizeBarsDialog.h"
#include "workspace/WorkAreas.h"
#include "platform/ui/GuardedSlot.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QWhatsThis>

namespace quarvo::workspace {

namespace {

// Copies what a client of an action shows from the action itself.
void mirror(const QAction* from, QAction* to)
{
    // Text and shortcut are not copied, so a client keeps the caption its bar gave it and the
    // accelerator key rebuildBars may give it.
    to->setEnabled(from->isEnabled());
    to->setVisible(from->isVisible());
    to->setCheckable(from->isCheckable());
    to->setChecked(from->isChecked());
    to->setStatusTip(from->statusTip());
}

}  // namespace

// Each command is parented by the window and carries its category as its data, so it outlives any
// menu or bar that shows it.
void TMain::createCommands()
{
    for (const CommandInfo& info : mainCommands()) {
        auto* command = new QAction(QString::fromUtf8(info.caption), this);
        const QString name = QString::fromLatin1(info.name);
        command->setObjectName(name);
        command->setData(QString::fromLatin1(info.category));
        command->setCheckable(info.checkable);
        command->setEnabled(info.enabled);
        // Only a non-empty shortcut text is parsed into a key sequence.
        if (*info.shortcut)
            command->setShortcut(QKeySequence(QString::fromLatin1(info.shortcut)));
        // Without a hint the status tip is the caption without its accelerator marks, e.g. "&Save"
        // gives "Save".
        command->setStatusTip(*info.hint ? QString::fromUtf8(info.hint) : command->text().remove(QLatin1Char('&')));
        addAction(command);  // shortcuts work wherever the window has the focus
        actions_.insert(name, command);
    }
}

void TMain::connectCommands()
{
    // Looks the command up by name and runs the handler, wrapped by ui::guarded, each time the
    // command is triggered.
    const auto on = [this](const char* name, auto handler) {
        connect(action(QString::fromLatin1(name)), &QAction::triggered, this, ui::guarded(handler));
    };
    on(cmd::acSave, [this] { BtnSaveAsClick(); });
    on(cmd::acCancelUpdates, [this] { acCancelUpdatesExecute(); });
    on(cmd::acFileExit, [this] { acFileExitExecute(); });
    on(cmd::acOpenPreferences, [this] { Preferences1Execute(); });
    on(cmd::acCustomizeActionBars, [this] { customizeBars(); });
    on(cmd::acInventory, [this] { acInventoryExecute(); });
    on(cmd::acAdministration, [this] { acAdministrationExecute(); });
    on(cmd::acProducts, [this] { acProductsExecute(); });
    on(cmd::acEstimates, [this] { acEstimatesExecute(); });
    on(cmd::acSales, [this] { acSalesExecute(); });
    on(cmd::acViewSchedule, [this] { acViewScheduleExecute(); });
    on(cmd::WhatsThis, [] { QWhatsThis::enterWhatsThisMode(); });
    connectOpenerCommands();
}

QAction* TMain::action(const QString& name) const
{
    // An unknown name gives null, which clientAction tests for before using it.
    return actions_.value(name);
}

QAction* TMain::popupItem(const QString& name) const
{
    return popupItems_.value(name);
}

QMenu* TMain::gridPopup(const QString& gridName) const
{
    return gridPopups_.value(gridName);
}

// ------------------------------------------------------------------------------------ bars

QAction* TMain::clientAction(const BarItem& item, QObject* parent)
{
    // An item naming a command that does not exist gives null, and fillMenu and rebuildBars then
    // leave it out.
    QAction* target = action(item.action);
    if (!target)
        return nullptr;
    // Under its own caption the command's action itself is placed, so one QAction can sit in
    // several menus and on the tool bar at once.
    if (item.title.isEmpty() || item.title == target->text())
        return target;
    // The bar shows its own caption for the command: a stand-in that follows the command.
    auto* client = new QAction(item.title, parent);
    // The client carries the command's name, so a lookup by object name finds it under either
    // action.
    client->setObjectName(item.action);
    mirror(target, client);
    // Triggering the client triggers the command, so the handlers connected to the command run;
    // for a checkable command the command's checked state toggles, and its changed signal then
    // mirrors that back into the client.
    connect(client, &QAction::triggered, target, &QAction::trigger);
    // The client is the context of this connection, so the mirroring ends when the client is
    // deleted with its menu or tool bar.
    connect(target, &QAction::changed, client, [target, client] { mirror(target, client); });
    return client;
}

// Recurses into sub-menus, which addMenu creates as children of the current menu; each client is
// parented by the menu it is placed in, so it is deleted along with that menu.
void TMain::fillMenu(QMenu* menu, const QList<BarItem>& items)
{
    for (const BarItem& item : items) {
        if (item.isSeparator())
            menu->addSeparator();
        else if (item.isMenu())
            fillMenu(menu->addMenu(item.title), item.items);
        else if (QAction* client = clientAction(item, menu))
            menu->addAction(client);
    }
}

// The first call creates the tool bar and always builds; a later call builds only after
// applyBarLayouts has cleared the "barsBuilt" flag.
void TMain::rebuildBars()
{
    // The bars are built anew only when their layout changed since the last build.
    if (!ActionToolBar1) {
        ActionToolBar1 = addToolBar(QStringLiteral("ActionToolBar1"));
        ActionToolBar1->setObjectName(QStringLiteral("ActionToolBar1"));
        ActionToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
        ActionToolBar1->setContextMenuPolicy(Qt::CustomContextMenu);
        // The window's own pop-up menu serves the tool bar too.
        connect(ActionToolBar1, &QWidget::customContextMenuRequested, this, ui::guarded([this](const QPoint& at) {
            // The pop-up is looked up when the menu is requested, not here, so the bar works even
            // though buildPopupMenus has not run yet.
            if (QMenu* popup = gridPopup(QStringLiteral("PopupActionBarEx1")))
                popup->popup(ActionToolBar1->mapToGlobal(at));
        }));
        menuBar()->setObjectName(QStringLiteral("ActionMainMenuBar1"));
    } else if (property("barsBuilt").toBool()) {
        return;
    }
    // deleteLater keeps the old menus alive until control returns to the event loop, so a rebuild
    // started from one of their own items does not destroy the menu it is running in.
    for (QMenu* old : menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        old->deleteLater();
    menuBar()->clear();
    // Only clients parented by the tool bar are deleted; command actions owned by the window are
    // merely removed by clear() and survive.
    for (QAction* old : ActionToolBar1->actions())
        if (old->parent() == ActionToolBar1)
            old->deleteLater();
    ActionToolBar1->clear();

    // The accelerators of the menu bar's menus come first.
    QList<QKeySequence> takenKeys;
    // A first pass collects the mnemonics of every top-level menu, e.g. "&File" gives Alt+F, so
    // they win over tool buttons whatever order the layouts come in.
    for (const BarLayout& layout : layouts_)
        if (layout.bar == QLatin1String("ActionMainMenuBar1"))
            for (const BarItem& item : layout.items)
                if (item.isMenu())
                    takenKeys.append(QKeySequence::mnemonic(item.title));
    // The second pass builds in the order of layouts_; a layout for any other bar name is ignored.
    for (const BarLayout& layout : layouts_) {
        if (layout.bar == QLatin1String("ActionMainMenuBar1")) {
            for (const BarItem& item : layout.items) {
                // At the menu bar's top level only menus are built; a separator or a plain command
                // there is skipped.
                if (!item.isMenu())
                    continue;
                auto* menu = new QMenu(item.title, menuBar());
                fillMenu(menu, item.items);
                menuBar()->addMenu(menu);
            }
        } else if (layout.bar == QLatin1String("ActionToolBar1")) {
            for (const BarItem& item : layout.items) {
                if (item.isSeparator()) {
                    ActionToolBar1->addSeparator();
                } else if (QAction* client = clientAction(item, ActionToolBar1)) {
                    ActionToolBar1->addAction(client);
                    // A tool button shows its caption without the accelerator; the key works
                    // all the same, unless a menu of the menu bar already answers it.
                    const QKeySequence key = QKeySequence::mnemonic(item.title);
                    // Only a client gets the key, since a command shown under its own caption
                    // keeps its own shortcut. The key is still counted as taken, so the first
                    // button with a given mnemonic wins: with "&Print" and then "&Preview", only
                    // the first gets Alt+P.
                    if (client != action(item.action) && !key.isEmpty() && !takenKeys.contains(key))
                        client->setShortcut(key);
                    takenKeys.append(key);
                }
            }
        }
    }
    // Marks the bars as built, so the next call returns at once unless the layouts change.
    setProperty("barsBuilt", true);
}

QList<BarLayout> TMain::barLayouts() const
{
    return layouts_;
}

void TMain::applyBarLayouts(const QList<BarLayout>& layouts)
{
    layouts_ = layouts;
    // Clearing the flag forces rebuildBars to build again.
    setProperty("barsBuilt", false);
    rebuildBars();
}

QString TMain::layoutPath() const
{
    return layoutFilePath(core::SessionDir, core::ProgramDir);
}

void TMain::customizeBars()
{
    // Only the tool bar's layout is edited; if several layouts carry that name, the last one's
    // items are shown, yet every one of them is replaced by the result.
    QList<BarItem> toolItems;
    for (const BarLayout& layout : layouts_)
        if (layout.bar == QLatin1String("ActionToolBar1"))
            toolItems = layout.items;
    QList<QAction*> commands;
    for (const CommandInfo& info : mainCommands())
        commands.append(action(QString::fromLatin1(info.name)));
    CustomizeBarsDialog dialog(commands, toolItems, this);
    // A cancelled dialog leaves the layouts and the bars untouched.
    if (dialog.exec() != QDialog::Accepted)
        return;
    QList<BarLayout> changed = layouts_;
    bool found = false;
    for (BarLayout& layout : changed)
        if (layout.bar == QLatin1String("ActionToolBar1")) {
            layout.items = dialog.toolBarItems();
            found = true;
        }
    // With no tool bar layout yet, one is appended, and rebuildBars then builds the tool bar from
    // it.
    if (!found)
        changed.append({QStringLiteral("ActionToolBar1"), dialog.toolBarItems()});
    applyBarLayouts(changed);
}

// ------------------------------------------------------------------------------ pop-up menus

QMenu* TMain::makePopup(const QString& name, const QStringList& entries)
{
    // An entry is "-" for a separator, a name starting with "ac" and containing no '|' for a
    // window command, "Name|Caption>…" for a sub-menu, and otherwise "Name|Caption" with an
    // optional third part as status tip. Every menu ends with the customize and save commands.
    auto* menu = new QMenu(this);
    menu->setObjectName(name);
    const auto ownItem = [this](const QString& spec, QObject* parent) {
        const QStringList parts = spec.split(QLatin1Char('|'));
        // Items are shared by name: a name already registered returns the existing action and
        // ignores the caption and tip given here. Each new item is parented by the window, not by
        // the menu.
        QAction* item = popupItems_.value(parts[0]);
        if (item)
            return item;
        item = new QAction(parts.value(1), parent);
        item->setObjectName(parts[0]);
        if (parts.size() > 2)
            item->setStatusTip(parts[2]);
        // A name starting with "Filter", e.g. "FilteronPartial1", makes a checkable item.
        if (parts[0].startsWith(QLatin1String("Filter")))
            item->setCheckable(true);
        popupItems_.insert(parts[0], item);
        return item;
    };
    for (const QString& entry : entries) {
        if (entry == QLatin1String("-")) {
            menu->addSeparator();
        } else if (entry.startsWith(QLatin1String("ac")) && !entry.contains(QLatin1Char('|'))) {
            menu->addAction(action(entry));
        } else if (entry.contains(QLatin1Char('>'))) {
            // An item with a sub-menu: "Name|Caption>Sub1|Caption1;Sub2|Caption2".
            const QString head = entry.section(QLatin1Char('>'), 0, 0);
            // For "ClearStatus1|Clear Status>ClearComplete1|Clear Complete;ClearOutward1|Clear
            // Outward" the head is "ClearStatus1|Clear Status", so the sub-menu is captioned
            // "Clear Status", its menu action is named "ClearStatus1", and the two children split
            // on ';' become its own items.
            QMenu* sub = menu->addMenu(head.section(QLatin1Char('|'), 1));
            sub->menuAction()->setObjectName(head.section(QLatin1Char('|'), 0, 0));
            for (const QString& child : entry.section(QLatin1Char('>'), 1).split(QLatin1Char(';')))
                sub->addAction(ownItem(child, this));
        } else {
            menu->addAction(ownItem(entry, this));
        }
    }
    menu->addAction(action(cmd::acCustomizeActionBars));
    menu->addAction(action(cmd::acSave));
    return menu;
}

void TMain::attachPopup(dataui::TvornGrid* grid, QMenu* menu)
{
    // The menu is filed under the grid's object name, so the grid must already be named, as
    // areaGrid does. A menu shared by several grids is filed once for each of them.
    gridPopups_.insert(grid->objectName(), menu);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point arrives in the viewport's coordinates, as for any scroll area, so it is mapped
    // from the viewport and not from the grid.
    connect(grid, &QWidget::customContextMenuRequested, menu,
            ui::guarded([grid, menu](const QPoint& at) { menu->popup(grid->viewport()->mapToGlobal(at)); }));
}

// Every grid named below must already be built, and the commands created, before this runs.
void TMain::buildPopupMenus()
{
    const QString sep = QStringLiteral("-");
    QMenu* blocks = makePopup(QStringLiteral("PopupBlocks"), {
        QStringLiteral("MenuItem7|Toggle Active/Inactive"), sep, cmd::acGangWireSawLog,
        cmd::acGangWireSawItems, sep, QStringLiteral("FilteronPartial1|Filter on Partial"),
        QStringLiteral("FilteronAudit1|Filter on Audit"),
        QStringLiteral("FilteronOutstanding1|Filter on Outstanding|Filter on outstanding audit blocks"),
        QStringLiteral("FilterFinalNoTag1|Filter Final/No Tag"), QStringLiteral("ShowBlockPosition1|Show Block Position"),
        cmd::acOpenPreferences, cmd::acItemAudit,
        QStringLiteral("MarkTagReceived1|Mark Tag Retrieved"), sep,
        QStringLiteral("ToggleBlockLogActive1|Toggle Block Log Active")});
    attachPopup(vornGrid18, blocks);
    attachPopup(vornGrid17, makePopup(QStringLiteral("PopupSlabs"), {
        QStringLiteral("MenuItem24|Toggle Active/Inactive"), sep, cmd::acBridgeWireSawLog,
        cmd::acBridgeWireSawItems, cmd::acItemAudit, sep, cmd::acOpenPreferences,
        sep, QStringLiteral("MenuItem41|Delete Slab"), QStringLiteral("MakeOrphan1|Make Orphan"),
        QStringLiteral("MenuItem42|Toggle Slab Log Active")}));
    attachPopup(vornGrid15, makePopup(QStringLiteral("PopupItems"), {
        cmd::acOpenPreferences, sep, cmd::acItemAudit}));
    QMenu* admin = makePopup(QStringLiteral("PopupAdministration"), {
        QStringLiteral("ToggleActive2|Toggle Active/Inactive"), QStringLiteral("Refresh1|Refresh"),
        cmd::acOpenPreferences, sep});
    // The three grids share one menu object and so one set of items.
    for (dataui::TvornGrid* grid : {vornGrid1, vornGrid5, vornGrid3})
        attachPopup(grid, admin);
    attachPopup(vornGrid7, makePopup(QStringLiteral("PopupProducts"), {
        QStringLiteral("NewProduct1|New Product"), cmd::acOpenPreferences, sep}));
    attachPopup(vornGrid20, makePopup(QStringLiteral("PopupProductItems"), {
        QStringLiteral("ToggleBasis1|Toggle Basis"), QStringLiteral("SummariseQGrp1|Summarise QGrp"),
        QStringLiteral("SummariseRGrp1|Summarise RGrp"), QStringLiteral("ShowAll1|Show All"),
        QStringLiteral("RGrpChart1|RGrp Chart"), QStringLiteral("QGrpChart1|QGrp Chart"),
        cmd::acOpenPreferences, sep}));
    attachPopup(vornGrid8, makePopup(QStringLiteral("PopupEstimates"), {
        QStringLiteral("MenuItem13|Toggle Active/Inactive"), QStringLiteral("NewEstimate1|New Estimate"),
        cmd::acScheduleWizard, cmd::acOpenPreferences, cmd::acrptEstimateDetails,
        QStringLiteral("DeleteEstimate1|Delete Estimate"), sep}));
    attachPopup(vornGrid9, makePopup(QStringLiteral("PopupEstimateItems"), {
        QStringLiteral("ViewComments1|View Comments"), QStringLiteral("ViewCosting1|View Costing"),
        QStringLiteral("Clearthisitem1|Clear this item|Return the item to a non-production item"),
        cmd::acItemAudit, cmd::acrptEstimateDetails, QStringLiteral("CopyEstItemDown|Copy Down"),
        sep}));
    attachPopup(vornGrid10, makePopup(QStringLiteral("PopupSales"), {
        cmd::acItemAudit, cmd::acnrptTaxInvoice, QStringLiteral("Recalc1|Recalculate"),
        QStringLiteral("RecalcAll1|Recalc All"), cmd::acNewBPSale, sep,
        QStringLiteral("TogglePaidStatus1|Toggle Paid Status"), QStringLiteral("DeletethisSale1|Delete this Sale"), sep}));
    attachPopup(vornGrid11, makePopup(QStringLiteral("PopupSaleItems"), {
        cmd::acItemAudit, cmd::acnrptTaxInvoice, QStringLiteral("Recalc2|Recalculate"),
        cmd::acNewBPSale, QStringLiteral("Togglem2Item1|Toggle m2 Item"), QStringLiteral("CopyDown1|Copy Down"),
        sep}));
    attachPopup(vornGrid12, makePopup(QStringLiteral("PopupSchedules"), {
        QStringLiteral("ToggleActiveInactive1|Toggle Active/Inactive"), cmd::acGangWireRequest,
        QStringLiteral("FilteronProject1|Filter on Project"), QStringLiteral("FilteronStatus1|Filter on Status"),
        cmd::acOpenPreferences, QStringLiteral("AllGoodsOutward1|All Goods Outward"),
        QStringLiteral("CompleteSchedule1|Complete Schedule"), QStringLiteral("DeleteSchedule1|Delete Schedule"),
        QStringLiteral("IncrementVersion1|Issue revision"), sep}));
    attachPopup(vornGrid13, makePopup(QStringLiteral("PopupScheduleItems"), {
        QStringLiteral("ViewSchedComments|View Comments"), QStringLiteral("ViewSchedCosting|View Costing"),
        QStringLiteral("ViewGoodsOutward1|View Goods Outward"), QStringLiteral("CopyDown2|Copy Down"),
        QStringLiteral("SelectAll1|Select All"), QStringLiteral("CompleteSchedItem1|Mark Complete"),
        QStringLiteral("MarkGoodsOutward1|Mark Goods Outward"), cmd::acItemAudit,
        QStringLiteral("ClearStatus1|Clear Status>ClearComplete1|Clear Complete;ClearOutward1|Clear Outward"), sep,
        cmd::acGangWireRequest, sep, QStringLiteral("Sketch11|Sketch 1"), QStringLiteral("Sketch21|Sketch 2")}));
    // A spare menu kept for its toggle.
    makePopup(QStringLiteral("PopupSpare"), {QStringLiteral("MenuItem1|Toggle Active/Inactive")});

    // F4 and F5 act while the menu's grid has the focus.
    for (const auto& [item, key, grid] : {std::tuple{"CopyEstItemDown", "F4", vornGrid9},
                                          std::tuple{"CopyDown1", "F4", vornGrid11},
                                          std::tuple{"Togglem2Item1", "F5", vornGrid11},
                                          std::tuple{"CopyDown2", "F4", vornGrid13}}) {
        // These names must have been registered by the menus built above; popupItem gives null for
        // any other name.
        QAction* shortcut = popupItem(QString::fromLatin1(item));
        shortcut->setShortcut(QKeySequence(QString::fromLatin1(key)));
        // Added to the grid with this context, a key fires only while the focus is inside that
        // grid, so F4 can belong to three different Copy Down items without clashing.
        shortcut->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        grid->addAction(shortcut);
    }

    // The window's own pop-up menu, over the status bar (and the tool bar, see rebuildBars).
    auto* windowPopup = new QMenu(this);
    // The name lets rebuildBars' tool bar handler find this menu through gridPopup.
    windowPopup->setObjectName(QStringLiteral("PopupActionBarEx1"));
    // Its items are bar items, so they follow the same client rules as the menu bar.
    fillMenu(windowPopup, windowPopupItems());
    const auto popupAt = [windowPopup](QWidget* over) {
        over->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(over, &QWidget::customContextMenuRequested, windowPopup,
                ui::guarded([windowPopup, over](const QPoint& at) { windowPopup->popup(over->mapToGlobal(at)); }));
    };
    popupAt(statusBar());
    gridPopups_.insert(QStringLiteral("PopupActionBarEx1"), windowPopup);
}

// ------------------------------------------------------------------------------------- help

int TMain::currentHelpContext() const
{
    // While no area has been shown, shownArea_ is negative and the help context is 0.
    return shownArea_ >= 0 ? areaInfo(shownArea_).helpContext : 0;
}

}  // namespace quarvo::workspace
