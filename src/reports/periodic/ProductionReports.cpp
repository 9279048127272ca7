/*
 * Defines the three production reports built on ProductionReport: a monthly item schedule, work in
 * hand for active projects, and production for a year-to-date period. The constructor picks each
 * form's SQL, columns and bands; IBOQSchedule feeds the printed rows, while two queries read whole
 * once beside it supply project descriptions (openItems) and schedule values by project and
 * program kind (readScheduleValues). The setUp functions set the heading and query parameters
 * first and only then open those queries. On the yearly forms each project footer adds its
 * schedule value into TPROD and TPRODT, which the program footer and summary print and then reset.
 */
#include "platform/dataui/FormatFloat.h"
#include "reports/periodic/PeriodicLayout.h"
#include "reports/periodic/PeriodicReports.h"
#include "reports/periodic/PeriodicSql.h"
#include "reports/periods/ReportPeriods.h"

namespace quarvo::reports {

using namespace periodic;

namespace {

// Quantity times one item's volume, each millimetre size divided by 1000 before multiplying: 2
// items of 1000 x 500 x 200 give 2*(1*0.5*0.2) = 0.2 cubic metres.
const QString kVolume = QStringLiteral("I.NOOFITEMS*(I.\"LENGTH\"/1000*I.WIDTH/1000*I.HEIGHT/1000)");

// The completed job-schedule items with the columns of the view PRODUCTION the report reads,
// taken from the tables the view joins, without a function call for each row: the volumes
// rounded in the statement, the month's name and the year worked out in it.
QString selectList(bool withYear)
{
    // The text ends in "WHERE I.JSITEMCOMP = 'Y' AND ", so the caller must append a condition and
    // an ORDER BY, as the constructor does.
    QString s = QStringLiteral(
        "SELECT\n"
        "    J.JSPROG,\n"
        "    J.JSSTONECOST AS JSTONECOST,\n"
        "    P.PROJNO,\n"
        "    P.PROJ2010WONO,\n"
        "    P.PROJNAME,\n");
    // PROJIND is kept only when the project comes through the work order; a project reached
    // through the job schedule alone gives null, so scheduleValue returns 0 for it, matching
    // kScheduleValues, which groups by the work order's project.
    if (withYear)
        s += QStringLiteral("    IIF(P.PROJIND = W.LINKTOPROJ, P.PROJIND, NULL) AS PROJIND,\n");
    // PROJKEY always carries the joined project, whichever way it was reached, and keys the
    // PROJDESC look-up. MDATE is the month padded to two digits followed by the year, so month 3
    // gives "03" then the four-digit year. MASS is the volume times 2.5 in DECIMAL(9,3), so 0.2
    // cubic metres gives 0.500.
    s += QStringLiteral(
             "    P.PROJIND AS PROJKEY,\n"
             "    W.WONO,\n"
             "    W.WODESC,\n"
             "    D.STONEDESC,\n"
             "    I.JSITEMIND,\n"
             "    LPAD(EXTRACT(MONTH FROM I.JSITEMCOMPDATE), 2, '0') || EXTRACT(YEAR FROM I.JSITEMCOMPDATE) AS MDATE,\n"
             "    I.LINKTOJS,\n"
             "    J.JSNO,\n"
             "    I.LINKTOWO,\n"
             "    I.LINKTOITEM,\n"
             "    I.LINKTOPROD,\n"
             "    UPPER(PR.SHORTID) AS PRODUCT,\n"
             "    I.\"LENGTH\" AS ILEN,\n"
             "    I.WIDTH AS IWID,\n"
             "    I.HEIGHT AS IHGHT,\n"
             "    I.ITEMNO,\n"
             "    I.ITEMID,\n"
             "    I.NOOFITEMS AS QTY,\n"
             "    %1 AS VOL,\n"
             "    %2 MASS,\n"
             "    I.JSITEMCOMP,\n"
             "    I.JSITEMCOMPDATE,\n")
             .arg(rounded3Sql(kVolume, QStringLiteral("DOUBLE PRECISION"), true),
                  rounded3Sql(kVolume + QStringLiteral("*2.5"), QStringLiteral("DECIMAL(9,3)")));
    // The month footer of the yearly forms prints these two columns; the monthly form does not
    // select them.
    if (withYear)
        s += QStringLiteral(
            "    CAST(DECODE(EXTRACT(MONTH FROM I.JSITEMCOMPDATE), 1, 'January', 2, 'February', 3, 'March', 4, 'April',\n"
            "        5, 'May', 6, 'June', 7, 'July', 8, 'August', 9, 'September', 10, 'October', 11, 'November',\n"
            "        12, 'December') AS VARCHAR(9)) PRODMONTH,\n"
            "    CAST(EXTRACT(YEAR FROM I.JSITEMCOMPDATE) AS INTEGER) PRODYEAR,\n");
    // Both calculated costs multiply a unit price by the item volume rounded to NUMERIC(15,3). The
    // LEFT JOINs keep an item that lacks a work order, project, stock code, stone description or
    // product, leaving those columns null.
    s += QStringLiteral(
             "    I.JSGOUT,\n"
             "    I.JSDOUT,\n"
             "    I.ITEMCOST AS ADJPROCCOST,\n"
             "    PR.BASECOST*%1 AS CALPROCCOST,\n"
             "    I.STONECOST AS ADJSTONECOST,\n"
             "    C.MIMSPRICE*%1 AS CALSTONECOST,\n"
             "    I.JSITEMACTIVE,\n"
             "    (SELECT COUNT(*) FROM TBLITEM B WHERE B.TEMPLINK = I.JSITEMIND) AS BCOUNT\n"
             "FROM TBLJSITEM I\n"
             "JOIN TBLJOBSCHEDULE J ON J.JOBIND = I.LINKTOJS\n"
             "LEFT JOIN TBLWORKORDER W ON W.WOIND = I.LINKTOWO\n"
             "LEFT JOIN TBLPROJECT P ON P.PROJIND = COALESCE(W.LINKTOPROJ, J.LINKTOPROJ)\n"
             "LEFT JOIN TBLSTOCKCODE C ON C.STOCKCODEIND = J.LINKTOSTOCKCODE\n"
             "LEFT JOIN TBLSTONEDESC D ON D.STONEDESCIND = COALESCE(J.LINKTOSTONEDESC, C.LINKTOSTONEDESC)\n"
             "LEFT JOIN TBLPRODUCTS PR ON PR.PRODIND = I.LINKTOPROD\n"
             "WHERE I.JSITEMCOMP = 'Y' AND ")
             .arg(rounded3Sql(kVolume, QStringLiteral("NUMERIC(15,3)")));
    return s;
}

// The group keys JSPROG and PROJNO lead the order, so each program and each project arrives as one
// unbroken run of rows.
const QString kMonthlyOrder =
    QStringLiteral("ORDER BY JSPROG DESC, PROJNO, PROJNAME, WONO, WODESC, STONEDESC, LINKTOJS, ITEMNO");
// JSITEMCOMPDATE comes before MDATE because the month-then-year key does not sort across years;
// ordering by date keeps each month's rows together and in calendar order.
const QString kYearOrder =
    QStringLiteral("ORDER BY JSPROG DESC, PROJNO, JSITEMCOMPDATE, MDATE, WONO, WODESC, STONEDESC, LINKTOJS, ITEMNO");

// The schedule value of each project and program kind of the report's projects, read once for
// the whole report: each project footer shows the value of its project and program kind. An
// item is worth its adjusted process cost when that is above nought, else its calculated one,
// plus, when its own schedule prices the stone, its adjusted stone cost when above nought, else
// its calculated one (as itemValue does for a printed row). The items are reached from the
// projects through their work orders by joins, so only those projects' items are read, and only
// the sums travel to the program. %1 is the set of project keys, as a derived table Y.
const QString kScheduleValues = QStringLiteral(
    "SELECT W.LINKTOPROJ AS PROJIND\n"
    "     , J.JSPROG\n"
    "     , SUM(IIF(I.ITEMCOST>0, I.ITEMCOST, COALESCE(PR.BASECOST*%2, 0))\n"
    "         + IIF(J.JSSTONECOST='Y', IIF(I.STONECOST>0, I.STONECOST, COALESCE(S.MIMSPRICE*%2, 0)), 0)) AS SCHEDVALUE\n"
    "FROM %1\n"
    "JOIN TBLWORKORDER W ON W.LINKTOPROJ=Y.PROJIND\n"
    "JOIN TBLJSITEM I ON I.LINKTOWO=W.WOIND\n"
    "JOIN TBLJOBSCHEDULE J ON J.JOBIND=I.LINKTOJS\n"
    "LEFT JOIN TBLPRODUCTS PR ON PR.PRODIND=I.LINKTOPROD\n"
    "LEFT JOIN TBLSTOCKCODE S ON S.STOCKCODEIND=J.LINKTOSTOCKCODE\n"
    "GROUP BY W.LINKTOPROJ, J.JSPROG");
// An item's volume in cubic metres to three places, as the costs are calculated from it.
const QString kItemVolume = rounded3Sql(kVolume, QStringLiteral("NUMERIC(15,3)"));

// The descriptions of the projects, read once: a description is long text (up to 2 000
// characters), and carried in every item row through the server's sort it made the statement
// take half as long again.
const QString kProjectDescriptions =
    QStringLiteral("SELECT PROJIND, PROJDESC FROM TBLPROJECT WHERE PROJDESC IS NOT NULL");

// The projects of each yearly form: work in hand lists the active projects; the year lists the
// projects with a work order holding an item completed in the year.
const QString kActiveProjects = QStringLiteral("(SELECT PROJIND FROM TBLPROJECT WHERE PROJECTACTIVE='Y') Y");
// Takes the same :BDATE and :EDATE as the main query, so setUpProductionYtd sets them on IBOQuery3
// before reading the schedule values.
const QString kYearProjects = QStringLiteral(
    "(SELECT P0.PROJIND FROM TBLPROJECT P0 WHERE EXISTS (\n"
    "  SELECT 1 FROM TBLWORKORDER W0 JOIN TBLJSITEM I0 ON I0.LINKTOWO=W0.WOIND\n"
    "  WHERE W0.LINKTOPROJ=P0.PROJIND AND I0.JSITEMCOMP='Y' AND I0.JSITEMCOMPDATE>=:BDATE AND I0.JSITEMCOMPDATE<:EDATE)) Y");

// Formats a sum as dollars with thousands separators and two decimals.
QString money(double v) { return dataui::formatFloat(QStringLiteral("$###,###,##0.00"), v); }

// Only the exact string "Y" counts; null, empty or lower-case "y" all give false.
bool isYes(const QVariant& v) { return v.toString() == QLatin1String("Y"); }

}  // namespace

// An adjusted cost above nought wins; a null, zero or negative one falls back to the calculated
// cost. Example: adjusted process 0, calculated 120, stone priced, adjusted stone 80 gives 120 +
// 80 = 200.
double itemValue(const QVariant& adjustedProcess, const QVariant& calculatedProcess, bool withStone,
                 const QVariant& adjustedStone, const QVariant& calculatedStone)
{
    const double adjusted = adjustedProcess.toDouble();
    double value = adjusted > 0 ? adjusted : calculatedProcess.toDouble();
    if (withStone) {
        const double stone = adjustedStone.toDouble();
        value += stone > 0 ? stone : calculatedStone.toDouble();
    }
    return value;
}

// Everything is laid out here for the given form; parameters and opening are left to the setUp
// functions below.
ProductionReport::ProductionReport(report::ReportRun& run, Form reportForm)
    : Report(run), form(reportForm), IBOQSchedule(QStringLiteral("IBOQSchedule"), run),
      IBOQuery3(QStringLiteral("IBOQuery3"), run), IBOQProjects(QStringLiteral("IBOQProjects"), run)
{
    // Both the work-in-hand and the year-to-date forms count as yearly and share one layout.
    const bool yearly = form != Monthly;
    // form indexes each of these arrays, so its values must be 0, 1 and 2 in the order of the
    // entries: monthly, active projects, year to date.
    static const char* const classes[] = {"TRptProductn", "TRptProductnYTD", "TRptProductnFinYTD"};
    static const char* const titles[] = {"Stone Schedule", "Production Active Projects", "Production Year-to-Date"};
    static const char* const headings[] = {"", "Active Projects", "Production YTD"};
    static const char* const numbers[] = {"17", "24", "27"};
    // Monthly matches the MDATE key bound in setUpMonthly, active projects needs no parameter, and
    // year to date uses the half-open range [:BDATE, :EDATE).
    static const char* const conditions[] = {
        "LPAD(EXTRACT(MONTH FROM I.JSITEMCOMPDATE), 2, '0') || EXTRACT(YEAR FROM I.JSITEMCOMPDATE)=:MDATE",
        "P.PROJECTACTIVE='Y'", "I.JSITEMCOMPDATE>=:BDATE AND I.JSITEMCOMPDATE<:EDATE"};
    name = QString::fromLatin1(classes[form]);
    // Appended straight after the select list's trailing "AND ", then a newline and the form's
    // order.
    IBOQSchedule.setSql(selectList(yearly) + QString::fromLatin1(conditions[form]) + QLatin1Char('\n') +
                        (yearly ? kYearOrder : kMonthlyOrder));
    // VOLUMEN is VOL read as a double, the value the volume sums add up.
    IBOQSchedule.addCalculated(QStringLiteral("VOLUMEN"), [](const report::ReportQuery& q) {
        return QVariant(q.value(QStringLiteral("VOL")).toDouble());
    });
    // PTOTAL is each row's value by itemValue, the same rule the schedule-value SQL applies in its
    // sums.
    IBOQSchedule.addCalculated(QStringLiteral("PTOTAL"), [](const report::ReportQuery& q) {
        return QVariant(itemValue(q.value(QStringLiteral("ADJPROCCOST")), q.value(QStringLiteral("CALPROCCOST")),
                                  isYes(q.value(QStringLiteral("JSTONECOST"))), q.value(QStringLiteral("ADJSTONECOST")),
                                  q.value(QStringLiteral("CALSTONECOST"))));
    });
    // %1 picks the project set: the year's projects for year to date, active projects otherwise;
    // %2 is the rounded item volume the calculated costs multiply.
    IBOQuery3.setSql(kScheduleValues.arg(form == YearToDate ? kYearProjects : kActiveProjects, kItemVolume));
    IBOQuery3.backgroundFetch = false;  // read whole once, at set-up
    IBOQProjects.setSql(kProjectDescriptions);
    IBOQProjects.backgroundFetch = false;
    // The description comes from projectDescriptions_, filled by openItems, so that must run
    // before rows are read; a null key, or a project whose description is null and so never read,
    // gives null.
    IBOQSchedule.addCalculated(QStringLiteral("PROJDESC"), [this](const report::ReportQuery& q) {
        const QVariant project = q.liveValue(QStringLiteral("PROJKEY"));
        return project.isNull() ? QVariant() : projectDescriptions_.value(project.toLongLong());
    });

    // Columns (millimetres from the left margin).
    constexpr double kVolCol = 150, kMassCol = 172, kValueCol = 196;         // monthly
    // Yearly columns; the "Percentage Comp" title starts 6 mm left of its value column.
    constexpr double kYVol = 90, kYMass = 112, kYValue = 136, kYSched = 164, kYPct = 202, kYWih = 230;  // yearly
    // These positions place the three sums in the same columns as the detail fields of the form.
    const double vol = yearly ? kYVol : kVolCol, mass = yearly ? kYMass : kMassCol, value = yearly ? kYValue : kValueCol;
    // Schedule, quantity and length titles are common to every form; hideForTotals hides them on
    // the total-only forms.
    QVector<FrameColumn> columns{{QStringLiteral("Schedule"), 0, 30}, {QStringLiteral("Qty"), 31, 10, Qt::AlignRight},
                                 {QStringLiteral("Length"), 42, 14, Qt::AlignRight}};
    if (yearly) {
        columns += {{QStringLiteral("Volume"), kYVol, 20, Qt::AlignRight},
                    {QStringLiteral("Mass"), kYMass, 22, Qt::AlignRight},
                    {QStringLiteral("Production Value"), kYValue, 28, Qt::AlignRight},
                    {QStringLiteral("Schedule Value"), kYSched, 28, Qt::AlignRight},
                    {QStringLiteral("Percentage Comp"), kYPct - 6, 30, Qt::AlignRight},
                    {QStringLiteral("Work-In-Hand"), kYWih, 32, Qt::AlignRight}};
    } else {
        columns += {{QStringLiteral("Width"), 57, 14, Qt::AlignRight},
                    {QStringLiteral("Height"), 72, 14, Qt::AlignRight},
                    {QStringLiteral("WO"), 88, 16},
                    {QStringLiteral("Product"), 105, 16},
                    {QStringLiteral("Billet ID"), 122, 27},
                    {QStringLiteral("Volume"), kVolCol, 20, Qt::AlignRight},
                    {QStringLiteral("Mass"), kMassCol, 22, Qt::AlignRight},
                    {QStringLiteral("Value"), kValueCol, 28, Qt::AlignRight}};
    }
    // QRLabel24 is the heading label the setUp functions fill in later.
    periodFrame(*this, QString::fromLatin1(titles[form]), QString::fromLatin1(headings[form]),
                QString::fromLatin1(numbers[form]), QStringLiteral("QRLabel24"),
                {QStringLiteral("1. Dimensions in millimetres, Volume in cubic metres."), QStringLiteral("2. Mass in tonnes."),
                 QStringLiteral("3. Values in bold/grey include cost of stone")},
                columns);
    // IBOQSchedule drives the bands, so groups change and details print on its rows.
    data = &IBOQSchedule;

    // The three sums every total line prints; returns the value sum (V).
    auto sums = [&](report::Band& band, const QString& prefix, bool keep) -> report::ReportItem& {
        // A sum with keep false restarts after each print of its band; the summary passes true so
        // its totals run over the whole report.
        sum(band, prefix + QStringLiteral("Vol"), QStringLiteral("VOLUMEN"), vol, 20, QStringLiteral("##0.000"), 0.5)
            .resetAfterPrint = !keep;
        sum(band, prefix + QStringLiteral("Mass"), QStringLiteral("MASS"), mass, 22, QStringLiteral("###,###,##0.000"), 0.5)
            .resetAfterPrint = !keep;
        report::ReportItem& v = sum(band, prefix + QStringLiteral("Value"), QStringLiteral("PTOTAL"), value, 28,
                                    QStringLiteral("$###,###,##0.00"), 0.5);
        // The value sum is returned because the yearly footers read its total for the percentage
        // and work in hand.
        v.resetAfterPrint = !keep;
        return v;
    };

    // Program group.
    report::Group& program = addGroup(QStringLiteral("JSPROG"));
    // Added first, so it is the outermost group; JSPROG DESC puts rows whose kind is "N" after
    // higher values such as "Y".
    program.name = QStringLiteral("QRGroupProgram");
    program.header.name = QStringLiteral("QRGroupHeaderProgram");
    program.header.height = kRow + 1;
    report::ReportItem& programCaption = text(program.header, QStringLiteral("QRLabel17"), QString(), 0, 80, 1, true);
    // Any kind other than exactly "N", including null, takes the program caption.
    program.header.beforePrint = [this, &programCaption] {
        programCaption.text = IBOQSchedule.value(QStringLiteral("JSPROG")).toString() == QLatin1String("N")
                                  ? QStringLiteral("Non-Program Production:")
                                  : QStringLiteral("Program Stone Production:");
        return true;
    };

    // Project group.
    report::Group& project = addGroup(QStringLiteral("PROJNO"));
    // Nested inside the program group, so each project's footer closes before its program's footer
    // prints.
    project.name = QStringLiteral("QRGroupProject");
    project.header.name = QStringLiteral("QRGroupHeaderProject");
    project.header.height = 2 * kRow + 1;
    field(project.header, QStringLiteral("PROJNO"), 0, 30, 1).font = reportFont(kFontSize, true);
    field(project.header, QStringLiteral("PROJNAME"), 31, 120, 1).font = reportFont(kFontSize, true);
    // Only the monthly form shows the stone description, filling the header from column 170 to the
    // right edge.
    if (!yearly)
        field(project.header, QStringLiteral("STONEDESC"), 170, bodyWidth(*this) - 170, 1, {}, true);
    field(project.header, QStringLiteral("PROJ2010WONO"), 0, 30, 1 + kRow);
    // PROJDESC is the calculated column looked up by PROJKEY.
    field(project.header, QStringLiteral("PROJDESC"), 31, 200, 1 + kRow);

    // Month group of the yearly forms: its header does not print, its footer sums the month.
    if (yearly) {
        // Nested inside the project, so each footer sums one month of one project; its header is
        // disabled, so only the footer prints.
        report::Group& month = addGroup(QStringLiteral("MDATE"));
        month.name = QStringLiteral("QRGroupMonth");
        month.header.name = QStringLiteral("QRGroupHeaderMonth");
        month.header.enabled = false;
        month.footer.name = QStringLiteral("QRGroupFooterMonth");
        month.footer.height = kRow + 1;
        field(month.footer, QStringLiteral("PRODYEAR"), 10, 14, 0.5);
        field(month.footer, QStringLiteral("PRODMONTH"), 25, 40, 0.5);
        sums(month.footer, QStringLiteral("QRExprMonth"), false);
    }

    // Detail line.
    detail.name = QStringLiteral("QRBandDetail");
    detail.height = kRow;
    // Only the monthly form lays out detail fields; the total-only forms disable the detail band
    // in hideForTotals.
    if (!yearly) {
        field(detail, QStringLiteral("JSNO"), 0, 18);
        field(detail, QStringLiteral("ITEMNO"), 19, 11, 0, {}, true);
        field(detail, QStringLiteral("QTY"), 31, 10, 0, {}, true);
        field(detail, QStringLiteral("ILEN"), 42, 14, 0, {}, true);
        field(detail, QStringLiteral("IWID"), 57, 14, 0, {}, true);
        field(detail, QStringLiteral("IHGHT"), 72, 14, 0, {}, true);
        field(detail, QStringLiteral("WONO"), 88, 16);
        field(detail, QStringLiteral("PRODUCT"), 105, 16);
        field(detail, QStringLiteral("ITEMID"), 122, 27);
        field(detail, QStringLiteral("VOLUMEN"), kVolCol, 20, 0, QStringLiteral("0.#00"), true);
        field(detail, QStringLiteral("MASS"), kMassCol, 22, 0, QStringLiteral("###,##0.000"), true);
        report::ReportItem& total =
            field(detail, QStringLiteral("PTOTAL"), kValueCol, 28, 0, QStringLiteral("###,###,##0.00"), true);
        // Rows whose schedule prices the stone print their value bold on grey, as note 3 of the
        // frame explains.
        detail.beforePrint = [this, &total] {
            const bool stone = isYes(IBOQSchedule.value(QStringLiteral("JSTONECOST")));
            total.font.setBold(stone);
            total.background = stone ? QColor(0xC0, 0xC0, 0xC0) : QColor(0xFF, 0xFF, 0xFF);
            return true;
        };
    }

    // Project footer.
    project.footer.name = QStringLiteral("QRGroupFooterProject");
    project.footer.height = kRow + 1.5;
    // The rule runs from the volume column to the right edge, over the three sums only.
    rule(project.footer, vol, bodyWidth(*this) - vol);
    text(project.footer, QStringLiteral("QRLabelProjectTotal"), QStringLiteral("Project Total"), 31, 50, 0.5, true);
    // projectValue is read by the yearly project footer for its percentage and work in hand.
    report::ReportItem& projectValue = sums(project.footer, QStringLiteral("QRExprProject"), false);
    // Program footer.
    program.footer.name = QStringLiteral("QRGroupFooterProgram");
    program.footer.height = kRow + 2;
    rule(program.footer, 0, bodyWidth(*this));
    report::ReportItem& programFooterCaption = text(program.footer, QStringLiteral("QRLabel10"), QString(), 0, 80, 0.5, true);
    report::ReportItem& programValue = sums(program.footer, QStringLiteral("QRExprProgram"), false);
    // Summary.
    summary.name = QStringLiteral("QRBandSummary");
    summary.height = kRow + 2;
    rule(summary, 0, bodyWidth(*this));
    text(summary, QStringLiteral("QRLabelProductionTotal"), QStringLiteral("Production Total"), 0, 80, 0.5, true);
    report::ReportItem& reportValue = sums(summary, QStringLiteral("QRExprReport"), true);

    // The yearly forms replace this handler further down with one that sets the same caption as
    // well as the schedule totals.
    program.footer.beforePrint = [this, &programFooterCaption] {
        programFooterCaption.text = IBOQSchedule.value(QStringLiteral("JSPROG")).toString() == QLatin1String("N")
                                        ? QStringLiteral("Production Non-Program:")
                                        : QStringLiteral("Production Program Stone:");
        return true;
    };
    // The monthly form ends here; the rest builds the schedule value, percentage and work-in-hand
    // columns of the yearly forms.
    if (!yearly)
        return;

    // Schedule value, percentage complete and work in hand.
    report::ReportItem& pSched = text(project.footer, QStringLiteral("QRLabelProjectSched"), QString(), kYSched, 28, 0.5, true, true);
    report::ReportItem& pPct = text(project.footer, QStringLiteral("QRLabelProjectPct"), QString(), kYPct, 24, 0.5, true, true);
    report::ReportItem& pWih = text(project.footer, QStringLiteral("QRLabelProjectWih"), QString(), kYWih, 32, 0.5, true, true);
    // Example: a production value of 750 against a schedule value of 1000 prints 75 % and a work
    // in hand of 250; a schedule value of 0 or less divides by 1 instead.
    project.footer.beforePrint = [this, &pSched, &pPct, &pWih, &projectValue] {
        // A null PROJIND or JSPROG gives 0, which still counts towards TPROD and TPRODT.
        TSCHED = scheduleValue(IBOQSchedule.value(QStringLiteral("PROJIND")), IBOQSchedule.value(QStringLiteral("JSPROG")));
        TPROD += TSCHED;
        TPRODT += TSCHED;
        const double v = projectValue.total;
        pSched.text = money(TSCHED);
        pPct.text = dataui::formatFloat(QStringLiteral("###,###,##0"), v / (TSCHED > 0 ? TSCHED : 1.0) * 100.0) +
                    QStringLiteral(" %");
        pWih.text = money(TSCHED - v);
        return true;
    };
    report::ReportItem& gSched = text(program.footer, QStringLiteral("QRLabelProgramSched"), QString(), kYSched, 28, 0.5, true, true);
    report::ReportItem& gWih = text(program.footer, QStringLiteral("QRLabelProgramWih"), QString(), kYWih, 32, 0.5, true, true);
    // TPROD holds the schedule values of this program's projects, added as each project footer
    // printed before it.
    program.footer.beforePrint = [this, &programFooterCaption, &gSched, &gWih, &programValue] {
        programFooterCaption.text = IBOQSchedule.value(QStringLiteral("JSPROG")).toString() == QLatin1String("N")
                                        ? QStringLiteral("Production Non-Program:")
                                        : QStringLiteral("Production Program Stone:");
        gSched.text = money(TPROD);
        gWih.text = money(TPROD - programValue.total);
        return true;
    };
    // Cleared after printing so the next program's projects start from 0.
    program.footer.afterPrint = [this] { TPROD = 0; };
    report::ReportItem& sSched = text(summary, QStringLiteral("QRLabelReportSched"), QString(), kYSched, 28, 0.5, true, true);
    report::ReportItem& sWih = text(summary, QStringLiteral("QRLabelReportWih"), QString(), kYWih, 32, 0.5, true, true);
    // TPRODT has gathered every project footer's schedule value over the whole report.
    summary.beforePrint = [this, &sSched, &sWih, &reportValue] {
        sWih.text = money(TPRODT - reportValue.total);
        sSched.text = money(TPRODT);
        return true;
    };
    summary.afterPrint = [this] { TPRODT = 0; };
}

// Descriptions are read before the schedule opens so that the PROJDESC look-up finds them for the
// first row.
void ProductionReport::openItems()
{
    projectDescriptions_ = readLookup(IBOQProjects, QStringLiteral("PROJIND"), QStringLiteral("PROJDESC"));
    IBOQSchedule.open();
}

// Rebuilds the table from scratch on each call; for year to date, IBOQuery3's :BDATE and :EDATE
// must be set first. The query groups by project and program kind, so each key pair arrives once.
void ProductionReport::readScheduleValues()
{
    scheduleValues_.clear();
    IBOQuery3.open();
    for (bool more = IBOQuery3.first(); more; more = IBOQuery3.next()) {
        const QVariant project = IBOQuery3.value(QStringLiteral("PROJIND"));
        const QVariant program = IBOQuery3.value(QStringLiteral("JSPROG"));
        // A null key matches no report row, as a comparison with null matches nothing.
        if (!project.isNull() && !program.isNull())
            scheduleValues_.insert({project.toLongLong(), program.toString()},
                                   IBOQuery3.value(QStringLiteral("SCHEDVALUE")).toDouble());
    }
    IBOQuery3.close();
}

// A null project or kind gives 0 without a look-up; a pair the table lacks gives the lookup's
// default.
double ProductionReport::scheduleValue(const QVariant& project, const QVariant& program) const
{
    if (project.isNull() || program.isNull())
        return 0;
    return scheduleValues_.value({project.toLongLong(), program.toString()});
}

namespace {

// Leaves only footers and the summary: the detail band is disabled, the given column titles
// hidden, and note 3 on bold grey values dropped, as no value row prints.
void hideForTotals(ProductionReport& r, const QStringList& headings)
{
    r.detail.enabled = false;
    for (const QString& h : headings)
        hideColumnTitle(r, h);
    r.item(QStringLiteral("QRLabelNote3"))->enabled = false;
}

// The MDATE key is bound before openItems opens the schedule, as the monthly condition compares
// against it.
void setUpMonthly(TRptProductn& r, const PeriodInputs& in, const QString& heading)
{
    r.item(QStringLiteral("QRLabel7"))->text = heading;
    // The key uses the current year, built from the report month and the day-of-month cutoff.
    const QString key = monthKey(in.today, in.reportMonth, in.dayMonthCutoff, in.today.year());
    r.item(QStringLiteral("QRLabel24"))->text = monthlyHeader(QStringLiteral("Monthly Production - "), key);
    r.IBOQSchedule.setParam(QStringLiteral("MDATE"), key);
    r.openItems();
}

}  // namespace

// The summary hides every per-item column title, keeping only volume, mass and value.
void setUpProductionSummary(TRptProductn& r, const PeriodInputs& in)
{
    hideForTotals(r, {QStringLiteral("Schedule"), QStringLiteral("Qty"), QStringLiteral("Length"), QStringLiteral("Width"),
                      QStringLiteral("Height"), QStringLiteral("WO"), QStringLiteral("Product"), QStringLiteral("Billet ID")});
    setUpMonthly(r, in, QStringLiteral("Monthly Production Summary"));
}

// The detail form keeps every column and the detail band.
void setUpProductionDetail(TRptProductn& r, const PeriodInputs& in)
{
    setUpMonthly(r, in, QStringLiteral("Monthly Production Detail"));
}

// Active projects need no date parameters; schedule values are read after the items and the
// running totals are zeroed before printing.
void setUpWorkInHand(TRptProductnYTD& r, const PeriodInputs& in)
{
    hideForTotals(r, {QStringLiteral("Schedule"), QStringLiteral("Qty"), QStringLiteral("Length")});
    const QString key = monthKey(in.today, in.reportMonth, in.dayMonthCutoff, in.today.year());
    r.item(QStringLiteral("QRLabel24"))->text = workInHandHeader(in.today, key);
    r.openItems();
    r.readScheduleValues();
    r.TSCHED = r.TPROD = r.TPRODT = 0;
}

// The same year range is bound on both queries: IBOQSchedule for its rows, and IBOQuery3 for
// kYearProjects, before each is opened or read.
void setUpProductionYtd(TRptProductnFinYTD& r, const PeriodInputs& in)
{
    hideForTotals(r, {QStringLiteral("Schedule"), QStringLiteral("Qty"), QStringLiteral("Length")});
    r.item(QStringLiteral("QRLabel24"))->text = yearHeader(in.ytdPeriod, in.ytdYear);
    const DateRange range = yearRange(in.ytdPeriod, in.ytdYear);
    r.IBOQSchedule.setParam(QStringLiteral("BDATE"), range.begin);
    r.IBOQSchedule.setParam(QStringLiteral("EDATE"), range.end);
    r.openItems();
    r.IBOQuery3.setParam(QStringLiteral("BDATE"), range.begin);
    r.IBOQuery3.setParam(QStringLiteral("EDATE"), range.end);
    r.readScheduleValues();
    r.TSCHED = r.TPROD = r.TPRODT = 0;
}

}  // namespace quarvo::reports
