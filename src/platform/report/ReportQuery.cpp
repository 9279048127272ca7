#include "platform/report/ReportQuery.h"

#include "platform/data/Cursor.h"
#include "platform/data/Transaction.h"

#include <stdexcept>

namespace quarvo::report {

ReportQuery::ReportQuery(QString queryName, data::Transaction* queryTransaction)
    : name(std::move(queryName)), transaction(queryTransaction)
{
}

ReportQuery::~ReportQuery() = default;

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
    if (!cursor_ || &cursor_->transaction() != transaction || cursor_->sql() != text) {
        cursor_ = std::make_unique<data::Cursor>(*transaction);
        cursor_->setSql(text);
    }
    data::Cursor& cursor = *cursor_;
    for (const QString& p : cursor.paramNames())
        cursor.setParam(p, params_.value(p));
    ++executions_;
    bool more = cursor.open();
    openedSql_ = text;
    openedParams_ = params_;
    const int selectColumns = cursor.columnCount();
    for (int i = 0; i < selectColumns; ++i)
        columns_.append(cursor.columnName(i).toUpper());
    for (const Calculated& c : calculated_)
        columns_.append(c.column);
    for (int i = int(columns_.size()) - 1; i >= 0; --i)  // a repeated name reads its first column
        index_.insert(columns_[i], i);
    open_ = true;
    while (more) {
        QVariantList row;
        row.reserve(columns_.size());
        for (int i = 0; i < selectColumns; ++i)
            row.append(cursor.value(i));
        for (int i = 0; i < calculated_.size(); ++i)
            row.append(QVariant());
        rows_.append(std::move(row));
        if (!calculated_.isEmpty()) {
            current_ = int(rows_.size()) - 1;
            for (int i = 0; i < calculated_.size(); ++i)
                rows_.last()[selectColumns + i] = calculated_[i].compute(*this);
        }
        more = cursor.next();
    }
    cursor.close();
    current_ = rows_.isEmpty() ? -1 : 0;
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
    rows_.clear();
    columns_.clear();
    index_.clear();
    current_ = -1;
    open_ = false;
}

bool ReportQuery::first()
{
    current_ = rows_.isEmpty() ? -1 : 0;
    return current_ == 0;
}

bool ReportQuery::next()
{
    if (current_ < rows_.size())
        ++current_;
    return current_ < rows_.size();
}

bool ReportQuery::seek(int row)
{
    if (row < 0 || row >= rows_.size())
        return false;
    current_ = row;
    return true;
}

QVariant ReportQuery::readValue(const QString& column) const
{
    if (current_ < 0 || current_ >= rows_.size())
        return {};
    const auto it = index_.constFind(column.toUpper());
    if (it == index_.constEnd())
        return {};
    return rows_[current_].value(*it);
}

}  // namespace quarvo::report
