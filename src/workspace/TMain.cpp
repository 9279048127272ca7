/*
 * Builds and runs the main window's life cycle, its saving and its status bar. The WidgetsOnly
 * constructor makes widgets, commands and message hookups. start() registers the window as
 * core::Main, installs sheet printing, follows reconnects, then runs FormCreate. FormCreate
 * restores bar layouts, loads settings through the Environment, sets autosave, shows the
 * preferences when there is no connection, and opens the starting area under role gating. The
 * autosave tick, Save, Exit and the close box all save through the default transaction, using the
 * status writer and row placers made here. The exiting_ flag tells closeEvent that Exit has
 * already saved, so closing asks nothing more.
 */
#include "workspace/TMain.h"

#include "core/mainwindow/CommandIds.h"
#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/events/UserMessages.h"
#include "core/mainwindow/WindowLists.h"
#include "core/settings/Settings.h"
#include "core/startup/Folders.h"
#include "core/startup/StopNote.h"
#include "platform/data/LiveQuery.h"
#include "platform/dataui/TvornGrid.h"
#include "reports/sheets/SheetPrinting.h"
#include "workspace/CommandGating.h"
#include "workspace/CommandTable.h"
#include "workspace/ClosingEdits.h"
#include "workspace/RowPlaces.h"
#include "workspace/SaveEdits.h"
#include "workspace/editing/EditingHookup.h"
#include "workspace/gridkeys/GridKeys.h"
#include "workspace/painting/GridPainting.h"
#include "platform/ui/Application.h"
#include "platform/ui/HandlerFailure.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>

namespace quarvo::workspace {

TMain::Environment TMain::programEnvironment()
{
    // A test environment may leave either function empty, because FormCreate and FormClose call
    // them only when they are set.
    return {[] { core::LoadSettings(); }, [] { core::SaveSettings(); }};
}

TMain::TMain(core::TdmLocalStore& store, Environment environment, QWidget* parent)
    : TMain(store, WidgetsOnly{}, std::move(environment), parent)
{
    // Builds through the WidgetsOnly constructor and then starts at once. A caller that needs the
    // widgets before the connection exists uses that constructor and calls start() itself.
    start();
}

TMain::TMain(core::TdmLocalStore& store, WidgetsOnly, Environment environment, QWidget* parent)
    : QMainWindow(parent), store_(store), environment_(std::move(environment))
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Ombrevale - Quarvo"));
    // The timer's parent is the window, so Qt deletes the timer along with it.
    TransactionTimer = new QTimer(this);
    TransactionTimer->setObjectName(QStringLiteral("TransactionTimer"));
    runAutoSaveTicks(*TransactionTimer, [this] {
        // A value refused earlier is not shown again unasked: the status bar says why nothing
        // was saved.
        QString note;
        // Passing the note pointer makes a refused value show in the status bar, not in a box. A
        // failed save that leaves the note empty shows nothing here.
        if (!saveAllEdits(&note) && !note.isEmpty())
            statusBar()->showMessage(note);
    });
    createCommands();
    connectCommands();
    buildStatusBar();
    buildAreas();
    buildPopupMenus();
    installGridPainting(*this);
    installGridKeys(*this, editing::recalcEnterCommands(store_));
    // Starts from the designed layouts. FormCreate replaces them with the saved ones when that
    // file can be read.
    layouts_ = designedBarLayouts();
    // The preferences announce changed colours by message.
    connect(&core::userMessages(), &core::UserMessageBus::toMainWindow, this,
            [this](core::UserMessage message) {
                if (message == core::UM_UPDATECOLORS)
                    SetColors();
            },
            Qt::DirectConnection);
    connectFilterCommands();
    connectStatusCommands();
    connectAuditCommands();
    editing::connectEditingCommands(*this, store_);
    connectTotalsMessages();
}

void TMain::start()
{
    // The destructor clears this pointer only while it still points at this window.
    core::Main = this;
    // The production windows print their shop-floor sheets through the reports subsystem.
    reports::installSheetPrinter();
    // Set up before FormCreate, so a connection made in the preferences that FormCreate may open
    // is already followed.
    followReconnects();
    FormCreate();
}

