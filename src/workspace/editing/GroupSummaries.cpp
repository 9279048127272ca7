/*
 * Switches the product items' grid between the cost lines and a group summary by repointing its
 * data source. dsQProdItemsGrp is shared, so only the last chosen summary shows.
 */
#include "workspace/editing/GroupSummaries.h"

#include "core/datamodule/TdmLocalStore.h"
#include "platform/data/LiveQuery.h"
#include "platform/dataui/TvornGrid.h"

namespace quarvo::workspace::editing {

void summariseGroups(core::TdmLocalStore& store, data::LiveQuery& summary, dataui::TvornGrid& grid)
{
    // The summary is opened before being bound.
    if (!summary.isOpen())
        summary.open();
    store.dsQProdItemsGrp.setDataset(&summary);
    grid.setDataSource(&store.dsQProdItemsGrp);
}

void showAllItems(core::TdmLocalStore& store, dataui::TvornGrid& grid)
{
    grid.setDataSource(&store.dsQProdItems);
    // The QR group summary is closed here as well, although summariseGroups gets whichever summary
    // it is passed.
    for (data::LiveQuery* summary : {&store.IB_QProdItemsQGrp, &store.IB_QProdItemsRGrp, &store.IB_QProdItemsQRGrp})
        if (summary->isOpen())
            summary->close();
}

}  // namespace quarvo::workspace::editing
