#pragma once

#include "platform/data/SecurityService.h"
#include "platform/memtable/MemTable.h"
#include "platform/report/MemTableData.h"
#include "platform/report/Report.h"
#include "platform/report/ReportQuery.h"

#include <functional>

class QWidget;

namespace quarvo::data {
class Connection;
class Transaction;
}  // namespace quarvo::data

namespace quarvo::reports {

// The users report: the accounts with their names, e-mail addresses, the days since each last
// changed its password and the roles each holds.
class TrptUserList : public report::Report {
public:
    explicit TrptUserList(report::ReportRun& run);

    // One row per listed account: UserName (full), dispUserName (without the login prefix),
    // FirstName, LastName, email.
    memtable::MemTable kbmMemTableUserList;
    // Roles held by the current row's account, and its password age in days.
    report::ReportQuery IBOQuery1;
    report::ReportQuery IBOQuery2;

private:
    report::MemTableData rows_;
};

// The fields of the users table.
QVector<memtable::Field> userListFields();

// Fills the users table from the server's accounts: only accounts whose name begins with the
// login prefix and that `take` accepts (a role filter), names of a single blank read as empty;
// sorted on last name, then user name, ignoring case.
void fillUserList(memtable::MemTable& table, const QList<data::UserAccount>& accounts, const QString& loginPrefix,
                  const std::function<bool(const QString& userName)>& take = {});

// Builds and previews the users report: every account ("Report All": Filtered false) or the
// accounts holding `role`. The accounts come from `accounts` (the user administration's
// connection); roles and password ages from the application database through
// `reportTransaction`.
void PrintUserReport(data::Connection& accounts, data::Transaction& reportTransaction, const QString& loginPrefix,
                     bool Filtered, const QString& Role, QWidget* owner = nullptr);

}  // namespace quarvo::reports
