/*
 * Checks how the main window's total readouts, labels found by object name, follow the totals kept
 * in the local store. One test sets store fields for each case, sends a user message, and compares
 * every readout with its expected formatted text or an untouched "-". Others scroll a master query
 * and compare label colours with its JSSTONECOST flag, scroll blocks and compare the residual-size
 * boxes with PARTIALVOL, and open each area fresh to compare item counts with a committed SQL
 * count. The default locale is changed per case and set back to C in TearDown.
 */
#include "MainFixture.h"

#include "core/datamodule/events/UserMessages.h"
#include "workspace/totals/TotalsFormat.h"

#include <QLabel>
#include <QLocale>
#include <QRegularExpression>

#include <map>

namespace quarvo::workspace {
namespace {

// The nine labels reset and compared in each message case; a readout left out here is never
// checked for staying untouched.
const QStringList kReadouts{"StaticText14", "StaticText15", "StaticText10", "StaticText12", "StaticText26",
                            "StaticText13", "StaticText19", "StaticText20", "StaticText21"};

class TotalsDisplayTest : public MainFixture {
protected:
    void TearDown() override
    {
        // Undoes the per-case locale so de_DE separators do not carry into later tests of the same
        // process.
        QLocale::setDefault(QLocale::c());
        MainFixture::TearDown();
    }
    // Searches the whole window by object name and gives null when no label has that name.
    QLabel* readout(const QString& name) { return window_->findChild<QLabel*>(name); }
};

struct MessageCase {
    const char* locale;
    core::UserMessage message;
    // Writes the store fields the message reads; it runs before the message is sent.
    std::function<void(core::TdmLocalStore&)> totals;
    std::map<QString, QString> shown;  // the readouts the message writes; every other one stays
};

TEST_F(TotalsDisplayTest, EachMessageWritesItsOwnReadoutsInTheirFormat)
{
    // Worked numbers: 12345.6 / 2.4 = 5144 gives "5,144" with the volume shown as "2"; 1234567.4 /
    // 1.5 = 823044.93 rounds to "823,045" with the volume as "1.500"; in de_DE, -0.001 is expected
    // as "0,00" with no minus sign.
    const MessageCase cases[] = {
        {"en_US", core::UM_UPDATEESTIMATETOTAL,
         [](core::TdmLocalStore& s) { s.fnTotalEstimate = 12345.6, s.fnTotalEstVolume = 2.4; },
         {{"StaticText14", "12,346"}, {"StaticText15", "2"}, {"StaticText10", "5,144"}}},
        // Without volume the rate divides by 1.
        {"en_US", core::UM_UPDATEESTIMATETOTAL,
         [](core::TdmLocalStore& s) { s.fnTotalEstimate = 2500, s.fnTotalEstVolume = 0; },
         {{"StaticText14", "2,500"}, {"StaticText15", "0"}, {"StaticText10", "2,500"}}},
        {"en_US", core::UM_UPDATESCHEDULETOTAL,
         [](core::TdmLocalStore& s) { s.fnTotalSchedule = 1234567.4, s.fnTotalSchedVolume = 1.5; },
         {{"StaticText19", "1,234,567"}, {"StaticText20", "1.500"}, {"StaticText21", "823,045"}}},
        {"de_DE", core::UM_UPDATESCHEDULETOTAL,
         [](core::TdmLocalStore& s) { s.fnTotalSchedule = 0, s.fnTotalSchedVolume = 1234.5; },
         {{"StaticText19", "0"}, {"StaticText20", "1.234,500"}, {"StaticText21", "0"}}},
        {"en_US", core::UM_UPDATESALESTOTAL, [](core::TdmLocalStore& s) { s.fnTotalItemSales = 1234.567; },
         {{"StaticText13", "1,234.57"}}},
        {"de_DE", core::UM_UPDATESALESTOTAL, [](core::TdmLocalStore& s) { s.fnTotalItemSales = -0.001; },
         {{"StaticText13", "0,00"}}},
        {"en_US", core::UM_UPDATEAFTERPRODUCTSCROLL,
         [](core::TdmLocalStore& s) { s.fnTotalProdItems = 999.6, s.fnTotalProdRate = 42.2; },
         {{"StaticText12", "1,000"}, {"StaticText26", "42"}}},
    };
    connect();
    open();
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.message));
        // Set before the message is sent, so the separators in the expected strings match the
        // formatting the handler does.
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        // "-" marks a readout the message did not write, since every formatted total contains at
        // least one digit.
        for (const QString& name : kReadouts)
            readout(name)->setText(QStringLiteral("-"));
        c.totals(*store_);
        // Nothing processes events between this send and the checks, so the readouts must be
        // written before send returns.
        core::userMessages().send(core::MessageReceiver::MainWindow, c.message);
        for (const QString& name : kReadouts) {
            const auto expected = c.shown.find(name);
            // A name absent from the case's map must still show "-".
            EXPECT_EQ(readout(name)->text(), expected == c.shown.end() ? QStringLiteral("-") : expected->second)
                << name.toStdString();
        }
    }
}

