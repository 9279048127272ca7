#include "SawLogFixture.h"

#include "platform/data/DbError.h"

#include <ibase.h>

namespace quarvo::production {
namespace {

// A submission writes everything or nothing: whatever step fails, the rows written before it
// are gone and the transaction is closed. A conflict (the rows changed under the submission, or
// another user holds them) is told with the conflict message; any other failure (a lost
// connection, a statement the server refused, a failure outside the database) goes to the
// application's failure handler, which tells it as what it is, once.
TEST(WindowTransactionTest, AFailureAtAnyStepLeavesNothingBehind)
{
    test::TempDatabase db;
    auto connection = db.connect();
    {
        data::Transaction setup(*connection);
        data::execute(setup, QStringLiteral("INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, LOGACTIVE) VALUES (1, 'A1', -1)"));
        setup.commit();
    }
    const auto markBlock = [](WindowTransaction& w) {
        w.execOne(QStringLiteral("UPDATE TBLBLOCK SET LOGACTIVE=0 WHERE BLOCKIND=:B AND LOGACTIVE=-1"), {{"B", 1}});
    };
    const auto addEvent = [](WindowTransaction& w) {
        w.exec(QStringLiteral("INSERT INTO TBLTRANSACTIONBLOCK (TRANIND, LINKTOBLOCK, TRANTYPE, COMMENT) "
                              "VALUES (NULL, :B, 5, :C)"),
               {{"B", 1}, {"C", QStringLiteral("it's quoted")}});
    };
    struct Case {
        const char* name;
        std::function<void(WindowTransaction&)> last;
        bool conflict;
    } cases[] = {
        {"guarded update finds no row",
         [](WindowTransaction& w) { w.execOne(QStringLiteral("UPDATE TBLBLOCK SET LOGACTIVE=0 WHERE BLOCKIND=99")); },
         true},
        {"row held by another user",
         [](WindowTransaction&) { throw data::DbError("lock conflict on no wait transaction", {isc_lock_conflict}, "40001"); },
         true},
        {"rejected statement", [](WindowTransaction& w) { w.exec(QStringLiteral("UPDATE NOSUCHTABLE SET X=1")); }, false},
        {"lost connection",
         [](WindowTransaction&) {
             throw data::DbError("Error reading data from the connection", {isc_network_error, isc_net_read_err}, "08006");
         },
         false},
        {"failure outside the database", [](WindowTransaction&) { throw std::runtime_error("print failed"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScriptedAsker asker;
        RecordedFailures handler;
        WindowTransaction window(*connection);
        const bool done = window.submit([&](WindowTransaction& w) {
            markBlock(w);
            addEvent(w);
            c.last(w);
        });
        EXPECT_FALSE(done);
        EXPECT_FALSE(window.IB_Transaction1.active());
        if (c.conflict) {
            ASSERT_EQ(asker.shown().size(), 1);
            EXPECT_EQ(asker.shown()[0].type, ui::BoxType::Plain);
            EXPECT_EQ(asker.shown()[0].text, kConflictMessage);
            EXPECT_TRUE(handler.failures.isEmpty());
        } else {
            EXPECT_TRUE(asker.shown().isEmpty());
            EXPECT_EQ(handler.failures.size(), 1);
        }
        data::Transaction read(*connection);
        EXPECT_EQ(data::selectValue(read, QStringLiteral("SELECT LOGACTIVE FROM TBLBLOCK WHERE BLOCKIND=1")).toInt(), -1);
        EXPECT_EQ(data::selectValue(read, QStringLiteral("SELECT COUNT(*) FROM TBLTRANSACTIONBLOCK")).toInt(), 0);
        read.commit();
    }

    // The same writes without a failure land once; a second run finds the flag gone.
    ui::ScriptedAsker asker;
    WindowTransaction window(*connection);
    EXPECT_TRUE(window.submit([&](WindowTransaction& w) { markBlock(w); addEvent(w); }));
    EXPECT_FALSE(window.submit([&](WindowTransaction& w) { markBlock(w); addEvent(w); }));
    data::Transaction read(*connection);
    EXPECT_EQ(data::selectValue(read, QStringLiteral("SELECT COUNT(*) FROM TBLTRANSACTIONBLOCK")).toInt(), 1);
    EXPECT_EQ(data::selectValue(read, QStringLiteral("SELECT COMMENT FROM TBLTRANSACTIONBLOCK")).toString(),
              QStringLiteral("it's quoted"));
    read.commit();
    EXPECT_EQ(asker.shown().size(), 1);
}

}  // namespace
}  // namespace quarvo::production
