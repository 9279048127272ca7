/*
 * Turns the two typed planned dates into the wording held in PlannedDateFaults. Each text is read
 * as a date and any reading fault becomes a sentence for its box. The order of the two dates is
 * checked only when both read cleanly.
 */
#include "production/schedules/PlannedDates.h"

#include "platform/dataui/DateText.h"

#include <QDate>

namespace quarvo::production {

namespace {

const QString kWaiting = QStringLiteral(" OK and Finish wait until it is corrected.");

// Empty for a readable date; every fault sentence ends with kWaiting.
QString fault(const dataui::TypedDate& date, const QString& which)
{
    switch (date.kind) {
    case dataui::TypedDate::Kind::Empty:
        return QStringLiteral("No %1 date is typed: type one as %2.").arg(which, dataui::dateForm(false)) + kWaiting;
    case dataui::TypedDate::Kind::NotWhole:
        return QStringLiteral("\"%1\" is not a whole date: type the %2 date as %3.")
                   .arg(date.typed, which, dataui::dateForm(false))
               + kWaiting;
    case dataui::TypedDate::Kind::NoSuchDate:
        return QStringLiteral("%1 is not a date that exists.").arg(date.typed) + kWaiting;
    case dataui::TypedDate::Kind::Date: break;
    }
    return {};
}

}  // namespace

PlannedDateFaults plannedDateFaults(const QString& startText, const QString& completionText)
{
    const dataui::TypedDate start = dataui::readDateText(startText, false);
    const dataui::TypedDate completion = dataui::readDateText(completionText, false);
    PlannedDateFaults faults{fault(start, QStringLiteral("planned start")),
                             fault(completion, QStringLiteral("planned completion"))};
    // Any reading fault returns at once, so an order complaint never replaces it. Equal dates
    // pass.
    if (faults.any() || completion.value.toDate() >= start.value.toDate())
        return faults;
    // Example: a completion one day before the start leaves start empty and puts both typed texts,
    // as typed, into the completion sentence.
    faults.completion = QStringLiteral("The planned completion, %1, comes before the planned start, %2.")
                            .arg(completion.typed, start.typed)
                        + kWaiting;
    return faults;
}

}  // namespace quarvo::production
