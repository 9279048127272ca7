/*
 * Shows the movement picking slips from the shared data module. The slip list is on the left. On
 * the right are the current slip's fields, the project and destination lookups, the read-only
 * Requested and Complete flags, and the grid of its logged blocks. Edits to the lists go through
 * the data module's transaction, while Submit hands the current slip to submitCurrentSlip along
 * with the window's own WindowTransaction. FormCreate opens the six queries in lists() and
 * FormClose closes them. FormActivate runs on activation, after a reconnect and on the
 * movement-slip message, and keeps Submit disabled for a complete slip.
 */
#include "production/movement/TfrmGMBlockLogItems.h"

#include "core/mainwindow/CommandIds.h"
#include "core/datamodule/TdmImages.h"
#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/events/UserMessages.h"
#include "core/globals/TransactionTypes.h"
#include "core/mainwindow/WindowLists.h"
#include "core/settings/Settings.h"
#include "platform/dataui/TIB_CheckBox.h"
#include "platform/dataui/TIB_Date.h"
#include "platform/dataui/TIB_Edit.h"
#include "platform/dataui/TIB_LookupCombo.h"
#include "platform/dataui/TvornGrid.h"
#include "production/common/MainHooks.h"
#include "production/movement/PickingSlipSubmission.h"
#include "production/panels/PanelControls.h"
#include "core/sheets/SheetPrinter.h"
#include "platform/ui/GuardedSlot.h"
#include "platform/ui/HandlerFailure.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace quarvo::production {

