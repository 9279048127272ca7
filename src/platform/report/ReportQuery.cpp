#include "platform/report/ReportQuery.h"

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

ReportQuery::ReportQuery(QString queryName, data::Transaction* queryTransaction)
    : name(std::move(queryName)), transaction(queryTransaction)
{
}

ReportQuery::~ReportQuery()
{
    close();
}

void ReportQuery::setParam(const QString& paramName, const QVariant& value)
{
    params_.insert(paramName.toUpper(), value);
}

void ReportQuery::addCalculated(const QString& column, std::function<QVariant(const ReportQuery&)> compute)
{
    calculated_.append({column.toUpper(), std::move(compute)});
}

void ReportQuery::open()
{
    close();
    if (!transaction)
        throw std::logic_error(("The report query " + name + " has no transaction").toStdString());
    if (!transaction->active())
        transaction->start();
    const QString text = sql();
    const data::PositionalSql positional = data::toPositional(text);
    if (!statement_ || !statement_->prepared() || &statement_->transaction() != transaction ||
        statement_->sql() != positional.sql) {
        statement_ = std::make_unique<data::Statement>(*transaction);
        statement_->prepare(positional.sql);
    }
    ++executions_;
    openedSql_ = text;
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
    for (int i = int(columns_.size()) - 1; i >= 0; --i)  // a repeated name reads its first column
        index_.insert(columns_[i], i);
    store_ = std::make_unique<data::RowStore>(info);
    open_ = true;
    done_ = false;
    settled_ = false;
    stop_ = false;
    if (backgroundFetch && !rank_)
        fetcher_ = std::thread([this] { fetchRows(); });
    else
        fetchRows();
    if (rank_)
        rankRows(rank_);
    else
        first();
}

void ReportQuery::fetchRows()
{
    try {
        while (!stop_ && statement_->fetch()) {
            const char* row = store_->addFromMessage(statement_->rowBuffer().constData());
            std::lock_guard<std::mutex> lock(mutex_);
            rows_.append(row);
            if (rows_.size() % 64 == 1)
                arrived_.notify_all();
        }
    } catch (...) {
        std::lock_guard<std::mutex> lock(mutex_);
        failure_ = std::current_exception();
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
        settled_.store(!failure_, std::memory_order_release);
    }
    arrived_.notify_all();
}

void ReportQuery::rankRows(const std::function<qint64(const ReportQuery&)>& rank)
{
    if (fetcher_.joinable())
        throw std::logic_error(("The report query " + name + " is ranked while its rows arrive").toStdString());
    if (failure_) {
        first();  // raises it
        return;
    }
    QVector<std::pair<qint64, const char*>> ranked;
    ranked.reserve(rows_.size());
    for (const char* row : std::as_const(rows_)) {
        currentRow_ = row;
        ranked.append({rank(*this), row});
    }
    currentRow_ = nullptr;
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int i = 0; i < ranked.size(); ++i)
        rows_[i] = ranked[i].second;
    first();
}

bool ReportQuery::waitFor(int row, bool raise) const
{
    if (settled_.load(std::memory_order_acquire))
        return row < rows_.size();
    std::unique_lock<std::mutex> lock(mutex_);
    // Rows arrive in bursts: wake up for every 64th row, or at the end.
    arrived_.wait(lock, [&] { return row < rows_.size() || done_ || failure_; });
    if (failure_ && !raise)
        return row < rows_.size();
    if (failure_) {
        std::exception_ptr failure = failure_;
        failure_ = nullptr;
        lock.unlock();
        std::rethrow_exception(failure);
    }
    return row < rows_.size();
}

int ReportQuery::rowCount() const
{
    waitFor(std::numeric_limits<int>::max());
    std::lock_guard<std::mutex> lock(mutex_);
    return int(rows_.size());
}

int ReportQuery::rowCountIfKnown() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return done_ ? int(rows_.size()) : -1;
}

int ReportQuery::peekColumn(const QString& column) const
{
    const int index = columnIndex(column);
    if (index < 0 || index >= selectColumns_ || statement_->columns()[index].type == SQL_BLOB)
        return -1;
    return index;
}

bool ReportQuery::peekValue(int row, int column, QVariant& value) const
{
    // A failure of the fetch is left for the walk to raise.
    if (row < 0 || column < 0 || column >= selectColumns_ || !waitFor(row, false))
        return false;
    const char* packed = nullptr;
    if (settled_.load(std::memory_order_acquire)) {
        packed = rows_[row];
    } else {
        std::lock_guard<std::mutex> lock(mutex_);
        packed = rows_[row];
    }
    value = store_->value(packed, column);
    return true;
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
    if (fetcher_.joinable()) {
        stop_ = true;
        fetcher_.join();
    }
    done_ = true;
    settled_ = false;
    failure_ = nullptr;
    currentRow_ = nullptr;
    rows_.clear();
    store_.reset();
    if (statement_)
        statement_->close();  // stays prepared for the next run
    columns_.clear();
    index_.clear();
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
    ++current_;  // past the last row: no values
    currentRow_ = nullptr;
    return false;
}

bool ReportQuery::seek(int row)
{
    if (row < 0 || !open_ || !waitFor(row))
        return false;
    current_ = row;
    if (settled_.load(std::memory_order_acquire)) {
        currentRow_ = rows_[row];
        return true;
    }
    std::lock_guard<std::mutex> lock(mutex_);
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
    auto it = index_.constFind(column);
    if (it == index_.constEnd())
        it = index_.constFind(column.toUpper());
    return it == index_.constEnd() ? -1 : *it;
}

QVariant ReportQuery::valueAt(int column) const
{
    if (!currentRow_ || column < 0 || column >= columns_.size())
        return {};
    if (column >= selectColumns_)
        return calculated_[column - selectColumns_].compute(*this);
    if (startsRow_ != currentRow_) {
        starts_.resize(selectColumns_);
        store_->fieldStarts(currentRow_, starts_.data());
        startsRow_ = currentRow_;
    }
    bool blobId = false;
    const QVariant value = store_->valueAt(currentRow_, column, starts_[column], &blobId);
    if (blobId && !value.isNull()) {
        const QByteArray bytes =
            statement_->readBlob(reinterpret_cast<const unsigned char*>(value.toByteArray().constData()));
        return statement_->columns()[column].subType == 1 ? QVariant(QString::fromLatin1(bytes)) : QVariant(bytes);
    }
    return value;
}

}  // namespace quarvo::report
