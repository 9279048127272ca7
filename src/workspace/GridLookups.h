#pragma once

#include <QList>
#include <QString>

namespace quarvo::core {
class TdmLocalStore;
}
namespace quarvo::data {
class DataSource;
}

namespace quarvo::workspace {

// A grid column edited through a drop-down over a lookup query of the data module: choosing a
// row writes the lookup's key into the link column of the edited row.
struct GridLookup {
    QString grid;               // the grid's name
    QString column;             // the column the drop-down edits (the linked text)
    data::DataSource* lookup;   // the lookup query's data source
};

// The drop-downs of the work areas' grids.
QList<GridLookup> gridLookups(core::TdmLocalStore& store);

}  // namespace quarvo::workspace
