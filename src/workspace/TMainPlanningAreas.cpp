/*
 * Builds the panels of four work areas: products, estimates, by-product sales and schedules. Each
 * builder makes a master grid and a detail grid through areaGrid and stores them in the window's
 * grid fields. It then fills a form of data-bound editors for the master row with the PanelKit
 * helpers and hands everything to masterDetail. masterDetail lays the grid and form side by side
 * above the detail grid and whatever goes under it. Buttons and total readouts are made with no
 * handler and no text; each is identified only by its object name.
 */
#include "workspace/TMain.h"

#include "core/datamodule/TdmLocalStore.h"
#include "platform/dataui/TvornGrid.h"
#include "workspace/PanelKit.h"

#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace quarvo::workspace {

namespace {

// The button gets a caption and an object name but no connected signal.
QPushButton* button(QWidget* parent, const QString& caption, const QString& name)
{
    auto* control = new QPushButton(caption, parent);
    control->setObjectName(name);
    return control;
}

// A row of total readouts ("caption", name) under a grid; the running totals fill them.
QWidget* totals(QWidget* parent, const QList<std::pair<QString, QString>>& readouts)
{
    // For example, with two readouts the bar holds a stretch, then a caption and a value, then
    // another caption and value.
    auto* bar = new QWidget(parent);
    auto* line = new QHBoxLayout(bar);
    line->setContentsMargins(6, 2, 6, 2);
    // Because the stretch comes first, all readouts sit together at the right end of the bar.
    line->addStretch();
    for (const auto& [caption, name] : readouts) {
        // Caption labels carry no object name; only the value labels are named.
        line->addWidget(new QLabel(caption, bar));
        auto* value = new QLabel(bar);
        value->setObjectName(name);
        // Each value is at least 90 pixels wide, framed and right-aligned, so figures of different
        // lengths line up.
        value->setMinimumWidth(90);
        value->setFrameShape(QFrame::StyledPanel);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(value);
    }
    return bar;
}

// Master grid and its details side by side above the detail grid and its totals.
QWidget* masterDetail(QWidget* panel, QLabel* header, QWidget* master, QWidget* details, QWidget* items,
                      QWidget* under)
{
    // The top row splits master and details 3:2: for every five pixels of spare width, three go to
    // the grid and two to the form.
    auto* top = new QSplitter(Qt::Horizontal, panel);
    top->addWidget(master);
    top->addWidget(details);
    top->setStretchFactor(0, 3);
    top->setStretchFactor(1, 2);
    // The detail grid and the widget under it share one margin-free column. The grid takes all
    // spare height through stretch 1, and the under widget keeps its own size.
    auto* bottom = new QWidget(panel);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->setSpacing(0);
    bottomLayout->addWidget(items, 1);
    bottomLayout->addWidget(under);
    // A vertical splitter lets the user trade height between the top row and the detail column.
    auto* rows = new QSplitter(Qt::Vertical, panel);
    rows->addWidget(top);
    rows->addWidget(bottom);
    // The header sits above the splitter outside it, so it never shrinks. The layout is set on the
    // panel that was passed in, and that same panel is returned.
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(rows, 1);
    return panel;
}

}  // namespace

QWidget* TMain::buildProducts()
{
    // The same area number goes to areaGrid and areaHeader, tying both grids and the header to the
    // products area.
    constexpr int area = 2;
    core::TdmLocalStore& s = store_;
    auto* panel = new QWidget(this);
    // The last areaGrid argument names one column of the grid's dataset. Both item grids of
    // estimates and schedules pass an empty string instead.
    vornGrid7 = areaGrid(area, QStringLiteral("vornGrid7"), s.dsQProducts, QStringLiteral("FULLID"));
    vornGrid20 = areaGrid(area, QStringLiteral("vornGrid20"), s.dsQProdItems, QStringLiteral("COMMENT"));

    auto* details = new QWidget(panel);
    auto* form = new QFormLayout(details);
    kit::row(form, QStringLiteral("Product:"), {kit::edit(details, s.dsQProducts, QStringLiteral("SHORTID"), true),
                                                kit::edit(details, s.dsQProducts, QStringLiteral("FULLID"))});
    kit::row(form, QStringLiteral("Comments:"), {kit::memo(details, s.dsQProducts, QStringLiteral("COMMENTS"))});
    kit::stamps(details, form, s.dsQProducts, QStringLiteral("PRODUCTSCREATE"), QStringLiteral("PRODUCTSUPDATE"));
    // The Publish button is the form's last row, below the create and update stamps.
    form->addRow(button(details, QStringLiteral("Publish"), QStringLiteral("BitBtn6")));

    // The Product Total and Rate / m3 readouts are created empty; nothing in this method fills
    // them.
    return masterDetail(panel, areaHeader(area, QStringLiteral("Product Details")), vornGrid7, details, vornGrid20,
                        totals(panel, {{QStringLiteral("Product Total"), QStringLiteral("StaticText12")},
                                       {QStringLiteral("Rate / m3"), QStringLiteral("StaticText26")}}));
}

