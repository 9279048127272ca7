#pragma once

#include "platform/report/Report.h"
#include "platform/report/ReportQuery.h"

#include <QDate>
#include <QHash>
#include <QPair>
#include <QString>
#include <QVariant>

#include <array>

namespace quarvo::data {
class Transaction;
}

namespace quarvo::reports {

// The usage, sales, yield and production reports over a month or a year. Each report holds
// its queries, which work in the run it is made in (in the program, a launch's run with a
// transaction of its own). The detail and summary queries that follow the main query's current row run again
// only when the values they take from that row change.

// What a period command reads when it runs: today, the reporting month and the settings.
struct PeriodInputs {
    QDate today;
    int reportMonth = 1;
    int dayMonthCutoff = 15;
    int ytdPeriod = 0;
    int ytdYear = 2011;
    // Today, the process's reporting month and the settings in force.
    static PeriodInputs current();
};

// The first day of the month of a month key MMYYYY.
QDate monthStart(const QString& monthKey);

// ---- Usage and sales ----

// What the block footer of the usage report prints for one block, from the block's counts of
// part-processing in the month (bpproc), full processing in the month (bfproc) and
// part-processing before the month (bppproc), its volume B, the volume S of its slab lines
// and P, the volume of its slabs created before the month (null: none).
struct UsageBlockLines {
    QString state;       // the block header's comment
    QString total;       // "TOTAL" or empty
    QString previousText;  // "Previous processing" or empty
    QString previous;    // P, empty when null
    QString kv;          // "KV2288" or empty
    QString recovery;    // B - S - P, or "0.000"
    QString noRecovery;  // "No recovery calculated" or empty
    double block = 0;    // B at three decimals
    double usage = 0;    // U
};
UsageBlockLines usageBlockLines(int bpproc, int bfproc, int bppproc, double blockVolume, double slabVolume,
                                const QVariant& previousVolume);
// The block header's comment alone (UsageBlockLines::state).
QString usageBlockState(int bpproc, int bfproc, int bppproc);

// A block's processing in the usage report's month: the counts of part processing in the
// month, full processing in the month and part processing before the month, and the volume of
// its slabs created before the month (null: none).
struct UsageBlockState {
    int bpproc = 0;
    int bfproc = 0;
    int bppproc = 0;
    QVariant previousVolume;
};

class TRptVizoUse : public report::Report {
public:
    explicit TRptVizoUse(report::ReportRun& run);
    report::ReportQuery IBOQEstimate;    // slabs processed in the period
    report::ReportQuery IBOQBlockState;  // the processing events that count in and before the month
    report::ReportQuery IBOQPrevious;    // every block's volume of slabs created before the month
                                         // outside the period
    report::ReportQuery IBOQuery1;       // the stock-code line
    report::ReportQuery IBOQStockCodes;  // every stock code's number, stone group and place in order
    report::ReportQuery IBOQWorkOrders;  // every work order's number
    // Reads both look-up tables whole and keeps them by key; IBOQEstimate, opened after, takes
    // its STOCKCODENO, STONEGROUP and WONO and the order of its stock codes from them.
    void readLookups();
    // Reads the processing counts of the blocks for the month of monthKey (IBOQBlockState once)
    // and keeps them by block key, without previous volumes. Returns the number of events read.
    int readBlockCounts();
    // Reads the state of the blocks for the month of monthKey (both statements once) and keeps
    // it by block key. IBOQEstimate must be open on the slabs created in [periodBegin, periodEnd):
    // its rows are put in the order of their stock codes' places here, and the volume of those
    // created before the month is taken from them when the period starts before the month.
    void readBlockStates(const QDate& periodBegin, const QDate& periodEnd);
    // The state of a block read by readBlockStates(). The previous volume is complete for the
    // blocks IBOQEstimate lists; a block it did not meet has none.
    UsageBlockState blockState(const QVariant& blockInd) const;
    // Running totals: stone group, stock code, whole report (block volume and usage).
    double TBVOL = 0, TMIMS = 0, TSCBVOL = 0, TSCVOL = 0, TBVOLM = 0, TMIMSM = 0;
    // The month whose block states the report shows (set by the set-up).
    QString monthKey;

private:
    double slabs_ = 0;  // S of the current block
    QHash<qint64, UsageBlockState> states_;
    struct StockCode {
        QVariant number, stoneGroup;
        qint64 place = 0;
    };
    QHash<qint64, StockCode> stockCodes_;
    QHash<qint64, QVariant> workOrders_;
    const StockCode& stockCodeOf(const report::ReportQuery& q) const;
    // The columns of IBOQEstimate read for every row, by position: where each stands (its
    // statement never changes) is found on first use.
    enum EstimateColumn {
        kBlockInd,
        kStockSlab,
        kWorkOrderNo,
        kSlabVolume,
        kBlockVolume,
        kStockCodeLink,
        kWorkOrderLink,
        kEstimateColumns
    };
    QVariant estimateValue(EstimateColumn column) const { return estimateValue(column, IBOQEstimate); }
    QVariant estimateValue(EstimateColumn column, const report::ReportQuery& q) const;
    mutable std::array<int, kEstimateColumns> estimateColumns_{-1, -1, -1, -1, -1, -1, -1};
};
void setUpUsageMonthly(TRptVizoUse& r, const PeriodInputs& in);
void setUpUsageYtd(TRptVizoUse& r, const PeriodInputs& in);

class TRptVizoSales : public report::Report {
public:
    explicit TRptVizoSales(report::ReportRun& run);
    report::ReportQuery IBOQEstimate;
    report::ReportQuery IBOQuery1;
};
void setUpSalesMonthly(TRptVizoSales& r, const PeriodInputs& in);
void setUpSalesYtd(TRptVizoSales& r, const PeriodInputs& in);

// ---- Yield ----

// Output volume ÷ input volume × 100, the input taken as 1 when it is not above 0.
double yieldPercent(double output, double input);

// The four yield reports: blocks or slabs, month or year.
class YieldReport : public report::Report {
public:
    YieldReport(report::ReportRun& run, bool slabs, bool yearToDate);
    const bool slabs;
    const bool yearToDate;
    report::ReportQuery IBOQSchedule;    // one row per slab (billet) of each fully processed block (slab)
    report::ReportQuery IBOQSchedItems;  // the input volume of the period
    report::ReportQuery IBOQuery3;       // the output volume of the period
};
class TRptBlckYield : public YieldReport {
public:
    explicit TRptBlckYield(report::ReportRun& run) : YieldReport(run, false, false) {}
};
class TRptBlckYieldYTD : public YieldReport {
public:
    explicit TRptBlckYieldYTD(report::ReportRun& run) : YieldReport(run, false, true) {}
};
class TRptSlbYield : public YieldReport {
public:
    explicit TRptSlbYield(report::ReportRun& run) : YieldReport(run, true, false) {}
};
class TRptSlbYieldYTD : public YieldReport {
public:
    explicit TRptSlbYieldYTD(report::ReportRun& run) : YieldReport(run, true, true) {}
};
// The month (current year) or year set-up; opens the three queries.
void setUpYield(YieldReport& r, const PeriodInputs& in);

// ---- Production ----

// The value of a schedule item: the adjusted processing cost when above 0, else the
// calculated one; plus, when the item's schedule includes the stone, the adjusted stone cost
// when above 0, else the calculated one. (The schedule values of the yearly forms sum the
// same rule in SQL.)
double itemValue(const QVariant& adjustedProcess, const QVariant& calculatedProcess, bool withStone,
                 const QVariant& adjustedStone, const QVariant& calculatedStone);

// The production reports: the monthly one (summary or detail), work in hand and year to date.
class ProductionReport : public report::Report {
public:
    enum Form { Monthly, WorkInHand, YearToDate };
    ProductionReport(report::ReportRun& run, Form form);
    const Form form;
    report::ReportQuery IBOQSchedule;  // completed schedule items
    report::ReportQuery IBOQuery3;     // schedule values of the report's projects by program kind
    report::ReportQuery IBOQProjects;  // project descriptions
    // Reads the project descriptions, then opens IBOQSchedule.
    void openItems();
    // Reads IBOQuery3 into the values scheduleValue() answers with (yearly forms).
    void readScheduleValues();
    // The value of the whole schedule of a project and program kind; 0 for a null key.
    double scheduleValue(const QVariant& project, const QVariant& program) const;
    // Schedule values: current project, current program group, report.
    double TSCHED = 0, TPROD = 0, TPRODT = 0;

private:
    QHash<QPair<qint64, QString>, double> scheduleValues_;
    QHash<qint64, QVariant> projectDescriptions_;
};
class TRptProductn : public ProductionReport {
public:
    explicit TRptProductn(report::ReportRun& run) : ProductionReport(run, Monthly) {}
};
class TRptProductnYTD : public ProductionReport {
public:
    explicit TRptProductnYTD(report::ReportRun& run) : ProductionReport(run, WorkInHand) {}
};
class TRptProductnFinYTD : public ProductionReport {
public:
    explicit TRptProductnFinYTD(report::ReportRun& run) : ProductionReport(run, YearToDate) {}
};
void setUpProductionSummary(TRptProductn& r, const PeriodInputs& in);
void setUpProductionDetail(TRptProductn& r, const PeriodInputs& in);
void setUpWorkInHand(TRptProductnYTD& r, const PeriodInputs& in);
void setUpProductionYtd(TRptProductnFinYTD& r, const PeriodInputs& in);

// Runs a period command by action name with the inputs in force; false when the name is not
// one of them.
bool runPeriodCommand(const QString& action, data::Transaction& reportTransaction, QWidget* owner);
QStringList periodCommands();

}  // namespace quarvo::reports
