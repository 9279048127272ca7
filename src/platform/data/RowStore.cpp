/*
 * Keeps query rows as packed byte records in chunked memory, and reads, compares and searches them
 * without building a QVariant for each field. Each row starts with a null bitmap of one bit per
 * column (set means null), followed by the fields of the non-null columns in column order: text as
 * a 2-byte length and its bytes, other types at a fixed size. Rows come from a server message
 * buffer (addFromMessage) or from values (addFromValues), and reset() must set the columns before
 * any row is added. Row pointers stay valid until clear() or reset() frees the chunks. packValue()
 * encodes a search value once, so that holds() can test each row with a byte comparison.
 */
#include "platform/data/RowStore.h"

#include "platform/data/Connection.h"
#include "platform/data/ScaledNumber.h"
#include "platform/data/Timestamps.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <ibase.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace quarvo::data {

namespace {
// The largest size a chunk reaches by doubling; a single row larger than this still gets a chunk
// of its own size.
constexpr size_t kChunk = 1 << 20;
// Day zero of stored dates: a date is kept as its day count from here and is read back by adding
// the count.
const QDate kEpoch(1858, 11, 17);

// Fields are packed with no alignment, so values are copied out with memcpy rather than read
// through a cast pointer.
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

}  // namespace

RowStore::RowStore(const QVector<ColumnInfo>& columns)
{
    reset(columns);
}

void RowStore::reset(const QVector<ColumnInfo>& columns)
{
    clear();
    columns_ = columns;
    // One null bit per column, rounded up: 9 columns take 2 bytes, 8 columns take 1.
    bitmapBytes_ = (columns.size() + 7) / 8;
}

void RowStore::clear()
{
    // Freeing the chunks invalidates every row pointer handed out so far.
    chunks_.clear();
    chunkUsed_ = chunkSize_ = 0;
    bytes_ = 0;
}

char* RowStore::allocate(size_t size)
{
    // A row that does not fit in the rest of the last chunk starts a new one, and that rest is
    // left unused, so a row never spans two chunks. Sizes go 16384, 32768 and so on up to kChunk;
    // a 40000-byte row arriving while chunks are 16384 gets a chunk of 40000, and the next chunk
    // asks for 80000.
    if (chunks_.empty() || chunkUsed_ + size > chunkSize_) {
        // Chunks grow with the data, so a small result does not hold a megabyte.
        const size_t want = chunks_.empty() ? 16384 : qMin<size_t>(kChunk, chunkSize_ * 2);
        chunkSize_ = qMax(want, size);
        chunks_.emplace_back(new char[chunkSize_]);
        chunkUsed_ = 0;
        // This counts the memory reserved, including unused chunk tails, not the bytes the rows
        // take.
        bytes_ += static_cast<qint64>(chunkSize_);
    }
    char* p = chunks_.back().get() + chunkUsed_;
    chunkUsed_ += size;
    return p;
}

const char* RowStore::addFromMessage(const char* message)
{
    // First the size, then the row written in place: no copy through a scratch buffer.
    size_t size = static_cast<size_t>(bitmapBytes_);
    // For each column the message holds a 2-byte null indicator at nullOffset (nonzero: null) and
    // the data at offset; a null column takes no room in the row.
    for (const ColumnInfo& c : columns_) {
        if (readAs<ISC_SHORT>(message + c.nullOffset) != 0)
            continue;
        // A VARYING value already starts with its 2-byte length, while a TEXT value has the
        // column's fixed length and gets a length prefix here, so both are read back the same way.
        size += c.type == SQL_VARYING ? 2 + readAs<ISC_USHORT>(message + c.offset)
                                      : (c.type == SQL_TEXT ? 2 + c.length : fixedSize(c));
    }
    char* row = allocate(size);
    // The bitmap must start zeroed, because only the null bits are set below.
    std::memset(row, 0, static_cast<size_t>(bitmapBytes_));
    char* out = row + bitmapBytes_;
    for (int i = 0; i < columns_.size(); ++i) {
        const ColumnInfo& c = columns_[i];
        if (readAs<ISC_SHORT>(message + c.nullOffset) != 0) {
            // Column i is bit i%8 of byte i/8: column 10 is bit 2 of byte 1.
            row[i / 8] = static_cast<char>(row[i / 8] | (1 << (i % 8)));
            continue;
        }
        const char* p = message + c.offset;
        size_t n;
        if (c.type == SQL_VARYING) {
            n = 2 + readAs<ISC_USHORT>(p);
            std::memcpy(out, p, n);
        } else if (c.type == SQL_TEXT) {
            const auto len = static_cast<ISC_USHORT>(c.length);
            std::memcpy(out, &len, 2);
            // The whole fixed width is kept, including any padding in the message.
            std::memcpy(out + 2, p, len);
            n = 2 + len;
        } else {
            n = fixedSize(c);
            std::memcpy(out, p, n);
        }
        out += n;
    }
    return row;
}

