#pragma once

#include <QList>
#include <QString>

#include <cstdint>

namespace quarvo::core {

// The kinds of failure the application-wide handler tells apart, in the order it tests them.
enum class FailureClass {
    LoginFailed,       // a cancelled login: silent
    EditConflict,      // lock conflict or update conflict
    ReadPermission,    // no permission to read a table
    WritePermission,   // any other refusal for want of a privilege (write, generator, procedure)
    ValueOutOfRange,
    InvalidDate,
    EscapeToAbandon,
    ServerUnavailable,
    LoginRefused,      // user name and password not defined
    DynamicSql,        // silent
    DatasetRefusal,    // the dataset layer refuses to edit or insert
    BusyFetching,
    DatabaseError,     // any other error of the server
    UnknownError,      // anything else
};

// The message with leading and trailing blanks and control characters removed.
QString trimmedFailureText(const QString& message);

// Every class whose test holds for the failure, in the order of testing. A server code counts
// when it is among the codes or written in the text as "ISC ERROR CODE:<code>". The last
// entry is always DatabaseError or UnknownError.
QList<FailureClass> matchingFailureClasses(const QString& message, const QList<intptr_t>& codes);

// The first class that holds.
FailureClass classifyFailure(const QString& message, const QList<intptr_t>& codes);

}  // namespace quarvo::core
