/*
 * Lays out the tax invoice for one by-product sale and prices its items. The sale query supplies
 * the buyer, the cost per processing metre and the sale's amounts, and the items query drives the
 * detail rows. For each item row, itemOf reads the query's current row into an InvoiceItem, and
 * invoiceItemCost prices it with the help of roundedArea. The constructor exposes those results as
 * the calculated columns PROCCOST, TOTALCOST and SQMETRE, which the detail and the footer print.
 * open loads both queries for one sale key.
 */
#include "reports/planning/TRptInvoice.h"

#include "reports/planning/JobReports.h"
#include "reports/planning/PlanningLayout.h"

#include <cmath>

namespace quarvo::reports {

using namespace planning;

namespace {

// The query returns one row per sale. BPGST is (BPTOTAL + BPTRANSPORTATION) × 0.10, BPNETT is the
// two amounts each cast to NUMERIC(10,2) and added, and TOTALSALES is BPNETT plus the cast GST;
// e.g. 1000.00 and 50.00 give 105.00, 1050.00 and 1155.00. VOLUME and MASS sum over all of the
// sale's items, with mass being volume × 2.5.
const QString kSaleSql = QStringLiteral(
    R"sql(SELECT BPSALESIND, BPSALESNAME, BPSALESADDR, upper(BPENTEREDBY) BPENTEREDBY,
                 F_FIXEDPOINT(BPTRANSPORTATION,2) BPTRANSPORTATION, BPTOTAL,
                 F_FIXEDPOINT((BPTOTAL+BPTRANSPORTATION)*0.10,2) BPGST,
                 F_FIXEDPOINT(CAST(BPTOTAL AS NUMERIC(10,2))+CAST(BPTRANSPORTATION AS NUMERIC(10,2)),2) BPNETT,
                 F_FIXEDPOINT(CAST(BPTOTAL AS NUMERIC(10,2))+CAST(BPTRANSPORTATION AS NUMERIC(10,2))+CAST((BPTOTAL+BPTRANSPORTATION)*0.10 AS NUMERIC(10,2)),2) TOTALSALES,
                 BPLOCKSTATE, F_FIXEDPOINT(BPCOSTPERM,2) BPCOSTPERM,
                 F_FIXEDPOINT((SELECT SUM((TBLBYPRODITEMS.BPITEMLENGTH/1000)*(TBLBYPRODITEMS.BPITEMWIDTH/1000)*(TBLBYPRODITEMS.BPITEMHEIGHT/1000))
                     FROM TBLBYPRODITEMS WHERE TBLBYPRODITEMS.LINKTOBPSALE=TBLBYPRODSALES.BPSALESIND),3) VOLUME,
                 F_FIXEDPOINT((SELECT SUM((TBLBYPRODITEMS.BPITEMLENGTH/1000)*(TBLBYPRODITEMS.BPITEMWIDTH/1000)*(TBLBYPRODITEMS.BPITEMHEIGHT/1000))*2.5
                     FROM TBLBYPRODITEMS WHERE TBLBYPRODITEMS.LINKTOBPSALE=TBLBYPRODSALES.BPSALESIND),3) MASS,
                 BYPRODSALESCREATE, BYPRODSALESUPDATE, BYPRODSALESACTIVE, USERCREATE, USERUPDATE
          FROM TBLBYPRODSALES
          WHERE BPSALESIND=:BPSALESIND)sql");

// VOLUME and MASS go through F_FIXEDPOINT with 3, while FVOLUME and FMASS keep the raw products.
// The footer sums the F columns, so its totals come from the unrounded values.
const QString kSaleItemsSql = QStringLiteral(
    R"sql(SELECT BPITEMIND, LINKTOBPSALE, BPITEMPAL, BPITEMPALSIZE, BPITEMTYPE, BPITEMLENGTH, BPITEMWIDTH,
                 BPITEMHEIGHT, BPITEMVOL, F_FIXEDPOINT(BPITEMLENGTH/1000*BPITEMWIDTH/1000*BPITEMHEIGHT/1000,3) VOLUME,
                 BPITEMLENGTH/1000*BPITEMWIDTH/1000*BPITEMHEIGHT/1000 FVOLUME,
                 F_FIXEDPOINT((BPITEMLENGTH/1000*BPITEMWIDTH/1000*BPITEMHEIGHT/1000)*2.5,3) MASS,
                 (BPITEMLENGTH/1000*BPITEMWIDTH/1000*BPITEMHEIGHT/1000)*2.5 FMASS, BPITEMCOST, BPINCPROC, BPPROCLM,
                 BPPROCCOST, BPITEMRATE, BYPRODITEMSCREATE, BYPRODITEMSUPDATE, BYPRODITEMSACTIVE
          FROM TBLBYPRODITEMS
          WHERE LINKTOBPSALE=:BPSALESIND)sql");

// The issuing organisation's lines at the top right of every page.
const QStringList kIssuer{QStringLiteral("PO Box 418"), QStringLiteral("17 Kilnworth Rd"),
                          QStringLiteral("Tarnwick NSW 2999"), QStringLiteral("Ph (02) 5550 4100, Fax (02) 5550 4155"),
                          QStringLiteral("ABN 26 104 758 332")};

// The amounts the sale statement rounds arrive with these decimals and print as they are.
const QString kCents = QStringLiteral("0.00");
const QString kThousandths = QStringLiteral("0.000");

InvoiceItem itemOf(const report::ReportQuery& row)
{
    InvoiceItem item;
    item.squareMetre = isYes(row.value(QStringLiteral("BPITEMPAL")));
    item.length = row.value(QStringLiteral("BPITEMLENGTH")).toDouble();
    item.width = row.value(QStringLiteral("BPITEMWIDTH")).toDouble();
    item.volume = row.value(QStringLiteral("VOLUME")).toDouble();
    item.rate = row.value(QStringLiteral("BPITEMRATE")).toDouble();
    item.enteredPrice = row.value(QStringLiteral("BPITEMCOST")).toDouble();
    item.processing = isYes(row.value(QStringLiteral("BPINCPROC")));
    item.processingMetres = row.value(QStringLiteral("BPPROCLM")).toDouble();
    return item;
}

}  // namespace

// E.g. 1005 × 1000 mm gives 1 005 000 / 10000 = 100.5, which rounds to 101, so 1.01; 1250 × 850
// gives 106.25, which rounds to 106, so 1.06.
double roundedArea(double lengthMm, double widthMm)
{
    // Hundredths of a square metre, taken from the product in square millimetres so that a
    // half is exact for whole-millimetre sizes; std::round rounds halves away from zero.
    return std::round(lengthMm * widthMm / 10000.0) / 100.0;
}

// A square-metre item is priced by rounded area × rate, any other item by volume × rate. A
// non-zero entered price replaces that base whatever its sign, and the processing charge is added
// in either case when processing is flagged. E.g. a square-metre item of 1005 × 1000 at rate 40,
// with 3 processing metres at 12, gives 1.01 × 40 = 40.40 plus 36, so 76.40; with an entered price
// of 100 it gives 136. squareMetres stays 0 for other items.
InvoiceItemCost invoiceItemCost(const InvoiceItem& item, double costPerMetre)
{
    InvoiceItemCost cost;
    const double area = item.squareMetre ? roundedArea(item.length, item.width) : 0;
    const double base = item.squareMetre ? area * item.rate : item.volume * item.rate;
    cost.processingCost = item.processing ? item.processingMetres * costPerMetre : 0;
    cost.totalCost = (item.enteredPrice != 0 ? item.enteredPrice : base) + cost.processingCost;
    cost.squareMetres = area;
    return cost;
}

TRptInvoice::TRptInvoice(report::ReportRun& run)
    : Report(run), IBOQBPSales(QStringLiteral("IBOQBPSales"), run),
      IBOQBPSalesItems(QStringLiteral("IBOQBPSalesItems"), run)
{
    name = QStringLiteral("TRptInvoice");
    IBOQBPSales.setSql(kSaleSql);
    IBOQBPSalesItems.setSql(kSaleItemsSql);
    const report::ReportQuery& sale = IBOQBPSales;
    // costs reads BPCOSTPERM from the sale query's current row each time a value is asked for, so
    // the sale must be open while item rows are read.
    const auto costs = [&sale](const report::ReportQuery& row) {
        return invoiceItemCost(itemOf(row), sale.value(QStringLiteral("BPCOSTPERM")).toDouble());
    };
    // Each of the three columns runs the whole costing again just for its own field.
    IBOQBPSalesItems.addCalculated(QStringLiteral("PROCCOST"),
                                   [costs](const report::ReportQuery& row) { return QVariant(costs(row).processingCost); });
    IBOQBPSalesItems.addCalculated(QStringLiteral("TOTALCOST"),
                                   [costs](const report::ReportQuery& row) { return QVariant(costs(row).totalCost); });
    IBOQBPSalesItems.addCalculated(QStringLiteral("SQMETRE"),
                                   [costs](const report::ReportQuery& row) { return QVariant(costs(row).squareMetres); });
    // The items drive the detail band; sale fields name IBOQBPSales explicitly.
    data = &IBOQBPSalesItems;

    FrameSpec spec;
    spec.title = QStringLiteral("Tax Invoice");
    spec.heading = QStringLiteral("SALE OF BY-PRODUCT");
    spec.number = QStringLiteral("02");
    spec.orientation = QPageLayout::Landscape;
    buildFrame(*this, spec);
    item(QStringLiteral("QRLabelNotes"))->enabled = false;  // this footer carries no notes
    const double width = bodyWidth(*this);

    // Page header: the heading, the sale's number and the date on the left, the issuer's
    // lines on the right.
    item(QStringLiteral("QRLabel7"))->rect.setWidth(width * 0.6);
    text(pageHeader, QStringLiteral("Number:"), QRectF(0, 9, 18, kRow), true);
    field(pageHeader, QStringLiteral("BPSALESIND"), QRectF(19, 9, 30, kRow), &IBOQBPSales, {}, true);
    // The frame's printed-date item moves under the sale number, to y 13.5, and aligns left with
    // it.
    report::ReportItem* printed = item(QStringLiteral("QRSysDataPrinted"));
    printed->rect = QRectF(0, 9 + kRow, 60, 4);
    printed->alignment = Qt::AlignLeft | Qt::AlignVCenter;
    for (int i = 0; i < kIssuer.size(); ++i)
        text(pageHeader, kIssuer[i], QRectF(width - 80, 3.5 * i, 80, 3.5), false, 7.5, Qt::AlignRight);
    // The height follows the issuer line count: five lines give 5 × 3.5 + 2 = 19.5, which also
    // clears the printed date, which ends at 17.5.
    pageHeader.height = 3.5 * kIssuer.size() + 2;

    // Once before the first item: the buyer, then the column titles.
    report::Group& buyer = onceGroup(*this, QStringLiteral("QRGroupBuyer"));
    // This group's footer, laid out further down, carries the totals after the last item.
    text(buyer.header, QStringLiteral("Invoice to:"), QRectF(0, 1, 22, kRow), true);
    field(buyer.header, QStringLiteral("BPSALESNAME"), QRectF(23, 1, 120, kRow), &IBOQBPSales, {}, true);
    text(buyer.header, QStringLiteral("Address:"), QRectF(0, 1 + kRow, 22, kRow), true);
    report::ReportItem& address = field(buyer.header, QStringLiteral("BPSALESADDR"), QRectF(23, 1 + kRow, 120, kRow), &IBOQBPSales);
    address.autoStretch = true;
    // 3 + 9 = 12 covers one address line; the address stretches past it.
    buyer.header.height = 3 + 2 * kRow;

    const QString money = QStringLiteral("###,###,###.#0");
    // The footer's totals end at the same right edges as these columns: Vol at 130, Mass at 147,
    // m2 at 164 and Total Cost at 260.
    const QVector<Column> columns{
        {QStringLiteral("Item"), QStringLiteral("BPITEMIND"), 0, 12},
        {QStringLiteral("Product"), QStringLiteral("BPITEMTYPE"), 13, 52},
        {QStringLiteral("Length"), QStringLiteral("BPITEMLENGTH"), 66, 15, true},
        {QStringLiteral("Width"), QStringLiteral("BPITEMWIDTH"), 82, 15, true},
        {QStringLiteral("Height"), QStringLiteral("BPITEMHEIGHT"), 98, 15, true},
        {QStringLiteral("Vol"), QStringLiteral("VOLUME"), 114, 16, true, kThousandths},
        {QStringLiteral("Mass"), QStringLiteral("MASS"), 131, 16, true, kThousandths},
        {QStringLiteral("m2"), QStringLiteral("SQMETRE"), 148, 16, true, money},
        {QStringLiteral("m"), QStringLiteral("BPPROCLM"), 188, 16, true, QStringLiteral("###,###.00")},
        {QStringLiteral("$"), QStringLiteral("PROCCOST"), 205, 22, true, money},
        {QStringLiteral("Total Cost"), QStringLiteral("TOTALCOST"), 230, 30, true, QStringLiteral("###,###,###.00")},
    };
    report::Group& titles = onceGroup(*this, QStringLiteral("QRGroupTitles"));
    // The caption spans 166 to 186, in the gap between m2 (ending at 164) and m (starting at 188),
    // where no column title prints. The header's height is the y that titleRow returns.
    text(titles.header, QStringLiteral("Processing"), QRectF(166, 0, 20, 5), true, 8, Qt::AlignHCenter);
    titles.header.height = titleRow(titles.header, columns, 0, width);

    detail.name = QStringLiteral("QRBandDetail");
    detail.height = kRow;
    fieldRow(detail, columns);
    const report::ReportQuery& items = IBOQBPSalesItems;
    // The 3.5 box at 174.25 has its centre at 176, under the middle of the Processing caption.
    tick(detail, QStringLiteral("QRImageProcessing"), QRectF(174.25, 0.5, 3.5, 3.5),
         [&items] { return isYes(items.value(QStringLiteral("BPINCPROC"))); });
    // A square-metre item shows its area instead of height, volume and mass; the processing
    // metres and cost show only when processing is charged.
    QVector<report::ReportItem*> solid{detail.item(QStringLiteral("BPITEMHEIGHT")), detail.item(QStringLiteral("VOLUME")),
                                       detail.item(QStringLiteral("MASS"))};
    report::ReportItem* area = detail.item(QStringLiteral("SQMETRE"));
    QVector<report::ReportItem*> processing{detail.item(QStringLiteral("BPPROCLM")), detail.item(QStringLiteral("PROCCOST"))};
    // The item pointers are looked up once, above. Before each row, every listed field is switched
    // on or off again, so nothing carries over from the previous item.
    detail.beforePrint = [&items, solid, area, processing] {
        const bool squareMetre = isYes(items.value(QStringLiteral("BPITEMPAL")));
        for (report::ReportItem* i : solid)
            i->enabled = !squareMetre;
        area->enabled = squareMetre;
        const bool charged = isYes(items.value(QStringLiteral("BPINCPROC")));
        for (report::ReportItem* i : processing)
            i->enabled = charged;
        return true;
    };

    // Once after the last item: the totals, the sale's amounts, signatures and "Paid".
    report::Band& foot = buyer.footer;
    // Each total is 20 wide, so it ends where its column ends: 110 + 20 = 130, 147 and 164. Each
    // unit prints one row below its total.
    line(foot, QRectF(0, 0.5, width, 0.4));
    const struct {
        const char* name;
        const char* column;
        const char* mask;
        const char* unit;
        double left;
    } totals[] = {
        {"QRExprVolume", "FVOLUME", "###,##0.000", "m3", 110},
        {"QRExprMass", "FMASS", "###,##0.000", "t", 127},
        {"QRExprArea", "SQMETRE", "###,##0.00", "m2", 144},
    };
    for (const auto& t : totals) {
        // sum's reset is left at its default here. Volume and mass add up every item, including
        // square-metre items whose rows hide them. Area adds SQMETRE, which is 0 for every other
        // item.
        sum(foot, QString::fromLatin1(t.name), QString::fromLatin1(t.column), QRectF(t.left, 1, 20, kRow),
            QString::fromLatin1(t.mask));
        text(foot, QString::fromLatin1(t.unit), QRectF(t.left, 1 + kRow, 20, kRow), true, kFont, Qt::AlignRight);
    }
    sum(foot, QStringLiteral("QRExprCost"), QStringLiteral("TOTALCOST"), QRectF(226, 1, 34, kRow), money);
    const struct {
        const char* caption;
        const char* column;
    } amounts[] = {{"Transportation:", "BPTRANSPORTATION"}, {"NETT:", "BPNETT"}, {"GST:", "BPGST"},
                   {"Total Sale:", "TOTALSALES"}};
    // The sale amounts start at 11 and step by 4.5, ending at 29. The signature blocks share that
    // top on the left.
    double y = 2 + 2 * kRow;
    for (const auto& a : amounts) {
        text(foot, QString::fromLatin1(a.caption), QRectF(196, y, 32, kRow), true, kFont, Qt::AlignRight);
        field(foot, QString::fromLatin1(a.column), QRectF(230, y, 30, kRow), &IBOQBPSales, kCents, true, kFont,
              Qt::AlignRight);
        y += kRow;
    }
    const double signTop = 2 + 2 * kRow;
    signatureBlock(foot, QStringLiteral("Dispatch/Checked (name)"), 0, signTop, 75);
    signatureBlock(foot, QStringLiteral("Taken by (name)"), 90, signTop, 75);
    // "Paid" and its box sit 24 below signTop, at 35, and the band is 11 + 32 = 43 high.
    text(foot, QStringLiteral("Paid"), QRectF(0, signTop + 24, 12, 6), true, 9);
    box(foot, QStringLiteral("QRShapePaid"), QRectF(13, signTop + 24, 10, 6));
    foot.height = signTop + 32;
}

void TRptInvoice::open(const QVariant& bpSalesInd)
{
    // openJob gets both queries and the BPSALESIND value that each of their SQL statements binds.
    openJob(IBOQBPSales, IBOQBPSalesItems, QStringLiteral("BPSALESIND"), bpSalesInd);
}

}  // namespace quarvo::reports
