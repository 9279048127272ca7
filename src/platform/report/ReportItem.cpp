#include "platform/report/ReportItem.h"

#include "platform/dataui/DisplayFormat.h"
#include "platform/report/ReportData.h"

#include <QDate>
#include <QLocale>

namespace quarvo::report {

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
        return item.text + (item.mask.isEmpty() ? QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)
                                                : dataui::formatValue(QDate::currentDate(), item.mask));
    case ItemKind::Shape:
    case ItemKind::Image:
        break;
    }
    return {};
}

}  // namespace quarvo::report
