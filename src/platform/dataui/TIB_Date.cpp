#include "platform/dataui/TIB_Date.h"

#include "platform/data/DbError.h"
#include "platform/dataui/DateText.h"
#include "platform/dataui/DisplayFormat.h"
#include "platform/ui/Application.h"
#include "platform/ui/GuardedSlot.h"

#include <QPointer>
#include <QTimer>

namespace quarvo::dataui {

namespace {
// The date that stands for "no date": the box shows its special (empty) text.
const QDate noDate(1900, 1, 1);
}  // namespace

TIB_Date::TIB_Date(QWidget* parent) : QDateEdit(parent), link_(new DataLink(this, [this] { refresh(); }))
{
    setCalendarPopup(true);
    setMinimumDate(noDate);
    setSpecialValueText(QStringLiteral(" "));
    // Half-typed dates are not stored: the value is taken once the typing is finished.
    setKeyboardTracking(false);
    connect(this, &QAbstractSpinBox::editingFinished, this, ui::guarded([this] { typing_ = false; }));
    connect(this, &QDateEdit::dateChanged, this, ui::guarded([this](const QDate& date) {
        if (refreshing_)
            return;
        if (date == noDate) {
            link_->write(QVariant());
        } else if (link_->value().typeId() == QMetaType::QDateTime) {
            link_->write(QDateTime(date, link_->value().toDateTime().time()));  // the time of day stays
        } else {
            link_->write(date);
        }
    }));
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

void TIB_Date::clearDate()
{
    setDate(noDate);
}

QValidator::State TIB_Date::validate(QString& input, int& pos) const
{
    // Whether every character typed stands where the format has a digit or its separator, and
    // whether that makes a whole date.
    const QString format = displayFormat();
    const QString typed = input.trimmed();
    bool inPlace = typed.size() <= format.size();
    for (qsizetype i = 0; inPlace && i < typed.size(); ++i) {
        const bool digitPlace = format[i] == QLatin1Char('d') || format[i] == QLatin1Char('M') || format[i] == QLatin1Char('y');
        inPlace = digitPlace ? typed[i].isDigit() : typed[i] == format[i];
    }
    const bool whole = inPlace && typed.size() == format.size();
    if (whole && !QDate::fromString(typed, format).isValid())
        return QValidator::Intermediate;
    // The plain box moves a day the month does not have to the month's last day, or refuses
    // the next key; the text stays as typed instead, so that a later section (a leap year)
    // can still make it a date, and what is left is refused when the typing is done.
    QString checked = input;
    int at = pos;
    const QValidator::State state = QDateEdit::validate(checked, at);
    if (state != QValidator::Invalid && checked == input) {
        pos = at;
        return state;
    }
    if (inPlace)
        return QValidator::Intermediate;
    if (state != QValidator::Invalid) {
        input = checked;
        pos = at;
    }
    return state;
}

void TIB_Date::fixup(QString& input) const
{
    const QString typed = input.trimmed();
    if (typed.isEmpty() || typed == specialValueText().trimmed() || QDate::fromString(typed, displayFormat()).isValid()) {
        QDateEdit::fixup(input);
        return;
    }
    // The value from before the typing comes back (the box may have taken a date on the way,
    // such as the 31st of the month shown before the month was typed); the refusal is shown
    // once the box has finished with the text, not from inside its own key or focus handling.
    const std::exception_ptr refusal = std::make_exception_ptr(dateRefusal(typed, link_->dataField()));
    const QVariant before = typing_ ? beforeTyping_ : link_->value();
    QPointer<TIB_Date> box(const_cast<TIB_Date*>(this));
    QTimer::singleShot(0, box, [box, before, refusal] {
        if (box && box->link_->value() != before)
            box->link_->write(before);
        if (box)
            box->refresh();
        ui::Application::handleException(refusal);
    });
    input = before.isNull() ? specialValueText() : textFromDateTime(QDateTime(before.toDate(), QTime()));
}

void TIB_Date::keyPressEvent(QKeyEvent* event)
{
    if (!typing_) {
        typing_ = true;
        beforeTyping_ = link_->value();
    }
    QDateEdit::keyPressEvent(event);
}

void TIB_Date::refresh()
{
    const QVariant v = link_->value();
    refreshing_ = true;
    setDisplayFormat(toQtDateFormat(dateFormat_.isEmpty() ? defaultDateFormat() : dateFormat_));
    setDate(v.isNull() ? noDate : v.toDate());
    refreshing_ = false;
    setReadOnly(!link_->canModify());
    setEnabled(link_->active());
}

}  // namespace quarvo::dataui
