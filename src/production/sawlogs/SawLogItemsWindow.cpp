/*
 * Shared frame of the two saw-log windows; everything that tells them apart comes from the
 * SawLogWindowSetup: data sources, open and close orders, key and copy columns, titles, the total
 * and the message receiver. The constructor builds the layout, pop-up menus, line-grid key
 * handling and the message-bus subscription. FormCreate, which is protected and not called here,
 * then colours the grids, opens the lists and restores width and placement. Later activations
 * retry lists that failed to open. Enter in the line grid stores the line and rereads both lists
 * while staying on the same line. Subclasses supply BitBtn1Click and activated, can add controls
 * into the upper and lower layouts, and use bindUseable, paintList and context.
 */
#include "production/sawlogs/SawLogItemsWindow.h"

#include "core/mainwindow/CommandIds.h"
#include "core/datamodule/TdmImages.h"
#include "core/datamodule/TdmLocalStore.h"
#include "core/mainwindow/WindowLists.h"
#include "core/settings/Settings.h"
#include "platform/data/ControlsOff.h"
#include "platform/data/DataSource.h"
#include "platform/data/LiveQuery.h"
#include "platform/dataui/CopyDown.h"
#include "platform/dataui/TvornGrid.h"
#include "platform/ui/Application.h"
#include "production/common/Boxes.h"
#include "platform/ui/GuardedSlot.h"
#include "platform/ui/HandlerFailure.h"

#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace quarvo::production {

namespace {

// Navy title text used by paintList for the list's column titles.
const QColor kTitleColor(0, 0, 128);

QLabel* unitLabel(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

}  // namespace

SawLogItemsWindow::SawLogItemsWindow(core::TdmLocalStore& store, SawLogWindowSetup setup, QWidget* owner)
    : ToolWindow(setup.caption, owner), dm(store), setup_(std::move(setup)), transaction_(store.IB_Connection1)
{
    resize(980, 620);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    splitter_ = new QSplitter(Qt::Horizontal, this);
    outer->addWidget(splitter_);

    vornGrid1 = new dataui::TvornGrid(splitter_);
    vornGrid1->setObjectName(QStringLiteral("vornGrid1"));
    vornGrid1->setDataSource(setup_.listSource);
    vornGrid1->setNoInsert(true);
    vornGrid1->setNoDelete(true);
    splitter_->addWidget(vornGrid1);

    rightPanel_ = new QWidget(splitter_);
    auto* right = new QVBoxLayout(rightPanel_);
    right->setContentsMargins(4, 0, 0, 0);
    splitter_->addWidget(rightPanel_);

    upperPanel = new QFrame(rightPanel_);
    upperPanel->setFrameShape(QFrame::StyledPanel);
    upper = new QGridLayout(upperPanel);
    right->addWidget(upperPanel);

    IB_Text5 = new DataReadout(setup_.listSource, setup_.numberColumn, upperPanel, 160);
    IB_Text5->setObjectName(QStringLiteral("IB_Text5"));
    QFont bold = IB_Text5->font();
    bold.setBold(true);
    IB_Text5->setFont(bold);
    upper->addWidget(IB_Text5, 0, 0, 1, 3);

    IB_Label1 = new QLabel(QStringLiteral("Useable"), upperPanel);
    upper->addWidget(IB_Label1, 1, 0);
    auto* useable = new QHBoxLayout;
    // Default usable-size columns; bindUseable can repoint them per window.
    IB_TextULength = new DataReadout(setup_.listSource, QStringLiteral("LENGTH"), upperPanel);
    IB_TextUWidth = new DataReadout(setup_.listSource, QStringLiteral("WIDTH"), upperPanel);
    IB_TextUHeight = new DataReadout(setup_.listSource, QStringLiteral("HEIGHT"), upperPanel);
    IB_TextUVolume = new DataReadout(setup_.listSource, QStringLiteral("VOLUME"), upperPanel);
    IB_TextUMass = new DataReadout(setup_.listSource, QStringLiteral("GROSSMASS"), upperPanel);
    // The row reads length, width, height, volume, then "m3", then mass, then "t".
    for (QWidget* w : {static_cast<QWidget*>(IB_TextULength), static_cast<QWidget*>(IB_TextUWidth),
                       static_cast<QWidget*>(IB_TextUHeight), static_cast<QWidget*>(IB_TextUVolume)})
        useable->addWidget(w);
    useable->addWidget(unitLabel(QStringLiteral("m3"), upperPanel));
    useable->addWidget(IB_TextUMass);
    useable->addWidget(unitLabel(QStringLiteral("t"), upperPanel));
    useable->addStretch();
    upper->addLayout(useable, 1, 1, 1, 3);

    auto* sawBox = new QGroupBox(upperPanel);
    auto* sawRow = new QHBoxLayout(sawBox);
    rgSawType = new QButtonGroup(this);
    // The buttons get ids 0 and 1. sawType returns the checked id, or -1 while neither is chosen.
    for (int i = 0; i < 2; ++i) {
        auto* radio = new QRadioButton(setup_.sawTitles[i], sawBox);
        rgSawType->addButton(radio, i);
        sawRow->addWidget(radio);
    }
    upper->addWidget(sawBox, 2, 0, 1, 4);

    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(new QLabel(setup_.totalTitle, rightPanel_));
    // Shows 0.000 until OnUmUpdateVolumeTotal writes the data module's total.
    StaticText2 = new QLabel(QStringLiteral("0.000"), rightPanel_);
    StaticText2->setObjectName(QStringLiteral("StaticText2"));
    StaticText2->setFont(bold);
    totalRow->addWidget(StaticText2);
    totalRow->addWidget(unitLabel(QStringLiteral("m3"), rightPanel_));
    totalRow->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("Submit"), rightPanel_);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    totalRow->addWidget(BitBtn1);
    right->addLayout(totalRow);

