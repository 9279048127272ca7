/*
 * Builds and runs the saw request window: the list of requests on the left and, on the right, the
 * current request's fields above the grid of its lines, all bound to the store's request and item
 * data sources. The constructor lays out the widgets, installs the grid's paint and enter
 * callbacks, builds the pop-up menus and then calls FormCreate, which opens the live queries and
 * restores the last request. Every edit goes through those shared queries, so FormClose saves
 * through the main window before it closes them. New requests come only from the wizard dialog.
 */
#include "production/requests/TfrmSawRequest.h"

#include "core/mainwindow/CommandIds.h"
#include "core/datamodule/TdmImages.h"
#include "core/datamodule/TdmLocalStore.h"
#include "core/mainwindow/WindowLists.h"
#include "core/settings/Settings.h"
#include "platform/data/ControlsOff.h"
#include "platform/dataui/TIB_CheckBox.h"
#include "platform/dataui/TIB_Edit.h"
#include "platform/dataui/TvornGrid.h"
#include "production/common/MainHooks.h"
#include "production/panels/PanelControls.h"
#include "production/requests/SawRequestCommands.h"
#include "production/requests/TdlgRequestWiz.h"
#include "core/sheets/SheetPrinter.h"
#include "platform/ui/GuardedSlot.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace quarvo::production {

namespace {

// Bold caption in a marker colour, so the legend beside the saw radio group matches the bars that
// OnDrawCell paints in the list.
QLabel* legend(const QString& text, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

}  // namespace

TfrmSawRequest::TfrmSawRequest(core::TdmLocalStore& store, QWidget* owner)
    : ToolWindow(QStringLiteral("Gang/Wire Saw Request"), owner), store_(store)
{
    setObjectName(QStringLiteral("frmSawRequest"));
    resize(900, 520);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    splitter_ = new QSplitter(Qt::Horizontal, this);
    outer->addWidget(splitter_);

    vornGrid1 = new dataui::TvornGrid(splitter_);
    vornGrid1->setObjectName(QStringLiteral("vornGrid1"));
    vornGrid1->setDataSource(&store_.dsQGSRequest);
    // The request list neither inserts nor deletes rows; new requests are made through
    // NewRequest1Click's wizard.
    vornGrid1->setNoInsert(true);
    vornGrid1->setNoDelete(true);
    vornGrid1->setStretchColumn(QStringLiteral("JOBNAME"));

    panel_ = new QWidget(splitter_);
    auto* right = new QVBoxLayout(panel_);
    right->setContentsMargins(4, 0, 0, 0);
    auto* head = new QWidget(panel_);
    auto* form = new QGridLayout(head);
    form->setContentsMargins(0, 0, 0, 0);
    IB_Text5 = new DataText(&store_.dsQGSRequest, QStringLiteral("GSREQIND"), head);
    IB_Edit2 = new dataui::TIB_Edit(head);
    IB_Edit2->setDataSource(&store_.dsQGSRequest);
    IB_Edit2->setDataField(QStringLiteral("JOBNAME"));
    BitBtn1 = new QPushButton(QStringLiteral("New Request"), head);
    IB_Text1 = new DataText(&store_.dsQGSRequest, QStringLiteral("LUPROJECT"), head);
    IB_Text2 = new DataText(&store_.dsQGSRequest, QStringLiteral("LUWORKORDER"), head);
    IB_Text3 = new DataText(&store_.dsQGSRequest, QStringLiteral("LUSCHEDULE"), head);
    IB_CheckBox1 = new dataui::TIB_CheckBox(head);
    IB_CheckBox1->setText(QStringLiteral("Complete"));
    IB_CheckBox1->setDataSource(&store_.dsQGSRequest);
    IB_CheckBox1->setDataField(QStringLiteral("STATUS"));
    // The buttons store 1 and 2 in GSWS. These are the same values OnDrawCell maps to maroon (1)
    // and teal (2).
    IB_RadioGroup1 = new DataRadioGroup(QString(), {QStringLiteral("Gang Saw"), QStringLiteral("Wire Saw")}, {1, 2}, head);
    IB_RadioGroup1->setDataSource(&store_.dsQGSRequest, QStringLiteral("GSWS"));

    form->addWidget(IB_Text5, 0, 0);
    form->addWidget(new QLabel(QStringLiteral("Title:"), head), 0, 1);
    form->addWidget(IB_Edit2, 0, 2);
    form->addWidget(BitBtn1, 0, 3);
    form->addWidget(new QLabel(QStringLiteral("Project:"), head), 1, 1);
    form->addWidget(IB_Text1, 1, 2, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("Work Order:"), head), 2, 1);
    form->addWidget(IB_Text2, 2, 2, 1, 2);
    auto* IB_Label3 = new QLabel(QStringLiteral("Schedule:"), head);
    form->addWidget(IB_Label3, 3, 1);
    form->addWidget(IB_Text3, 3, 2, 1, 2);
    auto* sawRow = new QHBoxLayout;
    sawRow->addWidget(IB_CheckBox1);
    sawRow->addWidget(IB_RadioGroup1);
    sawRow->addWidget(legend(QStringLiteral("Gang Saw"), kMarkerMaroon, head));
    sawRow->addWidget(legend(QStringLiteral("Wire Saw"), kMarkerTeal, head));
    sawRow->addStretch(1);
    form->addLayout(sawRow, 4, 1, 1, 3);
    form->setColumnStretch(2, 1);
    right->addWidget(head);
    // Kept so buildMenus can attach the request pop-up to the upper panel as well as to the list.
    upperPanel_ = head;

