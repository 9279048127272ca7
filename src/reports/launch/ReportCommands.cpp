/*
 * Maps main-window action names to report launches. A table built on first use holds one command
 * per name. Each command calls launchReport with a factory for its report class and a set-up that
 * opens the report's query or calls a shared set-up function. Names not in the table go to the
 * periodic report commands. The stone-batch report takes its batch from a global accessor.
 * estimateQuestion counts an estimate's miscellaneous lines and asks before going on when there
 * are none.
 */
#include "reports/launch/ReportCommands.h"

#include "core/mainwindow/CommandIds.h"
#include "core/dialogs/MessageDialog.h"
#include "core/globals/CurrentStoneBatch.h"
#include "core/settings/Settings.h"
#include "platform/data/Cursor.h"
#include "platform/ui/Asker.h"
#include "reports/periodic/PeriodicReports.h"
#include "reports/stock/StockReports.h"

#include <map>

namespace quarvo::reports {

namespace {

// The class name is the launch registry's key, so a second launch of the same class only brings
// its open preview forward. The set-up casts the Printable to R, relying on the factory having
// built an R.
template <typename R>
LaunchResult launchStock(const QString& cls, data::Transaction& t, QWidget* owner, std::function<void(R&)> setup)
{
    return launchReport(
        cls, t, [](report::ReportRun& run) { return std::make_unique<R>(run); },
        [setup](report::Printable& p) { setup(static_cast<R&>(p)); }, {}, owner);
}

using Command = std::function<void(data::Transaction&, QWidget*)>;

const std::map<QString, Command>& commands()
{
    // Built once. std::map keeps the names sorted, which is the order builtReportCommands lists
    // them in.
    static const std::map<QString, Command> table{
        {cmd::acrptStockCode,
         [](data::Transaction& t, QWidget* o) {
             launchStock<TRptStockCodes>(QStringLiteral("TRptStockCodes"), t, o,
                                         [](TRptStockCodes& r) { r.IBOQuery2.open(); });
         }},
        {cmd::acnrtpBlocksInStock,
         [](data::Transaction& t, QWidget* o) {
             launchStock<TRptBlocks>(QStringLiteral("TRptBlocks"), t, o, [](TRptBlocks& r) { r.IBOQEstimate.open(); });
         }},
        {cmd::acnrptOrphanSlabs,
         [](data::Transaction& t, QWidget* o) {
             launchStock<TRptOrphSlabs>(QStringLiteral("TRptOrphSlabs"), t, o,
                                        [](TRptOrphSlabs& r) { r.IBOQEstimate.open(); });
         }},
        {cmd::acnrptOffcuts,
         [](data::Transaction& t, QWidget* o) {
             launchStock<TRptOffcuts>(QStringLiteral("TRptOffcuts"), t, o, [](TRptOffcuts& r) { r.IBOQEstimate.open(); });
         }},
        {cmd::acnrptStockCodeInventory,
         [](data::Transaction& t, QWidget* o) {
             // Both stock-code commands use the key "TRptBlocksStockCode", so while either preview
             // is open, the other command only raises it.
             launchStock<TRptBlocksStockCode>(QStringLiteral("TRptBlocksStockCode"), t, o, setUpStockCodeInventory);
         }},
        {cmd::acnrptStockCodeAuditSummary,
         [](data::Transaction& t, QWidget* o) {
             launchStock<TRptBlocksStockCode>(QStringLiteral("TRptBlocksStockCode"), t, o, setUpStockCodeAuditSummary);
         }},
        {cmd::acnrptAuditedAnomolies,
         [](data::Transaction& t, QWidget* o) {
             launchStock<TRptBlocksAuditStockCode>(QStringLiteral("TRptBlocksAuditStockCode"), t, o,
                                                   [](TRptBlocksAuditStockCode& r) {
                                                       // The warehouse filter and link globals are read
                                                       // each time the command runs, not when the table is
                                                       // built.
                                                       setUpAuditAnomalies(r, core::FilterWarehouse, core::LinktoWarehouse);
                                                   });
         }},
        {cmd::acnrptAuditOutstanding,
         [](data::Transaction& t, QWidget* o) {
             launchStock<TRptBlocksAuditStockCode>(QStringLiteral("TRptBlocksAuditStockCode"), t, o,
                                                   [](TRptBlocksAuditStockCode& r) {
                                                       setUpAuditOutstanding(r, core::FilterWarehouse, core::LinktoWarehouse);
                                                   });
         }},
        {cmd::acnrptAddStoneBatch,
         [](data::Transaction& t, QWidget* o) { addStoneBatchReport(t, o); }},
    };
    return table;
}

}  // namespace

QStringList builtReportCommands()
{
    QStringList names;
    for (const auto& [name, command] : commands())
        names.append(name);
    // The periodic commands follow the table's names.
    names += periodCommands();
    return names;
}


bool runReportCommand(const QString& action, data::Transaction& reportTransaction, QWidget* owner)
{
    const auto it = commands().find(action);
    // An unknown name is handed to the periodic commands, whose answer becomes the result.
    if (it == commands().end())
        return runPeriodCommand(action, reportTransaction, owner);
    it->second(reportTransaction, owner);
    return true;
}

LaunchResult addStoneBatchReport(data::Transaction& reportTransaction, QWidget* owner)
{
    // A false accessor means the purchased-stone window is absent; the command returns before
    // launchReport, so nothing is registered as open.
    if (!core::currentStoneBatch()) {
        ui::showMessage(QStringLiteral("This report can only be viewed from the Add Purchased Stone Dialog"));
        return LaunchResult::Cancelled;
    }
    // The batch is read before the launch and copied into the set-up, which sets it as
    // LINKTOREFDOC before opening the query.
    const QVariant batch = core::currentStoneBatch()();
    return launchReport(
        QStringLiteral("TRptBlocksAddSStockCode"), reportTransaction,
        [](report::ReportRun& run) { return std::make_unique<TRptBlocksAddSStockCode>(run); },
        [batch](report::Printable& p) {
            auto& r = static_cast<TRptBlocksAddSStockCode&>(p);
            r.IBOQEstimate.setParam(QStringLiteral("LINKTOREFDOC"), batch);
            r.IBOQEstimate.open();
        },
        {}, owner);
}

bool estimateQuestion(data::Cursor& cursor, const QVariant& jobInd)
{
    // Counts the job's estimate items with no product, quantity or sizes. LENGTH is quoted so it
    // is taken as a column name.
    cursor.setSql(QStringLiteral("SELECT COUNT(*) MCOUNT FROM TBLESTITEM WHERE LINKTOPROD IS NULL AND NOOFITEMS IS NULL "
                                 "AND \"LENGTH\" IS NULL AND WIDTH IS NULL AND HEIGHT IS NULL AND LINKTOJS=:LINKTOJS"));
    cursor.setParam(QStringLiteral("LINKTOJS"), jobInd);
    cursor.open();
    // Read before close, since the value comes from the open cursor.
    const int count = cursor.value(QStringLiteral("MCOUNT")).toInt();
    cursor.close();
    // Any such line means no question is asked.
    if (count > 0)
        return true;
    // The dialog is shared, so every field is set here, replacing whatever a previous use left.
    core::TabcMessageDialog& dialog = core::SharedMessageDialog();
    dialog.Caption = QStringLiteral("No Access");
    dialog.ButtonCaptions = {QStringLiteral("Ok"), QStringLiteral("Cancel")};
    dialog.Buttons = {core::mbYes, core::mbCancel};
    dialog.DlgType = core::mtConfirmation;
    dialog.Message = {QStringLiteral("There are no miscellaneous, non-production items,"),
                      QStringLiteral("for example, 'Transport'. Do you wish to contine?")};
    // Only Cancel stops the report; Ok and any other result go on.
    return dialog.Execute() != ui::mrCancel;
}

}  // namespace quarvo::reports
