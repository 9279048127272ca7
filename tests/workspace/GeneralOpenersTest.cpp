#include "MainFixture.h"

#include "core/monitor/TSQLMonitor.h"
#include "core/monitor/TfrmStatus.h"
#include "core/util/WebAddress.h"
#include "platform/dataui/TvornGrid.h"

#include <QAction>
#include <QApplication>

namespace quarvo::workspace {
namespace {

class GeneralOpenersTest : public MainFixture {};

// "New By-Product Sale" opens the sales area on a new sale with its first item, both saved, and
// leaves the sales grid focused on its third column.
TEST_F(GeneralOpenersTest, NewByProductSaleSavesASaleWithItsFirstItem)
{
    TMain& main = shown(0);
    const int sales = committed(QStringLiteral("SELECT COUNT(*) FROM TBLBYPRODSALES")).toInt();
    const int items = committed(QStringLiteral("SELECT COUNT(*) FROM TBLBYPRODITEMS")).toInt();
    main.action(QStringLiteral("acNewBPSale"))->trigger();
    EXPECT_EQ(main.shownArea(), 4);
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM TBLBYPRODSALES")).toInt(), sales + 1);
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM TBLBYPRODITEMS")).toInt(), items + 1);
    const QVariant sale = store_->IB_QBPSales.value(QStringLiteral("BPSALESIND"));
    EXPECT_EQ(committed(QStringLiteral("SELECT MAX(BPSALESIND) FROM TBLBYPRODSALES")), sale);
    EXPECT_EQ(main.vornGrid10->currentIndex().column(), 2);
}

// The tracker link, the monitor and the server status open what they should, the status window
// a new one each time.
TEST_F(GeneralOpenersTest, TrackerMonitorAndServerStatus)
{
    connect();
    TMain& main = open();
    QStringList opened;
    const core::WebAddressOpener previous = core::SetWebAddressOpener([&](const QString& a) { opened << a; });
    main.action(QStringLiteral("acnTracker"))->trigger();
    core::SetWebAddressOpener(previous);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("/index.php?do=index&project=9")));

    main.action(QStringLiteral("acSQLMonitor"))->setEnabled(true);
    main.action(QStringLiteral("acSQLMonitor"))->trigger();
    core::TSQLMonitor& monitor = core::sqlMonitor(&main);
    EXPECT_TRUE(monitor.isVisible());
    EXPECT_TRUE(monitor.listening());
    monitor.close();
    EXPECT_FALSE(monitor.listening());

    main.action(QStringLiteral("acServerStatus"))->setEnabled(true);
    main.action(QStringLiteral("acServerStatus"))->trigger();
    main.action(QStringLiteral("acServerStatus"))->trigger();
    EXPECT_EQ(main.findChildren<core::TfrmStatus*>().size(), 2);
}

}  // namespace
}  // namespace quarvo::workspace
