/*
 * Builds the server's SQL user-management statements and runs them, and reads accounts from
 * SEC$USERS. The reads (list, find) first call requireServer, then open a read-committed
 * transaction and turn each fetched row into a UserAccount through accountFrom. The changes (add,
 * modify, remove) build their text with the static statement builders, which check the name and
 * quote every value, and then run it in a transaction of its own through runDdl.
 */
#include "platform/data/SecurityService.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/SqlText.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"

#include <QRegularExpression>

namespace quarvo::data {

namespace {
// accountFrom reads columns 0–5 by position, so their order here must stay. Callers append their
// own ORDER BY or WHERE. FIRST 1 yields one GROUPID when several exist, and null when none does.
const QString kListSql = QStringLiteral(
    "SELECT TRIM(U.SEC$USER_NAME), U.SEC$FIRST_NAME, U.SEC$MIDDLE_NAME, U.SEC$LAST_NAME, U.SEC$ADMIN, "
    "(SELECT FIRST 1 A.SEC$VALUE FROM SEC$USER_ATTRIBUTES A WHERE A.SEC$USER_NAME = U.SEC$USER_NAME "
    "AND A.SEC$KEY = 'GROUPID') FROM SEC$USERS U");

UserAccount accountFrom(const Statement& s)
{
    UserAccount a;
    a.userName = s.value(0).toString();
    a.firstName = s.value(1).toString();
    a.middleName = s.value(2).toString();
    a.lastName = s.value(3).toString();
    a.admin = s.value(4).toBool();
    // A missing or non-numeric GROUPID converts to 0 through toInt.
    a.groupId = s.value(5).toString().toInt();
    return a;
}

// The details part of CREATE/ALTER USER; every value is a quoted literal.
QString details(const UserAccount& a)
{
    // The group id is written as a quoted text literal like the other values; a default account
    // gives GROUPID = the quoted form of "0".
    return QStringLiteral(" FIRSTNAME %1 MIDDLENAME %2 LASTNAME %3 TAGS (GROUPID = %4)")
        .arg(quoteLiteral(a.firstName), quoteLiteral(a.middleName), quoteLiteral(a.lastName),
             quoteLiteral(QString::number(a.groupId)));
}

void checkName(const QString& name)
{
    // Both checks run before any statement text is built; the converted Latin-1 value is
    // discarded, since only the check is wanted.
    checkUserName(name);
    toLatin1Checked(name);
}

// The accounts belong to the database server. On a database file opened by the embedded engine
// (no server named, and no "host:" before the path) every read or change of them would open the
// server's own accounts file inside this process, and the engine keeps it open for a while
// afterwards: the server, finding it taken, then refuses every login. Refused instead.
void requireServer(const Connection& connection)
{
    // Matches two or more characters without slash, backslash or colon, then a colon. So
    // "srv:/db/x.fdb" counts as a server, while "C:\db\x.fdb" (a one-letter drive) does not.
    static const QRegularExpression host(QStringLiteral("^[^/\\\\:]{2,}:"));
    if (!connection.param(QStringLiteral("SERVER")).trimmed().isEmpty() ||
        host.match(connection.param(QStringLiteral("PATH")).trimmed()).hasMatch())
        return;
    throw AccountsNeedServerError();
}
}  // namespace

AccountsNeedServerError::AccountsNeedServerError()
    : DbError(DbError::refusal(QStringLiteral(
          "User accounts are kept by the database server. This database is opened as a local file "
          "without the server: connect to it through the server to see or change user accounts.")))
{
}

QString SecurityService::createStatement(const UserAccount& a)
{
    checkName(a.userName);
    // Only creation requires a password; alterStatement accepts an empty one.
    if (a.password.isEmpty())
        throw DbError::refusal(QStringLiteral("A new user needs a password"));
    return QStringLiteral("CREATE USER %1 PASSWORD %2").arg(quoteIdentifier(a.userName), quoteLiteral(a.password)) +
           details(a);
}

QString SecurityService::alterStatement(const UserAccount& a)
{
    checkName(a.userName);
    QString sql = QStringLiteral("ALTER USER %1").arg(quoteIdentifier(a.userName));
    // An empty password leaves out the PASSWORD clause, so the stored password is unchanged.
    if (!a.password.isEmpty())
        sql += QStringLiteral(" PASSWORD %1").arg(quoteLiteral(a.password));
    return sql + details(a);
}

QString SecurityService::dropStatement(const QString& userName)
{
    checkName(userName);
    return QStringLiteral("DROP USER %1").arg(quoteIdentifier(userName));
}

QList<UserAccount> SecurityService::list() const
{
    requireServer(connection_);
    Transaction t(connection_, Isolation::ReadCommitted, true);
    Statement s(t);
    s.prepare(kListSql + QStringLiteral(" ORDER BY 1"));
    s.execute();
    QList<UserAccount> out;
    while (s.fetch())
        out << accountFrom(s);
    t.commitNoRefresh();
    return out;
}

bool SecurityService::find(const QString& userName, UserAccount& account) const
{
    requireServer(connection_);
    Transaction t(connection_, Isolation::ReadCommitted, true);
    Statement s(t);
    s.prepare(kListSql + QStringLiteral(" WHERE U.SEC$USER_NAME = ?"));
    s.execute({userName});
    // Only the first row is used; the name is bound as given, so a case difference finds nothing.
    const bool found = s.fetch();
    if (found)
        account = accountFrom(s);
    // The cursor is closed before the transaction commits.
    s.close();
    t.commitNoRefresh();
    return found;
}

namespace {
void runDdl(Connection& connection, const QString& sql)
{
    // Checked before a transaction is opened, so nothing reaches the accounts on a local file.
    requireServer(connection);
    Transaction t(connection);
    t.execute(sql);
    t.commitNoRefresh();
}
}  // namespace

void SecurityService::add(const UserAccount& account)
{
    runDdl(connection_, createStatement(account));
}

void SecurityService::modify(const UserAccount& account)
{
    runDdl(connection_, alterStatement(account));
}

void SecurityService::remove(const QString& userName)
{
    runDdl(connection_, dropStatement(userName));
}

}  // namespace quarvo::data
