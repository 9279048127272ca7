// A value typed into a grid of the main window and refused names the column by the title the
// grid shows above it, not by another label of the same column.
#include "MainFixture.h"

#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TvornGrid.h"
#include "workspace/painting/GridTitles.h"

#include <QApplication>

namespace quarvo::workspace {
namespace {

using RefusalTitles = MainFixture;

TEST_F(RefusalTitles, ATextTooLongNamesTheTitleTheGridShows)
{
    struct Case {
        int area;
        dataui::TvornGrid* TMain::*grid;
        const char* column;
    };
    const Case cases[] = {
        {1, &TMain::vornGrid3, "OFFNAME"},    // project officers
        {1, &TMain::vornGrid5, "WAREHOUSE"},  // warehouses
        {1, &TMain::vornGrid6, "AREA"},      // areas of the warehouse
    };
    ui::ScriptedAsker asker;
    TMain& main = shown(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        main.openArea(c.area);
        dataui::TvornGrid* grid = main.*c.grid;
        ASSERT_NE(grid, nullptr);
        const int column = grid->liveModel()->modelColumn(QString::fromLatin1(c.column));
        ASSERT_GE(column, 0);
        const auto title = gridTitle(grid->objectName(), grid->gridColumnOf(column), 0);
        ASSERT_TRUE(title.has_value());
        grid->setFocus(Qt::TabFocusReason);
        grid->setCurrentIndex(grid->liveModel()->index(0, column));
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QString(300, QLatin1Char('x')));
        asker.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_FALSE(asker.shown().isEmpty());
        const QString text = asker.shown().first().text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("The text for %1 is longer than").arg(title->text)))
            << text.toStdString();
        grid->query()->cancelPending();
    }
}

}  // namespace
}  // namespace quarvo::workspace
