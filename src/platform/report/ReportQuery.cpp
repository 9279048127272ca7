/*
 * Runs one named SQL query of a report and serves its rows to the report's fields. open() prepares
 * or reuses a statement on the run's transaction, binds the named parameters in positional order
 * and fetches the rows into a RowStore, either at once or in a background piece while the report
 * reads earlier rows. The rows, done_, cut_ and failure_ are shared with that fetch under the
 * run's mutex; settled_ lets readers skip the lock once every row has arrived. first(), next() and
 * seek() wait for the row asked for, and values are read from the current row by column name, with
 * calculated columns after the selected ones.
 */
#include "platform/report/ReportQuery.h"

#include "platform/data/DbError.h"
#include "platform/data/RowStore.h"
#include "platform/data/SqlText.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"

#include <ibase.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <stdexcept>

namespace quarvo::report {

ReportQuery::ReportQuery(QString queryName, ReportRun& run) : name(std::move(queryName)), run_(run) {}

ReportQuery::~ReportQuery()
{
    try {
        close();  // the fetch has ended once the run's stop returns, whatever else fails
    } catch (...) {
        // The statement could not be closed on the server: it goes with its transaction.
    }
}

void ReportQuery::setParam(const QString& paramName, const QVariant& value)
{
    // Names are stored upper-cased, so setting the same name in another case replaces the earlier
    // value.
    params_.insert(paramName.toUpper(), value);
}

void ReportQuery::addCalculated(const QString& column, std::function<QVariant(const ReportQuery&)> compute)
{
    // Calculated columns follow the selected ones from the next open(); a repeated name is read
    // from its first column.
    calculated_.append({column.toUpper(), std::move(compute)});
}

void ReportQuery::open()
{
    close();
    // A cancelled run stops before any server work.
    if (run_.cancelled())
        throw data::AbortError();
    data::Transaction* transaction = run_.transaction();
    if (!transaction)
        throw std::logic_error(("The report query " + name + " has no transaction").toStdString());
    if (!transaction->active())
        transaction->start();
    const QString text = sql();
    const data::PositionalSql positional = data::toPositional(text);
    // A statement is prepared again only when the transaction or the SQL text changed; new
    // parameter values alone reuse it.
    if (!statement_ || !statement_->prepared() || &statement_->transaction() != transaction ||
        statement_->sql() != positional.sql) {
        statement_ = std::make_unique<data::Statement>(*transaction);
        statement_->prepare(positional.sql);
    }
    ++executions_;
    openedSql_ = text;
    // Recorded for openIfChanged().
    openedParams_ = params_;
    QVariantList values;
    for (const QString& p : positional.params)
        values.append(params_.value(p));
    statement_->execute(values);
    const QVector<data::ColumnInfo>& info = statement_->columns();
    selectColumns_ = int(info.size());
    for (const data::ColumnInfo& c : info)
        columns_.append(c.name.toUpper());
    for (const Calculated& c : calculated_)
        columns_.append(c.column);
    // Going backwards lets the first column win: for columns A, B, A, the name A maps to 0.
    for (int i = int(columns_.size()) - 1; i >= 0; --i)  // a repeated name reads its first column
        index_.insert(columns_[i], i);
    store_ = std::make_unique<data::RowStore>(info);
    open_ = true;
    done_ = false;
    cut_ = false;
    settled_ = false;
    // Ranking needs every row before it sorts, so a ranked query always fetches inline.
    if (backgroundFetch && !rank_)
        fetch_ = run_.start([this](const ReportRun::Piece& piece) { fetchRows(&piece); }, &transaction->connection());
    else
        fetchRows(nullptr);
    if (rank_)
        rankRows();
    else
        first();
}

void ReportQuery::fetchRows(const ReportRun::Piece* piece)
{
    bool cut = false;
    try {
        for (;;) {
            if (piece && piece->stopping()) {
                cut = true;
                break;
            }
            if (!statement_->fetch())
                break;
            const char* row = store_->addFromMessage(statement_->rowBuffer().constData());
            std::lock_guard lock(run_.mutex());
            rows_.append(row);
            // Notifies at rows 1, 65, 129 and so on, so a waiting reader wakes once per burst
            // instead of once per row.
            if (rows_.size() % 64 == 1)
                run_.notify();
        }
    } catch (...) {
        std::lock_guard lock(run_.mutex());
        failure_ = std::current_exception();
    }
    {
        std::lock_guard lock(run_.mutex());
        done_ = true;
        cut_ = cut;
        // Set only after a complete, error-free fetch; the release pairs with the acquire loads in
        // waitFor() and seek(), after which rows_ is read without the lock.
        settled_.store(!failure_ && !cut, std::memory_order_release);
    }
    run_.notify();
}

void ReportQuery::rankRows()
{
    if (failure_) {
        // first() goes through seek() and waitFor(), which raises the stored failure.
        first();  // raises it
        return;
    }
    QVector<std::pair<qint64, const char*>> ranked;
    ranked.reserve(rows_.size());
    for (const char* row : std::as_const(rows_)) {
        currentRow_ = row;
        ranked.append({rank_(*this), row});
    }
    currentRow_ = nullptr;
    // A stable sort keeps the server's order among rows of equal rank.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int i = 0; i < ranked.size(); ++i)
        rows_[i] = ranked[i].second;
    first();
}

bool ReportQuery::waitFor(int row) const
{
    // Once every row has arrived, or when the query is closed, no fetch touches rows_ and no lock
    // is taken.
    if (settled_.load(std::memory_order_acquire) || !open_)
        return row < rows_.size();
    std::unique_lock lock(run_.mutex());
    // Rows arrive in bursts: wake up for every 64th row, or at the end.
    const data::ServerWorkEnd waited = run_.waitUntil(
        lock, &run_.transaction()->connection(), [&] { return row < rows_.size() || done_ || failure_; });
    if (failure_) {
        std::exception_ptr failure = failure_;
        // Cleared so the failure is raised once.
        failure_ = nullptr;
        lock.unlock();
        data::rethrowServerWorkFailure(waited, failure);
    }
    // The rows were cut short, or the run was cancelled before the row came (the rows may have
    // ended meanwhile): the report stops rather than taking the rows for all there are.
    if (row >= rows_.size() && (cut_ || run_.cancelled()))
        throw data::AbortError();
    return row < rows_.size();
}

int ReportQuery::rowCount() const
{
    // Waiting for row INT_MAX returns only at the end of the rows.
    waitFor(std::numeric_limits<int>::max());
    std::lock_guard lock(run_.mutex());
    return int(rows_.size());
}

int ReportQuery::rowCountIfKnown() const
{
    std::lock_guard lock(run_.mutex());
    // -1 while a background fetch is still running.
    return done_ ? int(rows_.size()) : -1;
}

bool ReportQuery::openIfChanged()
{
    if (open_ && openedSql_ == sql() && openedParams_ == params_)
        return false;
    open();
    return true;
}

void ReportQuery::close()
{
    if (fetch_) {
        // Waits for the background fetch to end before the rows it appends to are cleared.
        run_.stop(fetch_);
        fetch_.reset();
    }
    // done_ is true, so a wait on a closed query does not block.
    done_ = true;
    cut_ = false;
    settled_ = false;
    failure_ = nullptr;
    currentRow_ = nullptr;
    rows_.clear();
    store_.reset();
    if (statement_)
        statement_->close();  // stays prepared for the next run
    columns_.clear();
    index_.clear();
    namesMet_.clear();
    selectColumns_ = 0;
    startsRow_ = nullptr;
    current_ = -1;
    open_ = false;
}

bool ReportQuery::first()
{
    if (seek(0))
        return true;
    current_ = -1;
    currentRow_ = nullptr;
    return false;
}

bool ReportQuery::next()
{
    if (seek(current_ + 1))
        return true;
    // current_ keeps moving past the end, so a further next() also finds no row.
    ++current_;  // past the last row: no values
    currentRow_ = nullptr;
    return false;
}

bool ReportQuery::seek(int row)
{
    if (row < 0 || !open_ || !waitFor(row))
        return false;
    current_ = row;
    // Once every row has arrived, the row is read without the lock.
    if (settled_.load(std::memory_order_acquire)) {
        currentRow_ = rows_[row];
        return true;
    }
    // The lock is needed because rows_ may be reallocated while the fetch appends to it.
    std::lock_guard lock(run_.mutex());
    currentRow_ = rows_[row];
    return true;
}

QVariant ReportQuery::readValue(const QString& column) const
{
    if (!currentRow_)
        return {};
    return valueAt(columnIndex(column));
}

int ReportQuery::columnIndex(const QString& column) const
{
    // A report's fields ask for the same few names over and over, each by the same text: a text
    // met before is known by its characters' place (the copy kept holds them there) without
    // hashing it again.
    for (const auto& [known, index] : namesMet_)
        if (known.constData() == column.constData() && known.size() == column.size())
            return index;
    auto it = index_.constFind(column);
    if (it == index_.constEnd())
        it = index_.constFind(column.toUpper());
    const int index = it == index_.constEnd() ? -1 : *it;
    // Unknown names are cached too, as -1; after 32 names, new ones are always looked up by hash.
    if (namesMet_.size() < 32)
        namesMet_.append({column, index});
    return index;
}

QVariant ReportQuery::valueAt(int column) const
{
    if (!currentRow_ || column < 0 || column >= columns_.size())
        return {};
    if (column >= selectColumns_)
        return calculated_[column - selectColumns_].compute(*this);
    // Field offsets are found once per row and reused for every column read from it.
    if (startsRow_ != currentRow_) {
        starts_.resize(selectColumns_);
        store_->fieldStarts(currentRow_, starts_.data());
        startsRow_ = currentRow_;
    }
    bool blobId = false;
    const QVariant value = store_->valueAt(currentRow_, column, starts_[column], &blobId);
    // A blob column holds an id that is read from the server; sub-type 1 is decoded as Latin-1
    // text and others are returned as bytes.
    if (blobId && !value.isNull()) {
        const QByteArray bytes =
            statement_->readBlob(reinterpret_cast<const unsigned char*>(value.toByteArray().constData()));
        return statement_->columns()[column].subType == 1 ? QVariant(QString::fromLatin1(bytes)) : QVariant(bytes);
    }
    return value;
}

}  // namespace quarvo::report
