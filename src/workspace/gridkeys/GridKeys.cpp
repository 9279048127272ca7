/*
 * Gives the main window's vornGrid grids their key and mouse behaviour and runs the Select All
 * item of the schedule-items grid. Fixed tables keyed by the grid's object name decide which
 * column a grid moves to when it is entered and which command Return or Enter runs;
 * installGridKeys stores these as callbacks on each grid. Grids that mark rows get a mouse-up
 * handler that clears or keeps the marks and sets the window's multi-select flag. BAllSelected is
 * brought in line with the grid's marks before each use, and the search box is tinted while it has
 * the focus.
 */
#include "workspace/gridkeys/GridKeys.h"

#include "core/settings/Settings.h"
#include "platform/data/LiveQuery.h"
#include "platform/dataui/TvornGrid.h"
#include "workspace/TMain.h"
#include "platform/ui/GuardedSlot.h"
#include "platform/ui/HandlerFailure.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>

namespace quarvo::workspace {

using dataui::TvornGrid;

int columnOnEnter(const QString& gridName)
{
    static const QHash<QString, int> columns{
        {QStringLiteral("vornGrid4"), 0},  {QStringLiteral("vornGrid9"), 0},  {QStringLiteral("vornGrid13"), 0},
        {QStringLiteral("vornGrid11"), 1}, {QStringLiteral("vornGrid14"), 2}, {QStringLiteral("vornGrid16"), 2},
        {QStringLiteral("vornGrid19"), 2}, {QStringLiteral("vornGrid15"), 5}, {QStringLiteral("vornGrid17"), 5},
    };
    // A grid that is not listed gives -1, and installGridKeys then sets no OnEnter handler; e.g.
    // vornGrid15 moves to data column 5.
    return columns.value(gridName, -1);
}

EnterCommand enterCommand(const QString& gridName, int key)
{
    // Both the main Return key and the keypad Enter count; any other key gives None before the
    // table is read.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return EnterCommand::None;
    static const QHash<QString, EnterCommand> commands{
        {QStringLiteral("vornGrid9"), EnterCommand::RecalcEstimateItems},
        {QStringLiteral("vornGrid13"), EnterCommand::RecalcScheduleItems},
        {QStringLiteral("vornGrid11"), EnterCommand::RecalcSaleTotal},
        {QStringLiteral("vornGrid20"), EnterCommand::RecalcProductItems},
        {QStringLiteral("vornGrid10"), EnterCommand::SaveEdits},
    };
    return commands.value(gridName, EnterCommand::None);
}

MouseUpEffect mouseUpEffect(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool currentRowSelected,
                            bool belowTitles)
{
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return MouseUpEffect::None;
    // Shift or Control with either button marks a multi-select, whatever the row or the position.
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier))
        return MouseUpEffect::MarkMultiSelected;
    // A plain click on a marked current row keeps the marks, so the menu can act on them.
    if (!currentRowSelected && belowTitles)
        return MouseUpEffect::ClearSelection;
    // The remaining cases, a click on the titles or a plain click on a marked current row, leave
    // the marks as they are.
    return MouseUpEffect::None;
}

bool marksRows(const QString& gridName)
{
    return gridName == QLatin1String("vornGrid12") || gridName == QLatin1String("vornGrid13");
}

void followRowMarks(TvornGrid& grid, bool& allSelected, QAction* item)
{
    // A true flag is reset when every mark is gone, so the item does not offer Unselect All for an
    // empty selection.
    if (allSelected && grid.selectedRowNumbers().isEmpty())
        allSelected = false;
    if (item)
        item->setText(allSelected ? QStringLiteral("Unselect All") : QStringLiteral("Select All"));
}

void toggleSelectAll(TvornGrid& grid, bool& allSelected, QAction* item)
{
    // Correcting the flag first makes a stale true select all the rows instead of clearing a
    // selection that is already empty.
    followRowMarks(grid, allSelected, nullptr);
    if (allSelected)
        grid.clearRowSelection();
    else
        grid.selectAllRows();
    allSelected = !allSelected;
    if (item)
        item->setText(allSelected ? QStringLiteral("Unselect All") : QStringLiteral("Select All"));
}