QWidget* TMain::buildEstimates()
{
    constexpr int area = 3;
    core::TdmLocalStore& s = store_;
    auto* panel = new QWidget(this);
    vornGrid8 = areaGrid(area, QStringLiteral("vornGrid8"), s.dsQEstimates, QStringLiteral("JSTITLE"));
    // setNoDelete and setNoInsert are set only on the master grids of estimates, sales and
    // schedules. They are set neither on the product grid nor on any detail grid.
    vornGrid8->setNoDelete(true);
    vornGrid8->setNoInsert(true);
    vornGrid9 = areaGrid(area, QStringLiteral("vornGrid9"), s.dsQEstimateItems, QString());

    auto* details = new QWidget(panel);
    auto* form = new QFormLayout(details);
    kit::row(form, QStringLiteral("Estimate:"), {kit::edit(details, s.dsQEstimates, QStringLiteral("JSNO"), true),
                                                 kit::edit(details, s.dsQEstimates, QStringLiteral("JSTITLE"))});
    kit::row(form, QStringLiteral("Notes:"), {kit::memo(details, s.dsQEstimates, QStringLiteral("NOTES"))});
    // The stone type lookup reads its own dataset, dsQStockCodeLookup2, not the estimates source.
    // The schedules use dsQStockCodeLookup3 for theirs.
    kit::row(form, QStringLiteral("Stone Type:"), {kit::lookup(details, s.dsQStockCodeLookup2,
                                                               QStringLiteral("DISPLAYFIELD"),
                                                               QStringLiteral("IB_LookupCombo11"))});
    kit::stamps(details, form, s.dsQEstimates, QStringLiteral("ESTIMATEECREATE"), QStringLiteral("ESTIMATEUPDATE"));
    auto* materialCost = kit::check(details, QStringLiteral("Material cost included"), s.dsQEstimates,
                                    QStringLiteral("JSSTONECOST"));
    materialCost->setObjectName(QStringLiteral("IB_CBMatCostIncl"));
    // As a tristate box it has a partial state besides on and off. It is drawn in red, unlike the
    // schedules' material cost box.
    materialCost->setTristate(true);
    materialCost->setStyleSheet(QStringLiteral("color: red"));
    // An empty caption makes the two check boxes share one unlabeled form row.
    kit::row(form, QString(), {materialCost, kit::check(details, QStringLiteral("Scheduled"), s.dsQEstimates,
                                                        QStringLiteral("JSSTATUS"))});
    // View Costing and View Comments exist here as unwired buttons, as they do again under other
    // names in the schedules panel.
    kit::row(form, QString(), {button(details, QStringLiteral("View Costing"), QStringLiteral("BitBtn4")),
                               button(details, QStringLiteral("View Comments"), QStringLiteral("BitBtn5"))});

    return masterDetail(panel, areaHeader(area, QStringLiteral("Estimates")), vornGrid8, details, vornGrid9,
                        totals(panel, {{QStringLiteral("Estimate Total"), QStringLiteral("StaticText14")},
                                       {QStringLiteral("Rate / m3"), QStringLiteral("StaticText10")},
                                       {QStringLiteral("Total Volume"), QStringLiteral("StaticText15")}}));
}