const char* RowStore::addFromValues(const QVariantList& values)
{
    // Values are encoded into scratch_ first, because the row's size is known only after
    // converting them; the result is then copied once into the store.
    scratch_.assign(static_cast<size_t>(bitmapBytes_), 0);
    auto put = [this](const void* p, size_t n) {
        const char* c = static_cast<const char*>(p);
        scratch_.insert(scratch_.end(), c, c + n);
    };
    for (int i = 0; i < columns_.size(); ++i) {
        const ColumnInfo& c = columns_[i];
        const QVariant v = values.value(i);
        // A BLOB is stored only by its id, so a BLOB column given anything other than a byte array
        // is stored as null, as are null and invalid values.
        if (v.isNull() || !v.isValid() || (c.type == SQL_BLOB && v.metaType().id() != QMetaType::QByteArray)) {
            scratch_[static_cast<size_t>(i / 8)] |= static_cast<char>(1 << (i % 8));
            continue;
        }
        switch (c.type) {
        case SQL_TEXT:
        case SQL_VARYING: {
            // packValue catches whatever this conversion throws and treats that value as one no
            // row can hold.
            const QByteArray b = toLatin1Checked(v.toString());
            const auto len = static_cast<ISC_USHORT>(b.size());
            put(&len, 2);
            put(b.constData(), static_cast<size_t>(b.size()));
            break;
        }
        // Numeric columns keep the integer that unscaledValue gives for the column's scale;
        // valueAt applies scaledValue to read it back.
        case SQL_SHORT: { const auto x = static_cast<ISC_SHORT>(unscaledValue(v, c.scale)); put(&x, 2); break; }
        case SQL_LONG: { const auto x = static_cast<ISC_LONG>(unscaledValue(v, c.scale)); put(&x, 4); break; }
        case SQL_INT64: { const auto x = static_cast<ISC_INT64>(unscaledValue(v, c.scale)); put(&x, 8); break; }
        case SQL_FLOAT: { const auto x = static_cast<float>(v.toDouble()); put(&x, 4); break; }
        case SQL_DOUBLE: case SQL_D_FLOAT: { const double x = v.toDouble(); put(&x, 8); break; }
        case SQL_TYPE_DATE: {
            const QDate d = v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
            const auto x = static_cast<ISC_DATE>(kEpoch.daysTo(d));
            put(&x, 4);
            break;
        }
        // Times are kept in tenths of a millisecond: 1 ms after midnight is stored as 10, and
        // valueAt divides by 10.
        case SQL_TYPE_TIME: { const auto x = static_cast<ISC_TIME>(v.toTime().msecsSinceStartOfDay()) * 10; put(&x, 4); break; }
        case SQL_TIMESTAMP: {
            // A plain date given for a timestamp column stands for midnight of that day.
            const QDateTime dt = v.metaType().id() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
            ISC_TIMESTAMP ts{static_cast<ISC_DATE>(kEpoch.daysTo(dt.date())),
                             static_cast<ISC_TIME>(dt.time().msecsSinceStartOfDay()) * 10};
            put(&ts, sizeof ts);
            break;
        }
        case SQL_BOOLEAN: { const char x = v.toBool() ? 1 : 0; put(&x, 1); break; }
        case SQL_BLOB: {
            QByteArray id = v.toByteArray();
            // The id takes exactly 8 bytes, which is what valueAt reads back for a BLOB.
            id.resize(8);
            put(id.constData(), 8);
            break;
        }
        default:
            // Types with no stored form here are kept as null.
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
    // The cost grows with the column index, because the size of each earlier non-null field must
    // be read; fieldStarts does every column in one pass.
    for (int i = 0; i < column; ++i)
        if (!isNull(row, i))
            p += fieldSize(columns_[i], p);
    return p;
}

void RowStore::fieldStarts(const char* row, const char** starts) const
{
    // starts must have room for one pointer per column; a null column's start is where the next
    // field begins and must not be read as its value.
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
    // For a TEXT column the stored length is the full fixed width, so any trailing padding stays
    // in the string.
    case SQL_VARYING: return QString::fromLatin1(p + 2, readAs<ISC_USHORT>(p));
    case SQL_SHORT: return scaledValue(readAs<ISC_SHORT>(p), c.scale);
    case SQL_LONG: return scaledValue(readAs<ISC_LONG>(p), c.scale);
    case SQL_INT64: return scaledValue(readAs<ISC_INT64>(p), c.scale);
    case SQL_FLOAT: return QVariant(static_cast<double>(readAs<float>(p)));
    case SQL_DOUBLE: case SQL_D_FLOAT: return QVariant(readAs<double>(p));
    case SQL_TYPE_DATE: return kEpoch.addDays(readAs<ISC_DATE>(p));
    case SQL_TYPE_TIME: return QTime::fromMSecsSinceStartOfDay(static_cast<int>(readAs<ISC_TIME>(p) / 10));
    case SQL_TIMESTAMP: {
        const auto ts = readAs<ISC_TIMESTAMP>(p);
        return TimestampDecoder::forThread().local(ts.timestamp_date, ts.timestamp_time);
    }
    case SQL_BOOLEAN: return QVariant(p[0] != 0);
    case SQL_BLOB:
        // The 8 bytes are the BLOB's id, not its content; blobId tells the caller which it got.
        if (blobId)
            *blobId = true;
        return QByteArray(p, 8);
    default: return QVariant();
    }
}

// ------------------------------------------------------------------------ fast comparisons

bool RowStore::packValue(int column, const QVariant& value, QByteArray& packed) const
{
    // A false result means the value cannot be compared as bytes, and rowHolds then compares
    // decoded values for that column instead.
    if (column < 0 || column >= columns_.size() || value.isNull() || !value.isValid())
        return false;
    const ColumnInfo& c = columns_[column];
    if (c.type == SQL_BLOB || c.type == SQL_ARRAY)
        return false;
    QVariant typed = value;
    if (value.metaType().id() == QMetaType::QString && !isText(c.type)) {
        // Text such as a bookmark's: it must read as a value of the column's type.
        bool ok = false;
        const QString text = valueText(value);
        switch (c.type) {
        case SQL_SHORT: case SQL_LONG: case SQL_INT64:
            // A scaled column's text is parsed as a decimal number and an unscaled one's as an
            // integer, so text with a fraction is refused for an integer column.
            typed = c.scale == 0 ? QVariant(text.toLongLong(&ok)) : QVariant(text.toDouble(&ok));
            break;
        case SQL_FLOAT: case SQL_DOUBLE: case SQL_D_FLOAT: typed = text.toDouble(&ok); break;
        case SQL_TYPE_DATE: typed = QDate::fromString(text, Qt::ISODate); ok = typed.toDate().isValid(); break;
        case SQL_TIMESTAMP:
            typed = QDateTime::fromString(text, Qt::ISODateWithMs);
            ok = typed.toDateTime().isValid();
            break;
        default: break;
        }
        if (!ok)
            return false;
    }
    // The stored form of one value is what a row of that single value would hold.
    RowStore one({c});
    const char* row = nullptr;
    try {
        row = one.addFromValues({typed});
    } catch (...) {
        return false;  // text that Latin-1 cannot hold: no row holds it either
    }
    if (one.isNull(row, 0))
        return false;
    // Only a value that reads back as the same text compares like the text does.
    if (valueText(one.value(row, 0)) != valueText(value))
        return false;
    // The single column has a 1-byte bitmap, so the field starts right after it.
    const char* p = row + one.bitmapBytes_;
    packed = QByteArray(p, static_cast<qsizetype>(one.fieldSize(c, p)));
    return true;
}

bool RowStore::holds(const char* row, int column, const QByteArray& packed) const
{
    // A null field never holds a packed value, since packValue refuses nulls.
    if (isNull(row, column))
        return false;
    const char* p = field(row, column);
    const size_t size = fieldSize(columns_[column], p);
    // The sizes must match first, so a stored text that is only a prefix of the packed one does
    // not match.
    return size == static_cast<size_t>(packed.size()) && std::memcmp(p, packed.constData(), size) == 0;
}

namespace {
// Case folding of the Latin-1 characters, as QString compares them ignoring case.
const std::array<char16_t, 256>& latin1Folding()
{
    // Built once, on first use; indexing it by a byte gives the case-folded form of that Latin-1
    // character.
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[static_cast<size_t>(i)] = QChar(static_cast<char16_t>(i)).toCaseFolded().unicode();
        return t;
    }();
    return table;
}
}  // namespace

