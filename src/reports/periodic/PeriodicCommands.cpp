/*
 * Maps main-window action names to the period reports: each table entry launches one report class
 * through launchReport() with the default options and a set-up function chosen for that command.
 * runPeriodCommand() looks an action up and runs it with the caller's transaction and owner
 * window; periodCommands() lists the names the table knows.
 */
#include "reports/launch/ReportLauncher.h"
#include "core/mainwindow/CommandIds.h"
#include "reports/periodic/PeriodicReports.h"

#include <map>

namespace quarvo::reports {

namespace {

// Launches report class R with a set-up that takes the period inputs read when the command runs.
template <typename R>
void launchPeriod(const QString& cls, data::Transaction& t, QWidget* owner, void (*setup)(R&, const PeriodInputs&))
{
    // The inputs are read once, when the command runs and before launchReport() shows any options
    // dialog; the set-up lambda keeps its own copy.
    const PeriodInputs in = PeriodInputs::current();
    // The static_cast in the set-up holds because the factory of this same call always creates an
    // R.
    launchReport(
        cls, t, [](report::ReportRun& run) { return std::make_unique<R>(run); },
        [setup, in](report::Printable& p) { setup(static_cast<R&>(p), in); }, {}, owner);
}

// Same as launchPeriod, but every yield report shares setUpYield, which takes the YieldReport base
// that each R derives from.
template <typename R>
void launchYield(const QString& cls, data::Transaction& t, QWidget* owner)
{
    const PeriodInputs in = PeriodInputs::current();
    launchReport(
        cls, t, [](report::ReportRun& run) { return std::make_unique<R>(run); },
        [in](report::Printable& p) { setUpYield(static_cast<R&>(p), in); }, {}, owner);
}

using Command = void (*)(data::Transaction&, QWidget*);

const std::map<QString, Command>& commands()
{
    // Built once, on the first call. Several actions share one report class name, and
    // launchReport() keeps one preview per class: with the monthly usage report previewed, the
    // year-to-date usage command finds TRptVizoUse open and only brings that preview to the front.
    static const std::map<QString, Command> table{
        {cmd::acrptVizoUseage,
         [](data::Transaction& t, QWidget* o) { launchPeriod<TRptVizoUse>(QStringLiteral("TRptVizoUse"), t, o, setUpUsageMonthly); }},
        {cmd::acnrptVizoUseageYTD,
         [](data::Transaction& t, QWidget* o) { launchPeriod<TRptVizoUse>(QStringLiteral("TRptVizoUse"), t, o, setUpUsageYtd); }},
        {cmd::acnrptVizoSales,
         [](data::Transaction& t, QWidget* o) { launchPeriod<TRptVizoSales>(QStringLiteral("TRptVizoSales"), t, o, setUpSalesMonthly); }},
        {cmd::acnrptVizoSalesYTD,
         [](data::Transaction& t, QWidget* o) { launchPeriod<TRptVizoSales>(QStringLiteral("TRptVizoSales"), t, o, setUpSalesYtd); }},
        {cmd::acrptBlockYield,
         [](data::Transaction& t, QWidget* o) { launchYield<TRptBlckYield>(QStringLiteral("TRptBlckYield"), t, o); }},
        {cmd::acnrptBlockYieldYTD,
         [](data::Transaction& t, QWidget* o) { launchYield<TRptBlckYieldYTD>(QStringLiteral("TRptBlckYieldYTD"), t, o); }},
        {cmd::acrptSlabYield,
         [](data::Transaction& t, QWidget* o) { launchYield<TRptSlbYield>(QStringLiteral("TRptSlbYield"), t, o); }},
        {cmd::acnrptSlabYieldYTD,
         [](data::Transaction& t, QWidget* o) { launchYield<TRptSlbYieldYTD>(QStringLiteral("TRptSlbYieldYTD"), t, o); }},
        {cmd::acrptProductionSummary,
         [](data::Transaction& t, QWidget* o) { launchPeriod<TRptProductn>(QStringLiteral("TRptProductn"), t, o, setUpProductionSummary); }},
        {cmd::acrptProductionDetail,
         [](data::Transaction& t, QWidget* o) { launchPeriod<TRptProductn>(QStringLiteral("TRptProductn"), t, o, setUpProductionDetail); }},
        {cmd::acrptActiveProjects,
         [](data::Transaction& t, QWidget* o) { launchPeriod<TRptProductnYTD>(QStringLiteral("TRptProductnYTD"), t, o, setUpWorkInHand); }},
        {cmd::acnrptProductionYTD,
         [](data::Transaction& t, QWidget* o) { launchPeriod<TRptProductnFinYTD>(QStringLiteral("TRptProductnFinYTD"), t, o, setUpProductionYtd); }},
    };
    return table;
}

}  // namespace

QStringList periodCommands()
{
    // Names come out in the map's key order, not in the order of the table above.
    QStringList names;
    for (const auto& [name, command] : commands())
        names.append(name);
    return names;
}

bool runPeriodCommand(const QString& action, data::Transaction& reportTransaction, QWidget* owner)
{
    const auto it = commands().find(action);
    if (it == commands().end())
        return false;
    // True means only that the action was known; a cancelled or failed launch still returns true.
    it->second(reportTransaction, owner);
    return true;
}

}  // namespace quarvo::reports