TMain::~TMain()
{
    // Clears the connection's connect and disconnect hooks, so a later connect or disconnect does
    // not run them after the window is gone.
    store_.IB_Connection1.afterConnect = nullptr;
    store_.IB_Connection1.beforeDisconnect = nullptr;
    if (core::Main == this)
        core::Main = nullptr;
}

// ------------------------------------------------------------------------------- life cycle

void TMain::FormCreate()
{
    // 1. The bar layout of the last session, else the designed one.
    if (QFile::exists(layoutPath()))
        if (const auto saved = loadBarLayouts(layoutPath()))
            layouts_ = *saved;
    // Rebuilt only after the saved layouts have had their chance to replace the designed ones.
    rebuildBars();
    // 2. Dates are shown as dd.mm.yyyy throughout the program's own formats.
    // 3.
    if (environment_.loadSettings)
        environment_.loadSettings();
    // 4.
    configureAutoSave(*TransactionTimer, core::UseAutoSave, core::AutoSave);
    // 7. No connection at start: the preferences come first.
    if (!core::bConnectionOK)
        Preferences1Execute();
    // Still no connection: start-up ends the program rather than open anything on it.
    if (!store_.IB_Connection1.connected())
        return;
    // 9.
    SetColors();
    // 10., 11.
    const QString role = store_.roleName();
    const QString user = store_.IB_Connection1.param(QStringLiteral("USER NAME"));
    applyRoleGating(user, role);
    // The remembered panel changes only to a valid new start. If LastPanel is 3 and the role gives
    // 0, LastPanel becomes 0 and area 0 opens. If the result is -1, LastPanel stays 3 and no area
    // opens.
    const int start = startPanel(core::LastPanel, role);
    if (start != core::LastPanel && start >= 0)
        core::LastPanel = start;
    if (start >= 0)
        openArea(start);
    // 12.
    selectedSchedItems.clear();
    BMultiSelected = false;
    // Each of the three row buffers holds seven null values.
    EstimateRow = ByProdRow = ScheduleRow = QVariantList(7);
    // 13.
    core::ReportMonth = QDate::currentDate().month();
}

void TMain::FormShow()
{
    applyStoredColumnViews();
}

void TMain::FormActivate()
{
    // Runs on every activation, so layouts, gating and filter check marks changed while the window
    // was inactive are shown again on return.
    rebuildBars();
    applyRoleGating(store_.IB_Connection1.param(QStringLiteral("USER NAME")), store_.roleName());
    action(cmd::acFilter)->setChecked(core::FilterActive);
    action(cmd::acFilterWarehouse)->setChecked(core::FilterWarehouse);
    // Pop-up items are looked up by name, and a name with no item is skipped.
    for (const auto& [item, flag] : {std::pair{"FilteronProject1", core::FilterProject},
                                     std::pair{"FilteronStatus1", core::FilterStatus},
                                     std::pair{"FilteronPartial1", core::FilterPartialBlock}})
        if (QAction* check = popupItem(QString::fromLatin1(item)))
            check->setChecked(flag);
    cbBlockSearchMode->setChecked(core::BlockSearchMode);
    BitBtn3->setEnabled(core::BlockSearchMode);
}

void TMain::applyRoleGating(const QString& user, const QString& role)
{
    // Each gated name is tried in this order: a command, then a pop-up item, then the special
    // vornGrid19Delete, then any child widget with that object name. A name that matches none of
    // these is ignored.
    for (const QString& name : gatedCommandNames()) {
        const bool on = commandEnabled(name, user, role);
        if (QAction* command = actions_.value(name)) {
            command->setEnabled(on);
        } else if (QAction* item = popupItems_.value(name)) {
            // This one item is hidden when gated, not just greyed out.
            if (name == QLatin1String("MarkTagReceived1"))
                item->setVisible(on);
            else
                item->setEnabled(on);
        } else if (name == QLatin1String("vornGrid19Delete")) {
            // Gates only deleting from grid 19; the grid itself stays shown.
            vornGrid19->setNoDelete(!on);
        } else if (QWidget* control = findChild<QWidget*>(name)) {
            control->setVisible(on);
        }
    }
}

