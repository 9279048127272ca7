#pragma once

#include <QChar>
#include <QString>

namespace quarvo::core {

// 0 to 9 give '0' to '9', 10 to 35 'A' to 'Z', 36 to 61 'a' to 'z'.
QChar RandomAlphaNum(int n);

// The password made from the run's password number and the random text drawn for it: the
// `length` hexadecimal characters that end one before the end of the MD5 digest of the number
// followed by the text. Lengths outside 1 to 31 are clamped.
QString passwordFromDraws(int counter, const QString& drawn, int length);

// A new temporary password of `PasswordLength` lower-case hexadecimal characters. Each call
// counts the passwords of this run, so two calls never digest the same text.
QString CreatePassword(int PasswordLength);

// How many passwords this run has made.
int passwordCounter();

}  // namespace quarvo::core
