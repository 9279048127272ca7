/*
 * A read-only line edit bound to one column of a data source through a DataLink. The link's
 * callback runs refresh, which formats the current value as the column's declaration says.
 */
#include "production/common/DataReadout.h"

#include "platform/dataui/DataLink.h"
#include "platform/dataui/DisplayFormat.h"

namespace quarvo::production {

DataReadout::DataReadout(data::DataSource* source, const QString& column, QWidget* parent, int maxWidth)
    : QLineEdit(parent), link_(new dataui::DataLink(this, [this] { refresh(); }))
{
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    setMaximumWidth(maxWidth);
    link_->setDataSource(source);
    link_->setDataField(column);
    refresh();
}

void DataReadout::setDataField(const QString& column)
{
    link_->setDataField(column);
    refresh();
}

QString DataReadout::dataField() const
{
    return link_->dataField();
}

void DataReadout::refresh()
{
    // A date-only column loses its time before the display format is applied.
    const QVariant value = dataui::dateOnlyValue(link_->decl().dateOnly, link_->value());
    const QString text = dataui::formatValue(value, link_->decl().displayFormat);
    // The text is replaced only when it differs from what is shown.
    if (text != this->text())
        setText(text);
    // The readout is enabled only while the link is active.
    setEnabled(link_->active());
}

}  // namespace quarvo::production
