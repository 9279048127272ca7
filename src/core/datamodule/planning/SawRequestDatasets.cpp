/*
 * Configures the datasets behind the gang/wire saw request screen: the request list, the items of
 * the current request, and three pick lists that fill item columns. Each dataset gets its SELECT,
 * key, key generator, ordering and flag columns, plus grid titles and the column list `setWrites`
 * stores. The item list follows the current request through its master link. The stone, issue-to
 * and saw-cut lists are keyed from `dsQRequestitems`, so they act on whichever request item is
 * current.
 */
#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/DatasetSetup.h"

namespace quarvo::core {

using namespace setup;

void TdmLocalStore::setupSawRequestDatasets()
{
    // Gang/wire saw requests.
    auto& req = IB_QGSRequest;
    req.setObjectName(QStringLiteral("IB_QGSRequest"));
    // LUPROJECT, LUWORKORDER and LUSCHEDULE are correlated subselects that show the linked
    // project, work order and schedule as "number - text". They are absent from the `setWrites`
    // column list, so they are only ever read.
    req.setSql(QStringLiteral(
        "SELECT GSREQIND, GSREQNO, JOBNAME, LINKTOPROJ, LINKTOWO, LINKTOJS, (SELECT PROJNO||' - '||PROJNAME FROM "
        "TBLPROJECT WHERE TBLPROJECT.PROJIND=TBLGSREQUEST.LINKTOPROJ) AS LUPROJECT, (SELECT WONO||' - '||WODESC FROM "
        "TBLWORKORDER WHERE TBLWORKORDER.WOIND=TBLGSREQUEST.LINKTOWO) AS LUWORKORDER, (SELECT JSNO||' - '||JSTITLE "
        "FROM TBLJOBSCHEDULE WHERE TBLJOBSCHEDULE.JOBIND=TBLGSREQUEST.LINKTOJS) AS LUSCHEDULE, GSWS, STATUS, "
        "GSREQUESTCREATE, GSREQUESTUPDATE, GSREQUESTACTIVE FROM TBLGSREQUEST"));
    req.setKeyColumns({QStringLiteral("GSREQIND")});
    req.setGeneratorLink(QStringLiteral("GSREQIND"), QStringLiteral("GEN_TBLGSREQUEST_GSREQIND"));
    req.setDefaultOrder(QStringLiteral("JOBNAME, GSREQIND"));
    // Ordering by JOBNAME adds GSREQIND as a tie-breaker, so requests with the same title keep a
    // fixed order.
    req.setOrderItems({{QStringLiteral("JOBNAME"), QStringLiteral("JOBNAME, GSREQIND"), QString()},
                       {QStringLiteral("GSREQIND"), QStringLiteral("GSREQIND"), QString()}});
    req.setKeepPosition(true);
    req.declareFlags({QStringLiteral("STATUS"), QStringLiteral("GSREQUESTACTIVE")});
    // Titled as the request list draws them, so that a refusal names the column so too.
    grid(req, {{QStringLiteral("GSREQIND"), QStringLiteral("No")},
                  {QStringLiteral("JOBNAME"), QStringLiteral("Title")}});
    // The trailing pair gives STATUS the SQL value 'N' for a new request. The schedule list counts
    // only requests with STATUS='Y' in TCREQUESTS, so a new request is not counted there until its
    // status changes.
    setWrites(req,
              {QStringLiteral("TBLGSREQUEST"), QStringLiteral("GSREQIND"),
               {QStringLiteral("LINKTOPROJ"), QStringLiteral("LINKTOJS"), QStringLiteral("GSREQNO"),
                QStringLiteral("JOBNAME"), QStringLiteral("LINKTOWO"), QStringLiteral("GSWS"), QStringLiteral("STATUS")},
               QStringLiteral("GSREQUESTCREATE"), QStringLiteral("GSREQUESTUPDATE"), QStringLiteral("GSREQUESTACTIVE")},
              {{QStringLiteral("STATUS"), QStringLiteral("'N'")}});

    // Items of the current request.
    auto& items = IB_QGSRequestItems;
    items.setObjectName(QStringLiteral("IB_QGSRequestItems"));
    // DATE is double-quoted because it is an SQL reserved word. REQBY is selected but left out of
    // both the grid and the write list.
    items.setSql(QStringLiteral(
        "SELECT GSRITEMIND, LINKTOGSREQ, LINKTOSTONEDESC, (SELECT STONEDESC FROM TBLSTONEDESC WHERE "
        "TBLSTONEDESC.STONEDESCIND=TBLGSREQITEM.LINKTOSTONEDESC) AS LUSTONEDESC, NOOFSLABS, THICKNESS, REQBY, ISSTO, "
        "\"DATE\", CUTDIR, GSREQITEMCREATE, GSREQITEMUPDATE, GSREQITEMACTIVE FROM TBLGSREQITEM"));
    items.setKeyColumns({QStringLiteral("GSRITEMIND")});
    items.setGeneratorLink(QStringLiteral("GSRITEMIND"), QStringLiteral("GEN_TBLGSREQITEM_GSRITEMIND"));
    // Items are limited to those whose LINKTOGSREQ equals the GSREQIND of the current row in
    // `dsQGSRequest`. Fetching them all on open then loads the whole item set of that request at
    // once.
    items.setMasterLink(&dsQGSRequest, {QStringLiteral("TBLGSREQITEM.LINKTOGSREQ=TBLGSREQUEST.GSREQIND")});
    items.setDefaultOrder(QStringLiteral("GSRITEMIND"));
    items.setFetchAllOnOpen(true);
    items.setKeepPosition(true);
    // Here the column is named DATE without quotes, while the write list below needs the quoted
    // "DATE" to form valid SQL.
    dateOnly(items, {QStringLiteral("DATE")});
    // Titled but never shown nor written.
    declare(items, {QStringLiteral("REQBY")}, [](data::ColumnDecl& d) { d.title = QStringLiteral("Req By"); });
    grid(items, {{QStringLiteral("LUSTONEDESC"), QStringLiteral("Stone Type")},
                    {QStringLiteral("NOOFSLABS"), QStringLiteral("Qty")},
                    {QStringLiteral("THICKNESS"), QStringLiteral("Thickness")},
                    {QStringLiteral("ISSTO"), QStringLiteral("Issue to")},
                    {QStringLiteral("DATE"), QStringLiteral("Date")},
                    {QStringLiteral("CUTDIR"), QStringLiteral("Saw Cut")}});
    setWrites(items,
              {QStringLiteral("TBLGSREQITEM"), QStringLiteral("GSRITEMIND"),
               {QStringLiteral("LINKTOGSREQ"), QStringLiteral("LINKTOSTONEDESC"), QStringLiteral("NOOFSLABS"),
                QStringLiteral("THICKNESS"), QStringLiteral("ISSTO"), QStringLiteral("\"DATE\""),
                QStringLiteral("CUTDIR")},
               QStringLiteral("GSREQITEMCREATE"), QStringLiteral("GSREQITEMUPDATE"), QStringLiteral("GSREQITEMACTIVE")});

    // Stone description of the current request item.
    auto& stone = IB_QStoneDescLookup2;
    stone.setObjectName(QStringLiteral("IB_QStoneDescLookup2"));
    // STONEDESC is aliased as LUSTONEDESC so the lookup's display column has the same name as the
    // item list's subselect column.
    stone.setSql(QStringLiteral("SELECT STONEDESCIND, STONEDESC LUSTONEDESC FROM TBLSTONEDESC"));
    stone.setKeyColumns({QStringLiteral("STONEDESCIND")});
    stone.setLookup(&dsQRequestitems, QStringLiteral("LINKTOSTONEDESC"), QStringLiteral("STONEDESCIND"),
                    QStringLiteral("LUSTONEDESC"));

    // Requesters: the text itself is written into the request item.
    auto& issueTo = IB_QIssueto;
    issueTo.setObjectName(QStringLiteral("IB_QIssueto"));
    // The key is the REQUESTER text itself, so choosing a row stores the name, not an id, into the
    // item's ISSTO. Only rows with ISTO=-1 appear in this list.
    issueTo.setSql(QStringLiteral("SELECT REQUESTER, ID FROM TBLREQUESTER WHERE ISTO=-1"));
    issueTo.setKeyColumns({QStringLiteral("REQUESTER")});
    issueTo.setLookup(&dsQRequestitems, QStringLiteral("ISSTO"), QStringLiteral("REQUESTER"),
                      QStringLiteral("REQUESTER"));
    grid(issueTo, {{QStringLiteral("REQUESTER"), QStringLiteral("Issued to")}});

    auto& cutDir = IB_QCutDir;
    cutDir.setObjectName(QStringLiteral("IB_QCutDir"));
    // This list reads the same TBLREQUESTER table as the issue-to list, but keeps the rows with
    // ISTO=1. Those names fill CUTDIR the same way, as text.
    cutDir.setSql(QStringLiteral("SELECT REQUESTER, ID FROM TBLREQUESTER WHERE ISTO=1"));
    cutDir.setKeyColumns({QStringLiteral("REQUESTER")});
    cutDir.setOrderItems(titleOrders({QStringLiteral("REQUESTER")}));
    cutDir.setLookup(&dsQRequestitems, QStringLiteral("CUTDIR"), QStringLiteral("REQUESTER"),
                     QStringLiteral("REQUESTER"));
    grid(cutDir, {{QStringLiteral("REQUESTER"), QStringLiteral("Requested By")}});
}

}  // namespace quarvo::core