void TMain::acFileExitExecute()
{
    // Notes whether autosave was running, so an exit that is refused can restart it.
    const bool autoSaving = TransactionTimer->isActive();
    // Stopped so that no tick saves while the exit is in progress.
    TransactionTimer->stop();
    // What could not be saved stays, and so does the program, for it to be corrected or cancelled;
    // so does a window that cannot close.
    if (!saveAllEdits() || !closeOtherWindows(*this)) {
        if (autoSaving)
            TransactionTimer->start();
        return;
    }
    // The project list's bookmark is kept, cut to 255 characters, before the queries are closed.
    core::QProjectBM = store_.IB_QProject.bookmark().left(255);
    for (data::LiveQuery* query : {&store_.IB_QProject, &store_.IB_QItems, &store_.IB_QSlabs, &store_.IB_QBlocks,
                                   &store_.IB_QSearchStoneDesc, &store_.IB_QEstimates, &store_.IB_QJSchedule,
                                   &store_.IB_QBPSales, &store_.IB_QProducts, &store_.IB_QStockCodes})
        query->close();
    selectedSchedItems.clear();
    // Exit has saved: the close that follows asks nothing.
    exiting_ = true;
    // If closeEvent refuses the close, the flag is reset so that a later close asks again.
    if (!close())
        exiting_ = false;
}

void TMain::FormClose()
{
    // FormCreate reads this file back at the next creation.
    saveBarLayouts(layoutPath(), barLayouts());
    // Login and role are copied into the core settings just before they are saved.
    core::DBLogin = store_.IB_Connection1.param(QStringLiteral("USER NAME"));
    core::DBRole = store_.roleName();
    if (environment_.saveSettings)
        environment_.saveSettings();
}

bool TMain::event(QEvent* event)
try {
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    if (event->type() == QEvent::StatusTip) {
        // Hints go to the first status panel.
        hintPanel_->setText(static_cast<QStatusTipEvent*>(event)->tip());
        // Returning true here keeps QMainWindow from also showing the tip as the status message.
        return true;
    }
    return QMainWindow::event(event);
} catch (...) {
    ui::handlerFailed(this, event);
    return true;
}

void TMain::showEvent(QShowEvent* event)
try {
    QMainWindow::showEvent(event);
    // shown_ makes FormShow and this first activation run only once, however often the window is
    // shown.
    if (!shown_) {
        shown_ = true;
        FormShow();
        // The first showing counts as an activation even where no window manager activates
        // the window: the search button and the check marks must not wait for a click.
        FormActivate();
    }
} catch (...) {
    ui::handlerFailed(this, event);
}

void TMain::closeEvent(QCloseEvent* event)
try {
    // Closed by its close box or the window manager: edits not saved are not lost without a word.
    bool mayClose = true;
    // Skipped when Exit has already saved.
    if (!exiting_) {
        try {
            mayClose = mayCloseWithPendingEdits(store_.IB_Transaction1, statusWriter(), rowPlacer());
        } catch (...) {
            // If asking fails, the window stays open rather than dropping edits.
            mayClose = false;
            ui::Application::handleException(std::current_exception());
        }
    }
    if (!mayClose || !closeOtherWindows(*this)) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
    endWithTheLastWindow(*this);
} catch (...) {
    ui::handlerFailed(this, event);
}

void TMain::saveBeforeStop()
{
    // Stopped so that no autosave tick runs during the final save.
    TransactionTimer->stop();
    const QStringList notSaved = workspace::saveBeforeStop(store_.IB_Transaction1, rowPlacer(), rowsPlacer());
    // When everything was saved, no stop note is written.
    if (notSaved.isEmpty())
        return;
    // Told at the next start; the log has them too, should the note not be written.
    const QString note = core::stopNoteFile(core::applicationDataFolder(), store_.IB_Connection1);
    const bool kept = core::addToStopNote(note, store_.IB_Connection1, notSaved);
    qWarning().noquote() << core::stopNoteText(notSaved)
                         << (kept ? QStringLiteral("\n(kept in %1)").arg(note) : QStringLiteral("\n(the note could not be written)"));
}

