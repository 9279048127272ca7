#pragma once

#include "platform/data/Statement.h"

#include <QVariant>
#include <QVector>

#include <memory>
#include <vector>

namespace quarvo::data {

// Fetched rows packed compactly: per row a null bitmap, then each non-null value in its
// native binary form (text without padding, with a 2-byte length; BLOBs as their 8-byte id,
// read only when asked for). Rows live in large chunks; a row is addressed by its pointer,
// which stays valid until clear().
class RowStore {
public:
    explicit RowStore(const QVector<ColumnInfo>& columns = {});

    void reset(const QVector<ColumnInfo>& columns);
    void clear();

    // Packs one row from a message buffer laid out as the columns describe.
    const char* addFromMessage(const char* message);
    // Packs one row from values (one per column; text as QString, numbers, dates). A BLOB
    // value that is not an id is stored as null.
    const char* addFromValues(const QVariantList& values);

    bool isNull(const char* row, int column) const;
    // Decodes one value; BLOB columns come back as their id (a QByteArray of 8 bytes) with
    // `blobId` set, so the caller can read them.
    QVariant value(const char* row, int column, bool* blobId = nullptr) const;
    // For reading many columns of one row: the start of every column's data in one pass, and
    // the value of a column whose start is known.
    void fieldStarts(const char* row, const char** starts) const;
    QVariant valueAt(const char* row, int column, const char* start, bool* blobId = nullptr) const;

    // Bytes held by the chunks in use.
    qint64 bytes() const { return bytes_; }

private:
    char* allocate(size_t size);
    const char* field(const char* row, int column) const;
    size_t fieldSize(const ColumnInfo& c, const char* p) const;

    QVector<ColumnInfo> columns_;
    int bitmapBytes_ = 0;
    std::vector<std::unique_ptr<char[]>> chunks_;
    size_t chunkUsed_ = 0;
    size_t chunkSize_ = 0;
    qint64 bytes_ = 0;
    std::vector<char> scratch_;
};

}  // namespace quarvo::data
