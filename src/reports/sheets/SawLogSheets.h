#pragma once

#include "platform/report/Report.h"
#include "platform/report/ReportQuery.h"
#include "reports/launch/ReportLauncher.h"

#include <QVariant>

#include <memory>

class QWidget;

namespace quarvo::data {
class Transaction;
}

namespace quarvo::reports {

// A saw-log sheet for the shop floor: the block (slab) and schedule in the head, then 18
// numbered empty rows for the sawn slabs (billets), totals and sign-off boxes.
class SawLogSheet : public report::Report {
public:
    SawLogSheet(bool bridge, report::ReportRun& run);

    // The block (TRptGWSawLog: parameter BLOCKIND) or slab (TRptBSawLog: SLABIND), one row.
    report::ReportQuery IBOQBlock;
    // The schedule the log is attached to (parameter JOBIND).
    report::ReportQuery IBOQSchedule;

    const bool bridge;
};

// The report class names, one preview each.
inline const QString kGangSawLogClass = QStringLiteral("TRptGWSawLog");
inline const QString kBridgeSawLogClass = QStringLiteral("TRptBSawLog");

// The gang/wire saw log of block `blockInd` for schedule `jobInd`, made in `run` with its queries
// opened. A part block (PARTIALVOL 2) prints its residual size and volume.
std::unique_ptr<SawLogSheet> gangSawLogSheet(report::ReportRun& run, const QVariant& blockInd, const QVariant& jobInd);
// The bridge saw log of slab `slabInd` for schedule `jobInd`, its queries opened.
std::unique_ptr<SawLogSheet> bridgeSawLogSheet(report::ReportRun& run, const QVariant& slabInd, const QVariant& jobInd);
// The blank bridge saw log: one page with every data field empty and the boxes for the
// project, the stone type and "P" shown; it needs no slab.
std::unique_ptr<SawLogSheet> blankBridgeSawLogSheet(report::ReportRun& run, const QVariant& jobInd);

// Launch options of a sheet printed from a saw-log wizard: its queries run in the default
// transaction (they must see the wizard's own writes), the logo keeps its size; the options
// dialog only where the wizard shows it.
reports::LaunchOptions wizardSheetOptions(bool optionsDialog);

// Previews the sheets through the report launcher.
reports::LaunchResult printGangSawLog(data::Transaction& transaction, const QVariant& blockInd,
                                      const QVariant& jobInd, bool optionsDialog, QWidget* owner = nullptr);
reports::LaunchResult printBridgeSawLog(data::Transaction& transaction, const QVariant& slabInd,
                                        const QVariant& jobInd, bool optionsDialog, QWidget* owner = nullptr);
// The main window's "Blank BS Log" (a report command: report transaction, options dialog).
reports::LaunchResult printBlankBridgeSawLog(data::Transaction& reportTransaction, const QVariant& jobInd,
                                             QWidget* owner = nullptr);

}  // namespace quarvo::reports
