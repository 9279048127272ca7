#include "StoreFixture.h"

#include "platform/data/SqlText.h"

#include <functional>

namespace quarvo::core {
namespace {

using Q = data::LiveQuery TdmLocalStore::*;

struct Written {
    Q query;
    const char* update;
    const char* insert;
    const char* remove;
};

// The statements as the data module defines them (kept for DBADMIN).
const Written kWritten[] = {
    {&TdmLocalStore::IB_QProject,
     "UPDATE TBLPROJECT SET PROJIND = :PROJIND, PROJNO = :PROJNO, PROJNAME = :PROJNAME, PROJDESC = :PROJDESC, "
     "PROJTYPE = :PROJTYPE, PROJPARENT = :PROJPARENT, PROJ2010WO = :PROJ2010WO, PROJ2010WONO = :PROJ2010WONO, "
     "PROJ2010PO = :PROJ2010PO, PROJGROUPTYPE = :PROJGROUPTYPE, PROJPROG = :PROJPROG, PROJECTUPDATE = 'NOW', "
     "PROJECTACTIVE = :PROJECTACTIVE WHERE PROJIND = :OLD_PROJIND",
     "INSERT INTO TBLPROJECT( PROJIND, PROJNO, PROJNAME, PROJDESC, PROJTYPE, PROJPARENT, PROJ2010WO, PROJ2010WONO, "
     "PROJ2010PO, PROJGROUPTYPE, PROJPROG, PROJECTCREATE, PROJECTUPDATE, PROJECTACTIVE) VALUES ( :PROJIND, :PROJNO, "
     ":PROJNAME, :PROJDESC, :PROJTYPE, :PROJPARENT, :PROJ2010WO, :PROJ2010WONO, :PROJ2010PO, 'N', 'N', 'NOW', 'NOW', "
     "'Y')",
     "DELETE FROM TBLPROJECT WHERE PROJIND = :OLD_PROJIND"},
    {&TdmLocalStore::IB_QWorkOrders,
     "UPDATE TBLWORKORDER SET WOIND = :WOIND, LINKTOPROJ = :LINKTOPROJ, WONO = :WONO, WODESC = :WODESC, "
     "WOUPDATE = 'NOW', WOACTIVE = 'Y' WHERE WOIND = :OLD_WOIND",
     "INSERT INTO TBLWORKORDER( WOIND, LINKTOPROJ, WONO, WODESC, WOCREATE, WOUPDATE, WOACTIVE) VALUES ( :WOIND, "
     ":LINKTOPROJ, :WONO, :WODESC, 'NOW', 'NOW', 'Y')",
     "DELETE FROM TBLWORKORDER WHERE WOIND = :OLD_WOIND"},
    {&TdmLocalStore::IB_QProjOffsEdit,
     "UPDATE TBLPROJECTOFFICERS SET PROJOFFIND = :PROJOFFIND, OFFNAME = :OFFNAME, PROJOFFUPDATE = 'NOW', "
     "PROJOFFACTIVE = :PROJOFFACTIVE WHERE PROJOFFIND = :OLD_PROJOFFIND",
     "INSERT INTO TBLPROJECTOFFICERS( PROJOFFIND, OFFNAME, PROJOFFCREATE, PROJOFFUPDATE, PROJOFFACTIVE) VALUES ( "
     ":PROJOFFIND, :OFFNAME, 'NOW', 'NOW', 'Y')",
     "DELETE FROM TBLPROJECTOFFICERS WHERE PROJOFFIND = :OLD_PROJOFFIND"},
    {&TdmLocalStore::IB_QStockCodes,
     "UPDATE TBLSTOCKCODE SET STOCKCODEIND = :STOCKCODEIND, STOCKCODENO = :STOCKCODENO, MIMSPRICE = :MIMSPRICE, "
     "LINKTOSTONEGROUP = :LINKTOSTONEGROUP, LINKTOSTONEDESC = :LINKTOSTONEDESC, LINKTOSTOCKTYPE = :LINKTOSTOCKTYPE "
     "WHERE STOCKCODEIND = :OLD_STOCKCODEIND",
     "INSERT INTO TBLSTOCKCODE( STOCKCODEIND, STOCKCODENO, MIMSPRICE, LINKTOSTONEGROUP, LINKTOSTONEDESC, "
     "LINKTOSTOCKTYPE) VALUES ( :STOCKCODEIND, :STOCKCODENO, :MIMSPRICE, :LINKTOSTONEGROUP, :LINKTOSTONEDESC, "
     ":LINKTOSTOCKTYPE)",
     "DELETE FROM TBLSTOCKCODE WHERE STOCKCODEIND = :OLD_STOCKCODEIND"},
    {&TdmLocalStore::IB_QWarehouse,
     "UPDATE TBLWAREHOUSE SET WAREHOUSEIND = :WAREHOUSEIND, WAREHOUSE = :WAREHOUSE, WAREHOUSEUPDATE = 'NOW', "
     "WAREHOUSEACTIVE = :WAREHOUSEACTIVE WHERE WAREHOUSEIND = :OLD_WAREHOUSEIND",
     "INSERT INTO TBLWAREHOUSE( WAREHOUSEIND, WAREHOUSE, WAREHOUSECREATE, WAREHOUSEUPDATE, WAREHOUSEACTIVE) VALUES ( "
     ":WAREHOUSEIND, :WAREHOUSE, 'NOW', 'NOW', 'Y')",
     "DELETE FROM TBLWAREHOUSE WHERE WAREHOUSEIND = :OLD_WAREHOUSEIND"},
    {&TdmLocalStore::IB_QArea,
     "UPDATE TBLAREA SET AREAIND = :AREAIND, LINKTOWAREHOUSE = :LINKTOWAREHOUSE, SMALLAREAIND = :SMALLAREAIND, "
     "AREA = :AREA, AREAUPDATE = 'NOW', AREAACTIVE = :AREAACTIVE WHERE AREAIND = :OLD_AREAIND",
     "INSERT INTO TBLAREA( AREAIND, LINKTOWAREHOUSE, SMALLAREAIND, AREA, ARECREATE, AREAUPDATE, AREAACTIVE) VALUES ( "
     ":AREAIND, :LINKTOWAREHOUSE, :SMALLAREAIND, :AREA, 'NOW', 'NOW', 'Y')",
     "DELETE FROM TBLAREA WHERE AREAIND = :OLD_AREAIND"},
    {&TdmLocalStore::IB_QProducts,
     "UPDATE TBLPRODUCTS SET PRODIND = :PRODIND, SHORTID = :SHORTID, FULLID = :FULLID, BASECOST = :BASECOST, "
     "COMMENTS = :COMMENTS, PRODUCTSUPDATE = 'NOW', PRODUCTSACTIVE = :PRODUCTSACTIVE WHERE PRODIND = :OLD_PRODIND",
     "INSERT INTO TBLPRODUCTS( PRODIND, SHORTID, FULLID, BASECOST, COMMENTS, PRODUCTSCREATE, PRODUCTSUPDATE, "
     "PRODUCTSACTIVE) VALUES ( :PRODIND, :SHORTID, :FULLID, :BASECOST, :COMMENTS, 'NOW', 'NOW', 'Y')",
     "DELETE FROM TBLPRODUCTS WHERE PRODIND = :OLD_PRODIND"},
    {&TdmLocalStore::IB_QProdItems,
     "UPDATE TBLPRODUCTITEMS SET PRODITEMIND = :PRODITEMIND, LINKTOPRODUCT = :LINKTOPRODUCT, RGRP = :RGRP, "
     "QGRP = :QGRP, COMMENT = :COMMENT, QTY = :QTY, BASIS = :BASIS, UNIT = :UNIT, RATE = :RATE, ADJUST = :ADJUST, "
     "SMALLPRODIND = :SMALLPRODIND, PRODITEMACTIVE = :PRODITEMACTIVE WHERE PRODITEMIND = :OLD_PRODITEMIND",
     "INSERT INTO TBLPRODUCTITEMS( PRODITEMIND, LINKTOPRODUCT, RGRP, QGRP, COMMENT, QTY, BASIS, UNIT, RATE, ADJUST, "
     "SMALLPRODIND, PRODITEMACTIVE) VALUES ( :PRODITEMIND, :LINKTOPRODUCT, :RGRP, :QGRP, :COMMENT, :QTY, :BASIS, "
     ":UNIT, :RATE, :ADJUST, :SMALLPRODIND, :PRODITEMACTIVE)",
     "DELETE FROM TBLPRODUCTITEMS WHERE PRODITEMIND = :OLD_PRODITEMIND"},
    {&TdmLocalStore::IB_QBlocks,
     "UPDATE TBLBLOCK SET BLOCKIND = :BLOCKIND, BLOCKNO = :BLOCKNO, LINKTOSTOCKCODE = :LINKTOSTOCKCODE, "
     "\"LENGTH\" = :LENGTH, WIDTH = :WIDTH, HEIGHT = :HEIGHT, GROSSMASS = :GROSSMASS, LINKTOAREA = :LINKTOAREA, "
     "OLENGTH = :OLENGTH, OHEIGHT = :OHEIGHT, OWIDTH = :OWIDTH, LIFT = :LIFT, COMMENTS = :COMMENTS, "
     "PARTIALVOL = :PARTIALVOL, STAGATT = :STAGATT, LOCROW = :LOCROW, LOCPOS = :LOCPOS, LOCHT = :LOCHT, "
     "BLOCKUPDATE = 'NOW', BLOCKACTIVE = :BLOCKACTIVE, LOGACTIVE = :LOGACTIVE WHERE BLOCKIND = :OLD_BLOCKIND",
     "INSERT INTO TBLBLOCK( BLOCKIND, BLOCKNO, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, HEIGHT, GROSSMASS, LINKTOAREA, "
     "OLENGTH, OHEIGHT, OWIDTH, LIFT, COMMENTS, PARTIALVOL, STAGATT, LOCROW, LOCPOS, LOCHT, BLOCKCREATE, BLOCKUPDATE, "
     "BLOCKACTIVE, LOGACTIVE) VALUES ( :BLOCKIND, :BLOCKNO, :LINKTOSTOCKCODE, :LENGTH, :WIDTH, :HEIGHT, :GROSSMASS, "
     ":LINKTOAREA, :OLENGTH, :OHEIGHT, :OWIDTH, :LIFT, :COMMENTS, 1, :STAGATT, :LOCROW, :LOCPOS, :LOCHT, 'NOW', "
     "'NOW', 'Y', 0)",
     "DELETE FROM TBLBLOCK WHERE BLOCKIND = :OLD_BLOCKIND"},
    {&TdmLocalStore::IB_QSlabs,
     "UPDATE TBLSLAB SET SLABIND = :SLABIND, BARCODENO = :BARCODENO, SLABNO = :SLABNO, SMALLSLABNO = :SMALLSLABNO, "
     "LINKTOSTOCKCODE = :LINKTOSTOCKCODE, \"LENGTH\" = :LENGTH, HEIGHT = :HEIGHT, WIDTH = :WIDTH, "
     "GROSSMASS = :GROSSMASS, LINKTOAREA = :LINKTOAREA, LINKTOBLOCK = :LINKTOBLOCK, LINKTOWO = :LINKTOWO, "
     "LINKTOPREVSLAB = :LINKTOPREVSLAB, PARTIALVOL = :PARTIALVOL, COMMENT = :COMMENT, STAGATT = :STAGATT, "
     "LOCROW = :LOCROW, LOCPOS = :LOCPOS, LOCHT = :LOCHT, LOGACTIVE = :LOGACTIVE, STOCKSLAB = :STOCKSLAB, "
     "SLABUPDATE = 'NOW', SLABACTIVE = 'Y' WHERE SLABIND = :OLD_SLABIND",
     "INSERT INTO TBLSLAB( SLABIND, BARCODENO, SLABNO, SMALLSLABNO, LINKTOSTOCKCODE, \"LENGTH\", HEIGHT, WIDTH, "
     "GROSSMASS, LINKTOAREA, LINKTOBLOCK, LINKTOWO, LINKTOPREVSLAB, PARTIALVOL, STAGATT, LOCROW, LOCPOS, LOCHT, "
     "SLABCREATE, SLABUPDATE, SLABACTIVE) VALUES ( :SLABIND, :BARCODENO, :SLABNO, :SMALLSLABNO, :LINKTOSTOCKCODE, "
     ":LENGTH, :HEIGHT, :WIDTH, :GROSSMASS, :LINKTOAREA, :LINKTOBLOCK, :LINKTOWO, :LINKTOPREVSLAB, :PARTIALVOL, "
     ":STAGATT, :LOCROW, :LOCPOS, :LOCHT, 'NOW', 'NOW', 'Y')",
     "DELETE FROM TBLSLAB WHERE SLABIND = :OLD_SLABIND"},
    {&TdmLocalStore::IB_QItems,
     "UPDATE TBLITEM SET ITEMIND = :ITEMIND, ITEMNO = :ITEMNO, SMALLITEMNO = :SMALLITEMNO, "
     "LINKTOSTOCKCODE = :LINKTOSTOCKCODE, \"LENGTH\" = :LENGTH, HEIGHT = :HEIGHT, WIDTH = :WIDTH, "
     "GROSSMASS = :GROSSMASS, LINKTOAREA = :LINKTOAREA, LINKTOSLAB = :LINKTOSLAB, LINKTOWO = :LINKTOWO, "
     "UNITNAME = :UNITNAME, TEMPLINK = :TEMPLINK, STOCKITEM = :STOCKITEM, ITEMUPDATE = 'NOW', ITEMACTIVE = 'Y' "
     "WHERE ITEMIND = :OLD_ITEMIND",
     "INSERT INTO TBLITEM( ITEMIND, ITEMNO, SMALLITEMNO, LINKTOSTOCKCODE, \"LENGTH\", HEIGHT, WIDTH, GROSSMASS, "
     "LINKTOAREA, LINKTOSLAB, LINKTOWO, UNITNAME, TEMPLINK, ITEMCREATE, ITEMUPDATE, ITEMACTIVE) VALUES ( :ITEMIND, "
     ":ITEMNO, :SMALLITEMNO, :LINKTOSTOCKCODE, :LENGTH, :HEIGHT, :WIDTH, :GROSSMASS, :LINKTOAREA, :LINKTOSLAB, "
     ":LINKTOWO, :UNITNAME, :TEMPLINK, 'NOW', 'NOW', 'Y')",
     "DELETE FROM TBLITEM WHERE ITEMIND = :OLD_ITEMIND"},
    {&TdmLocalStore::IB_QTransactionsBlock,
     "UPDATE TBLTRANSACTIONBLOCK SET TRANIND = :TRANIND, LINKTOBLOCK = :LINKTOBLOCK, TRANTYPE = :TRANTYPE, "
     "\"DATE\" = :DATE, PRICE = :PRICE, COMMENT = :COMMENT, TRANUPDATE = 'NOW', TRANACTIVE = :TRANACTIVE "
     "WHERE TRANIND = :OLD_TRANIND",
     "INSERT INTO TBLTRANSACTIONBLOCK( TRANIND, LINKTOBLOCK, TRANTYPE, \"DATE\", PRICE, COMMENT, TRANCREATE, "
     "TRANUPDATE, TRANACTIVE) VALUES ( :TRANIND, :LINKTOBLOCK, :TRANTYPE, :DATE, :PRICE, :COMMENT, 'NOW', 'NOW', 'Y')",
     "DELETE FROM TBLTRANSACTIONBLOCK WHERE TRANIND = :OLD_TRANIND"},
    {&TdmLocalStore::IB_QTransactionsSlab,
     "UPDATE TBLTRANSACTIONSLAB SET TRANIND = :TRANIND, LINKTOSLAB = :LINKTOSLAB, TRANTYPE = :TRANTYPE, "
     "\"DATE\" = :DATE, PRICE = :PRICE, COMMENT = :COMMENT, TRANSLABUPDATE = 'NOW', TRANSLABACTIVE = :TRANSLABACTIVE "
     "WHERE TRANIND = :OLD_TRANIND",
     "INSERT INTO TBLTRANSACTIONSLAB( TRANIND, LINKTOSLAB, TRANTYPE, \"DATE\", PRICE, COMMENT, TRANSLABCREATE, "
     "TRANSLABUPDATE, TRANSLABACTIVE) VALUES ( :TRANIND, :LINKTOSLAB, :TRANTYPE, :DATE, :PRICE, :COMMENT, 'NOW', "
     "'NOW', 'Y')",
     "DELETE FROM TBLTRANSACTIONSLAB WHERE TRANIND = :OLD_TRANIND"},
    {&TdmLocalStore::IB_QTransactionsItem,
     "UPDATE TBLTRANSACTIONITEM SET TRANIND = :TRANIND, LINKTOITEM = :LINKTOITEM, TRANTYPE = :TRANTYPE, "
     "\"DATE\" = :DATE, PRICE = :PRICE, COMMENT = :COMMENT, TRANITEMUPDATE = 'NOW', TRANITEMACTIVE = :TRANITEMACTIVE "
     "WHERE TRANIND = :OLD_TRANIND",
     "INSERT INTO TBLTRANSACTIONITEM( TRANIND, LINKTOITEM, TRANTYPE, \"DATE\", PRICE, COMMENT, TRANITEMCREATE, "
     "TRANITEMUPDATE, TRANITEMACTIVE) VALUES ( :TRANIND, :LINKTOITEM, :TRANTYPE, :DATE, :PRICE, :COMMENT, 'NOW', "
     "'NOW', 'Y')",
     "DELETE FROM TBLTRANSACTIONITEM WHERE TRANIND = :OLD_TRANIND"},
};

const QString kRestrictedSlab = QStringLiteral(
    "UPDATE TBLSLAB SET SLABIND = :SLABIND, SMALLSLABNO = :SMALLSLABNO, LINKTOSTOCKCODE = :LINKTOSTOCKCODE, "
    "GROSSMASS = :GROSSMASS, LINKTOAREA = :LINKTOAREA, LINKTOBLOCK = :LINKTOBLOCK, LINKTOWO = :LINKTOWO, "
    "STOCKSLAB = :STOCKSLAB, LINKTOPREVSLAB = :LINKTOPREVSLAB, PARTIALVOL = :PARTIALVOL, STAGATT = :STAGATT, "
    "LOCROW = :LOCROW, LOCPOS = :LOCPOS, LOCHT = :LOCHT, LOGACTIVE = :LOGACTIVE, SLABUPDATE = 'NOW', "
    "SLABACTIVE = :SLABACTIVE WHERE SLABIND = :OLD_SLABIND ");
const QString kRestrictedItem = QStringLiteral(
    "UPDATE TBLITEM SET ITEMIND = :ITEMIND, SMALLITEMNO = :SMALLITEMNO, LINKTOSTOCKCODE = :LINKTOSTOCKCODE, "
    "GROSSMASS = :GROSSMASS, LINKTOAREA = :LINKTOAREA, LINKTOSLAB = :LINKTOSLAB, STOCKITEM = :STOCKITEM, "
    "LINKTOWO = :LINKTOWO, UNITNAME = :UNITNAME, TEMPLINK = :TEMPLINK, ITEMUPDATE = 'NOW', ITEMACTIVE = :ITEMACTIVE "
    "WHERE ITEMIND = :OLD_ITEMIND ");
const QString kRestrictedBlock = QStringLiteral(
    "UPDATE TBLBLOCK SET BLOCKIND = :BLOCKIND, GROSSMASS = :GROSSMASS, LINKTOAREA = :LINKTOAREA, OLENGTH = :OLENGTH, "
    "OHEIGHT = :OHEIGHT, OWIDTH = :OWIDTH, LIFT = :LIFT, COMMENTS = :COMMENTS, PARTIALVOL = :PARTIALVOL, "
    "STAGATT = :STAGATT, LOCROW = :LOCROW, LOCPOS = :LOCPOS, LOCHT = :LOCHT, BLOCKUPDATE = 'NOW', "
    "BLOCKACTIVE = :BLOCKACTIVE, LOGACTIVE = :LOGACTIVE WHERE BLOCKIND = :OLD_BLOCKIND");

const Written& written(Q query)
{
    for (const Written& w : kWritten)
        if (w.query == query)
            return w;
    throw std::logic_error("no statements for the query");
}

// Prepares a statement with :NAME parameters on the server (not executed).
void expectPrepares(data::Transaction& transaction, const QString& sql, const QString& what)
{
    if (sql.trimmed().isEmpty())
        return;
    data::Statement statement(transaction);
    try {
        statement.prepare(data::toPositional(sql).sql);
    } catch (const std::exception& e) {
        ADD_FAILURE() << what.toStdString() << ": " << e.what() << "\n" << sql.toStdString();
    }
}

using StatementTexts = StoreFixture;

TEST_F(StatementTexts, DefinedStatementsAreKeptForDbAdminAndPrepare)
{
    TdmLocalStore& s = connect(QStringLiteral("DBADMIN"));
    s.ApplyRoleGate();
    for (const Written& w : kWritten) {
        data::LiveQuery& q = s.*w.query;
        q.open();  // preparation runs the role rules
        EXPECT_EQ(q.editSql(), QString::fromLatin1(w.update)) << q.name().toStdString();
        EXPECT_EQ(q.insertSql(), QString::fromLatin1(w.insert)) << q.name().toStdString();
        EXPECT_EQ(q.deleteSql(), QString::fromLatin1(w.remove)) << q.name().toStdString();
        for (const QString& sql : {q.editSql(), q.insertSql(), q.deleteSql()})
            expectPrepares(s.IB_Transaction1, sql, q.name());
        q.close();
    }
    for (const QString& sql : {kRestrictedSlab, kRestrictedItem, kRestrictedBlock})
        expectPrepares(s.IB_Transaction1, sql, QStringLiteral("restricted update"));
}

// What a statement holds after the start-up gate and the first preparation.
enum class Is { Defined, Restricted, Empty };

struct RoleCase {
    const char* role;
    Is products[3];  // update, insert, delete of products and of their cost lines
    Is slabs[3];
    bool slabsReadOnly;
    Is items[3];
    Is blocks[3];
};

TEST_F(StatementTexts, RoleRulesAtPreparationAfterTheGate)
{
    constexpr Is D = Is::Defined, R = Is::Restricted, E = Is::Empty;
    const RoleCase cases[] = {
        {"DBADMIN", {D, D, D}, {D, D, D}, false, {D, D, D}, {D, D, D}},
        {"DESKTOPUSER", {E, E, D}, {R, D, D}, false, {R, D, D}, {R, D, D}},
        {"dbadmin", {E, E, D}, {R, D, D}, false, {R, D, D}, {R, D, D}},  // roles compare exactly
        {"ENQUIRER", {E, E, E}, {R, E, E}, true, {R, E, E}, {E, E, E}},
        {"ACCOUNTS", {E, E, E}, {R, E, E}, true, {R, E, E}, {R, E, E}},
    };
    for (const RoleCase& c : cases) {
        SCOPED_TRACE(c.role);
        TdmLocalStore& s = connect(QString::fromLatin1(c.role));
        s.ApplyRoleGate();
        s.SetActiveFilter();
        const auto check = [&](Q member, const Is (&expected)[3], const QString& restricted) {
            data::LiveQuery& q = s.*member;
            q.open();
            const Written& w = written(member);
            const QString actual[3] = {q.editSql(), q.insertSql(), q.deleteSql()};
            const char* defined[3] = {w.update, w.insert, w.remove};
            for (int i = 0; i < 3; ++i) {
                const QString want = expected[i] == Is::Defined ? QString::fromLatin1(defined[i])
                                     : expected[i] == Is::Restricted ? restricted
                                                                     : QString();
                EXPECT_EQ(actual[i], want) << q.name().toStdString() << " statement " << i;
            }
            q.close();
        };
        check(&TdmLocalStore::IB_QProducts, c.products, QString());
        check(&TdmLocalStore::IB_QProdItems, c.products, QString());
        check(&TdmLocalStore::IB_QSlabs, c.slabs, kRestrictedSlab);
        check(&TdmLocalStore::IB_QItems, c.items, kRestrictedItem);
        check(&TdmLocalStore::IB_QBlocks, c.blocks, kRestrictedBlock);
        EXPECT_EQ(s.IB_QSlabs.readOnly(), c.slabsReadOnly);
        store_.reset();
    }
}

const QStringList kGatedInOrder{
    "IB_QProject",         "IB_QWorkOrders",      "IB_QProjOffsEdit",     "IB_QStockCodes",
    "IB_QWarehouse",       "IB_QArea",            "IB_QProducts",         "IB_QProdItems",
    "IB_QBlocks",          "IB_QSlabs",           "IB_QItems",            "IB_QTransactionsBlock",
    "IB_QTransactionsSlab", "IB_QTransactionsItem", "IB_QEstimates",      "IB_QEstimateItems",
    "IB_QJSchedule",       "IB_QJScheduleItems",  "IB_QBPSales",          "IB_QBPSalesItems",
    "IB_QGSRequest",       "IB_QGSRequestItems",  "IB_QBlockSawLog",      "IB_QGSList",
    "IB_QSlabSawLog",      "IB_QBSList"};

TEST_F(StatementTexts, RoleGateClearsTheStatementsOfTheGatedQueries)
{
    const QString lockUpdate =
        QStringLiteral("UPDATE TBLBYPRODSALES SET BPLOCKSTATE=:BPLOCKSTATE WHERE BPSALESIND=:OLD_BPSALESIND");
    for (const char* role : {"DBADMIN", "DESKTOPUSER", "ENQUIRER", "ACCOUNTS", "Enquirer"}) {
        SCOPED_TRACE(role);
        TdmLocalStore& s = connect(QString::fromLatin1(role));
        const QList<data::LiveQuery*> gated = s.roleGateQueries();
        QStringList gatedNames;
        for (data::LiveQuery* q : gated)
            gatedNames << q->name();
        ASSERT_EQ(gatedNames, kGatedInOrder);
        QList<QStringList> before;
        for (data::LiveQuery* q : gated)
            before << QStringList{q->editSql(), q->insertSql(), q->deleteSql()};
        bool hadScrollHandler = bool(s.IB_QBlocks.afterScroll = [](data::LiveQuery&) {});

        s.ApplyRoleGate();

        const bool gate = QString::fromLatin1(role) == QStringLiteral("ENQUIRER")
                          || QString::fromLatin1(role) == QStringLiteral("ACCOUNTS");
        for (int i = 0; i < gated.size(); ++i) {
            data::LiveQuery* q = gated[i];
            QStringList expected = gate ? QStringList{QString(), QString(), QString()} : before[i];
            if (gate && q == &s.IB_QBPSales && QString::fromLatin1(role) == QStringLiteral("ACCOUNTS"))
                expected[0] = lockUpdate;
            EXPECT_EQ((QStringList{q->editSql(), q->insertSql(), q->deleteSql()}), expected) << i;
        }
        EXPECT_EQ(bool(s.IB_QBlocks.afterScroll), hadScrollHandler && !gate);
        EXPECT_EQ(s.IB_QSlabs.readOnly(), gate);
        // The movement slips are not gated.
        EXPECT_FALSE(gated.contains(&s.IB_QBlockPSRHead));
        store_.reset();
    }
}

void none() { store::FilterActive = false; }
void active() { store::FilterActive = true; }

struct ConditionCase {
    const char* name;
    std::function<void()> settings;
    Q query;
    QStringList conditions;  // added by the preparation, in order
};

TEST_F(StatementTexts, RecordFilterConditionsInTheirOrder)
{
    const QString outstanding = QStringLiteral(
        "AUDIT='N' AND STAGATT='N' AND (SELECT MAX(TYPENO) FROM TBLTRANSACTIONTYPE, TBLTRANSACTIONBLOCK WHERE "
        "TBLTRANSACTIONBLOCK.TRANTYPE=TBLTRANSACTIONTYPE.TYPEIND AND TBLTRANSACTIONBLOCK.LINKTOBLOCK=TBLBLOCKV.BLOCKIND)"
        "<=30");
    const QString finalNoTag = QStringLiteral(
        "STAGATT='N' AND (SELECT MAX(TYPENO) FROM TBLTRANSACTIONTYPE, TBLTRANSACTIONBLOCK WHERE "
        "TBLTRANSACTIONBLOCK.TRANTYPE=TBLTRANSACTIONTYPE.TYPEIND AND TBLTRANSACTIONBLOCK.LINKTOBLOCK=TBLBLOCKV.BLOCKIND)"
        ">30");
    const QString warehouse7 =
        QStringLiteral("LINKTOAREA IN (SELECT AREAIND FROM TBLAREA WHERE TBLAREA.LINKTOWAREHOUSE=7)");
    const ConditionCase cases[] = {
        {"project on", active, &TdmLocalStore::IB_QProject, {QStringLiteral("PROJECTACTIVE = 'Y'")}},
        {"project off", none, &TdmLocalStore::IB_QProject, {}},
        {"products on", active, &TdmLocalStore::IB_QProducts, {QStringLiteral("PRODUCTSACTIVE = 'Y'")}},
        {"products off", none, &TdmLocalStore::IB_QProducts, {}},
        {"warehouse on", active, &TdmLocalStore::IB_QWarehouse, {QStringLiteral("WAREHOUSEACTIVE = 'Y'")}},
        {"warehouse off", none, &TdmLocalStore::IB_QWarehouse, {}},
        {"officers on", active, &TdmLocalStore::IB_QProjOffsEdit, {QStringLiteral("PROJOFFACTIVE = 'Y'")}},
        {"officers off", none, &TdmLocalStore::IB_QProjOffsEdit, {}},
        {"blocks off", none, &TdmLocalStore::IB_QBlocks, {}},
        {"blocks active", active, &TdmLocalStore::IB_QBlocks, {QStringLiteral("BLOCKACTIVE = 'Y'")}},
        {"blocks audit", [] { none(); FilterAudit = true; }, &TdmLocalStore::IB_QBlocks, {QStringLiteral("AUDIT='Y'")}},
        {"blocks warehouse",
         [] { none(); store::FilterWarehouse = true; store::LinktoWarehouse = 7; },
         &TdmLocalStore::IB_QBlocks, {warehouse7}},
        {"blocks partial", [] { none(); store::FilterPartialBlock = true; }, &TdmLocalStore::IB_QBlocks,
         {QStringLiteral("PARTIALVOL = 2")}},
        {"blocks outstanding", [] { none(); FilterOutstanding = true; }, &TdmLocalStore::IB_QBlocks, {outstanding}},
        {"blocks final", [] { none(); FilterFinalNoTag = true; }, &TdmLocalStore::IB_QBlocks, {finalNoTag}},
        {"blocks all but search",
         [] {
             active();
             FilterAudit = FilterOutstanding = FilterFinalNoTag = true;
             store::FilterWarehouse = store::FilterPartialBlock = true;
             store::LinktoWarehouse = 7;
         },
         &TdmLocalStore::IB_QBlocks,
         {QStringLiteral("AUDIT='Y'"), warehouse7, QStringLiteral("BLOCKACTIVE = 'Y'"), QStringLiteral("PARTIALVOL = 2"),
          outstanding, finalNoTag}},
        // The search without a current stone description matches nothing (the list is closed).
        {"blocks search, no description", [] { none(); store::BlockSearchMode = true; }, &TdmLocalStore::IB_QBlocks,
         {QStringLiteral("1=0")}},
    };
    TdmLocalStore& s = connect();
    for (const ConditionCase& c : cases) {
        resetFilters();
        c.settings();
        s.SetActiveFilter();
        data::LiveQuery& q = s.*c.query;
        q.open();
        EXPECT_EQ(q.conditions(), c.conditions) << c.name;
        q.close();
    }
}

TEST_F(StatementTexts, BlockSearchTakesTheCurrentStoneDescription)
{
    TdmLocalStore& s = connect();
    sql(QStringLiteral("INSERT INTO TBLSTONEDESC (STONEDESCIND, STONEDESC) VALUES (41, 'Basalt')"));
    sql(QStringLiteral("INSERT INTO TBLSTONEDESC (STONEDESCIND, STONEDESC) VALUES (42, 'Granite')"));
    sql(QStringLiteral("INSERT INTO TBLSTOCKCODE (STOCKCODEIND, STOCKCODENO, MIMSPRICE, LINKTOSTONEDESC) VALUES (1, 100, 50, 41)"));
    sql(QStringLiteral("INSERT INTO TBLSTOCKCODE (STOCKCODEIND, STOCKCODENO, MIMSPRICE, LINKTOSTONEDESC) VALUES (2, 200, 50, 42)"));
    sql(QStringLiteral("INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, LINKTOSTOCKCODE) VALUES (1, 'B1', 1)"));
    sql(QStringLiteral("INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, LINKTOSTOCKCODE) VALUES (2, 'B2', 2)"));
    s.IB_QSearchStoneDesc.open();
    ASSERT_EQ(s.IB_QSearchStoneDesc.rowCount(), 2);
    s.IB_QSearchStoneDesc.moveTo(1);  // Granite
    store::BlockSearchMode = true;
    s.SetActiveFilter();
    s.IB_QBlocks.open();
    EXPECT_EQ(s.IB_QBlocks.conditions(),
              (QStringList{QStringLiteral("BLOCKACTIVE = 'Y'"),
                           QStringLiteral("LINKTOSTOCKCODE IN (SELECT STOCKCODEIND FROM TBLSTOCKCODE WHERE "
                                          "TBLSTOCKCODE.LINKTOSTONEDESC=42)")}));
    ASSERT_EQ(s.IB_QBlocks.rowCount(), 1);
    EXPECT_EQ(s.IB_QBlocks.value(QStringLiteral("BLOCKNO")).toString(), QStringLiteral("B2"));

    // With an empty search list the search lists no block, and the statement stays valid.
    s.IB_QBlocks.close();
    s.IB_QSearchStoneDesc.close();
    sql(QStringLiteral("UPDATE TBLSTOCKCODE SET MIMSPRICE = 0"));
    s.IB_QSearchStoneDesc.open();
    ASSERT_EQ(s.IB_QSearchStoneDesc.rowCount(), 0);
    s.SetActiveFilter();
    s.IB_QBlocks.open();
    EXPECT_EQ(s.IB_QBlocks.conditions().last(), QStringLiteral("1=0"));
    EXPECT_EQ(s.IB_QBlocks.rowCount(), 0);
}

TEST_F(StatementTexts, EveryStatementPreparesForEachRoleWithEveryFilter)
{
    for (const char* role : {"DBADMIN", "DESKTOPUSER", "ENQUIRER", "ACCOUNTS"}) {
        SCOPED_TRACE(role);
        TdmLocalStore& s = connect(QString::fromLatin1(role));
        s.ApplyRoleGate();
        for (bool on : {false, true}) {
            resetFilters();
            store::FilterActive = store::PSFilterActive = on;
            store::FilterWarehouse = store::FilterProject = store::FilterStatus = on;
            store::FilterPartialBlock = store::BlockSearchMode = on;
            FilterAudit = FilterOutstanding = FilterFinalNoTag = on;
            s.SetActiveFilter();
            s.SetPSActiveFilter();
            for (data::LiveQuery* q : s.allQueries()) {
                try {
                    q->open();
                } catch (const std::exception& e) {
                    ADD_FAILURE() << q->name().toStdString() << ": " << e.what() << "\n"
                                  << q->preparedSql().toStdString();
                    continue;
                }
                for (const QString& sql : {q->editSql(), q->insertSql(), q->deleteSql()})
                    expectPrepares(s.IB_Transaction1, sql, q->name());
            }
            for (data::LiveQuery* q : s.allQueries())
                q->close();
        }
        expectPrepares(s.IB_TransactionUserManagement, s.IB_CUserAudit.sql(), QStringLiteral("IB_CUserAudit"));
        store_.reset();
    }
}

TEST_F(StatementTexts, EveryQueryIsNamedAfterItsMember)
{
    TdmLocalStore& s = connect();
    QStringList names;
    for (data::LiveQuery* q : s.allQueries()) {
        EXPECT_FALSE(q->sql().isEmpty()) << q->name().toStdString();
        EXPECT_TRUE(q->name().startsWith(QStringLiteral("IB_Q"))) << q->sql().toStdString();
        EXPECT_FALSE(names.contains(q->name())) << q->name().toStdString();
        names << q->name();
    }
    EXPECT_EQ(s.IB_QBlocks.name(), QStringLiteral("IB_QBlocks"));
    EXPECT_EQ(s.IB_QTransactionGantt.name(), QStringLiteral("IB_QTransactionGantt"));
}

}  // namespace
}  // namespace quarvo::core
