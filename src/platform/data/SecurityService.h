#pragma once

#include "platform/data/DbError.h"

#include <QList>
#include <QString>

namespace quarvo::data {

class Connection;

// One account of the database server.
struct UserAccount {
    QString userName;    // the server's account name (upper case unless created quoted)
    QString password;    // only written, never read back
    QString firstName;
    QString middleName;  // this system keeps the e-mail address here
    QString lastName;
    int groupId = 0;     // kept as the account attribute GROUPID
    bool admin = false;  // only read
};

// The refusal of every account call on a database file opened without the server: a refusal
// (the user's choice of connection, not a failure of the database) of a kind of its own, so that
// the program can say it as a lack of access rather than as a value it refused.
class AccountsNeedServerError : public DbError {
public:
    AccountsNeedServerError();
};

// The server's user accounts, administered through the SQL user management of the server the
// connection is attached to, with the rights of the connection's login (an ordinary user may
// read and change his own account; the administrator every account). Values that must stand in
// the statement text (names, passwords, details) are quoted and escaped, so no input can
// change the statement; reads bind their values as parameters. On a database file opened by
// the embedded engine every call is refused: the accounts are the server's, and reading them
// there would keep the server's accounts file from the server.
class SecurityService {
public:
    explicit SecurityService(Connection& connection) : connection_(connection) {}

    // Every account (for an ordinary user: his own), ordered by name.
    QList<UserAccount> list() const;
    // One account by name, as given (no case change); false when it does not exist.
    bool find(const QString& userName, UserAccount& account) const;
    // Creates an account (password required).
    void add(const UserAccount& account);
    // Changes the details of an account; the password only when not empty.
    void modify(const UserAccount& account);
    void remove(const QString& userName);

    // The statement texts, exposed for tests of the quoting.
    static QString createStatement(const UserAccount& account);
    static QString alterStatement(const UserAccount& account);
    static QString dropStatement(const QString& userName);

private:
    Connection& connection_;
};

}  // namespace quarvo::data
