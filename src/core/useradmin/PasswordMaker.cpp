/*
 * Makes temporary passwords: each call draws random characters, prefixes a run-wide counter,
 * hashes that text with MD5 and returns a slice of the hexadecimal digest.
 */
#include "core/useradmin/PasswordMaker.h"

#include "core/util/Md5.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cassert>

namespace quarvo::core {

namespace {
int counter = 0;
}

QChar RandomAlphaNum(int n)
{
    assert(n >= 0 && n <= 61);
    if (n < 10)
        return QChar(u'0' + n);
    if (n < 36)
        return QChar(u'A' + (n - 10));
    return QChar(u'a' + (n - 36));
}

QString passwordFromDraws(int number, const QString& drawn, int length)
{
    length = std::clamp(length, 1, 31);
    const QString hex = MD5ToHex(MD5OfText(QString::number(number) + drawn));
    // An MD5 hex digest has 32 characters; for length 8, mid(23, 8) takes characters 23 to 30, so
    // the last character is never used.
    return hex.mid(31 - length, length);
}

QString CreatePassword(int PasswordLength)
{
    // The counter rises before drawing, so the first password of a run digests the number 1.
    ++counter;
    QRandomGenerator& random = *QRandomGenerator::global();
    QString drawn;
    for (int i = 0; i < PasswordLength; ++i) {
        // First, third, ... position: a digit 0 to 8; the others: any letter or digit.
        drawn += i % 2 == 0 ? QChar(u'0' + random.bounded(9)) : RandomAlphaNum(random.bounded(62));
    }
    return passwordFromDraws(counter, drawn, PasswordLength);
}

int passwordCounter() { return counter; }

}  // namespace quarvo::core
