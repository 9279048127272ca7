/*
 * Tests how the main window opens, restores and gates its work areas, each run on a freshly
 * connected store and window. For the startup test, lastRowBookmark reads a master's last-row
 * bookmark from a scratch opening, and that bookmark is stored in the area's setting before the
 * window opens. OpenLog, built only after that scratch opening, then records the order in which
 * the window itself first opens each query. masterOf and bookmarkSetting map the same area numbers
 * 0 to 5 to an area's master dataset and its bookmark setting.
 */
#include "MainFixture.h"

#include "core/datamodule/events/UserMessages.h"

#include "platform/data/DbError.h"
#include "platform/dataui/TIB_Edit.h"
#include "platform/dataui/TvornGrid.h"
#include "workspace/WorkAreas.h"

#include <QAction>
#include <QLineEdit>
#include <QtTest/QTest>

namespace quarvo::workspace {
namespace {

// Records the order in which the data module's queries open.
struct OpenLog {
    // Connects to every query's opened signal with context as the receiver, so the lambdas, which
    // capture this, are disconnected once the log is destroyed.
    explicit OpenLog(core::TdmLocalStore& store)
    {
        for (data::LiveQuery* query : store.allQueries())
            QObject::connect(query, &data::LiveQuery::opened, &context, [this, query] {
                if (!opened.contains(query))  // a detail re-read after its master moved opens it again
                    opened.append(query);
            });
    }
    QObject context;
    // Each query appears once, at the position of its first opening.
    QList<data::LiveQuery*> opened;
};

// area must be 0 to 5; the array order matches bookmarkSetting's, so index 2 gives products in
// both.
data::LiveQuery& masterOf(core::TdmLocalStore& s, int area)
{
    data::LiveQuery* masters[] = {&s.IB_QBlocks, &s.IB_QStockCodes, &s.IB_QProducts,
                                  &s.IB_QEstimates, &s.IB_QBPSales, &s.IB_QJSchedule};
    return *masters[area];
}

// Returned by reference so a test can assign the setting that the window reads when it opens or
// reopens the area.
QString& bookmarkSetting(int area)
{
    QString* settings[] = {&core::QBlockBM, &core::QStockTypeBM, &core::QProductBM,
                           &core::QEstimateBM, &core::QBPSaleBM, &core::QScheduleBM};
    return *settings[area];
}

// The bookmark of the master's last row, taken from a scratch opening that is closed again.
QString lastRowBookmark(data::LiveQuery& master)
{
    master.open();
    // Fetching everything first makes last() land on the true last row rather than on the last
    // fetched one.
    master.fetchAll();
    EXPECT_GE(master.rowCount(), 2) << master.name().toStdString();
    master.last();
    const QString mark = master.bookmark();
    // Closed so the window must open the master itself; that opening is what OpenLog records and
    // what has to return to the bookmark.
    master.close();
    return mark;
}

class WorkAreaTest : public MainFixture {};

TEST_F(WorkAreaTest, StartOpensTheLastAreaItsDatasetsInOrderAndItsBookmark)
{
    struct Case {
        int lastPanel;
        const char* role;
        int shown;
    };
    // The shown area can differ from LastPanel, e.g. {2, "ACCOUNTS", 4} shows area 4, and {1,
    // "DBADMIN", 0} shows area 0.
    const Case cases[] = {
        {0, "DBADMIN", 0}, {1, "DBADMIN", 0}, {2, "DESKTOPUSER", 2}, {3, "ENQUIRER", 3},
        {4, "DBADMIN", 4}, {5, "DBADMIN", 5},  {2, "ACCOUNTS", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lastPanel) + " " + c.role);
        // Dropped before connect so each case builds a new window on the new role's store.
        window_.reset();
        core::TdmLocalStore& s = connect(QString::fromLatin1(c.role));
        const QString mark = lastRowBookmark(masterOf(s, c.shown));
        bookmarkSetting(c.shown) = mark;
        // Created after lastRowBookmark so the scratch opening is not logged.
        OpenLog log(s);
        core::LastPanel = c.lastPanel;
        TMain& main = open();

        EXPECT_EQ(main.shownArea(), c.shown);
        // The shown area is written back to LastPanel, e.g. 2 becomes 4 for ACCOUNTS.
        EXPECT_EQ(core::LastPanel, c.shown);
        for (int area = 0; area < kAreaCount; ++area)
            EXPECT_EQ(main.areaPanel(area)->isVisibleTo(&main), area == c.shown) << area;
        QList<data::LiveQuery*> expected = areaDatasets(s, c.shown);
        // The blocks area opens IB_QSearchStoneDesc before its own datasets.
        if (c.shown == 0)
            expected.prepend(&s.IB_QSearchStoneDesc);
        EXPECT_EQ(log.opened, expected);
        EXPECT_EQ(masterOf(s, c.shown).bookmark(), mark);
    }
}

TEST_F(WorkAreaTest, ChoosingAnAreaAgainRestoresTheBookmarkExceptForOpenSchedules)
{
    core::TdmLocalStore& s = connect();
    TMain& main = open();
    for (int area : {2, 5}) {
        SCOPED_TRACE(area);
        main.openArea(area);
        data::LiveQuery& master = masterOf(s, area);
        master.fetchAll();
        master.first();
        // The setting names the first row while the master stands on the last one, so the two
        // outcomes can be told apart.
        bookmarkSetting(area) = master.bookmark();
        master.last();
        const QString moved = master.bookmark();
        main.openArea(area);
        // Products go back to the stored row; open schedules keep the current one.
        EXPECT_EQ(master.bookmark(), area == 5 ? moved : bookmarkSetting(area));
    }
}

TEST_F(WorkAreaTest, AnAreaWhoseDatasetFailsLeavesTheShownAreaInView)
{
    core::TdmLocalStore& s = connect();
    core::LastPanel = 0;
    TMain& main = open();
    ASSERT_EQ(main.shownArea(), 0);
    // Invalid SQL on product items makes opening the products area throw, after which the earlier
    // area must still be in view and recorded.
    s.IB_QProdItems.setSql(QStringLiteral("SELECT NOSUCHCOLUMN FROM TBLPRODITEMS"));
    EXPECT_THROW(main.acProductsExecute(), data::DbError);
    EXPECT_EQ(main.shownArea(), 0);
    EXPECT_TRUE(main.areaPanel(0)->isVisibleTo(&main));
    EXPECT_FALSE(main.areaPanel(2)->isVisibleTo(&main));
    EXPECT_EQ(core::LastPanel, 0);
}

TEST_F(WorkAreaTest, TheWindowAppliesTheGatingToItsCommandsAndControls)
{
    struct Case {
        const char* role;
        // One expected enabled or shown state per role, for each gated command or control checked
        // below.
        bool inventory, administration, paid, comboShown, textShown, historyDeletes;
    };
    const Case cases[] = {
        {"DBADMIN", true, true, false, true, false, true},
        {"ACCOUNTS", false, false, true, false, true, false},
        {"ENQUIRER", true, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        window_.reset();
        connect(QString::fromLatin1(c.role));
        TMain& main = open();
        main.FormActivate();
        EXPECT_EQ(main.action(QStringLiteral("acInventory"))->isEnabled(), c.inventory);
        EXPECT_EQ(main.action(QStringLiteral("acAdministration"))->isEnabled(), c.administration);
        EXPECT_EQ(main.popupItem(QStringLiteral("TogglePaidStatus1"))->isEnabled(), c.paid);
        EXPECT_EQ(!main.findChild<QWidget*>(QStringLiteral("IB_LookupCombo10"))->isHidden(), c.comboShown);
        EXPECT_EQ(!main.findChild<QWidget*>(QStringLiteral("IB_Text26"))->isHidden(), c.textShown);
        EXPECT_TRUE(main.findChild<QWidget*>(QStringLiteral("IB_LookupCombo8"))->isHidden());
        // noDelete is the inverse of historyDeletes: only DBADMIN may delete from vornGrid19.
        EXPECT_EQ(main.vornGrid19->noDelete(), !c.historyDeletes);
        EXPECT_FALSE(main.popupItem(QStringLiteral("MarkTagReceived1"))->isVisible());
    }
}

// A lookup opened after its key source already sits on a row stands on that row's key, so the
// texts bound to it (the block's stock code and location) belong to the current row.
TEST_F(WorkAreaTest, LookupsOpenedByAnAreaStandOnTheCurrentKey)
{
    {
        // Every block on the last stock code and area, so no lookup starts on its key by chance.
        auto other = db_.connect();
        // The rows are written and committed on a separate connection before the window connects,
        // so the window reads them.
        data::Transaction write(*other);
        data::execute(write, QStringLiteral("UPDATE TBLBLOCK SET LINKTOSTOCKCODE = (SELECT MAX(STOCKCODEIND) FROM "
                                            "STOCKCODE WHERE MIMSPRICE > 0), LINKTOAREA = (SELECT MAX(AREAIND) FROM "
                                            "TBLAREA)"));
        write.commit();
    }
    core::TdmLocalStore& s = connect(QStringLiteral("ENQUIRER"));
    TMain& main = open();
    int checked = 0;
    for (int area = 0; area < kAreaCount; ++area) {
        main.openArea(area);
        for (data::LiveQuery* lookup : areaDatasets(s, area)) {
            // Only lookups that have a key source and are open, with a non-null key on the
            // source's current row, are compared.
            if (!lookup->keySource() || !lookup->isOpen())
                continue;
            const QVariant key = lookup->keySource()->dataset()->value(lookup->lookupSourceColumn());
            if (key.isNull())
                continue;
            SCOPED_TRACE(lookup->name().toStdString());
            EXPECT_EQ(lookup->value(lookup->lookupKeyColumn()), key);
            ++checked;
        }
    }
    // At least five lookups must have been checked, so the test cannot pass by skipping all of
    // them.
    EXPECT_GE(checked, 5);
    // IB_Text26 must show the display value of the stock-code lookup on the current row.
    EXPECT_EQ(main.IB_Text26->text(), s.IB_QStockCodesLookup.lookupDisplayValue().toString());
}

TEST_F(WorkAreaTest, TheSearchBoxFindsBlocksByTheSortedColumn)
{
    connect();
    core::LastPanel = 0;
    TMain& main = open();
    data::LiveQuery& blocks = store_->IB_QBlocks;
    auto* box = main.findChild<QLineEdit*>(QStringLiteral("IB_IncSearch1"));
    ASSERT_NE(box, nullptr);
    struct Case {
        const char* ordering;  // "": no title order chosen, as at start (the default order, RFID)
        const char* column;
        const char* typed;
        const char* found;  // null: the row stays
    };
    const Case cases[] = {{"", "RFID", "00040", "00040"},
                          {"RFID", "RFID", "00003", "00003"},
                          {"BLOCKNO", "BLOCKNO", "0107", "0107"},
                          {"BLOCKNO", "BLOCKNO", "zz", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // An empty ordering keeps whatever order is already set; the first case relies on the
        // start-up order.
        if (*c.ordering) {
            ASSERT_TRUE(blocks.setOrdering(QString::fromLatin1(c.ordering), false));
        }
        blocks.first();
        // Taken on the first row so a search that finds nothing can be seen to leave the position
        // unchanged.
        const QString before = blocks.bookmark();
        box->clear();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        QCoreApplication::processEvents();  // the search runs once the window has taken the keys
        if (c.found)
            EXPECT_EQ(blocks.value(QString::fromLatin1(c.column)).toString().left(int(strlen(c.found))).toStdString(),
                      std::string(c.found));
        else
            EXPECT_EQ(blocks.bookmark(), before);
    }
}

TEST_F(WorkAreaTest, ColoursReachEveryAreaShownOrNot)
{
    connect();
    TMain& main = open();
    core::Colors::Schedules = 0x0000FF;  // red in the low byte
    core::Colors::Inventory = 0xFF0000;  // blue
    // The preferences announce the change by message; hidden areas change too.
    core::userMessages().send(core::MessageReceiver::MainWindow, core::UM_UPDATECOLORS);
    // Schedules' 0x0000FF, red in the low byte, must arrive as QColor(255, 0, 0) on vornGrid12 and
    // vornGrid13, while the inventory value arrives as blue on vornGrid18.
    EXPECT_EQ(main.vornGrid12->fixedColor(), QColor(255, 0, 0));
    EXPECT_EQ(main.vornGrid13->currentRowColor(), QColor(255, 0, 0));
    EXPECT_EQ(main.vornGrid18->fixedColor(), QColor(0, 0, 255));
}

}  // namespace
}  // namespace quarvo::workspace
