#include "workspace/GridLookups.h"

#include "core/datamodule/TdmLocalStore.h"

namespace quarvo::workspace {

QList<GridLookup> gridLookups(core::TdmLocalStore& s)
{
    const auto l = [](const char* grid, const char* column, data::DataSource& lookup) {
        return GridLookup{QString::fromLatin1(grid), QString::fromLatin1(column), &lookup};
    };
    return {
        // Event type of the block, slab and billet histories.
        l("vornGrid19", "LUTRANSTYPE", s.dsTransTypeLookup),
        l("vornGrid16", "LUTRANSTYPE", s.dsTransTypeLookupSlab),
        l("vornGrid14", "LUTRANSTYPE", s.dsTransTypeLookupItem),
        // Stock type, stone description and stone group of a stock code.
        l("vornGrid4", "LUSTOCKTYPE", s.dsQStockTypeLookup),
        l("vornGrid4", "LUSTONEDESC", s.dsStoneDescLookup),
        l("vornGrid4", "LUSTONEGROUP", s.dsStoneGroupLookup),
        // Product of an estimate item.
        l("vornGrid9", "LUPRODTYPE", s.dsQProductTypeLookup),
        // Stock type of a sale item (shown in the column BPSTOCK).
        l("vornGrid11", "BPSTOCK", s.dsStockBPSales),
        // Work order and product of a schedule item.
        l("vornGrid13", "LUWORKORDER", s.dsWorkOrderLookup),
        l("vornGrid13", "LUPRODTYPE", s.dsProductTypeLookup2),
    };
}

}  // namespace quarvo::workspace
