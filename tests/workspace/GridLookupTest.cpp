#include "MainFixture.h"

#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TIB_LookupCombo.h"
#include "platform/dataui/TvornGrid.h"
#include "workspace/GridLookups.h"
#include "workspace/WorkAreas.h"

#include <QCoreApplication>

namespace quarvo::workspace {
namespace {

class GridLookupTest : public MainFixture {};

// Every drop-down sits on a column its grid shows, over a lookup keyed to the grid's own
// dataset; choosing another row of the list writes that row's key into the edited row.
TEST_F(GridLookupTest, EachDropDownWritesTheChosenKeyIntoItsRow)
{
    connect();
    core::LastPanel = 0;
    TMain& main = open();
    for (int area = 0; area < kAreaCount; ++area)
        main.openArea(area);

    const QList<GridLookup> lookups = gridLookups(*store_);
    ASSERT_EQ(lookups.size(), 10);
    for (const GridLookup& l : lookups) {
        SCOPED_TRACE((l.grid + QLatin1Char(' ') + l.column).toStdString());
        auto* grid = main.findChild<dataui::TvornGrid*>(l.grid);
        ASSERT_NE(grid, nullptr);
        data::LiveQuery* rows = grid->dataSource()->dataset();
        data::LiveQuery* list = l.lookup->dataset();
        ASSERT_NE(list->keySource(), nullptr);
        ASSERT_EQ(list->keySource()->dataset(), rows);
        ASSERT_TRUE(list->isOpen());

        const int column = grid->liveModel()->modelColumn(l.column);
        ASSERT_GE(column, 0) << "not a column of the grid";
        EXPECT_EQ(grid->liveModel()->lookupSource(column), l.lookup);
        rows->fetchAll();
        ASSERT_GT(rows->rowCount(), 0) << "the demo data has no row to edit";
        rows->moveTo(0);

        const QModelIndex cell = grid->liveModel()->index(0, column);
        ASSERT_TRUE(grid->liveModel()->flags(cell) & Qt::ItemIsEditable);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto* combo = grid->findChild<dataui::TIB_LookupCombo*>();
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->query(), list);

        // A row of the list with another key than the one the row holds.
        list->fetchAll();
        const QVariant held = rows->value(list->lookupSourceColumn());
        int other = -1;
        for (int row = 0; row < list->rowCount() && other < 0; ++row)
            if (list->value(row, list->columnIndex(list->lookupKeyColumn())) != held)
                other = row;
        ASSERT_GE(other, 0) << "the lookup offers no other value";
        const QVariant chosen = list->value(other, list->columnIndex(list->lookupKeyColumn()));
        emit combo->activated(other);
        EXPECT_EQ(rows->value(list->lookupSourceColumn()), chosen);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed editor goes
        EXPECT_EQ(grid->findChild<dataui::TIB_LookupCombo*>(), nullptr);
        rows->cancelPending();
    }
}

// Every drop-down of the detail panels that follows a key shows the text of the key the
// current row holds.
TEST_F(GridLookupTest, DetailDropDownsShowTheTextOfTheCurrentKey)
{
    connect();
    // The projects are open from the start of the program.
    store_->IB_QProject.open();
    store_->IB_QWorkOrders.open();
    TMain& main = open();
    for (int area = 0; area < kAreaCount; ++area)
        main.openArea(area);
    int checked = 0;
    for (auto* combo : main.findChildren<dataui::TIB_LookupCombo*>()) {
        data::LiveQuery* list = combo->query();
        if (!list || !list->keySource())
            continue;
        SCOPED_TRACE(combo->objectName().toStdString());
        list->fetchAll();
        EXPECT_EQ(combo->currentText(), list->lookupDisplayValue().toString());
        ++checked;
    }
    EXPECT_GE(checked, 8);
}

}  // namespace
}  // namespace quarvo::workspace
