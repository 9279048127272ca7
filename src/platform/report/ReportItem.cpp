/*
 * Turns report items into the text they print and supplies the report clock and a helper print
 * rule. reportNow gives the time fixed by setReportClock, or the current time when none is fixed.
 * itemText switches on the item kind and reads data fields from the item's own data or else from
 * the section's data. For page count items it returns a placeholder that is filled in later.
 * fieldText takes a short way for unformatted strings and whole numbers and hands every other
 * value to the display format.
 */
#include "platform/report/ReportItem.h"

#include "platform/dataui/DisplayFormat.h"
#include "platform/report/ReportData.h"

#include <QDate>

#include <cmath>

namespace quarvo::report {

namespace {
// Default-constructed and so invalid: reportNow uses the current time until a valid value is set,
// and setting an invalid one brings that back.
QDateTime fixedNow;
}  // namespace

void setReportClock(const QDateTime& now)
{
    fixedNow = now;
}

QDateTime reportNow()
{
    return fixedNow.isValid() ? fixedNow : QDateTime::currentDateTime();
}

// Plain texts and whole numbers without a format take a short way (the same text the display
// format gives them).
QString fieldText(const QVariant& value, const QString& mask)
{
    if (mask.isEmpty()) {
        switch (value.typeId()) {
        case QMetaType::QString:
            return value.toString();
        case QMetaType::Int:
        case QMetaType::LongLong:
            return QString::number(value.toLongLong());
        case QMetaType::Double: {
            const double d = value.toDouble();
            // A whole double below 1e15 in size prints as an integer, so 42.0 becomes "42". The
            // bound keeps the cast within qlonglong. Fractions such as 2.5 and negative zero fall
            // through to formatValue.
            if (d == std::floor(d) && std::fabs(d) < 1e15 && !(d == 0 && std::signbit(d)))
                return QString::number(static_cast<qlonglong>(d));
            break;
        }
        default:
            break;
        }
    }
    return dataui::formatValue(value, mask);
}

QString pageCountPlaceholder()
{
    return QStringLiteral("\x01PAGECOUNT\x01");
}

std::function<void(QString&, bool&)> blankWhen(const QStringList& texts)
{
    return [texts](QString& text, bool&) {
        // The match is exact and case-sensitive, and the print flag is never touched.
        if (texts.contains(text))
            text.clear();
    };
}

QString itemText(const ReportItem& item, ReportData* sectionData, int pageNumber)
{
    switch (item.kind) {
    case ItemKind::Label:
        return item.text;
    case ItemKind::DataField: {
        // The item's own data takes precedence. With no source at all, or no column, the field
        // prints empty.
        ReportData* source = item.data ? item.data : sectionData;
        if (!source || item.column.isEmpty())
            return {};
        return fieldText(source->value(item.column), item.mask);
    }
    case ItemKind::Expression:
        return item.expression ? dataui::formatValue(item.expression(), item.mask) : QString();
    case ItemKind::Aggregate:
        // Reads the running values stored on the item; itemText never updates them.
        if (item.aggregate == AggregateKind::Count)
            return dataui::formatValue(item.count, item.mask);
        return dataui::formatValue(item.total, item.mask);
    case ItemKind::PageNumber:
        // With text "Page " on page 3 this gives "Page 3".
        return item.text + QString::number(pageNumber);
    case ItemKind::Date:
        return item.text + dataui::formatValue(reportNow().date(),
                                               item.mask.isEmpty() ? QStringLiteral("dd.mm.yyyy") : item.mask);
    case ItemKind::DateTime:
        return item.text + dataui::formatValue(reportNow(),
                                               item.mask.isEmpty() ? QStringLiteral("dd.mm.yyyy hh:nn:ss") : item.mask);
    case ItemKind::PageCount:
        return item.text + pageCountPlaceholder();
    case ItemKind::Shape:
    case ItemKind::Image:
    case ItemKind::DataImage:
        // Shapes and images carry no text, so they end with an empty string.
        break;
    }
    return {};
}

}  // namespace quarvo::report
