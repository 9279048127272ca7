#pragma once

#include "reports/planning/JobReports.h"

namespace quarvo::reports {

// The shop-floor sheets of a stone schedule (one page per item with its sketches and sign-off
// blocks), the full stone schedule that prints the production schedule and the sheets as one
// document, and two project reports: the progress of every schedule item of a project and
// the project's cover sheet with its work orders.

// Billet processing sheet, landscape: both sketches, four sign-off blocks.
class TRptBProc : public ScheduleReport {
public:
    explicit TRptBProc(report::ReportRun& run);
};

// Billet processing sheet, portrait: the first sketch, three sign-off blocks.
class TRptBProcP : public ScheduleReport {
public:
    explicit TRptBProcP(report::ReportRun& run);
};

// The production schedule followed by the landscape sheets of the same schedule.
class TRptFullStoneSchedule : public report::CompositeReport {
public:
    explicit TRptFullStoneSchedule(report::ReportRun& run);
    TRptScheduleItems& RptScheduleItems;
    TRptBProc& RptBProc;
    // Opens both reports' queries for the schedule.
    void open(const QVariant& jobInd);
};

// Every schedule item of a project, grouped by schedule number, with sums per schedule and
// for the project.
class TRptProjProg : public report::Report {
public:
    explicit TRptProjProg(report::ReportRun& run);
    report::ReportQuery IBOQSchedule;
};

// The project's number, name and description, and its work orders.
class TRptProjSheet : public report::Report {
public:
    explicit TRptProjSheet(report::ReportRun& run);
    report::ReportQuery IBOQEstimate;
};

}  // namespace quarvo::reports