// ------------------------------------------------------------------------ saving and status

void TMain::BtnSaveAsClick()
{
    saveAllEdits();
}

bool TMain::saveAllEdits(QString* quietNote)
{
    return saveEdits(store_.IB_Transaction1, statusWriter(), rowPlacer(), quietNote);
}

RowPlace TMain::rowPlacer()
{
    return [this](const data::LiveQuery& query) { return rowPlace(store_, query); };
}

CarriedRowPlace TMain::rowsPlacer()
{
    return [this](const data::LiveQuery& query, const QVariantList& row, bool newRow) {
        const QString place = rowPlace(store_, query, row, newRow);
        // When rowPlace cannot name the place, the window showing the query names it instead.
        return place.isEmpty() ? core::windowShowing(query) : place;
    };
}

std::function<void(const QString&)> TMain::statusWriter()
{
    return [this](const QString& text) {
        if (text.isEmpty())
            statusBar()->clearMessage();
        else
            statusBar()->showMessage(text);
        // Repainting at once lets each progress message appear during a long save that runs
        // without returning to the event loop.
        statusBar()->repaint();
    };
}

void TMain::acCancelUpdatesExecute()
{
    cancelUpdates(store_.IB_Transaction1);
}

void TMain::setAutoSave(bool on, int minutes)
{
    configureAutoSave(*TransactionTimer, on, minutes);
}

bool TMain::autoSaveActive() const
{
    return TransactionTimer->isActive();
}

void TMain::buildStatusBar()
{
    hintPanel_ = new QLabel(this);
    // The hint panel keeps a fixed 350 pixels; the progress bar sits after it, hidden until used.
    hintPanel_->setFixedWidth(350);
    markPanel_ = new QLabel(this);
    // At least its usual width, and as wide as its text: a server name is shown whole, not its last letters.
    markPanel_->setMinimumWidth(25);
    markPanel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MainProgBar = new QProgressBar(this);
    MainProgBar->setObjectName(QStringLiteral("MainProgBar"));
    MainProgBar->setMaximumWidth(250);
    MainProgBar->hide();
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    statusBar()->addWidget(hintPanel_);
    statusBar()->addWidget(MainProgBar);
    // A permanent widget stays at the right and is not covered by temporary messages.
    statusBar()->addPermanentWidget(markPanel_);
}

// Any panel number other than 0, such as 1 or 5, writes to the mark panel.
void TMain::setStatusPanel(int panel, const QString& text)
{
    (panel == 0 ? hintPanel_ : markPanel_)->setText(text);
}

QString TMain::statusPanelText(int panel) const
{
    return (panel == 0 ? hintPanel_ : markPanel_)->text();
}

QString TMain::statusText() const
{
    return statusBar()->currentMessage();
}

// Ignores both arguments and only makes sure the day's log file exists in the current directory.
void TMain::HandleError(const QString&, bool)
{
    core::ensureDayLogFile(QDir::currentPath());
}

// ------------------------------------------------------------------------------ block search

void TMain::cbBlockSearchModeClick()
{
    core::BlockSearchMode = cbBlockSearchMode->isChecked();
    // The search button works only while block search mode is on.
    BitBtn3->setEnabled(core::BlockSearchMode);
    // Refreshes only an open query; a closed one has nothing shown to update.
    if (!core::BlockSearchMode && store_.IB_QBlocks.isOpen()) {
        // Clearing the box drops the stone-description condition at once.
        store_.IB_QBlocks.invalidateSql();
        store_.IB_QBlocks.refresh();
    }
}

void TMain::setBlockSearchModeChecked(bool on)
{
    cbBlockSearchMode->setChecked(on);
}

bool TMain::blockSearchModeChecked() const
{
    // Returns false until the check box has been built.
    return cbBlockSearchMode && cbBlockSearchMode->isChecked();
}

}  // namespace quarvo::workspace