    QLabel* bar = captionBar(QStringLiteral("Items Requested:"), panel_);
    right->addWidget(bar);
    vornGrid2 = new dataui::TvornGrid(panel_);
    vornGrid2->setObjectName(QStringLiteral("vornGrid2"));
    vornGrid2->setDataSource(&store_.dsQRequestitems);
    vornGrid2->setLookupEditor(QStringLiteral("LUSTONEDESC"), &store_.IB_QStoneDescLookup2);
    vornGrid2->setLookupEditor(QStringLiteral("ISSTO"), &store_.IB_QIssueto);
    vornGrid2->setLookupEditor(QStringLiteral("CUTDIR"), &store_.IB_QCutDir);
    vornGrid2->setStretchColumn(QStringLiteral("LUSTONEDESC"));
    right->addWidget(vornGrid2, 1);

    applyAreaColor(core::Colors::Schedules, {vornGrid1, vornGrid2}, {bar});
    // The image module may not exist; without it the list simply has no title glyphs.
    if (core::dmImages) {
        vornGrid1->setTitleGlyphs(core::dmImages->ImageListProjectList);
    }

    // "No" belongs to the second title order (by number), "Title" to the first (by title).
    vornGrid1->OnDrawTitle = [](dataui::TvornGrid& grid, QPainter& painter, int column, const QRect& cell) {
        if (column == 1)
            drawNavyTitle(grid, painter, cell, QStringLiteral("No"), 2);
        else if (column == 2)
            drawNavyTitle(grid, painter, cell, QStringLiteral("Title"), 1);
    };
    // Only the title column gets markers: slot 1 for active, slot 2 for complete, slot 3 for the
    // saw. For example, GSREQUESTACTIVE "Y", STATUS "N" and GSWS 2 give a blue bar in slot 1,
    // nothing in slot 2 and a teal bar in slot 3. A flag counts as set only when it is exactly
    // "Y".
    vornGrid1->OnDrawCell = [](dataui::TvornGrid& grid, QPainter& painter, int column, int row, const QRect& cell,
                               bool) {
        if (column != 2)
            return;
        const auto on = [&](const char* name) {
            return grid.rowValue(row, QLatin1String(name)).toString() == QLatin1String("Y");
        };
        if (on("GSREQUESTACTIVE"))
            dataui::TvornGrid::paintStatusBar(painter, cell, 1, kMarkerBlue);
        if (on("STATUS"))
            dataui::TvornGrid::paintStatusBar(painter, cell, 2, kMarkerRed);
        const int saw = grid.rowValue(row, QStringLiteral("GSWS")).toInt();
        if (saw == 1)
            dataui::TvornGrid::paintStatusBar(painter, cell, 3, kMarkerMaroon);
        else if (saw == 2)
            dataui::TvornGrid::paintStatusBar(painter, cell, 3, kMarkerTeal);
    };
    // Both grids share one enter handler; it acts only when the line grid is entered.
    vornGrid1->OnEnter = [this](dataui::TvornGrid& g) { vornGrid2Enter(g); };
    vornGrid2->OnEnter = [this](dataui::TvornGrid& g) { vornGrid2Enter(g); };

    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded(this, &TfrmSawRequest::NewRequest1Click));
    // The menus need the grids and upperPanel_ to exist already. FormCreate runs last so that the
    // queries open with their controls already bound.
    buildMenus();
    FormCreate();
}

TfrmSawRequest::~TfrmSawRequest() = default;

