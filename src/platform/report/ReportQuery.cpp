#include "platform/report/ReportQuery.h"

#include "platform/data/RowStore.h"
#include "platform/data/SqlText.h"
#include "platform/data/Statement.h"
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
    const data::PositionalSql positional = data::toPositional(sql());
    statement_ = std::make_unique<data::Statement>(*transaction);
    statement_->prepare(positional.sql);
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
    while (statement_->fetch())
        rows_.append(store_->addFromMessage(statement_->rowBuffer().constData()));
    open_ = true;
    current_ = rows_.isEmpty() ? -1 : 0;
}

void ReportQuery::close()
{
    rows_.clear();
    store_.reset();
    statement_.reset();
    columns_.clear();
    index_.clear();
    selectColumns_ = 0;
    startsRow_ = -1;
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
    auto it = index_.constFind(column);
    if (it == index_.constEnd())
        it = index_.constFind(column.toUpper());
    if (it == index_.constEnd())
        return {};
    if (*it >= selectColumns_)
        return calculated_[*it - selectColumns_].compute(*this);
    if (startsRow_ != current_) {
        starts_.resize(selectColumns_);
        store_->fieldStarts(rows_[current_], starts_.data());
        startsRow_ = current_;
    }
    bool blobId = false;
    const QVariant value = store_->valueAt(rows_[current_], *it, starts_[*it], &blobId);
    if (blobId && !value.isNull()) {
        const QByteArray bytes =
            statement_->readBlob(reinterpret_cast<const unsigned char*>(value.toByteArray().constData()));
        return statement_->columns()[*it].subType == 1 ? QVariant(QString::fromLatin1(bytes)) : QVariant(bytes);
    }
    return value;
}

}  // namespace quarvo::report
