#pragma once

#include <QLineEdit>
#include <QString>

namespace quarvo::data {
class DataSource;
}
namespace quarvo::dataui {
class DataLink;
}

namespace quarvo::production {

// A readout: shows a column of the current row of a data source in its display format and
// never writes to it (unlike an input, it stays read-only whatever the column allows).
class DataReadout : public QLineEdit {
    Q_OBJECT
public:
    DataReadout(data::DataSource* source, const QString& column, QWidget* parent = nullptr, int maxWidth = 80);

    // Shows another column of the same source.
    void setDataField(const QString& column);
    QString dataField() const;

private:
    void refresh();
    dataui::DataLink* link_;
};

}  // namespace quarvo::production
