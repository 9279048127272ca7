/*
 * The purchased-stone window's widgets around an AddStoneData it owns: a splitter with the batch
 * list on the left and, on the right, the current batch's fields, five total labels, the command
 * buttons and the grid of staged blocks. Buttons and menu entries run through ui::guarded to
 * commands that mostly forward to the data object, which calls back through onTotals so the labels
 * are refilled. The constructor builds the layout, wires the hooks, opens the datasets and
 * restores placement; FormClose closes the datasets; the destructor clears the current-batch hook
 * and deletes the widgets while the datasets still exist.
 */
#include "production/intake/TfrmAddNewStone.h"

#include "core/mainwindow/CommandIds.h"
#include "core/datamodule/TdmImages.h"
#include "core/datamodule/TdmLocalStore.h"
#include "core/globals/CurrentStoneBatch.h"
#include "core/mainwindow/IMainWindow.h"
#include "core/mainwindow/WindowLists.h"
#include "core/settings/Settings.h"
#include "platform/dataui/TIB_Date.h"
#include "platform/dataui/TIB_Edit.h"
#include "platform/dataui/TvornGrid.h"
#include "production/common/Boxes.h"
#include "production/panels/PanelControls.h"
#include "platform/ui/GuardedSlot.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace quarvo::production {

namespace {
// The width the batch list takes when shown again while its own width is 100 or less, as when it
// has never been laid out.
constexpr int kBatchPanelWidth = 260;
}

