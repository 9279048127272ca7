#include "platform/dataui/TIB_CheckBox.h"

#include "platform/data/ColumnDecl.h"
#include "platform/ui/HandlerFailure.h"

namespace quarvo::dataui {

TIB_CheckBox::TIB_CheckBox(QWidget* parent) : QCheckBox(parent), link_(new DataLink(this, [this] { refresh(); }))
{
    refresh();
}

void TIB_CheckBox::setValues(const QVariant& checked, const QVariant& unchecked)
{
    checked_ = checked;
    unchecked_ = unchecked;
    refresh();
}

void TIB_CheckBox::setReadOnly(bool on)
{
    readOnly_ = on;
    refresh();
}

QVariant TIB_CheckBox::checkedValue() const
{
    return checked_.isValid() ? checked_ : link_->decl().checkedValue;
}

QVariant TIB_CheckBox::uncheckedValue() const
{
    return unchecked_.isValid() ? unchecked_ : link_->decl().uncheckedValue;
}

void TIB_CheckBox::nextCheckState()
try {
    if (readOnly_ || !link_->canModify())
        return;
    const bool nowChecked = !isChecked();
    link_->write(nowChecked ? checkedValue() : uncheckedValue());
    refresh();
} catch (...) {
    ui::handlerFailed(this);
}

void TIB_CheckBox::refresh()
{
    const QVariant v = link_->value();
    // Compare as text too, so 'Y' matches "Y" and 2 matches 2 whatever the column's type.
    const QVariant on = checkedValue();
    const bool checked = !v.isNull() && (v == on || v.toString().trimmed() == on.toString());
    setChecked(checked);
    setEnabled(link_->active());
}

}  // namespace quarvo::dataui
