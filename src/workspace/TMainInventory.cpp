/*
 * Builds the panel of the inventory area: six grids over blocks, slabs, items and their
 * transactions, a block search bar, and editors for the current block's details. They are arranged
 * as three side-by-side pairs in a vertical splitter. Each grid is registered with area 0 through
 * areaGrid, and the headers and search bar through tint and areaHeader, so SetColors paints them
 * in the area's colour. The search box drives an incremental search on IB_QBlocks through
 * SearchAsTyped, which is told which widgets show the block found.
 */
#include "workspace/TMain.h"

#include "core/datamodule/TdmLocalStore.h"
#include "platform/dataui/TvornGrid.h"
#include "workspace/PanelKit.h"
#include "platform/ui/GuardedSlot.h"
#include "platform/ui/SearchAsTyped.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace quarvo::workspace {

namespace {

// A horizontal splitter whose left side never gets narrower than `minimum` pixels.
QSplitter* pair(QWidget* left, QWidget* right, int minimum)
{
    // The splitter has no parent until it is added to the vertical splitter that holds it.
    auto* splitter = new QSplitter(Qt::Horizontal);
    left->setMinimumWidth(minimum);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setChildrenCollapsible(false);
    // Extra width is shared 3:2, e.g. 100 extra pixels give 60 to the left side and 40 to the
    // right.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    return splitter;
}

// How many rows a grid shows from its top line down, and one more, so that rows read for it
// fill it and the view asks for no more (0 while it is not shown: a block is read).
int rowsShown(const dataui::TvornGrid& grid)
{
    if (!grid.isVisible())
        return 0;
    // A 300-pixel viewport with 20-pixel rows gives 300 / 20 + 2 = 17; qMax keeps a zero row
    // height from dividing by zero.
    return grid.viewport()->height() / qMax(1, grid.verticalHeader()->defaultSectionSize()) + 2;
}

}  // namespace

