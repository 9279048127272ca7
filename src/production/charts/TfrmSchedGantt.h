#pragma once

#include "platform/data/LiveQuery.h"
#include "production/charts/GanttPrint.h"
#include "production/common/ToolWindow.h"

class QAction;
class QMenu;
class QPrinter;

namespace quarvo::core {
class TdmLocalStore;
}
namespace quarvo::chart {
class GanttChart;
}

namespace quarvo::production {

struct ScheduleRow;

// "Schedule Gantt": every active schedule with a planned start as a bar from its planned start
// to its planned completion, one schedule per line. The schedules are read when the window
// first needs them; "Refresh" re-reads only the bounds of the axis.
class TfrmSchedGantt : public ToolWindow {
    Q_OBJECT
public:
    TfrmSchedGantt(core::TdmLocalStore& store, QWidget* owner);

    void AddBars();
    // "Print": the print dialog, then the chart on the printer (or PDF file) chosen there.
    void Print1Click();
    // Prints on a printer set up already; a failure is told in a plain message box.
    bool print(QPrinter& printer);
    // The print dialog; tests replace it.
    PrinterChoice choosePrinter = askPrinter;

    // The window's own queries: the schedules and the bounds of their dates.
    data::LiveQuery IB_QJSchedule;
    data::LiveQuery IB_QGanttBounds;

    chart::GanttChart* DBChartTransGannt = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction *Refresh1 = nullptr, *Print1 = nullptr, *Close1 = nullptr;
};

extern TfrmSchedGantt* frmSchedGantt;

// The schedules of an open schedule query, in its order.
QVector<ScheduleRow> readScheduleRows(data::LiveQuery& query);

// The "Schedules" chart command: creates the window or brings it to the front, then rebuilds
// its bars.
TfrmSchedGantt* showSchedGantt(core::TdmLocalStore& store, QWidget* owner);

}  // namespace quarvo::production
