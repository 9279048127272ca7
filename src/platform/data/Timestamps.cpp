#include "platform/data/Timestamps.h"

#include <cstdlib>

namespace quarvo::data {

namespace {
const QDate kFirebirdEpoch(1858, 11, 17);
}

TimestampDecoder& TimestampDecoder::forThread()
{
    thread_local TimestampDecoder decoder;
    return decoder;
}

QDateTime TimestampDecoder::decode(ISC_DATE date, ISC_TIME time)
{
    return decode(kFirebirdEpoch.addDays(date), QTime::fromMSecsSinceStartOfDay(static_cast<int>(time / 10)));
}

QDateTime TimestampDecoder::decode(const QDate& date, const QTime& time)
{
    const int offset = dayOffset(date);
    if (offset != kChangingDay)
        return QDateTime(date, time, Qt::OffsetFromUTC, offset);
    const QDateTime local(date, time);
    if (local.isValid() && local.date() == date && local.time() == time)
        return QDateTime(date, time, Qt::OffsetFromUTC, local.offsetFromUtc());
    // A time the zone skips on this day: kept as stored, at the offset the day began with.
    return QDateTime(date, time, Qt::OffsetFromUTC, date.startOfDay().offsetFromUtc());
}

int TimestampDecoder::dayOffset(const QDate& date)
{
    const char* zone = std::getenv("TZ");
    if (zone ? zone_ != zone : !zone_.isNull()) {
        zone_ = zone ? QByteArray(zone) : QByteArray();
        offsets_.clear();
        lastDay_ = -1;
    }
    const qint64 day = date.toJulianDay();
    if (day == lastDay_)
        return lastOffset_;
    auto known = offsets_.constFind(day);
    int offset;
    if (known != offsets_.constEnd()) {
        offset = *known;
    } else {
        const int start = date.startOfDay().offsetFromUtc();
        const int end = date.endOfDay().offsetFromUtc();
        offset = start == end ? start : kChangingDay;
        if (offsets_.size() >= kMaxDays)
            offsets_.clear();
        offsets_.insert(day, offset);
    }
    lastDay_ = day;
    lastOffset_ = offset;
    return offset;
}

QString valueText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return value.toString();
}

}  // namespace quarvo::data
