#include "platform/data/Connection.h"
#include "platform/data/DataSource.h"
#include "platform/data/DbError.h"
#include "platform/data/ExceptionSink.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Statement.h"
#include "platform/data/Trace.h"
#include "platform/data/Transaction.h"
#include "ScratchDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace quarvo;
using namespace quarvo::data;

namespace {

// A small master-detail pair of tables in a fresh database.
class LiveQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        con = db.open();
        for (const char* ddl : {
                 "CREATE TABLE M (MID INTEGER NOT NULL PRIMARY KEY, MNAME VARCHAR(20))",
                 "CREATE TABLE D (DID INTEGER NOT NULL PRIMARY KEY, LINKTOM INTEGER, TXT VARCHAR(30), "
                 "ACTIVE CHAR(1), PVOL SMALLINT, LOGA SMALLINT, UPD TIMESTAMP, NOTE BLOB SUB_TYPE TEXT)",
                 "CREATE GENERATOR GEN_D"})
            con->executeImmediate(QString::fromLatin1(ddl));
        con->executeImmediate(QStringLiteral("SET GENERATOR GEN_D TO 100"));
        Transaction t(*con);
        for (int m = 1; m <= 3; ++m)
            execute(t, QStringLiteral("INSERT INTO M VALUES (?, ?)"), {m, QStringLiteral("M%1").arg(m)});
        for (int i = 1; i <= 10; ++i)
            execute(t, QStringLiteral("INSERT INTO D VALUES (?, ?, ?, 'Y', 1, 0, NULL, ?)"),
                    {i, (i - 1) % 3 + 1, QStringLiteral("row %1").arg(i), QStringLiteral("note %1").arg(i)});
        t.commit();
        tra = std::make_unique<Transaction>(*con);
    }

    std::unique_ptr<LiveQuery> detailQuery()
    {
        auto q = std::make_unique<LiveQuery>(*tra);
        q->setSql(QStringLiteral("SELECT DID, LINKTOM, TXT, ACTIVE, PVOL, LOGA, UPD, NOTE FROM D"));
        q->setKeyColumns({QStringLiteral("DID")});
        q->setDefaultOrder(QStringLiteral("DID"));
        q->setEditSql(QStringLiteral("UPDATE D SET DID = :DID, LINKTOM = :LINKTOM, TXT = :TXT, ACTIVE = :ACTIVE, "
                                     "PVOL = :PVOL, LOGA = :LOGA, UPD = 'NOW', NOTE = :NOTE WHERE DID = :OLD_DID"));
        q->setInsertSql(QStringLiteral("INSERT INTO D (DID, LINKTOM, TXT, ACTIVE, PVOL, LOGA, UPD) "
                                       "VALUES (:DID, :LINKTOM, :TXT, 'Y', :PVOL, :LOGA, 'NOW')"));
        q->setDeleteSql(QStringLiteral("DELETE FROM D WHERE DID = :OLD_DID"));
        q->setGeneratorLink(QStringLiteral("DID"), QStringLiteral("GEN_D"));
        return q;
    }

    // Makes `q` the list of master rows, keyed by MID.
    static void readMasters(LiveQuery& q)
    {
        q.setSql(QStringLiteral("SELECT MID, MNAME FROM M ORDER BY MID"));
        q.setKeyColumns({QStringLiteral("MID")});
    }

    QVariant stored(const QString& sql, const QVariantList& params = {})
    {
        Transaction check(*con);
        return selectValue(check, sql, params);
    }

    test::ScratchDatabase db;
    std::unique_ptr<Connection> con;
    std::unique_ptr<Transaction> tra;
};

TEST_F(LiveQueryTest, StatementsWriteCurrentAndOldValuesAsParameters)
{
    auto q = detailQuery();
    q->open();
    ASSERT_EQ(q->rowCount(), 10);
    // Change the key itself: the update finds the row by :OLD_DID.
    q->moveTo(1);
    q->setValue(QStringLiteral("DID"), 50);
    q->setValue(QStringLiteral("TXT"), QStringLiteral("it's ':TXT'"));
    q->post();
    q->insert();
    EXPECT_EQ(q->value(QStringLiteral("DID")).toInt(), 101);  // from the generator
    q->setValue(QStringLiteral("TXT"), QStringLiteral("new"));
    q->post();
    q->moveTo(q->rowCount() - 1);
    q->deleteRow();
    tra->commit();

    EXPECT_EQ(stored(QStringLiteral("SELECT TXT FROM D WHERE DID = 50")).toString(), QStringLiteral("it's ':TXT'"));
    EXPECT_FALSE(stored(QStringLiteral("SELECT UPD FROM D WHERE DID = 50")).isNull());  // 'NOW' stayed a literal
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM D WHERE DID = 2")).toInt(), 0);
    EXPECT_EQ(stored(QStringLiteral("SELECT TXT FROM D WHERE DID = 101")).toString(), QStringLiteral("new"));
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM D")).toInt(), 10);  // one added, one deleted
}

TEST_F(LiveQueryTest, DetailFollowsTheMasterRow)
{
    LiveQuery master(*tra);
    readMasters(master);
    DataSource dsMaster(QStringLiteral("dsM"), &master);
    auto detail = detailQuery();
    detail->setMasterLink(&dsMaster, {QStringLiteral("D.LINKTOM=M.MID")});
    master.open();
    detail->open();
    const int expected[][4] = {{1, 4, 7, 10}, {2, 5, 8, 0}, {3, 6, 9, 0}};
    for (int m = 0; m < 3; ++m) {
        master.moveTo(m);
        QList<int> ids;
        for (int r = 0; r < detail->rowCount(); ++r)
            ids << detail->value(r, 0).toInt();
        QList<int> want;
        for (int id : expected[m])
            if (id)
                want << id;
        EXPECT_EQ(ids, want) << "master row " << m;
    }
    // A new detail row takes the master's key.
    detail->insert();
    EXPECT_EQ(detail->value(QStringLiteral("LINKTOM")).toInt(), 3);
    detail->cancel();

    // A master with no row gives a new detail row no key: none is made.
    master.close();
    master.setSql(QStringLiteral("SELECT MID, MNAME FROM M WHERE MID < 0 ORDER BY MID"));
    master.open();
    EXPECT_EQ(detail->rowCount(), 0);
    EXPECT_TRUE(detail->lacksMasterRow());
    EXPECT_THROW(detail->insert(), DbError);
    EXPECT_EQ(detail->state(), DatasetState::Browse);
    EXPECT_EQ(detail->rowCount(), 0);
}