void TfrmSawRequest::buildMenus()
{
    // Appends the items both pop-ups share, so the two menus differ only in their first item.
    const auto common = [this](QMenu* menu) {
        addMainCommand(menu, cmd::acOpenPreferences);
        menu->addAction(QStringLiteral("Print Request Form"), this, ui::guarded(this, &TfrmSawRequest::Print1Click));
        menu->addAction(QStringLiteral("New Request"), this, ui::guarded(this, &TfrmSawRequest::NewRequest1Click));
        menu->addSeparator();
        addMainCommand(menu, cmd::acCustomizeActionBars);
        addMainCommand(menu, cmd::acSave);
        menu->addAction(QStringLiteral("Close"), this, ui::guarded(this, &TfrmSawRequest::Exit1Click));
    };
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(QStringLiteral("Toggle Active/Inactive"), this, ui::guarded(this, &TfrmSawRequest::ToggleActive2Click));
    common(PopupMenu1);
    PopupMenu2 = new QMenu(this);
    // F4 works from anywhere inside this window, not only while the menu is open, because the
    // action is also added to the window with a widget-with-children context.
    QAction* copyDown = PopupMenu2->addAction(QStringLiteral("Copy Down"), this, ui::guarded(this, &TfrmSawRequest::CopyDown1Click));
    copyDown->setShortcut(Qt::Key_F4);
    copyDown->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(copyDown);
    common(PopupMenu2);

    attachPopup(vornGrid1, PopupMenu1);
    attachPopup(upperPanel_, PopupMenu1);
    attachPopup(vornGrid2, PopupMenu2);
}

QList<data::LiveQuery*> TfrmSawRequest::lists()
{
    // This order is the opening order in FormCreate: requests, then their items, then the three
    // lookups. It is also the set that followReconnects reopens.
    return {&store_.IB_QGSRequest, &store_.IB_QGSRequestItems, &store_.IB_QStoneDescLookup2, &store_.IB_QIssueto,
            &store_.IB_QCutDir};
}

void TfrmSawRequest::FormCreate()
{
    for (data::LiveQuery* q : lists())
        q->open();
    core::followReconnects(this, {lists(), {}});
    // Back to the request that was current when the list was last closed.
    {
        // The bookmark jump happens while ControlsOff holds the request query, which is released
        // once the row is reached. An empty bookmark leaves the query on whatever row opening left
        // it.
        data::ControlsOff held(store_.IB_QGSRequest);
        if (!core::QRequestBM.isEmpty())
            store_.IB_QGSRequest.gotoBookmark(core::QRequestBM);
        held.release();
    }
    // The right panel keeps the width stored in Panel13ReqWidth, and never less than 200.
    keepPanelWidth(splitter_, panel_, core::Panel13ReqWidth, 200);
    setColumnWidths(*vornGrid1, {{"GSREQIND", 40}});
    setColumnWidths(*vornGrid2, {{"LUSTONEDESC", 140}, {"NOOFSLABS", 40}, {"THICKNESS", 65}, {"ISSTO", 100},
                                 {"DATE", 75}, {"CUTDIR", 90}});
    // Starts empty, so no earlier row exists before the first Copy Down.
    RequestRow.clear();
    LoadPlacement();
}

void TfrmSawRequest::FormClose()
{
    // Saves before closing, because the edits live in the queries being closed. The lookups and
    // items close before the requests they belong to.
    MainHooks::ofMainWindow().BtnSaveAsClick();
    store_.IB_QStoneDescLookup2.close();
    store_.IB_QIssueto.close();
    store_.IB_QCutDir.close();
    store_.IB_QGSRequestItems.close();
    store_.IB_QGSRequest.close();
}

void TfrmSawRequest::Exit1Click()
{
    close();
}

void TfrmSawRequest::ToggleActive2Click()
{
    // Only while the request list has the focus.
    if (focusWidget() != vornGrid1)
        return;
    // The focus check matters because the same menu also appears on the upper panel.
    toggleRequestActive(store_.IB_QGSRequest);
}

void TfrmSawRequest::CopyDown1Click()
{
    copyDownRequestLine(store_.IB_QGSRequestItems, RequestRow);
}

void TfrmSawRequest::NewRequest1Click()
{
    // Only one wizard at a time; a second click while one exists does nothing.
    if (TdlgRequestWiz::instance())
        return;
    auto* wizard = new TdlgRequestWiz(store_, this);
    // The title is prefilled from the currently selected schedule's JSTITLE.
    wizard->RequestTitleEdit->setText(store_.IB_QJSchedule.value(QStringLiteral("JSTITLE")).toString());
    if (wizard->exec() == QDialog::Accepted)
        MainHooks::ofMainWindow().BtnSaveAsClick();
}

void TfrmSawRequest::Print1Click()
{
    // With no current request (row -1) there is nothing to print. Otherwise the form is printed
    // for the request's GSREQIND within IB_Transaction1.
    if (store_.IB_QGSRequest.currentRow() < 0)
        return;
    core::sheetPrinter().printSawRequestForm(store_.IB_Transaction1,
                                             store_.IB_QGSRequest.value(QStringLiteral("GSREQIND")), this);
}

void TfrmSawRequest::vornGrid2Enter(dataui::TvornGrid& grid)
{
    // Entering the line grid starts at its second column. The request list keeps the focus
    // when it is entered, so that its commands can act on it.
    if (&grid == vornGrid2)
        vornGrid2->setCurrentDataColumn(1);
}

}  // namespace quarvo::production
