#include "platform/dataui/TIB_Date.h"

#include "platform/data/DbError.h"
#include "platform/dataui/DateText.h"
#include "platform/dataui/DisplayFormat.h"
#include "platform/ui/Application.h"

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
    connect(this, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (refreshing_)
            return;
        if (date == noDate) {
            link_->write(QVariant());
        } else if (link_->value().typeId() == QMetaType::QDateTime) {
            link_->write(QDateTime(date, link_->value().toDateTime().time()));  // the time of day stays
        } else {
            link_->write(date);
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

void TIB_Date::clearDate()
{
    setDate(noDate);
}

void TIB_Date::fixup(QString& input) const
{
    const QString typed = input.trimmed();
    if (typed.isEmpty() || typed == specialValueText().trimmed() || QDate::fromString(typed, displayFormat()).isValid()) {
        QDateEdit::fixup(input);
        return;
    }
    // Shown once the box has finished with the text, not from inside its own key or focus
    // handling.
    const std::exception_ptr refusal = std::make_exception_ptr(dateRefusal(typed, link_->dataField()));
    QTimer::singleShot(0, const_cast<TIB_Date*>(this), [refusal] { ui::Application::handleException(refusal); });
    input = textFromDateTime(dateTime());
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
