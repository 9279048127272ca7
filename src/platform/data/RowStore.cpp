#include "platform/data/RowStore.h"

#include "platform/data/Connection.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <ibase.h>

#include <cmath>
#include <cstring>

namespace quarvo::data {

namespace {
constexpr size_t kChunk = 1 << 20;
const QDate kEpoch(1858, 11, 17);

template <typename T>
T readAs(const char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

bool isText(unsigned type)
{
    return type == SQL_TEXT || type == SQL_VARYING;
}

// Size of a fixed-size value of the column (text has a variable size).
size_t fixedSize(const ColumnInfo& c)
{
    switch (c.type) {
    case SQL_SHORT: return 2;
    case SQL_LONG: case SQL_FLOAT: case SQL_TYPE_DATE: case SQL_TYPE_TIME: return 4;
    case SQL_BOOLEAN: return 1;
    default: return c.length;  // INT64, DOUBLE, TIMESTAMP, BLOB (8), others as described
    }
}

QVariant scaled(qint64 raw, int scale)
{
    if (scale == 0)
        return QVariant::fromValue<qlonglong>(raw);
    return QVariant(static_cast<double>(raw) / std::pow(10.0, -scale));
}

qint64 unscaled(const QVariant& v, int scale)
{
    if (scale == 0)
        return v.toLongLong();
    return std::llround(v.toDouble() * std::pow(10.0, -scale));
}
}  // namespace

RowStore::RowStore(const QVector<ColumnInfo>& columns)
{
    reset(columns);
}

void RowStore::reset(const QVector<ColumnInfo>& columns)
{
    clear();
    columns_ = columns;
    bitmapBytes_ = (columns.size() + 7) / 8;
}

void RowStore::clear()
{
    chunks_.clear();
    chunkUsed_ = chunkSize_ = 0;
    bytes_ = 0;
}

char* RowStore::allocate(size_t size)
{
    if (chunks_.empty() || chunkUsed_ + size > chunkSize_) {
        // Chunks grow with the data, so a small result does not hold a megabyte.
        const size_t want = chunks_.empty() ? 16384 : qMin<size_t>(kChunk, chunkSize_ * 2);
        chunkSize_ = qMax(want, size);
        chunks_.emplace_back(new char[chunkSize_]);
        chunkUsed_ = 0;
        bytes_ += static_cast<qint64>(chunkSize_);
    }
    char* p = chunks_.back().get() + chunkUsed_;
    chunkUsed_ += size;
    return p;
}

const char* RowStore::addFromMessage(const char* message)
{
    scratch_.assign(static_cast<size_t>(bitmapBytes_), 0);
    for (int i = 0; i < columns_.size(); ++i) {
        const ColumnInfo& c = columns_[i];
        if (readAs<ISC_SHORT>(message + c.nullOffset) != 0) {
            scratch_[static_cast<size_t>(i / 8)] |= static_cast<char>(1 << (i % 8));
            continue;
        }
        const char* p = message + c.offset;
        if (c.type == SQL_VARYING) {
            const auto len = readAs<ISC_USHORT>(p);
            scratch_.insert(scratch_.end(), p, p + 2 + len);
        } else if (c.type == SQL_TEXT) {
            const auto len = static_cast<ISC_USHORT>(c.length);
            const char* lp = reinterpret_cast<const char*>(&len);
            scratch_.insert(scratch_.end(), lp, lp + 2);
            scratch_.insert(scratch_.end(), p, p + len);
        } else {
            scratch_.insert(scratch_.end(), p, p + fixedSize(c));
        }
    }
    char* row = allocate(scratch_.size());
    std::memcpy(row, scratch_.data(), scratch_.size());
    return row;
}

const char* RowStore::addFromValues(const QVariantList& values)
{
    scratch_.assign(static_cast<size_t>(bitmapBytes_), 0);
    auto put = [this](const void* p, size_t n) {
        const char* c = static_cast<const char*>(p);
        scratch_.insert(scratch_.end(), c, c + n);
    };
    for (int i = 0; i < columns_.size(); ++i) {
        const ColumnInfo& c = columns_[i];
        const QVariant v = values.value(i);
        if (v.isNull() || !v.isValid() || (c.type == SQL_BLOB && v.metaType().id() != QMetaType::QByteArray)) {
            scratch_[static_cast<size_t>(i / 8)] |= static_cast<char>(1 << (i % 8));
            continue;
        }
        switch (c.type) {
        case SQL_TEXT:
        case SQL_VARYING: {
            const QByteArray b = toLatin1Checked(v.toString());
            const auto len = static_cast<ISC_USHORT>(b.size());
            put(&len, 2);
            put(b.constData(), static_cast<size_t>(b.size()));
            break;
        }
        case SQL_SHORT: { const auto x = static_cast<ISC_SHORT>(unscaled(v, c.scale)); put(&x, 2); break; }
        case SQL_LONG: { const auto x = static_cast<ISC_LONG>(unscaled(v, c.scale)); put(&x, 4); break; }
        case SQL_INT64: { const auto x = static_cast<ISC_INT64>(unscaled(v, c.scale)); put(&x, 8); break; }
        case SQL_FLOAT: { const auto x = static_cast<float>(v.toDouble()); put(&x, 4); break; }
        case SQL_DOUBLE: case SQL_D_FLOAT: { const double x = v.toDouble(); put(&x, 8); break; }
        case SQL_TYPE_DATE: {
            const QDate d = v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
            const auto x = static_cast<ISC_DATE>(kEpoch.daysTo(d));
            put(&x, 4);
            break;
        }
        case SQL_TYPE_TIME: { const auto x = static_cast<ISC_TIME>(v.toTime().msecsSinceStartOfDay()) * 10; put(&x, 4); break; }
        case SQL_TIMESTAMP: {
            const QDateTime dt = v.metaType().id() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
            ISC_TIMESTAMP ts{static_cast<ISC_DATE>(kEpoch.daysTo(dt.date())),
                             static_cast<ISC_TIME>(dt.time().msecsSinceStartOfDay()) * 10};
            put(&ts, sizeof ts);
            break;
        }
        case SQL_BOOLEAN: { const char x = v.toBool() ? 1 : 0; put(&x, 1); break; }
        case SQL_BLOB: {
            QByteArray id = v.toByteArray();
            id.resize(8);
            put(id.constData(), 8);
            break;
        }
        default:
            scratch_[static_cast<size_t>(i / 8)] |= static_cast<char>(1 << (i % 8));
            break;
        }
    }
    char* row = allocate(scratch_.size());
    std::memcpy(row, scratch_.data(), scratch_.size());
    return row;
}

bool RowStore::isNull(const char* row, int column) const
{
    return (row[column / 8] >> (column % 8)) & 1;
}

size_t RowStore::fieldSize(const ColumnInfo& c, const char* p) const
{
    return isText(c.type) ? 2 + readAs<ISC_USHORT>(p) : fixedSize(c);
}

const char* RowStore::field(const char* row, int column) const
{
    const char* p = row + bitmapBytes_;
    for (int i = 0; i < column; ++i)
        if (!isNull(row, i))
            p += fieldSize(columns_[i], p);
    return p;
}

void RowStore::fieldStarts(const char* row, const char** starts) const
{
    const char* p = row + bitmapBytes_;
    for (int i = 0; i < columns_.size(); ++i) {
        starts[i] = p;
        if (!isNull(row, i))
            p += fieldSize(columns_[i], p);
    }
}

QVariant RowStore::value(const char* row, int column, bool* blobId) const
{
    return valueAt(row, column, isNull(row, column) ? nullptr : field(row, column), blobId);
}

QVariant RowStore::valueAt(const char* row, int column, const char* p, bool* blobId) const
{
    if (blobId)
        *blobId = false;
    if (isNull(row, column))
        return QVariant();
    const ColumnInfo& c = columns_[column];
    switch (c.type) {
    case SQL_TEXT:
    case SQL_VARYING: return QString::fromLatin1(p + 2, readAs<ISC_USHORT>(p));
    case SQL_SHORT: return scaled(readAs<ISC_SHORT>(p), c.scale);
    case SQL_LONG: return scaled(readAs<ISC_LONG>(p), c.scale);
    case SQL_INT64: return scaled(readAs<ISC_INT64>(p), c.scale);
    case SQL_FLOAT: return QVariant(static_cast<double>(readAs<float>(p)));
    case SQL_DOUBLE: case SQL_D_FLOAT: return QVariant(readAs<double>(p));
    case SQL_TYPE_DATE: return kEpoch.addDays(readAs<ISC_DATE>(p));
    case SQL_TYPE_TIME: return QTime::fromMSecsSinceStartOfDay(static_cast<int>(readAs<ISC_TIME>(p) / 10));
    case SQL_TIMESTAMP: {
        const auto ts = readAs<ISC_TIMESTAMP>(p);
        return QDateTime(kEpoch.addDays(ts.timestamp_date),
                         QTime::fromMSecsSinceStartOfDay(static_cast<int>(ts.timestamp_time / 10)));
    }
    case SQL_BOOLEAN: return QVariant(p[0] != 0);
    case SQL_BLOB:
        if (blobId)
            *blobId = true;
        return QByteArray(p, 8);
    default: return QVariant();
    }
}

}  // namespace quarvo::data
