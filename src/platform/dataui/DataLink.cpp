#include "platform/dataui/DataLink.h"

#include "platform/data/ColumnDecl.h"
#include "platform/data/DataSource.h"
#include "platform/data/LiveQuery.h"
#include "platform/dataui/ControlColors.h"
#include "platform/dataui/FollowDataSource.h"

#include <QApplication>
#include <QWidget>

namespace quarvo::dataui {

DataLink::DataLink(QWidget* control, std::function<void()> refresh)
    : QObject(control), control_(control), refresh_(std::move(refresh))
{
}

void DataLink::setDataSource(data::DataSource* source)
{
    followDataSource(this, source_, source, [this](data::LiveQuery* query) { attach(query); });
}

void DataLink::setDataField(const QString& column)
{
    column_ = column.toUpper();
    changed();
}

void DataLink::attach(data::LiveQuery* query)
{
    if (query_)
        disconnect(query_, nullptr, this, nullptr);
    query_ = query;
    if (query_) {
        connect(query_, &data::LiveQuery::currentRowChanged, this, &DataLink::changed);
        connect(query_, &data::LiveQuery::rowChanged, this, [this](int row) {
            if (row == query_->currentRow())
                changed();
        });
        connect(query_, &data::LiveQuery::rowsReset, this, &DataLink::changed);
        connect(query_, &data::LiveQuery::stateChanged, this, &DataLink::changed);
        connect(query_, &QObject::destroyed, this, &DataLink::changed);
    }
    changed();
}

void DataLink::changed()
{
    if (!writing_ && refresh_)
        refresh_();
    applyStateColor();
}

bool DataLink::active() const
{
    return query_ && query_->isOpen() && query_->currentRow() >= 0 && !column_.isEmpty()
           && query_->columnIndex(column_) >= 0;
}

QVariant DataLink::value() const
{
    return active() ? query_->value(column_) : QVariant();
}

data::ColumnDecl DataLink::decl() const
{
    return query_ ? query_->decl(column_) : data::ColumnDecl{};
}

const data::ColumnInfo* DataLink::columnInfo() const
{
    return query_ && !column_.isEmpty() ? query_->columnInfo(query_->columnIndex(column_)) : nullptr;
}

bool DataLink::canModify() const
{
    if (!active() || (source_ && !source_->autoEdit()))
        return false;
    const data::ColumnDecl d = decl();
    if (query_->readOnly() || d.readOnly || d.computed)
        return false;
    // A column the live statement does not write would only take typing and lose it.
    const bool inserting = query_->state() == data::DatasetState::Insert;
    return (query_->canEdit() || inserting) && query_->writesColumn(column_, inserting);
}

bool DataLink::write(const QVariant& value)
{
    if (!canModify())
        return false;
    writing_ = true;
    try {
        query_->setValue(column_, value);
    } catch (...) {
        writing_ = false;
        changed();
        throw;
    }
    writing_ = false;
    applyStateColor();
    return true;
}

void DataLink::applyStateColor()
{
    const ControlColors& colors = controlColors();
    QColor color;
    if (query_ && query_->isOpen()) {
        switch (query_->state()) {
        case data::DatasetState::Edit: color = colors.editing; break;
        case data::DatasetState::Insert: color = colors.inserting; break;
        default: color = canModify() ? colors.browsing : colors.readOnly; break;
        }
    }
    QPalette p = control_->palette();
    const QColor base = color.isValid() ? color : QApplication::palette(control_).color(QPalette::Base);
    if (p.color(QPalette::Base) != base) {
        p.setColor(QPalette::Base, base);
        control_->setPalette(p);
    }
}

}  // namespace quarvo::dataui