TEST_F(LiveQueryTest, ReLinkingDropsTheEarlierMaster)
{
    LiveQuery first(*tra), second(*tra);
    for (LiveQuery* m : {&first, &second}) {
        readMasters(*m);
    }
    DataSource dsFirst(QStringLiteral("dsFirst"), &first), dsSecond(QStringLiteral("dsSecond"), &second);
    auto detail = detailQuery();
    int reads = 0;
    QObject::connect(detail.get(), &LiveQuery::rowsReset, [&] { ++reads; });
    detail->setMasterLink(&dsFirst, {QStringLiteral("D.LINKTOM=M.MID")});
    detail->setMasterLink(&dsSecond, {QStringLiteral("D.LINKTOM=M.MID")});
    first.open();
    second.open();
    detail->open();
    second.moveTo(1);
    const int afterSecondMoved = reads;
    EXPECT_GT(afterSecondMoved, 0);
    first.moveTo(2);  // no longer the master: the detail must not read again
    EXPECT_EQ(reads, afterSecondMoved);
    EXPECT_EQ(detail->value(0, 0).toInt(), 2);  // still the rows of the second master's row
    detail->setMasterLink(nullptr, {});
    second.moveTo(2);
    EXPECT_EQ(reads, afterSecondMoved);
}

TEST_F(LiveQueryTest, AMasterLinkSetWhilePreparingIsTheOneJoined)
{
    LiveQuery master(*tra);
    readMasters(master);
    DataSource dsMaster(QStringLiteral("dsM"), &master);
    master.open();
    master.moveTo(1);
    auto detail = detailQuery();
    detail->onPrepareSql = [&](LiveQuery& q) {
        q.setMasterLink(&dsMaster, {QStringLiteral("D.LINKTOM=M.MID")});
        q.addCondition(QStringLiteral("DID > 0"));
    };
    detail->open();
    ASSERT_EQ(detail->conditions().size(), 2);
    EXPECT_EQ(detail->conditions()[0], QStringLiteral("D.LINKTOM = :MASTER_LINK_0"));
    EXPECT_EQ(detail->conditions()[1], QStringLiteral("DID > 0"));
    const int linkColumn = detail->columnIndex(QStringLiteral("LINKTOM"));
    for (int r = 0; r < detail->rowCount(); ++r)
        EXPECT_EQ(detail->value(r, linkColumn).toInt(), 2);  // only the second master row's lines
    EXPECT_GT(detail->rowCount(), 0);
}

TEST_F(LiveQueryTest, CommitRereadsAndKeepsPositionWhenAsked)
{
    for (bool keep : {true, false}) {
        auto q = detailQuery();
        q->setKeepPosition(keep);
        q->open();
        q->moveTo(6);
        q->setValue(QStringLiteral("TXT"), QStringLiteral("changed"));
        tra->commit();  // posts the pending edit, commits, re-reads
        EXPECT_TRUE(q->isOpen());
        EXPECT_EQ(q->state(), DatasetState::Browse);
        EXPECT_EQ(q->value(QStringLiteral("DID")).toInt(), keep ? 7 : 1) << keep;
        EXPECT_EQ(stored(QStringLiteral("SELECT TXT FROM D WHERE DID = 7")).toString(), QStringLiteral("changed"));
    }
}

