#include "workspace/RowPlaces.h"

#include "core/datamodule/TdmLocalStore.h"
#include "platform/data/LiveQuery.h"
#include "workspace/WorkAreas.h"

namespace quarvo::workspace {

namespace {

struct Place {
    data::LiveQuery core::TdmLocalStore::*query;
    int area;             // work area, -1 for a tool window
    const char* window;   // the tool window's caption when area is -1
    const char* list;     // the list as the user knows it
    const char* idColumn; // the column that names a row ("" when none does)
    const char* idTitle;  // its title on the screen
};

using S = core::TdmLocalStore;

const Place kPlaces[] = {
    {&S::IB_QBlocks, 0, "", "blocks", "BLOCKNO", "No"},
    {&S::IB_QSlabs, 0, "", "slabs", "SLABNO", "Slab No"},
    {&S::IB_QItems, 0, "", "billets", "ITEMNO", "Billet No"},
    {&S::IB_QTransactionsBlock, 0, "", "block history", "", ""},
    {&S::IB_QTransactionsSlab, 0, "", "slab history", "", ""},
    {&S::IB_QTransactionsItem, 0, "", "billet history", "", ""},
    {&S::IB_QProject, 1, "", "projects", "PROJNO", "No"},
    {&S::IB_QWorkOrders, 1, "", "work orders", "WONO", "Order No"},
    {&S::IB_QProjOffsEdit, 1, "", "project officers", "OFFNAME", "Name"},
    {&S::IB_QStockCodes, 1, "", "stock codes", "STOCKCODENO", "Code No"},
    {&S::IB_QWarehouse, 1, "", "warehouses", "WAREHOUSE", "WareHouse"},
    {&S::IB_QArea, 1, "", "areas", "AREA", "Area"},
    {&S::IB_QProducts, 2, "", "products", "SHORTID", "ID"},
    {&S::IB_QProdItems, 2, "", "cost lines", "SMALLPRODIND", "Item"},
    {&S::IB_QEstimates, 3, "", "estimates", "JSNO", "No"},
    {&S::IB_QEstimateItems, 3, "", "estimate items", "ITEMNO", "#"},
    {&S::IB_QBPSales, 4, "", "sales", "BPSALESIND", "Sales No"},
    {&S::IB_QBPSalesItems, 4, "", "sale items", "", ""},
    {&S::IB_QJSchedule, 5, "", "schedules", "JSNO", "No"},
    {&S::IB_QJScheduleItems, 5, "", "schedule items", "ITEMNO", "#"},
    {&S::IB_QBlockSawLog, -1, "Gang/Wire Saw Logs", "blocks", "BLOCKNO", "No"},
    {&S::IB_QGSList, -1, "Gang/Wire Saw Logs", "slabs logged", "GSNO", "No"},
    {&S::IB_QSlabSawLog, -1, "Bridge/Wire Saw Logs", "slabs", "SLABNO", "Slab No"},
    {&S::IB_QBSList, -1, "Bridge/Wire Saw Logs", "billets logged", "BSNO", "No"},
    {&S::IB_QBlockPSRHead, -1, "Block Movement Picking Slips", "slips", "BPSRHEADIND", "No"},
    {&S::IB_QBlockPSR, -1, "Block Movement Picking Slips", "blocks logged", "BLOCKNO", "Block Number"},
};

}  // namespace

namespace {

const Place* placeOf(core::TdmLocalStore& store, const data::LiveQuery& query)
{
    for (const Place& p : kPlaces)
        if (&(store.*p.query) == &query)
            return &p;
    return nullptr;
}

QString listText(const Place& p)
{
    return (p.area >= 0 ? QString::fromLatin1(areaInfo(p.area).caption) : QString::fromLatin1(p.window))
           + QStringLiteral(", ") + QLatin1String(p.list);
}

}  // namespace

QString rowPlace(core::TdmLocalStore& store, const data::LiveQuery& query, const QVariantList& row, bool newRow)
{
    const Place* p = placeOf(store, query);
    if (!p)
        return {};
    QString text = listText(*p);
    if (newRow)
        return text + QStringLiteral(", a new row");
    const int column = *p->idColumn ? query.columnIndex(QLatin1String(p->idColumn)) : -1;
    const QString id = column >= 0 ? row.value(column).toString().trimmed() : QString();
    if (!id.isEmpty())
        text += QStringLiteral(" (%1 %2)").arg(QLatin1String(p->idTitle), id);
    return text;
}

QString rowPlace(core::TdmLocalStore& store, const data::LiveQuery& query)
{
    const Place* p = placeOf(store, query);
    if (!p)
        return {};
    QString text = listText(*p);
    if (query.state() == data::DatasetState::Insert)
        return text + QStringLiteral(", a new row");
    if (query.currentRow() >= 0)
        text += QStringLiteral(", row %1").arg(query.currentRow() + 1);
    // The row as it was read: the value being corrected may be the one that names it.
    const QString id = *p->idColumn && query.columnIndex(QLatin1String(p->idColumn)) >= 0
                           ? query.oldValue(QLatin1String(p->idColumn)).toString().trimmed()
                           : QString();
    if (!id.isEmpty())
        text += QStringLiteral(" (%1 %2)").arg(QLatin1String(p->idTitle), id);
    return text;
}

}  // namespace quarvo::workspace
