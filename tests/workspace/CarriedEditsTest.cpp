// The link to the server dies with edits not saved; once the connection is made anew, the
// edits are posted again on it and saved, each row checked against what other users saved
// meanwhile. Server, through a relay the test cuts.
#include "support/ScriptedLogin.h"
#include "support/TcpRelay.h"
#include "support/TestDatabase.h"

#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/startup/ConnectionSetup.h"
#include "core/globals/ProcessValues.h"
#include "core/preferences/ConnectionTest.h"
#include "core/settings/Settings.h"
#include "workspace/TMain.h"

#include "core/failures/AppException.h"
#include "platform/data/DbError.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/ui/Application.h"
#include "platform/ui/Asker.h"
#include "workspace/CarriedEdits.h"
#include "workspace/ClosingEdits.h"
#include "workspace/RowPlaces.h"
#include "workspace/SaveEdits.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace quarvo::workspace {
namespace {

QString storedRows(data::Connection& con)
{
    data::Transaction check(con);
    data::Statement s(check);
    s.prepare(QStringLiteral("SELECT ID || ':' || V || '/' || W FROM T ORDER BY ID"));
    s.execute({});
    QStringList rows;
    while (s.fetch())
        rows << s.value(0).toString();
    s.close();
    return rows.join(QLatin1Char(' '));
}

// Another user's statement, once the server has let go of what the dead link's transaction
// held: until it notices the link is gone, its uncommitted row versions refuse the update.
void saveWhenTheDeadLinkIsGone(data::Connection& con, const QString& sql)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            con.executeImmediate(sql);
            return;
        } catch (const data::DbError& e) {
            if (!e.isConflict() || waited.elapsed() > 20000)
                throw;
        }
        QThread::msleep(100);
    }
}

QVariant committedValue(data::Connection& con, const QString& sql)
{
    data::Transaction read(con);
    const QVariant value = data::selectValue(read, sql);
    read.commit();
    return value;
}

void setServer(data::Connection& con, const QString& server)
{
    con.disconnect();
    con.setParam(QStringLiteral("SERVER"), server);
    con.connect();
}

// Settings at their defaults with autosave off, the bar layout going to `session`.
void startAfresh(const QTemporaryDir& session)
{
    core::resetSettingsToDefaults();
    core::resetProcessValues();
    core::SessionDir = session.path();
    core::UseAutoSave = false;
}

// The data module's connection to `db` on `server` (the relay), as SYSDBA in the administrator's
// role, for the main window over Inventory.
void connectAsAdministrator(core::TdmLocalStore& store, const QString& server, const test::ServerDatabase& db)
{
    data::Connection& con = store.IB_Connection1;
    con.setParam(QStringLiteral("SERVER"), server);
    con.setParam(QStringLiteral("PATH"), db.path());
    con.setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
    con.setParam(QStringLiteral("PASSWORD"), test::ServerDatabase::sysdbaPassword());
    con.setParam(QStringLiteral("ROLE NAME"), QStringLiteral("DBADMIN"));
    con.connect();
    core::bConnectionOK = true;
    core::LastPanel = 0;
}