    // Left empty here; subclasses place their own controls between the total row and the log
    // lines.
    lower = new QVBoxLayout;
    right->addLayout(lower);

    linesBar_ = new QLabel(setup_.linesTitle, rightPanel_);
    linesBar_->setAutoFillBackground(true);
    linesBar_->setMargin(3);
    right->addWidget(linesBar_);
    vornGrid2 = new dataui::TvornGrid(rightPanel_);
    vornGrid2->setObjectName(QStringLiteral("vornGrid2"));
    vornGrid2->setDataSource(setup_.linesSource);
    right->addWidget(vornGrid2, 1);

    // Pop-up menus: the list and the upper panel; the log lines.
    listMenu = new QMenu(this);
    listMenu->addAction(QStringLiteral("Toggle Log Active"), this, ui::guarded([this] { ToggleActive2Click(); }));
    addMainCommand(listMenu, cmd::acOpenPreferences);
    addMainCommand(listMenu, cmd::acCustomizeActionBars);
    listMenu->addSeparator();
    addMainCommand(listMenu, cmd::acSave);
    listMenu->addAction(QStringLiteral("Close"), this, ui::guarded([this] { Exit1Click(); }));
    linesMenu = new QMenu(this);
    QAction* copyDown = linesMenu->addAction(QStringLiteral("Copy Down"), this, ui::guarded([this] { CopyDown1Click(); }));
    copyDown->setShortcut(QKeySequence(Qt::Key_F4));
    copyDown->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Unlike the list menu's actions, Copy Down is added to the line grid itself, so F4 fires only
    // while the focus is inside that grid.
    vornGrid2->addAction(copyDown);
    addMainCommand(linesMenu, cmd::acOpenPreferences);
    linesMenu->addSeparator();
    addMainCommand(linesMenu, cmd::acCustomizeActionBars);
    addMainCommand(linesMenu, cmd::acSave);
    linesMenu->addAction(QStringLiteral("Close"), this, ui::guarded([this] { Exit1Click(); }));
    // Both the list and the upper panel open the list menu at the click point, mapped from the
    // widget that was clicked.
    for (QWidget* w : {static_cast<QWidget*>(vornGrid1), static_cast<QWidget*>(upperPanel)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                ui::guarded([this, w](const QPoint& at) { listMenu->popup(w->mapToGlobal(at)); }));
    }
    vornGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    // The line grid's position is mapped from its viewport, so its menu opens under the cursor.
    connect(vornGrid2, &QWidget::customContextMenuRequested, this,
            ui::guarded([this](const QPoint& at) { linesMenu->popup(vornGrid2->viewport()->mapToGlobal(at)); }));

