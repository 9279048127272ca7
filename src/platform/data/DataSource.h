#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace quarvo::data {

class LiveQuery;

// A named attachment point through which grids and controls bind to one live query. It can be
// re-pointed at another query at any time; bound widgets follow datasetChanged.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr) : QObject(parent) {}
    DataSource(const QString& name, LiveQuery* dataset, QObject* parent = nullptr);

    LiveQuery* dataset() const { return dataset_; }
    // Points the source at another query (null detaches it); emits datasetChanged when it changes.
    void setDataset(LiveQuery* dataset);

    // Whether bound controls may start edits (false: they show the data read only).
    bool autoEdit() const { return autoEdit_; }
    void setAutoEdit(bool on) { autoEdit_ = on; }

signals:
    void datasetChanged(quarvo::data::LiveQuery* previous, quarvo::data::LiveQuery* current);

private:
    QPointer<LiveQuery> dataset_;
    bool autoEdit_ = true;
};

}  // namespace quarvo::data
