#pragma once

#include <QList>
#include <QString>

namespace quarvo::data {
class LiveQuery;
}
namespace quarvo::core {
class TdmLocalStore;
}

namespace quarvo::workspace {

// The six work areas, numbered as the setting LastPanel stores them.
inline constexpr int kAreaCount = 6;

struct AreaInfo {
    const char* action;       // its command
    const char* caption;      // the command's caption
    const char* panel;        // the area panel's name
    const char* header;       // the area's header text
    const char* colorName;    // its colour setting in the section Colors
    int helpContext;          // help topic of the area
};

// Fixed facts of area `area` (0 to 5).
const AreaInfo& areaInfo(int area);

// The colour setting of the area (0x00BBGGRR).
int areaColorSetting(int area);

// The datasets area `area` opens, in its order, when they are closed.
QList<data::LiveQuery*> areaDatasets(core::TdmLocalStore& store, int area);

// Opens the datasets of the area that are not open yet, in the area's order, and moves its
// master dataset to the bookmark its setting keeps (the schedules only when this call opened
// them). A row of the area still pending is posted first; when it is refused, no dataset is
// moved and the area opens on that row, still in edit, for it to be corrected. A dataset that fails to open throws; nothing of the window has changed by then.
// Returns the datasets this call opened, in order.
QList<data::LiveQuery*> openAreaDatasets(core::TdmLocalStore& store, int area);

}  // namespace quarvo::workspace
