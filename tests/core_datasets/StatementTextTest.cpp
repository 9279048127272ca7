/*
 * Checks the SQL texts of the data module's live queries. The written lists' update, insert and
 * delete statements are kept, cut down or emptied by role once ApplyRoleGate has run and the query
 * opens. Record filters add their WHERE conditions in a fixed order, and the block search follows
 * the current stone description. Every statement prepares on the server for each role and filter
 * setting. Each test connects a fresh TdmLocalStore through StoreFixture with a role, and the
 * filter globals are reset before a case changes them.
 */
#include "StoreFixture.h"

#include "platform/data/SqlText.h"

#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>

namespace quarvo::core {
namespace {

using Q = data::LiveQuery TdmLocalStore::*;

// The lists whose update, insert and delete statements the role rules act on.
const Q kWriting[] = {
    &TdmLocalStore::IB_QProject,          &TdmLocalStore::IB_QWorkOrders,      &TdmLocalStore::IB_QProjOffsEdit,
    &TdmLocalStore::IB_QStockCodes,       &TdmLocalStore::IB_QWarehouse,       &TdmLocalStore::IB_QArea,
    &TdmLocalStore::IB_QProducts,         &TdmLocalStore::IB_QProdItems,       &TdmLocalStore::IB_QBlocks,
    &TdmLocalStore::IB_QSlabs,            &TdmLocalStore::IB_QItems,           &TdmLocalStore::IB_QTransactionsBlock,
    &TdmLocalStore::IB_QTransactionsSlab, &TdmLocalStore::IB_QTransactionsItem,
};

// Prepares a statement with :NAME parameters on the server (not executed).
void expectPrepares(data::Transaction& transaction, const QString& sql, const QString& what)
{
    // Blank texts are skipped because a gated or role-restricted query legitimately has no
    // statement there.
    if (sql.trimmed().isEmpty())
        return;
    data::Statement statement(transaction);
    try {
        // The named parameters are converted to positional form before the server prepares the
        // text; nothing is executed.
        statement.prepare(data::toPositional(sql).sql);
    } catch (const std::exception& e) {
        // The failure is recorded, not rethrown, so the remaining statements are still checked.
        ADD_FAILURE() << what.toStdString() << ": " << e.what() << "\n" << sql.toStdString();
    }
}

// The parts of "UPDATE table SET a = x, b = y WHERE condition": the table, the columns set and
// the condition.
struct UpdateParts {
    QString table;
    // The name left of '=' in each assignment, in statement order.
    QStringList columns;
    QString condition;
};

// Example: "UPDATE T SET A = :A, B = :B WHERE K = :OLD_K" gives table T, columns A and B,
// condition "K = :OLD_K".
UpdateParts partsOf(const QString& update)
{
    // Static so the pattern is compiled once; DotMatchesEverything lets multi-line statements
    // match.
    static const QRegularExpression shape(QStringLiteral("^UPDATE (\\w+) SET (.*) WHERE (.*)$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = shape.match(update.trimmed());
    // A text that is not an UPDATE yields empty parts, which the caller's table check then
    // catches.
    if (!m.hasMatch())
        return {};
    UpdateParts parts{m.captured(1), {}, m.captured(3).trimmed()};
    // Assignments are split on every comma and only the text before the first '=' is kept.
    for (const QString& assignment : m.captured(2).split(QLatin1Char(',')))
        parts.columns << assignment.section(QLatin1Char('='), 0, 0).trimmed();
    return parts;
}

using StatementTexts = StoreFixture;

// Under DBADMIN the gate must leave each written list's three statements exactly as defined, and
// none may be empty or fail to prepare.
TEST_F(StatementTexts, DefinedStatementsAreKeptForDbAdminAndPrepare)
{
    TdmLocalStore& s = connect(QStringLiteral("DBADMIN"));
    QList<QStringList> defined;
    for (Q member : kWriting) {
        const data::LiveQuery& q = s.*member;
        // Texts are captured before the gate so later comparisons are against the module's own
        // definitions.
        defined << QStringList{q.editSql(), q.insertSql(), q.deleteSql()};
    }
    s.ApplyRoleGate();
    for (int i = 0; i < int(std::size(kWriting)); ++i) {
        data::LiveQuery& q = s.*kWriting[i];
        q.open();  // preparation runs the role rules
        const QStringList kept{q.editSql(), q.insertSql(), q.deleteSql()};
        EXPECT_EQ(kept, defined[i]) << q.name().toStdString();
        for (const QString& sql : kept) {
            EXPECT_FALSE(sql.isEmpty()) << q.name().toStdString();
            expectPrepares(s.IB_Transaction1, sql, q.name());
        }
        q.close();
    }
}

// What a statement holds after the start-up gate and the first preparation.
enum class Is { Defined, Restricted, Empty };

// Each array holds the expected state of the update, insert and delete statements, in that order.
struct RoleCase {
    const char* role;
    Is products[3];  // update, insert, delete of products and of their cost lines
    Is slabs[3];
    bool slabsReadOnly;
    Is items[3];
    Is blocks[3];
};

// A restricted update changes the same row of the same table as the defined one, but only some
// of the columns; every role that has one has the same.
TEST_F(StatementTexts, RoleRulesAtPreparationAfterTheGate)
{
    // One-letter aliases keep the case table readable.
    constexpr Is D = Is::Defined, R = Is::Restricted, E = Is::Empty;
    const RoleCase cases[] = {
        {"DBADMIN", {D, D, D}, {D, D, D}, false, {D, D, D}, {D, D, D}},
        {"DESKTOPUSER", {E, E, D}, {R, D, D}, false, {R, D, D}, {R, D, D}},
        {"dbadmin", {E, E, D}, {R, D, D}, false, {R, D, D}, {R, D, D}},  // roles compare exactly
        {"ENQUIRER", {E, E, E}, {R, E, E}, true, {R, E, E}, {E, E, E}},
        {"ACCOUNTS", {E, E, E}, {R, E, E}, true, {R, E, E}, {R, E, E}},
    };
    QMap<QString, QString> restrictedSeen;  // query name -> its restricted update
    for (const RoleCase& c : cases) {
        SCOPED_TRACE(c.role);
        // Each role gets a freshly connected module, so its definitions are read before any gate
        // has acted.
        TdmLocalStore& s = connect(QString::fromLatin1(c.role));
        // The statements the data module defines, before the gate and the rules act on them.
        const Q checked[] = {&TdmLocalStore::IB_QProducts, &TdmLocalStore::IB_QProdItems, &TdmLocalStore::IB_QSlabs,
                             &TdmLocalStore::IB_QItems, &TdmLocalStore::IB_QBlocks};
        QList<QStringList> definedList;
        for (Q member : checked) {
            const data::LiveQuery& q = s.*member;
            definedList << QStringList{q.editSql(), q.insertSql(), q.deleteSql()};
        }
        const auto defined = [&](Q member) {
            // Finds the member's position in the checked list to fetch its defined texts; members
            // outside the list are never passed.
            return definedList[int(std::find(std::begin(checked), std::end(checked), member) - std::begin(checked))];
        };
        s.ApplyRoleGate();
        // Filters are applied before opening so the preparation sees the current filter state.
        s.SetActiveFilter();
        const auto check = [&](Q member, const Is (&expected)[3]) {
            data::LiveQuery& q = s.*member;
            q.open();
            const QString actual[3] = {q.editSql(), q.insertSql(), q.deleteSql()};
            for (int i = 0; i < 3; ++i) {
                const QString mine = defined(member)[i];
                SCOPED_TRACE(q.name().toStdString() + " statement " + std::to_string(i));
                if (expected[i] == Is::Defined) {
                    EXPECT_EQ(actual[i], mine);
                } else if (expected[i] == Is::Empty) {
                    EXPECT_EQ(actual[i], QString());
                } else {
                    // A restricted update is compared part by part with the defined one rather
                    // than as whole text.
                    const UpdateParts full = partsOf(mine), restricted = partsOf(actual[i]);
                    ASSERT_FALSE(restricted.table.isEmpty()) << actual[i].toStdString();
                    EXPECT_EQ(restricted.table.toStdString(), full.table.toStdString());
                    EXPECT_EQ(restricted.condition.toStdString(), full.condition.toStdString());
                    // Strictly fewer columns: a restriction that kept every column would fail
                    // here.
                    EXPECT_LT(restricted.columns.size(), full.columns.size());
                    for (const QString& column : restricted.columns)
                        EXPECT_TRUE(full.columns.contains(column)) << column.toStdString();
                    expectPrepares(s.IB_Transaction1, actual[i], q.name());
                    // The first role to restrict a query seeds the map through the default value;
                    // every later role must produce the identical text.
                    const QString seen = restrictedSeen.value(q.name(), actual[i]);
                    EXPECT_EQ(actual[i], seen);
                    restrictedSeen[q.name()] = actual[i];
                }
            }
            q.close();
        };
        // Products and their cost lines share one expectation triple.
        check(&TdmLocalStore::IB_QProducts, c.products);
        check(&TdmLocalStore::IB_QProdItems, c.products);
        check(&TdmLocalStore::IB_QSlabs, c.slabs);
        check(&TdmLocalStore::IB_QItems, c.items);
        check(&TdmLocalStore::IB_QBlocks, c.blocks);
        EXPECT_EQ(s.IB_QSlabs.readOnly(), c.slabsReadOnly);
        // Drops this role's module before the next case connects a new one.
        store_.reset();
    }
    // QMap keys come back sorted, so this also proves no other query was ever restricted.
    EXPECT_EQ(restrictedSeen.keys(), (QStringList{QStringLiteral("IB_QBlocks"), QStringLiteral("IB_QItems"),
                                                  QStringLiteral("IB_QSlabs")}));
}

// The exact set and order roleGateQueries must return, compared list to list for every role.
const QStringList kGatedInOrder{
    "IB_QProject",         "IB_QWorkOrders",      "IB_QProjOffsEdit",     "IB_QStockCodes",
    "IB_QWarehouse",       "IB_QArea",            "IB_QProducts",         "IB_QProdItems",
    "IB_QBlocks",          "IB_QSlabs",           "IB_QItems",            "IB_QTransactionsBlock",
    "IB_QTransactionsSlab", "IB_QTransactionsItem", "IB_QEstimates",      "IB_QEstimateItems",
    "IB_QJSchedule",       "IB_QJScheduleItems",  "IB_QBPSales",          "IB_QBPSalesItems",
    "IB_QGSRequest",       "IB_QGSRequestItems",  "IB_QBlockSawLog",      "IB_QGSList",
    "IB_QSlabSawLog",      "IB_QBSList"};

// For each role, the gate empties every statement of the gated queries only for ENQUIRER and
// ACCOUNTS. It also drops the blocks' scroll handler and makes slabs read-only.
TEST_F(StatementTexts, RoleGateClearsTheStatementsOfTheGatedQueries)
{
    const QString lockUpdate =
        QStringLiteral("UPDATE TBLBYPRODSALES SET BPLOCKSTATE=:BPLOCKSTATE WHERE BPSALESIND=:OLD_BPSALESIND");
    // "Enquirer" shows that a role differing only in case is not gated.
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
        // Installs a no-op handler so the later check can tell whether the gate removed it; the
        // flag records that one was set.
        bool hadScrollHandler = bool(s.IB_QBlocks.afterScroll = [](data::LiveQuery&) {});

        s.ApplyRoleGate();

        // Exact, case-sensitive comparison, mirroring which roles the expectations treat as gated.
        const bool gate = QString::fromLatin1(role) == QStringLiteral("ENQUIRER")
                          || QString::fromLatin1(role) == QStringLiteral("ACCOUNTS");
        for (int i = 0; i < gated.size(); ++i) {
            data::LiveQuery* q = gated[i];
            QStringList expected = gate ? QStringList{QString(), QString(), QString()} : before[i];
            // ACCOUNTS keeps one update on the by-product sales: it sets only the lock state,
            // keyed on the old index.
            if (gate && q == &s.IB_QBPSales && QString::fromLatin1(role) == QStringLiteral("ACCOUNTS"))
                expected[0] = lockUpdate;
            EXPECT_EQ((QStringList{q->editSql(), q->insertSql(), q->deleteSql()}), expected) << i;
        }
        EXPECT_EQ(bool(s.IB_QBlocks.afterScroll), hadScrollHandler && !gate);
        // Slabs become read-only exactly when the role is gated.
        EXPECT_EQ(s.IB_QSlabs.readOnly(), gate);
        // The movement slips are not gated.
        EXPECT_FALSE(gated.contains(&s.IB_QBlockPSRHead));
        store_.reset();
    }
}

// Helpers used as case settings: none turns only the active filter off, leaving the other reset
// values.
void none() { store::FilterActive = false; }
void active() { store::FilterActive = true; }

// A filter setup, the query it applies to, and the WHERE conditions the preparation must add.
struct ConditionCase {
    const char* name;
    std::function<void()> settings;
    Q query;
    QStringList conditions;  // added by the preparation, in order
};

// For each case the filters are reset and the case's settings applied, SetActiveFilter is run,
// then the query is opened. The conditions it added must equal the expected list, order included.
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
    // LinktoWarehouse 7 appears as a literal in the sub-select, not as a parameter.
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
             // Every block filter except search mode is on. The expected list below fixes the
             // order preparation adds them in: audit, warehouse, active, partial, outstanding,
             // final.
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
        // Resetting per case keeps one case's flags from leaking into the next.
        resetFilters();
        c.settings();
        s.SetActiveFilter();
        data::LiveQuery& q = s.*c.query;
        q.open();
        EXPECT_EQ(q.conditions(), c.conditions) << c.name;
        q.close();
    }
}

// Two stone descriptions each back one stock code and one block. Moving the search list to Granite
// (42) limits the blocks to B2, after the default active condition.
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
    // Search mode is turned on after the move so SetActiveFilter reads the current stone
    // description.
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
    // Zeroing every price leaves the stone-description search list empty, as asserted next.
    sql(QStringLiteral("UPDATE TBLSTOCKCODE SET MIMSPRICE = 0"));
    s.IB_QSearchStoneDesc.open();
    ASSERT_EQ(s.IB_QSearchStoneDesc.rowCount(), 0);
    s.SetActiveFilter();
    s.IB_QBlocks.open();
    // With no current description the search condition falls back to 1=0, which still prepares but
    // matches no block.
    EXPECT_EQ(s.IB_QBlocks.conditions().last(), QStringLiteral("1=0"));
    EXPECT_EQ(s.IB_QBlocks.rowCount(), 0);
}

