#pragma once

#include <QLabel>

namespace quarvo::data {
class DataSource;
}
namespace quarvo::dataui {
class DataLink;
}

namespace quarvo::production {

// A read-only readout of one column of a data source's current row, in the column's display
// format. A column the query does not have, a closed query or no current row shows nothing.
class TIB_Text : public QLabel {
    Q_OBJECT
public:
    explicit TIB_Text(QWidget* parent = nullptr);
    void setDataSource(data::DataSource* source);
    void setDataField(const QString& column);
    data::DataSource* dataSource() const;
    QString dataField() const;

private:
    void refresh();
    dataui::DataLink* link_;
};

}  // namespace quarvo::production
