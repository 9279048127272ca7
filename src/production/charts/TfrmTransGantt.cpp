/*
 * Shows the current block's transaction history as a Gantt chart in a tool window, and prints it.
 * readTransactionRows turns the data module's shared transaction-chart query into rows. AddBars
 * clears the chart, opens that query when it is closed, turns the rows into bars and an axis
 * range, and redraws. showTransGantt builds the window once and then rebuilds the bars. Refresh
 * and a reconnect also call AddBars. The destructor closes the shared query, so nothing keeps
 * re-reading it after the window is gone.
 */
#include "production/charts/TfrmTransGantt.h"

#include "core/datamodule/TdmLocalStore.h"
#include "core/mainwindow/WindowLists.h"
#include "platform/chart/GanttChart.h"
#include "production/charts/ChartMenu.h"
#include "production/charts/GanttContent.h"
#include "production/charts/GanttPrint.h"
#include "platform/ui/GuardedSlot.h"

#include <QAction>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace quarvo::production {

TfrmTransGantt* frmTransGantt = nullptr;

QVector<TransactionRow> readTransactionRows(data::LiveQuery& query)
{
    // Every row is fetched first, so rowCount covers the whole result and not just the rows
    // fetched so far.
    query.fetchAll();
    // Column positions are looked up once by name, so a column's place in the select does not
    // matter to the loop.
    const int date = query.columnIndex(QStringLiteral("TRANDATE"));
    const int level = query.columnIndex(QStringLiteral("TLEVEL"));
    const int name = query.columnIndex(QStringLiteral("TLEVELNAME"));
    const int desc = query.columnIndex(QStringLiteral("TRANDESC"));
    const int comment = query.columnIndex(QStringLiteral("COMMENT"));
    QVector<TransactionRow> rows;
    rows.reserve(query.rowCount());
    for (int r = 0; r < query.rowCount(); ++r)
        rows.append({query.value(r, date).toDateTime(), query.value(r, level).toInt(), query.value(r, name).toString(),
                     query.value(r, desc).toString(), query.value(r, comment).toString()});
    return rows;
}

TfrmTransGantt::TfrmTransGantt(core::TdmLocalStore& store, QWidget* owner)
    : ToolWindow(QStringLiteral("Transaction Gantt"), owner), store_(store)
{
    setObjectName(QStringLiteral("frmTransGantt"));
    setProperty("helpContext", 1000004608);
    DBChartTransGannt = new chart::GanttChart(this);
    DBChartTransGannt->setObjectName(QStringLiteral("DBChartTransGannt"));
    for (const chart::GanttSeries& s : transactionSeries())
        DBChartTransGannt->addSeries(s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBChartTransGannt);
    PopupMenu1 = addChartMenu(this, DBChartTransGannt, Refresh1, Print1, Close1);
    connect(Refresh1, &QAction::triggered, this, ui::guarded([this] { AddBars(); }));
    connect(Print1, &QAction::triggered, this, ui::guarded([this] { Print1Click(); }));
    // The default size is set before LoadPlacement, so a stored placement replaces it.
    resize(900, 520);
    LoadPlacement();
    // The chart is drawn anew from the new connection.
    core::followReconnects(this, {{}, [this] { AddBars(); }});
}

TfrmTransGantt::~TfrmTransGantt()
{
    // Nothing shows the chart's rows any more: stop re-reading them at every block change. The
    // list is read only, so closing it stores nothing; a failure (a lost link) cannot be told
    // from a destructor and changes nothing the user made.
    try {
        store_.IB_QTransactionGantt.close();
    } catch (...) {
    }
}

void TfrmTransGantt::AddBars()
{
    // Opening the query tells the main window, which calls back here: that call has nothing to add.
    if (building_)
        return;
    // The flag is restored when AddBars leaves, by return or by exception, so a failed build does
    // not block every later refresh.
    const QScopedValueRollback<bool> building(building_, true);

    DBChartTransGannt->setTitleLines({});
    DBChartTransGannt->setFootLines({QStringLiteral("Blocks/Slabs/Items....")});
    // The old bars are removed before the query is read, so a failure while reading leaves an
    // empty chart rather than a stale one.
    DBChartTransGannt->clearBars();
    data::LiveQuery& query = store_.IB_QTransactionGantt;
    if (!query.isOpen())
        query.open();
    const GanttContent content = transactionContent(readTransactionRows(query));
    DBChartTransGannt->setBars(content.bars);
    // With no rows the content's minimum is invalid, and the axis keeps its current range.
    if (content.axisMinimum.isValid())
        DBChartTransGannt->setAxisRange(content.axisMinimum, content.axisMaximum);
    DBChartTransGannt->viewport()->update();
}

void TfrmTransGantt::Print1Click()
{
    // High resolution and landscape are only the starting setup; the dialog can change them, and
    // nothing prints when it is cancelled.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    if (choosePrinter(printer, this))
        print(printer);
}

bool TfrmTransGantt::print(QPrinter& printer) { return printGanttTold(*DBChartTransGannt, printer, ganttLogoPath()); }

TfrmTransGantt* showTransGantt(core::TdmLocalStore& store, QWidget* owner)
{
    // openOnce builds the window only while frmTransGantt is null and arranges for it to be
    // cleared on destruction. The bars are rebuilt in both cases, so a second command shows the
    // current block.
    TfrmTransGantt* window = openOnce(frmTransGantt, [&] { return new TfrmTransGantt(store, owner); });
    window->AddBars();
    return window;
}

}  // namespace quarvo::production
