/*
 * A window's own transaction, with one reusable cursor for submissions. exec, value and execOne
 * each rebind the cursor's SQL and named parameters. submit starts a fresh transaction, runs the
 * caller's writes through those calls and commits. On failure, submit closes the cursor, records
 * whether the connection was lost and chooses who tells the failure. The file-local checks
 * classify a failure by rethrowing it.
 */
#include "production/common/WindowTransaction.h"

#include "core/failures/FailureClass.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/TransactionScope.h"
#include "platform/ui/Application.h"
#include "production/common/Boxes.h"

#include <QStringList>
#include <QtGlobal>

namespace quarvo::production {

WindowTransaction::WindowTransaction(data::Connection& connection)
    : IB_Transaction1(connection, data::Isolation::Concurrency)
{
}

void WindowTransaction::bind(const QString& sql, const QVariantMap& params)
{
    // The cursor is closed before its SQL changes, so a statement left open by an earlier call is
    // ended first.
    IB_CTransact.close();
    IB_CTransact.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        IB_CTransact.setParam(it.key(), it.value());
}

qlonglong WindowTransaction::exec(const QString& sql, const QVariantMap& params)
{
    bind(sql, params);
    IB_CTransact.execute();
    // The count is read before close ends the statement.
    const qlonglong rows = IB_CTransact.affectedRows();
    IB_CTransact.close();
    return rows;
}

QVariant WindowTransaction::value(const QString& sql, const QVariantMap& params)
{
    bind(sql, params);
    QVariant result;
    // When open() finds no row, the result stays a null QVariant.
    if (IB_CTransact.open())
        result = IB_CTransact.value(0);
    IB_CTransact.close();
    return result;
}

void WindowTransaction::execOne(const QString& sql, const QVariantMap& params)
{
    // Zero rows changed and more than one both throw, so the enclosing submit rolls everything
    // back.
    if (exec(sql, params) != 1)
        throw SubmissionConflict();
}

qlonglong WindowTransaction::nextValue(const QString& generator)
{
    QString quoted = generator;
    // Double quotes inside the name are doubled for the quoted identifier: GEN"A is written as
    // "GEN""A".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return value(QStringLiteral("SELECT GEN_ID(\"%1\",1) FROM RDB$DATABASE").arg(quoted)).toLongLong();
}

namespace {

bool isConnectionLost(std::exception_ptr failure)
{
    try {
        // Rethrowing lets the catch clauses test the failure's type; anything that is not a
        // DbError gives false.
        std::rethrow_exception(failure);
    } catch (const data::DbError& e) {
        return e.isConnectionLost();
    } catch (...) {
        return false;
    }
}

bool isConflict(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const SubmissionConflict&) {
        return true;
    } catch (const data::DbError& e) {
        // An error that reports both a conflict and a lost connection is not a conflict, so it
        // goes to the handler rather than the conflict message.
        return e.isConflict() && !e.isConnectionLost();
    } catch (...) {
        return false;
    }
}

// The server refused for want of a privilege: the login's role may not write here.
bool isPermissionRefusal(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const data::DbError& e) {
        const core::FailureClass c = core::classifyFailure(e.message(), e.codes());
        return c == core::FailureClass::WritePermission || c == core::FailureClass::ReadPermission;
    } catch (...) {
        return false;
    }
}

}  // namespace

bool WindowTransaction::submit(const std::function<void(WindowTransaction&)>& writes, const QString& failureText,
                               Told told)
{
    lostConnection_ = false;
    // Only failures derived from std::exception are caught below; any other failure leaves submit
    // unhandled.
    try {
        // A transaction still active from an earlier call is rolled back first, so each submission
        // starts anew.
        if (IB_Transaction1.active())
            IB_Transaction1.rollbackNoRefresh();
        // The scope rolls back when the writes throw; commitNoRefresh ends it on success.
        data::TransactionScope scope(IB_Transaction1);
        IB_Transaction1.start();
        writes(*this);
        IB_CTransact.close();
        scope.commitNoRefresh();
        return true;
    } catch (const std::exception& failure) {
        // The scope has rolled the submission back (or dropped it with a lost connection).
        qWarning("Submission rolled back: %s", failure.what());
        IB_CTransact.close();
        const std::exception_ptr error = std::current_exception();
        lostConnection_ = isConnectionLost(error);
        // A login that may not write is no failure of the submission's own: the application's
        // handler explains it, whatever the submission's text would say.
        if (!isPermissionRefusal(error) && (told == Told::EveryFailure || isConflict(error)))
            plainMessage(failureText);
        else
            ui::Application::handleException(error);
        return false;
    }
}

}  // namespace quarvo::production
