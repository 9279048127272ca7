#pragma once

#include "platform/report/Report.h"
#include "platform/report/ReportQuery.h"
#include "reports/launch/ReportLauncher.h"

#include <QVariant>

#include <memory>

class QWidget;

namespace quarvo::data { class Transaction; }

namespace quarvo::reports {

// "Gang/Wire Saw Request Form": one row per line of a request, the request in the head and
// empty tables for the blocks the shop used.
class SawRequestSheet : public report::Report {
public:
    explicit SawRequestSheet(report::ReportRun& run);
    report::ReportQuery IBOQRequest;   // parameter GSREQIND, one row
    report::ReportQuery IBOQReqItems;  // the lines of that request (the master of the sheet)
};

// "Block Movement Picking Slip": one row per block of a slip, by block number.
class PickSlipSheet : public report::Report {
public:
    explicit PickSlipSheet(report::ReportRun& run);
    report::ReportQuery IBOQSchedule;  // parameter BPSRHEADIND
};

inline const QString kSawRequestClass = QStringLiteral("TRptSawRequest");
inline const QString kPickSlipClass = QStringLiteral("TRptPickSlip");

// The sheets with their queries opened.
std::unique_ptr<SawRequestSheet> sawRequestSheet(report::ReportRun& run, const QVariant& request);
std::unique_ptr<PickSlipSheet> pickSlipSheet(report::ReportRun& run, const QVariant& slip);

// Previews them through the report launcher: the options dialog when the setting asks for it,
// the queries in the default transaction, the logo at its own size; while a sheet of the same
// kind is still previewed, that preview comes to the front instead.
reports::LaunchResult printSawRequestForm(data::Transaction& transaction, const QVariant& request,
                                          QWidget* owner = nullptr);
reports::LaunchResult printPickingSlip(data::Transaction& transaction, const QVariant& slip, QWidget* owner = nullptr);

}  // namespace quarvo::reports