namespace {

const std::function<void()>& commandFor(const EnterCommands& commands, EnterCommand command)
{
    // A static empty function gives a reference to return for None; the caller tests it before
    // calling it.
    static const std::function<void()> none;
    switch (command) {
    case EnterCommand::RecalcEstimateItems: return commands.recalcEstimateItems;
    case EnterCommand::RecalcScheduleItems: return commands.recalcScheduleItems;
    case EnterCommand::RecalcSaleTotal: return commands.recalcSaleTotal;
    case EnterCommand::RecalcProductItems: return commands.recalcProductItems;
    case EnterCommand::SaveEdits: return commands.saveEdits;
    case EnterCommand::None: break;
    }
    return none;
}

// Paints the search box's base while it has the focus.
class FocusColour : public QObject {
public:
    FocusColour(QLineEdit& box, QColor focused) : QObject(&box), box_(box), focused_(focused)
    {
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    try {
        // The focused colour is used on FocusIn, and the application's base colour for this box on
        // FocusOut.
        if (watched == &box_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
            QPalette palette = box_.palette();
            palette.setColor(QPalette::Base, event->type() == QEvent::FocusIn
                                                 ? focused_
                                                 : QApplication::palette(&box_).color(QPalette::Base));
            box_.setPalette(palette);
        }
        return false;
    } catch (...) {
        ui::handlerFailed(watched, event);
        // After a failure the event is reported and consumed.
        return true;
    }

private:
    QLineEdit& box_;
    QColor focused_;
};

}  // namespace

void installGridKeys(TvornGrid& grid, const EnterCommands& commands, bool& multiSelected)
{
    const QString name = grid.objectName();
    // The grid itself shows its current row only while it has the focus.
    grid.setHighlightFollowsFocus(true);
    if (const int column = columnOnEnter(name); column >= 0)
        grid.OnEnter = [column](TvornGrid& g) { g.setCurrentDataColumn(column); };
    // Only grids with an Enter command get the key handler; it looks the command up again from the
    // grid's name on each key, and it returns false for any other key so the grid handles that key
    // itself.
    if (enterCommand(name, Qt::Key_Return) != EnterCommand::None) {
        grid.OnKeyDown = [commands](TvornGrid& g, QKeyEvent& key) {
            const EnterCommand command = enterCommand(g.objectName(), key.key());
            if (command == EnterCommand::None)
                return false;
            // A command whose function was left empty in commands is skipped, but the key is still
            // consumed.
            if (const auto& run = commandFor(commands, command))
                run();
            return true;
        };
    }
    if (marksRows(name)) {
        grid.setMultiSelect(true);
        // multiSelected is held by reference, so it must outlive the grid's handler; the window
        // overload passes its BMultiSelected.
        grid.OnMouseUp = [&multiSelected](TvornGrid& g, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                          QPoint at) {
            const data::LiveQuery* query = g.query();
            // Without a query, the current row counts as unmarked.
            const bool currentSelected = query && g.isRowSelected(query->currentRow());
            switch (mouseUpEffect(button, modifiers, currentSelected, g.belowTitles(at))) {
            case MouseUpEffect::ClearSelection:
                g.clearRowSelection();
                multiSelected = false;
                break;
            case MouseUpEffect::MarkMultiSelected:
                multiSelected = true;
                break;
            case MouseUpEffect::None:
                break;
            }
        };
    }
}

void installSearchBoxColour(QLineEdit& box)
{
    new FocusColour(box, core::colorFromSetting(0xFFFEE1));
}

void installGridKeys(TMain& window, EnterCommands commands)
{
    // When the caller gives no save command, Enter in vornGrid10 runs the window's BtnSaveAsClick.
    if (!commands.saveEdits)
        commands.saveEdits = [&window] { window.BtnSaveAsClick(); };
    for (TvornGrid* grid : window.findChildren<TvornGrid*>())
        if (grid->objectName().startsWith(QLatin1String("vornGrid")))
            installGridKeys(*grid, commands, window.BMultiSelected);
    // The block transactions follow the scroll box only when it is let go.
    if (window.vornGrid19)
        window.vornGrid19->verticalScrollBar()->setTracking(false);
    window.BAllSelected = false;
    if (QAction* selectAll = window.popupItem(QStringLiteral("SelectAll1"))) {
        QObject::connect(selectAll, &QAction::triggered, &window, ui::guarded([&window, selectAll] {
            if (window.vornGrid13)
                toggleSelectAll(*window.vornGrid13, window.BAllSelected, selectAll);
        }));
        // Before the schedule grid's menu opens, the flag and the item text are brought in line
        // with the current marks.
        if (QMenu* menu = window.gridPopup(QStringLiteral("vornGrid13")))
            QObject::connect(menu, &QMenu::aboutToShow, &window, ui::guarded([&window, selectAll] {
                if (window.vornGrid13)
                    followRowMarks(*window.vornGrid13, window.BAllSelected, selectAll);
            }));
    }
    if (auto* search = window.findChild<QLineEdit*>(QStringLiteral("IB_IncSearch1")))
        installSearchBoxColour(*search);
}

}  // namespace quarvo::workspace
