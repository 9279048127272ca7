#include "MainFixture.h"

#include "core/dbhandler/ApplicationHandler.h"
#include "platform/dataui/TvornGrid.h"
#include "workspace/editing/RecordCommands.h"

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

// A second "New Product" while the product 'XXX' is there: the server refuses the row, and the
// command's own warning is the only box (no update-conflict box of the data layer before it).
TEST_F(NewRowsTest, SecondNewProductShowsOnlyItsOwnWarning)
{
    // The program's own handler of refused writes, which would show the update-conflict box.
    dbhandler::InitializeApplicationHandler();
    struct Finalize {
        ~Finalize() { dbhandler::FinalizeApplicationHandler(); }
    } finalize;
    shown(2);
    QAction* action = window_->popupItem(QStringLiteral("NewProduct1"));
    ASSERT_NE(action, nullptr);
    action->setEnabled(true);
    action->trigger();
    QTest::qWait(20);
    const int products = committed(QStringLiteral("SELECT COUNT(*) FROM TBLPRODUCTS")).toInt();
    ui::ScriptedAsker asker;
    action->trigger();
    QTest::qWait(20);
    ASSERT_EQ(asker.shown().size(), 1) << asker.shown().value(0).text.toStdString();
    EXPECT_EQ(asker.shown()[0].type, ui::BoxType::Warning);
    EXPECT_EQ(asker.shown()[0].text, editing::kProductXXXText);
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM TBLPRODUCTS")).toInt(), products);
    EXPECT_EQ(store_->IB_QProducts.state(), data::DatasetState::Browse);
}

}  // namespace
}  // namespace quarvo::workspace
