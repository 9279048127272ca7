#pragma once

#include <QString>
#include <QVariantList>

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

// The same for a row given by its values (in the query's column order) that need not be among
// the dataset's rows: the work area or window, the list and what names the row, for example
// "Estimates, estimate items (# 3)"; a row not yet stored is "a new row".
QString rowPlace(core::TdmLocalStore& store, const data::LiveQuery& query, const QVariantList& row, bool newRow);

}  // namespace quarvo::workspace
