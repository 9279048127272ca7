#pragma once

#include "platform/report/Report.h"
#include "platform/report/ReportQuery.h"

#include <QString>
#include <QVariant>

namespace quarvo::data {
class Transaction;
}

namespace quarvo::reports {

// The reports that print one job: an estimate with its costed items, a product's price
// breakup, a stone schedule as production schedule, priced schedule and goods outward docket
// (with and without prices), and the list of active schedules. A job report has a header
// query (the one job row) and an items query that drives it; both work in the run the report
// is made in.

// The cost of an estimate or schedule item: the entered labour (ITEMCOST) when above 0, else
// the standard labour; plus, when the job includes material, the entered material
// (STONECOST) when above 0, else the standard material.
double jobItemCost(const QVariant& itemCost, const QVariant& standardLabour, const QVariant& stoneCost,
                   const QVariant& standardMaterial, bool materialIncluded);
// The cost of a product item: ADJUST when above 0, else QTY x RATE.
double productItemCost(const QVariant& adjust, const QVariant& qty, const QVariant& rate);

// The schedule statements shared with the billet processing sheets.
QString scheduleSql();
QString scheduleItemsSql();
// Adds TOTALCOST to a schedule or estimate items query; it reads JSSTONECOST of `header`.
void addJobItemCost(report::ReportQuery& items, const report::ReportQuery& header);

// Opens a job report's header query for `key` (parameter `param`), then its items query with
// the header row's value of the same column.
void openJob(report::ReportQuery& header, report::ReportQuery& items, const QString& param, const QVariant& key);

class TRptEstimateItems : public report::Report {
public:
    explicit TRptEstimateItems(report::ReportRun& run);
    report::ReportQuery IBOQEstimate;
    report::ReportQuery IBOQEstItems;
    void open(const QVariant& jobInd) { openJob(IBOQEstimate, IBOQEstItems, QStringLiteral("JOBIND"), jobInd); }
};

class TRptProductItems : public report::Report {
public:
    explicit TRptProductItems(report::ReportRun& run);
    report::ReportQuery IBOQEstimate;
    report::ReportQuery IBOQEstItems;
    void open(const QVariant& prodInd) { openJob(IBOQEstimate, IBOQEstItems, QStringLiteral("PRODIND"), prodInd); }
};

// The schedule reports share their two queries.
class ScheduleReport : public report::Report {
public:
    explicit ScheduleReport(report::ReportRun& run);
    report::ReportQuery IBOQSchedule;
    report::ReportQuery IBOQSchedItems;
    void open(const QVariant& jobInd) { openJob(IBOQSchedule, IBOQSchedItems, QStringLiteral("JOBIND"), jobInd); }
};

// The production schedule.
class TRptScheduleItems : public ScheduleReport {
public:
    explicit TRptScheduleItems(report::ReportRun& run);
};

// The priced stone schedule.
class TRptScheduleItemsPriced : public ScheduleReport {
public:
    explicit TRptScheduleItemsPriced(report::ReportRun& run);
};

// The goods outward docket: only the items sent out on the server's current date.
class TRptScheduleItemsOutward : public ScheduleReport {
public:
    explicit TRptScheduleItemsOutward(report::ReportRun& run, bool priced = false);
};

// The goods outward docket with costs, sub-total, GST (10 %) and total.
class TRptScheduleItemsOutwardPriced : public TRptScheduleItemsOutward {
public:
    explicit TRptScheduleItemsOutwardPriced(report::ReportRun& run);
};

// Every active schedule, earliest planned completion first.
class TRptScheduleRevs : public report::Report {
public:
    explicit TRptScheduleRevs(report::ReportRun& run);
    report::ReportQuery IBOQSchedule;
};

}  // namespace quarvo::reports
