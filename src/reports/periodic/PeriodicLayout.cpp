/*
 * Small builders for the period reports' layout: each one adds a single item to a band in the
 * common row height and font, or adjusts the frame and page header that buildFrame() made.
 * number3() formats values, and readLookup() reads a whole query into a table keyed by id.
 */
#include "reports/periodic/PeriodicLayout.h"

#include "platform/dataui/FormatFloat.h"

namespace quarvo::reports::periodic {

report::ReportItem& text(report::Band& band, const QString& name, const QString& value, double left, double width,
                         double top, bool bold, bool right)
{
    report::ReportItem& item = band.label(value, QRectF(left, top, width, kRow));
    item.name = name;
    item.font = reportFont(kFontSize, bold);
    item.alignment = (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    return item;
}

report::ReportItem& field(report::Band& band, const QString& column, double left, double width, double top,
                          const QString& mask, bool right, report::ReportData* data)
{
    // The item is named after its column, so it can be found by that name; a null data means the
    // item uses the band's own data.
    report::ReportItem& item = band.field(column, QRectF(left, top, width, kRow), mask);
    item.name = column;
    item.data = data;
    item.font = reportFont(kFontSize);
    item.alignment = (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    return item;
}

report::ReportItem& sum(report::Band& band, const QString& name, const QString& column, double left, double width,
                        const QString& mask, double top)
{
    report::ReportItem item;
    item.kind = report::ItemKind::Aggregate;
    item.aggregate = report::AggregateKind::Sum;
    item.name = name;
    item.column = column;
    item.rect = QRectF(left, top, width, kRow);
    item.mask = mask;
    item.font = reportFont(kFontSize, true);
    item.alignment = Qt::AlignRight | Qt::AlignVCenter;
    // Reset after each print, so the sum covers only the rows since it last printed, for example
    // one group's total in each footer.
    item.resetAfterPrint = true;
    return band.add(std::move(item));
}

void rule(report::Band& band, double left, double width, double top)
{
    report::ReportItem line;
    line.kind = report::ItemKind::Shape;
    line.shape = report::ShapeKind::HorizontalLine;
    line.rect = QRectF(left, top, width, 0.3);
    band.add(std::move(line));
}

void periodFrame(report::Report& r, const QString& title, const QString& heading, const QString& number,
                 const QString& periodLabel, const QStringList& notes, const QVector<FrameColumn>& columns)
{
    FrameSpec spec;
    spec.title = title;
    spec.heading = heading;
    spec.number = number;
    spec.orientation = QPageLayout::Landscape;
    spec.notes = notes;
    spec.columns = columns;
    spec.subheading = QStringLiteral(" ");
    buildFrame(r, spec);
    // buildFrame() names the subheading QRLabelSubheading; renaming it to periodLabel lets later
    // code find it under that name instead, with its placeholder text cleared.
    if (report::ReportItem* period = r.item(QStringLiteral("QRLabelSubheading"))) {
        period->name = periodLabel;
        period->text.clear();
        period->font = reportFont(9, true);
        period->rect.setHeight(4.5);
    }
}

void hideColumnTitle(report::Report& r, const QString& title)
{
    // Only unnamed labels are disabled, so items made by text() with a name are never hidden;
    // every matching title is disabled, not just the first.
    for (const auto& item : r.pageHeader.items())
        if (item->kind == report::ItemKind::Label && item->text == title && item->name.isEmpty())
            item->enabled = false;
}

QString number3(double value)
{
    // The mask gives 1234.5 as "1,234.500" and 0 as "0.000".
    return dataui::formatFloat(QStringLiteral("###,###,##0.000"), value);
}

QHash<qint64, QVariant> readLookup(report::ReportQuery& query, const QString& keyColumn, const QString& valueColumn)
{
    QHash<qint64, QVariant> table;
    query.open();
    // An empty result gives an empty table; a repeated key keeps the last row's value, and a null
    // key becomes 0 through toLongLong().
    for (bool more = query.first(); more; more = query.next())
        table.insert(query.value(keyColumn).toLongLong(), query.value(valueColumn));
    query.close();
    return table;
}

}  // namespace quarvo::reports::periodic