// Each role is tested with every filter flag off, then all on together. Every query must open and
// its write statements must prepare.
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
                    // An open failure is reported with the prepared text, and the loop moves on to
                    // the next query.
                    q->open();
                } catch (const std::exception& e) {
                    ADD_FAILURE() << q->name().toStdString() << ": " << e.what() << "\n"
                                  << q->preparedSql().toStdString();
                    continue;
                }
                for (const QString& sql : {q->editSql(), q->insertSql(), q->deleteSql()})
                    expectPrepares(s.IB_Transaction1, sql, q->name());
            }
            // All queries are closed before the next filter pass re-applies settings.
            for (data::LiveQuery* q : s.allQueries())
                q->close();
        }
        // The user audit statement belongs to the user-management transaction, so it is prepared
        // there.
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
        // A nameless or misnamed query is reported by its SQL, since its name cannot identify it.
        EXPECT_TRUE(q->name().startsWith(QStringLiteral("IB_Q"))) << q->sql().toStdString();
        // Names must be unique across all queries.
        EXPECT_FALSE(names.contains(q->name())) << q->name().toStdString();
        names << q->name();
    }
    // Spot checks that names match the member names exactly.
    EXPECT_EQ(s.IB_QBlocks.name(), QStringLiteral("IB_QBlocks"));
    EXPECT_EQ(s.IB_QTransactionGantt.name(), QStringLiteral("IB_QTransactionGantt"));
}

}  // namespace
}  // namespace quarvo::core
