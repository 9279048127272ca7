#include "workspace/MainFixture.h"

#include "platform/dataui/TIB_CheckBox.h"
#include "platform/dataui/TIB_LookupCombo.h"
#include "platform/dataui/TvornGrid.h"
#include "platform/dataui/LiveQueryModel.h"
#include "workspace/editing/PanelTriggers.h"

#include <QAbstractItemView>

namespace quarvo::workspace {
namespace {

class PanelTriggersTest : public MainFixture {
protected:
    // Counts what the detail-panel controls set off.
    void countTriggers()
    {
        editing::PanelTriggerActions counting;
        counting.recalcEstimate = [this] { ++estimate; };
        counting.recalcSchedule = [this] { ++schedule; };
        counting.buyerLeft = [this] { ++buyer; };
        editing::connectPanelTriggers(*window_, counting);
    }

    template <class T>
    T* control(const char* name)
    {
        auto* found = window_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Opens the drop-down and, for row >= 0, clicks that row as the user would; then lets the
    // queued close-up arrive.
    static void pick(dataui::TIB_LookupCombo* combo, int row)
    {
        combo->showPopup();
        QTest::qWait(20);
        if (row < 0) {
            combo->hidePopup();
        } else {
            QAbstractItemView* list = combo->view();
            const QModelIndex index = list->model()->index(row, combo->modelColumn());
            list->scrollTo(index);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        }
        QTest::qWait(20);
    }

    // A click on the box's indicator (a wide box does not take clicks beside its text).
    static void clickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

    // A row of the combo's list whose key differs from the one the box stands for (or the
    // same one when `same`).
    static int rowFor(dataui::TIB_LookupCombo* combo, bool same)
    {
        data::LiveQuery* q = combo->query();
        q->fetchAll();
        const QString keyColumn = q->keySource() ? q->lookupKeyColumn() : q->keyColumns().first();
        const int column = q->columnIndex(keyColumn);
        for (int r = 0; r < q->rowCount(); ++r)
            if ((q->value(r, column) == combo->currentKey()) == same)
                return r;
        return -1;
    }

public:
    int estimate = 0, schedule = 0, buyer = 0;
};

struct CloseUpCase {
    int area;
    const char* combo;  // "IB_LookupCombo7": the product drop-down inside the estimate items' grid
    int PanelTriggersTest::*counter;
};

TEST_F(PanelTriggersTest, LookupCloseUpsRecalculateOnceAndOnlyOnAChangedLink)
{
    const CloseUpCase cases[] = {
        {3, "IB_LookupCombo11", &PanelTriggersTest::estimate},
        {3, "IB_LookupCombo7", &PanelTriggersTest::estimate},
        {5, "IB_LookupCombo12", &PanelTriggersTest::schedule},
    };
    for (const CloseUpCase& c : cases) {
        SCOPED_TRACE(c.combo);
        window_.reset();
        store_.reset();
        shown(c.area);
        estimate = schedule = buyer = 0;
        countTriggers();
        // The in-cell drop-down is made anew each time the cell is edited.
        const auto open = [&]() -> dataui::TIB_LookupCombo* {
            if (QString::fromLatin1(c.combo) == QLatin1String("IB_LookupCombo7")) {
                dataui::TvornGrid* grid = window_->vornGrid9;
                const int column = grid->liveModel()->modelColumn(QStringLiteral("LUPRODTYPE"));
                EXPECT_GE(column, 0);
                grid->setFocus();
                grid->edit(grid->model()->index(store_->IB_QEstimateItems.currentRow(), column));
                QTest::qWait(20);
            }
            return control<dataui::TIB_LookupCombo>(c.combo);
        };

        dataui::TIB_LookupCombo* combo = open();
        ASSERT_NE(combo, nullptr);
        pick(combo, -1);  // opened and closed without a choice
        EXPECT_EQ(this->*c.counter, 0);
        combo = open();
        ASSERT_NE(combo, nullptr);
        pick(combo, rowFor(combo, true));  // the same entry again
        EXPECT_EQ(this->*c.counter, 0);

        combo = open();
        ASSERT_NE(combo, nullptr);
        const QVariant before = combo->currentKey();
        pick(combo, rowFor(combo, false));
        combo = open();
        ASSERT_NE(combo, nullptr);
        EXPECT_NE(combo->currentKey(), before);
        EXPECT_EQ(this->*c.counter, 1);
        EXPECT_EQ(estimate + schedule, 1);  // nothing else was set off
    }
}

struct BoxCase {
    int area;
    const char* box;
    int PanelTriggersTest::*counter;
};

TEST_F(PanelTriggersTest, MaterialCostBoxesRecalculateOncePerSwitch)
{
    const BoxCase cases[] = {
        {3, "IB_CBMatCostIncl", &PanelTriggersTest::estimate},
        {5, "IB_CheckBox3", &PanelTriggersTest::schedule},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.box);
        window_.reset();
        store_.reset();
        shown(c.area);
        estimate = schedule = buyer = 0;
        countTriggers();
        auto* box = control<dataui::TIB_CheckBox>(c.box);
        ASSERT_NE(box, nullptr);
        // A box that refuses the click changes nothing and sets nothing off.
        box->setReadOnly(true);
        clickBox(box);
        EXPECT_EQ(this->*c.counter, 0);
        box->setReadOnly(false);
        clickBox(box);
        EXPECT_EQ(this->*c.counter, 1);
        clickBox(box);
        EXPECT_EQ(this->*c.counter, 2);
        EXPECT_EQ(estimate + schedule, 2);
    }
}

TEST_F(PanelTriggersTest, TheStockCodeChangeIsKeptAndTheItemsShowItsPrice)
{
    shown(5);
    data::LiveQuery& schedules = store_->IB_QJSchedule;
    data::LiveQuery& items = store_->IB_QJScheduleItems;
    ASSERT_GT(items.rowCount(), 1);
    items.moveTo(1);
    const QVariant item = items.value(QStringLiteral("JSITEMIND"));
    auto* combo = control<dataui::TIB_LookupCombo>("IB_LookupCombo12");
    const int row = rowFor(combo, false);
    ASSERT_GE(row, 0);
    const QVariant newCode = combo->query()->value(row, combo->query()->columnIndex(QStringLiteral("STOCKCODEIND")));

    pick(combo, row);
    // Posted, not dropped by the re-read, and the item's material cost priced from it.
    EXPECT_EQ(schedules.state(), data::DatasetState::Browse);
    EXPECT_EQ(schedules.value(QStringLiteral("LINKTOSTOCKCODE")), newCode);
    EXPECT_EQ(items.value(QStringLiteral("JSITEMIND")), item);
    data::Transaction& t = store_->IB_Transaction1;
    const double price =
        data::selectValue(t, QStringLiteral("SELECT MIMSPRICE FROM TBLSTOCKCODE WHERE STOCKCODEIND=?"), {newCode})
            .toDouble();
    EXPECT_NEAR(items.value(QStringLiteral("CALSTONECOST")).toDouble(),
                price * items.value(QStringLiteral("VOLUME")).toDouble(), 0.01);

    // The box: the flag is switched and posted.
    auto* box = control<dataui::TIB_CheckBox>("IB_CheckBox3");
    const bool was = schedules.flag(QStringLiteral("JSSTONECOST"));
    clickBox(box);
    EXPECT_EQ(schedules.state(), data::DatasetState::Browse);
    EXPECT_EQ(schedules.flag(QStringLiteral("JSSTONECOST")), !was);
}

TEST_F(PanelTriggersTest, LeavingSoldToFillsTheBuyerAndKeepsAGivenAddress)
{
    shown(4);
    countTriggers();
    data::LiveQuery& sales = store_->IB_QBPSales;
    auto* soldTo = control<dataui::TIB_LookupCombo>("IB_LookupCombo16");
    ASSERT_NE(soldTo, nullptr);

    // Each time the focus leaves the box, once; the box's own list is no leaving.
    soldTo->setFocus();
    QTest::qWait(20);
    pick(soldTo, -1);
    EXPECT_EQ(buyer, 0);
    window_->vornGrid10->setFocus();
    QTest::qWait(20);
    EXPECT_EQ(buyer, 1);

    // The program's fill: the name of the chosen entry; the address only into an empty one.
    data::LiveQuery& names = store_->IB_QBPSalesName;
    names.fetchAll();
    const int other = rowFor(soldTo, false);
    ASSERT_GE(other, 0);
    const QString otherName = names.value(other, names.columnIndex(QStringLiteral("BPSALENAME"))).toString();
    const QString otherAddress = names.value(other, names.columnIndex(QStringLiteral("BPSALESADDR"))).toString();
    const QString address = sales.value(QStringLiteral("BPSALESADDR")).toString();
    ASSERT_FALSE(address.isEmpty());
    window_.reset();
    store_.reset();
    shown(4);
    soldTo = control<dataui::TIB_LookupCombo>("IB_LookupCombo16");
    data::LiveQuery& sales2 = store_->IB_QBPSales;
    soldTo->setFocus();
    pick(soldTo, rowFor(soldTo, false));
    window_->vornGrid10->setFocus();
    QTest::qWait(20);
    EXPECT_EQ(sales2.value(QStringLiteral("BPSALESNAME")).toString(), otherName);
    EXPECT_EQ(sales2.value(QStringLiteral("BPSALESADDR")).toString(), address);

    sales2.setValue(QStringLiteral("BPSALESADDR"), QVariant());
    soldTo->setFocus();
    QTest::qWait(20);
    window_->vornGrid10->setFocus();
    QTest::qWait(20);
    EXPECT_EQ(sales2.value(QStringLiteral("BPSALESADDR")).toString(), otherAddress);
}

}  // namespace
}  // namespace quarvo::workspace
