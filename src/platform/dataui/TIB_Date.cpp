#include "platform/dataui/TIB_Date.h"

#include "platform/dataui/DisplayFormat.h"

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
