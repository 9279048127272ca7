/*
 * Reads and changes user accounts through data::SecurityService and tells the user the outcome in
 * the shared message box. AlterUser runs the change inside a scope on the audit cursor's
 * transaction. When the password changes, it counts the audit rows recorded for the user before
 * and after the change and commits only when exactly one row was added. Any failure is turned into
 * a logged reason and an "Action Failed" box. The overloads taking TdmLocalStore only pass on its
 * connection and audit cursor.
 */
#include "core/users/UserAccountCalls.h"

#include "core/datamodule/TdmLocalStore.h"
#include "core/dialogs/MessageDialog.h"
#include "core/globals/ProcessValues.h"
#include "platform/data/Connection.h"
#include "platform/data/Cursor.h"
#include "platform/data/DbError.h"
#include "platform/data/SecurityService.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionScope.h"

#include <QDebug>

#include <exception>

namespace quarvo::core {

namespace {

void showOutcome(const QString& caption, const QStringList& lines)
{
    // The dialog is shared, so its caption, buttons, type and message are all set on every call
    // before Execute.
    TabcMessageDialog& d = SharedMessageDialog();
    d.Caption = caption;
    d.ButtonCaptions = {QStringLiteral("OK")};
    d.Buttons = {mbOK};
    d.DlgType = mtConfirmation;
    d.Message = lines;
    d.Execute();
}

QString failureText(std::exception_ptr error)
{
    // Rethrows the error to learn its type: a DbError gives its own message, any other
    // std::exception its what() text, and anything else a fixed text.
    try {
        std::rethrow_exception(error);
    } catch (const data::DbError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

}  // namespace

bool GetUserInfo(data::Connection& connection, const QString& gUserName, QString& gFirstName,
                 QString& gMiddleName, QString& gLastName, QString& gGroup)
{
    gFirstName.clear();
    gMiddleName.clear();
    gLastName.clear();
    gGroup.clear();
    data::UserAccount account;
    // The name is upper-cased only for this lookup; AlterUser looks the account up by the name as
    // given.
    if (!data::SecurityService(connection).find(gUserName.toUpper(), account))
        return false;
    gFirstName = account.firstName;
    gMiddleName = account.middleName;
    gLastName = account.lastName;
    return true;
}

void AlterUser(data::Connection& connection, data::Cursor& userAudit, const QString& gUserName,
               const QString& gPassword, const QString& /*gGroup*/, const QString& gFirstName,
               const QString& gMiddleName, const QString& gLastName)
{
    data::Transaction& transaction = userAudit.transaction();
    try {
        data::TransactionScope scope(transaction);
        data::UserAccount account;
        if (!data::SecurityService(connection).find(gUserName, account))
            throw data::DbError::local(QStringLiteral("User %1 not found").arg(gUserName));
        // The group stays what the server holds; only names and password change.
        account.firstName = gFirstName;
        account.middleName = gMiddleName;
        account.lastName = gLastName;
        // An empty gPassword keeps the password, and so does the password the connection logged in
        // with. For a login made with the password P, passing P again gives passwordChanged false,
        // and an empty password is sent.
        const bool passwordChanged =
            !gPassword.isEmpty() && gPassword != connection.param(QStringLiteral("PASSWORD"));
        // The password the login already has is not sent again: the server would record it as
        // a change.
        account.password = passwordChanged ? gPassword : QString();

        // The server applies the account change when this transaction commits, and records a
        // password change in the same transaction, so the change and its audit row stand or
        // fall together. A database that records nothing fails the change.
        const auto recorded = [&] {
            userAudit.setSql(QString::fromLatin1(UserAuditSql));
            userAudit.setParam(QStringLiteral("USER_NAME"), gUserName);
            // A cursor that fails to open counts as zero rows.
            const int rows = userAudit.open() ? userAudit.value(0).toInt() : 0;
            userAudit.close();
            return rows;
        };
        // Example: with 3 audit rows before the statement, any count other than 4 afterwards
        // raises an error, so the scope ends without a commit.
        const int before = passwordChanged ? recorded() : 0;
        transaction.execute(data::SecurityService::alterStatement(account));
        if (passwordChanged && recorded() != before + 1)
            throw data::DbError::local(QStringLiteral("The database did not record the password change"));
        scope.commit();

        if (passwordChanged) {
            // This is set only after the commit, so it stays false when the change failed. It
            // keeps for the rest of the run the fact that the password changed.
            bPasswordChanged = true;
            showOutcome(QStringLiteral("Password Changed"),
                        {QStringLiteral("Your system password has now been changed"),
                         QStringLiteral("and will be current from the next time you logon."),
                         QStringLiteral("Please exit the application now and restart"),
                         QStringLiteral("for your new password to take effect.")});
        } else {
            showOutcome(QStringLiteral("Password not Changed"),
                        {QStringLiteral("Your system password has NOT been changed"),
                         QStringLiteral("Audit update not achieved.")});
        }
    } catch (...) {
        // Every failure in the block ends here, including a missing account and an unrecorded
        // change. The reason is logged together with the account name.
        const QString reason = failureText(std::current_exception());
        qWarning().noquote() << "Changing the account" << gUserName << "failed:" << reason;
        // The failure goes to the log only: the box does not claim that a report was sent.
        showOutcome(QStringLiteral("Action Failed"),
                    {QStringLiteral("This action has failed."), QStringLiteral("No report of this failure has been sent.")});
    }
}

bool GetUserInfo(TdmLocalStore& dm, const QString& gUserName, QString& gFirstName, QString& gMiddleName,
                 QString& gLastName, QString& gGroup)
{
    return GetUserInfo(dm.IB_Connection1, gUserName, gFirstName, gMiddleName, gLastName, gGroup);
}

void AlterUser(TdmLocalStore& dm, const QString& gUserName, const QString& gPassword, const QString& gGroup,
               const QString& gFirstName, const QString& gMiddleName, const QString& gLastName)
{
    AlterUser(dm.IB_Connection1, dm.IB_CUserAudit, gUserName, gPassword, gGroup, gFirstName, gMiddleName,
              gLastName);
}

}  // namespace quarvo::core
