#include "platform/dataui/TIB_LookupCombo.h"

#include "platform/data/DataSource.h"
#include "platform/data/LiveQuery.h"
#include "platform/dataui/LiveQueryModel.h"

namespace quarvo::dataui {

TIB_LookupCombo::TIB_LookupCombo(QWidget* parent) : QComboBox(parent), model_(new LiveQueryModel(this))
{
    setModel(model_);
    setEditable(false);
    connect(model_, &LiveQueryModel::currentRowChanged, this, &TIB_LookupCombo::follow);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        applyDisplayColumn();
        follow();
    });
    connect(this, &QComboBox::activated, this, &TIB_LookupCombo::choose);
}

void TIB_LookupCombo::setDataSource(data::DataSource* lookupSource)
{
    model_->setDataSource(lookupSource);
    applyDisplayColumn();
    follow();
}

void TIB_LookupCombo::setDisplayField(const QString& column)
{
    displayField_ = column.toUpper();
    applyDisplayColumn();
    follow();
}

data::LiveQuery* TIB_LookupCombo::query() const
{
    return model_->query();
}

bool TIB_LookupCombo::writesKey() const
{
    return query() && query()->keySource();
}

void TIB_LookupCombo::applyDisplayColumn()
{
    QString column = displayField_;
    if (column.isEmpty() && query())
        column = query()->lookupDisplayColumn().toUpper();
    const int c = column.isEmpty() ? 0 : model_->modelColumn(column);
    if (c >= 0 && c != modelColumn())
        setModelColumn(c);
}

void TIB_LookupCombo::follow()
{
    if (following_)
        return;
    following_ = true;
    data::LiveQuery* q = query();
    setCurrentIndex(q && q->isOpen() ? q->currentRow() : -1);
    following_ = false;
}

void TIB_LookupCombo::choose(int row)
{
    data::LiveQuery* q = query();
    if (!q || !q->isOpen() || row < 0)
        return;
    try {
        if (writesKey())
            q->choose(row);
        else
            q->moveTo(row);
    } catch (...) {
        follow();
        throw;
    }
    follow();
}

}  // namespace quarvo::dataui