// A new row that still holds only what it was made with (its key from the generator, its
// handler's defaults) is never stored by a commit, by closing its list or by moving off it, nor
// counted as unsaved or carried to a new connection; a row given any value since, by the user or
// the program, or posted on purpose, is stored as before.
TEST_F(LiveQueryTest, ANewRowNobodyBeganIsNeverStoredByACommitOrAClose)
{
    struct Case {
        const char* name;
        std::function<void(LiveQuery&)> afterAppend;
        bool close;
        bool stored;
    };
    const Case cases[] = {
        {"untouched, committed", [](LiveQuery&) {}, false, false},
        {"untouched, list closed", [](LiveQuery&) {}, true, false},
        {"a value typed", [](LiveQuery& q) { q.setTypedValue(QStringLiteral("TXT"), QStringLiteral("typed")); }, false,
         true},
        {"a default typed over", [](LiveQuery& q) { q.setTypedValue(QStringLiteral("PVOL"), 6); }, true, true},
        {"a value given by the program", [](LiveQuery& q) { q.setValue(QStringLiteral("LOGA"), 1); }, false, true},
        {"posted by the program", [](LiveQuery& q) { q.post(); }, false, true},
        {"moved off", [](LiveQuery& q) { q.moveTo(0); }, false, false},
        {"a value typed, moved off", [](LiveQuery& q) {
             q.setTypedValue(QStringLiteral("TXT"), QStringLiteral("typed"));
             q.moveTo(0);
         }, false, true},
        {"the list read again", [](LiveQuery& q) { q.refresh(); }, false, false},
        {"its rows posted", [](LiveQuery& q) { q.postPending(); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto q = detailQuery();
        q->onNewRecord = [](LiveQuery& row) { row.setValue(QStringLiteral("PVOL"), 5); };
        q->open();
        q->append();
        EXPECT_TRUE(q->isUntouchedNewRow());
        c.afterAppend(*q);
        EXPECT_EQ(tra->hasUnsavedWork(), c.stored);
        EXPECT_EQ(q->unsavedEdits().isEmpty(), !c.stored);
        if (c.close)
            q->close();
        tra->commit();
        EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM D WHERE DID > 100")).toInt(), c.stored ? 1 : 0);
        EXPECT_EQ(q->isOpen() ? q->rowCount() : 0, c.close ? 0 : (c.stored ? 11 : 10));
        if (c.stored) {
            Transaction clean(*con);
            execute(clean, QStringLiteral("DELETE FROM D WHERE DID > 100"));
            clean.commit();
        }
    }
}

// A new master row holds only what it was made with while rows are begun in the list that
// follows it: it is never stored by the way. A detail row given up gives it up with it; a detail
// row typed under it is refused, naming what to fill in, until something is typed into the master
// row, and then both are stored; giving the master row up takes the detail rows begun under it.
TEST_F(LiveQueryTest, AMasterRowNobodyFilledIsNeverStoredThroughItsDetail)
{
    con->executeImmediate(QStringLiteral("CREATE GENERATOR GEN_M"));
    con->executeImmediate(QStringLiteral("SET GENERATOR GEN_M TO 10"));
    enum class End { Commit, MoveMaster };
    struct Case {
        const char* name;
        std::function<void(LiveQuery& master, LiveQuery& detail)> steps;
        End end;
        const char* refused;  // the refusal the end meets, or null
        int masters;          // new rows stored
        int details;
    };
    const auto typeDetail = [](LiveQuery&, LiveQuery& d) {
        d.insert();
        d.setTypedValue(QStringLiteral("TXT"), QStringLiteral("typed"));
    };
    const Case cases[] = {
        {"detail row begun and given up", [](LiveQuery&, LiveQuery& d) { d.insert(); d.cancel(); }, End::Commit,
         nullptr, 0, 0},
        {"detail row begun, not typed into", [](LiveQuery&, LiveQuery& d) { d.insert(); }, End::Commit, nullptr, 0, 0},
        {"detail row begun, master moved off", [](LiveQuery&, LiveQuery& d) { d.insert(); }, End::MoveMaster, nullptr,
         0, 0},
        {"detail row typed", typeDetail, End::Commit, "Fill in that row first (Name).", 0, 0},
        {"detail row typed, master moved off", typeDetail, End::MoveMaster, "Fill in that row first (Name).", 0, 0},
        {"detail row typed, master posted by itself",
         [typeDetail](LiveQuery& m, LiveQuery& d) {
             typeDetail(m, d);
             EXPECT_THROW(m.post(), DbError);
         },
         End::Commit, "Fill in that row first (Name).", 0, 0},
        {"detail row typed, master given up",
         [typeDetail](LiveQuery& m, LiveQuery& d) {
             typeDetail(m, d);
             m.cancel();
         },
         End::Commit, nullptr, 0, 0},
        {"master typed into, detail row typed",
         [typeDetail](LiveQuery& m, LiveQuery& d) {
             m.setTypedValue(QStringLiteral("MNAME"), QStringLiteral("new"));
             typeDetail(m, d);
         },
         End::Commit, nullptr, 1, 1},
        {"master typed into after the refusal",
         [typeDetail](LiveQuery& m, LiveQuery& d) {
             typeDetail(m, d);
             EXPECT_THROW(d.post(), DbError);
             m.setTypedValue(QStringLiteral("MNAME"), QStringLiteral("new"));
             d.post();
         },
         End::Commit, nullptr, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LiveQuery master(*tra);
        readMasters(master);
        master.setInsertSql(QStringLiteral("INSERT INTO M (MID, MNAME) VALUES (:MID, :MNAME)"));
        master.setGeneratorLink(QStringLiteral("MID"), QStringLiteral("GEN_M"));
        master.setGridColumns({{QStringLiteral("MNAME"), QStringLiteral("&Name:"), QString(), 0, true}});
        DataSource dsMaster(QStringLiteral("dsM"), &master);
        auto detail = detailQuery();
        detail->setMasterLink(&dsMaster, {QStringLiteral("D.LINKTOM=M.MID")});
        master.open();
        detail->open();
        master.append();
        c.steps(master, *detail);
        try {
            if (c.end == End::MoveMaster)
                master.moveTo(0);
            tra->commit();
            EXPECT_EQ(c.refused, nullptr) << "nothing refused";
        } catch (const DbError& e) {
            ASSERT_NE(c.refused, nullptr) << e.text().toStdString();
            EXPECT_TRUE(e.isRefusal());
            EXPECT_TRUE(e.text().endsWith(QLatin1String(c.refused))) << e.text().toStdString();
            EXPECT_EQ(master.state(), DatasetState::Insert) << "the rows wait to be filled in";
            EXPECT_EQ(detail->state(), DatasetState::Insert);
            EXPECT_EQ(detail->value(QStringLiteral("TXT")).toString(), QStringLiteral("typed"));
            tra->rollback();
        }
        EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM M WHERE MID > 10")).toInt(), c.masters);
        EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM D WHERE DID > 100")).toInt(), c.details);
        EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM D WHERE LINKTOM NOT IN (SELECT MID FROM M)")).toInt(), 0);
        Transaction clean(*con);
        execute(clean, QStringLiteral("DELETE FROM D WHERE DID > 100"));
        execute(clean, QStringLiteral("DELETE FROM M WHERE MID > 10"));
        clean.commit();
    }
}

// Moving off a new row nobody has begun gives it up, and the move lands on the row that was
// asked for as the user saw it, wherever the new row stood; a master moving gives up such a row
// of its detail list rather than storing it under the master row it leaves.
TEST_F(LiveQueryTest, MovingOffANewRowNobodyBeganLandsOnTheRowAskedFor)
{
    struct Case {
        const char* name;
        int insertAt;  // -1: appended after the last row
        int moveTo;    // row index as shown while the new row stands
        int landsOn;   // DID of the row the query is on afterwards
    };
    const Case cases[] = {
        {"inserted mid-list, moved below it", 3, 5, 5},
        {"inserted mid-list, moved above it", 3, 1, 2},
        {"inserted mid-list, moved to the row it pushed down", 3, 4, 4},
        {"appended, moved to the first row", -1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto q = detailQuery();
        q->open();
        q->fetchAll();
        if (c.insertAt >= 0) {
            q->moveTo(c.insertAt);
            q->insert();
        } else {
            q->append();
        }
        ASSERT_EQ(q->rowCount(), 11);
        q->moveTo(c.moveTo);
        EXPECT_EQ(q->state(), DatasetState::Browse);
        EXPECT_EQ(q->rowCount(), 10);
        EXPECT_EQ(q->value(QStringLiteral("DID")).toInt(), c.landsOn);
        tra->commit();
        EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM D WHERE DID > 100")).toInt(), 0);
    }

    LiveQuery master(*tra);
    readMasters(master);
    DataSource dsMaster(QStringLiteral("dsM"), &master);
    auto detail = detailQuery();
    detail->setMasterLink(&dsMaster, {QStringLiteral("D.LINKTOM=M.MID")});
    master.open();
    detail->open();
    detail->append();
    master.moveTo(1);
    EXPECT_EQ(detail->state(), DatasetState::Browse);
    tra->commit();
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM D WHERE DID > 100")).toInt(), 0);
}

// Runs of the query's own select (not the one-row reads by key) while `f` runs.
int selectRuns(const LiveQuery& q, const std::function<void()>& f)
{
    int runs = 0;
    const QString select = q.preparedSql();
    setTraceListener([&](const TraceEntry& e) { runs += e.kind == TraceKind::Execute && e.sql == select; });
    f();
    setTraceListener({});
    return runs;
}

QList<int> keysOf(LiveQuery& q)
{
    q.fetchAll();
    QList<int> keys;
    for (int r = 0; r < q.rowCount(); ++r)
        keys << q.value(r, 0).toInt();
    return keys;
}

// Save Edits' commit and Cancel Updates' rollback keep the fetched rows: the select does not run
// again; the rows written are read back with their committed values, the current row with
// another user's committed change, and the rows not fetched yet still come, each once.
TEST_F(LiveQueryTest, CommitAndRollbackKeepingRowsReadOnlyWrittenAndCurrentRows)
{
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        auto q = detailQuery();
        q->setKeepPosition(true);
        q->setFetchBlock(4);
        q->open();
        q->moveTo(2);
        q->setValue(QStringLiteral("TXT"), QStringLiteral("mine"));
        q->post();
        q->moveTo(1);
        {
            Transaction other(*con);
            execute(other, QStringLiteral("UPDATE D SET TXT = 'theirs' WHERE DID = 2"));
            other.commit();
        }
        EXPECT_EQ(selectRuns(*q, [&] { commit ? tra->commitKeepingRows() : tra->rollbackKeepingRows(); }), 0);
        EXPECT_EQ(q->rowCount(), 4);
        EXPECT_EQ(q->currentRow(), 1);
        EXPECT_EQ(q->value(QStringLiteral("TXT")).toString(), QStringLiteral("theirs"));
        EXPECT_EQ(q->value(2, 2).toString(), commit ? QStringLiteral("mine") : QStringLiteral("row 3"));
        EXPECT_EQ(stored(QStringLiteral("SELECT TXT FROM D WHERE DID = 3")).toString(),
                  commit ? QStringLiteral("mine") : QStringLiteral("row 3"));
        EXPECT_EQ(keysOf(*q), QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        Transaction reset(*con);
        execute(reset, QStringLiteral("UPDATE D SET TXT = 'row ' || DID"));
        reset.commit();
    }
}

// Rows added or removed before the rows not fetched yet: after the commit every row of the
// table comes once, in order; the current row is kept, or its neighbour when another user
// deleted it. A rollback that must bring back a deleted row reads the list again.
TEST_F(LiveQueryTest, KeptRowsStayCompleteAfterInsertsAndDeletes)
{
    struct Case {
        const char* name;
        bool commit;
        bool otherDeletesCurrent;
        QList<int> keys;
        int currentKey;
    };
    const Case cases[] = {
        {"commit", true, false, {0, 1, 3, 4, 5, 6, 7, 8, 9, 10}, 4},
        {"commit, current row deleted meanwhile", true, true, {0, 1, 3, 5, 6, 7, 8, 9, 10}, 5},
        {"rollback", false, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto q = detailQuery();
        q->setKeepPosition(true);
        q->setFetchBlock(5);
        q->open();
        q->moveTo(1);
        q->deleteRow();  // DID 2
        q->insert();
        q->setValue(QStringLiteral("DID"), 0);
        q->post();
        ASSERT_TRUE(q->locate({QStringLiteral("DID")}, {4}));
        if (c.otherDeletesCurrent) {
            Transaction other(*con);
            execute(other, QStringLiteral("DELETE FROM D WHERE DID = 4"));
            other.commit();
        }
        const int runs = selectRuns(*q, [&] { c.commit ? tra->commitKeepingRows() : tra->rollbackKeepingRows(); });
        EXPECT_EQ(runs, c.commit ? 0 : 1);
        EXPECT_EQ(q->value(QStringLiteral("DID")).toInt(), c.currentKey);
        QList<int> keys = keysOf(*q);
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, c.keys);
        // Back to the fixture's rows for the next case.
        Transaction reset(*con);
        execute(reset, QStringLiteral("DELETE FROM D WHERE DID = 0"));
        execute(reset, QStringLiteral("UPDATE OR INSERT INTO D (DID, LINKTOM, TXT, ACTIVE, PVOL, LOGA) "
                                      "VALUES (2, 2, 'row 2', 'Y', 1, 0) MATCHING (DID)"));
        execute(reset, QStringLiteral("UPDATE OR INSERT INTO D (DID, LINKTOM, TXT, ACTIVE, PVOL, LOGA) "
                                      "VALUES (4, 1, 'row 4', 'Y', 1, 0) MATCHING (DID)"));
        reset.commit();
    }
}

// A statement that wrote in the transaction beside the lists' own rows (as a command's submission
// does) may have changed any row: the lists read all their rows again, and show its new row.
TEST_F(LiveQueryTest, CommitKeepingRowsReadsAllAfterOtherWrites)
{
    auto q = detailQuery();
    q->open();
    execute(*tra, QStringLiteral("INSERT INTO D (DID, LINKTOM, TXT) VALUES (11, 1, 'by statement')"));
    EXPECT_EQ(selectRuns(*q, [&] { tra->commitKeepingRows(); }), 1);
    EXPECT_EQ(keysOf(*q).size(), 11);
}

TEST_F(LiveQueryTest, BookmarksRoundTripThroughText)
{
    auto q = detailQuery();
    q->setKeyColumns({QStringLiteral("DID"), QStringLiteral("TXT")});
    Transaction t(*con);
    execute(t, QStringLiteral("UPDATE D SET TXT = 'a;b\\c' WHERE DID = 9"));
    t.commit();
    q->open();
    q->moveTo(8);
    const QString mark = q->bookmark();
    q->close();
    q->open();
    EXPECT_EQ(q->currentRow(), 0);
    ASSERT_TRUE(q->gotoBookmark(mark)) << mark.toStdString();
    EXPECT_EQ(q->value(QStringLiteral("DID")).toInt(), 9);
    EXPECT_FALSE(q->gotoBookmark(QStringLiteral("999;x")));
    EXPECT_EQ(q->value(QStringLiteral("DID")).toInt(), 9);  // a missing row leaves the position
}

TEST_F(LiveQueryTest, FlagsStoreTheirDeclaredPair)
{
    struct Case {
        const char* column;
        QVariant checked, unchecked;
    };
    const Case cases[] = {{"ACTIVE", QStringLiteral("Y"), QStringLiteral("N")}, {"PVOL", 2, 1}, {"LOGA", -1, 0}};
    auto q = detailQuery();
    for (const Case& c : cases)
        q->declareFlags({QString::fromLatin1(c.column)}, c.checked, c.unchecked);
    q->open();
    for (const Case& c : cases) {
        const QString col = QString::fromLatin1(c.column);
        for (bool on : {true, false}) {
            q->setFlag(col, on);
            q->post();
            tra->commitNoRefresh();
            EXPECT_EQ(q->flag(col), on) << c.column;
            EXPECT_EQ(stored(QStringLiteral("SELECT %1 FROM D WHERE DID = 1").arg(col)).toString(),
                      (on ? c.checked : c.unchecked).toString())
                << c.column;
        }
    }
}

TEST_F(LiveQueryTest, PreparationAddsConditionsInOrderBeforeThePositionalOrder)
{
    LiveQuery master(*tra);
    master.setSql(QStringLiteral("SELECT MID FROM M"));
    DataSource dsMaster(QStringLiteral("dsM"), &master);
    master.open();
    LiveQuery q(*tra);
    q.setSql(QStringLiteral("SELECT DID, TXT FROM D WHERE DID < 10 ORDER BY 2"));
    q.setMasterLink(&dsMaster, {QStringLiteral("LINKTOM=MID")});
    int preparations = 0;
    q.onPrepareSql = [&](LiveQuery& self) {
        ++preparations;
        self.addCondition(QStringLiteral("ACTIVE = 'Y'"));
        self.addCondition(QStringLiteral("TXT <> 'x:y'"));
    };
    q.open();
    EXPECT_EQ(q.preparedSql(), QStringLiteral("SELECT DID, TXT FROM D WHERE (DID < 10) AND (LINKTOM = :MASTER_LINK_0) "
                                              "AND (ACTIVE = 'Y') AND (TXT <> 'x:y') ORDER BY 2"));
    EXPECT_EQ(q.rowCount(), 3);
    q.refresh();
    EXPECT_EQ(preparations, 1);  // prepared once until marked
    q.invalidateSql();
    q.onPrepareSql = [](LiveQuery& self) { self.addCondition(QStringLiteral("DID = 4")); };
    q.refresh();
    EXPECT_EQ(q.rowCount(), 1);
    // Title orders by position, both directions.
    q.onPrepareSql = nullptr;
    q.setMasterLink(nullptr, {});
    q.setOrderItems({{QStringLiteral("TXT"), QStringLiteral("2"), {}}});
    ASSERT_TRUE(q.setOrdering(QStringLiteral("TXT"), true));
    EXPECT_EQ(q.value(0, 1).toString(), QStringLiteral("row 9"));
    ASSERT_TRUE(q.setOrdering(QStringLiteral("TXT"), false));
    EXPECT_EQ(q.value(0, 1).toString(), QStringLiteral("row 1"));
}

TEST_F(LiveQueryTest, EmptyStatementsRefuseWithTheirTexts)
{
    struct Case {
        const char* what;
        std::function<void(LiveQuery&)> setUp;
        std::function<void(LiveQuery&)> act;
        const char* text;
    };
    const Case cases[] = {
        {"edit", [](LiveQuery& q) { q.setEditSql({}); }, [](LiveQuery& q) { q.edit(); }, "Cannot Edit current Row"},
        {"set value", [](LiveQuery& q) { q.setEditSql({}); },
         [](LiveQuery& q) { q.setValue(QStringLiteral("TXT"), QStringLiteral("x")); }, "Cannot Edit current Row"},
        {"insert", [](LiveQuery& q) { q.setInsertSql({}); }, [](LiveQuery& q) { q.insert(); }, "Cannot Insert a new Row"},
        {"no inserting", [](LiveQuery& q) { q.setCanInsert(false); }, [](LiveQuery& q) { q.append(); },
         "Cannot Insert a new Row"},
    };
    for (const Case& c : cases) {
        auto q = detailQuery();
        c.setUp(*q);
        q->open();
        try {
            c.act(*q);
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const DbError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(c.text))) << c.what << ": " << e.what();
        }
        EXPECT_EQ(q->state(), DatasetState::Browse) << c.what;
    }
}

TEST_F(LiveQueryTest, TextThatIso8859_1CannotHoldIsRefusedAndNothingWritten)
{
    auto q = detailQuery();
    q->open();
    EXPECT_THROW(q->setValue(QStringLiteral("TXT"), QStringLiteral("Stein \u03A9")), DbError);
    EXPECT_THROW(q->setValue(QStringLiteral("NOTE"), QStringLiteral("\u20AC")), DbError);
    q->setValue(QStringLiteral("TXT"), QStringLiteral("Grès é"));  // Latin-1 is fine
    q->post();
    tra->commit();
    EXPECT_EQ(stored(QStringLiteral("SELECT TXT FROM D WHERE DID = 1")).toString(), QStringLiteral("Grès é"));
    EXPECT_EQ(stored(QStringLiteral("SELECT NOTE FROM D WHERE DID = 1")).toString(), QStringLiteral("note 1"));
}

TEST_F(LiveQueryTest, FetchesOnDemandFiltersAndCalculates)
{
    auto q = detailQuery();
    q->setFetchBlock(3);
    ColumnDecl calc;
    calc.name = QStringLiteral("DOUBLED");
    calc.calculated = true;
    q->declare(calc);
    q->onCalculateFields = [](LiveQuery& self) {
        self.setCalculated(QStringLiteral("DOUBLED"), self.value(QStringLiteral("DID")).toInt() * 2);
    };
    q->onFilterRecord = [](LiveQuery& self) { return self.value(QStringLiteral("DID")).toInt() != 5; };
    q->open();
    EXPECT_EQ(q->rowCount(), 3);
    EXPECT_TRUE(q->canFetchMore());
    q->fetchAll();
    EXPECT_EQ(q->rowCount(), 9);
    EXPECT_FALSE(q->canFetchMore());
    EXPECT_EQ(q->value(4, q->columnIndex(QStringLiteral("DOUBLED"))).toInt(), 12);  // row 5 filtered out
    EXPECT_EQ(q->value(4, q->columnIndex(QStringLiteral("NOTE"))).toString(), QStringLiteral("note 6"));
}

TEST_F(LiveQueryTest, TypedTextFindsTheFirstRowStartingWithItIgnoringCase)
{
    Transaction t(*con);
    const char* names[] = {"Sandstone", "granite pink", "Granite Black", "marble"};
    for (int i = 0; i < 4; ++i)
        execute(t, QStringLiteral("UPDATE D SET TXT = ? WHERE DID = ?"), {QString::fromLatin1(names[i]), i + 1});
    t.commit();
    struct Case {
        const char* text;
        int expectedDid;  // 0: not found, the position stays
    };
    const Case cases[] = {
        {"gran", 2}, {"GRANITE B", 3}, {"Marb", 4}, {"row 1", 10}, {"x", 0}, {"", 0}, {"granite pinks", 0},
    };
    auto q = detailQuery();
    q->setFetchBlock(2);  // "row 10" is the last row: the search has to fetch
    q->setSearchColumn(QStringLiteral("txt"));
    EXPECT_EQ(q->searchColumn(), QStringLiteral("TXT"));
    for (const Case& c : cases) {
        q->close();
        q->open();
        q->moveTo(5);
        EXPECT_EQ(q->incrementalSearch(QString::fromLatin1(c.text)), c.expectedDid != 0) << c.text;
        EXPECT_EQ(q->value(QStringLiteral("DID")).toInt(), c.expectedDid ? c.expectedDid : 6) << c.text;
    }

    // Without a search column the chosen title order's column is searched.
    q->setSearchColumn(QString());
    q->setOrderItems({{QStringLiteral("TXT"), QStringLiteral("TXT"), {}}});
    ASSERT_TRUE(q->setOrdering(QStringLiteral("TXT"), false));
    ASSERT_TRUE(q->incrementalSearch(QStringLiteral("mar")));
    EXPECT_EQ(q->value(QStringLiteral("DID")).toInt(), 4);
}

// With no title order chosen, typed text searches the column the default order sorts by.
TEST_F(LiveQueryTest, TypedTextSearchesTheDefaultOrdersColumnBeforeAnyTitleIsChosen)
{
    Transaction t(*con);
    execute(t, QStringLiteral("UPDATE D SET TXT = 'marble' WHERE DID = 4"));
    t.commit();
    struct Case {
        const char* defaultOrder;
        QVector<OrderItem> items;
        const char* searched;  // "": none
        const char* typed;
        int expectedDid;       // 0: not found
    };
    const Case cases[] = {
        {"TXT", {}, "TXT", "mar", 4},
        {"3", {}, "TXT", "mar", 4},                                          // a position
        {"3", {{QStringLiteral("TXT"), QStringLiteral("3"), {}}}, "TXT", "MAR", 4},  // the order item's column
        {"DID DESC", {}, "DID", "10", 10},
        {"", {}, "", "mar", 0},
        {"UPPER(TXT)", {}, "", "mar", 0},                                    // an expression
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defaultOrder);
        auto q = detailQuery();
        q->setDefaultOrder(QString::fromLatin1(c.defaultOrder));
        q->setOrderItems(c.items);
        q->open();
        EXPECT_EQ(q->searchedColumn().toStdString(), std::string(c.searched));
        EXPECT_EQ(q->incrementalSearch(QString::fromLatin1(c.typed)), c.expectedDid != 0);
        if (c.expectedDid) {
            EXPECT_EQ(q->value(QStringLiteral("DID")).toInt(), c.expectedDid);
        }
    }
}

// Scans compare most rows in their stored form; the result must be what comparing the values
// gives: Latin-1 case, keys given as text, nulls, and the pending values of a row being edited.
TEST_F(LiveQueryTest, ScansFindWhatTheValuesSayIncludingTheRowBeingEdited)
{
    Transaction t(*con);
    execute(t, QStringLiteral("UPDATE D SET TXT = ? WHERE DID = 3"), {QString::fromLatin1("\xC9" "cole")});  // Ecole, E acute
    execute(t, QStringLiteral("UPDATE D SET TXT = NULL, UPD = '2024-05-06 07:08:09.5' WHERE DID = 5"));
    execute(t, QStringLiteral("UPDATE D SET PVOL = 2 WHERE DID = 8"));
    t.commit();
    auto q = detailQuery();
    q->setSearchColumn(QStringLiteral("TXT"));
    q->open();
    q->fetchAll();
    struct SearchCase {
        const char* typed;
        int expectedDid;
    };
    const SearchCase searches[] = {{"\xE9" "co", 3}, {"\xC9" "COLE", 3}, {"row 1", 1}, {"ROW 10", 10}, {"\xE9" "cole!", 0}};
    for (const SearchCase& c : searches) {
        q->moveTo(6);
        EXPECT_EQ(q->incrementalSearch(QString::fromLatin1(c.typed)), c.expectedDid != 0) << c.typed;
        EXPECT_EQ(q->value(QStringLiteral("DID")).toInt(), c.expectedDid ? c.expectedDid : 7) << c.typed;
    }
    // Greek small mu folds like the Latin-1 micro sign, and no row holds either.
    EXPECT_FALSE(q->incrementalSearch(QString(QChar(0x3BC))));

    // Ordered by the column, the search halves the rows; the answers stay the same.
    q->setOrderItems({{QStringLiteral("TXT"), QStringLiteral("TXT"), {}}});
    ASSERT_TRUE(q->setOrdering(QStringLiteral("TXT"), false));
    q->fetchAll();
    const SearchCase ordered[] = {{"\xE9" "CO", 3}, {"ROW 1", 1}, {"row 2", 2}, {"row 10", 10}, {"row 11", 0}, {"a", 0}};
    for (const SearchCase& c : ordered) {
        q->locate({QStringLiteral("DID")}, {7});
        EXPECT_EQ(q->incrementalSearch(QString::fromLatin1(c.typed)), c.expectedDid != 0) << c.typed;
        EXPECT_EQ(q->value(QStringLiteral("DID")).toInt(), c.expectedDid ? c.expectedDid : 7) << c.typed;
    }
    q->clearOrdering();
    q->fetchAll();

    struct LocateCase {
        const char* name;
        QStringList columns;
        QVariantList values;
        int expectedDid;
    };
    const LocateCase locates[] = {
        {"integer as text", {"DID"}, {QStringLiteral("9")}, 9},
        {"integer as a number", {"DID"}, {9.0}, 9},
        {"integer text that is no integer", {"DID"}, {QStringLiteral("9.5")}, 0},
        {"small integer and text", {"PVOL", "TXT"}, {QStringLiteral("2"), QStringLiteral("row 8")}, 8},
        {"null text", {"TXT"}, {QVariant()}, 5},
        {"timestamp as text", {"UPD"}, {QStringLiteral("2024-05-06T07:08:09.500")}, 5},
        {"text in another case", {"TXT"}, {QStringLiteral("ROW 2")}, 0},
    };
    for (const LocateCase& c : locates) {
        q->moveTo(0);
        EXPECT_EQ(q->locate(c.columns, c.values), c.expectedDid != 0) << c.name;
        EXPECT_EQ(q->value(QStringLiteral("DID")).toInt(), c.expectedDid ? c.expectedDid : 1) << c.name;
    }

    // The row being edited is found by its pending values, not by what its buffer holds.
    q->moveTo(1);
    q->setValue(QStringLiteral("TXT"), QStringLiteral("zebra"));
    q->moveTo(1);
    EXPECT_FALSE(q->locate({QStringLiteral("TXT")}, {QStringLiteral("row 2")}));
    EXPECT_TRUE(q->incrementalSearch(QStringLiteral("ZEB")));
    EXPECT_EQ(q->value(QStringLiteral("DID")).toInt(), 2);
    EXPECT_TRUE(q->locate({QStringLiteral("TXT")}, {QStringLiteral("zebra")}));
    EXPECT_EQ(q->currentRow(), 1);
}

TEST_F(LiveQueryTest, GridColumnsMayBeKnownButHidden)
{
    auto q = detailQuery();
    // The four-value form the work areas write leaves a column shown.
    q->setGridColumns({{QStringLiteral("DID"), QStringLiteral("No"), QString(), 0},
                       {QStringLiteral("UPD"), QStringLiteral("Updated"), QString(), 0, false}});
    ASSERT_EQ(q->gridColumns().size(), 2);
    EXPECT_TRUE(q->gridColumns()[0].visible);
    EXPECT_FALSE(q->gridColumns()[1].visible);
}

TEST_F(LiveQueryTest, PostedRowsKeepTheirTextBlobs)
{
    struct Case {
        const char* what;
        bool keyed;        // with key columns the posted row is read back from the server
        const char* txt;   // new TXT, or null
        const char* note;  // new NOTE, or null
        const char* expectedNote;
    };
    const Case cases[] = {
        {"keyed, nothing changed", true, nullptr, nullptr, "note 1"},
        {"unkeyed, nothing changed", false, nullptr, nullptr, "note 1"},
        {"unkeyed, other column changed", false, "changed", nullptr, "note 1"},
        {"unkeyed, blob changed", false, nullptr, "new note", "new note"},
        {"keyed, blob changed", true, "changed", "new note", "new note"},
    };
    for (const Case& c : cases) {
        auto q = detailQuery();
        if (!c.keyed)
            q->setKeyColumns({});
        q->open();
        q->edit();
        if (c.txt)
            q->setValue(QStringLiteral("TXT"), QString::fromLatin1(c.txt));
        if (c.note)
            q->setValue(QStringLiteral("NOTE"), QString::fromLatin1(c.note));
        q->post();
        q->moveTo(1);
        const int note = q->columnIndex(QStringLiteral("NOTE"));
        EXPECT_EQ(q->value(0, note).toString(), QString::fromLatin1(c.expectedNote)) << c.what;
        EXPECT_EQ(q->value(1, note).toString(), QStringLiteral("note 2")) << c.what;
        q->moveTo(0);
        q->edit();  // a second edit starts from the row as posted
        EXPECT_EQ(q->value(QStringLiteral("NOTE")).toString(), QString::fromLatin1(c.expectedNote)) << c.what;
        q->cancel();
        tra->rollbackNoRefresh();
    }
}

TEST_F(LiveQueryTest, AReReadThatFailsLeavesTheQueryClosed)
{
    auto q = detailQuery();
    q->setKeepPosition(true);
    q->open();
    q->moveTo(4);
    int closedSignals = 0;
    QObject::connect(q.get(), &LiveQuery::closed, [&] { ++closedSignals; });
    q->invalidateSql();
    q->onPrepareSql = [](LiveQuery& self) { self.addCondition(QStringLiteral("NO_SUCH_COLUMN = 1")); };
    EXPECT_THROW(q->refresh(), DbError);
    EXPECT_FALSE(q->isOpen());
    EXPECT_EQ(q->rowCount(), 0);
    EXPECT_EQ(q->currentRow(), -1);
    EXPECT_EQ(closedSignals, 1);
    // Once the cause is gone the query opens again.
    q->onPrepareSql = nullptr;
    q->invalidateSql();
    q->open();
    EXPECT_EQ(q->rowCount(), 10);
}

}  // namespace

