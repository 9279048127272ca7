#include "platform/report/ReportItem.h"

#include "platform/dataui/DisplayFormat.h"
#include "platform/report/ReportData.h"

#include <QDate>

namespace quarvo::report {

namespace {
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

QString pageCountPlaceholder()
{
    return QStringLiteral("\x01PAGECOUNT\x01");
}

std::function<void(QString&, bool&)> blankWhen(const QStringList& texts)
{
    return [texts](QString& text, bool&) {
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
        ReportData* source = item.data ? item.data : sectionData;
        if (!source || item.column.isEmpty())
            return {};
        return dataui::formatValue(source->value(item.column), item.mask);
    }
    case ItemKind::Expression:
        return item.expression ? dataui::formatValue(item.expression(), item.mask) : QString();
    case ItemKind::Aggregate:
        if (item.aggregate == AggregateKind::Count)
            return dataui::formatValue(item.count, item.mask);
        return dataui::formatValue(item.total, item.mask);
    case ItemKind::PageNumber:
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
        break;
    }
    return {};
}

}  // namespace quarvo::report
