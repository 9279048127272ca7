#pragma once

#include "core/mainwindow/IMainWindow.h"
#include "platform/data/Connection.h"
#include "workspace/BarLayout.h"
#include "workspace/ListRows.h"
#include "workspace/SaveEdits.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QStringList>
#include <QVariantList>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolBar;

namespace quarvo::core {
class TdmLocalStore;
}
namespace quarvo::data {
class DataSource;
}
namespace quarvo::dataui {
class TvornGrid;
class TIB_Edit;
class TIB_LookupCombo;
}

namespace quarvo::workspace::audit {
enum class ImportOutcome;
}

namespace quarvo::workspace {

// The maker's issue-tracker page that "vornTracker Website" opens.
QString trackerAddress();

// The main window: menu bar and tool bar built from one set of commands, the six work areas
// (one shown at a time), the status bar with its progress bar and the autosave timer.
// Its commands act on the data module's datasets; all grid editing happens in the data
// module's default transaction and becomes permanent through "Save Edits".
class TMain : public QMainWindow, public core::IMainWindow {
    Q_OBJECT
public:
    // How the window reaches the settings store (tests replace these).
    struct Environment {
        std::function<void()> loadSettings;
        std::function<void()> saveSettings;
    };
    // The usual environment: the program's settings store.
    static Environment programEnvironment();

    // Runs the create handler (FormCreate). The data module must exist and have tried to connect.
    explicit TMain(core::TdmLocalStore& store, Environment environment = programEnvironment(),
                   QWidget* parent = nullptr);
    // Makes the window's widgets and commands only, bound to the data module's datasets; start()
    // runs the create handler later. The connection need not be made yet.
    struct WidgetsOnly {};
    TMain(core::TdmLocalStore& store, WidgetsOnly, Environment environment = programEnvironment(),
          QWidget* parent = nullptr);
    // Begins the window's work on the data module's connection: the create handler. Once.
    void start();
    ~TMain() override;

    // --- IMainWindow ------------------------------------------------------------------------
    void BtnSaveAsClick() override;
    void acCancelUpdatesExecute() override;
    void cbBlockSearchModeClick() override;
    void setBlockSearchModeChecked(bool on) override;
    bool blockSearchModeChecked() const override;
    void HandleError(const QString& ErrorMsg, bool Error) override;
    void acInventoryExecute() override;
    void acSalesExecute() override;
    void acViewScheduleExecute() override;
    void setStatusPanel(int panel, const QString& text) override;
    void setAutoSave(bool on, int minutes) override;
    bool autoSaveActive() const override;
    QWidget* mainWidget() override { return this; }
    QAction* commandAction(const QString& name) const override { return action(name); }
    void saveBeforeStop() override;

    // --- life cycle -------------------------------------------------------------------------
    void FormActivate();
    void acFileExitExecute();
    // "Application Preferences": the preferences modally; afterwards the application's title is
    // the window's caption (TMainOpeners.cpp).
    void Preferences1Execute();

    // --- work areas -------------------------------------------------------------------------
    void acAdministrationExecute();
    void acProductsExecute();
    void acEstimatesExecute();
    // Opens work area 0 to 5: the area's datasets first, then the panel is shown.
    void openArea(int area);
    // The area shown (-1: none yet).
    int shownArea() const;
    // After the connection was made again (the preferences' connection test): the projects, the
    // area shown and the lists of the other windows are opened again on the new attachment, back
    // on the rows they were on when the connection went.
    void reopenAfterReconnect();
    // Notes the lists' rows when the connection goes, and runs reopenAfterReconnect once each
    // later connect has finished.
    void followReconnects();
    QWidget* areaPanel(int area) const;
    void SetColors();
    // The help topic of the area shown (there is no help viewer here; "&Contents" does nothing).
    int currentHelpContext() const;