TEST(CarriedEditsTest, EditsNotSavedWhenTheLinkDiedAreSavedOnTheNewConnection)
{
    QUARVO_REQUIRE_SERVER();
    const struct Case {
        const char* name;
        const char* meanwhile;    // what another user saves while the link is down (none: nothing)
        ui::ModalResult answer;   // the user's answer in the conflict box, when there is one
        const char* conflictLine; // the line naming the column both changed
        const char* stored;       // after the reconnect and its save
    } cases[] = {
        {"nobody else saved", nullptr, ui::mrOk, nullptr, "1:typed/4 2:start/22 4:added/5"},
        {"another user saved the same column, kept", "UPDATE T SET V = 'other' WHERE ID = 1", ui::mrOk,
         "   V: \"other\", yours \"typed\"", "1:typed/4 2:start/22 4:added/5"},
        {"another user saved the same column, taken", "UPDATE T SET V = 'other' WHERE ID = 1", ui::mrNo,
         "   V: \"other\", yours \"typed\"", "1:other/4 2:start/22 4:added/5"},
        {"another user saved another column", "UPDATE T SET W = 8 WHERE ID = 1", ui::mrOk, nullptr,
         "1:typed/8 2:start/22 4:added/5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ServerDatabase db;
        auto other = db.connect();
        other->executeImmediate(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(10), W INTEGER)"));
        other->executeImmediate(QStringLiteral("INSERT INTO T VALUES (1, 'start', 4)"));
        other->executeImmediate(QStringLiteral("INSERT INTO T VALUES (2, 'start', 4)"));
        other->executeImmediate(QStringLiteral("INSERT INTO T VALUES (3, 'start', 4)"));

        auto relay = std::make_unique<test::TcpRelay>(test::testServerPort());
        auto con = db.connect();
        const QString direct = con->param(QStringLiteral("SERVER"));
        setServer(*con, QStringLiteral("127.0.0.1/%1").arg(relay->port()));
        data::Transaction t(*con);
        data::LiveQuery q(t);
        q.setSql(QStringLiteral("SELECT ID, V, W FROM T"));
        q.setKeyColumns({QStringLiteral("ID")});
        q.setDefaultOrder(QStringLiteral("ID"));
        q.setEditSql(QStringLiteral("UPDATE T SET V = :V, W = :W WHERE ID = :OLD_ID"));
        q.setInsertSql(QStringLiteral("INSERT INTO T (ID, V, W) VALUES (:ID, :V, :W)"));
        q.setDeleteSql(QStringLiteral("DELETE FROM T WHERE ID = :OLD_ID"));
        q.open();

        // Row 1 changed and posted, row 3 deleted, row 4 added and posted, row 2 still being edited.
        q.setValue(QStringLiteral("V"), QStringLiteral("typed"));
        q.moveTo(2);
        q.deleteRow();
        q.append();
        q.setValue(QStringLiteral("ID"), 4);
        q.setValue(QStringLiteral("V"), QStringLiteral("added"));
        q.setValue(QStringLiteral("W"), 5);
        q.post();
        ASSERT_TRUE(q.locate({QStringLiteral("ID")}, {2}));
        q.setValue(QStringLiteral("W"), 22);

        relay->cut();
        ui::ScriptedAsker asker;
        EXPECT_FALSE(saveEdits(t, {}));  // the link is dead: nothing stored
        if (c.meanwhile)
            saveWhenTheDeadLinkIsGone(*other, QString::fromLatin1(c.meanwhile));
        const QString before = storedRows(*other);

        setServer(*con, direct);  // the connection made anew
        EXPECT_EQ(storedRows(*other), before);
        q.open();
        asker.clear();
        asker.answer(c.answer);
        const RepostOutcome outcome = repostCarriedEdits(
            t.takeCarriedEdits(), [](std::exception_ptr e) { core::AppException(e, core::FailureEffects{}); });
        EXPECT_EQ(outcome.reposted, 4);
        EXPECT_TRUE(outcome.notPosted.isEmpty());
        if (c.conflictLine) {
            ASSERT_EQ(asker.shown().size(), 1);
            EXPECT_TRUE(asker.shown()[0].text.contains(QString::fromLatin1(c.conflictLine))) << asker.shown()[0].text.toStdString();
        } else if (c.meanwhile) {
            ASSERT_EQ(asker.shown().size(), 1);  // the other user's value is taken in; the box says so
            EXPECT_EQ(asker.shown()[0].caption, QStringLiteral("Record Version Superceded"));
        } else {
            EXPECT_TRUE(asker.shown().isEmpty());
        }
        EXPECT_TRUE(saveEdits(t, {}));
        EXPECT_EQ(storedRows(*other), QString::fromLatin1(c.stored));
        EXPECT_FALSE(t.hasUnsavedWork());
    }
}

// The main window's edits in two areas, posted or still being typed, when the link to the server
// is cut; meanwhile another user deletes one of the edited rows. The user's first Test Connection
// fails at its login, the second passes: every edit whose row is still there is stored (also in
// the area not shown), and the one whose row is gone is named as not stored. Nothing is dropped
// without a word.
TEST(CarriedEditsTest, ATestConnectionAfterACutStoresTheEditsOrNamesThoseItCannot)
{
    QUARVO_REQUIRE_SERVER();
    QTemporaryDir session;
    startAfresh(session);
    test::ServerDatabase db(true);
    auto other = db.connect(QStringLiteral("SYSDBA"), test::ServerDatabase::sysdbaPassword());
    test::TcpRelay relay(test::testServerPort());
    const QString viaRelay = QStringLiteral("127.0.0.1/%1").arg(relay.port());
    {
        core::TdmLocalStore store;
        connectAsAdministrator(store, viaRelay, db);
        data::Connection& con = store.IB_Connection1;
        core::startup::takeOverExceptionHandler(store);
        auto main = std::make_unique<TMain>(store, TMain::Environment{});

        // Inventory: block 0110's row in the yard. Estimates: the comment of item 3 of ES-201.
        data::LiveQuery& blocks = store.IB_QBlocks;
        ASSERT_TRUE(blocks.locate({QStringLiteral("BLOCKNO")}, {QStringLiteral("0110")}));
        blocks.setValue(QStringLiteral("LOCROW"), 71);
        blocks.next();
        main->openArea(3);
        ASSERT_TRUE(store.IB_QEstimates.locate({QStringLiteral("JSNO")}, {QStringLiteral("ES-201")}));
        data::LiveQuery& items = store.IB_QEstimateItems;
        ASSERT_TRUE(items.locate({QStringLiteral("ITEMNO")}, {3}));
        const QVariant gone = items.value(QStringLiteral("JSITEMIND"));
        items.setValue(QStringLiteral("COMMENT"), QStringLiteral("R3B"));
        ASSERT_TRUE(items.locate({QStringLiteral("ITEMNO")}, {2}));  // posts item 3
        const QVariant kept = items.value(QStringLiteral("JSITEMIND"));
        items.setValue(QStringLiteral("COMMENT"), QStringLiteral("R2B"));  // still being edited
        ASSERT_TRUE(store.IB_Transaction1.hasUnsavedWork());

        relay.cut();
        saveWhenTheDeadLinkIsGone(*other, QStringLiteral("DELETE FROM TBLESTITEM WHERE JSITEMIND = %1").arg(gone.toInt()));
        ui::ScriptedAsker asker;  // every box answered with OK or Yes
        // A move that needs the server: the link is lost.
        try {
            store.IB_QEstimates.next();
        } catch (...) {
            ui::Application::handleException(std::current_exception());
        }
        QTest::qWait(50);
        // Neither test touches the dead link: no save is tried on it, which could only fail
        // with boxes that say nothing of the test.
        const auto toldOfTheDeadLink = [&asker] {
            QStringList told;
            for (const ui::Box& box : asker.shown())
                if (box.caption == QLatin1String("Server Not Available") || box.text.contains(QLatin1String("save point")))
                    told << box.caption + QLatin1Char(' ') + box.text;
            return told.join(QLatin1Char('|')).toStdString();
        };
        asker.clear();

        data::Connection priv;
        core::setUpPrivateConnection(priv);
        core::ConnectionTestFlags flags;
        {
            // The first test's login is refused three times.
            test::ScriptedLogin login({{QStringLiteral("NOBODY"), QStringLiteral("x"), QStringLiteral("DBADMIN")},
                                       {QStringLiteral("NOBODY"), QStringLiteral("x"), QStringLiteral("DBADMIN")},
                                       {QStringLiteral("NOBODY"), QStringLiteral("x"), QStringLiteral("DBADMIN")}});
            try {
                core::runConnectionTest(priv, con, {viaRelay, db.path()}, flags, main.get());
                ADD_FAILURE() << "the first test passed";
            } catch (...) {
                ui::Application::handleException(std::current_exception());
            }
        }
        EXPECT_EQ(toldOfTheDeadLink(), "");
        asker.clear();
        {
            test::ScriptedLogin login({{QStringLiteral("SYSDBA"), test::ServerDatabase::sysdbaPassword(), QStringLiteral("DBADMIN")}});
            try {
                EXPECT_TRUE(core::runConnectionTest(priv, con, {viaRelay, db.path()}, flags, main.get()));
            } catch (...) {
                ADD_FAILURE() << "the second test failed";
                ui::Application::handleException(std::current_exception());
            }
            QTest::qWait(300);  // the window opens its lists again and saves what was carried
        }
        EXPECT_TRUE(con.connected());
        QStringList captions;
        QString notSaved;
        for (const ui::Box& box : asker.shown()) {
            captions << box.caption;
            if (box.caption == QLatin1String("Edits Not Saved"))
                notSaved += box.text;
        }
        // The test asks, passes and says that the edits are posted again and saved; the one
        // that no longer applies is named after.
        EXPECT_EQ(captions, (QStringList{QStringLiteral("Connection Test Procedure"), QStringLiteral("Connection Test Success"),
                                         QStringLiteral("Edits Not Saved")}))
            << captions.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(toldOfTheDeadLink(), "");
        EXPECT_TRUE(asker.shown().value(1).text.contains(QStringLiteral("posted again on this connection and saved")))
            << asker.shown().value(1).text.toStdString();
        EXPECT_EQ(committedValue(*other, QStringLiteral("SELECT LOCROW FROM TBLBLOCK WHERE BLOCKNO = '0110'")).toInt(), 71);
        EXPECT_EQ(committedValue(*other, QStringLiteral("SELECT COMMENT FROM TBLESTITEM WHERE JSITEMIND = %1").arg(kept.toInt()))
                      .toString(),
                  QStringLiteral("R2B"));
        EXPECT_EQ(committedValue(*other, QStringLiteral("SELECT COUNT(*) FROM TBLESTITEM WHERE JSITEMIND = %1").arg(gone.toInt())).toInt(), 0);
        // The edit of the deleted item is named: its list, its row and what was typed.
        EXPECT_TRUE(notSaved.contains(QStringLiteral("Estimates, estimate items"))) << notSaved.toStdString();
        EXPECT_TRUE(notSaved.contains(QStringLiteral("(# 3): Comments \"R3B\" (the row was deleted meanwhile)")))
            << notSaved.toStdString();
        EXPECT_FALSE(notSaved.contains(QStringLiteral("blocks"))) << notSaved.toStdString();
        EXPECT_FALSE(notSaved.contains(QStringLiteral("R2B"))) << notSaved.toStdString();
        EXPECT_FALSE(store.IB_Transaction1.hasUnsavedWork());
        main.reset();
        core::startup::giveBackExceptionHandler(store);
    }
    core::resetSettingsToDefaults();
    core::resetProcessValues();
}

// A stop after the link to the server died: nothing can be stored, and every edit since the last
// save is named for the next start, the posted one and the one still being typed, each with its
// block and value; no box waits for an answer.
TEST(CarriedEditsTest, AStopAfterTheLinkDiedNamesEveryEditForTheNextStart)
{
    QUARVO_REQUIRE_SERVER();
    QTemporaryDir session;
    startAfresh(session);
    test::ServerDatabase db(true);
    test::TcpRelay relay(test::testServerPort());
    core::TdmLocalStore store;
    connectAsAdministrator(store, QStringLiteral("127.0.0.1/%1").arg(relay.port()), db);
    auto main = std::make_unique<TMain>(store, TMain::Environment{});
    data::LiveQuery& blocks = store.IB_QBlocks;
    ASSERT_TRUE(blocks.locate({QStringLiteral("BLOCKNO")}, {QStringLiteral("0110")}));
    blocks.setValue(QStringLiteral("LOCROW"), 71);
    blocks.next();  // posted
    blocks.setValue(QStringLiteral("LOCROW"), 72);  // 0111, still being edited

    relay.cut();
    ui::ScriptedAsker asker;
    const QStringList named = saveBeforeStop(store.IB_Transaction1,
                                             [&store](const data::LiveQuery& q) { return rowPlace(store, q); },
                                             [&store](const data::LiveQuery& q, const QVariantList& row, bool newRow) {
                                                 return rowPlace(store, q, row, newRow);
                                             });

    EXPECT_TRUE(asker.shown().isEmpty()) << "a box waited for an answer";
    EXPECT_EQ(named.join(QLatin1Char('\n')).toStdString(),
              "Inventory, blocks, row 11 (No 0111): Row \"72\" (the connection to the server was lost)\n"
              "Inventory, blocks (No 0110): Row \"71\" (the server did not take the save: the connection to the "
              "server was lost)");
    main.reset();
    core::resetSettingsToDefaults();
    core::resetProcessValues();
}

}  // namespace
}  // namespace quarvo::workspace
