#include "core/datamodule/TdmLocalStore.h"
#include "platform/data/DbError.h"
#include "platform/data/ExceptionSink.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/ui/Application.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>

#include <ibase.h>

#include <gtest/gtest.h>

using namespace quarvo;

namespace {

// A login whose role may read the projects but not their work orders moves down the projects:
// the work orders' re-read is refused inside the projects' row-change signal. The move is made,
// the refusal reaches the application's exception handler (which shows the box) once the move is
// over, and the work orders stay closed instead of showing another project's rows.
TEST(MasterMoveFailureTest, ARefusedDetailReachesTheApplicationsHandlerAndTheMoveIsMade)
{
    test::TempDatabase db(true);
    {
        const auto sysdba = db.connect();
        sysdba->executeImmediate(QStringLiteral("REVOKE SELECT ON TBLWORKORDER FROM ENQUIRER"));
    }
    core::TdmLocalStore dm;
    dm.IB_Connection1.setParam(QStringLiteral("PATH"), db.path());
    dm.IB_Connection1.setParam(QStringLiteral("USER NAME"), QStringLiteral("01ENQ"));
    dm.IB_Connection1.setParam(QStringLiteral("ROLE NAME"), QStringLiteral("ENQUIRER"));
    dm.IB_Connection1.connect();
    dm.IB_QProject.open();
    ASSERT_GT(dm.IB_QProject.rowCount(), 1);
    EXPECT_THROW(dm.IB_QWorkOrders.open(), data::DbError);  // refused when opened directly

    QList<std::exception_ptr> handled;
    const ui::Application::ExceptionHandler previous =
        ui::Application::setExceptionHandler([&](std::exception_ptr e) { handled << e; });
    EXPECT_NO_THROW(dm.IB_QProject.moveTo(1));
    EXPECT_TRUE(handled.isEmpty());  // shown once the move is over, not inside it
    QCoreApplication::processEvents();
    ui::Application::setExceptionHandler(previous);

    EXPECT_EQ(dm.IB_QProject.currentRow(), 1);
    ASSERT_EQ(handled.size(), 1);
    try {
        std::rethrow_exception(handled.first());
    } catch (const data::DbError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("TBLWORKORDER"))) << e.message().toStdString();
    } catch (...) {
        ADD_FAILURE() << "not the database's refusal";
    }
    EXPECT_FALSE(dm.IB_QWorkOrders.isOpen());
}

// A failure a dataset's reaction hands on is shown once the event loop runs again. A lost link
// whose report is still waiting when the connection is made anew (Test Connection reconnects
// within the box's own loop) is no longer shown; any other failure, or a lost link with no new
// connection since, is.
TEST(MasterMoveFailureTest, ALostLinkReportedAfterANewConnectionIsDropped)
{
    const auto lostLink = [] {
        return std::make_exception_ptr(
            data::DbError(QStringLiteral("Error reading data from the connection."), {isc_net_read_err},
                          QStringLiteral("08006")));
    };
    const auto refusal = [] {
        return std::make_exception_ptr(
            data::DbError(QStringLiteral("no permission for SELECT access to TABLE TBLWORKORDER"), {isc_no_priv},
                          QStringLiteral("28000")));
    };
    const struct {
        const char* name;
        std::function<std::exception_ptr()> failure;
        bool reconnect;
        bool shown;
    } cases[] = {
        {"lost link, connection made anew", lostLink, true, false},
        {"lost link, no new connection", lostLink, false, true},
        {"refusal, connection made anew", refusal, true, true},
    };
    test::TempDatabase db(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        core::TdmLocalStore dm;
        dm.IB_Connection1.setParam(QStringLiteral("PATH"), db.path());
        dm.IB_Connection1.setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
        dm.IB_Connection1.connect();
        QList<std::exception_ptr> handled;
        const ui::Application::ExceptionHandler previous =
            ui::Application::setExceptionHandler([&](std::exception_ptr e) { handled << e; });

        data::passToExceptionSink(c.failure());
        if (c.reconnect) {
            dm.IB_Connection1.disconnect();
            dm.IB_Connection1.connect();
        }
        QCoreApplication::processEvents();
        ui::Application::setExceptionHandler(previous);
        EXPECT_EQ(handled.size(), c.shown ? 1 : 0);
    }
}

}  // namespace
