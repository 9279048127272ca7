/*
 * A line edit bound through a DataLink to a date or timestamp column, where typed text is parsed
 * only when take() runs: on Enter, when the focus leaves the box, or from the query's settle
 * callback before the row posts or re-reads. Editing sets typed_ and records the row in typedRow_,
 * and refresh() keeps that text while the same row stays current. Otherwise refresh() rewrites the
 * text from the row, in the typing mask while focused and in the display format when not. A failed
 * parse sets refused_ and hands the exception to LeavingRefusal, whose callback puts the focus
 * back and selects the text.
 */
#include "platform/dataui/TIB_Date.h"

#include "platform/data/ColumnDecl.h"
#include "platform/data/DbError.h"
#include "platform/dataui/DateBox.h"
#include "platform/dataui/DateText.h"
#include "platform/dataui/DisplayFormat.h"
#include "platform/ui/Application.h"
#include "platform/ui/GuardedSlot.h"
#include "platform/ui/HandlerFailure.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace quarvo::dataui {

TIB_Date::TIB_Date(QWidget* parent)
    : QLineEdit(parent), link_(new DataLink(this, [this] { refresh(); })), refusal_(*this, [this] {
          // The refusal brings the focus back only while the refused text is still shown on its
          // own row, not after the row moved or was refreshed.
          if (!showsRefusedText())
              return;
          setFocus(Qt::OtherFocusReason);
          selectAll();
      })
{
    connect(this, &QLineEdit::textEdited, this, [this] {
        refusal_.textEdited();
        typed_ = true;
        // The row is recorded so that holdsTyped() drops the text once another row becomes
        // current; with no query it is -1.
        typedRow_ = link_->query() ? link_->query()->currentRow() : -1;
    });
    addDateCalendar(this, [this] { return date(); }, [this](const QDate& day) { setDate(day); });
    // Text typed but not yet taken is taken before its row posts or re-reads (a refusal ends
    // that with the stored date back in the box), and dropped when the row's edits are.
    link_->setSettle([this](data::LiveQuery::EditorAction action) {
        if (!typed_)
            return;
        if (action == data::LiveQuery::EditorAction::Discard) {
            typed_ = false;
            refused_ = false;
            refresh();
        } else if (!take(false)) {
            // take(false) has already shown the refusal, so the abort only stops the post or
            // re-read.
            throw data::AbortError();
        }
    });
    refresh();
}

const QString& TIB_Date::defaultDateFormat()
{
    static const QString format = QStringLiteral("dd.mm.yyyy");
    return format;
}

void TIB_Date::setDateFormat(const QString& format)
{
    dateFormat_ = format;
    refresh();
}

QDate TIB_Date::date() const
{
    const QVariant v = link_->value();
    return v.isNull() ? QDate() : v.toDate();
}

void TIB_Date::setDate(const QDate& date)
{
    const QVariant before = link_->value();
    // For a timestamp column stored at 01.03.2027 14:30, setDate(05.03.2027) writes 05.03.2027
    // 14:30.
    if (!date.isValid())
        link_->write(QVariant());
    else if (before.typeId() == QMetaType::QDateTime)
        link_->write(QDateTime(date, before.toDateTime().time()));  // the time of day stays
    else
        link_->write(date);
    // The flags are cleared before refresh() so that it replaces whatever was typed with the
    // stored date.
    typed_ = false;
    refused_ = false;
    refresh();
}

void TIB_Date::setSelectedSection(QDateTimeEdit::Section section)
{
    switch (section) {
    // The offsets follow the "dd.mm.yyyy" typing mask: day at 0–1, month at 3–4, year at 6–9.
    case QDateTimeEdit::DaySection: setSelection(0, 2); break;
    case QDateTimeEdit::MonthSection: setSelection(3, 2); break;
    case QDateTimeEdit::YearSection: setSelection(6, 4); break;
    default: break;
    }
}

QString TIB_Date::caption() const
{
    QString name = data::plainCaption(controlCaption(this));
    if (name.isEmpty()) {
        const data::ColumnDecl decl = link_->decl();
        name = data::declaredCaption(decl);
    }
    return name.isEmpty() ? link_->dataField() : name;
}

bool TIB_Date::holdsTyped() const
{
    return typed_ && link_->query() && link_->query()->currentRow() == typedRow_;
}

bool TIB_Date::showsRefusedText() const
{
    return refused_ && holdsTyped();
}

bool TIB_Date::take(bool reportLater)
{
    if (!typed_)
        return true;
    try {
        const QVariant typed = parseDateText(text(), false, caption());
        const QDate day = typed.isNull() ? QDate() : typed.toDate();
        typed_ = false;
        refused_ = false;
        // Comparing nullness as well still writes null when the text is empty but the stored value
        // is not null, even though it reads as an invalid date.
        if (day != date() || (typed.isNull() != link_->value().isNull()))
            setDate(day);
        refresh();
        return true;
    } catch (...) {
        // The text stays as typed, to be corrected, and the row keeps its date.
        refused_ = true;
        // The message is deferred on Enter and focus-out. The settle path tells it at once so it
        // can abort the operation.
        if (reportLater) {
            refusal_.tellLater(std::current_exception());
            return false;
        }
        refusal_.tell(std::current_exception());
        return false;
    }
}

void TIB_Date::focusInEvent(QFocusEvent* event)
try {
    QLineEdit::focusInEvent(event);
    refresh();
    // Tab focus selects the whole date so that typing replaces it.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        selectAll();
} catch (...) {
    ui::handlerFailed(this, event);
}

void TIB_Date::focusOutEvent(QFocusEvent* event)
try {
    QLineEdit::focusOutEvent(event);
    // The focus its own refusal's box takes is no leaving either.
    if (leavesTheBox(*event) && !refusal_.telling() && !refusal_.told())
        take(true);
    // With the focus gone, refresh() switches the text to the display format, unless typed text is
    // still held.
    refresh();
} catch (...) {
    ui::handlerFailed(this, event);
}

void TIB_Date::keyPressEvent(QKeyEvent* event)
try {
    // The text is taken before the base class sees the key, and the key is still passed on.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        take(true);
    QLineEdit::keyPressEvent(event);
} catch (...) {
    ui::handlerFailed(this, event);
}

void TIB_Date::refresh()
{
    // Guards against a nested refresh while the mask and text are being set.
    if (refreshing_)
        return;
    // Text typed on the row and not yet taken stays as it is.
    if (holdsTyped()) {
        // Read-only and enabled states stay current even while the typed text is kept.
        setReadOnly(!link_->canModify());
        setEnabled(link_->active());
        return;
    }
    // Typed text from a row that is no longer current is dropped here.
    typed_ = false;
    refused_ = false;
    refreshing_ = true;
    const QVariant v = link_->value();
    const bool editing = hasFocus() && link_->canModify();
    // While the box has the focus the date stands in the typing mask; otherwise in its format.
    if (editing) {
        // The mask is set only when none is present. The unfocused branch clears it, so it is set
        // again on the next focus.
        if (inputMask().isEmpty())
            setInputMask(dateInputMask(false));
        setText(dateEditText(v, false));
    } else {
        setInputMask(QString());
        // An empty dateFormat_ falls back to defaultDateFormat().
        setText(v.isNull() ? QString()
                           : v.toDate().toString(toQtDateFormat(dateFormat_.isEmpty() ? defaultDateFormat() : dateFormat_)));
    }
    refreshing_ = false;
    setReadOnly(!link_->canModify());
    setEnabled(link_->active());
}

}  // namespace quarvo::dataui
