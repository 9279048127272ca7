#include "platform/dataui/TIB_Edit.h"

#include "platform/data/ColumnDecl.h"
#include "platform/data/DataSource.h"
#include "platform/data/LiveQuery.h"
#include "platform/dataui/DisplayFormat.h"

namespace quarvo::dataui {

TIB_Edit::TIB_Edit(QWidget* parent) : QLineEdit(parent), link_(new DataLink(this, [this] { refresh(); }))
{
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        const bool upper = link_->decl().upperCase;
        if (upper && text != text.toUpper()) {
            const int pos = cursorPosition();
            setText(text.toUpper());
            setCursorPosition(pos);
        }
        link_->write(text.isEmpty() ? QVariant() : QVariant(upper ? text.toUpper() : text));
    });
    refresh();
}

void TIB_Edit::refresh()
{
    const QVariant v = dateOnlyValue(link_->decl().dateOnly, link_->value());
    // While the user types, the field shows the typed text; otherwise the stored value.
    const QString text = hasFocus() && link_->query() && link_->query()->state() != data::DatasetState::Browse
                             ? formatValue(v, {})
                             : formatValue(v, link_->decl().displayFormat);
    if (text != this->text())
        setText(text);
    setReadOnly(!link_->canModify());
    setEnabled(link_->active());
}

TIB_Memo::TIB_Memo(QWidget* parent) : QPlainTextEdit(parent), link_(new DataLink(this, [this] { refresh(); }))
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (refreshing_)
            return;
        const QString text = toPlainText();
        link_->write(text.isEmpty() ? QVariant() : QVariant(text));
    });
    refresh();
}

void TIB_Memo::refresh()
{
    const QString text = link_->value().toString();
    refreshing_ = true;
    if (text != toPlainText())
        setPlainText(text);
    refreshing_ = false;
    setReadOnly(!link_->canModify());
    setEnabled(link_->active());
}

}  // namespace quarvo::dataui
