#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace quarvo::data {
class DataSource;
class LiveQuery;
}  // namespace quarvo::data

namespace quarvo::dataui {

// Moves `receiver` from the data source in `current` to `source`: it stops hearing the old one,
// hears each change of the new one's dataset through `attach`, and `attach` is called at once
// with the new one's present dataset (null when there is no source).
void followDataSource(QObject* receiver, QPointer<data::DataSource>& current, data::DataSource* source,
                      const std::function<void(data::LiveQuery*)>& attach);

}  // namespace quarvo::dataui
