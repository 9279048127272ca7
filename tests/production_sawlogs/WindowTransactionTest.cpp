#include "platform/data/Statement.h"
#include "platform/ui/Asker.h"
#include "production/common/WindowTransaction.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace quarvo::production {
namespace {

// A submission writes everything or nothing: whatever step fails, the rows written before it
// are gone, the conflict message is shown once and the transaction is closed.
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
    } cases[] = {
        {"rejected statement", [](WindowTransaction& w) { w.exec(QStringLiteral("UPDATE NOSUCHTABLE SET X=1")); }},
        {"guarded update finds no row",
         [](WindowTransaction& w) { w.execOne(QStringLiteral("UPDATE TBLBLOCK SET LOGACTIVE=0 WHERE BLOCKIND=99")); }},
        {"failure outside the database", [](WindowTransaction&) { throw std::runtime_error("print failed"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScriptedAsker asker;
        WindowTransaction window(*connection);
        const bool done = window.submit([&](WindowTransaction& w) {
            markBlock(w);
            addEvent(w);
            c.last(w);
        });
        EXPECT_FALSE(done);
        EXPECT_FALSE(window.IB_Transaction1.active());
        ASSERT_EQ(asker.shown().size(), 1);
        EXPECT_EQ(asker.shown()[0].type, ui::BoxType::Plain);
        EXPECT_EQ(asker.shown()[0].text, kConflictMessage);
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
