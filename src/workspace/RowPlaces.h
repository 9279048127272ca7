#pragma once

#include <QString>

namespace quarvo::data {
class LiveQuery;
}
namespace quarvo::core {
class TdmLocalStore;
}

namespace quarvo::workspace {

// Where the user finds the current row of a shared dataset, in the words of the screen: the work
// area or window, the list, the row's position in it and what names the row as it was read, for
// example "Inventory, blocks, row 8 (No 0108)". A new row is "a new row"; a dataset that no
// list of the program shows gives an empty text.
QString rowPlace(core::TdmLocalStore& store, const data::LiveQuery& query);

}  // namespace quarvo::workspace
