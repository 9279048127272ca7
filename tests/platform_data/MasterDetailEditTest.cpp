// Edits of detail rows when their master moves or is being inserted: nothing typed is dropped
// and no detail row is left without its master.
#include "ScratchDatabase.h"

#include "platform/data/DataSource.h"
#include "platform/data/DbError.h"
#include "platform/data/ExceptionSink.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quarvo;
using namespace quarvo::data;

namespace {

class MasterDetailEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        con = db.open();
        con->executeImmediate(QStringLiteral("CREATE TABLE M (MID INTEGER NOT NULL PRIMARY KEY, MNAME VARCHAR(20))"));
        con->executeImmediate(QStringLiteral("CREATE TABLE D (DID INTEGER NOT NULL PRIMARY KEY, LINKTOM INTEGER, TXT VARCHAR(20))"));
        con->executeImmediate(QStringLiteral("CREATE TABLE G (GID INTEGER NOT NULL PRIMARY KEY, LINKTOD INTEGER, NOTE VARCHAR(20))"));
        con->executeImmediate(QStringLiteral("CREATE GENERATOR GEN_K"));
        con->executeImmediate(QStringLiteral("SET GENERATOR GEN_K TO 100"));
        Transaction t(*con);
        for (int m = 1; m <= 2; ++m) {
            execute(t, QStringLiteral("INSERT INTO M VALUES (?, ?)"), {m, QStringLiteral("M%1").arg(m)});
            execute(t, QStringLiteral("INSERT INTO D VALUES (?, ?, ?)"), {m, m, QStringLiteral("line %1").arg(m)});
            execute(t, QStringLiteral("INSERT INTO G VALUES (?, ?, ?)"), {m, m, QStringLiteral("note %1").arg(m)});
        }
        t.commit();
        tra = std::make_unique<Transaction>(*con);
        master = table(QStringLiteral("M"), QStringLiteral("MID"), {QStringLiteral("MNAME")});
        detail = table(QStringLiteral("D"), QStringLiteral("DID"), {QStringLiteral("LINKTOM"), QStringLiteral("TXT")});
        grand = table(QStringLiteral("G"), QStringLiteral("GID"), {QStringLiteral("LINKTOD"), QStringLiteral("NOTE")});
        dsMaster.setDataset(master.get());
        dsDetail.setDataset(detail.get());
        detail->setMasterLink(&dsMaster, {QStringLiteral("D.LINKTOM=M.MID")});
        grand->setMasterLink(&dsDetail, {QStringLiteral("G.LINKTOD=D.DID")});
        ColumnDecl name = master->decl(QStringLiteral("MNAME"));
        name.required = true;
        master->declare(name);
        ColumnDecl txt = detail->decl(QStringLiteral("TXT"));
        txt.required = true;
        detail->declare(txt);
        master->open();
        detail->open();
        grand->open();
    }

    std::unique_ptr<LiveQuery> table(const QString& t, const QString& key, const QStringList& columns)
    {
        auto q = std::make_unique<LiveQuery>(*tra);
        q->setSql(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1").arg(key, columns.join(QStringLiteral(", ")), t));
        q->setKeyColumns({key});
        QStringList sets{key + QStringLiteral(" = :") + key}, params{QLatin1Char(':') + key};
        for (const QString& c : columns) {
            sets << c + QStringLiteral(" = :") + c;
            params << QLatin1Char(':') + c;
        }
        q->setEditSql(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :OLD_%3").arg(t, sets.join(QStringLiteral(", ")), key));
        q->setInsertSql(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4)")
                            .arg(t, key, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
        q->setGeneratorLink(key, QStringLiteral("GEN_K"));
        return q;
    }

    QString stored(const QString& sql)
    {
        Transaction check(*con);
        return selectValue(check, sql).toString();
    }

    test::ScratchDatabase db;
    std::unique_ptr<Connection> con;
    std::unique_ptr<Transaction> tra;
    std::unique_ptr<LiveQuery> master, detail, grand;
    DataSource dsMaster, dsDetail;
};

TEST_F(MasterDetailEditTest, PendingDetailEditsArePostedWhenTheMasterMoves)
{
    struct Case {
        const char* name;
        std::function<void(LiveQuery&)> move;
    };
    const Case cases[] = {
        {"next row", [](LiveQuery& m) { m.moveTo(1); }},
        {"new row", [](LiveQuery& m) { m.append(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        master->moveTo(0);
        detail->setValue(QStringLiteral("TXT"), QStringLiteral("typed"));
        grand->setValue(QStringLiteral("NOTE"), QStringLiteral("typed too"));
        c.move(*master);
        master->cancelPending();
        tra->commit();
        EXPECT_EQ(stored(QStringLiteral("SELECT TXT FROM D WHERE DID = 1")), QStringLiteral("typed"));
        EXPECT_EQ(stored(QStringLiteral("SELECT NOTE FROM G WHERE GID = 1")), QStringLiteral("typed too"));
        execute(*tra, QStringLiteral("UPDATE D SET TXT = 'line 1'"));
        execute(*tra, QStringLiteral("UPDATE G SET NOTE = 'note 1'"));
        tra->commit();
    }
}

TEST_F(MasterDetailEditTest, ARefusedDetailPostKeepsTheMasterWhereItWas)
{
    master->moveTo(0);
    detail->setValue(QStringLiteral("TXT"), QVariant());  // required: the post is refused
    EXPECT_THROW(master->moveTo(1), DbError);
    EXPECT_EQ(master->currentRow(), 0);
    EXPECT_EQ(detail->state(), DatasetState::Edit);  // still there to be corrected
    EXPECT_EQ(detail->value(QStringLiteral("LINKTOM")).toInt(), 1);
    detail->setValue(QStringLiteral("TXT"), QStringLiteral("corrected"));
    master->moveTo(1);
    tra->commit();
    EXPECT_EQ(stored(QStringLiteral("SELECT TXT FROM D WHERE DID = 1")), QStringLiteral("corrected"));
}

TEST_F(MasterDetailEditTest, ADetailRowUnderANewMasterNeverOutlivesIt)
{
    // The master row is stored with its first detail row, so the row always has its master;
    // beginning the detail row stores nothing yet.
    master->append();
    master->setValue(QStringLiteral("MNAME"), QStringLiteral("new master"));
    detail->append();
    EXPECT_EQ(master->state(), DatasetState::Insert);
    detail->setValue(QStringLiteral("TXT"), QStringLiteral("new line"));
    detail->post();
    EXPECT_EQ(master->state(), DatasetState::Browse);
    master->cancelPending();
    tra->commit();
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM D LEFT JOIN M ON M.MID = D.LINKTOM WHERE M.MID IS NULL")),
              QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("SELECT M.MNAME FROM D JOIN M ON M.MID = D.LINKTOM WHERE D.TXT = 'new line'")),
              QStringLiteral("new master"));

    // A new master that cannot be stored yet refuses the detail row, which waits to be
    // corrected; giving the master up takes the detail row with it.
    master->append();
    detail->append();
    detail->setValue(QStringLiteral("TXT"), QStringLiteral("another line"));
    EXPECT_THROW(detail->post(), DbError);  // the master's name is still missing
    EXPECT_EQ(master->state(), DatasetState::Insert);
    EXPECT_EQ(detail->state(), DatasetState::Insert);
    master->cancel();
    EXPECT_NE(detail->state(), DatasetState::Insert);
    tra->commit();
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM D")), QStringLiteral("3"));
}

// A re-read, a close or a commit of the master stores what is pending in the master and its
// details (details first); a refused row stops it with every edit still in place; only an
// explicit cancel or a rollback drops them.
TEST_F(MasterDetailEditTest, ReReadsAndClosesStorePendingEditsAndARefusalStopsThem)
{
    struct Case {
        const char* name;
        std::function<void()> action;
        bool stores;
    };
    const Case cases[] = {
        {"master re-read", [this] { master->refresh(); }, true},
        {"detail re-read", [this] { detail->refresh(); }, true},
        {"master closed", [this] { master->close(); }, true},
        {"commit", [this] { tra->commit(); }, true},
        {"cancel", [this] {
             grand->cancelPending();
             detail->cancelPending();
             master->cancelPending();
         }, false},
        {"rollback", [this] { tra->rollback(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (LiveQuery* q : {master.get(), detail.get(), grand.get()})
            if (!q->isOpen())
                q->open();
        master->moveTo(0);
        master->setValue(QStringLiteral("MNAME"), QStringLiteral("M typed"));
        detail->setValue(QStringLiteral("TXT"), QVariant());  // required: refused
        grand->setValue(QStringLiteral("NOTE"), QStringLiteral("G typed"));
        if (c.stores) {
            EXPECT_THROW(c.action(), DbError);
            EXPECT_EQ(master->state(), DatasetState::Edit);
            EXPECT_EQ(detail->state(), DatasetState::Edit);
            EXPECT_EQ(master->value(QStringLiteral("MNAME")).toString(), QStringLiteral("M typed"));
            detail->setValue(QStringLiteral("TXT"), QStringLiteral("D typed"));
        }
        c.action();
        tra->commit();
        const QString expected = c.stores ? QStringLiteral("M typed|D typed|G typed") : QStringLiteral("M1|line 1|note 1");
        EXPECT_EQ(stored(QStringLiteral("SELECT MNAME || '|' || TXT || '|' || NOTE FROM M JOIN D ON D.LINKTOM = M.MID "
                                        "JOIN G ON G.LINKTOD = D.DID WHERE M.MID = 1")),
                  expected);
        execute(*tra, QStringLiteral("UPDATE M SET MNAME = 'M1' WHERE MID = 1"));
        execute(*tra, QStringLiteral("UPDATE D SET TXT = 'line 1' WHERE DID = 1"));
        execute(*tra, QStringLiteral("UPDATE G SET NOTE = 'note 1' WHERE GID = 1"));
        tra->commit();
    }
}

// A detail whose re-read fails when its master moves (its statement refused for the new master
// row, or its own edit refused when the move is let through after it began) does not unwind
// through the master's signal: the move completes, every other receiver of the signal runs, the
// failure goes to the exception sink, and the detail is closed rather than left showing the
// rows of the master's previous row (and what follows the detail keeps none of its rows). The
// next move of the master reads it again.
TEST_F(MasterDetailEditTest, AFailedDetailReReadStaysInsideTheMastersSignal)
{
    const struct {
        const char* what;
        std::function<void()> prepare;
        std::function<void()> move;
    } cases[] = {
        {"the detail's statement fails for the new master row",
         [this] {
             detail->close();
             detail->setSql(QStringLiteral("SELECT DID, LINKTOM, TXT, 1/(DID-2) AS R FROM D ORDER BY DID"));
             detail->open();
         },
         [this] { master->moveTo(1); }},
        {"the detail's edit is refused when the held move is let through",
         [this] {
             master->disableControls();
             master->moveTo(1);
             detail->setValue(QStringLiteral("TXT"), QVariant());  // required: the post is refused
         },
         [this] { master->enableControls(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        master->moveTo(0);
        c.prepare();
        int laterReceivers = 0;
        const auto counter = QObject::connect(master.get(), &LiveQuery::currentRowChanged, [&](int) { ++laterReceivers; });
        QList<std::exception_ptr> sunk;
        const ExceptionSink previous = setExceptionSink([&](std::exception_ptr e) { sunk << e; });
        EXPECT_NO_THROW(c.move());
        setExceptionSink(previous);
        QObject::disconnect(counter);

        EXPECT_EQ(master->currentRow(), 1);
        EXPECT_EQ(laterReceivers, 1);
        ASSERT_EQ(sunk.size(), 1);
        EXPECT_THROW(std::rethrow_exception(sunk.first()), DbError);
        EXPECT_FALSE(detail->isOpen());
        // What follows the detail holds none of the rows of the detail's earlier rows either.
        EXPECT_TRUE(!grand->isOpen() || grand->rowCount() == 0) << grand->rowCount();

        master->moveTo(0);
        ASSERT_TRUE(detail->isOpen());
        EXPECT_EQ(detail->value(QStringLiteral("LINKTOM")).toInt(), 1);
        detail->close();
        detail->setSql(QStringLiteral("SELECT DID, LINKTOM, TXT FROM D ORDER BY DID"));
        detail->open();
    }
    tra->commit();
    EXPECT_EQ(stored(QStringLiteral("SELECT TXT FROM D WHERE DID = 1")), QStringLiteral("line 1"));
}

}  // namespace