bool RowStore::textStartsWith(const char* row, int column, const QByteArray& prefix) const
{
    if (column < 0 || column >= columns_.size() || !isText(columns_[column].type) || isNull(row, column))
        return false;
    const char* p = field(row, column);
    const auto len = readAs<ISC_USHORT>(p);
    // A text shorter than the prefix cannot start with it; otherwise only the first prefix.size()
    // bytes are compared, with the prefix taken as Latin-1 bytes.
    if (static_cast<qsizetype>(len) < prefix.size())
        return false;
    const auto& fold = latin1Folding();
    const auto* text = reinterpret_cast<const unsigned char*>(p + 2);
    const auto* want = reinterpret_cast<const unsigned char*>(prefix.constData());
    for (qsizetype i = 0; i < prefix.size(); ++i)
        if (fold[text[i]] != fold[want[i]])
            return false;
    return true;
}

namespace {
// Case-folded lexicographic order of two Latin-1 texts: negative, zero or positive.
int compareFolded(const unsigned char* a, size_t aLen, const unsigned char* b, size_t bLen)
{
    const auto& fold = latin1Folding();
    const size_t n = std::min(aLen, bLen);
    // The first differing folded character decides: "abc" against "ABD" folds a=A and b=B, then
    // c<d, giving -1.
    for (size_t i = 0; i < n; ++i)
        if (fold[a[i]] != fold[b[i]])
            return fold[a[i]] < fold[b[i]] ? -1 : 1;
    // When all shared characters are equal, the shorter text comes first: "ab" comes before "abc".
    return aLen == bLen ? 0 : (aLen < bLen ? -1 : 1);
}
}  // namespace

