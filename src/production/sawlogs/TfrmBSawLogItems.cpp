/*
 * Builds the bridge/wire saw log window on the shared saw-log items window. A setup record names
 * its datasets, the columns copied between lines, the panel width setting and the titles. The
 * constructor then adds the billet/slab target choice, the grid's lookup editors and the row
 * colours. Each activation enables the submit button from the current slab's highest transaction,
 * and the button hands the chosen saw type to submitBridgeSawLog and keeps the outcome.
 */
#include "production/sawlogs/TfrmBSawLogItems.h"

#include "core/datamodule/TdmLocalStore.h"
#include "core/globals/TransactionTypes.h"
#include "core/settings/Settings.h"
#include "platform/dataui/TvornGrid.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

namespace quarvo::production {

TfrmBSawLogItems* frmBSawLogItems = nullptr;

namespace {

// Gathers what differs from the gang window; the base constructor receives the whole record.
SawLogWindowSetup bridgeSetup(core::TdmLocalStore& dm)
{
    SawLogWindowSetup s;
    s.caption = QStringLiteral("Bridge/Wire Saw Logs");
    s.listSource = &dm.dsSlabSawLog;
    s.linesSource = &dm.dsBSList;
    // The slab list opens before its lines and the lookups. Closing runs the other way round:
    // lookups first, then the lines, and the slab list last.
    s.openOrder = {&dm.IB_QSlabSawLog, &dm.IB_QBSList, &dm.IB_QScheduleLookup, &dm.IB_QItemLookup};
    s.closeOrder = {&dm.IB_QScheduleLookup, &dm.IB_QItemLookup, &dm.IB_QBSList, &dm.IB_QSlabSawLog};
    s.lineKey = QStringLiteral("BSREQIND");
    s.copyColumns = {QStringLiteral("BLEN"),          QStringLiteral("BWID"),          QStringLiteral("BHT"),
                     QStringLiteral("LINKTOJOBSCHED"), QStringLiteral("LUJOBSCHEDULE"), QStringLiteral("LINKTOITEMNO"),
                     QStringLiteral("LUUNITNAME")};
    // Five of the seven copy columns: the two LU display columns are left out of this list.
    s.copyBlank = {QStringLiteral("BLEN"), QStringLiteral("BWID"), QStringLiteral("BHT"),
                   QStringLiteral("LINKTOJOBSCHED"), QStringLiteral("LINKTOITEMNO")};
    s.panelWidth = &core::Panel13BLogWidth;
    // The narrowest the width kept in Panel13BLogWidth may make the panel; the gang window uses
    // 460.
    s.panelMinimum = 200;
    s.numberColumn = QStringLiteral("SLABNO");
    s.sawTitles[0] = QStringLiteral("Bridge Saw");
    s.sawTitles[1] = QStringLiteral("Wire Saw");
    s.totalTitle = QStringLiteral("Total Item Volume:");
    s.linesTitle = QStringLiteral("Billets Logged:");
    s.total = &dm.fnTotalBLogVolume;
    s.receiver = core::MessageReceiver::BridgeSawLogEntry;
    return s;
}

// Plain QVariant equality, so a null value never matches a flag such as "Y".
bool valueIs(dataui::TvornGrid& grid, int row, const char* column, const QVariant& on)
{
    return grid.rowValue(row, QLatin1String(column)) == on;
}

}  // namespace

TfrmBSawLogItems::TfrmBSawLogItems(core::TdmLocalStore& store, QWidget* owner)
    : SawLogItemsWindow(store, bridgeSetup(store), owner)
{
    auto* targetBox = new QGroupBox(upperPanel);
    auto* targetRow = new QHBoxLayout(targetBox);
    rgTarget = new QButtonGroup(this);
    const QString targets[2] = {QStringLiteral("To Billets"), QStringLiteral("To Slabs")};
    for (int i = 0; i < 2; ++i) {
        auto* radio = new QRadioButton(targets[i], targetBox);
        rgTarget->addButton(radio, i);
        targetRow->addWidget(radio);
    }
    // Starts on "To Billets"; being an exclusive radio group, it then keeps exactly one choice
    // checked.
    rgTarget->button(0)->setChecked(true);
    upper->addWidget(targetBox, 3, 0, 1, 4);

    vornGrid1->setStretchColumn(QStringLiteral("COMMENT"));
    vornGrid2->setLookupEditor(QStringLiteral("LUJOBSCHEDULE"), &store.IB_QScheduleLookup);
    vornGrid2->setLookupEditor(QStringLiteral("LUUNITNAME"), &store.IB_QItemLookup);
    // Each colour entry pairs an index with a test on a grid row and the colour for rows that
    // pass: blue for a slab whose SLABACTIVE is not "Y", red past the processed transaction type,
    // green for STAGATT, navy for a stock slab, orange where LOGACTIVE equals -1.
    paintList({{QStringLiteral("Slab"), 1}, {QStringLiteral("Comments"), 0}}, 2,
              {{1, [](dataui::TvornGrid& g, int r) { return !valueIs(g, r, "SLABACTIVE", QStringLiteral("Y")); },
                QColor(0, 0, 255)},
               {2,
                [](dataui::TvornGrid& g, int r) {
                    return g.rowValue(r, QStringLiteral("MAXTRAN")).toInt() > core::PROCESSED_TYPENO;
                },
                QColor(255, 0, 0)},
               {3, [](dataui::TvornGrid& g, int r) { return valueIs(g, r, "STAGATT", QStringLiteral("Y")); },
                QColor(0, 128, 0)},
               {4, [](dataui::TvornGrid& g, int r) { return valueIs(g, r, "STOCKSLAB", QStringLiteral("Y")); },
                QColor(0, 0, 128)},
               {5, [](dataui::TvornGrid& g, int r) { return valueIs(g, r, "LOGACTIVE", -1); }, QColor(255, 128, 0)}});
    FormCreate();
}

TfrmBSawLogItems::~TfrmBSawLogItems() = default;

void TfrmBSawLogItems::activated()
{
    data::LiveQuery& slabs = dm.IB_QSlabSawLog;
    // With no current slab the value is taken as 0. A slab whose MAXTRAN is above
    // PROCESSED_TYPENO, the same test that paints its row red, disables the submit button.
    const int maxTran = slabs.currentRow() >= 0 ? slabs.value(QStringLiteral("MAXTRAN")).toInt() : 0;
    BitBtn1->setEnabled(maxTran <= core::PROCESSED_TYPENO);
}

void TfrmBSawLogItems::BitBtn1Click()
{
    // Only the saw type is passed to the submission; the result stays in lastOutcome for callers
    // to read.
    lastOutcome = submitBridgeSawLog(context(), BridgeSawLogChoices{sawType()});
}

}  // namespace quarvo::production
