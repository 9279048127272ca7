#include "EventsStore.h"

namespace quarvo::core {
namespace {

using data::LiveQuery;

struct Expected {
    int key;
    double sum;
    double second;  // the pair's second total (volume or product rate); unused pairs give 0
    int count;
};

struct PairCase {
    const char* name;
    LiveQuery TdmLocalStore::*master;
    LiveQuery TdmLocalStore::*detail;
    const char* keyColumn;
    double TdmLocalStore::*sum;
    double TdmLocalStore::*second;  // null: none
    int TdmLocalStore::*count;
    Expected rows[2];
    QList<Sent> messages;  // sent once per change of the master row
};

// Every master/detail pair: moving the master to each of its two rows re-reads the detail first,
// sets the totals of that row, and sends the pair's messages exactly once.
TEST_F(EventsStore, TotalsFollowTheMasterRow)
{
    installRecordEvents(dm);  // a second installation must not double the handlers
    const MessageReceiver main = MessageReceiver::MainWindow;
    const MessageReceiver gang = MessageReceiver::GangSawLogEntry;
    const MessageReceiver bridge = MessageReceiver::BridgeSawLogEntry;
    const PairCase cases[] = {
        {"estimates", &TdmLocalStore::IB_QEstimates, &TdmLocalStore::IB_QEstimateItems, "JOBIND",
         &TdmLocalStore::fnTotalEstimate, &TdmLocalStore::fnTotalEstVolume, &TdmLocalStore::inCountEstItems,
         {{1, 150 + 45 + 10, 1.1, 3}, {2, 50, 0.5, 1}}, {{main, UM_UPDATEESTIMATETOTAL}}},
        {"schedules", &TdmLocalStore::IB_QJSchedule, &TdmLocalStore::IB_QJScheduleItems, "JOBIND",
         &TdmLocalStore::fnTotalSchedule, &TdmLocalStore::fnTotalSchedVolume, &TdmLocalStore::inCountSchedItems,
         {{1, 205, 1.1, 3}, {2, 50, 0.5, 1}}, {{main, UM_UPDATESCHEDULETOTAL}}},
        {"sales", &TdmLocalStore::IB_QBPSales, &TdmLocalStore::IB_QBPSalesItems, "BPSALESIND",
         &TdmLocalStore::fnTotalItemSales, nullptr, &TdmLocalStore::inCountItemSales,
         {{1, 70 + 10 + 75, 0, 3}, {2, 12, 0, 1}}, {{main, UM_UPDATESALESTOTAL}}},
        {"products", &TdmLocalStore::IB_QProducts, &TdmLocalStore::IB_QProdItems, "PRODIND",
         &TdmLocalStore::fnTotalProdItems, &TdmLocalStore::fnTotalProdRate, &TdmLocalStore::inCountProdItems,
         {{1, 124, 124.0 / 6.0, 3}, {2, 50, 50, 1}}, {{main, UM_UPDATEAFTERPRODUCTSCROLL}}},
        {"gang/wire log", &TdmLocalStore::IB_QBlockSawLog, &TdmLocalStore::IB_QGSList, "BLOCKIND",
         &TdmLocalStore::fnTotalLogVolume, nullptr, &TdmLocalStore::inCountLogItems,
         {{1, 0.02 + 0.06 + 0.03, 0, 3}, {2, 0, 0, 0}},
         {{gang, UM_UPDATEVOLUMETOTAL}, {gang, UM_UPDATELOGITEMSTATE}}},
        {"bridge/wire log", &TdmLocalStore::IB_QSlabSawLog, &TdmLocalStore::IB_QBSList, "SLABIND",
         &TdmLocalStore::fnTotalBLogVolume, nullptr, &TdmLocalStore::inCountBLogItems,
         {{31, 0.005 + 0.01, 0, 2}, {32, 0, 0, 0}},
         {{bridge, UM_UPDATEVOLUMETOTAL}, {bridge, UM_UPDATELOGITEMSTATE}}},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        LiveQuery& master = dm.*c.master;
        LiveQuery& detail = dm.*c.detail;
        MessageRecorder recorder;
        openPair(master, detail);
        EXPECT_EQ(recorder.sent, c.messages) << "on open";
        // Visit the row that is not current first, so that both visits are changes.
        const int first = master.value(QString::fromLatin1(c.keyColumn)).toInt();
        const Expected& other = c.rows[0].key == first ? c.rows[1] : c.rows[0];
        const Expected& same = c.rows[0].key == first ? c.rows[0] : c.rows[1];
        for (const Expected& e : {other, same}) {
            recorder.sent.clear();
            ASSERT_TRUE(master.locate({QString::fromLatin1(c.keyColumn)}, {e.key}));
            EXPECT_NEAR(dm.*c.sum, e.sum, 1e-9) << "key " << e.key;
            if (c.second) {
                EXPECT_NEAR(dm.*c.second, e.second, 1e-9) << "key " << e.key;
            }
            EXPECT_EQ(dm.*c.count, e.count) << "key " << e.key;
            EXPECT_EQ(recorder.sent, c.messages) << "key " << e.key;
            EXPECT_EQ(detail.currentRow(), e.count > 0 ? 0 : -1) << "the detail is left on its first row";
        }
        master.close();
        detail.close();
    }
}

// A product without basis lines is rated at its total; the rate is reset with the sums.
TEST_F(EventsStore, ProductBasisIsTheSumOfBasisQuantities)
{
    openPair(dm.IB_QProducts, dm.IB_QProdItems);
    ASSERT_TRUE(dm.IB_QProducts.locate({QStringLiteral("PRODIND")}, {1}));
    EXPECT_DOUBLE_EQ(dm.fnTotalProdBasis, 6);
    ASSERT_TRUE(dm.IB_QProducts.locate({QStringLiteral("PRODIND")}, {2}));
    EXPECT_DOUBLE_EQ(dm.fnTotalProdBasis, 0);
    EXPECT_DOUBLE_EQ(dm.fnTotalProdRate, dm.fnTotalProdItems);
}

// The other messages: a block change, a movement-slip change and each run of the chart query.
TEST_F(EventsStore, ScrollMessagesArriveOncePerChange)
{
    run({"INSERT INTO TBLBLOCKPSRHEAD (BPSRHEADIND, BPSRHEADDESC) VALUES (1, 'First')",
         "INSERT INTO TBLBLOCKPSRHEAD (BPSRHEADIND, BPSRHEADDESC) VALUES (2, 'Second')"});
    MessageRecorder recorder;
    dm.IB_QBlocks.open();
    ASSERT_GE(dm.IB_QBlocks.rowCount(), 2);
    EXPECT_EQ(recorder.sent, (QList<Sent>{{MessageReceiver::MainWindow, UM_UPDATEAFTERBLOCKSCROLL}}));

    recorder.sent.clear();
    dm.IB_QTransactionGantt.open();
    EXPECT_EQ(recorder.sent, (QList<Sent>{{MessageReceiver::MainWindow, UM_UPDATEGRAPH}}));

    // Moving the block re-runs the chart query: both messages, once each.
    recorder.sent.clear();
    dm.IB_QBlocks.next();
    EXPECT_EQ(recorder.sent.count({MessageReceiver::MainWindow, UM_UPDATEAFTERBLOCKSCROLL}), 1);
    EXPECT_EQ(recorder.sent.count({MessageReceiver::MainWindow, UM_UPDATEGRAPH}), 1);
    EXPECT_EQ(recorder.sent.size(), 2);
    dm.IB_QTransactionGantt.close();

    recorder.sent.clear();
    dm.IB_QBlockPSRHead.open();
    dm.IB_QBlockPSRHead.next();
    EXPECT_EQ(recorder.sent, (QList<Sent>{{MessageReceiver::MovementSlips, UM_UPDATELOGITEMSTATE},
                                          {MessageReceiver::MovementSlips, UM_UPDATELOGITEMSTATE}}));
}

// For enquirers the start-up gate takes away the block-scroll message, and nothing else sends it.
class EnquirerStore : public EventsStore {
protected:
    QString role() const override { return QStringLiteral("ENQUIRER"); }
};

TEST_F(EnquirerStore, RoleGateRemovesTheBlockScrollMessage)
{
    dm.ApplyRoleGate();
    MessageRecorder recorder;
    dm.IB_QBlocks.open();
    dm.IB_QBlocks.next();
    EXPECT_TRUE(recorder.sent.isEmpty());
}

}  // namespace
}  // namespace quarvo::core
