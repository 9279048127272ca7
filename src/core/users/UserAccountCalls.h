#pragma once

#include <QString>

namespace quarvo::data {
class Connection;
class Cursor;
}  // namespace quarvo::data

namespace quarvo::core {

class TdmLocalStore;

// The statement of the audit cursor: the password changes recorded for a user. The server
// records them itself (no login may write USERAUDIT); the program only reads them.
inline constexpr char UserAuditSql[] =
    "SELECT COUNT(*) FROM USERAUDIT WHERE USER_NAME=UPPER(TRIM(CAST(:USER_NAME AS VARCHAR(63))))";

// Reads the account gUserName (looked up in upper case) with the rights of the connection's
// login. The outputs are emptied first; gGroup is never filled. Returns false when the
// account is not there (the outputs then stay empty). Database errors are raised.
bool GetUserInfo(data::Connection& connection, const QString& gUserName, QString& gFirstName,
                 QString& gMiddleName, QString& gLastName, QString& gGroup);

// Changes the details (and, when gPassword is not empty, the password) of the account
// gUserName, given unchanged, and reports the outcome in a box. The change is made in the
// audit cursor's transaction; when the password really changed, the server records it there
// too, and the change is committed only once that record is seen, so a failure leaves
// neither behind. The account's group is kept as
// it is on the server; gGroup is not used. Never raises: a failure shows "Action Failed".
void AlterUser(data::Connection& connection, data::Cursor& userAudit, const QString& gUserName,
               const QString& gPassword, const QString& gGroup, const QString& gFirstName,
               const QString& gMiddleName, const QString& gLastName);

// The same on the data module's connection, audit cursor and user-management transaction.
bool GetUserInfo(TdmLocalStore& dm, const QString& gUserName, QString& gFirstName, QString& gMiddleName,
                 QString& gLastName, QString& gGroup);
void AlterUser(TdmLocalStore& dm, const QString& gUserName, const QString& gPassword, const QString& gGroup,
               const QString& gFirstName, const QString& gMiddleName, const QString& gLastName);

}  // namespace quarvo::core
