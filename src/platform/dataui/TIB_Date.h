#pragma once

#include "platform/dataui/DataLink.h"

#include <QDateEdit>

namespace quarvo::dataui {

// A date input bound to a DATE or TIMESTAMP column; a null value shows an empty box. A chosen
// date is stored as a date, or as a timestamp at midnight for a timestamp column.
class TIB_Date : public QDateEdit {
    Q_OBJECT
public:
    explicit TIB_Date(QWidget* parent = nullptr);
    void setDataSource(data::DataSource* source) { link_->setDataSource(source); }
    void setDataField(const QString& column) { link_->setDataField(column); }
    // Empties the box and stores null.
    void clearDate();
    DataLink& link() { return *link_; }

private:
    void refresh();
    DataLink* link_;
    bool refreshing_ = false;
};

}  // namespace quarvo::dataui
