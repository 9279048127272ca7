#include "MainFixture.h"

namespace quarvo::workspace {
namespace {

class ReconnectAreaTest : public MainFixture {};

// The connection is made again under the main window (as the preferences' connection test
// does): the area shown and the projects open again on the new attachment, and an edit saves.
TEST_F(ReconnectAreaTest, TheAreaShownAndTheProjectsOpenAgainAndEditsSave)
{
    const struct {
        int area;
        data::LiveQuery core::TdmLocalStore::*list;
    } cases[] = {{0, &core::TdmLocalStore::IB_QBlocks}, {2, &core::TdmLocalStore::IB_QProducts}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        window_.reset();
        store_.reset();
        shown(c.area);
        data::LiveQuery& list = (*store_).*c.list;
        ASSERT_TRUE(list.isOpen());
        const int rows = list.rowCount();
        ASSERT_GT(rows, 0);

        store_->IB_Connection1.disconnect();
        EXPECT_FALSE(list.isOpen());
        store_->IB_Connection1.connect();
        QTest::qWait(50);

        EXPECT_TRUE(store_->IB_QProject.isOpen());
        ASSERT_TRUE(list.isOpen());
        EXPECT_EQ(list.rowCount(), rows);
        EXPECT_EQ(window_->shownArea(), c.area);
        list.edit();
        list.setValue(QStringLiteral("COMMENTS"), QStringLiteral("after reconnect"));
        list.post();
        list.transaction().commit();
        EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE COMMENTS = 'after reconnect'")
                                .arg(c.area == 0 ? QStringLiteral("TBLBLOCK") : QStringLiteral("TBLPRODUCTS")))
                      .toInt(),
                  1);
    }
}

}  // namespace
}  // namespace quarvo::workspace
