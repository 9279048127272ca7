#pragma once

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
namespace quarvo::data {
class LiveQuery;
}

namespace quarvo::production {

struct TransactionRow;

// "Transaction Gantt": the history of the current block, its slabs and their billets as one
// short bar per transaction, read from the data module's transaction-chart query. It keeps what
// it shows until AddBars runs again (the main window runs it when the query has run for a new
// block).
class TfrmTransGantt : public ToolWindow {
    Q_OBJECT
public:
    TfrmTransGantt(core::TdmLocalStore& store, QWidget* owner);
    ~TfrmTransGantt() override;

    // Rebuilds the chart from the query's rows (opening the query when it is closed).
    void AddBars();
    // "Print": the print dialog, then the chart on the printer (or PDF file) chosen there.
    void Print1Click();
    // Prints on a printer set up already; a failure is told in a plain message box.
    bool print(QPrinter& printer);
    // The print dialog; tests replace it.
    PrinterChoice choosePrinter = askPrinter;

    chart::GanttChart* DBChartTransGannt = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction *Refresh1 = nullptr, *Print1 = nullptr, *Close1 = nullptr;

private:
    core::TdmLocalStore& store_;
    bool building_ = false;
};

// The window while it exists, else null.
extern TfrmTransGantt* frmTransGantt;

// The history rows of an open transaction-chart query, in its order (fetching every row).
QVector<TransactionRow> readTransactionRows(data::LiveQuery& query);

// The "Transactions" chart command: creates the window or brings it to the front, then
// rebuilds its bars.
TfrmTransGantt* showTransGantt(core::TdmLocalStore& store, QWidget* owner);

}  // namespace quarvo::production
