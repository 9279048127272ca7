// A master query moves while the link to the server is dead: its details cannot be read for the
// new row. The move is made and the failure handed on as the lost connection it is (not thrown
// through the master's signal), and afterwards everything shows
// the new row: whoever shows the master's current row is told of it, and no detail goes on
// showing the rows of the row before.
#include "ScratchDatabase.h"
#include "support/TcpRelay.h"

#include "platform/data/DataSource.h"
#include "platform/data/DbError.h"
#include "platform/data/ExceptionSink.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Transaction.h"

#include <gtest/gtest.h>

using namespace quarvo;
using namespace quarvo::data;

namespace {

std::unique_ptr<LiveQuery> detailOf(Transaction& t, DataSource& master, const char* table)
{
    auto q = std::make_unique<LiveQuery>(t);
    q->setSql(QStringLiteral("SELECT ID, M, TXT FROM %1").arg(QString::fromLatin1(table)));
    q->setKeyColumns({QStringLiteral("ID")});
    q->setMasterLink(&master, {QStringLiteral("M=ID")});
    q->open();
    return q;
}

TEST(MoveOnLostLinkTest, EverythingShowsTheNewRowAfterTheMoveFoundTheServerGone)
{
    QUARVO_REQUIRE_SERVER();
    test::ScratchDatabase db(true);
    {
        auto setup = db.open();
        setup->executeImmediate(QStringLiteral("CREATE TABLE M (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(10))"));
        setup->executeImmediate(QStringLiteral("CREATE TABLE SLAB (ID INTEGER NOT NULL PRIMARY KEY, M INTEGER, TXT VARCHAR(10))"));
        setup->executeImmediate(QStringLiteral("CREATE TABLE HIST (ID INTEGER NOT NULL PRIMARY KEY, M INTEGER, TXT VARCHAR(10))"));
        setup->executeImmediate(QStringLiteral("INSERT INTO M VALUES (1, 'first')"));
        setup->executeImmediate(QStringLiteral("INSERT INTO M VALUES (2, 'second')"));
        setup->executeImmediate(QStringLiteral("INSERT INTO SLAB VALUES (1, 1, 'slab of 1')"));
        setup->executeImmediate(QStringLiteral("INSERT INTO HIST VALUES (1, 1, 'hist of 1')"));
    }
    test::TcpRelay relay(test::testServerPort());
    auto con = db.open();
    con->disconnect();
    con->setParam(QStringLiteral("SERVER"), QStringLiteral("127.0.0.1/%1").arg(relay.port()));
    con->connect();
    Transaction t(*con);
    LiveQuery master(t);
    master.setSql(QStringLiteral("SELECT ID, NAME FROM M ORDER BY ID"));
    master.setKeyColumns({QStringLiteral("ID")});
    master.setFetchAllOnOpen(true);
    DataSource source(QStringLiteral("dsM"), &master);
    master.open();
    // Details first, as the data module links them; the panel that shows the master's row after.
    auto slabs = detailOf(t, source, "SLAB");
    auto history = detailOf(t, source, "HIST");
    QStringList panel;
    QObject::connect(&master, &LiveQuery::currentRowChanged, &master,
                     [&](int row) { panel << (row < 0 ? QString() : master.value(QStringLiteral("NAME")).toString()); });
    ASSERT_EQ(slabs->rowCount(), 1);
    ASSERT_EQ(history->rowCount(), 1);

    relay.cut();
    QList<std::exception_ptr> handedOn;
    const ExceptionSink previous = setExceptionSink([&](std::exception_ptr e) { handedOn << e; });
    EXPECT_NO_THROW(master.moveTo(1));
    setExceptionSink(previous);
    ASSERT_FALSE(handedOn.isEmpty()) << "the move read nothing from a dead link";
    try {
        std::rethrow_exception(handedOn.first());
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isConnectionLost()) << e.what();
    }
    EXPECT_EQ(master.currentRow(), 1);
    EXPECT_EQ(panel, QStringList{QStringLiteral("second")});
    // Neither detail shows the first row's lines under the second row.
    const struct {
        const char* name;
        LiveQuery* q;
    } details[] = {{"slabs", slabs.get()}, {"history", history.get()}};
    for (const auto& d : details) {
        SCOPED_TRACE(d.name);
        EXPECT_FALSE(d.q->isOpen());
        EXPECT_EQ(d.q->rowCount(), 0);
    }
}

}  // namespace
