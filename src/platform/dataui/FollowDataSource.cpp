/*
 * Moves a receiver from one data source to another and at once hands the new source's present
 * dataset to `attach`.
 */
#include "platform/dataui/FollowDataSource.h"

#include "platform/data/DataSource.h"
#include "platform/data/LiveQuery.h"

namespace quarvo::dataui {

void followDataSource(QObject* receiver, QPointer<data::DataSource>& current, data::DataSource* source,
                      const std::function<void(data::LiveQuery*)>& attach)
{
    // This removes every connection from the old source to the receiver, not only the dataset one.
    if (current)
        QObject::disconnect(current, nullptr, receiver, nullptr);
    current = source;
    if (current)
        QObject::connect(current, &data::DataSource::datasetChanged, receiver,
                         [attach](data::LiveQuery*, data::LiveQuery* now) { attach(now); });
    attach(current ? current->dataset() : nullptr);
}

}  // namespace quarvo::dataui
