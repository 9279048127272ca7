/*
 * Sets up the project datasets: projects, their work orders, and two queries over the project
 * officers table, one a read-only lookup and one for editing. setupProjectDatasets gives each
 * query its SQL, key, generator, order, grid and written columns. Work orders follow the current
 * project of dsQProject, and the lookup turns a project's PROJ2010PO into an officer name. The two
 * officer queries read the same table separately, so the editing query's afterPost handler
 * refreshes the lookup and a posted officer reaches the project pick list.
 */
#include "core/datamodule/DatasetSetup.h"
#include "core/datamodule/TdmLocalStore.h"

namespace quarvo::core {

void TdmLocalStore::setupProjectDatasets()
{
    using namespace setup;

    IB_QProject.setObjectName(QStringLiteral("IB_QProject"));
    // SCHEDCOUNT counts each project's rows in TBLJOBSCHEDULE through a correlated subquery. It is
    // shown as the # column but is not among the written columns, so it is never written back.
    IB_QProject.setSql(QStringLiteral(
        "SELECT PROJIND, PROJNO, PROJNAME, PROJDESC, PROJTYPE, PROJPARENT, PROJ2010WO, PROJ2010WONO, "
        "PROJ2010PO, PROJGROUPTYPE, PROJPROG, PROJECTCREATE, PROJECTUPDATE, PROJECTACTIVE, USERCREATE, "
        "USERUPDATE, (SELECT COUNT(*) FROM TBLJOBSCHEDULE WHERE TBLJOBSCHEDULE.LINKTOPROJ=TBLPROJECT.PROJIND) "
        "AS SCHEDCOUNT FROM TBLPROJECT"));
    IB_QProject.setKeyColumns({QStringLiteral("PROJIND")});
    // PROJIND is the key and is filled from GEN_TBLPROJECT_PROJIND; work orders join on it through
    // LINKTOPROJ.
    IB_QProject.setGeneratorLink(QStringLiteral("PROJIND"), QStringLiteral("GEN_TBLPROJECT_PROJIND"));
    IB_QProject.setDefaultOrder(QStringLiteral("PROJNO"));
    IB_QProject.setOrderItems(titleOrders({QStringLiteral("PROJNO"), QStringLiteral("PROJNAME")}));
    IB_QProject.setKeepPosition(true);
    IB_QProject.declareFlags({QStringLiteral("PROJPROG"), QStringLiteral("PROJECTACTIVE"), QStringLiteral("PROJTYPE"),
                              QStringLiteral("PROJGROUPTYPE")});
    // The user stamps are selected for display but locked against editing, and they are left out
    // of the writes.
    readOnly(IB_QProject, {QStringLiteral("USERCREATE"), QStringLiteral("USERUPDATE")});
    grid(IB_QProject, {{QStringLiteral("PROJNO"), QStringLiteral("No")},
                       {QStringLiteral("PROJNAME"), QStringLiteral("Name")},
                       {QStringLiteral("SCHEDCOUNT"), QStringLiteral("#")}});
    // PROJDESC is not in the grid; this call only gives it the edit label Description.
    declare(IB_QProject, {QStringLiteral("PROJDESC")},
            [](data::ColumnDecl& d) { d.editLabel = QStringLiteral("Description"); });
    // Besides the written columns, PROJGROUPTYPE and PROJPROG are paired with the SQL literal 'N'
    // in the first optional list, the one the work orders leave empty.
    setWrites(IB_QProject,
              {QStringLiteral("TBLPROJECT"), QStringLiteral("PROJIND"),
               {QStringLiteral("PROJNO"), QStringLiteral("PROJNAME"), QStringLiteral("PROJDESC"), QStringLiteral("PROJTYPE"),
                QStringLiteral("PROJPARENT"), QStringLiteral("PROJ2010WO"), QStringLiteral("PROJ2010WONO"),
                QStringLiteral("PROJ2010PO"), QStringLiteral("PROJGROUPTYPE"), QStringLiteral("PROJPROG")},
               QStringLiteral("PROJECTCREATE"), QStringLiteral("PROJECTUPDATE"), QStringLiteral("PROJECTACTIVE")},
              {{QStringLiteral("PROJGROUPTYPE"), QStringLiteral("'N'")}, {QStringLiteral("PROJPROG"), QStringLiteral("'N'")}});

    IB_QWorkOrders.setObjectName(QStringLiteral("IB_QWorkOrders"));
    IB_QWorkOrders.setSql(QStringLiteral(
        "SELECT WOIND, LINKTOPROJ, WONO, WODESC, WOCREATE, WOUPDATE, WOACTIVE FROM TBLWORKORDER"));
    // Work orders follow the current project through LINKTOPROJ=PROJIND, and LINKTOPROJ is also
    // among their written columns.
    IB_QWorkOrders.setMasterLink(&dsQProject, {QStringLiteral("TBLWORKORDER.LINKTOPROJ=TBLPROJECT.PROJIND")});
    IB_QWorkOrders.setKeyColumns({QStringLiteral("WOIND")});
    IB_QWorkOrders.setGeneratorLink(QStringLiteral("WOIND"), QStringLiteral("GEN_TBLWORKORDER_WOIND"));
    IB_QWorkOrders.setDefaultOrder(QStringLiteral("WONO"));
    IB_QWorkOrders.setOrderItems(titleOrders({QStringLiteral("WONO"), QStringLiteral("WODESC")}));
    IB_QWorkOrders.setKeepPosition(true);
    grid(IB_QWorkOrders, {{QStringLiteral("WONO"), QStringLiteral("Order No")},
                          {QStringLiteral("WODESC"), QStringLiteral("Description")}});
    // Every saved work order is active: the update stores the flag as a constant.
    setWrites(IB_QWorkOrders,
              {QStringLiteral("TBLWORKORDER"), QStringLiteral("WOIND"),
               {QStringLiteral("LINKTOPROJ"), QStringLiteral("WONO"), QStringLiteral("WODESC")},
               QStringLiteral("WOCREATE"), QStringLiteral("WOUPDATE"), QStringLiteral("WOACTIVE")},
              {}, {}, {{QStringLiteral("WOACTIVE"), QStringLiteral("'Y'")}});

    // Read-only copy of the officers that serves as the pick list for the project's PROJ2010PO
    // column: that column holds a PROJOFFIND, and OFFNAME is what is shown.
    IB_QProjOffsLookup.setObjectName(QStringLiteral("IB_QProjOffsLookup"));
    IB_QProjOffsLookup.setSql(QStringLiteral("SELECT PROJOFFIND, OFFNAME FROM TBLPROJECTOFFICERS"));
    IB_QProjOffsLookup.setKeyColumns({QStringLiteral("PROJOFFIND")});
    IB_QProjOffsLookup.setReadOnly(true);
    IB_QProjOffsLookup.setLookup(&dsQProject, QStringLiteral("PROJ2010PO"), QStringLiteral("PROJOFFIND"),
                                 QStringLiteral("OFFNAME"));

    // Separate editable query on the same table; changes posted here reach the lookup only through
    // the afterPost handler set below.
    IB_QProjOffsEdit.setObjectName(QStringLiteral("IB_QProjOffsEdit"));
    IB_QProjOffsEdit.setSql(QStringLiteral(
        "SELECT PROJOFFIND, OFFNAME, PROJOFFCREATE, PROJOFFUPDATE, PROJOFFACTIVE FROM TBLPROJECTOFFICERS"));
    IB_QProjOffsEdit.setKeyColumns({QStringLiteral("PROJOFFIND")});
    IB_QProjOffsEdit.setGeneratorLink(QStringLiteral("PROJOFFIND"), QStringLiteral("GEN_TBLPROJECTOFFICERS_PROJ"));
    IB_QProjOffsEdit.setDefaultOrder(QStringLiteral("OFFNAME"));
    IB_QProjOffsEdit.declareFlags({QStringLiteral("PROJOFFACTIVE")});
    // Titled as the window heads the grid, so that a refused name is called what the user sees.
    grid(IB_QProjOffsEdit, {{QStringLiteral("OFFNAME"), QStringLiteral("Project Officers")}});
    setWrites(IB_QProjOffsEdit, {QStringLiteral("TBLPROJECTOFFICERS"), QStringLiteral("PROJOFFIND"),
                                 {QStringLiteral("OFFNAME")}, QStringLiteral("PROJOFFCREATE"),
                                 QStringLiteral("PROJOFFUPDATE"), QStringLiteral("PROJOFFACTIVE")});
    IB_QProjOffsEdit.afterPost = [this](data::LiveQuery& q) { IB_QProjOffsEditAfterPost(q); };
}

// Acts only when the lookup is open; it then refreshes the lookup and fetches all of its rows. A
// closed lookup is left as it is.
void TdmLocalStore::IB_QProjOffsEditAfterPost(data::LiveQuery&)
{
    // The officer pick list of the projects shows the change at once.
    if (IB_QProjOffsLookup.isOpen()) {
        IB_QProjOffsLookup.refresh();
        IB_QProjOffsLookup.fetchAll();
    }
}

}  // namespace quarvo::core
