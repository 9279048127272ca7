/*
 * Shows the running totals held in the store in QLabel readouts of the main window, which are
 * found by object name. connectTotalsMessages routes each update message from the user message bus
 * to one handler over a direct connection, so the readout is written before the emit returns. The
 * estimate and schedule handlers share showPlanningTotals, which shows the total in red while the
 * master's current row includes the material cost. The block-scroll handler also switches the
 * residual-dimension edits on or off and records the current block's warehouse in
 * core::LinktoWarehouse.
 */
#include "workspace/TMain.h"

#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/events/UserMessages.h"
#include "core/settings/Settings.h"
#include "platform/dataui/TIB_Edit.h"
#include "workspace/totals/TotalsFormat.h"

#include <QLabel>

namespace quarvo::workspace {

namespace {

// True when the master's current row includes the material cost.
bool materialCostIncluded(const data::LiveQuery& master)
{
    // A closed master, or one with no current row (currentRow below 0), counts as not including
    // the cost, so the readouts stay black.
    return master.isOpen() && master.currentRow() >= 0 && master.flag(QStringLiteral("JSSTONECOST"));
}

void setTextColor(QLabel* readout, const QColor& color)
{
    // QLabel draws its text in the WindowText role, so only that colour is replaced in a copy of
    // the label's palette.
    QPalette palette = readout->palette();
    palette.setColor(QPalette::WindowText, color);
    readout->setPalette(palette);
}

QLabel* readout(const QObject& window, const char* name)
{
    // findChild searches all descendants of the window by object name.
    return window.findChild<QLabel*>(QString::fromLatin1(name));
}

// Total, volume and rate of an estimate or schedule; total and rate red while the master's
// current row includes the material cost.
void showPlanningTotals(const QObject& window, const data::LiveQuery& master, double total, double volume,
                        int volumeDecimals, const char* totalName, const char* volumeName, const char* rateName)
{
    QLabel* totalText = readout(window, totalName);
    QLabel* rateText = readout(window, rateName);
    // Total and rate share one colour; the volume readout keeps its own colour.
    const QColor color = materialCostIncluded(master) ? QColor(Qt::red) : QColor(Qt::black);
    setTextColor(totalText, color);
    setTextColor(rateText, color);
    totalText->setText(totals::formatTotal(total, 0));
    readout(window, volumeName)->setText(totals::formatTotal(volume, volumeDecimals));
    // The rate divides the total by the volume: a total of 12000 over 4 m³ shows 3,000, while a
    // volume of exactly 0 shows the total itself, 12,000.
    rateText->setText(totals::formatTotal(totals::ratePerCubicMetre(total, volume), 0));
}

}  // namespace

void TMain::connectTotalsMessages()
{
    connect(&core::userMessages(), &core::UserMessageBus::toMainWindow, this,
            [this](core::UserMessage message) {
                switch (message) {
                case core::UM_UPDATEESTIMATETOTAL: OnUmUpdateEstimateTotal(); break;
                case core::UM_UPDATESALESTOTAL: OnUmUpdateSalesTotal(); break;
                case core::UM_UPDATESCHEDULETOTAL: OnUmUpdateScheduleTotal(); break;
                case core::UM_UPDATEAFTERBLOCKSCROLL: OnUmUpdateAfterBlockScroll(); break;
                case core::UM_UPDATEAFTERPRODUCTSCROLL: OnUmUpdateAfterProductScroll(); break;
                // Messages with no totals handler are ignored here.
                default: break;
                }
            },
            Qt::DirectConnection);
}

void TMain::OnUmUpdateEstimateTotal()
{
    // Estimate volumes are shown as whole numbers, schedule volumes with 3 decimals, and both
    // totals and rates with none.
    showPlanningTotals(*this, store_.IB_QEstimates, store_.fnTotalEstimate, store_.fnTotalEstVolume, 0, "StaticText14",
                       "StaticText15", "StaticText10");
}

void TMain::OnUmUpdateScheduleTotal()
{
    showPlanningTotals(*this, store_.IB_QJSchedule, store_.fnTotalSchedule, store_.fnTotalSchedVolume, 3, "StaticText19",
                       "StaticText20", "StaticText21");
}

void TMain::OnUmUpdateSalesTotal()
{
    // Sales is the only total shown with 2 decimals; it has no volume, rate or colour.
    readout(*this, "StaticText13")->setText(totals::formatTotal(store_.fnTotalItemSales, 2));
}

void TMain::OnUmUpdateAfterProductScroll()
{
    readout(*this, "StaticText12")->setText(totals::formatTotal(store_.fnTotalProdItems, 0));
    readout(*this, "StaticText26")->setText(totals::formatTotal(store_.fnTotalProdRate, 0));
}

void TMain::OnUmUpdateAfterBlockScroll()
{
    data::LiveQuery& blocks = store_.IB_QBlocks;
    // Both the edits and the warehouse below need a current row on an open dataset.
    const bool onRow = blocks.isOpen() && blocks.currentRow() >= 0;
    // Only a part block has residual dimensions to enter.
    const bool partBlock = onRow && blocks.flag(QStringLiteral("PARTIALVOL"));
    // Each of the four residual edits on area panel 0 that exists follows the part-block flag; a
    // missing edit is passed over.
    for (const char* name : {"RLENGTH", "RWIDTH", "RHEIGHT", "RVOLUME"})
        if (auto* box = areaPanel(0)->findChild<dataui::TIB_Edit*>(QString::fromLatin1(name)))
            box->link().setSwitchedOff(!partBlock);  // stays off while the row is edited
    // The warehouse filter keeps the warehouse of the block that was current when it is applied.
    if (onRow)
        core::LinktoWarehouse = blocks.value(QStringLiteral("LINKTOWAREHOUSE")).toInt();
}

}  // namespace quarvo::workspace