QWidget* TMain::buildSales()
{
    constexpr int area = 4;
    core::TdmLocalStore& s = store_;
    auto* panel = new QWidget(this);
    vornGrid10 = areaGrid(area, QStringLiteral("vornGrid10"), s.dsQBPSales, QStringLiteral("BPSALESNAME"));
    vornGrid10->setNoDelete(true);
    vornGrid10->setNoInsert(true);
    // The sale items grid names BPITEMTYPE where the other detail grids name a comment column or
    // none.
    vornGrid11 = areaGrid(area, QStringLiteral("vornGrid11"), s.dsQBPSalesItems, QStringLiteral("BPITEMTYPE"));

    auto* details = new QWidget(panel);
    auto* form = new QFormLayout(details);
    kit::row(form, QStringLiteral("Sale No:"), {kit::edit(details, s.dsQBPSales, QStringLiteral("BPSALESIND"), true)});
    // Sold to is a lookup over dsBPSalesName, not an edit on the sales dataset itself.
    kit::row(form, QStringLiteral("Sold to:"), {kit::lookup(details, s.dsBPSalesName, QStringLiteral("BPSALENAME"),
                                                            QStringLiteral("IB_LookupCombo16"))});
    kit::row(form, QStringLiteral("Address:"), {kit::memo(details, s.dsQBPSales, QStringLiteral("BPSALESADDR"))});
    kit::stamps(details, form, s.dsQBPSales, QStringLiteral("BYPRODSALESCREATE"), QStringLiteral("BYPRODSALESUPDATE"));
    kit::row(form, QString(), {kit::check(details, QStringLiteral("Active"), s.dsQBPSales,
                                          QStringLiteral("BYPRODSALESACTIVE")),
                               kit::check(details, QStringLiteral("Invoice Paid"), s.dsQBPSales,
                                          QStringLiteral("BPLOCKSTATE"), true)});
    kit::row(form, QStringLiteral("Cost per m:"), {kit::edit(details, s.dsQBPSales, QStringLiteral("BPCOSTPERM"))});
    kit::row(form, QString(), {button(details, QStringLiteral("Tax Invoice"), QStringLiteral("BitBtn1")),
                               button(details, QStringLiteral("Recalculate"), QStringLiteral("BitBtn2"))});

    // Under the items grid go two stacked parts: first the Items Total bar, then a form of the
    // sale's own sums and measures.
    auto* under = new QWidget(panel);
    auto* underForm = new QFormLayout(under);
    // Nett, GST and Sales Total share one row, and each value after the first is introduced by a
    // plain label in the same row.
    kit::row(underForm, QStringLiteral("Nett:"), {kit::edit(under, s.dsQBPSales, QStringLiteral("BPNETT"), true),
                                                  new QLabel(QStringLiteral("GST:"), under),
                                                  kit::edit(under, s.dsQBPSales, QStringLiteral("BPGST"), true),
                                                  new QLabel(QStringLiteral("Sales Total:"), under),
                                                  kit::edit(under, s.dsQBPSales, QStringLiteral("TOTALSALES"), true)});
    // Units are plain labels after their values: m3 after Volume and t after Mass. Transport is
    // the last field on the row.
    kit::row(underForm, QStringLiteral("Volume:"), {kit::edit(under, s.dsQBPSales, QStringLiteral("VOLUME"), true),
                                                    new QLabel(QStringLiteral("m3"), under),
                                                    new QLabel(QStringLiteral("Mass:"), under),
                                                    kit::edit(under, s.dsQBPSales, QStringLiteral("MASS"), true),
                                                    new QLabel(QStringLiteral("t"), under),
                                                    new QLabel(QStringLiteral("Transport:"), under),
                                                    kit::edit(under, s.dsQBPSales, QStringLiteral("BPTRANSPORTATION"))});
    auto* underColumn = new QWidget(panel);
    auto* underLayout = new QVBoxLayout(underColumn);
    underLayout->setContentsMargins(0, 0, 0, 0);
    // The bar is created with panel as its parent, but adding it to this layout reparents it into
    // underColumn.
    underLayout->addWidget(totals(panel, {{QStringLiteral("Items Total"), QStringLiteral("StaticText13")}}));
    underLayout->addWidget(under);

    // underColumn fills masterDetail's under slot, so the sale form shares the bottom column with
    // the items grid.
    return masterDetail(panel, areaHeader(area, QStringLiteral("By-product Sales")), vornGrid10, details, vornGrid11,
                        underColumn);
}

