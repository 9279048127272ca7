#include "platform/dataui/TIB_Edit.h"

#include "platform/data/ColumnDecl.h"
#include "platform/data/DataSource.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/DbError.h"
#include "platform/dataui/DisplayFormat.h"
#include "platform/ui/Application.h"

#include <ibase.h>

namespace quarvo::dataui {

TIB_Edit::TIB_Edit(QWidget* parent) : QLineEdit(parent), link_(new DataLink(this, [this] { refresh(); }))
{
    connect(this, &QLineEdit::textEdited, this, &TIB_Edit::typed);
    connect(this, &QLineEdit::editingFinished, this, &TIB_Edit::finished);
    refresh();
}

bool TIB_Edit::checkedOnLeave() const
{
    const data::ColumnInfo* info = link_->columnInfo();
    return info && info->type != SQL_TEXT && info->type != SQL_VARYING && info->type != SQL_BLOB;
}

void TIB_Edit::typed(const QString& text)
{
    const bool upper = link_->decl().upperCase;
    if (upper && text != text.toUpper()) {
        const int pos = cursorPosition();
        setText(text.toUpper());
        setCursorPosition(pos);
    }
    const QVariant value = text.isEmpty() ? QVariant() : QVariant(upper ? text.toUpper() : text);
    // Failures are reported from here: they must not pass through the signal's own frames.
    if (!checkedOnLeave()) {
        try {
            link_->write(value);
        } catch (...) {
            ui::Application::handleException(std::current_exception());
        }
        return;
    }
    // "-", "1e" or "12x" on the way to a number: kept as typed, and judged when the user leaves.
    typing_ = true;
    try {
        link_->write(value);
        unchecked_ = false;
        typing_ = false;
    } catch (const data::DbError& e) {
        typing_ = false;
        if (e.isRefusal())
            unchecked_ = true;
        else
            ui::Application::handleException(std::current_exception());
    } catch (...) {
        typing_ = false;
        ui::Application::handleException(std::current_exception());
    }
}

void TIB_Edit::finished()
{
    if (!unchecked_)
        return;
    typing_ = true;
    try {
        link_->write(text().isEmpty() ? QVariant() : QVariant(text()));
        unchecked_ = false;
        typing_ = false;
    } catch (...) {
        typing_ = false;
        // Back to the box with the text as typed, so that it can be corrected.
        ui::Application::handleException(std::current_exception());
        setFocus();
        selectAll();
    }
}

void TIB_Edit::refresh()
{
    if (typing_)
        return;
    unchecked_ = false;
    const QVariant v = dateOnlyValue(link_->decl().dateOnly, link_->value());
    // While the user types, the field shows the typed text; otherwise the stored value.
    const QString text = hasFocus() && link_->query() && link_->query()->state() != data::DatasetState::Browse
                             ? formatValue(v, {})
                             : formatValue(v, link_->decl().displayFormat);
    if (text != this->text())
        setText(text);
    // A text column takes no more characters than it holds.
    const data::ColumnInfo* info = link_->columnInfo();
    const bool sized = info && (info->type == SQL_VARYING || info->type == SQL_TEXT) && info->length > 0;
    setMaxLength(sized ? static_cast<int>(info->length) : 32767);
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
