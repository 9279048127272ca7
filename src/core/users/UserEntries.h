#pragma once

#include <QString>

namespace quarvo::core {

// The texts of the refusals of the user dialog.
inline constexpr char PasswordSpacesText[] = "User password can't contain spaces!";
inline constexpr char PasswordConfirmationText[] = "Error password confirmation!";
inline constexpr char InvalidEmailText[] = "Users must have a valid email address!";

// Whether some piece of the text is a well-formed e-mail address (the address may stand
// between other words).
bool containsEmailAddress(const QString& text);

// A name box's text as the dialog hands it out: without its leading blanks (the blank
// character only), and a single blank when nothing is left.
QString nameFieldValue(const QString& boxText);

// Why the entries of the user dialog are refused, in the order they are checked.
enum class UserEntryRefusal { None, PasswordHasSpace, ConfirmationDiffers, InvalidEmail };

// Checks password, confirmation and e-mail address (the address only while e-mail alerts
// are active).
UserEntryRefusal checkUserEntries(const QString& password, const QString& confirmation, const QString& email,
                                  bool emailAlertsActive);

}  // namespace quarvo::core
