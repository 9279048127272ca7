/*
 * "Project Listing" window and the helpers behind its commands. The grids and detail editors bind
 * to the local store's project, work-order and officer-lookup sources, so edits go straight into
 * those shared datasets. showProjectList opens those datasets and then creates the single window
 * kept in frmProjectList. Closing the window deletes it, and its destructor clears that pointer.
 * The pop-up commands edit the current project row in place and post it.
 */
#include "production/projects/TfrmProjectList.h"

#include "core/mainwindow/CommandIds.h"
#include "core/datamodule/TdmImages.h"
#include "core/datamodule/TdmLocalStore.h"
#include "core/mainwindow/IMainWindow.h"
#include "core/settings/FormPlacement.h"
#include "core/settings/Settings.h"
#include "platform/dataui/TIB_CheckBox.h"
#include "platform/dataui/TIB_Edit.h"
#include "platform/dataui/TIB_LookupCombo.h"
#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TvornGrid.h"
#include "platform/ui/GuardedSlot.h"
#include "platform/ui/HandlerFailure.h"

#include <QAction>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSplitter>
#include <QVBoxLayout>

namespace quarvo::production {

// Set by showProjectList and cleared by the destructor; while it is non-null, showProjectList does
// nothing.
TfrmProjectList* frmProjectList = nullptr;

void newProject(core::TdmLocalStore& store, const std::function<void()>& saveEdits)
{
    // Each append is posted before the next dataset is touched, so the project row is stored
    // before its work-order row is begun. An empty saveEdits skips the save.
    store.IB_QProject.append();
    store.IB_QProject.post();
    store.IB_QWorkOrders.append();
    store.IB_QWorkOrders.post();
    if (saveEdits)
        saveEdits();
}

QList<std::pair<int, QColor>> projectMarkers(const QString& active, const QString& groupType, const QString& type,
                                             const QString& program)
{
    // Flags must equal "Y" exactly; empty text or "y" counts as not set. For example, active "Y",
    // group "N", type "" and program "Y" give slot 1 blue, slot 3 maroon and slot 4 green.
    const QLatin1String yes("Y");
    QList<std::pair<int, QColor>> markers;
    if (active == yes)
        markers.append({1, QColor(Qt::blue)});
    if (groupType == yes)
        markers.append({2, QColor(Qt::red)});
    if (type != yes)
        markers.append({3, QColor(0x80, 0x00, 0x00)});
    if (program == yes)
        markers.append({4, QColor(0x00, 0x80, 0x00)});
    return markers;
}

namespace {

const QColor kNavy(0x00, 0x00, 0x80);

// Bold navy titles; the ordering glyph at the right of each title the list can be ordered by,
// "#" right-aligned without one.
void boldNavyTitles(dataui::TvornGrid* grid)
{
    if (core::dmImages)
        grid->setTitleGlyphs(core::dmImages->ImageListProjectList);
    grid->OnDrawTitle = [](dataui::TvornGrid& g, QPainter& painter, int column, const QRect& cell) {
        // The model column is one less than the grid column handed to the painter, both here and
        // for the order number below.
        const QString text = g.model()->headerData(column - 1, Qt::Horizontal).toString();
        const bool count = text == QLatin1String("#");
        // The "#" title is right-aligned and never gets a sort glyph; an order number of 0 means
        // the column is not in the ordering.
        dataui::TvornGrid::drawTitleText(painter, cell, text, count ? Qt::AlignRight : Qt::AlignLeft, kNavy);
        const int orderItem = g.liveModel()->orderItemNumber(column - 1);
        if (!count && orderItem != 0)
            g.drawSortGlyph(painter, cell, orderItem);
    };
}

}  // namespace

TfrmProjectList::TfrmProjectList(core::TdmLocalStore& store, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint), store_(store)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmProjectList"));
    setWindowTitle(QStringLiteral("Project Listing"));
    // One colour is used for both grids and the "Work Orders:" strip.
    const QColor admin = core::colorFromSetting(core::Colors::Administration);

    vornGrid1 = new dataui::TvornGrid(this);
    vornGrid1->setObjectName(QStringLiteral("vornGrid1"));
    vornGrid1->setDataSource(&store.dsQProject);
    vornGrid1->setNoInsert(true);
    // The last column does not stretch; PROJNAME takes up the spare width instead.
    vornGrid1->horizontalHeader()->setStretchLastSection(false);
    vornGrid1->setStretchColumn(QStringLiteral("PROJNAME"));
    vornGrid2 = new dataui::TvornGrid(this);
    vornGrid2->setObjectName(QStringLiteral("vornGrid2"));
    vornGrid2->setDataSource(&store.dsQWorkOrders);
    vornGrid2->setStretchColumn(QStringLiteral("WODESC"));
    for (dataui::TvornGrid* grid : {vornGrid1, vornGrid2}) {
        grid->setFixedColor(admin);
        grid->setCurrentRowColor(admin);
        boldNavyTitles(grid);
    }
    vornGrid1->OnDrawCell = [](dataui::TvornGrid& grid, QPainter& painter, int column, int row, const QRect& cell,
                               bool) {
        // Markers are painted only in the Name column, from the row's four flag columns, through
        // projectMarkers.
        if (grid.model()->headerData(column - 1, Qt::Horizontal).toString() != QLatin1String("Name"))
            return;
        const auto text = [&](const char* name) { return grid.rowValue(row, QString::fromLatin1(name)).toString(); };
        for (const auto& [slot, colour] :
             projectMarkers(text("PROJECTACTIVE"), text("PROJGROUPTYPE"), text("PROJTYPE"), text("PROJPROG")))
            dataui::TvornGrid::paintStatusBar(painter, cell, slot, colour);
    };