    // Enter in the log grid stores the line and reads the log again; entering it starts on
    // its first column.
    vornGrid2->OnKeyDown = [this](dataui::TvornGrid&, QKeyEvent& key) {
        // Other keys fall through to the grid. For Enter the handler returns true, so the grid
        // does not handle the key itself.
        if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
            return false;
        RefreshLogItems();
        return true;
    };
    vornGrid2->OnEnter = [](dataui::TvornGrid& grid) { grid.setCurrentDataColumn(0); };
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { BitBtn1Click(); }));

    core::UserMessageBus& bus = core::userMessages();
    // Messages other than the two handled here are ignored. The direct connection runs the handler
    // inside the bus's emit.
    auto handle = [this](core::UserMessage message) {
        if (message == core::UM_UPDATEVOLUMETOTAL)
            OnUmUpdateVolumeTotal();
        else if (message == core::UM_UPDATELOGITEMSTATE)
            OnUmUpdateLogItemState();
    };
    // Subscribes to only one of the bus's two signals, chosen by setup_.receiver, so each window
    // hears only its own messages.
    if (setup_.receiver == core::MessageReceiver::GangSawLogEntry)
        connect(&bus, &core::UserMessageBus::toGangSawLogEntry, this, handle, Qt::DirectConnection);
    else
        connect(&bus, &core::UserMessageBus::toBridgeSawLogEntry, this, handle, Qt::DirectConnection);
}

SawLogItemsWindow::~SawLogItemsWindow() = default;

void SawLogItemsWindow::FormCreate()
{
    const QColor color = core::colorFromSetting(core::Colors::Inventory);
    for (dataui::TvornGrid* grid : {vornGrid1, vornGrid2}) {
        grid->setFixedColor(color);
        grid->setCurrentRowColor(color);
        if (core::dmImages)
            grid->setTitleGlyphs(core::dmImages->ImageListProjectList);
    }
    QPalette palette = linesBar_->palette();
    palette.setColor(QPalette::Window, color);
    linesBar_->setPalette(palette);

    openLists();
    // After a reconnect reopens the openOrder queries, the callback recounts the current row's
    // lines, refreshes the total and reruns activated.
    core::followReconnects(this, {setup_.openOrder, [this] {
                                      countLines();
                                      OnUmUpdateVolumeTotal();
                                      activated();
                                  }});
    keepPanelWidth(splitter_, rightPanel_, *setup_.panelWidth, setup_.panelMinimum);
    // Seven empty values stand for the remembered line before any Copy Down.
    ItemRow = QVariantList(7);
    OnUmUpdateVolumeTotal();
    activated();
    LoadPlacement();
}

bool SawLogItemsWindow::openLists()
{
    // A list that cannot be read (a stored value its volume column cannot hold) is reported and
    // left closed; the window still opens, and the list reads again when another row is chosen.
    bool opened = false;
    // Queries that are already open are skipped, so a later call retries only the ones that
    // failed. For example, if the list opens but the lines throw, the result is true, countLines
    // runs, and the next activation tries only the lines.
    for (data::LiveQuery* q : setup_.openOrder) {
        if (q->isOpen())
            continue;
        try {
            q->open();
            opened = true;
        } catch (...) {
            ui::Application::handleException(std::current_exception());
        }
    }
    if (opened)
        countLines();
    return opened;
}

void SawLogItemsWindow::countLines()
{
    // The list opened before its lines: let the data module count the lines of the current row.
    data::LiveQuery& list = *setup_.listSource->dataset();
    // When no after-scroll handler is set, nothing is counted.
    if (list.afterScroll)
        list.afterScroll(list);
}

void SawLogItemsWindow::FormClose()
{
    // Closed in setup_.closeOrder, which the setup gives separately from openOrder.
    for (data::LiveQuery* q : setup_.closeOrder)
        q->close();
}

bool SawLogItemsWindow::event(QEvent* e)
try {
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return ToolWindow::event(e);
} catch (...) {
    ui::handlerFailed(this, e);
    return true;
}

int SawLogItemsWindow::sawType() const
{
    return rgSawType->checkedId();
}

void SawLogItemsWindow::FormActivate()
{
    // A list that could not be read when the window opened is read again here.
    if (openLists())
        OnUmUpdateVolumeTotal();
    activated();
}

void SawLogItemsWindow::OnUmUpdateVolumeTotal()
{
    // setup_.total points at the data module's running total, so the label shows whatever value it
    // holds at this moment.
    StaticText2->setText(volumeText(*setup_.total));
}