    // --- commands and bars ------------------------------------------------------------------
    QAction* action(const QString& name) const;
    // A gated or named pop-up menu item by its name (null when unknown).
    QAction* popupItem(const QString& name) const;
    QMenu* gridPopup(const QString& gridName) const;
    QList<BarLayout> barLayouts() const;
    void applyBarLayouts(const QList<BarLayout>& layouts);
    QString layoutPath() const;
    // Enables and shows the commands and controls for the user and role.
    void applyRoleGating(const QString& user, const QString& role);
    // The single-line status text (progress messages).
    QString statusText() const;
    // The text of status panel 0 (hints) or 1 (the connection test's mark).
    QString statusPanelText(int panel) const;

    // --- filters, block search and column views (workspace/filters/) ------------------------
    void acFilterExecute();
    void acFilterWarehouseExecute();
    void FilteronProject1Click();
    void FilteronStatus1Click();
    void FilteronPartial1Click();
    void FilteronAudit1Click();
    void FilteronOutstanding1Click();
    void FilterFinalNoTag1Click();
    // The check marks of the four block filters from their flags.
    void updateBlockFilterChecks();
    void BitBtn3Click();
    void Refresh1Click();
    void ViewComments1Click();
    void ViewCosting1Click();
    void ViewSchedCommentsClick();
    void ViewSchedCostingClick();
    void ViewGoodsOutward1Click();

    // --- openers of the schedule wizard and the project list (TMainOpenersSchedules.cpp) ----
    void acScheduleWizardExecute();
    void acnViewProjectListExecute();

    // --- running totals from the data module's messages (workspace/totals/) ------------------
    void OnUmUpdateEstimateTotal();
    void OnUmUpdateSalesTotal();
    void OnUmUpdateScheduleTotal();
    void OnUmUpdateAfterBlockScroll();
    void OnUmUpdateAfterProductScroll();

    // --- production charts and record audit windows (TMainOpenersCharts.cpp) ------------------
    void acGntTransactionsExecute();
    void acGntSchedulesExecute();
    void acItemAuditExecute();
    // The transaction chart's query has run: the open chart rebuilds its bars.
    void OnUmUpdateGraph();

    // --- components other parts use ----------------------------------------------------------
    QTimer* TransactionTimer = nullptr;
    QProgressBar* MainProgBar = nullptr;
    QCheckBox* cbBlockSearchMode = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QToolBar* ActionToolBar1 = nullptr;

    dataui::TvornGrid *vornGrid1 = nullptr, *vornGrid2 = nullptr, *vornGrid3 = nullptr, *vornGrid4 = nullptr,
                      *vornGrid5 = nullptr, *vornGrid6 = nullptr, *vornGrid7 = nullptr, *vornGrid8 = nullptr,
                      *vornGrid9 = nullptr, *vornGrid10 = nullptr, *vornGrid11 = nullptr, *vornGrid12 = nullptr,
                      *vornGrid13 = nullptr, *vornGrid14 = nullptr, *vornGrid15 = nullptr, *vornGrid16 = nullptr,
                      *vornGrid17 = nullptr, *vornGrid18 = nullptr, *vornGrid19 = nullptr, *vornGrid20 = nullptr;
    dataui::TIB_LookupCombo* IB_LookupCombo10 = nullptr;
    dataui::TIB_LookupCombo* IB_LookupCombo8 = nullptr;
    dataui::TIB_Edit* IB_Text26 = nullptr;
    dataui::TIB_Edit* IB_Text29 = nullptr;

    // Selection state and row buffers of the record commands.
    QStringList selectedSchedItems;
    bool BMultiSelected = false;
    bool BAllSelected = false;
    bool UpdateCombo = false;
    QVariantList EstimateRow, ByProdRow, ScheduleRow;
    int AuditExpCount = 0;
    int AuditProg = 0;