namespace {

// One row of numbers of each kind, with a size and a count declared as the data module declares them.
class TypedNumberTest : public LiveQueryTest {
protected:
    void SetUp() override
    {
        LiveQueryTest::SetUp();
        con->executeImmediate(QStringLiteral("CREATE TABLE N (NID INTEGER NOT NULL PRIMARY KEY, SZ DOUBLE PRECISION, "
                                             "CNT INTEGER, SM SMALLINT, AMT NUMERIC(9,2))"));
        Transaction t(*con);
        execute(t, QStringLiteral("INSERT INTO N (NID) VALUES (1)"));
        t.commit();
        q = std::make_unique<LiveQuery>(*tra);
        q->setSql(QStringLiteral("SELECT NID, SZ, CNT, SM, AMT FROM N"));
        q->setKeyColumns({QStringLiteral("NID")});
        q->setEditSql(QStringLiteral("UPDATE N SET SZ = :SZ, CNT = :CNT, SM = :SM, AMT = :AMT WHERE NID = :OLD_NID"));
        ColumnDecl size = q->decl(QStringLiteral("SZ"));
        size.title = QStringLiteral("Length");
        size.minimum = 0;
        size.aboveMinimum = true;
        size.maximum = 99999;
        q->declare(size);
        ColumnDecl count = q->decl(QStringLiteral("CNT"));
        count.editLabel = QStringLiteral("&Qty:");
        count.minimum = 0;
        q->declare(count);
        q->open();
    }

