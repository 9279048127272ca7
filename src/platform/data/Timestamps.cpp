/*
 * Converts stored Firebird dates and times into local QDateTime values through a cache kept per
 * thread and emptied whenever the TZ variable changes, and renders values as text that ignores
 * their zone or offset.
 */
#include "platform/data/Timestamps.h"

#include <QFile>

#include <cstdlib>
#include <time.h>

namespace quarvo::data {

namespace {
const QDate kFirebirdEpoch(1858, 11, 17);

QTime decodeTime(ISC_TIME time)
{
    // ISC_TIME counts tenths of a millisecond since midnight, so dividing by 10 gives the
    // milliseconds Qt expects.
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(time / 10));
}
}  // namespace

TimestampDecoder& TimestampDecoder::forThread()
{
    thread_local TimestampDecoder decoder;
    return decoder;
}

void TimestampDecoder::checkZone()
{
    const char* zone = std::getenv("TZ");
    // A TZ that changed, was newly set or was newly unset all count as a change; every cached
    // value was built under the old zone, so the cache is emptied.
    if (zone ? zone_ != zone : !zone_.isNull()) {
        zone_ = zone ? QByteArray(zone) : QByteArray();
        locals_.clear();
    }
}

QDateTime TimestampDecoder::local(ISC_DATE date, ISC_TIME time)
{
    checkZone();
    // The date fills the high 32 bits and the time the low 32, so each stored pair has exactly one
    // key.
    const quint64 key = (quint64(quint32(date)) << 32) | quint32(time);
    const auto known = locals_.constFind(key);
    if (known != locals_.constEnd())
        return *known;
    const QDate d = kFirebirdEpoch.addDays(date);
    const QTime t = decodeTime(time);
    QDateTime value(d, t);
    // Besides an invalid result, this also catches one Qt moved to another time or day.
    if (!value.isValid() || value.time() != t || value.date() != d)
        value = QDateTime(d, t, Qt::OffsetFromUTC, d.startOfDay().offsetFromUtc());
    // The cache is emptied whole rather than trimmed, so it never holds more than kMaxEntries
    // values.
    if (locals_.size() >= kMaxEntries)
        locals_.clear();
    locals_.insert(key, value);
    return value;
}

void keepLocalZoneLoaded()
{
    if (std::getenv("TZ") || !QFile::exists(QStringLiteral("/etc/localtime")))
        return;
    setenv("TZ", ":/etc/localtime", 0);
    tzset();
}

QString valueText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return value.toString();
}

}  // namespace quarvo::data