    auto* details = new QWidget(this);
    auto* form = new QFormLayout(details);
    auto* hostOrder = new dataui::TIB_Edit(details);
    hostOrder->setObjectName(QStringLiteral("PROJ2010WONO"));
    hostOrder->setDataSource(&store.dsQProject);
    hostOrder->setDataField(QStringLiteral("PROJ2010WONO"));
    form->addRow(QStringLiteral("Host Work Order Number:"), hostOrder);
    auto* program = new dataui::TIB_CheckBox(details);
    program->setObjectName(QStringLiteral("PROJPROG"));
    program->setText(QStringLiteral("Use Program Stone"));
    program->setDataSource(&store.dsQProject);
    program->setDataField(QStringLiteral("PROJPROG"));
    form->addRow(QString(), program);
    auto* description = new dataui::TIB_Memo(details);
    description->setObjectName(QStringLiteral("PROJDESC"));
    description->setDataSource(&store.dsQProject);
    description->setDataField(QStringLiteral("PROJDESC"));
    description->setMaximumHeight(90);
    form->addRow(QStringLiteral("Project Description:"), description);
    auto* officer = new dataui::TIB_LookupCombo(details);
    officer->setObjectName(QStringLiteral("IB_LookupCombo1"));
    officer->setDataSource(&store.dsQProjOffsLookup);
    officer->setDisplayField(QStringLiteral("OFFNAME"));
    form->addRow(QStringLiteral("Project Officer:"), officer);
    auto* strip = new QLabel(QStringLiteral("Work Orders:"), details);
    // Without autoFillBackground the label would not paint the Window colour from its palette.
    strip->setAutoFillBackground(true);
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, admin);
    strip->setPalette(palette);
    auto* right = new QWidget(this);
    auto* detailLayout = new QVBoxLayout(right);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->addWidget(details);
    detailLayout->addWidget(strip);
    detailLayout->addWidget(vornGrid2, 1);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(vornGrid1);
    split->addWidget(right);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    // These are the starting sizes; the placement loaded at the end of the constructor may replace
    // them.
    split->setSizes({340, 420});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);

    // Pop-up menu of the project list, with the main window's own actions.
    popup = new QMenu(this);
    popup->addAction(QStringLiteral("Toggle Active/Inactive"), this, ui::guarded([this] { ToggleActive2Click(); }));
    // A login whose projects take no new rows gets no "New Project".
    popup->addAction(QStringLiteral("New Project"), this, ui::guarded([this] { NewProject1Click(); }))
        ->setEnabled(store.IB_QProject.canInsert() && !store.IB_QProject.insertSql().trimmed().isEmpty());
    // Shared actions are looked up by object name on the main window; a name that is not found is
    // skipped, and with no main window none is added.
    if (core::Main)
        for (const char* name : {cmd::acOpenPreferences, cmd::acCustomizeActionBars, cmd::acSave})
            if (auto* shared = core::Main->mainWidget()->findChild<QAction*>(QString::fromLatin1(name)))
                popup->addAction(shared);
    // Closing through QWidget::close goes through closeEvent, so the placement is saved.
    popup->addAction(QStringLiteral("Close"), this, &QWidget::close);
    vornGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vornGrid1, &QWidget::customContextMenuRequested, this,
            ui::guarded([this](const QPoint& at) { popup->popup(vornGrid1->viewport()->mapToGlobal(at)); }));

    resize(760, 460);
    // The default size is set first so that a stored placement overrides it.
    core::LoadFormPlacement(*this);
}

TfrmProjectList::~TfrmProjectList()
{
    // The pointer is cleared only if it still names this window, so it never drops a different
    // live instance.
    if (frmProjectList == this)
        frmProjectList = nullptr;
}

void TfrmProjectList::ToggleActive2Click()
{
    if (focusWidget() != vornGrid1)
        return;
    data::LiveQuery& projects = store_.IB_QProject;
    // A closed dataset or no current row leaves everything unchanged.
    if (!projects.isOpen() || projects.currentRow() < 0)
        return;
    projects.edit();
    // Any value other than "Y", including null, becomes "Y"; "Y" becomes "N". The row is posted at
    // once.
    projects.setValue(QStringLiteral("PROJECTACTIVE"),
                      projects.value(QStringLiteral("PROJECTACTIVE")).toString() == QLatin1String("Y")
                          ? QStringLiteral("N")
                          : QStringLiteral("Y"));
    projects.post();
}

void TfrmProjectList::NewProject1Click()
{
    newProject(store_, [] {
        if (core::Main)
            core::Main->BtnSaveAsClick();
    });
    // After the new rows are posted, the project grid takes the focus at its first data column.
    vornGrid1->setCurrentDataColumn(0);
    vornGrid1->setFocus();
}

void TfrmProjectList::closeEvent(QCloseEvent* event)
try {
    core::SaveFormPlacement(*this);
    QWidget::closeEvent(event);
} catch (...) {
    ui::handlerFailed(this, event);
}

void showProjectList(core::TdmLocalStore& store, QWidget* owner)
{
    if (!frmProjectList) {
        // Closed datasets are opened before the window is built, so the grids bind to open data. A
        // call while the window exists neither opens datasets nor raises the window.
        for (data::LiveQuery* query : {&store.IB_QProject, &store.IB_QWorkOrders, &store.IB_QProjOffsLookup})
            if (!query->isOpen())
                query->open();
        frmProjectList = new TfrmProjectList(store, owner);
        frmProjectList->show();
    }
}

}  // namespace quarvo::production