TfrmGMBlockLogItems::TfrmGMBlockLogItems(core::TdmLocalStore& store, QWidget* owner)
    : ToolWindow(QStringLiteral("Block Movement Picking Slips"), owner),
      IB_QProjectLookup(store.IB_Transaction1),
      IB_QDestination(store.IB_Transaction1),
      store_(store)
{
    setObjectName(QStringLiteral("frmGMBlockLogItems"));
    resize(980, 560);
    // The two lookups, built on the data module's transaction, are configured before the combos
    // that display them are created.
    setupLookups();
    // This is the window's own transaction on the shared connection. Only Submit writes through
    // it, so a stage commits or rolls back separately from the lists' edits.
    IB_Transaction1 = std::make_unique<WindowTransaction>(store_.IB_Connection1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    splitter_ = new QSplitter(Qt::Horizontal, this);
    outer->addWidget(splitter_);

    vornGrid1 = new dataui::TvornGrid(splitter_);
    vornGrid1->setObjectName(QStringLiteral("vornGrid1"));
    vornGrid1->setDataSource(&store_.dsBlockPSRHead);
    // Slips are neither added nor removed in this grid; new slips come from the New Picking Slip
    // command.
    vornGrid1->setNoInsert(true);
    vornGrid1->setNoDelete(true);
    vornGrid1->setStretchColumn(QStringLiteral("BPSRHEADDESC"));

    panel_ = new QWidget(splitter_);
    auto* right = new QVBoxLayout(panel_);
    right->setContentsMargins(4, 0, 0, 0);
    upperPanel_ = new QWidget(panel_);
    auto* form = new QGridLayout(upperPanel_);
    form->setContentsMargins(0, 0, 0, 0);
    data::DataSource* head = &store_.dsBlockPSRHead;
    IB_Text5 = new DataText(head, QStringLiteral("BPSRHEADIND"), upperPanel_);
    IB_Edit1 = new dataui::TIB_Edit(upperPanel_);
    IB_Edit1->setDataSource(head);
    IB_Edit1->setDataField(QStringLiteral("BPSRHEADDESC"));
    IB_Date1 = new dataui::TIB_Date(upperPanel_);
    IB_Date1->setDataSource(head);
    IB_Date1->setDataField(QStringLiteral("BPSRHEADDATE"));
    IB_LookupCombo1 = new dataui::TIB_LookupCombo(upperPanel_);
    IB_LookupCombo1->setDataSource(&dsProjectLookup);
    IB_LookupCombo1->setDisplayField(QStringLiteral("LUPROJECT"));
    IB_LookupCombo2 = new dataui::TIB_LookupCombo(upperPanel_);
    IB_LookupCombo2->setDataSource(&dsDestination);
    IB_LookupCombo2->setDisplayField(QStringLiteral("LUAREA"));
    IB_CheckBox2 = new dataui::TIB_CheckBox(upperPanel_);
    IB_CheckBox2->setText(QStringLiteral("Requested"));
    IB_CheckBox2->setDataSource(head);
    IB_CheckBox2->setDataField(QStringLiteral("BPSRHEADREQUESTED"));
    // Both flags are read-only here because they change through Submit, whose guarded updates test
    // them.
    IB_CheckBox2->setReadOnly(true);
    IB_CheckBox1 = new dataui::TIB_CheckBox(upperPanel_);
    IB_CheckBox1->setText(QStringLiteral("Complete"));
    IB_CheckBox1->setDataSource(head);
    IB_CheckBox1->setDataField(QStringLiteral("BPSRHEADSTATUS"));
    IB_CheckBox1->setReadOnly(true);
    BitBtn1 = new QPushButton(QStringLiteral("Submit"), upperPanel_);
    BitBtn2 = new QPushButton(QStringLiteral("Picking Slip"), upperPanel_);

    form->addWidget(IB_Text5, 0, 0);
    form->addWidget(new QLabel(QStringLiteral("Title"), upperPanel_), 0, 1);
    form->addWidget(IB_Edit1, 0, 2);
    // The slip's date is named on the screen, and so in what is said of it.
    form->addWidget(new QLabel(QStringLiteral("Date"), upperPanel_), 0, 3);
    form->addWidget(IB_Date1, 0, 4);
    form->addWidget(new QLabel(QStringLiteral("Project"), upperPanel_), 1, 1);
    form->addWidget(IB_LookupCombo1, 1, 2, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("To:"), upperPanel_), 2, 1);
    form->addWidget(IB_LookupCombo2, 2, 2, 1, 3);
    auto* row = new QHBoxLayout;
    row->addWidget(IB_CheckBox2);
    row->addWidget(IB_CheckBox1);
    row->addStretch(1);
    row->addWidget(BitBtn1);
    row->addWidget(BitBtn2);
    form->addLayout(row, 3, 1, 1, 4);
    form->setColumnStretch(2, 1);
    right->addWidget(upperPanel_);

    QLabel* bar = captionBar(QStringLiteral("Blocks Logged:"), panel_);
    right->addWidget(bar);
    vornGrid2 = new dataui::TvornGrid(panel_);
    vornGrid2->setObjectName(QStringLiteral("vornGrid2"));
    vornGrid2->setDataSource(&store_.dsBlockPSR);
    vornGrid2->setLookupEditor(QStringLiteral("BLOCKNO"), &store_.IB_QBlockLookup);
    vornGrid2->setLookupEditor(QStringLiteral("LUWORKORDER"), &store_.IB_QWorkOrderLookup5);
    vornGrid2->setStretchColumn(QStringLiteral("LUWORKORDER"));
    right->addWidget(vornGrid2, 1);

    applyAreaColor(core::Colors::Administration, {vornGrid1, vornGrid2}, {bar});
    if (core::dmImages)
        vornGrid1->setTitleGlyphs(core::dmImages->ImageListProjectList);

    // Only columns 1 to 3 get a title painted by this handler.
    vornGrid1->OnDrawTitle = [](dataui::TvornGrid& grid, QPainter& painter, int column, const QRect& cell) {
        if (column == 1)
            drawNavyTitle(grid, painter, cell, QStringLiteral("No"), 1);
        else if (column == 2)
            drawNavyTitle(grid, painter, cell, QStringLiteral("Title"), 0);
        else if (column == 3)
            drawNavyTitle(grid, painter, cell, QStringLiteral("Items"), 0);
    };
    // Draws markers on the title column, each in its own slot: blue in slot 1 for an inactive
    // slip, red in slot 2 for a complete one and orange in slot 3 for a requested one. A completed
    // slip, which runCompletion also marks inactive, shows all three.
    vornGrid1->OnDrawCell = [](dataui::TvornGrid& grid, QPainter& painter, int column, int r, const QRect& cell,
                               bool) {
        if (column != 2)
            return;
        const auto yes = [&](const char* name) {
            // Only an exact "Y" counts here, unlike the trimmed, case-insensitive test the
            // submission uses.
            return grid.rowValue(r, QLatin1String(name)).toString() == QLatin1String("Y");
        };
        if (!yes("BLOCKPSRHEADACTIVE"))
            dataui::TvornGrid::paintStatusBar(painter, cell, 1, kMarkerBlue);
        if (yes("BPSRHEADSTATUS"))
            dataui::TvornGrid::paintStatusBar(painter, cell, 2, kMarkerRed);
        if (yes("BPSRHEADREQUESTED"))
            dataui::TvornGrid::paintStatusBar(painter, cell, 3, kMarkerOrange);
    };
    // Draws block markers on column 1 in five slots: a block not active, MAXTRANS above
    // PROCESSED_TYPENO, STAGATT "Y", PARTIALVOL equal to 2 and LOGACTIVE equal to -1. Each marker
    // has its own slot, so several can show at once.
    vornGrid2->OnDrawCell = [](dataui::TvornGrid& grid, QPainter& painter, int column, int r, const QRect& cell,
                               bool) {
        if (column != 1)
            return;
        const auto value = [&](const char* name) { return grid.rowValue(r, QLatin1String(name)); };
        if (value("BLOCKACTIVE").toString() != QLatin1String("Y"))
            dataui::TvornGrid::paintStatusBar(painter, cell, 1, kMarkerBlue);
        if (value("MAXTRANS").toInt() > core::PROCESSED_TYPENO)
            dataui::TvornGrid::paintStatusBar(painter, cell, 2, kMarkerRed);
        if (value("STAGATT").toString() == QLatin1String("Y"))
            dataui::TvornGrid::paintStatusBar(painter, cell, 3, kMarkerGreen);
        if (value("PARTIALVOL").toInt() == 2)
            dataui::TvornGrid::paintStatusBar(painter, cell, 4, kMarkerMaroon);
        if (value("LOGACTIVE").toInt() == -1)
            dataui::TvornGrid::paintStatusBar(painter, cell, 5, kMarkerOrange);
    };
    // Entering the block grid starts at its second column; the slip list keeps the focus when
    // it is entered, so that "Toggle PS Active" can act on it.
    vornGrid2->OnEnter = [this](dataui::TvornGrid&) { vornGrid2->setCurrentDataColumn(1); };

    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded(this, &TfrmGMBlockLogItems::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded(this, &TfrmGMBlockLogItems::PrintPickingSlip1Click));
    // A direct connection runs FormActivate inside the emit itself, so Submit's state is updated
    // before the sender carries on. Other messages on this channel are ignored.
    connect(&core::userMessages(), &core::UserMessageBus::toMovementSlips, this,
            [this](core::UserMessage m) {
                if (m == core::UM_UPDATELOGITEMSTATE)
                    FormActivate();
            },
            Qt::DirectConnection);
    // The menus need the grids and the upper panel built above. FormCreate comes last because it
    // opens the queries these controls display.
    buildMenus();
    FormCreate();
}