    std::unique_ptr<LiveQuery> q;
};

}  // namespace

// What the user types must fit the column's type and keep within its declared bounds; a refusal
// says what is allowed and names the column as the user sees it.
TEST_F(TypedNumberTest, TypedNumbersKeepWithinTheirTypeAndDeclaredBounds)
{
    struct Case {
        const char* column;
        const char* typed;
        const char* refusal;  // nullptr: taken
    };
    const Case cases[] = {
        {"SZ", "2000", nullptr},
        {"SZ", "0.5", nullptr},
        {"SZ", "99999999999", "'99999999999' is out of range for Length: it must be more than 0 and at most 99999"},
        {"SZ", "-500", "'-500' is out of range for Length: it must be more than 0 and at most 99999"},
        {"SZ", "0", "'0' is out of range for Length"},
        {"SZ", "inf", "'inf' is not a valid floating point value for Length"},
        {"SZ", "99999", nullptr},
        {"CNT", "-5", "'-5' is out of range for Qty: it must be at least 0 and at most 2147483647"},
        {"CNT", "99999999999", "'99999999999' is out of range for Qty: it must be at least 0 and at most 2147483647"},
        {"CNT", "99999999999999999999", "'99999999999999999999' is out of range for Qty"},
        {"CNT", "0", nullptr},
        {"SM", "32768", "'32768' is out of range for SM: it must be at least -32768 and at most 32767"},
        {"SM", "-32768", nullptr},
        {"AMT", "99999999", "'99999999' is out of range for AMT: it must be at least -21474836.48 and at most 21474836.47"},
        {"AMT", "9999999.99", nullptr},
    };
    for (const Case& c : cases) {
        const QString column = QLatin1String(c.column);
        const QVariant before = q->value(column);
        if (!c.refusal) {
            EXPECT_NO_THROW(q->setTypedValue(column, QLatin1String(c.typed))) << c.column << " " << c.typed;
            continue;
        }
        try {
            q->setTypedValue(column, QLatin1String(c.typed));
            ADD_FAILURE() << c.column << " took " << c.typed;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isRefusal());
            EXPECT_TRUE(e.text().startsWith(QLatin1String(c.refusal))) << e.text().toStdString();
        }
        EXPECT_EQ(q->value(column), before) << c.column << " " << c.typed;
    }
    q->post();
    tra->commit();
    const QVariantList row = {stored(QStringLiteral("SELECT SZ FROM N")), stored(QStringLiteral("SELECT CNT FROM N")),
                              stored(QStringLiteral("SELECT SM FROM N")), stored(QStringLiteral("SELECT AMT FROM N"))};
    EXPECT_DOUBLE_EQ(row[0].toDouble(), 99999);
    EXPECT_EQ(row[1].toInt(), 0);
    EXPECT_EQ(row[2].toInt(), -32768);
    EXPECT_DOUBLE_EQ(row[3].toDouble(), 9999999.99);
}

