/*
 * Builds work area 1, administration. It makes six grids on the data module's datasets. On the
 * left are the officers, warehouses and areas, with the stock codes beneath them. On the right is
 * a splitter with the projects beside their details and work orders. An outer splitter holds the
 * two sides at stretch 2 to 3. ThirdsKeeper, an event filter on the inner row, sets the warehouse
 * widths from adminWidths each time that row is resized.
 */
#include "workspace/TMain.h"

#include "core/datamodule/TdmLocalStore.h"
#include "platform/dataui/TvornGrid.h"
#include "workspace/AdminSizing.h"
#include "workspace/PanelKit.h"
#include "platform/ui/HandlerFailure.h"

#include <QEvent>
#include <QSplitter>
#include <QVBoxLayout>

namespace quarvo::workspace {

namespace {

// Keeps the officers / warehouses / areas panel in thirds whenever it is resized.
class ThirdsKeeper : public QObject {
public:
    // Its parent is the inner panel, so it is deleted with that panel. It watches that panel
    // through its own event filter.
    ThirdsKeeper(QWidget* inner, QWidget* warehousesGrid, QWidget* warehousesAndAreas)
        : QObject(inner), inner_(inner), warehouses_(warehousesGrid), both_(warehousesAndAreas)
    {
        inner->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    try {
        // Only resizes of the inner panel are handled. The fixed widths come from adminWidths of
        // the new width, so the officers grid, which stretches, takes whatever is left.
        if (watched == inner_ && event->type() == QEvent::Resize) {
            const AdminWidths widths = adminWidths(inner_->width());
            warehouses_->setFixedWidth(widths.warehouses);
            both_->setFixedWidth(widths.warehousesAndAreas);
        }
        // Returning false lets the resize go on to the panel as usual.
        return false;
    } catch (...) {
        ui::handlerFailed(watched, event);
        // After a handler failure, the event is consumed.
        return true;
    }

private:
    QWidget* inner_;
    QWidget* warehouses_;
    QWidget* both_;
};

}  // namespace

QWidget* TMain::buildAdministration()
{
    // Area 1 registers every grid and header made here for the administration area's colours.
    constexpr int area = 1;
    core::TdmLocalStore& s = store_;
    auto* panel = new QWidget(this);

    vornGrid1 = areaGrid(area, QStringLiteral("vornGrid1"), s.dsQProject, QStringLiteral("PROJNAME"));
    // An empty stretch name gives the work orders grid no stretched column.
    vornGrid2 = areaGrid(area, QStringLiteral("vornGrid2"), s.dsQWorkOrders, QString());
    vornGrid3 = areaGrid(area, QStringLiteral("vornGrid3"), s.dsQProjOffsEdit, QStringLiteral("OFFNAME"));
    vornGrid4 = areaGrid(area, QStringLiteral("vornGrid4"), s.dsQStockCodes, QStringLiteral("STOCKCODENO"));
    vornGrid5 = areaGrid(area, QStringLiteral("vornGrid5"), s.dsQWarehouse, QStringLiteral("WAREHOUSE"));
    vornGrid6 = areaGrid(area, QStringLiteral("vornGrid6"), s.dsArea, QStringLiteral("AREA"));

    // Left: officers, warehouses and areas, and below them the stock codes.
    auto* left = new QWidget(panel);
    left->setObjectName(QStringLiteral("PnlAdministration"));
    left->setMinimumWidth(kAdminPanelMinimum);
    auto* inner = new QWidget(left);
    inner->setObjectName(QStringLiteral("PnlAdminInner"));
    auto* warehousesAndAreas = new QWidget(inner);
    warehousesAndAreas->setObjectName(QStringLiteral("PnlWarehouseArea"));
    auto* whLayout = new QHBoxLayout(warehousesAndAreas);
    whLayout->setContentsMargins(0, 0, 0, 0);
    whLayout->setSpacing(0);
    whLayout->addWidget(vornGrid5);
    // Areas take the rest of the row; the warehouses grid gets its fixed width from ThirdsKeeper.
    whLayout->addWidget(vornGrid6, 1);
    auto* innerLayout = new QHBoxLayout(inner);
    innerLayout->setContentsMargins(0, 0, 0, 0);
    innerLayout->setSpacing(0);
    innerLayout->addWidget(vornGrid3, 1);
    innerLayout->addWidget(warehousesAndAreas);
    // Not kept in a variable: the inner panel owns it.
    new ThirdsKeeper(inner, vornGrid5, warehousesAndAreas);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    leftLayout->addWidget(areaHeader(area, QStringLiteral("Administration")));
    leftLayout->addWidget(inner, 1);
    leftLayout->addWidget(areaHeader(area, QStringLiteral("Stockcode Details")));
    leftLayout->addWidget(vornGrid4, 1);

    // Right: the projects, their details and work orders.
    auto* details = new QWidget(panel);
    auto* form = new QFormLayout(details);
    kit::row(form, QStringLiteral("Work Order No:"), {kit::edit(details, s.dsQProject, QStringLiteral("PROJ2010WONO"))});
    form->addRow(kit::check(details, QStringLiteral("Use Program Stone"), s.dsQProject, QStringLiteral("PROJPROG")));
    kit::row(form, QStringLiteral("Description:"), {kit::memo(details, s.dsQProject, QStringLiteral("PROJDESC"))});
    kit::row(form, QStringLiteral("Project Officer:"),
             {kit::lookup(details, s.dsQProjOffsLookup, QStringLiteral("OFFNAME"), QStringLiteral("IB_LookupCombo1"))});
    auto* detailSide = new QWidget(panel);
    auto* detailColumn = new QVBoxLayout(detailSide);
    detailColumn->setContentsMargins(0, 0, 0, 0);
    detailColumn->setSpacing(0);
    detailColumn->addWidget(areaHeader(area, QStringLiteral("Project Details")));
    detailColumn->addWidget(details);
    detailColumn->addWidget(areaHeader(area, QStringLiteral("Work Orders:")));
    detailColumn->addWidget(vornGrid2, 1);
    auto* projects = new QSplitter(Qt::Horizontal, panel);
    projects->addWidget(vornGrid1);
    projects->addWidget(detailSide);
    // Projects and their details share the width 3 to 2.
    projects->setStretchFactor(0, 3);
    projects->setStretchFactor(1, 2);

    auto* splitter = new QSplitter(Qt::Horizontal, panel);
    splitter->setObjectName(QStringLiteral("SplitterAdmin"));
    // Neither side can be dragged down to nothing.
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(left);
    splitter->addWidget(projects);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    return panel;
}

}  // namespace quarvo::workspace
