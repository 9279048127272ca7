#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>
#include <QVariant>

#include <ibase.h>

namespace quarvo::data {

// Turns stored timestamps into date-times of the local zone. A stored timestamp has no zone:
// it is read as that date and time of day where the program runs. Building a local date-time
// asks the C library for the zone's offset, which checks the zone file each time; here the
// offset is asked once per day and kept, and each value is built with it. The values are the
// same instants, dates and times of day as local date-times, so they show, compare and are
// written back as those would be. On a day the zone's offset changes (daylight saving) each
// value asks for its own offset; a time of day the zone skips on that day keeps its stored
// time of day, with the offset before the change.
class TimestampDecoder {
public:
    // The decoder of the calling thread.
    static TimestampDecoder& forThread();

    QDateTime decode(ISC_DATE date, ISC_TIME time);
    QDateTime decode(const QDate& date, const QTime& time);

private:
    // Days the cache holds at most; a report reads a few hundred distinct days.
    static constexpr int kMaxDays = 4096;
    // A day's offset from UTC in seconds, or kChangingDay when it changes during the day.
    static constexpr int kChangingDay = 1 << 30;
    int dayOffset(const QDate& date);

    // The TZ setting the offsets were found under; another one starts afresh.
    QByteArray zone_;
    QHash<qint64, int> offsets_;
    qint64 lastDay_ = -1;
    int lastOffset_ = 0;
};

// A value as text, as the program compares and keeps values as text (bookmarks, located
// values): a date-time as its date and time of day ("2024-01-15T06:30:00.000"), whatever zone
// or offset it carries, any other value as QVariant gives it.
QString valueText(const QVariant& value);

}  // namespace quarvo::data
