#pragma once

namespace quarvo::core {
class TdmLocalStore;
}
namespace quarvo::data {
class LiveQuery;
}
namespace quarvo::dataui {
class TvornGrid;
}

namespace quarvo::workspace::editing {

// "Summarise QGrp" / "Summarise RGrp": the product items' grid shows the current product's
// cost lines summed per group (the summary is opened when closed).
void summariseGroups(core::TdmLocalStore& store, data::LiveQuery& summary, dataui::TvornGrid& grid);
// "Show All": the grid shows the cost lines again; every open summary is closed.
void showAllItems(core::TdmLocalStore& store, dataui::TvornGrid& grid);

}  // namespace quarvo::workspace::editing