// The program's own values (a new row's zero sizes, copies of stored rows) keep only the bounds of
// the column's type; the caption of the control typed into wins over the declaration.
TEST_F(TypedNumberTest, ProgramValuesKeepOnlyTheTypesBoundsAndControlsNameThemselves)
{
    EXPECT_NO_THROW(q->setValue(QStringLiteral("SZ"), 0));
    EXPECT_NO_THROW(q->setValue(QStringLiteral("CNT"), -1));
    EXPECT_THROW(q->setValue(QStringLiteral("SM"), 40000), DbError);
    EXPECT_THROW(q->setValue(QStringLiteral("CNT"), QStringLiteral("99999999999")), DbError);
    try {
        q->setTypedValue(QStringLiteral("SZ"), QStringLiteral("-1"), QStringLiteral("&Width:"));
        ADD_FAILURE() << "a negative width was taken";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(QLatin1String("for Width:"))) << e.text().toStdString();
    }
}

// A detail list whose re-read fails (here a volume its column cannot hold, from one mistyped
// length) is closed, and opens again with the next master row instead of staying empty for the
// rest of the run; a list closed on purpose stays closed.
TEST_F(LiveQueryTest, ADetailWhoseReReadFailedFollowsTheMasterAgain)
{
    con->executeImmediate(QStringLiteral("CREATE TABLE S (SID INTEGER NOT NULL PRIMARY KEY, LINKTOM INTEGER, "
                                         "SLEN DOUBLE PRECISION)"));
    {
        Transaction t(*con);
        for (const QVariantList& row : {QVariantList{1, 1, 2000.0}, QVariantList{2, 2, 99999999999.0},
                                        QVariantList{3, 3, 1500.0}})
            execute(t, QStringLiteral("INSERT INTO S VALUES (?, ?, ?)"), row);
        t.commit();
    }
    LiveQuery master(*tra);
    readMasters(master);
    DataSource dsMaster(QStringLiteral("dsM"), &master);
    LiveQuery detail(*tra);
    detail.setSql(QStringLiteral("SELECT SID, LINKTOM, CAST(SLEN/1000*3000/1000*1000/1000 AS DECIMAL(9,3)) VOLUME FROM S"));
    detail.setKeyColumns({QStringLiteral("SID")});
    detail.setMasterLink(&dsMaster, {QStringLiteral("S.LINKTOM=M.MID")});
    master.open();
    detail.open();
    ASSERT_EQ(detail.rowCount(), 1);
    // Whether the detail's re-read succeeded; a failed one does not leave the master's move,
    // it reaches the exception sink.
    const auto moveMaster = [&](int row) {
        QList<std::exception_ptr> failures;
        const ExceptionSink previous = setExceptionSink([&](std::exception_ptr e) { failures << e; });
        master.moveTo(row);
        setExceptionSink(previous);
        EXPECT_LE(failures.size(), 1);
        for (const std::exception_ptr& e : failures) {
            try {
                std::rethrow_exception(e);
            } catch (const DbError&) {
                return false;
            } catch (...) {
                ADD_FAILURE() << "not a database error";
            }
        }
        return failures.isEmpty();
    };
    EXPECT_FALSE(moveMaster(1));
    EXPECT_FALSE(detail.isOpen());
    EXPECT_EQ(detail.rowCount(), 0);
    for (int m : {2, 0}) {
        EXPECT_TRUE(moveMaster(m));
        ASSERT_TRUE(detail.isOpen()) << "master row " << m;
        ASSERT_EQ(detail.rowCount(), 1);
        EXPECT_EQ(detail.value(QStringLiteral("SID")).toInt(), m + 1);
    }
    EXPECT_FALSE(moveMaster(1));
    detail.close();
    EXPECT_TRUE(moveMaster(2));
    EXPECT_FALSE(detail.isOpen());
}
