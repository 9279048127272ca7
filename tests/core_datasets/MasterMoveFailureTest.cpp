#include "core/datamodule/TdmLocalStore.h"
#include "platform/data/DbError.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/ui/Application.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>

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

}  // namespace
