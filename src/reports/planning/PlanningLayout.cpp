/*
 * Builds report layouts in code for the planning reports. It makes column title rows and field
 * rows from a Column list; labels, fields, sums, lines, boxes and tick images; a group that spans
 * the whole report; and the shared job-number header, material tick, audit footer and signature
 * blocks. Each item helper adds one item to a band and returns a reference to it, so callers can
 * adjust it afterwards. Several helpers capture the header ReportData by reference for print-time
 * reads, so that data must live as long as the report.
 */
#include "reports/planning/PlanningLayout.h"

#include <QPainter>

namespace quarvo::reports::planning {

namespace {

// Drawn once, on the first call, into a transparent 32x32 image; each call returns that same
// image.
QImage tickImage()
{
    static const QImage image = [] {
        QImage picture(32, 32, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Three points form a check mark, stroked 5 wide with round caps and joins.
        painter.drawPolyline(QPolygonF({QPointF(5, 17), QPointF(13, 26), QPointF(27, 6)}));
        return picture;
    }();
    return image;
}

}  // namespace

// Only the exact string "Y" counts; "y", "Yes", empty or null give false.
bool isYes(const QVariant& value)
{
    return value.toString() == QLatin1String("Y");
}

QVector<FrameColumn> frameTitles(const QVector<Column>& columns)
{
    QVector<FrameColumn> list;
    for (const Column& c : columns)
        list.append({c.title, c.left, c.width, c.right ? Qt::AlignRight : Qt::AlignLeft});
    return list;
}

// Titles are bold size 8 and 5 high, with a 0.5 rule under them. For top 10, the rule sits at 15
// and the returned next-row top is 16.
double titleRow(report::Band& band, const QVector<Column>& columns, double top, double width)
{
    for (const Column& c : columns)
        text(band, c.title, QRectF(c.left, top, c.width, 5), true, 8, c.right ? Qt::AlignRight : Qt::AlignLeft);
    line(band, QRectF(0, top + 5, width, 0.5));
    return top + 6;
}

// Each field is named after its column, so it can be found by name later. autoStretch follows
// c.grows.
void fieldRow(report::Band& band, const QVector<Column>& columns, double top)
{
    for (const Column& c : columns) {
        report::ReportItem& item = field(band, c.column, QRectF(c.left, top, c.width, kRow), nullptr, c.mask, false, kFont,
                                         c.right ? Qt::AlignRight : Qt::AlignLeft);
        item.name = c.column;
        item.autoStretch = c.grows;
    }
}

// Vertical centring is always added to the given horizontal alignment.
report::ReportItem& text(report::Band& band, const QString& value, const QRectF& rect, bool bold, qreal size,
                         Qt::Alignment align)
{
    report::ReportItem& item = band.label(value, rect);
    item.font = reportFont(size, bold);
    item.alignment = align | Qt::AlignVCenter;
    return item;
}

// `data` may be null and is stored as given. The item name is set to the column so it can be found
// by name.
report::ReportItem& field(report::Band& band, const QString& column, const QRectF& rect, report::ReportData* data,
                          const QString& mask, bool bold, qreal size, Qt::Alignment align)
{
    report::ReportItem& item = band.field(column, rect, mask);
    item.name = column;
    item.data = data;
    item.font = reportFont(size, bold);
    item.alignment = align | Qt::AlignVCenter;
    return item;
}

// A Sum aggregate over `column`, always bold, right-aligned and at kFont size. `name` is the
// item's own name and may differ from the summed column.
report::ReportItem& sum(report::Band& band, const QString& name, const QString& column, const QRectF& rect,
                        const QString& mask, bool resetAfterPrint)
{
    report::ReportItem item;
    item.kind = report::ItemKind::Aggregate;
    item.aggregate = report::AggregateKind::Sum;
    item.name = name;
    item.column = column;
    item.rect = rect;
    item.mask = mask;
    item.font = reportFont(kFont, true);
    item.alignment = Qt::AlignRight | Qt::AlignVCenter;
    item.resetAfterPrint = resetAfterPrint;
    return band.add(std::move(item));
}

// Callers set the rule's thickness through the rect height: 0.5 under titles, 0.4 in signature
// blocks.
report::ReportItem& line(report::Band& band, const QRectF& rect)
{
    report::ReportItem item;
    item.kind = report::ItemKind::Shape;
    item.shape = report::ShapeKind::HorizontalLine;
    item.rect = rect;
    return band.add(std::move(item));
}

report::ReportItem& box(report::Band& band, const QString& name, const QRectF& rect)
{
    report::ReportItem item;
    item.kind = report::ItemKind::Shape;
    item.shape = report::ShapeKind::Rectangle;
    item.name = name;
    item.rect = rect;
    return band.add(std::move(item));
}

// Adds an empty box named name+"Box" and the tick image over the same rect. At print time `when`
// decides whether the image prints, so a false result leaves only the empty box. For example,
// "QRImageMaterial" gets the box "QRImageMaterialBox".
report::ReportItem& tick(report::Band& band, const QString& name, const QRectF& rect, std::function<bool()> when)
{
    box(band, name + QStringLiteral("Box"), rect);
    report::ReportItem item;
    item.kind = report::ItemKind::Image;
    item.name = name;
    item.rect = rect;
    item.image = tickImage();
    item.onPrint = [when = std::move(when)](QString&, bool& print) { print = when(); };
    return band.add(std::move(item));
}

// The group expression is a constant 1, so its value never changes and the group does not break
// within the data.
report::Group& onceGroup(report::Report& r, const QString& name)
{
    report::Group& g = r.addGroup(QString());
    g.name = name;
    g.expression = [] { return QVariant(1); };
    g.header.name = name + QStringLiteral("Header");
    g.footer.name = name + QStringLiteral("Footer");
    return g;
}

void jobNumber(report::Report& r, report::ReportData& header, const QString& numberColumn, const QString& suffixColumn,
               const QString& titleColumn)
{
    // Adds a second header line holding the job title, and puts the job number at the top right.
    const double width = bodyWidth(r);
    // The column titles move down to make room for the second line.
    constexpr double kSecondLine = 5;
    // Items starting at 9 or lower move down by 5; the 1e-6 tolerance keeps items at exactly 9
    // from being missed to rounding. Items above 9 stay where they are.
    for (const auto& i : r.pageHeader.items())
        if (i->rect.top() >= 9 - 1e-6)
            i->rect.translate(0, kSecondLine);
    r.pageHeader.height += kSecondLine;
    // Relies on the page header already holding QRLabel7 and QRSysDataPrinted. The heading shrinks
    // to the left 60 % to leave the right 40 % for the number.
    report::ReportItem* heading = r.item(QStringLiteral("QRLabel7"));
    heading->rect.setWidth(width * 0.6);
    report::ReportItem* printed = r.item(QStringLiteral("QRSysDataPrinted"));
    printed->rect = QRectF(0, 8, width * 0.4, 4);
    printed->alignment = Qt::AlignLeft | Qt::AlignVCenter;
    report::ReportItem number;
    number.kind = report::ItemKind::Expression;
    number.name = QStringLiteral("QRDBTextJobNo");
    number.rect = QRectF(width * 0.6, 0, width * 0.4, 8);
    number.font = reportFont(14, true);
    number.alignment = Qt::AlignRight | Qt::AlignVCenter;
    // Read at print time from `header`, which is captured by reference. A number "J12" with suffix
    // "B" prints "J12B"; an empty suffixColumn prints the number alone.
    number.expression = [&header, numberColumn, suffixColumn] {
        QString text = header.value(numberColumn).toString();
        if (!suffixColumn.isEmpty())
            text += header.value(suffixColumn).toString();
        return QVariant(text);
    };
    r.pageHeader.add(std::move(number));
    // The title goes on the new second line, right-aligned across the right 60 %, beside the
    // printed date on the left 40 %.
    report::ReportItem& title =
        field(r.pageHeader, titleColumn, QRectF(width * 0.4, 8, width * 0.6, 4.5), &header, {}, true, 9, Qt::AlignRight);
    title.name = QStringLiteral("QRDBTextJobTitle");
}

void materialTick(report::Band& band, report::ReportData& header, double right, double top)
{
    // The label ends 6 short of `right`, and the 3.5 square tick sits 1 in from `right`. The tick
    // shows when the header's JSSTONECOST is "Y".
    text(band, QStringLiteral("Material cost included"), QRectF(right - 42, top, 36, kRow), false, kFont, Qt::AlignRight);
    tick(band, QStringLiteral("QRImageMaterial"), QRectF(right - 4.5, top + 0.5, 3.5, 3.5),
         [&header] { return isYes(header.value(QStringLiteral("JSSTONECOST"))); });
}

void auditBlock(report::Report& r, report::ReportData& header, const QString& createColumn, const QString& updateColumn,
                double left)
{
    report::Band& foot = r.pageFooter;
    const QString dateMask = QStringLiteral("dd.mm.yyyy");
    // Three rows at 1, 4.5 and 8 in the page footer, all at size 7. The date columns come from the
    // caller and use the dd.mm.yyyy mask; the user columns are always USERCREATE and USERUPDATE.
    text(foot, QStringLiteral("Audit:"), QRectF(left, 1, 14, 3.5), true, 7);
    text(foot, QStringLiteral("Created:"), QRectF(left, 4.5, 14, 3.5), false, 7);
    field(foot, createColumn, QRectF(left + 14, 4.5, 18, 3.5), &header, dateMask, false, 7);
    field(foot, QStringLiteral("USERCREATE"), QRectF(left + 33, 4.5, 22, 3.5), &header, {}, false, 7);
    text(foot, QStringLiteral("Updated:"), QRectF(left, 8, 14, 3.5), false, 7);
    field(foot, updateColumn, QRectF(left + 14, 8, 18, 3.5), &header, dateMask, false, 7);
    field(foot, QStringLiteral("USERUPDATE"), QRectF(left + 33, 8, 22, 3.5), &header, {}, false, 7);
}

void signatureBlock(report::Band& band, const QString& caption, double left, double top, double width)
{
    // Two captioned rules: the caption at `top`, a rule at top+9, "Signature" at top+11 and a rule
    // at top+20.
    text(band, caption, QRectF(left, top, width, kRow));
    line(band, QRectF(left, top + 9, width, 0.4));
    text(band, QStringLiteral("Signature"), QRectF(left, top + 11, width, kRow));
    line(band, QRectF(left, top + 20, width, 0.4));
}

}  // namespace quarvo::reports::planning
