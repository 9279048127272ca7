/*
 * Maps each planning report command name to the report class it previews, the current row that
 * supplies its key, a factory that builds the report and an opener that opens its queries, all in
 * one static table. planningReportCommands, planningCommandRow and planningReportClass read that
 * table. The last two also answer for Estimate Details and Full Stone Schedule, which are not in
 * the table. runPlanningReport hands the chosen entry to launchReport with a callback that binds
 * the key. The two commands outside the table have their own launch functions with their own
 * steps.
 */
#include "reports/planning/PlanningCommands.h"

#include "core/mainwindow/CommandIds.h"
#include "platform/data/Cursor.h"
#include "reports/launch/ReportCommands.h"
#include "reports/planning/SheetReports.h"
#include "reports/planning/TRptInvoice.h"

#include <map>

namespace quarvo::reports {

namespace {

// One table entry. `open` casts the Printable that `factory` built back to a concrete report type,
// so `factory` and `open` must name the same class.
struct Command {
    QString reportClass;
    CurrentRow row;
    ReportFactory factory;
    // Opens the report's queries for the key.
    void (*open)(report::Printable&, const QVariant&);
};

// Serves as the ReportFactory of each table entry and of the two separately launched reports.
template <typename R>
std::unique_ptr<report::Printable> make(report::ReportRun& run)
{
    return std::make_unique<R>(run);
}

// Fits any report with an `open(QVariant)` member, such as the job reports, whose `open` passes
// the key on to openJob.
template <typename R>
void openWithKey(report::Printable& p, const QVariant& key)
{
    static_cast<R&>(p).open(key);
}

// The active-schedules report takes no key: its query opens without parameters and the key is
// ignored.
void openRevisions(report::Printable& p, const QVariant&)
{
    static_cast<TRptScheduleRevs&>(p).IBOQSchedule.open();
}

// The project reports have no `open` member, so the key is bound here to PROJIND on their single
// query before it opens.
void openProgress(report::Printable& p, const QVariant& key)
{
    auto& r = static_cast<TRptProjProg&>(p);
    r.IBOQSchedule.setParam(QStringLiteral("PROJIND"), key);
    r.IBOQSchedule.open();
}

void openCoverSheet(report::Printable& p, const QVariant& key)
{
    auto& r = static_cast<TRptProjSheet&>(p);
    r.IBOQEstimate.setParam(QStringLiteral("PROJIND"), key);
    r.IBOQEstimate.open();
}

// Built once, on the first call. It is keyed by command name, so lookups and the name list follow
// QString ordering, not the order written here.
const std::map<QString, Command>& commands()
{
    static const std::map<QString, Command> table{
        {cmd::acnrptProductItems,
         {QStringLiteral("TRptProductItems"), CurrentRow::Product, make<TRptProductItems>, openWithKey<TRptProductItems>}},
        {cmd::acnrptProjectSheet,
         {QStringLiteral("TRptProjSheet"), CurrentRow::Project, make<TRptProjSheet>, openCoverSheet}},
        {cmd::acnrptTaxInvoice,
         {QStringLiteral("TRptInvoice"), CurrentRow::Sale, make<TRptInvoice>, openWithKey<TRptInvoice>}},
        {cmd::acnrptScheduleDetails,
         {QStringLiteral("TRptScheduleItems"), CurrentRow::Schedule, make<TRptScheduleItems>,
          openWithKey<TRptScheduleItems>}},
        {cmd::acrptScheduleDetailsPriced,
         {QStringLiteral("TRptScheduleItemsPriced"), CurrentRow::Schedule, make<TRptScheduleItemsPriced>,
          openWithKey<TRptScheduleItemsPriced>}},
        {cmd::acnrptStoneSchedule,
         {QStringLiteral("TRptBProc"), CurrentRow::Schedule, make<TRptBProc>, openWithKey<TRptBProc>}},
        {cmd::acnrptStoneScheduleP,
         {QStringLiteral("TRptBProcP"), CurrentRow::Schedule, make<TRptBProcP>, openWithKey<TRptBProcP>}},
        {cmd::acrptProjectProgress,
         {QStringLiteral("TRptProjProg"), CurrentRow::Project, make<TRptProjProg>, openProgress}},
        {cmd::acnrptScheduleRevn,
         {QStringLiteral("TRptScheduleRevs"), CurrentRow::None, make<TRptScheduleRevs>, openRevisions}},
        {cmd::acnrptGoodsOutward,
         {QStringLiteral("TRptScheduleItemsOutward"), CurrentRow::Schedule, make<TRptScheduleItemsOutward>,
          openWithKey<TRptScheduleItemsOutward>}},
        {cmd::acnrptGoodsOutwardPriced,
         {QStringLiteral("TRptScheduleItemsOutwardPriced"), CurrentRow::Schedule, make<TRptScheduleItemsOutwardPriced>,
          openWithKey<TRptScheduleItemsOutwardPriced>}},
    };
    return table;
}

}  // namespace

// The names come out in the map's sorted order.
QStringList planningReportCommands()
{
    QStringList names;
    for (const auto& [name, command] : commands())
        names.append(name);
    return names;
}

// The two special commands are checked before the table. An unknown action yields None, the same
// as the keyless active-schedules command, so None alone does not mean the action is unknown.
CurrentRow planningCommandRow(const QString& action)
{
    if (action == QLatin1String(cmd::acrptEstimateDetails))
        return CurrentRow::Estimate;
    if (action == QLatin1String(cmd::acnrptFullSchedule))
        return CurrentRow::Schedule;
    const auto it = commands().find(action);
    return it == commands().end() ? CurrentRow::None : it->second.row;
}

QString planningReportClass(const QString& action)
{
    if (action == QLatin1String(cmd::acrptEstimateDetails))
        return QStringLiteral("TRptEstimateItems");
    if (action == QLatin1String(cmd::acnrptFullSchedule))
        return QStringLiteral("TRptFullStoneSchedule");
    const auto it = commands().find(action);
    return it == commands().end() ? QString() : it->second.reportClass;
}

// The key is captured by value, so it outlives this call. true only means the action was found;
// launchReport's own result is dropped. Default launch options are used.
bool runPlanningReport(const QString& action, data::Transaction& reportTransaction, const QVariant& key, QWidget* owner)
{
    const auto it = commands().find(action);
    if (it == commands().end())
        return false;
    const Command& c = it->second;
    launchReport(c.reportClass, reportTransaction, c.factory,
                 [open = c.open, key](report::Printable& p) { open(p, key); }, {}, owner);
    return true;
}

LaunchResult estimateDetailsReport(data::Transaction& reportTransaction, data::Cursor& cursor, const QVariant& jobInd,
                                   QWidget* owner)
{
    const QString cls = QStringLiteral("TRptEstimateItems");
    // An estimate report still previewed only comes to the front; nothing is asked.
    if (!registry::isOpen(cls)) {
        LaunchHost& host = launchHost();
        host.setBusyCursor(true);
        // Stays false unless the question returns true, so any path other than a positive answer
        // stops the command.
        bool goOn = false;
        try {
            goOn = estimateQuestion(cursor, jobInd);
        } catch (...) {
            cursor.close();
            host.setBusyCursor(false);
            host.reportError(std::current_exception());
            return LaunchResult::Failed;
        }
        // The busy cursor is cleared on both the go-on and the cancel path.
        host.setBusyCursor(false);
        if (!goOn)
            return LaunchResult::Cancelled;
    }
    // Reached when the estimate report is already open (no question is asked) or when the answer
    // was to go on.
    return launchReport(cls, reportTransaction, make<TRptEstimateItems>,
                        [jobInd](report::Printable& p) { static_cast<TRptEstimateItems&>(p).open(jobInd); }, {}, owner);
}

LaunchResult fullStoneScheduleReport(data::Transaction& reportTransaction, const QVariant& jobInd, QWidget* owner)
{
    // Only these three launch steps are turned off; every other option keeps its default.
    LaunchOptions options;
    options.optionsDialog = false;
    options.reportTransaction = false;
    options.pageRange = false;
    return launchReport(
        QStringLiteral("TRptFullStoneSchedule"), reportTransaction, make<TRptFullStoneSchedule>,
        [jobInd](report::Printable& p) { static_cast<TRptFullStoneSchedule&>(p).open(jobInd); }, options, owner);
}

}  // namespace quarvo::reports
