/*
 * Two checks on the diagnostic tools, both run against a temporary database. TSQLMonitor must
 * record statements only between show() and hide(); the test runs committed updates before, during
 * and after it is shown and then inspects its collected text. connectionStatus returns label and
 * value pairs for a live connection, and TfrmStatus displays them in a tree. The status test also
 * holds one transaction open, so the transaction counts are known.
 */
#include "core/monitor/TSQLMonitor.h"
#include "core/monitor/TfrmStatus.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "support/TestDatabase.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

namespace quarvo::core {
namespace {

TEST(SqlMonitor, ShowsStatementsOnlyWhileOpen)
{
    test::TempDatabase db;
    auto connection = db.connect();
    // Each statement is committed in its own transaction, so COMMIT is among the statements the
    // monitor can record.
    const auto run = [&](const QString& sql) {
        data::Transaction t(*connection);
        data::execute(t, sql);
        t.commit();
    };
    TSQLMonitor monitor;
    run(QStringLiteral("UPDATE TBLWAREHOUSE SET WAREHOUSE = 'before'"));
    monitor.show();
    EXPECT_TRUE(monitor.listening());
    run(QStringLiteral("UPDATE TBLWAREHOUSE SET WAREHOUSE = 'while shown'"));
    monitor.hide();
    // Hiding stops the monitor listening, so the third update must leave no trace in its text.
    EXPECT_FALSE(monitor.listening());
    run(QStringLiteral("UPDATE TBLWAREHOUSE SET WAREHOUSE = 'after'"));

    const QString text = monitor.text();
    EXPECT_TRUE(text.contains(QStringLiteral("while shown")));
    EXPECT_TRUE(text.contains(QStringLiteral("COMMIT")));
    EXPECT_FALSE(text.contains(QStringLiteral("'before'")));
    EXPECT_FALSE(text.contains(QStringLiteral("'after'")));
}

TEST(ServerStatus, ListsTheConnectionsFacts)
{
    test::TempDatabase db;
    auto connection = db.connect();
    // This transaction is started and never committed, which is why both the program's and the
    // server's open-transaction counts read 1.
    data::Transaction held(*connection);
    held.start();
    QHash<QString, QString> status;
    // The pairs are folded into a hash so each fact can be looked up by its label.
    for (const auto& [label, value] : connectionStatus(*connection))
        status.insert(label, value);
    EXPECT_EQ(status.value(QStringLiteral("Database")), db.path());
    EXPECT_EQ(status.value(QStringLiteral("Page size")), QStringLiteral("4096"));
    EXPECT_TRUE(status.value(QStringLiteral("On-disk structure")).startsWith(QStringLiteral("12.")));
    EXPECT_EQ(status.value(QStringLiteral("User")), QStringLiteral("SYSDBA"));
    EXPECT_TRUE(status.value(QStringLiteral("Server version")).startsWith(QStringLiteral("Firebird 3.")));
    EXPECT_TRUE(status.value(QStringLiteral("Client library")).startsWith(QStringLiteral("Firebird client 3.")));
    EXPECT_EQ(status.value(QStringLiteral("Open transactions (program)")), QStringLiteral("1"));
    EXPECT_EQ(status.value(QStringLiteral("Open transactions (server)")), QStringLiteral("1"));

    // The window deletes itself when closed, but it is never shown or closed here, so the test
    // deletes it directly.
    auto* window = new TfrmStatus(*connection, nullptr);
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Application/Interbase Status Information"));
    EXPECT_GE(window->findChild<QTreeWidget*>()->topLevelItemCount(), 10);
    delete window;
}

}  // namespace
}  // namespace quarvo::core
