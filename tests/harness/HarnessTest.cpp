/*
 * Checks the test harness itself. Temporary databases are made with dialect 3 and the ISO8859_1
 * character set, start empty and are deleted afterwards. The server database connects over TCP and
 * refuses a wrong password. The scripted asker records each box and answers from its script. An
 * exception thrown inside an event handler reaches the installed exception handler and is logged.
 * The application test swaps in its own exception and message handlers, runs the event loop
 * briefly, then puts both back.
 */
#include "support/TestDatabase.h"

#include "platform/data/DbError.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/ui/Application.h"
#include "platform/ui/Asker.h"

#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>
#include <ibase.h>

using namespace quarvo;

TEST(TempDatabaseTest, CreatesOpensAndRemovesADatabase)
{
    // Declared outside the inner scope so the path is still known after the TempDatabase is
    // destroyed, when its file must be gone.
    QString path;
    {
        test::TempDatabase db;
        path = db.path();
        ASSERT_TRUE(QFileInfo::exists(path));
        auto con = db.connect();
        data::Transaction t(*con);
        EXPECT_EQ(data::selectValue(t, QStringLiteral("SELECT MON$SQL_DIALECT FROM MON$DATABASE")).toInt(), 3);
        EXPECT_EQ(data::selectValue(t, QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE"))
                      .toString(),
                  QStringLiteral("ISO8859_1"));
        data::execute(t, QStringLiteral("CREATE TABLE HARNESS_PROBE (X INTEGER)"));
        t.commit();
        // The connection is closed before the scope ends and db is destroyed, so the check below
        // sees whether the destructor removed the file.
        con->disconnect();
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(TempDatabaseTest, EachDatabaseStartsFresh)
{
    test::TempDatabase first;
    {
        // The inner scope ends the first connection before the second database is created.
        auto con = first.connect();
        con->executeImmediate(QStringLiteral("CREATE TABLE ONLY_IN_FIRST (X INTEGER)"));
    }
    test::TempDatabase second;
    auto con = second.connect();
    data::Transaction t(*con);
    // The name is bound to the ? parameter; a count of 0 shows the table made in the first
    // database does not exist in the second.
    EXPECT_EQ(data::selectValue(t, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"),
                                {QStringLiteral("ONLY_IN_FIRST")})
                  .toInt(),
              0);
}

TEST(ServerDatabaseTest, ConnectsToTheLocalServer)
{
    QUARVO_REQUIRE_SERVER();
    test::ServerDatabase db;
    auto con = db.connect();  // a server that does not answer throws, and the test fails
    data::Transaction t(*con);
    const QString protocol =
        data::selectValue(t, QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'NETWORK_PROTOCOL') FROM RDB$DATABASE"))
            .toString();
    EXPECT_EQ(protocol, QStringLiteral("TCPv4"));
}

TEST(ServerDatabaseTest, WrongPasswordIsRefused)
{
    QUARVO_REQUIRE_SERVER();
    test::ServerDatabase db;
    try {
        db.connect(QStringLiteral("SYSDBA"), QStringLiteral("not-the-password"));
        // Reached only if connect returned instead of throwing.
        FAIL() << "a wrong password was accepted";
    } catch (const data::DbError& e) {
        // isc_login is the error code for a refused login; e.what() is printed if another code
        // came back.
        EXPECT_TRUE(e.hasCode(isc_login)) << e.what();
    }
}

TEST(ScriptedAskerTest, RecordsEachBoxAndAnswersFromTheScript)
{
    // The script holds one answer, so only the first ask is answered from it.
    ui::ScriptedAsker asker({ui::mrCancel});
    const auto first = ui::ask(ui::BoxType::Confirmation, QStringLiteral("Confirm"),
                               QStringLiteral("Do you wish to continue?"), {ui::StdButton::Ok, ui::StdButton::Cancel});
    const auto second = ui::ask(ui::BoxType::Warning, QString(), QStringLiteral("Second"), {ui::StdButton::Ok});
    EXPECT_EQ(first, ui::mrCancel);
    EXPECT_EQ(second, ui::mrOk);  // script exhausted: the box's OK
    ASSERT_EQ(asker.shown().size(), 2);
    const ui::Box expected{ui::BoxType::Confirmation, QStringLiteral("Confirm"), QStringLiteral("Do you wish to continue?"),
                           {ui::StdButton::Ok, ui::StdButton::Cancel}, {}};
    EXPECT_EQ(asker.shown()[0], expected);
    EXPECT_EQ(asker.shown()[1].text, QStringLiteral("Second"));
}

// The last resort: an exception that no handler of the program caught reaches the installed
// handler all the same, and the log says it crossed the widget library's frames.
QStringList& logged()
{
    // A function-local static, because the message handler below is a lambda without captures,
    // converted to a plain function pointer.
    static QStringList texts;
    return texts;
}

TEST(ApplicationTest, ExceptionInAnEventHandlerReachesTheInstalledHandler)
{
    QString caught;
    auto previous = ui::Application::setExceptionHandler(
        [&](std::exception_ptr e) { caught = ui::exceptionText(e); });
    // The list outlives each test, so it is emptied before this run.
    logged().clear();
    const QtMessageHandler log = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        logged() << text;
    });
    // The zero-delay timer throws on the loop's first pass; the 10 ms timer then quits it so exec
    // returns.
    QTimer::singleShot(0, [] { throw std::runtime_error("raised in a handler"); });
    QTimer::singleShot(10, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    // Both previous handlers are put back so later tests run with their usual handlers.
    qInstallMessageHandler(log);
    ui::Application::setExceptionHandler(previous);
    EXPECT_EQ(caught, QStringLiteral("raised in a handler"));
    EXPECT_EQ(logged(), QStringList{QStringLiteral("An exception crossed the widget library's frames: QThread "
                                                   "handling a MetaCall event: raised in a handler")});
}
