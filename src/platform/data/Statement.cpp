/*
 * Wraps one Firebird statement, from preparing it to reading its last row. prepare sends the text
 * through serverCall, and describe then reads the input and output metadata into paramCount_,
 * columns_ and buffer_, a buffer sized to one output message. execute builds the input message
 * with buildInput, then opens a cursor for a select or runs any other statement directly. fetch
 * fills buffer_ straight from the cursor or from batches read by fetchAhead, and value decodes the
 * current row. close and unprepare give the cursor and the statement back through endOnServer.
 */
#include "platform/data/Statement.h"
#include "platform/data/Trace.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Firebird.h"
#include "platform/data/ScaledNumber.h"
#include "platform/data/ServerCall.h"
#include "platform/data/Timestamps.h"
#include "platform/data/Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <ibase.h>

#include <cmath>
#include <cstring>

using namespace Firebird;

namespace quarvo::data {

namespace {

// An ISC_DATE counts days from this date, so a date is stored as its daysTo distance from it:
// 1858-11-18 is 1.
const QDate kFirebirdEpoch(1858, 11, 17);

// memcpy reads and writes a value at any offset of a message, where a cast pointer could be
// misaligned.
template <typename T>
T readAs(const char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T>
void writeAs(char* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

// ISC_TIME counts tenths of a millisecond since midnight: 45000000 divided by 10 is 4500000 ms,
// which is 01:15:00. Any fraction below a millisecond is dropped.
QTime decodeTime(ISC_TIME t)
{
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(t / 10));
}

ISC_TIME encodeTime(const QTime& t)
{
    return static_cast<ISC_TIME>(t.msecsSinceStartOfDay()) * 10;
}

}  // namespace

Statement::Statement(Transaction& transaction) : transaction_(&transaction) {}

// Throwing from a destructor would end the program, so a failing unprepare is swallowed here.
Statement::~Statement()
{
    try {
        unprepare();
    } catch (...) {
    }
}

// The open cursor and any pending row belong to the old transaction, so they are closed before the
// switch.
void Statement::setTransaction(Transaction& transaction)
{
    close();
    transaction_ = &transaction;
}

// unprepare runs first, so a prepare that fails leaves the object unprepared rather than holding
// the old statement.
void Statement::prepare(const QString& sql)
{
    TraceScope trace(TraceKind::Prepare, &sql);
    unprepare();
    Connection& con = transaction_->connection();
    if (!con.connected())
        throw DbError::local(QStringLiteral("Connection is not active"));
    const QByteArray text = toLatin1Checked(sql);
    ITransaction* tra = transaction_->handle();
    FbRef<IStatement> prepared;
    serverCall(con, [&] {
        Status st;
        // A length of 0 tells the server that the text ends at its null byte. 3 is the SQL
        // dialect. PREFETCH_METADATA brings the descriptions back with the prepare.
        prepared.reset(con.attachment()->prepare(&st, tra, 0, text.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA));
        st.check();
    });
    statement_ = std::move(prepared);
    // prepared() compares this number with the connection's current one, so a statement prepared
    // before a reconnect counts as not prepared.
    attachmentNumber_ = con.attachmentNumber();
    sql_ = sql;
    describe();
}

bool Statement::prepared() const
{
    return statement_ && attachmentNumber_ == transaction_->connection().attachmentNumber();
}

QString Statement::plan() const
{
    if (!statement_)
        return {};
    const char* text = nullptr;
    serverCall(transaction_->connection(), [&] {
        Status st;
        text = statement_->getPlan(&st, false);
        st.check();
    });
    return text ? QString::fromLatin1(text).trimmed() : QString();
}

// Type codes carry nullability in their lowest bit. & ~1u clears that bit so that c.type compares
// equal to SQL_TEXT, SQL_LONG and the other codes. The offsets are positions in buffer_.
void Statement::describe()
{
    Status st;
    inMeta_.reset(statement_->getInputMetadata(&st));
    st.check();
    outMeta_.reset(statement_->getOutputMetadata(&st));
    st.check();
    paramCount_ = static_cast<int>(inMeta_->getCount(&st));
    const unsigned n = outMeta_->getCount(&st);
    columns_.clear();
    columns_.reserve(static_cast<int>(n));
    for (unsigned i = 0; i < n; ++i) {
        ColumnInfo c;
        c.name = QString::fromLatin1(outMeta_->getAlias(&st, i));
        c.field = QString::fromLatin1(outMeta_->getField(&st, i));
        c.relation = QString::fromLatin1(outMeta_->getRelation(&st, i));
        c.type = outMeta_->getType(&st, i) & ~1u;
        c.subType = outMeta_->getSubType(&st, i);
        c.scale = outMeta_->getScale(&st, i);
        c.length = outMeta_->getLength(&st, i);
        c.offset = outMeta_->getOffset(&st, i);
        c.nullOffset = outMeta_->getNullOffset(&st, i);
        c.nullable = outMeta_->isNullable(&st, i);
        st.check();
        columns_.append(c);
    }
    buffer_.resize(static_cast<int>(outMeta_->getMessageLength(&st)));
    st.check();
}

// The cursor is closed before the statement is freed. When free fails, endOnServer releases the
// handle instead, so the statement is given back only once.
void Statement::unprepare()
{
    close();
    inMeta_.reset();
    outMeta_.reset();
    endOnServer(transaction_->connection(), statement_, [](IStatement* statement) {
        Status st;
        statement->free(&st);
        return !st.failed();
    });
    columns_.clear();
    paramCount_ = 0;
}

// Compares aliases case-insensitively and returns the first match, or -1 when there is none.
int Statement::columnIndex(const QString& name) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// SELECT ... FOR UPDATE also counts, so it too runs through a cursor.
bool Statement::isSelect() const
{
    if (!statement_)
        return false;
    Status st;
    const unsigned type = statement_->getType(&st);
    st.check();
    return type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
}

// Works in two passes. The first pass picks a message type for each value and edits a builder
// copied from the described input. The second pass writes the values and null flags at the offsets
// of the built metadata. A value that is retyped gets its own length, with scale and subtype set
// to zero. Trace: an Int for a parameter described as VARCHAR(10) is sent as an SQL_INT64 of
// length 8. meta is cleared first and stays null when there are no parameters.
QByteArray Statement::buildInput(const QVariantList& params, FbRef<IMessageMetadata>& meta)
{
    meta.reset();
    if (paramCount_ == 0)
        return {};
    if (params.size() != paramCount_)
        throw DbError::local(QStringLiteral("The statement takes %1 parameters, %2 given")
                                 .arg(paramCount_).arg(params.size()));
    Status st;
    FbRef<IMetadataBuilder> builder(inMeta_->getBuilder(&st));
    st.check();
    QVector<QByteArray> texts(paramCount_);
    for (int i = 0; i < paramCount_; ++i) {
        const unsigned idx = static_cast<unsigned>(i);
        const QVariant& v = params[i];
        const unsigned original = inMeta_->getType(&st, idx) & ~1u;
        unsigned type = original;
        unsigned length = inMeta_->getLength(&st, idx);
        // A null keeps its described type, since only its null flag is written.
        if (v.isNull() || !v.isValid()) {
            // Keep the described type; only the null flag is set.
        } else if (original == SQL_BLOB) {
            length = sizeof(ISC_QUAD);
        } else {
            switch (v.metaType().id()) {
            case QMetaType::QString:
                texts[i] = toLatin1Checked(v.toString());
                type = SQL_VARYING;
                length = static_cast<unsigned>(qMax<qsizetype>(1, texts[i].size()));
                break;
            case QMetaType::QByteArray:
                texts[i] = v.toByteArray();
                type = SQL_VARYING;
                length = static_cast<unsigned>(qMax<qsizetype>(1, texts[i].size()));
                break;
            // A Bool for a parameter not described as BOOLEAN is sent as the integer 0 or 1.
            case QMetaType::Bool:
                if (original == SQL_BOOLEAN) {
                    type = SQL_BOOLEAN;
                    length = 1;
                } else {
                    type = SQL_INT64;
                    length = 8;
                }
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                type = SQL_DOUBLE;
                length = 8;
                break;
            case QMetaType::QDate:
                type = SQL_TYPE_DATE;
                length = 4;
                break;
            case QMetaType::QTime:
                type = SQL_TYPE_TIME;
                length = 4;
                break;
            case QMetaType::QDateTime:
                type = SQL_TIMESTAMP;
                length = 8;
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Long:
            case QMetaType::Short:
                type = SQL_INT64;
                length = 8;
                break;
            default:
                texts[i] = toLatin1Checked(v.toString());
                type = SQL_VARYING;
                length = static_cast<unsigned>(qMax<qsizetype>(1, texts[i].size()));
                break;
            }
        }
        // A text is copied into the message at the length described for its parameter: a longer
        // one is refused here, before anything is written past its place.
        if (type == SQL_VARYING && (original == SQL_VARYING || original == SQL_TEXT) &&
            texts[i].size() > static_cast<qsizetype>(inMeta_->getLength(&st, idx))) {
            const QString name = i < paramNames_.size() ? paramNames_[i] : QStringLiteral("parameter %1").arg(i + 1);
            throw DbError::refusal(QStringLiteral("The text for %1 is longer than %2 characters")
                                       .arg(name).arg(inMeta_->getLength(&st, idx)));
        }
        // Setting the low bit marks each parameter nullable, so the null flag written below is
        // read for each of them.
        builder->setType(&st, idx, type | 1u);
        st.check();
        if (type != original) {
            builder->setLength(&st, idx, length);
            builder->setScale(&st, idx, 0);
            builder->setSubType(&st, idx, 0);
            st.check();
        }
    }
    meta.reset(builder->getMetadata(&st));
    st.check();
    builder.reset();
    IMessageMetadata* m = meta.get();

    // The buffer is sized by the built metadata, which can differ from the described one after
    // retyping.
    QByteArray buf(static_cast<int>(m->getMessageLength(&st)), '\0');
    for (int i = 0; i < paramCount_; ++i) {
        const unsigned idx = static_cast<unsigned>(i);
        const QVariant& v = params[i];
        char* field = buf.data() + m->getOffset(&st, idx);
        char* nullFlag = buf.data() + m->getNullOffset(&st, idx);
        if (v.isNull() || !v.isValid()) {
            writeAs<ISC_SHORT>(nullFlag, -1);
            continue;
        }
        writeAs<ISC_SHORT>(nullFlag, 0);
        const unsigned type = m->getType(&st, idx) & ~1u;
        switch (type) {
        // A QByteArray is written as it is and any other value as Latin-1 text, in segments of
        // 32768 bytes: 70000 bytes become 32768, 32768 and 4464. The new BLOB's id then fills the
        // field.
        case SQL_BLOB: {
            const QByteArray bytes = v.metaType().id() == QMetaType::QByteArray ? v.toByteArray()
                                                                                  : toLatin1Checked(v.toString());
            ISC_QUAD id{};
            Connection& con = transaction_->connection();
            ITransaction* tra = transaction_->handle();
            serverCall(con, [&] {
                Status bst;
                // Given back unfinished on a failure, the new BLOB is dropped.
                FbRef<IBlob> blob(con.attachment()->createBlob(&bst, tra, &id, 0, nullptr));
                bst.check();
                for (qsizetype pos = 0; pos < bytes.size(); pos += 32768) {
                    const auto chunk = static_cast<unsigned>(qMin<qsizetype>(32768, bytes.size() - pos));
                    blob->putSegment(&bst, chunk, bytes.constData() + pos);
                    bst.check();
                }
                blob.endWith([&](IBlob* b) {
                    b->close(&bst);
                    bst.check();
                    return true;
                });
            });
            writeAs(field, id);
            break;
        }
        case SQL_VARYING: {
            const QByteArray& t = texts[i];
            // A VARYING field holds a 2-byte length followed by the bytes.
            writeAs<ISC_USHORT>(field, static_cast<ISC_USHORT>(t.size()));
            std::memcpy(field + 2, t.constData(), static_cast<size_t>(t.size()));
            break;
        }
        case SQL_BOOLEAN: field[0] = v.toBool() ? 1 : 0; break;
        case SQL_INT64: writeAs<ISC_INT64>(field, v.toLongLong()); break;
        case SQL_DOUBLE: writeAs<double>(field, v.toDouble()); break;
        case SQL_TYPE_DATE:
            writeAs<ISC_DATE>(field, static_cast<ISC_DATE>(kFirebirdEpoch.daysTo(v.toDate())));
            break;
        case SQL_TYPE_TIME: writeAs<ISC_TIME>(field, encodeTime(v.toTime())); break;
        case SQL_TIMESTAMP: {
            const QDateTime dt = v.toDateTime();
            ISC_TIMESTAMP ts{static_cast<ISC_DATE>(kFirebirdEpoch.daysTo(dt.date())), encodeTime(dt.time())};
            writeAs(field, ts);
            break;
        }
        default:
            throw DbError::local(QStringLiteral("Unsupported parameter type %1").arg(type));
        }
    }
    // Errors from the offset and type reads in the loop above surface here.
    st.check();
    return buf;
}

// Any previous cursor is closed before the input is built. A non-select that describes output
// columns gets its single row into buffer_ at once, and singletonPending_ lets fetch hand that row
// out one time.
void Statement::execute(const QVariantList& params)
{
    TraceScope trace(TraceKind::Execute, &sql_, &params);
    if (!statement_)
        throw DbError::local(QStringLiteral("Statement is not prepared"));
    if (!prepared())
        throw DbError::local(QStringLiteral("Statement was prepared on an earlier connection"));
    close();
    FbRef<IMessageMetadata> meta;
    QByteArray input = buildInput(params, meta);
    ITransaction* tra = transaction_->handle();
    const bool select = isSelect();
    try {
        serverCall(transaction_->connection(), [&] {
            Status st;
            if (select) {
                resultSet_.reset(statement_->openCursor(&st, tra, meta.get(), input.isEmpty() ? nullptr : input.data(),
                                                        outMeta_.get(), 0));
            } else {
                const bool hasOutput = !columns_.isEmpty();
                statement_->execute(&st, tra, meta.get(), input.isEmpty() ? nullptr : input.data(),
                                    hasOutput ? outMeta_.get() : nullptr, hasOutput ? buffer_.data() : nullptr);
                singletonPending_ = hasOutput;
            }
            st.check();
        });
    } catch (const DbError& e) {
        // A row another transaction holds: tell apart a running one from one that committed.
        if (e.concurrentTransaction() && transaction_->connection().transactionRunning(e.concurrentTransaction()))
            throw e.heldByRunningTransaction();
        throw;
    }
    // noteWrite is reached only when the server call succeeded.
    if (!select)
        transaction_->noteWrite();  // anything but a select may have changed rows
}

// After execute has stored a single row, the first fetch returns true with that row already in
// buffer_ and the next returns false. When calls are routed, or once fetchAhead holds rows, an end
// or an error, every read goes through fetchAhead, so buffered rows are drained in order.
bool Statement::fetch()
{
    if (singletonPending_) {
        singletonPending_ = false;
        singletonRow_ = true;
        return true;
    }
    if (singletonRow_) {
        singletonRow_ = false;
        return false;
    }
    if (!resultSet_)
        return false;
    if (aheadNext_ < aheadRows_ || aheadEnd_ || aheadError_ || serverCallsRouted())
        return fetchAhead();
    // A status object per row would cost as much as the row itself.
    if (!fetchStatus_)
        fetchStatus_ = std::make_unique<Status>();
    Status& st = *fetchStatus_;
    const int r = resultSet_->fetchNext(&st, buffer_.data());
    st.check();
    if (r == IStatus::RESULT_OK)
        return true;
    // Closing the cursor at the end means later fetches return false without a server call.
    close();
    return false;
}

// A new batch is read only after the last one is used up and neither an end nor an error has been
// seen. Rows lie back to back in ahead_ and are copied into buffer_ one at a time. Batches grow 1,
// 2, 4 and so on, and reach 1024 on the eleventh read.
bool Statement::fetchAhead()
{
    const qsizetype length = buffer_.size();
    if (aheadNext_ == aheadRows_ && !aheadEnd_ && !aheadError_) {
        ahead_.resize(length * aheadBatch_);
        int got = 0;
        try {
            serverCall(transaction_->connection(), [&] {
                Status st;
                for (; got < aheadBatch_; ++got) {
                    const int r = resultSet_->fetchNext(&st, ahead_.data() + got * length);
                    st.check();
                    if (r != IStatus::RESULT_OK) {
                        aheadEnd_ = true;
                        break;
                    }
                }
            });
        } catch (...) {
            // A failure before any row was read is raised at once; after some rows it is kept.
            if (got == 0)
                throw;
            // The rows read before the failure come first; the failure with the next fetch.
            aheadError_ = std::current_exception();
        }
        aheadRows_ = got;
        aheadNext_ = 0;
        // A single-row read costs one row; a long list soon reads a thousand rows at a time.
        aheadBatch_ = qMin(aheadBatch_ * 2, 1024);
    }
    if (aheadNext_ < aheadRows_) {
        std::memcpy(buffer_.data(), ahead_.constData() + aheadNext_ * length, static_cast<size_t>(length));
        ++aheadNext_;
        return true;
    }
    if (aheadError_) {
        std::exception_ptr error = aheadError_;
        // The error is cleared before it is raised, so it is raised only once.
        aheadError_ = nullptr;
        std::rethrow_exception(error);
    }
    close();
    return false;
}

// Resets every fetch state, including a batch size of 1, so the next result set starts again with
// a one-row read.
void Statement::close()
{
    singletonRow_ = false;
    singletonPending_ = false;
    aheadRows_ = 0;
    aheadNext_ = 0;
    aheadBatch_ = 1;
    aheadEnd_ = false;
    aheadError_ = nullptr;
    endOnServer(transaction_->connection(), resultSet_, [](IResultSet* cursor) {
        Status st;
        cursor->close(&st);
        return !st.failed();
    });
}

// column must be a valid index; it is not checked.
bool Statement::isNull(int column) const
{
    return readAs<ISC_SHORT>(buffer_.constData() + columns_[column].nullOffset) != 0;
}

QVariant Statement::value(int column) const
{
    return decode(buffer_.constData(), column);
}

// A NULL and an unknown type both come back as an invalid QVariant. CHAR values keep their full
// described length, pad included.
QVariant Statement::decode(const char* row, int column) const
{
    const ColumnInfo& c = columns_[column];
    if (readAs<ISC_SHORT>(row + c.nullOffset) != 0)
        return QVariant();
    const char* p = row + c.offset;
    switch (c.type) {
    case SQL_TEXT: return QString::fromLatin1(p, static_cast<qsizetype>(c.length));
    case SQL_VARYING: return QString::fromLatin1(p + 2, readAs<ISC_USHORT>(p));
    case SQL_SHORT: return scaledValue(readAs<ISC_SHORT>(p), c.scale);
    case SQL_LONG: return scaledValue(readAs<ISC_LONG>(p), c.scale);
    case SQL_INT64: return scaledValue(readAs<ISC_INT64>(p), c.scale);
    case SQL_FLOAT: return QVariant(static_cast<double>(readAs<float>(p)));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return QVariant(readAs<double>(p));
    case SQL_TYPE_DATE: return kFirebirdEpoch.addDays(readAs<ISC_DATE>(p));
    case SQL_TYPE_TIME: return decodeTime(readAs<ISC_TIME>(p));
    case SQL_TIMESTAMP: {
        const auto ts = readAs<ISC_TIMESTAMP>(p);
        return TimestampDecoder::forThread().local(ts.timestamp_date, ts.timestamp_time);
    }
    case SQL_BOOLEAN: return QVariant(p[0] != 0);
    // Each call reads the whole BLOB from the server. Subtype 1 marks text, which comes back as a
    // QString.
    case SQL_BLOB: {
        const QByteArray bytes = readBlob(reinterpret_cast<const unsigned char*>(p));
        return c.subType == 1 ? QVariant(QString::fromLatin1(bytes)) : QVariant(bytes);
    }
    default: return QVariant();
    }
}

// The id is copied out because it may sit unaligned in the row. RESULT_SEGMENT means that part of
// a segment filled the chunk, so it appends just like RESULT_OK; any other result ends the loop.
QByteArray Statement::readBlob(const unsigned char* blobId) const
{
    ISC_QUAD id;
    std::memcpy(&id, blobId, sizeof id);
    Connection& con = transaction_->connection();
    ITransaction* tra = transaction_->handle();
    QByteArray result;
    serverCall(con, [&] {
        Status st;
        FbRef<IBlob> blob(con.attachment()->openBlob(&st, tra, &id, 0, nullptr));
        st.check();
        char chunk[32768];
        for (;;) {
            unsigned got = 0;
            const int r = blob->getSegment(&st, sizeof chunk, chunk, &got);
            st.check();
            if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT)
                result.append(chunk, static_cast<qsizetype>(got));
            else
                break;
        }
        blob.endWith([&](IBlob* b) {
            b->close(&st);
            st.check();
            return true;
        });
    });
    return result;
}

qlonglong Statement::affectedRows() const
{
    if (!statement_)
        return 0;
    ISC_UINT64 n = 0;
    serverCall(transaction_->connection(), [&] {
        Status st;
        n = statement_->getAffectedRecords(&st);
        st.check();
    });
    return static_cast<qlonglong>(n);
}

// Only the first row is read. An empty list means there was no row, while a row of NULLs holds
// invalid values.
QVariantList selectRow(Transaction& transaction, const QString& sql, const QVariantList& params)
{
    Statement s(transaction);
    s.prepare(sql);
    s.execute(params);
    QVariantList row;
    if (s.fetch())
        for (int i = 0; i < s.columns().size(); ++i)
            row.append(s.value(i));
    s.close();
    return row;
}

// A missing row and a NULL first column both give an invalid QVariant.
QVariant selectValue(Transaction& transaction, const QString& sql, const QVariantList& params)
{
    const QVariantList row = selectRow(transaction, sql, params);
    return row.isEmpty() ? QVariant() : row.first();
}

// The count comes from the server after execution. The Statement is unprepared when it leaves
// scope.
qlonglong execute(Transaction& transaction, const QString& sql, const QVariantList& params)
{
    Statement s(transaction);
    s.prepare(sql);
    s.execute(params);
    const qlonglong n = s.affectedRows();
    s.close();
    return n;
}

}  // namespace quarvo::data