    // --- RFID scanner audit (workspace/audit/) ----------------------------------------------
    void acExportExecute();
    void IB_ExpBlockLUAfterFetchRow();
    void acImportExecute();
    // Imports one audit file and tells the user how it ended.
    audit::ImportOutcome ImportAuditFile(const QString& fileName);
    void acResetReconExecute();
    void ShowBlockPosition1Click();
    void acnrptAuditImportExecute();
    // The second attachment the audit import and reset work on.
    data::Connection IB_ConnAudit;

private:
    void connectFilterCommands();
    void connectStatusCommands();
    void connectTotalsMessages();
    void connectChartOpeners();
    void chooseBlockFilter(int filter);
    // The column views stored for the two item grids.
    void applyStoredColumnViews();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    // "Save Edits"; true when everything was saved. With `quietNote` (the autosave tick) a value
    // the program refuses shows no box and the note says what and where.
    bool saveAllEdits(QString* quietNote = nullptr);
    // Writes the single-line status text ("" clears it) and shows it at once.
    std::function<void(const QString&)> statusWriter();
    // Names a list's current row for a refusal: work area, list and row.
    RowPlace rowPlacer();
    // Where the user knew a row given by its values (a change not on its list's current row).
    CarriedRowPlace rowsPlacer();

    void createCommands();
    void connectCommands();
    // Commands that open the windows of the core: user list, own login details, About box.
    void connectOpenerCommands();
    // The report commands (TMainOpenersReports.cpp).
    void connectReportCommands();
    // The job, sale, schedule and project report commands (TMainOpenersPlanningReports.cpp).
    void connectPlanningReportCommands();
    void connectScheduleOpeners();
    void connectAuditCommands();
    // The SQL monitor and the server status window (workspace/TMainOpenersMonitor.cpp).
    void connectMonitorCommands();
    // New by-product sale, printer set-up and the tracker link (workspace/TMainOpenersGeneral.cpp).
    void connectGeneralCommands();
    void acNewBPSaleExecute();
    void acFilePrintSetupExecute();
    void acSQLMonitorExecute();
    void acServerStatusExecute();
    void acUsersListExecute();
    void acnEditLoginExecute();
    void AboutClick();
    // Commands that open the saw-log wizards and windows, and the blank bridge saw log.
    void connectSawLogOpeners();
    void acGangWireSawLogExecute();
    void acGangWireSawItemsExecute();
    void acBridgeWireSawLogExecute();
    void acBridgeWireSawItemsExecute();
    void acnrptBlankBSLogExecute();
    // Commands that open the saw-request, picking-slip and purchased-stone windows.
    void connectMovementOpeners();
    void acGangWireRequestExecute();
    void acBlockMovementExecute();
    void acAddPStoneExecute();
    void rebuildBars();
    void buildStatusBar();
    void buildPopupMenus();
    QMenu* makePopup(const QString& name, const QStringList& entries);
    void attachPopup(dataui::TvornGrid* grid, QMenu* menu);
    void fillMenu(QMenu* menu, const QList<BarItem>& items);
    QAction* clientAction(const BarItem& item, QObject* parent);
    void customizeBars();

    void buildAreas();
    QWidget* buildInventory();
    QWidget* buildAdministration();
    QWidget* buildProducts();
    QWidget* buildEstimates();
    QWidget* buildSales();
    QWidget* buildSchedules();
    // A grid of the area, registered for its colours.
    dataui::TvornGrid* areaGrid(int area, const QString& name, data::DataSource& source, const QString& stretch);
    // A header or panel that takes the area's colour.
    QLabel* areaHeader(int area, const QString& text);
    void tint(int area, QWidget* widget);
    dataui::TvornGrid* focusGrid(int area) const;

    core::TdmLocalStore& store_;
    Environment environment_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QAction*> popupItems_;
    QHash<QString, QMenu*> gridPopups_;
    QList<BarLayout> layouts_;
    QStackedWidget* areas_ = nullptr;
    QList<QWidget*> areaPanels_;
    QList<QWidget*> tinted_[6];
    QList<dataui::TvornGrid*> grids_[6];
    int shownArea_ = -1;
    QLabel* hintPanel_ = nullptr;
    QLabel* markPanel_ = nullptr;
    bool shown_ = false;
    bool exiting_ = false;  // "Exit" has saved and closes the window
    QList<ListRow> rowsBeforeReconnect_;  // noted when the connection went
};

}  // namespace quarvo::workspace