void SawLogItemsWindow::OnUmUpdateLogItemState()
{
    // A log item state message goes through the full activation path, including the retry of
    // unopened lists.
    FormActivate();
}

void SawLogItemsWindow::ToggleActive2Click()
{
    // Only while the list itself has the focus (a right click does not move it there).
    if (focusWidget() != vornGrid1)
        return;
    data::LiveQuery& list = *setup_.listSource->dataset();
    // With an empty list nothing is toggled. Otherwise LOGACTIVE is inverted and posted at once.
    if (list.currentRow() < 0)
        return;
    list.edit();
    list.setFlag(QStringLiteral("LOGACTIVE"), !list.flag(QStringLiteral("LOGACTIVE")));
    list.post();
}

void SawLogItemsWindow::CopyDown1Click()
{
    data::LiveQuery& lines = *setup_.linesSource->dataset();
    if (lines.currentRow() < 0)
        return;
    // The copied values are remembered in ItemRow before copyDown runs. The refresh then rereads
    // the log with the new line included.
    ItemRow = dataui::rowValues(lines, setup_.copyColumns);
    dataui::copyDown(lines, setup_.copyColumns, setup_.copyBlank);
    RefreshLogItems();
}

void SawLogItemsWindow::RefreshLogItems()
{
    data::LiveQuery& list = *setup_.listSource->dataset();
    data::LiveQuery& lines = *setup_.linesSource->dataset();
    // Pending line edits are posted first, so the rereads below do not discard them. The current
    // line's key is taken before the list changes.
    lines.postPending();
    const QVariant key = lines.currentRow() >= 0 ? lines.value(setup_.lineKey) : QVariant();
    list.invalidateSql();
    list.refresh();
    // The lines are reread under ControlsOff and moved back to the remembered line. With no
    // current line, the key is null and the grid stays wherever the refresh puts it.
    data::ControlsOff held(lines);
    lines.invalidateSql();
    lines.refresh();
    if (!key.isNull())
        lines.locate({setup_.lineKey}, {key});
    held.release();
    OnUmUpdateVolumeTotal();
}

void SawLogItemsWindow::Exit1Click()
{
    close();
}

void SawLogItemsWindow::bindUseable(const QStringList& columns)
{
    const QList<DataReadout*> readouts{IB_TextULength, IB_TextUWidth, IB_TextUHeight, IB_TextUVolume,
                                           IB_TextUMass};
    // Readouts and columns are paired by position up to the shorter list. Columns {"L", "W"}
    // rebind only length and width, and a readout already on its column is left untouched.
    for (int i = 0; i < readouts.size() && i < columns.size(); ++i)
        if (readouts[i]->dataField() != columns[i])
            readouts[i]->setDataField(columns[i]);
}

void SawLogItemsWindow::paintList(const QList<QPair<QString, int>>& titles, int markerColumn,
                                  const QList<RowMarker>& markers)
{
    vornGrid1->OnDrawTitle = [titles](dataui::TvornGrid& grid, QPainter& painter, int column, const QRect& cell) {
        // Grid column 1 takes titles[0], and columns outside 1 to titles.size() keep the default
        // title. An order item of 0 means no sort glyph is drawn.
        if (column < 1 || column > titles.size())
            return;
        const auto& [text, orderItem] = titles[column - 1];
        dataui::TvornGrid::drawTitleText(painter, cell, text, Qt::AlignLeft, kTitleColor);
        if (orderItem != 0)
            grid.drawSortGlyph(painter, cell, orderItem);
    };
    vornGrid1->OnDrawCell = [markerColumn, markers](dataui::TvornGrid& grid, QPainter& painter, int column, int row,
                                                    const QRect& cell, bool) {
        if (column != markerColumn)
            return;
        // Every marker whose test holds for the row is painted, in list order, but only in
        // markerColumn.
        for (const RowMarker& marker : markers)
            if (marker.on(grid, row))
                dataui::TvornGrid::paintStatusBar(painter, cell, marker.slot, marker.color);
    };
}

SawLogContext SawLogItemsWindow::context()
{
    // today() is evaluated now, so the context carries the date at the moment of submission, along
    // with the cutoff setting and the window's own transaction.
    return SawLogContext{dm, transaction_, hooks, today(), core::LogSubmitCutoff};
}

}  // namespace quarvo::production