int RowStore::compareTextFolded(const char* a, const char* b, int column) const
{
    const bool aNull = isNull(a, column), bNull = isNull(b, column);
    // Nulls sort before any text and are equal to each other.
    if (aNull || bNull)
        return aNull == bNull ? 0 : (aNull ? -1 : 1);
    const char* pa = field(a, column);
    const char* pb = field(b, column);
    return compareFolded(reinterpret_cast<const unsigned char*>(pa + 2), readAs<ISC_USHORT>(pa),
                         reinterpret_cast<const unsigned char*>(pb + 2), readAs<ISC_USHORT>(pb));
}

bool RowStore::textBefore(const char* row, int column, const QByteArray& prefix) const
{
    // A null counts as before every prefix, which matches the order compareTextFolded gives.
    if (isNull(row, column))
        return true;
    const char* p = field(row, column);
    const size_t len = readAs<ISC_USHORT>(p);
    // With prefix "SM": "Sa" gives a<m, so it is before; "Smith" is cut to "Sm", which equals the
    // prefix, so it is not before; "S" is shorter than the prefix, so it is before.
    const size_t n = std::min(len, static_cast<size_t>(prefix.size()));
    // Only the first characters decide: a text that starts with the prefix is not before it.
    return compareFolded(reinterpret_cast<const unsigned char*>(p + 2), n,
                         reinterpret_cast<const unsigned char*>(prefix.constData()), static_cast<size_t>(prefix.size()))
           < 0;
}

}  // namespace quarvo::data