TfrmGMBlockLogItems::~TfrmGMBlockLogItems()
{
    // The controls go before the window's own lookups they show.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void TfrmGMBlockLogItems::setupLookups()
{
    IB_QProjectLookup.setObjectName(QStringLiteral("IB_QProjectLookup"));
    IB_QProjectLookup.setSql(QStringLiteral(
        "SELECT PROJIND, PROJNO, PROJNAME, PROJNO||' - '||PROJNAME AS LUPROJECT FROM TBLPROJECT ORDER BY PROJNO"));
    IB_QProjectLookup.setKeyColumns({QStringLiteral("PROJIND")});
    IB_QProjectLookup.setReadOnly(true);
    IB_QProjectLookup.setFetchAllOnOpen(true);
    // Pairs the slip's BPSRHEADLINKTOPROJ column with the key PROJIND and the display text
    // LUPROJECT.
    IB_QProjectLookup.setLookup(&store_.dsBlockPSRHead, QStringLiteral("BPSRHEADLINKTOPROJ"), QStringLiteral("PROJIND"),
                                QStringLiteral("LUPROJECT"));

    IB_QDestination.setObjectName(QStringLiteral("IB_QDestination"));
    // Lists every area of every warehouse, ordered by warehouse and then by area. An area without
    // a warehouse is dropped by the join, so it cannot be picked as a destination here.
    IB_QDestination.setSql(QStringLiteral(
        "SELECT W.WAREHOUSEIND, W.WAREHOUSE, TBLAREA.AREAIND, TBLAREA.AREA, TBLAREA.LINKTOWAREHOUSE, "
        "W.WAREHOUSE||', '||TBLAREA.AREA AS LUAREA from TBLWAREHOUSE W JOIN TBLAREA ON "
        "TBLAREA.linktowarehouse=W.warehouseind ORDER BY W.WAREHOUSEIND, TBLAREA.AREAIND"));
    IB_QDestination.setKeyColumns({QStringLiteral("AREAIND")});
    IB_QDestination.setReadOnly(true);
    IB_QDestination.setFetchAllOnOpen(true);
    // LINKTOAREA is the slip's destination; leaving it empty is what gets a completion refused as
    // NoDestination.
    IB_QDestination.setLookup(&store_.dsBlockPSRHead, QStringLiteral("LINKTOAREA"), QStringLiteral("AREAIND"),
                              QStringLiteral("LUAREA"));
}

void TfrmGMBlockLogItems::buildMenus()
{
    PopupMenu1 = new QMenu(this);
    // PopupMenu1 serves both the slip list and the upper panel, which is why Toggle PS Active
    // checks the focus itself.
    PopupMenu1->addAction(QStringLiteral("Toggle PS Active"), this, ui::guarded(this, &TfrmGMBlockLogItems::ToggleActive2Click));
    PopupMenu1->addAction(QStringLiteral("New Picking Slip"), this, ui::guarded(this, &TfrmGMBlockLogItems::NewPickingSlip1Click));
    PopupMenu1->addAction(QStringLiteral("Refresh"), this, ui::guarded(this, &TfrmGMBlockLogItems::Refresh2Click));
    addMainCommand(PopupMenu1, cmd::acOpenPreferences);
    // Filter on active keeps its own QAction so that FormCreate and its handler can set the check
    // mark.
    Filteronactive1 = PopupMenu1->addAction(QStringLiteral("Filter on active"));
    Filteronactive1->setCheckable(true);
    connect(Filteronactive1, &QAction::triggered, this, ui::guarded(this, &TfrmGMBlockLogItems::Filteronactive1Click));
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(QStringLiteral("Print Picking Slip"), this, ui::guarded(this, &TfrmGMBlockLogItems::PrintPickingSlip1Click));
    addMainCommand(PopupMenu1, cmd::acCustomizeActionBars);
    addMainCommand(PopupMenu1, cmd::acSave);
    PopupMenu1->addAction(QStringLiteral("Close"), this, ui::guarded(this, &TfrmGMBlockLogItems::Exit1Click));

    PopupMenu2 = new QMenu(this);
    addMainCommand(PopupMenu2, cmd::acOpenPreferences);
    PopupMenu2->addAction(QStringLiteral("Refresh"), this, ui::guarded(this, &TfrmGMBlockLogItems::Refresh2Click));
    PopupMenu2->addSeparator();
    addMainCommand(PopupMenu2, cmd::acCustomizeActionBars);
    addMainCommand(PopupMenu2, cmd::acSave);
    PopupMenu2->addAction(QStringLiteral("Close"), this, ui::guarded(this, &TfrmGMBlockLogItems::Exit1Click));

    attachPopup(vornGrid1, PopupMenu1);
    attachPopup(upperPanel_, PopupMenu1);
    attachPopup(vornGrid2, PopupMenu2);
}

// Keeps the six queries this window uses in one list, so opening, closing and reconnecting all act
// on the same set. Four of them belong to the data module and two to the window.
QList<data::LiveQuery*> TfrmGMBlockLogItems::lists()
{
    return {&store_.IB_QBlockPSRHead, &store_.IB_QBlockPSR, &store_.IB_QWorkOrderLookup5, &store_.IB_QBlockLookup,
            &IB_QProjectLookup, &IB_QDestination};
}

void TfrmGMBlockLogItems::FormCreate()
{
    for (data::LiveQuery* q : lists())
        q->open();
    // After a reconnect the same queries are followed and FormActivate runs again, so Submit
    // matches the reloaded slip.
    core::followReconnects(this, {lists(), [this] { FormActivate(); }});
    keepPanelWidth(splitter_, panel_, core::Panel13PSRWidth, 418);
    setColumnWidths(*vornGrid1, {{"BPSRHEADIND", 45}, {"TMOVEMENTS", 45}});
    setColumnWidths(*vornGrid2, {{"BLOCKNO", 90}, {"BFROM", 170}});
    Filteronactive1->setChecked(core::PSFilterActive);
    store_.SetPSActiveFilter();
    LoadPlacement();
    // Sets Submit's state for the current slip once the lists are open.
    FormActivate();
}

void TfrmGMBlockLogItems::FormClose()
{
    for (data::LiveQuery* q : lists())
        q->close();
}

// The function-try-block sends any exception from the base handler or from FormActivate to
// handlerFailed, so it does not leave the event handler.
void TfrmGMBlockLogItems::changeEvent(QEvent* event)
try {
    ToolWindow::changeEvent(event);
    // Only gaining activation counts; losing it sends ActivationChange too.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
} catch (...) {
    ui::handlerFailed(this, event);
}

void TfrmGMBlockLogItems::FormActivate()
{
    const data::LiveQuery& slips = store_.IB_QBlockPSRHead;
    // Submit is disabled only for a complete slip. With no open list or no current row it stays
    // enabled, and a press then ends as Cancelled.
    const bool complete = slips.isOpen() && slips.currentRow() >= 0 && slips.flag(QStringLiteral("BPSRHEADSTATUS"));
    BitBtn1->setEnabled(!complete);
}

void TfrmGMBlockLogItems::Exit1Click()
{
    close();
}

void TfrmGMBlockLogItems::ToggleActive2Click()
{
    // Only while the slip list has the focus.
    if (focusWidget() != vornGrid1)
        return;
    data::LiveQuery& slips = store_.IB_QBlockPSRHead;
    if (slips.currentRow() < 0)
        return;
    // The active flag is flipped in one edit and post through the slip list, not through the
    // window's transaction. The blue marker in the slip list follows it.
    slips.edit();
    slips.setFlag(QStringLiteral("BLOCKPSRHEADACTIVE"), !slips.flag(QStringLiteral("BLOCKPSRHEADACTIVE")));
    slips.post();
}

void TfrmGMBlockLogItems::NewPickingSlip1Click()
{
    // Inserts and posts a blank slip at once, with no field set here. Its title, date, project and
    // destination are filled in afterwards on the form.
    store_.IB_QBlockPSRHead.insert();
    store_.IB_QBlockPSRHead.post();
}

void TfrmGMBlockLogItems::Refresh2Click()
{
    // Refresh is the main window's save command rather than a requery of this window's lists.
    MainHooks::ofMainWindow().BtnSaveAsClick();
}

void TfrmGMBlockLogItems::Filteronactive1Click()
{
    // Flips the shared global first and then sets the check mark from it. This keeps the mark and
    // the filter in step, even though the checkable action has already toggled itself.
    core::PSFilterActive = !core::PSFilterActive;
    Filteronactive1->setChecked(core::PSFilterActive);
    store_.SetPSActiveFilter();
}

void TfrmGMBlockLogItems::PrintPickingSlip1Click()
{
    // Without a current slip nothing is printed. Otherwise the slip's key is passed to the printer
    // with the data module's transaction.
    if (store_.IB_QBlockPSRHead.currentRow() < 0)
        return;
    core::sheetPrinter().printPickingSlip(store_.IB_Transaction1,
                                          store_.IB_QBlockPSRHead.value(QStringLiteral("BPSRHEADIND")), this);
}

void TfrmGMBlockLogItems::BitBtn1Click()
{
    // The outcome is not used here. FormActivate then reads the current slip's flags again, so a
    // completion that just committed disables Submit.
    submitCurrentSlip(store_.IB_QBlockPSRHead, *IB_Transaction1, MainHooks::ofMainWindow());
    FormActivate();
}

}  // namespace quarvo::production
