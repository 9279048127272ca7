/*
 * Sets up the administration datasets: the stock code list, three lookups that name a stock code's
 * group, description and type, the warehouse list, and the area list. Each query receives its
 * select, key columns and key generator, its column declarations and grid, and its update, insert
 * and delete statements through the setup helpers. The lookups point at the stock codes' data
 * source and feed the LU columns, which the stock code select also fills by subselect. Areas
 * follow the current warehouse through a master link, so the area list shows only the areas of the
 * selected warehouse.
 */
#include "core/datamodule/DatasetSetup.h"
#include "core/datamodule/TdmLocalStore.h"

namespace quarvo::core {

void TdmLocalStore::setupAdministrationDatasets()
{
    using namespace setup;

    IB_QStockCodes.setObjectName(QStringLiteral("IB_QStockCodes"));
    // Each LU column is filled by a subselect on the linked table, so the list shows names without
    // a join.
    IB_QStockCodes.setSql(QStringLiteral(
        "SELECT STOCKCODEIND, STOCKCODENO, MIMSPRICE, LINKTOSTONEGROUP, LINKTOSTONEDESC, LINKTOSTOCKTYPE, "
        "(SELECT STOCKTYPE FROM TBLSTOCKTYPE WHERE TBLSTOCKTYPE.STOCKTYPEIND=TBLSTOCKCODE.LINKTOSTOCKTYPE) AS "
        "LUSTOCKTYPE, (SELECT STONEDESC FROM TBLSTONEDESC WHERE TBLSTONEDESC.STONEDESCIND=TBLSTOCKCODE.LINKTOSTONEDESC) "
        "AS LUSTONEDESC, (SELECT STONEGROUP FROM TBLSTONEGROUP WHERE "
        "TBLSTONEGROUP.STONEGROUPIND=TBLSTOCKCODE.LINKTOSTONEGROUP) AS LUSTONEGROUP FROM TBLSTOCKCODE"));
    // New stock codes take STOCKCODEIND from the generator named below.
    IB_QStockCodes.setKeyColumns({QStringLiteral("STOCKCODEIND")});
    IB_QStockCodes.setGeneratorLink(QStringLiteral("STOCKCODEIND"), QStringLiteral("GEN_TBLSTOCKCODE_STOCKCODEIND"));
    // By default the highest code numbers come first.
    IB_QStockCodes.setDefaultOrder(QStringLiteral("STOCKCODENO DESC"));
    // The looked-up names are ordered by their column positions.
    IB_QStockCodes.setOrderItems({{QStringLiteral("STOCKCODENO"), QStringLiteral("STOCKCODENO"), QString()},
                                  {QStringLiteral("LUSTONEGROUP"), QStringLiteral("9"), QString()},
                                  {QStringLiteral("LUSTONEDESC"), QStringLiteral("8"), QString()},
                                  {QStringLiteral("LUSTOCKTYPE"), QStringLiteral("7"), QString()}});
    // A stock code cannot be saved without a code number.
    required(IB_QStockCodes, {QStringLiteral("STOCKCODENO")});
    money(IB_QStockCodes, {QStringLiteral("MIMSPRICE")});
    // The LU columns are not in the write list below; only the link columns are written.
    computed(IB_QStockCodes, {QStringLiteral("LUSTOCKTYPE"), QStringLiteral("LUSTONEDESC"), QStringLiteral("LUSTONEGROUP")});
    // MIMSPRICE is shown with digit grouping. The grid titles also become the column declarations,
    // so other controls show the same titles.
    grid(IB_QStockCodes, {{QStringLiteral("STOCKCODENO"), QStringLiteral("Code No")},
                          {QStringLiteral("MIMSPRICE"), QStringLiteral("Quarvo Price"), QStringLiteral("###,###,###")},
                          {QStringLiteral("LUSTOCKTYPE"), QStringLiteral("Type")},
                          {QStringLiteral("LUSTONEDESC"), QStringLiteral("Description")},
                          {QStringLiteral("LUSTONEGROUP"), QStringLiteral("Group")}});
    // Stock codes have no bookkeeping columns.
    setWrites(IB_QStockCodes, {QStringLiteral("TBLSTOCKCODE"), QStringLiteral("STOCKCODEIND"),
                               {QStringLiteral("STOCKCODENO"), QStringLiteral("MIMSPRICE"),
                                QStringLiteral("LINKTOSTONEGROUP"), QStringLiteral("LINKTOSTONEDESC"),
                                QStringLiteral("LINKTOSTOCKTYPE")}});

    IB_QStoneGroupLookup.setObjectName(QStringLiteral("IB_QStoneGroupLookup"));
    IB_QStoneGroupLookup.setSql(QStringLiteral("SELECT STONEGROUPIND, STONEGROUP LUSTONEGROUP FROM TBLSTONEGROUP"));
    IB_QStoneGroupLookup.setKeyColumns({QStringLiteral("STONEGROUPIND")});
    // Maps the stock code's LINKTOSTONEGROUP onto STONEGROUPIND. The lookup's select aliases
    // STONEGROUP as LUSTONEGROUP, the same name as the stock codes' computed column.
    IB_QStoneGroupLookup.setLookup(&dsQStockCodes, QStringLiteral("LINKTOSTONEGROUP"), QStringLiteral("STONEGROUPIND"),
                                   QStringLiteral("LUSTONEGROUP"));

    IB_QStoneDescLookup.setObjectName(QStringLiteral("IB_QStoneDescLookup"));
    IB_QStoneDescLookup.setSql(QStringLiteral("SELECT STONEDESCIND, STONEDESC LUSTONEDESC FROM TBLSTONEDESC"));
    IB_QStoneDescLookup.setKeyColumns({QStringLiteral("STONEDESCIND")});
    // Same pattern for the description: LINKTOSTONEDESC onto STONEDESCIND, shown as LUSTONEDESC.
    IB_QStoneDescLookup.setLookup(&dsQStockCodes, QStringLiteral("LINKTOSTONEDESC"), QStringLiteral("STONEDESCIND"),
                                  QStringLiteral("LUSTONEDESC"));

    IB_QStockTypeLookup.setObjectName(QStringLiteral("IB_QStockTypeLookup"));
    IB_QStockTypeLookup.setSql(QStringLiteral("SELECT STOCKTYPEIND, STOCKTYPE LUSTOCKTYPE FROM TBLSTOCKTYPE"));
    IB_QStockTypeLookup.setKeyColumns({QStringLiteral("STOCKTYPEIND")});
    // Same pattern for the type: LINKTOSTOCKTYPE onto STOCKTYPEIND, shown as LUSTOCKTYPE.
    IB_QStockTypeLookup.setLookup(&dsQStockCodes, QStringLiteral("LINKTOSTOCKTYPE"), QStringLiteral("STOCKTYPEIND"),
                                  QStringLiteral("LUSTOCKTYPE"));

    IB_QWarehouse.setObjectName(QStringLiteral("IB_QWarehouse"));
    IB_QWarehouse.setSql(QStringLiteral(
        "SELECT WAREHOUSE, WAREHOUSEIND, WAREHOUSECREATE, WAREHOUSEUPDATE, WAREHOUSEACTIVE FROM TBLWAREHOUSE"));
    // The whole warehouse list is fetched on open rather than row by row.
    IB_QWarehouse.setFetchAllOnOpen(true);
    IB_QWarehouse.setKeyColumns({QStringLiteral("WAREHOUSEIND")});
    IB_QWarehouse.setGeneratorLink(QStringLiteral("WAREHOUSEIND"), QStringLiteral("GEN_TBLWAREHOUSE_WAREHOUSEIND"));
    IB_QWarehouse.setDefaultOrder(QStringLiteral("WAREHOUSE"));
    // WAREHOUSEACTIVE is a flag column; the active filter lists only rows whose flag is 'Y'.
    IB_QWarehouse.declareFlags({QStringLiteral("WAREHOUSEACTIVE")});
    grid(IB_QWarehouse, {{QStringLiteral("WAREHOUSE"), QStringLiteral("WareHouse")}});
    // Only the warehouse name is an edited column; the other three are bookkeeping columns written
    // by the pattern.
    setWrites(IB_QWarehouse, {QStringLiteral("TBLWAREHOUSE"), QStringLiteral("WAREHOUSEIND"), {QStringLiteral("WAREHOUSE")},
                              QStringLiteral("WAREHOUSECREATE"), QStringLiteral("WAREHOUSEUPDATE"),
                              QStringLiteral("WAREHOUSEACTIVE")});

    IB_QArea.setObjectName(QStringLiteral("IB_QArea"));
    IB_QArea.setSql(QStringLiteral(
        "SELECT AREAIND, LINKTOWAREHOUSE, SMALLAREAIND, AREA, ARECREATE, AREAUPDATE, AREAACTIVE FROM TBLAREA"));
    // The area list follows the warehouse data source, so it holds the areas of the current
    // warehouse.
    IB_QArea.setMasterLink(&dsQWarehouse, {QStringLiteral("TBLAREA.LINKTOWAREHOUSE=TBLWAREHOUSE.WAREHOUSEIND")});
    IB_QArea.setKeyColumns({QStringLiteral("AREAIND")});
    IB_QArea.setGeneratorLink(QStringLiteral("AREAIND"), QStringLiteral("GEN_TBLAREA_AREAIND"));
    // Areas are listed by their number within the warehouse.
    IB_QArea.setDefaultOrder(QStringLiteral("SMALLAREAIND"));
    grid(IB_QArea, {{QStringLiteral("SMALLAREAIND"), QStringLiteral("#")}, {QStringLiteral("AREA"), QStringLiteral("Area")}});
    // The bookkeeping columns are named as the table has them, ARECREATE included.
    setWrites(IB_QArea, {QStringLiteral("TBLAREA"), QStringLiteral("AREAIND"),
                         {QStringLiteral("LINKTOWAREHOUSE"), QStringLiteral("SMALLAREAIND"), QStringLiteral("AREA")},
                         QStringLiteral("ARECREATE"), QStringLiteral("AREAUPDATE"), QStringLiteral("AREAACTIVE")});
}

}  // namespace quarvo::core
