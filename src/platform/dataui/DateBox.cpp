/*
 * Builds a date box whose text is typed over a digit mask, can be picked from a calendar popup,
 * and is read back as a date or a refusal. The constructor installs the mask and gives the
 * calendar button the box's text as the day to show and setDate as the handler for the chosen day.
 * date() runs the text through parseDateText and also refuses an empty box.
 */
#include "platform/dataui/DateBox.h"

#include "platform/data/DbError.h"
#include "platform/dataui/DateText.h"
#include "platform/ui/GuardedSlot.h"

#include <QAction>
#include <QCalendarWidget>
#include <QLocale>
#include <QStyle>

namespace quarvo::dataui {

void addDateCalendar(QLineEdit* box, std::function<QDate()> shown, std::function<void(const QDate&)> chosen,
                     std::function<Qt::DayOfWeek()> firstDay)
{
    // A trailing action puts the button at the right end, inside the box.
    QAction* pick = box->addAction(box->style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    pick->setToolTip(QStringLiteral("Calendar"));
    QObject::connect(pick, &QAction::triggered, box, ui::guarded([box, shown, chosen, firstDay] {
        if (box->isReadOnly())
            return;
        // Each press makes a new popup calendar parented to the box, and WA_DeleteOnClose deletes
        // it once it is closed, so calendars do not pile up.
        auto* calendar = new QCalendarWidget(box);
        calendar->setWindowFlags(Qt::Popup);
        calendar->setAttribute(Qt::WA_DeleteOnClose);
        if (firstDay)
            calendar->setFirstDayOfWeek(firstDay());
        const QDate day = shown();
        // Text that does not read as a whole date, such as a half-typed "12.0_.____", gives an
        // invalid date, so the calendar opens on today.
        calendar->setSelectedDate(day.isValid() ? day : QDate::currentDate());
        QObject::connect(calendar, &QCalendarWidget::clicked, box, ui::guarded([calendar, chosen](const QDate& clicked) {
            // The popup is closed before the day is handed on, so it is already gone when `chosen`
            // fills the box.
            calendar->close();
            chosen(clicked);
        }));
        // A popup is a top-level window, so the box's bottom-left corner is mapped to screen
        // coordinates.
        calendar->move(box->mapToGlobal(box->rect().bottomLeft()));
        calendar->show();
    }));
}

DateBox::DateBox(QWidget* parent) : QLineEdit(parent), firstDay_(QLocale().firstDayOfWeek())
{
    setInputMask(dateInputMask(false));
    addDateCalendar(
        this, [this] { return QDate::fromString(text(), QStringLiteral("dd.MM.yyyy")); },
        [this](const QDate& day) { setDate(day); }, [this] { return firstDay_; });
}

void DateBox::setDate(const QDate& date)
{
    // An invalid date clears the box, leaving only the mask's dots and blanks.
    setText(date.isValid() ? dateEditText(date, false) : QString());
}

QDate DateBox::date(const QString& caption) const
{
    const QVariant typed = parseDateText(text(), false, caption);
    // parseDateText already throws for text that is not whole or not a real date; a null result
    // means no digit was typed, and that is refused here as well.
    if (typed.isNull())
        throw data::DbError::refusal(QStringLiteral("%1 takes a date in the form %2.").arg(caption, dateForm(false)));
    return typed.toDate();
}

}  // namespace quarvo::dataui
