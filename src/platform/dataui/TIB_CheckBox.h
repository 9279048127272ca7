#pragma once

#include "platform/dataui/DataLink.h"

#include <QCheckBox>

namespace quarvo::dataui {

// A check box bound to a flag column: ticked when the row holds the checked value; a click
// stores the checked or the unchecked value. The two values come from the column's
// declaration unless set here.
class TIB_CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TIB_CheckBox(QWidget* parent = nullptr);
    void setDataSource(data::DataSource* source) { link_->setDataSource(source); }
    void setDataField(const QString& column) { link_->setDataField(column); }
    void setValues(const QVariant& checked, const QVariant& unchecked);
    // Shows the value but refuses clicks.
    void setReadOnly(bool on);
    bool isReadOnly() const { return readOnly_; }
    QVariant checkedValue() const;
    QVariant uncheckedValue() const;
    DataLink& link() { return *link_; }

protected:
    void nextCheckState() override;

private:
    void refresh();
    DataLink* link_;
    QVariant checked_;
    QVariant unchecked_;
    bool readOnly_ = false;
};

}  // namespace quarvo::dataui
