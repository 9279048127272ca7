#include "ChartsFixture.h"

#include "platform/dataui/DisplayFormat.h"
#include "production/audit/AuditWindows.h"
#include "production/audit/TIB_Text.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>

namespace quarvo::production {
namespace {

class AuditWindowsTest : public ChartsFixture {
protected:
    void itemAudit(workspace::TMain& main) { main.action(QStringLiteral("acItemAudit"))->trigger(); }
    static QString text(QWidget* window, const char* name)
    {
        auto* readout = window->findChild<TIB_Text*>(QString::fromLatin1(name));
        return readout ? readout->text() : QStringLiteral("<missing>");
    }
};

// In Inventory the command opens the block, slab and billet windows, each once; their readouts
// follow the current rows of the work area as the user moves.
TEST_F(AuditWindowsTest, InventoryWindowsFollowTheCurrentRows)
{
    workspace::TMain& main = shown(0);
    itemAudit(main);
    ASSERT_NE(BlockEdit, nullptr);
    ASSERT_NE(SlabEdit, nullptr);
    ASSERT_NE(BilletEdit, nullptr);
    EXPECT_EQ(BlockEdit->windowTitle(), QStringLiteral("Block Audit"));
    EXPECT_GE(BlockEdit->height(), 152);
    TBlockEdit* first = BlockEdit;
    itemAudit(main);
    EXPECT_EQ(BlockEdit, first);

    data::LiveQuery& blocks = store_->IB_QBlocks;
    for (const char* blockNo : {"0101", "0103"}) {
        SCOPED_TRACE(blockNo);
        ASSERT_TRUE(blocks.locate({QStringLiteral("BLOCKNO")}, {QString::fromLatin1(blockNo)}));
        const QVariantList row = committedRows(
            QStringLiteral("SELECT BLOCKCREATE, USERCREATE, SCANDATE FROM TBLBLOCK WHERE BLOCKNO=?"),
            {QString::fromLatin1(blockNo)})[0];
        const QString created = dataui::formatValue(row[0], blocks.decl(QStringLiteral("BLOCKCREATE")).displayFormat);
        EXPECT_FALSE(created.isEmpty());
        EXPECT_EQ(text(BlockEdit, "BLOCKCREATE"), created);
        EXPECT_EQ(text(BlockEdit, "USERCREATE"), row[1].toString());
        EXPECT_EQ(text(BlockEdit, "SCANDATE").isEmpty(), row[2].isNull());
        // The slab window shows the current slab of this block, whatever it is.
        data::LiveQuery& slabs = store_->IB_QSlabs;
        const QString slabCreated = slabs.currentRow() >= 0
                                        ? dataui::formatValue(slabs.value(QStringLiteral("SLABCREATE")),
                                                              slabs.decl(QStringLiteral("SLABCREATE")).displayFormat)
                                        : QString();
        EXPECT_EQ(text(SlabEdit, "SLABCREATE"), slabCreated);
    }
    EXPECT_FALSE(text(SlabEdit, "SLABCREATE").isEmpty());
}

// The item window is bound by the area it is opened from: in By-product Sales it shows the sale
// item's stamps and no users (sale items keep none); opened again from Estimates the same
// window shows the estimate item's stamps and users.
TEST_F(AuditWindowsTest, ItemWindowIsBoundByTheArea)
{
    workspace::TMain& main = shown(4);
    itemAudit(main);
    ASSERT_NE(ItemEdit, nullptr);
    EXPECT_EQ(ItemEdit->windowTitle(), QStringLiteral("Audit"));
    EXPECT_EQ(BlockEdit, nullptr);
    ASSERT_GE(store_->IB_QBPSalesItems.currentRow(), 0);
    EXPECT_EQ(ItemEdit->IB_Text7->dataSource(), &store_->dsQBPSalesItems);
    EXPECT_FALSE(ItemEdit->IB_Text7->text().isEmpty());
    EXPECT_FALSE(ItemEdit->IB_Text8->text().isEmpty());
    EXPECT_TRUE(ItemEdit->IB_Text17->text().isEmpty());
    EXPECT_TRUE(ItemEdit->IB_Text18->text().isEmpty());

    TItemEdit* window = ItemEdit;
    main.acEstimatesExecute();
    itemAudit(main);
    EXPECT_EQ(ItemEdit, window);
    ASSERT_GE(store_->IB_QEstimateItems.currentRow(), 0);
    EXPECT_EQ(ItemEdit->IB_Text7->dataSource(), &store_->dsQEstimateItems);
    EXPECT_EQ(ItemEdit->IB_Text7->dataField(), QStringLiteral("ESTITEMCREATE"));
    EXPECT_EQ(ItemEdit->IB_Text18->text(), store_->IB_QEstimateItems.value(QStringLiteral("USERCREATE")).toString());
    EXPECT_FALSE(ItemEdit->IB_Text18->text().isEmpty());
}

// The schedule-item window lists the billets cut for the current schedule item and their total
// in metres; an item without billets shows an empty list and an empty total.
TEST_F(AuditWindowsTest, ScheduleItemWindowListsTheBillets)
{
    workspace::TMain& main = shown(5);
    ASSERT_TRUE(store_->IB_QJSchedule.locate({QStringLiteral("JOBIND")}, {1}));
    ASSERT_TRUE(store_->IB_QJScheduleItems.locate({QStringLiteral("JSITEMIND")}, {1}));
    itemAudit(main);
    ASSERT_NE(SchedItemEdit, nullptr);
    EXPECT_EQ(SchedItemEdit->windowTitle(), QStringLiteral("Schedule Audit"));
    EXPECT_EQ(SchedItemEdit->IB_Text7->dataField(), QStringLiteral("JSITEMCREATE"));
    EXPECT_EQ(SchedItemEdit->IB_Text18->text(), QStringLiteral("SYSDBA"));

    struct Case {
        int job, item;
        int billets;
        QString total;
    } cases[] = {{1, 1, 1, QStringLiteral("0.900")}, {1, 3, 1, QStringLiteral("1.100")}, {2, 7, 0, QString()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_TRUE(store_->IB_QJSchedule.locate({QStringLiteral("JOBIND")}, {c.job}));
        ASSERT_TRUE(store_->IB_QJScheduleItems.locate({QStringLiteral("JSITEMIND")}, {c.item}));
        SchedItemEdit->IB_Query1.fetchAll();
        EXPECT_EQ(SchedItemEdit->IB_Query1.rowCount(), c.billets);
        EXPECT_EQ(SchedItemEdit->TotalLength->text(), c.total);
        const QList<QVariantList> expected =
            committedRows(QStringLiteral("SELECT ITEMNO FROM TBLITEM WHERE TEMPLINK=?"), {c.item});
        for (int r = 0; r < expected.size(); ++r)
            EXPECT_EQ(SchedItemEdit->IB_Query1.value(r, SchedItemEdit->IB_Query1.columnIndex(QStringLiteral("ITEMNO"))),
                      expected[r][0]);
    }
    SchedItemEdit->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(SchedItemEdit, nullptr);
}

// The total is the billets' millimetres in metres; no billets, no total.
TEST(BilletTotalTest, MillimetresShownInMetres)
{
    struct Case {
        QVariant mm;
        QString text;
    } cases[] = {{QVariant(900.0), QStringLiteral("0.900")},
                 {QVariant(12345.6), QStringLiteral("12.346")},
                 {QVariant(0), QStringLiteral("0.000")},
                 {QVariant(QMetaType(QMetaType::Double)), QString()}};
    for (const Case& c : cases)
        EXPECT_EQ(billetTotalText(c.mm), c.text);
}

}  // namespace
}  // namespace quarvo::production
