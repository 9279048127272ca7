#include "platform/dataui/TIB_Edit.h"

#include "platform/data/ColumnDecl.h"
#include "platform/data/DataSource.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/DbError.h"
#include "platform/dataui/DisplayFormat.h"
#include "platform/dataui/TIB_Date.h"
#include "platform/ui/Application.h"
#include "platform/ui/GuardedSlot.h"
#include "platform/ui/HandlerFailure.h"
#include "platform/ui/OneLineText.h"

#include <QFocusEvent>
#include <QMimeData>

#include <ibase.h>

namespace quarvo::dataui {

namespace {

// What a box does with text it holds but has not written (refused while typing) when its query
// is about to post, re-read or discard: Write writes it again, and a refusal (already shown)
// ends the operation with the text left in the box; Discard drops it for the row's value.
std::function<void(data::LiveQuery::EditorAction)> settleTypedText(bool& unchecked, std::function<void()> refresh,
                                                                 std::function<bool()> writeTyped)
{
    return [&unchecked, refresh = std::move(refresh), writeTyped = std::move(writeTyped)](
               data::LiveQuery::EditorAction action) {
        if (!unchecked)
            return;
        if (action == data::LiveQuery::EditorAction::Discard) {
            unchecked = false;
            refresh();
        } else if (!writeTyped()) {
            throw data::AbortError();
        }
    };
}

// Puts back the value the row held before the typing began (the row's own value, so no bounds
// are checked again); the box is typing meanwhile, so it keeps its text.
void restoreBeforeTyping(DataLink& link, const QVariant& before)
{
    if (link.canModify() && link.value() != before)
        link.query()->setValue(link.dataField(), before);
}

int currentRow(const DataLink& link)
{
    return link.query() ? link.query()->currentRow() : -1;
}

// Whether a box still holds text refused on `row`: only while that row is current and in edit.
bool holdsRefusedText(bool unchecked, int row, const DataLink& link)
{
    const data::LiveQuery* q = link.query();
    return unchecked && q && q->currentRow() == row
           && (q->state() == data::DatasetState::Edit || q->state() == data::DatasetState::Insert);
}

}  // namespace

TIB_Edit::TIB_Edit(QWidget* parent)
    : QLineEdit(parent), link_(new DataLink(this, [this] { refresh(); })), refusal_(*this, [this] { backToRefusedText(); })
{
    connect(this, &QLineEdit::textEdited, this, ui::guarded(this, &TIB_Edit::typed));
    connect(this, &QLineEdit::returnPressed, this, ui::guarded([this] {
        if (unchecked_)
            writeTyped();
    }));
    link_->setSettle(settleTypedText(unchecked_, [this] { refresh(); }, [this] { return writeTyped(); }));
    refresh();
}

void TIB_Edit::typed()
{
    refusal_.textEdited();
    // A line break pasted or dropped into the box is a space, before the text is written.
    ui::putOnOneLine(*this);
    const QString text = this->text();
    const bool upper = link_->decl().upperCase;
    if (upper && text != text.toUpper()) {
        const int pos = cursorPosition();
        setText(text.toUpper());
        setCursorPosition(pos);
    }
    const QVariant value = text.isEmpty() ? QVariant() : QVariant(upper ? text.toUpper() : text);
    // "-", "1e", "12x", a letter the database cannot hold or a character too many: kept as typed,
    // and judged when the user leaves, so that nothing typed is changed or dropped unseen.
    // Failures are reported from here: they must not pass through the signal's own frames.
    typing_ = true;
    try {
        link_->write(value);
        unchecked_ = false;
        typing_ = false;
    } catch (const data::DbError& e) {
        if (e.isRefusal()) {
            // The row keeps no part of a refused text: what the box wrote on the way ("1", "12"
            // of "12,5") gives way to the value from before the typing.
            unchecked_ = true;
            refusedRow_ = currentRow(*link_);
            try {
                restoreBeforeTyping(*link_, beforeTyping_);
            } catch (...) {
                typing_ = false;
                ui::Application::handleException(std::current_exception());
                return;
            }
            typing_ = false;
        } else {
            typing_ = false;
            ui::Application::handleException(std::current_exception());
        }
    } catch (...) {
        typing_ = false;
        ui::Application::handleException(std::current_exception());
    }
}

void TIB_Edit::focusOutEvent(QFocusEvent* event)
try {
    QLineEdit::focusOutEvent(event);
    // The refusal's own box takes the focus from the box: that is no second leaving.
    if (!unchecked_ || refusal_.telling() || refusal_.told() || !leavesTheBox(*event))
        return;
    if (std::exception_ptr refused = writeText())
        refusal_.tellLater(std::move(refused));
} catch (...) {
    ui::handlerFailed(this, event);
}

std::exception_ptr TIB_Edit::writeText()
{
    typing_ = true;
    try {
        link_->write(text().isEmpty() ? QVariant() : QVariant(text()));
        unchecked_ = false;
        typing_ = false;
        return nullptr;
    } catch (...) {
        typing_ = false;
        return std::current_exception();
    }
}

bool TIB_Edit::writeTyped()
{
    std::exception_ptr refused = writeText();
    if (!refused)
        return true;
    refusal_.tell(std::move(refused));
    return false;
}

void TIB_Edit::backToRefusedText()
{
    // Back to the box with the text as typed, so that it can be corrected.
    if (!unchecked_)
        return;
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

void TIB_Edit::refresh()
{
    if (typing_)
        return;
    // Another box changing the same row leaves the refused text where it is.
    if (holdsRefusedText(unchecked_, refusedRow_, *link_)) {
        setReadOnly(!link_->canModify());
        setEnabled(link_->active());
        return;
    }
    unchecked_ = false;
    beforeTyping_ = link_->value();
    const QVariant v = dateOnlyValue(link_->decl().dateOnly, link_->value());
    // While the user types, the field shows the typed text; otherwise the stored value.
    const QString text = hasFocus() && link_->query() && link_->query()->state() != data::DatasetState::Browse
                             ? formatValue(v, {})
                             : formatValue(v, link_->decl().displayFormat);
    if (text != this->text())
        setText(text);
    // No length limit on the box itself: a limit would cut pasted text without a word. A text
    // longer than its column is refused with a message when the user leaves the box.
    setReadOnly(!link_->canModify());
    setEnabled(link_->active());
}

TIB_Memo::TIB_Memo(QWidget* parent)
    : QPlainTextEdit(parent), link_(new DataLink(this, [this] { refresh(); })), refusal_(*this, [this] {
          if (unchecked_)
              setFocus(Qt::OtherFocusReason);
      })
{
    connect(this, &QPlainTextEdit::textChanged, this, ui::guarded([this] {
        if (refreshing_)
            return;
        refusal_.textEdited();
        // As in the one-line box: what is refused stays as typed and is judged on leaving.
        try {
            write();
        } catch (const data::DbError& e) {
            if (!e.isRefusal())
                ui::Application::handleException(std::current_exception());
        } catch (...) {
            ui::Application::handleException(std::current_exception());
        }
    }));
    link_->setSettle(settleTypedText(unchecked_, [this] { refresh(); }, [this] { return writeTyped(); }));
    refresh();
}

void TIB_Memo::write()
{
    const QString text = toPlainText();
    typing_ = true;
    try {
        link_->write(text.isEmpty() ? QVariant() : QVariant(text));
    } catch (const data::DbError& e) {
        unchecked_ = true;
        refusedRow_ = currentRow(*link_);
        // As in the one-line box, the row keeps no part of a refused text.
        const bool refused = e.isRefusal();
        try {
            if (refused)
                restoreBeforeTyping(*link_, beforeTyping_);
        } catch (...) {
            typing_ = false;
            throw;
        }
        typing_ = false;
        throw;
    } catch (...) {
        typing_ = false;
        unchecked_ = true;
        refusedRow_ = currentRow(*link_);
        throw;
    }
    typing_ = false;
    unchecked_ = false;
}

void TIB_Memo::focusOutEvent(QFocusEvent* event)
try {
    QPlainTextEdit::focusOutEvent(event);
    // The refusal's own box takes the focus from the box: that is no second leaving.
    if (!unchecked_ || refusal_.telling() || refusal_.told() || !leavesTheBox(*event))
        return;
    try {
        write();
    } catch (...) {
        refusal_.tellLater(std::current_exception());
    }
} catch (...) {
    ui::handlerFailed(this, event);
}

bool TIB_Memo::canInsertFromMimeData(const QMimeData* source) const
{
    return source && source->hasText() && !source->text().isEmpty();
}

void TIB_Memo::insertFromMimeData(const QMimeData* source)
try {
    // The box holds plain text, so only that is taken. The base class would first read the
    // kind of the data's first format without checking that it has one: data offering none (the
    // X primary selection when no program holds it, a clipboard emptied by another program)
    // would end the program on a middle-button click or Ctrl+V.
    if (!canInsertFromMimeData(source) || isReadOnly())
        return;
    insertPlainText(source->text());
    ensureCursorVisible();
} catch (...) {
    ui::handlerFailed(this);
}

bool TIB_Memo::writeTyped()
{
    try {
        write();
        return true;
    } catch (...) {
        refusal_.tell(std::current_exception());
        return false;
    }
}

void TIB_Memo::refresh()
{
    if (typing_)
        return;
    if (holdsRefusedText(unchecked_, refusedRow_, *link_)) {
        setReadOnly(!link_->canModify());
        setEnabled(link_->active());
        return;
    }
    unchecked_ = false;
    beforeTyping_ = link_->value();
    const QString text = link_->value().toString();
    refreshing_ = true;
    if (text != toPlainText())
        setPlainText(text);
    refreshing_ = false;
    setReadOnly(!link_->canModify());
    setEnabled(link_->active());
}

bool TIB_Edit::showsRefusedText() const
{
    return holdsRefusedText(unchecked_, refusedRow_, *link_);
}

bool TIB_Memo::showsRefusedText() const
{
    return holdsRefusedText(unchecked_, refusedRow_, *link_);
}

bool showsRefusedText(const QWidget& box)
{
    if (const auto* edit = qobject_cast<const TIB_Edit*>(&box))
        return edit->showsRefusedText();
    if (const auto* memo = qobject_cast<const TIB_Memo*>(&box))
        return memo->showsRefusedText();
    if (const auto* date = qobject_cast<const TIB_Date*>(&box))
        return date->showsRefusedText();
    return false;
}

QWidget* boxHoldingRefusedText(const QWidget* panel)
{
    for (TIB_Edit* edit : panel->findChildren<TIB_Edit*>())
        if (edit->showsRefusedText())
            return edit;
    for (TIB_Memo* memo : panel->findChildren<TIB_Memo*>())
        if (memo->showsRefusedText())
            return memo;
    for (TIB_Date* date : panel->findChildren<TIB_Date*>())
        if (date->showsRefusedText())
            return date;
    return nullptr;
}

}  // namespace quarvo::dataui
