#pragma once

#include "platform/data/FbHandle.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <exception>
#include <memory>

namespace Firebird {
class IStatement;
class IResultSet;
class IMessageMetadata;
}

namespace quarvo::data {

class Status;
class Transaction;

// The description of one output column.
struct ColumnInfo {
    QString name;       // alias as the statement names it
    QString field;      // underlying column, empty for expressions
    QString relation;   // underlying table or view, empty for expressions
    unsigned type = 0;  // SQL_* type without the null bit
    int subType = 0;
    int scale = 0;
    unsigned length = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    bool nullable = true;
};

// One prepared statement with positional '?' parameters, executed in a given transaction.
// Values cross the boundary as QVariant: text as QString (ISO8859_1), whole numbers as
// qlonglong, scaled numbers and floats as double, DATE as QDate, TIMESTAMP as QDateTime,
// TIME as QTime, BOOLEAN as bool, BLOB as QByteArray (text BLOBs as QString).
class Statement {
public:
    explicit Statement(Transaction& transaction);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Transaction& transaction() const { return *transaction_; }
    void setTransaction(Transaction& transaction);

    void prepare(const QString& sql);
    // Prepared on the connection's current attachment: a statement of an earlier attachment
    // (the connection was made again) must be prepared again.
    bool prepared() const;
    void unprepare();
    const QString& sql() const { return sql_; }

    int paramCount() const { return paramCount_; }
    // Names of the '?' parameters in order, used only to name a refused value.
    void setParamNames(const QStringList& names) { paramNames_ = names; }
    const QVector<ColumnInfo>& columns() const { return columns_; }
    int columnIndex(const QString& name) const;
    bool isSelect() const;

    // Executes with the given parameter values. A SELECT opens its cursor; other statements
    // run at once (an EXECUTE PROCEDURE's outputs become the one row).
    void execute(const QVariantList& params = {});
    // Moves to the next row; false at the end (the cursor is then closed).
    bool fetch();
    void close();
    bool open() const { return resultSet_ || singletonRow_; }

    // The current row's value of a column.
    QVariant value(int column) const;
    bool isNull(int column) const;
    // The raw buffer of the current row and its metadata, for callers that keep rows compactly.
    const QByteArray& rowBuffer() const { return buffer_; }
    // Decodes one column of a buffer laid out like rowBuffer().
    QVariant decode(const char* row, int column) const;
    // Reads a BLOB by its id in this statement's transaction.
    QByteArray readBlob(const unsigned char* blobId) const;

    // Rows changed by the last INSERT, UPDATE or DELETE.
    qlonglong affectedRows() const;

    // The server's access plan of the prepared statement ("PLAN ..."), for checking that a
    // statement reads through the indexes meant for it.
    QString plan() const;

private:
    void describe();
    // The input message for `params`, and in `meta` its layout (left empty without parameters).
    QByteArray buildInput(const QVariantList& params, FbRef<Firebird::IMessageMetadata>& meta);

    Transaction* transaction_;
    QString sql_;
    FbRef<Firebird::IStatement> statement_;
    quint64 attachmentNumber_ = 0;
    FbRef<Firebird::IResultSet> resultSet_;
    FbRef<Firebird::IMessageMetadata> outMeta_;
    FbRef<Firebird::IMessageMetadata> inMeta_;
    QVector<ColumnInfo> columns_;
    int paramCount_ = 0;
    QStringList paramNames_;
    QByteArray buffer_;
    bool singletonRow_ = false;
    bool singletonPending_ = false;
    std::unique_ptr<Status> fetchStatus_;  // one status for every fetch of the cursor
    // Rows read ahead when calls go through the helper thread: one hand-over per batch, not per row.
    bool fetchAhead();
    QByteArray ahead_;
    int aheadRows_ = 0;
    int aheadNext_ = 0;
    int aheadBatch_ = 1;
    bool aheadEnd_ = false;
    std::exception_ptr aheadError_;
};

// Runs one statement with parameters and returns the first row (empty when there is none).
QVariantList selectRow(Transaction& transaction, const QString& sql, const QVariantList& params = {});
// Runs one statement with parameters and returns its first value (null when there is no row).
QVariant selectValue(Transaction& transaction, const QString& sql, const QVariantList& params = {});
// Runs one statement with parameters; returns the rows it changed.
qlonglong execute(Transaction& transaction, const QString& sql, const QVariantList& params = {});

}  // namespace quarvo::data