TEST_F(TotalsDisplayTest, MaterialCostColoursTotalAndRateAsTheMasterScrolls)
{
    // Area 3 pairs with estimates and area 5 with the job schedule; each names its total, rate and
    // volume labels.
    const struct {
        int area;
        std::function<data::LiveQuery&(core::TdmLocalStore&)> master;
        std::function<double(core::TdmLocalStore&)> total;
        const char* totalName;
        const char* rateName;
        const char* volumeName;
    } cases[] = {
        {3, [](core::TdmLocalStore& s) -> data::LiveQuery& { return s.IB_QEstimates; },
         [](core::TdmLocalStore& s) { return s.fnTotalEstimate; }, "StaticText14", "StaticText10", "StaticText15"},
        {5, [](core::TdmLocalStore& s) -> data::LiveQuery& { return s.IB_QJSchedule; },
         [](core::TdmLocalStore& s) { return s.fnTotalSchedule; }, "StaticText19", "StaticText21", "StaticText20"},
    };
    connect();
    TMain& main = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.totalName);
        // The area is opened first so that moving its master drives the readouts.
        main.openArea(c.area);
        data::LiveQuery& master = c.master(*store_);
        // Fetches every row so rowCount covers the whole master, not only the rows loaded so far.
        master.fetchAll();
        QSet<bool> seen;
        for (int row = 0; row < master.rowCount(); ++row) {
            master.moveTo(row);
            const bool included = master.flag(QStringLiteral("JSSTONECOST"));
            seen.insert(included);
            // Red marks a master whose material cost is included; the volume readout stays black
            // either way.
            const QColor expected = included ? QColor(Qt::red) : QColor(Qt::black);
            EXPECT_EQ(readout(QString::fromLatin1(c.totalName))->palette().color(QPalette::WindowText), expected);
            EXPECT_EQ(readout(QString::fromLatin1(c.rateName))->palette().color(QPalette::WindowText), expected);
            EXPECT_EQ(readout(QString::fromLatin1(c.volumeName))->palette().color(QPalette::WindowText),
                      QColor(Qt::black));
            // The text must match the store total after this move, formatted with 0 decimals, so
            // the total is recomputed on each scroll.
            EXPECT_EQ(readout(QString::fromLatin1(c.totalName))->text(), totals::formatTotal(c.total(*store_), 0));
        }
        // Both flag values must occur, or only one colour branch would have been checked.
        EXPECT_EQ(seen.size(), 2) << "the demo has masters with and without the material cost";
    }
}

