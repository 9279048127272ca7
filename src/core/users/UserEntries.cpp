/*
 * Checks and tidies the entries of the user dialog: it searches text for an e-mail address, strips
 * leading blanks from name boxes and runs the refusal checks in a fixed order.
 */
#include "core/users/UserEntries.h"

#include <QRegularExpression>

namespace quarvo::core {

bool containsEmailAddress(const QString& text)
{
    static const QRegularExpression address(
        QStringLiteral(R"([_a-zA-Z\d\-\.]+@[_a-zA-Z\d\-]+(\.[_a-zA-Z\d\-]+)+)"));
    return address.match(text).hasMatch();
}

QString nameFieldValue(const QString& boxText)
{
    qsizetype first = 0;
    while (first < boxText.size() && boxText.at(first) == QLatin1Char(' '))
        ++first;
    const QString value = boxText.mid(first);
    return value.isEmpty() ? QStringLiteral(" ") : value;
}

UserEntryRefusal checkUserEntries(const QString& password, const QString& confirmation, const QString& email,
                                  bool emailAlertsActive)
{
    // The first failing check wins: "a b" with a differing confirmation still gives
    // PasswordHasSpace.
    if (password.contains(QLatin1Char(' ')))
        return UserEntryRefusal::PasswordHasSpace;
    if (password != confirmation)
        return UserEntryRefusal::ConfirmationDiffers;
    if (emailAlertsActive && !containsEmailAddress(email))
        return UserEntryRefusal::InvalidEmail;
    return UserEntryRefusal::None;
}

}  // namespace quarvo::core
