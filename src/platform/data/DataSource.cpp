/*
 * Gives one live query a name that bound controls look up. setDataset swaps the guarded pointer
 * and emits the old and new query, but only when the pointer changes.
 */
#include "platform/data/DataSource.h"

#include "platform/data/LiveQuery.h"

namespace quarvo::data {

DataSource::DataSource(const QString& name, LiveQuery* dataset, QObject* parent) : QObject(parent), dataset_(dataset)
{
    setObjectName(name);
}

void DataSource::setDataset(LiveQuery* dataset)
{
    if (dataset_ == dataset)
        return;
    LiveQuery* previous = dataset_;
    dataset_ = dataset;
    emit datasetChanged(previous, dataset);
}

}  // namespace quarvo::data