TEST_F(TotalsDisplayTest, BlockScrollEnablesResidualSizesOfPartBlocksAndFollowsTheWarehouse)
{
    connect();
    TMain& main = open();
    main.openArea(0);
    data::LiveQuery& blocks = store_->IB_QBlocks;
    blocks.fetchAll();
    QSet<bool> seen;
    for (int row = blocks.rowCount() - 1; row >= 0; --row) {
        blocks.moveTo(row);
        // PARTIALVOL 2 marks a part block; only then are the four residual boxes enabled.
        const bool part = blocks.value(QStringLiteral("PARTIALVOL")).toInt() == 2;
        seen.insert(part);
        for (const char* name : {"RLENGTH", "RWIDTH", "RHEIGHT", "RVOLUME"})
            EXPECT_EQ(main.areaPanel(0)->findChild<QWidget*>(QString::fromLatin1(name))->isEnabled(), part)
                << name << " row " << row;
        // The global link must follow the current block's warehouse after every move.
        EXPECT_EQ(core::LinktoWarehouse, blocks.value(QStringLiteral("LINKTOWAREHOUSE")).toInt());
    }
    EXPECT_EQ(seen.size(), 2) << "the demo has part and whole blocks";
}

// An area opened for the first time (no stored bookmark) shows the totals and item count of
// its current row, as the main window opens it: the master before its detail.
TEST_F(TotalsDisplayTest, AnAreaOpenedWithoutABookmarkCountsItsCurrentRow)
{
    struct Case {
        int area;
        // Pointers to members let one loop read a different query, count and total of the store
        // for each area.
        data::LiveQuery core::TdmLocalStore::*master;
        const char* key;
        const char* countSql;  // detail rows of the master's key
        int core::TdmLocalStore::*count;
        double core::TdmLocalStore::*total;
        const char* readout;  // where the total is shown
    };
    const Case cases[] = {
        {2, &core::TdmLocalStore::IB_QProducts, "PRODIND", "SELECT COUNT(*) FROM TBLPRODUCTITEMS WHERE LINKTOPRODUCT=?",
         &core::TdmLocalStore::inCountProdItems, &core::TdmLocalStore::fnTotalProdItems, "StaticText12"},
        {3, &core::TdmLocalStore::IB_QEstimates, "JOBIND", "SELECT COUNT(*) FROM TBLESTITEM WHERE LINKTOJS=?",
         &core::TdmLocalStore::inCountEstItems, &core::TdmLocalStore::fnTotalEstimate, "StaticText14"},
        {4, &core::TdmLocalStore::IB_QBPSales, "BPSALESIND", "SELECT COUNT(*) FROM TBLBYPRODITEMS WHERE LINKTOBPSALE=?",
         &core::TdmLocalStore::inCountItemSales, &core::TdmLocalStore::fnTotalItemSales, "StaticText13"},
        {5, &core::TdmLocalStore::IB_QJSchedule, "JOBIND", "SELECT COUNT(*) FROM TBLJSITEM WHERE LINKTOJS=?",
         &core::TdmLocalStore::inCountSchedItems, &core::TdmLocalStore::fnTotalSchedule, "StaticText19"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        // A new connection and window per case, so each area is the first one opened and has no
        // stored bookmark.
        connect();
        TMain& main = open();
        main.openArea(c.area);
        core::TdmLocalStore& s = *store_;
        const QVariant key = (s.*c.master).value(QString::fromLatin1(c.key));
        // Counts the committed detail rows of the master's current key, independent of what the
        // store computed.
        const int items = committed(QString::fromLatin1(c.countSql), {key}).toInt();
        ASSERT_GT(items, 0);  // the demo row the area opens on has items
        EXPECT_EQ(s.*c.count, items);
        EXPECT_GT(s.*c.total, 0.0);  // the items are priced
        ASSERT_NE(readout(QString::fromLatin1(c.readout)), nullptr);
        const QString shown = readout(QString::fromLatin1(c.readout))->text();
        // A nonzero digit is required, so "0" or "0.00" fails.
        EXPECT_TRUE(shown.contains(QRegularExpression(QStringLiteral("[1-9]")))) << shown.toStdString();
        // The window is released before the store so the next case starts from a new window and
        // store.
        window_.reset();
        store_.reset();
    }
}

}  // namespace
}  // namespace quarvo::workspace