QWidget* TMain::buildInventory()
{
    // Area 0 is the inventory's slot in buildAreas and the index openArea(0) shows; the grids and
    // tinted widgets are filed under it.
    constexpr int area = 0;
    core::TdmLocalStore& s = store_;
    auto* panel = new QWidget(this);

    // The last argument names the column that stretches to fill the grid; areaGrid applies it only
    // when it is not empty.
    vornGrid18 = areaGrid(area, QStringLiteral("vornGrid18"), s.dsQBlocks, QStringLiteral("COMMENTS"));
    vornGrid18->setNoDelete(true);
    vornGrid19 = areaGrid(area, QStringLiteral("vornGrid19"), s.dsQTransactionsBlock, QStringLiteral("COMMENT"));
    vornGrid19->setNoDelete(true);
    vornGrid17 = areaGrid(area, QStringLiteral("vornGrid17"), s.dsQSlabs, QStringLiteral("COMMENT"));
    vornGrid17->setNoDelete(true);
    vornGrid17->setGridHint(QStringLiteral("Slab Inventory"));
    vornGrid16 = areaGrid(area, QStringLiteral("vornGrid16"), s.dsQTransactionsSlab, QStringLiteral("COMMENT"));
    vornGrid16->setNoDelete(true);
    vornGrid15 = areaGrid(area, QStringLiteral("vornGrid15"), s.dsQItems, QStringLiteral("UNITNAME"));
    vornGrid15->setNoDelete(true);
    vornGrid15->setGridHint(QStringLiteral("Item Inventory"));
    vornGrid14 = areaGrid(area, QStringLiteral("vornGrid14"), s.dsQTransactionsItem, QStringLiteral("COMMENT"));
    vornGrid14->setNoDelete(true);

    // Block search bar.
    auto* search = new QWidget(panel);
    search->setObjectName(QStringLiteral("PnlBlockSearch"));
    tint(area, search);
    auto* incremental = new QLineEdit(search);
    incremental->setObjectName(QStringLiteral("IB_IncSearch1"));
    incremental->setToolTip(QStringLiteral("Enter RFID or block number (referenced to sorted field)"));
    auto* stoneDesc = kit::lookup(search, s.dsSearchStoneDesc, QStringLiteral("STONEDESC"),
                                  QStringLiteral("IB_LookupCombo15"));
    BitBtn3 = new QPushButton(QStringLiteral("Search"), search);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    cbBlockSearchMode = new QCheckBox(QStringLiteral("Search Mode:"), search);
    cbBlockSearchMode->setObjectName(QStringLiteral("cbBlockSearchMode"));
    // Right-to-left direction puts the box after its "Search Mode:" label.
    cbBlockSearchMode->setLayoutDirection(Qt::RightToLeft);
    // clicked is emitted for the user's clicks but not for setChecked, so setting the box from
    // code does not run the handler.
    connect(cbBlockSearchMode, &QCheckBox::clicked, this, ui::guarded([this] { cbBlockSearchModeClick(); }));
    auto* searchForm = new QFormLayout(search);
    searchForm->addRow(QStringLiteral("Search:"), incremental);
    auto* searchLine = new QHBoxLayout;
    searchLine->addWidget(stoneDesc, 1);
    searchLine->addWidget(BitBtn3);
    searchLine->addWidget(cbBlockSearchMode);
    searchForm->addRow(searchLine);

    // Block details.
    auto* details = new QWidget(panel);
    auto* form = new QFormLayout(details);
    IB_Text26 = kit::edit(details, s.dsStockCodesLookup, QStringLiteral("DISPLAYFIELD"), true,
                          QStringLiteral("IB_Text26"));
    IB_LookupCombo10 = kit::lookup(details, s.dsStockCodesLookup, QStringLiteral("DISPLAYFIELD"),
                                   QStringLiteral("IB_LookupCombo10"));
    kit::row(form, QStringLiteral("Stock Code:"), {IB_Text26, IB_LookupCombo10});
    kit::row(form, QStringLiteral("Overall Dimensions:"),
             {kit::edit(details, s.dsQBlocks, QStringLiteral("OLENGTH")),
              kit::edit(details, s.dsQBlocks, QStringLiteral("OWIDTH")),
              kit::edit(details, s.dsQBlocks, QStringLiteral("OHEIGHT")),
              kit::edit(details, s.dsQBlocks, QStringLiteral("GROSSMASS"), true)});
    kit::row(form, QStringLiteral("Residual Dimensions:"),
             {kit::edit(details, s.dsQBlocks, QStringLiteral("RLENGTH")),
              kit::edit(details, s.dsQBlocks, QStringLiteral("RWIDTH")),
              kit::edit(details, s.dsQBlocks, QStringLiteral("RHEIGHT")),
              kit::edit(details, s.dsQBlocks, QStringLiteral("RVOLUME"), true)});
    IB_Text29 = kit::edit(details, s.dsLocationLookup, QStringLiteral("LUAREA"), true, QStringLiteral("IB_Text29"));
    IB_LookupCombo8 = kit::lookup(details, s.dsLocationLookup, QStringLiteral("LUAREA"),
                                  QStringLiteral("IB_LookupCombo8"));
    IB_LookupCombo8->hide();
    kit::row(form, QStringLiteral("Location:"), {IB_Text29, IB_LookupCombo8});
    kit::row(form, QStringLiteral("Full RFID:"), {kit::edit(details, s.dsQBlocks, QStringLiteral("RFIDFULL"))});
    kit::row(form, QStringLiteral("GPS:"), {kit::edit(details, s.dsQBlocks, QStringLiteral("LATITUDE")),
                                            kit::edit(details, s.dsQBlocks, QStringLiteral("LONGITUDE"))});
    kit::row(form, QStringLiteral("Row/Pos/Ht:"), {kit::edit(details, s.dsQBlocks, QStringLiteral("LOCROW")),
                                                   kit::edit(details, s.dsQBlocks, QStringLiteral("LOCPOS")),
                                                   kit::edit(details, s.dsQBlocks, QStringLiteral("LOCHT")),
                                                   kit::edit(details, s.dsQBlocks, QStringLiteral("LIFT"), true)});
    // The check box is placed as a full-width row of its own, without a label.
    form->addRow(kit::check(details, QStringLiteral("RFID Tag Retrieved"), s.dsQBlocks, QStringLiteral("STAGATT"), true));

    auto* detailSide = new QWidget(panel);
    detailSide->setObjectName(QStringLiteral("PnlBlockDetails"));
    auto* detailColumn = new QVBoxLayout(detailSide);
    detailColumn->setContentsMargins(0, 0, 0, 0);
    detailColumn->addWidget(search);
    auto* detailsHeader = areaHeader(area, QStringLiteral("Block/Slab/Billet Details"));
    detailColumn->addWidget(detailsHeader);
    detailColumn->addWidget(details);
    detailColumn->addWidget(vornGrid19, 1);

    auto* rows = new QSplitter(Qt::Vertical, panel);
    // Each pair keeps its left grid at least 400 pixels wide.
    rows->addWidget(pair(vornGrid18, detailSide, 400));
    rows->addWidget(pair(vornGrid17, vornGrid16, 400));
    rows->addWidget(pair(vornGrid15, vornGrid14, 400));

    // Typing moves the blocks to the first row whose sorted column starts with the text; what
    // shows the block found (its row, details, events, slabs and items) shows it for the text
    // the box holds once the keys typed meanwhile are taken.
    new ui::SearchAsTyped(
        incremental,
        [this](const QString& text) {
            // No search runs while the blocks dataset is closed; the visible row count of the
            // blocks grid sizes the read.
            if (store_.IB_QBlocks.isOpen())
                store_.IB_QBlocks.incrementalSearch(text, rowsShown(*vornGrid18));
        },
        {vornGrid18, details, vornGrid19, rows->widget(1), rows->widget(2)});
    // Extra height is shared 3:2:2, e.g. 140 extra pixels give 60 to the blocks row and 40 each to
    // the slabs and items rows.
    rows->setStretchFactor(0, 3);
    rows->setStretchFactor(1, 2);
    rows->setStretchFactor(2, 2);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The area's title sits above the splitter, which takes all the remaining height.
    layout->addWidget(areaHeader(area, QStringLiteral("Inventory")));
    layout->addWidget(rows, 1);
    return panel;
}

}  // namespace quarvo::workspace
