#pragma once

#include "workspace/BarLayout.h"

#include <QList>

namespace quarvo::workspace {

// One command of the main window's action manager.
struct CommandInfo {
    const char* name;
    const char* caption;
    const char* category;
    const char* shortcut = "";
    bool checkable = false;
    bool enabled = true;   // false: disabled by design (window-list commands)
    const char* hint = "";
};

// Every command of the main window, in the manager's order.
const QList<CommandInfo>& mainCommands();

// The designed layout of the two bars: "ActionMainMenuBar1" with its menus and
// "ActionToolBar1".
QList<BarLayout> designedBarLayouts();

// The entries of the pop-up menu of the window and the status bar.
QList<BarItem> windowPopupItems();

}  // namespace quarvo::workspace
