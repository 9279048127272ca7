/*
 * The schedule Gantt window. One query lists the active schedules that have a planned start, and a
 * second gives their earliest start and latest planned completion. AddBars rebuilds the chart from
 * both through GanttContent; it runs on each call to showSchedGantt, from the Refresh menu item
 * and after a reconnect. Printing goes through GanttPrint with the program's logo, and
 * frmSchedGantt holds the window that showSchedGantt returns.
 */
#include "production/charts/TfrmSchedGantt.h"

#include "core/datamodule/TdmLocalStore.h"
#include "core/mainwindow/WindowLists.h"
#include "platform/chart/GanttChart.h"
#include "production/charts/ChartMenu.h"
#include "production/charts/GanttContent.h"
#include "production/charts/GanttPrint.h"
#include "platform/ui/GuardedSlot.h"

#include <QAction>
#include <QPrinter>
#include <QVBoxLayout>

namespace quarvo::production {

TfrmSchedGantt* frmSchedGantt = nullptr;

// fetchAll runs before rowCount is read. The rows keep the query's order, and that order becomes
// each bar's line on the chart.
QVector<ScheduleRow> readScheduleRows(data::LiveQuery& query)
{
    query.fetchAll();
    const int start = query.columnIndex(QStringLiteral("JSSCHEDDATE"));
    const int completion = query.columnIndex(QStringLiteral("JSSCHEDCOMPDATE"));
    const int title = query.columnIndex(QStringLiteral("JSTITLE"));
    QVector<ScheduleRow> rows;
    rows.reserve(query.rowCount());
    for (int r = 0; r < query.rowCount(); ++r)
        rows.append({query.value(r, start).toDate(), query.value(r, completion).toDate(), query.value(r, title).toString()});
    return rows;
}

TfrmSchedGantt::TfrmSchedGantt(core::TdmLocalStore& store, QWidget* owner)
    : ToolWindow(QStringLiteral("Schedule Gantt"), owner), IB_QJSchedule(store.IB_Transaction1),
      IB_QGanttBounds(store.IB_Transaction1)
{
    setObjectName(QStringLiteral("frmSchedGantt"));
    setProperty("helpContext", 1000004592);
    setProperty("helpTopic", 1000003712);
    IB_QJSchedule.setObjectName(QStringLiteral("IB_QJSchedule"));
    // The filter matches the bounds query below, so the axis is worked out over exactly the
    // schedules whose bars are drawn.
    IB_QJSchedule.setSql(QStringLiteral(
        "SELECT JOBIND, LINKTOPROJ, (SELECT PROJNO FROM TBLPROJECT WHERE TBLPROJECT.PROJIND=TBLJOBSCHEDULE.LINKTOPROJ) "
        "AS PROJNO, (SELECT PROJNAME FROM TBLPROJECT WHERE TBLPROJECT.PROJIND=TBLJOBSCHEDULE.LINKTOPROJ) AS PROJNAME, "
        "JSTITLE, JSNO, JSSCHEDDATE, JSSCHEDCOMPDATE, JSDATE, JSCOMPDATE, JSSTATUS, JSPROG, JOBSCHEDULECREATE, "
        "JOBSCHEDULEUPDATE, JOBSCHEDULEACTIVE FROM TBLJOBSCHEDULE WHERE JOBSCHEDULEACTIVE='Y' AND JSSCHEDDATE IS NOT "
        "NULL"));
    IB_QJSchedule.setDefaultOrder(QStringLiteral("JSNO"));
    IB_QJSchedule.setFetchAllOnOpen(true);
    IB_QJSchedule.setReadOnly(true);
    IB_QGanttBounds.setObjectName(QStringLiteral("IB_QGanttBounds"));
    // START is a reserved word of the server: the earliest start is called STARTDATE.
    IB_QGanttBounds.setSql(QStringLiteral(
        "SELECT MIN(JSSCHEDDATE) STARTDATE, MAX(JSSCHEDCOMPDATE) FINISH FROM TBLJOBSCHEDULE WHERE "
        "JOBSCHEDULEACTIVE='Y' AND JSSCHEDDATE IS NOT NULL"));
    IB_QGanttBounds.setReadOnly(true);

    DBChartTransGannt = new chart::GanttChart(this);
    DBChartTransGannt->setObjectName(QStringLiteral("DBChartTransGannt"));
    for (const chart::GanttSeries& s : scheduleSeries())
        DBChartTransGannt->addSeries(s);
    QFont foot(QStringLiteral("Tahoma"), font().pointSize());
    foot.setBold(true);
    DBChartTransGannt->setFootFont(foot);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBChartTransGannt);
    // The menu's actions come back through the reference parameters; Close is already connected to
    // closing this window.
    PopupMenu1 = addChartMenu(this, DBChartTransGannt, Refresh1, Print1, Close1);
    connect(Refresh1, &QAction::triggered, this, ui::guarded([this] { AddBars(); }));
    connect(Print1, &QAction::triggered, this, ui::guarded([this] { Print1Click(); }));
    resize(900, 520);
    LoadPlacement();
    // The chart is drawn anew from the new connection.
    core::followReconnects(this, {{}, [this] { AddBars(); }});
}

void TfrmSchedGantt::AddBars()
{
    // Titles, foot and bars are reset first, so a rebuild never stacks on top of the previous one.
    DBChartTransGannt->setTitleLines({});
    DBChartTransGannt->setFootLines({QStringLiteral("Active Schedules")});
    DBChartTransGannt->clearBars();
    // The schedule query is opened only when it is closed, while the bounds query is closed and
    // reopened on every call, so its MIN and MAX are read again each time.
    if (!IB_QJSchedule.isOpen())
        IB_QJSchedule.open();
    IB_QGanttBounds.close();
    IB_QGanttBounds.open();
    const QPair<QDateTime, QDateTime> axis =
        scheduleAxis(IB_QGanttBounds.value(QStringLiteral("STARTDATE")).toDate(),
                     IB_QGanttBounds.value(QStringLiteral("FINISH")).toDate());
    // When no schedule has a start, the axis keeps its previous range.
    if (axis.first.isValid())
        DBChartTransGannt->setAxisRange(axis.first, axis.second);
    DBChartTransGannt->setBars(scheduleBars(readScheduleRows(IB_QJSchedule)));
}

void TfrmSchedGantt::Print1Click()
{
    QPrinter printer(QPrinter::HighResolution);
    // printGantt forces landscape again and afterwards restores whatever orientation the printer
    // held.
    printer.setPageOrientation(QPageLayout::Landscape);
    if (choosePrinter(printer, this))
        print(printer);
}

bool TfrmSchedGantt::print(QPrinter& printer) { return printGanttTold(*DBChartTransGannt, printer, ganttLogoPath()); }

TfrmSchedGantt* showSchedGantt(core::TdmLocalStore& store, QWidget* owner)
{
    TfrmSchedGantt* window = openOnce(frmSchedGantt, [&] { return new TfrmSchedGantt(store, owner); });
    // The chart is rebuilt on every call, before the window is returned.
    window->AddBars();
    return window;
}

}  // namespace quarvo::production
