/*
 * A label that shows one column of a data source's current row: the DataLink it owns holds the
 * source and column, and the four accessors forward to it. refresh is handed to the link as its
 * callback and is the only place the text is set.
 */
#include "production/audit/TIB_Text.h"

#include "platform/dataui/DataLink.h"
#include "platform/dataui/DisplayFormat.h"

namespace quarvo::production {

TIB_Text::TIB_Text(QWidget* parent) : QLabel(parent), link_(new dataui::DataLink(this, [this] { refresh(); }))
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    // The text can be selected with the mouse but never edited.
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setMinimumWidth(60);
}

void TIB_Text::setDataSource(data::DataSource* source) { link_->setDataSource(source); }
void TIB_Text::setDataField(const QString& column) { link_->setDataField(column); }
data::DataSource* TIB_Text::dataSource() const { return link_->dataSource(); }
QString TIB_Text::dataField() const { return link_->dataField(); }

void TIB_Text::refresh()
{
    const data::ColumnDecl decl = link_->decl();
    // The value passes through dateOnlyValue with the column's dateOnly flag, then is formatted
    // with the column's display format.
    setText(dataui::formatValue(dataui::dateOnlyValue(decl.dateOnly, link_->value()), decl.displayFormat));
}

}  // namespace quarvo::production
