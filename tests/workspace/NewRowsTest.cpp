#include "MainFixture.h"

#include "platform/dataui/TvornGrid.h"

#include <QAction>

namespace quarvo::workspace {
namespace {

class NewRowsTest : public MainFixture {};

struct NewRowCase {
    int area;
    const char* item;
    data::LiveQuery core::TdmLocalStore::*master;
    data::LiveQuery core::TdmLocalStore::*detail;
    const char* masterTable;
    const char* detailTable;
};

// The grids are shown and on their first row, so a new row at the end moves the current row
// while a grid follows it.
TEST_F(NewRowsTest, NewEstimateAndNewProductAddAMasterAndOneDetailRow)
{
    const NewRowCase cases[] = {
        {3, "NewEstimate1", &core::TdmLocalStore::IB_QEstimates, &core::TdmLocalStore::IB_QEstimateItems,
         "TBLESTIMATE", "TBLESTITEM"},
        {2, "NewProduct1", &core::TdmLocalStore::IB_QProducts, &core::TdmLocalStore::IB_QProdItems,
         "TBLPRODUCTS", "TBLPRODUCTITEMS"},
    };
    for (const NewRowCase& c : cases) {
        SCOPED_TRACE(c.item);
        window_.reset();
        store_.reset();
        shown(c.area);
        data::LiveQuery& master = (*store_).*c.master;
        data::LiveQuery& detail = (*store_).*c.detail;
        ASSERT_GT(master.rowCount(), 1);
        master.moveTo(0);
        QTest::qWait(20);
        const QString countMaster = QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(c.masterTable));
        const QString countDetail = QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(c.detailTable));
        const int mastersBefore = committed(countMaster).toInt();
        const int detailsBefore = committed(countDetail).toInt();
        const int rowsBefore = master.rowCount();

        QAction* action = window_->popupItem(QString::fromLatin1(c.item));
        ASSERT_NE(action, nullptr);
        action->setEnabled(true);
        action->trigger();
        QTest::qWait(20);

        EXPECT_EQ(master.state(), data::DatasetState::Browse);
        EXPECT_EQ(committed(countMaster).toInt(), mastersBefore + 1);
        EXPECT_EQ(committed(countDetail).toInt(), detailsBefore + 1);
        // The new master row is current, and the detail holds exactly its one new row.
        const QVariant key = master.value(master.keyColumns().first());
        EXPECT_EQ(master.rowCount(), rowsBefore + 1);
        EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                               .arg(QLatin1String(c.masterTable), master.keyColumns().first()), {key}).toInt(), 1);
        EXPECT_EQ(detail.rowCount(), 1);
    }
}

}  // namespace
}  // namespace quarvo::workspace