TfrmAddNewStone::TfrmAddNewStone(core::TdmLocalStore& store, QWidget* owner)
    : ToolWindow(QStringLiteral("Add Purchased Stone"), owner), data(store), store_(store)
{
    setObjectName(QStringLiteral("frmAddNewStone"));
    resize(1200, 600);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    splitter_ = new QSplitter(Qt::Horizontal, this);
    outer->addWidget(splitter_);

    batchPanel_ = new QWidget(splitter_);
    auto* left = new QVBoxLayout(batchPanel_);
    left->setContentsMargins(0, 0, 0, 0);
    vornGrid1 = new dataui::TvornGrid(batchPanel_);
    vornGrid1->setObjectName(QStringLiteral("vornGrid1"));
    vornGrid1->setDataSource(&data.dsQAddPSRefDoc);
    vornGrid1->setNoInsert(true);
    vornGrid1->setNoDelete(true);
    vornGrid1->setStretchColumn(QStringLiteral("REFDOCREF"));
    left->addWidget(vornGrid1);

    stonePanel_ = new QWidget(splitter_);
    auto* right = new QVBoxLayout(stonePanel_);
    right->setContentsMargins(4, 0, 0, 0);
    auto* head = new QWidget(stonePanel_);
    auto* form = new QGridLayout(head);
    form->setContentsMargins(0, 0, 0, 0);
    // Shows the REFDOCIND of whichever batch row is current in the batch list.
    batchNumber = new DataText(&data.dsQAddPSRefDoc, QStringLiteral("REFDOCIND"), head);
    batchDate = new dataui::TIB_Date(head);
    batchDate->setDataSource(&data.dsQAddPSRefDoc);
    batchDate->setDataField(QStringLiteral("REFDOCDATE"));
    batchReference = new dataui::TIB_Edit(head);
    batchReference->setDataSource(&data.dsQAddPSRefDoc);
    batchReference->setDataField(QStringLiteral("REFDOCREF"));
    BitBtn4 = new QPushButton(QStringLiteral("New Batch"), head);
    BitBtn1 = new QPushButton(QStringLiteral("Insert Batch"), head);
    BitBtn2 = new QPushButton(QStringLiteral("Recalculate"), head);
    BitBtn3 = new QPushButton(QStringLiteral("Add Stone Batch"), head);
    HideBatches = new QPushButton(QStringLiteral("Hide Batches"), head);
    ShowBatches = new QPushButton(QStringLiteral("Show Batches"), head);
    // Each total is a sunken, right-aligned label at least 90 wide, so the five totals line up as
    // columns of numbers.
    const auto total = [head] {
        auto* label = new QLabel(head);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setMinimumWidth(90);
        return label;
    };
    TotalVolume = total();
    TotalOVolume = total();
    TotalMass = total();
    TotalOMass = total();
    ItemCount = total();

    form->addWidget(batchNumber, 0, 0);
    form->addWidget(new QLabel(QStringLiteral("Batch date:"), head), 0, 1);
    form->addWidget(batchDate, 0, 2);
    form->addWidget(new QLabel(QStringLiteral("Batch reference:"), head), 0, 3);
    form->addWidget(batchReference, 0, 4, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Total Purchased Volume:"), head), 1, 1);
    form->addWidget(TotalVolume, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("m3"), head), 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Total Overall Volume:"), head), 1, 4);
    form->addWidget(TotalOVolume, 1, 5);
    form->addWidget(new QLabel(QStringLiteral("m3"), head), 1, 6);
    form->addWidget(new QLabel(QStringLiteral("Total Purchased Mass:"), head), 2, 1);
    form->addWidget(TotalMass, 2, 2);
    form->addWidget(new QLabel(QStringLiteral("t"), head), 2, 3);
    form->addWidget(new QLabel(QStringLiteral("Total Overall Mass:"), head), 2, 4);
    form->addWidget(TotalOMass, 2, 5);
    form->addWidget(new QLabel(QStringLiteral("t"), head), 2, 6);
    form->addWidget(new QLabel(QStringLiteral("Item Count:"), head), 3, 1);
    form->addWidget(ItemCount, 3, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {BitBtn4, BitBtn1, BitBtn2, BitBtn3})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(HideBatches);
    buttons->addWidget(ShowBatches);
    form->addLayout(buttons, 4, 0, 1, 7);
    form->setColumnStretch(4, 1);
    right->addWidget(head);

    QLabel* bar = captionBar(QStringLiteral("Blocks Logged:"), stonePanel_);
    right->addWidget(bar);
    vornGrid2 = new dataui::TvornGrid(stonePanel_);
    vornGrid2->setObjectName(QStringLiteral("vornGrid2"));
    vornGrid2->setDataSource(&data.dsQAddPStone);
    // The stock code and location columns are edited through their own lookup queries rather than
    // typed as keys.
    vornGrid2->setLookupEditor(QStringLiteral("DISPLAYFIELD"), &data.IB_QSCLookup);
    vornGrid2->setLookupEditor(QStringLiteral("LUAREA"), &data.IB_QAreaLookup);
    right->addWidget(vornGrid2, 1);

    applyAreaColor(core::Colors::Inventory, {vornGrid1, vornGrid2}, {bar});
    if (core::dmImages)
        vornGrid1->setTitleGlyphs(core::dmImages->ImageListProjectList);
    // Only columns 1 and 2 get drawn titles; any other column keeps the grid's own title.
    vornGrid1->OnDrawTitle = [](dataui::TvornGrid& grid, QPainter& painter, int column, const QRect& cell) {
        if (column == 1)
            drawNavyTitle(grid, painter, cell, QStringLiteral("Document"), 0);
        else if (column == 2)
            drawNavyTitle(grid, painter, cell, QStringLiteral("Date"), 1);
    };
    // A batch still active (REFDOCACTIVE 'Y') gets a blue marker in column 1; a batch "Insert
    // Batch" has closed sets it to 'N' and is drawn without one.
    vornGrid1->OnDrawCell = [](dataui::TvornGrid& grid, QPainter& painter, int column, int row, const QRect& cell,
                               bool) {
        if (column == 1 && grid.rowValue(row, QStringLiteral("REFDOCACTIVE")).toString() == QLatin1String("Y"))
            dataui::TvornGrid::paintStatusBar(painter, cell, 1, kMarkerBlue);
    };
    // Enter in the staged rows recalculates (the key goes no further).
    vornGrid2->OnKeyDown = [this](dataui::TvornGrid&, QKeyEvent& key) {
        if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
            return false;
        // The row being edited is posted first, so the refresh reads it back and the totals count
        // it.
        data.IB_QAddPStone.postPending();
        data.RefreshStoneItems();
        return true;
    };

    connect(BitBtn4, &QPushButton::clicked, this, ui::guarded(this, &TfrmAddNewStone::BitBtn4Click));
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded(this, &TfrmAddNewStone::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded(this, &TfrmAddNewStone::BitBtn2Click));
    // "Add Stone Batch" runs the main window's report command; with no main window, or no such
    // action, the click does nothing.
    connect(BitBtn3, &QPushButton::clicked, this, ui::guarded([] {
        if (core::Main)
            if (QAction* report = core::Main->commandAction(cmd::acnrptAddStoneBatch))
                report->trigger();
    }));
    connect(HideBatches, &QPushButton::clicked, this, ui::guarded(this, &TfrmAddNewStone::HideDocumentList1Click));
    connect(ShowBatches, &QPushButton::clicked, this, ui::guarded(this, &TfrmAddNewStone::ShowDocumentList1Click));
    // Set before the datasets open, so totals computed from then on reach the labels.
    data.onTotals = [this] { showTotals(); };
    // The "Add Stone Batch" report reads the batch that is current here.
    core::currentStoneBatch() = [this] {
        return data.IB_QAddPSRefDoc.currentRow() >= 0 ? data.IB_QAddPSRefDoc.value(QStringLiteral("REFDOCIND"))
                                                      : QVariant();
    };
    buildMenus();

    // FormCreate.
    data.open();
    core::followReconnects(this, {data.lists(), [this] { data.computeTotals(); }});
    keepPanelWidth(splitter_, stonePanel_, core::Panel13AddStoneWidth, 200);
    setColumnWidths(*vornGrid2, {{"RFID", 130}, {"BLOCKNO", 55}, {"DISPLAYFIELD", 70}, {"LENGTH", 50}, {"WIDTH", 50},
                                 {"HEIGHT", 50}, {"VOLUME", 60}, {"GROSSMASS", 60}, {"LUAREA", 140}, {"OLENGTH", 50},
                                 {"OWIDTH", 50}, {"OHEIGHT", 50}, {"OVOLUME", 60}, {"OGROSSMASS", 60}, {"LIFT", 40},
                                 {"COMMENTS", 140}, {"DATE", 65}, {"PRICE", 65}, {"DELIVERYDOCKET", 70},
                                 {"LOCROW", 40}, {"LOCPOS", 40}, {"LOCHT", 40}});
    // Whatever placement restores, the window starts with the batch list hidden and the "Show
    // Batches" button visible.
    LoadPlacement();
    HideDocumentList1Click();
    // Fills the labels with the totals as they stand once the datasets are open.
    showTotals();
}

TfrmAddNewStone::~TfrmAddNewStone()
{
    // Cleared before anything is deleted, so the report can no longer ask this window for its
    // batch once it is being destroyed.
    core::currentStoneBatch() = nullptr;
    // The controls go before the datasets they show.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void TfrmAddNewStone::buildMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(QStringLiteral("Toggle Log Active"), this, ui::guarded(this, &TfrmAddNewStone::ToggleActive2Click));
    PopupMenu1->addAction(QStringLiteral("Hide Document List"), this, ui::guarded(this, &TfrmAddNewStone::HideDocumentList1Click));
    addMainCommand(PopupMenu1, cmd::acOpenPreferences);
    addMainCommand(PopupMenu1, cmd::acCustomizeActionBars);
    addMainCommand(PopupMenu1, cmd::acSave);
    PopupMenu1->addAction(QStringLiteral("Close"), this, ui::guarded(this, &TfrmAddNewStone::Exit1Click));

    PopupMenu2 = new QMenu(this);
    QAction* copyDown = PopupMenu2->addAction(QStringLiteral("Copy Down"), this, ui::guarded(this, &TfrmAddNewStone::CopyDown1Click));
    // With this context, and the action added to the staged grid below, F4 copies down only while
    // focus is inside that grid.
    copyDown->setShortcut(Qt::Key_F4);
    copyDown->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    vornGrid2->addAction(copyDown);
    addMainCommand(PopupMenu2, cmd::acOpenPreferences);
    PopupMenu2->addAction(QStringLiteral("Show Document List"), this, ui::guarded(this, &TfrmAddNewStone::ShowDocumentList1Click));
    addMainCommand(PopupMenu2, cmd::acCustomizeActionBars);
    addMainCommand(PopupMenu2, cmd::acSave);
    PopupMenu2->addAction(QStringLiteral("Close"), this, ui::guarded(this, &TfrmAddNewStone::Exit1Click));

    // The batch list and the staged grid each get their own popup; the batch popup carries "Toggle
    // Log Active", the staged one "Copy Down".
    attachPopup(vornGrid1, PopupMenu1);
    attachPopup(vornGrid2, PopupMenu2);
}

void TfrmAddNewStone::FormClose()
{
    // Closes the datasets; the widgets stay until the destructor.
    data.close();
}

void TfrmAddNewStone::showTotals()
{
    TotalVolume->setText(volumeText(data.fnTotalLogVolume));
    TotalOVolume->setText(volumeText(data.fnTotalLogOVolume));
    TotalMass->setText(volumeText(data.fnTotalLogMass));
    TotalOMass->setText(volumeText(data.fnTotalLogOMass));
    // The count uses the English locale whatever the system's, so 1234 shows as "1,234".
    ItemCount->setText(QLocale(QLocale::English).toString(data.iCount));
}

void TfrmAddNewStone::BitBtn4Click()
{
    data.newBatch();
}

void TfrmAddNewStone::BitBtn1Click()
{
    data.BitBtn1Click();
}

void TfrmAddNewStone::BitBtn2Click()
{
    data.RefreshStoneItems();
}

void TfrmAddNewStone::ToggleActive2Click()
{
    // Only while the batch list is the active control.
    if (focusWidget() != vornGrid1)
        return;
    // The toggle acts on the batch that is current in the batch list.
    data.toggleBatchActive();
}

void TfrmAddNewStone::HideDocumentList1Click()
{
    // With the batch panel hidden, the splitter gives its whole width to the staged side; the two
    // buttons swap so only the one that applies shows.
    batchPanel_->hide();
    HideBatches->hide();
    ShowBatches->show();
}

void TfrmAddNewStone::ShowDocumentList1Click()
{
    ShowBatches->hide();
    HideBatches->show();
    batchPanel_->show();
    // The batch list comes back at its own width (its designed width when it never had one).
    const int batches = batchPanel_->width() > 100 ? batchPanel_->width() : kBatchPanelWidth;
    const int stone = std::max(200, width() + splitter_->handleWidth() - batches - 15);
    // Each side keeps a floor (100 for the batches, 200 for the stones), so a narrow window still
    // shows both.
    splitter_->setSizes({std::max(100, width() - stone), stone});
}

void TfrmAddNewStone::CopyDown1Click()
{
    data.CopyDown1Click();
}

void TfrmAddNewStone::Exit1Click()
{
    // Closes the window the same way as the title bar's close button does.
    close();
}

}  // namespace quarvo::production