QWidget* TMain::buildSchedules()
{
    constexpr int area = 5;
    core::TdmLocalStore& s = store_;
    auto* panel = new QWidget(this);
    // The schedules have no buyer column; their title takes the spare width.
    vornGrid12 = areaGrid(area, QStringLiteral("vornGrid12"), s.dsQJSchedule, QStringLiteral("JSTITLE"));
    vornGrid12->setNoDelete(true);
    vornGrid12->setNoInsert(true);
    // The schedule items grid is built exactly like the estimate items grid, with no column named.
    vornGrid13 = areaGrid(area, QStringLiteral("vornGrid13"), s.dsQJScheduleItems, QString());

    auto* details = new QWidget(panel);
    auto* form = new QFormLayout(details);
    // Number, version and title of the schedule share one row.
    kit::row(form, QStringLiteral("Schedule:"), {kit::edit(details, s.dsQJSchedule, QStringLiteral("JSNO"), true),
                                                 kit::edit(details, s.dsQJSchedule, QStringLiteral("JSVERNO"), true),
                                                 kit::edit(details, s.dsQJSchedule, QStringLiteral("JSTITLE"))});
    kit::row(form, QStringLiteral("Notes:"), {kit::memo(details, s.dsQJSchedule, QStringLiteral("NOTES"))});
    // Project and work order are lookups on two separate lookup datasets, side by side in one row.
    kit::row(form, QStringLiteral("Project:"),
             {kit::lookup(details, s.dsProjectLookup, QStringLiteral("LUPROJECT"), QStringLiteral("IB_LookupCombo13")),
              kit::lookup(details, s.dsWorkOrderLookup2, QStringLiteral("LUWORKORDER"),
                          QStringLiteral("IB_LookupCombo14"))});
    kit::row(form, QStringLiteral("Planned:"), {kit::date(details, s.dsQJSchedule, QStringLiteral("JSSCHEDDATE")),
                                                kit::date(details, s.dsQJSchedule, QStringLiteral("JSSCHEDCOMPDATE"))});
    // The two request counts share a row, with the second introduced by a plain Completed label.
    kit::row(form, QStringLiteral("Requests"), {kit::edit(details, s.dsQJSchedule, QStringLiteral("TREQUESTS"), true),
                                                new QLabel(QStringLiteral("Completed"), details),
                                                kit::edit(details, s.dsQJSchedule, QStringLiteral("TCREQUESTS"), true)});
    kit::stamps(details, form, s.dsQJSchedule, QStringLiteral("JOBSCHEDULECREATE"), QStringLiteral("JOBSCHEDULEUPDATE"));
    kit::row(form, QStringLiteral("Stock Code:"), {kit::lookup(details, s.dsQStockCodeLookup3,
                                                               QStringLiteral("DISPLAYFIELD"),
                                                               QStringLiteral("IB_LookupCombo12"))});
    // This is the same tristate material cost box as in estimates, but under a different object
    // name and without the red style.
    auto* materialCost = kit::check(details, QStringLiteral("Material cost included"), s.dsQJSchedule,
                                    QStringLiteral("JSSTONECOST"));
    materialCost->setObjectName(QStringLiteral("IB_CheckBox3"));
    materialCost->setTristate(true);
    kit::row(form, QString(), {materialCost, kit::check(details, QStringLiteral("Program Stone"), s.dsQJSchedule,
                                                        QStringLiteral("JSPROG"))});
    // Three unwired buttons, told apart only by their object names.
    kit::row(form, QString(), {button(details, QStringLiteral("Schedules"), QStringLiteral("BtnSchedules")),
                               button(details, QStringLiteral("View Comments"), QStringLiteral("BitBtn8")),
                               button(details, QStringLiteral("View Costing"), QStringLiteral("BitBtn9"))});

    // masterDetail takes its arguments as header, master grid, form, items grid and the part under
    // it; here that last part is a totals bar of three readouts.
    return masterDetail(panel, areaHeader(area, QStringLiteral("Production Schedules")), vornGrid12, details,
                        vornGrid13,
                        totals(panel, {{QStringLiteral("Schedule Total"), QStringLiteral("StaticText19")},
                                       {QStringLiteral("Rate / m3"), QStringLiteral("StaticText21")},
                                       {QStringLiteral("Total Volume"), QStringLiteral("StaticText20")}}));
}

}  // namespace quarvo::workspace
