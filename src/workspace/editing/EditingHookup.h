#pragma once

#include "workspace/gridkeys/GridKeys.h"

namespace quarvo::core {
class TdmLocalStore;
}

namespace quarvo::workspace {

class TMain;

namespace editing {

// The four recalculations for the Enter key of the item grids.
EnterCommands recalcEnterCommands(core::TdmLocalStore& store);

// Connects the record editing items of the grid menus and the detail panels to their commands.
void connectEditingCommands(TMain& window, core::TdmLocalStore& store);

}  // namespace editing
}  // namespace quarvo::workspace
