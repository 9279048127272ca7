#pragma once

#include <QDate>
#include <QLineEdit>

#include <functional>

namespace quarvo::dataui {

// A date typed in a window that is not bound to a row (a wizard's page): typed as the program
// writes dates, "dd.mm.yyyy", over a mask of digits (the dots stay in place), or picked from a
// calendar by the button at the box's right end. The window reads the date when it needs it; a
// date that does not exist (31.02.2027) or one not typed whole is refused then, never corrected
// to another day, and the text stays in the box to be corrected.
class DateBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);
    // The first day of the week in the calendar (the locale's unless set).
    void setFirstDayOfWeek(Qt::DayOfWeek day) { firstDay_ = day; }
    void setDate(const QDate& date);
    // The typed date. A refusal naming the text and `caption` when it is no whole date that
    // exists, or when the box is empty.
    QDate date(const QString& caption) const;

private:
    Qt::DayOfWeek firstDay_;
};

// Puts the calendar button at the right end of a date box: it opens a calendar under the box on
// the day `shown` gives (today when null), and hands the day clicked to `chosen`. Nothing opens
// while the box is read-only.
void addDateCalendar(QLineEdit* box, std::function<QDate()> shown, std::function<void(const QDate&)> chosen,
                     std::function<Qt::DayOfWeek()> firstDay = {});

}  // namespace quarvo::dataui
