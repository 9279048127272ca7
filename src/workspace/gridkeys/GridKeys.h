#pragma once

#include <QString>
#include <Qt>

#include <functional>

class QAction;
class QLineEdit;

namespace quarvo::dataui {
class TvornGrid;
}

namespace quarvo::workspace {

class TMain;

// The data column (from 0 over the visible data columns) a grid makes current when it gains
// the focus; -1 when it leaves the column as it is.
int columnOnEnter(const QString& gridName);

// What the Enter key runs in a grid; None leaves the key to the grid.
enum class EnterCommand { None, RecalcEstimateItems, RecalcScheduleItems, RecalcSaleTotal, RecalcProductItems, SaveEdits };
EnterCommand enterCommand(const QString& gridName, int key);

// What a mouse release over the schedules or schedule items grid does to the row marks.
enum class MouseUpEffect { None, ClearSelection, MarkMultiSelected };
MouseUpEffect mouseUpEffect(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool currentRowSelected,
                            bool belowTitles);

// The grids whose rows are marked with Shift and Ctrl clicks.
bool marksRows(const QString& gridName);

// "Select All" / "Unselect All": marks every row when `allSelected` is off, clears the marks
// when on; then flips `allSelected` and names the menu item after the next step.
void toggleSelectAll(dataui::TvornGrid& grid, bool& allSelected, QAction* item);
// Marks are lost when the rows are read again (a column view switched, edits saved): with no
// row marked `allSelected` is off again, and the item (when given) reads "Select All".
void followRowMarks(dataui::TvornGrid& grid, bool& allSelected, QAction* item);

// The commands the Enter key runs (an empty one leaves Enter swallowed and does nothing).
struct EnterCommands {
    std::function<void()> recalcEstimateItems;
    std::function<void()> recalcScheduleItems;
    std::function<void()> recalcSaleTotal;
    std::function<void()> recalcProductItems;
    std::function<void()> saveEdits;
};

// Hooks the focus, Enter key and row-mark handling into one grid. `multiSelected` is the
// window's flag set by Shift/Ctrl clicks and cleared by a plain click that drops the marks.
void installGridKeys(dataui::TvornGrid& grid, const EnterCommands& commands, bool& multiSelected);

// Colours the block search box while it has the focus.
void installSearchBoxColour(QLineEdit& box);

// The whole window: every grid, "Select All" of the schedule items menu, the block search box.
// Enter in the sales grid saves the edits; the item grids' recalculations run when given.
void installGridKeys(TMain& window, EnterCommands commands = {});

}  // namespace quarvo::workspace
