#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>
#include <QVariant>

#include <ibase.h>

namespace quarvo::data {

// Turns stored timestamps into local date-times. A stored timestamp has no zone: it is read as
// that date and time of day where the program runs, a local date-time as Qt builds it, the same
// value as before in every respect (its text, comparisons, what is written back). Building one
// asks the C library for the zone's offset; a timestamp read again (rows of one day, dates
// entered without a time) is copied from the last ones built instead of built again. A time of
// day the zone skips (the hour lost to daylight saving) has no local date-time; it keeps its
// stored time of day, with the offset the day began with, rather than becoming invalid (which
// shows as nothing).
class TimestampDecoder {
public:
    // The decoder of the calling thread.
    static TimestampDecoder& forThread();

    QDateTime local(ISC_DATE date, ISC_TIME time);

private:
    // Values the cache holds at most.
    static constexpr int kMaxEntries = 4096;
    void checkZone();

    // The TZ setting the cache was filled under; another one starts afresh.
    QByteArray zone_;
    QHash<quint64, QDateTime> locals_;
};

// With TZ unset, the C library checks the zone file (/etc/localtime) at every conversion
// between local time and UTC, a file system call for each timestamp read or compared. Naming
// that same file in TZ, once at start-up before any thread runs, has it read once and kept:
// the zone and every local time stay the same. A TZ already set is left as it is.
void keepLocalZoneLoaded();

// A value as text, as the program compares and keeps values as text (bookmarks, located
// values): a date-time as its date and time of day ("2024-01-15T06:30:00.000"), whatever zone
// or offset it carries, any other value as QVariant gives it.
QString valueText(const QVariant& value);

}  // namespace quarvo::data
