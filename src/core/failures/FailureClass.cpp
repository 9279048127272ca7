#include "core/failures/FailureClass.h"

#include <ibase.h>

namespace quarvo::core {

namespace {

const QString codeMark = QStringLiteral("ISC ERROR CODE:");

bool containsAny(const QString& text, std::initializer_list<const char*> parts)
{
    for (const char* p : parts)
        if (text.contains(QLatin1String(p)))
            return true;
    return false;
}

bool hasCode(const QString& text, const QList<intptr_t>& codes, intptr_t code)
{
    return codes.contains(code) || text.contains(codeMark + QString::number(static_cast<qlonglong>(code)));
}

// Older servers wrote the access kind as "read/select" or "update/write"; Firebird 3 names the
// statement ("no permission for UPDATE access to TABLE TBLBLOCK").
bool refusesReading(const QString& t)
{
    return containsAny(t, {"no permission for read/select access", "no permission for SELECT access"});
}

bool refusesWriting(const QString& t)
{
    return containsAny(t, {"no permission for update/write access", "no permission for insert/write access",
                           "no permission for delete/write access", "no permission for UPDATE access",
                           "no permission for INSERT access", "no permission for DELETE access"});
}

// The server refuses for want of a privilege: the codes it uses for that, whatever the object
// named (table, generator, procedure, role, a service), or the SQL state of an authorization
// failure written into the message. A login refused for its user name or password carries that
// SQL state as well, but it is no refusal of the user's work: it is told as the login it is.
bool refusesPermission(const QString& t, const QList<intptr_t>& codes)
{
    for (const intptr_t code : {isc_no_priv, isc_grant_nopriv, isc_grant_nopriv_on_base, isc_no_write_user_priv,
                                isc_adm_task_denied, isc_insufficient_svc_privileges, isc_dyn_no_priv})
        if (hasCode(t, codes, code))
            return true;
    return t.contains(QLatin1String("SQLSTATE = 28000")) && !hasCode(t, codes, isc_login);
}

}  // namespace

QString trimmedFailureText(const QString& message)
{
    qsizetype first = 0;
    qsizetype last = message.size();
    while (first < last && message[first].unicode() <= 0x20)
        ++first;
    while (last > first && message[last - 1].unicode() <= 0x20)
        --last;
    return message.mid(first, last - first);
}

QList<FailureClass> matchingFailureClasses(const QString& message, const QList<intptr_t>& codes)
{
    const QString t = trimmedFailureText(message);
    QList<FailureClass> found;
    const auto test = [&found](bool holds, FailureClass c) {
        if (holds)
            found.append(c);
    };
    test(t.contains(QLatin1String("Login failed")), FailureClass::LoginFailed);
    test(hasCode(t, codes, isc_lock_conflict) || hasCode(t, codes, isc_deadlock), FailureClass::EditConflict);
    // A refusal to read is a login without the right role; any other refusal (to write, to
    // draw a key from a generator, to run a procedure) leaves the program working.
    const bool permission = refusesPermission(t, codes);
    test(permission && refusesReading(t), FailureClass::ReadPermission);
    test(permission && (refusesWriting(t) || !refusesReading(t)), FailureClass::WritePermission);
    // Firebird 3 reports a numeric overflow as "numeric value is out of range".
    test(containsAny(t, {"Value out of range", "numeric value is out of range"}), FailureClass::ValueOutOfRange);
    test(t.contains(QLatin1String("is not a valid date and time")), FailureClass::InvalidDate);
    test(t.contains(QLatin1String("Use escape key to abandon changes")), FailureClass::EscapeToAbandon);
    test(hasCode(t, codes, isc_network_error), FailureClass::ServerUnavailable);
    test(hasCode(t, codes, isc_login), FailureClass::LoginRefused);
    test(hasCode(t, codes, isc_dsql_error), FailureClass::DynamicSql);
    test(containsAny(t, {"Cannot Edit current Row", "Cannot Insert a new Row", "Cannot Delete current Row"}), FailureClass::DatasetRefusal);
    test(t.contains(QLatin1String("dataset is busy fetching data")), FailureClass::BusyFetching);
    if (t.contains(codeMark) || !codes.isEmpty())
        found.append(FailureClass::DatabaseError);
    else
        found.append(FailureClass::UnknownError);
    return found;
}

FailureClass classifyFailure(const QString& message, const QList<intptr_t>& codes)
{
    return matchingFailureClasses(message, codes).first();
}

}  // namespace quarvo::core
