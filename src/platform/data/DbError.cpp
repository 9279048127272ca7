/*
 * Builds DbError from a Firebird status vector or from local text. Its message is the server text,
 * then extra lines in the wording the classification looks for, an optional lock-conflict line,
 * SQLSTATE and one line per ISC code. what() is fixed at construction, while message() is composed
 * again from the fields. RowChangedError is a fixed update-conflict error that can hand the other
 * user's values back to its query.
 */
#include "platform/data/DbError.h"
#include "platform/data/LiveQuery.h"

#include "platform/data/Firebird.h"

#include <ibase.h>

namespace quarvo::data {

namespace {
// True as soon as one wanted code is in the list; an empty wanted list gives false.
bool hasAny(const QList<intptr_t>& codes, std::initializer_list<intptr_t> wanted)
{
    for (intptr_t w : wanted)
        if (codes.contains(w))
            return true;
    return false;
}

// Lines in the wording that the program's error classification looks for, added where the
// server's own text words the same failure differently.
QStringList classificationLines(const QString& text, const QList<intptr_t>& codes)
{
    QStringList lines;
    // Each access kind adds its own line, so text naming both SELECT and UPDATE access gets both
    // lines.
    if (codes.contains(isc_no_priv)) {
        if (text.contains(QLatin1String("SELECT access"), Qt::CaseInsensitive) ||
            text.contains(QLatin1String("REFERENCES access"), Qt::CaseInsensitive))
            lines << QStringLiteral("no permission for read/select access");
        if (text.contains(QLatin1String("INSERT access"), Qt::CaseInsensitive) ||
            text.contains(QLatin1String("UPDATE access"), Qt::CaseInsensitive) ||
            text.contains(QLatin1String("DELETE access"), Qt::CaseInsensitive))
            lines << QStringLiteral("no permission for update/write access");
    }
    // Needs both a range code and one of the two words in the text.
    if (hasAny(codes, {isc_arith_except, isc_numeric_out_of_range}) &&
        (text.contains(QLatin1String("numeric"), Qt::CaseInsensitive) ||
         text.contains(QLatin1String("overflow"), Qt::CaseInsensitive)))
        lines << QStringLiteral("Value out of range");
    // Added only when isc_network_error itself is absent; its code then appears once, through this
    // line. For example, codes holding only isc_conn_lost get this line ending in the network
    // error's number.
    if (!codes.contains(isc_network_error) &&
        hasAny(codes, {isc_net_read_err, isc_net_write_err, isc_lost_db_connection, isc_att_shutdown,
                       isc_conn_lost, isc_shutdown, isc_network_error, isc_connect_reject}))
        lines << QStringLiteral("Unable to complete network request to host: the connection to the server is lost") +
                     QStringLiteral("\nISC ERROR CODE:") + QString::number(isc_network_error);
    return lines;
}

QString composeMessage(const QString& text, const QList<intptr_t>& codes, const QString& sqlState,
                       bool heldByRunning = false)
{
    QString m = text;
    for (const QString& line : classificationLines(text, codes))
        m += QLatin1Char('\n') + line;
    // Firebird 3 words a row held by a running transaction as an update conflict; the program
    // tells that case by the lock-conflict code older servers gave it.
    if (heldByRunning && !codes.contains(isc_lock_conflict))
        m += QStringLiteral("\nlock conflict on no wait transaction: the row is being edited in another transaction"
                            "\nISC ERROR CODE:") + QString::number(isc_lock_conflict);
    if (!sqlState.isEmpty())
        m += QStringLiteral("\nSQLSTATE = ") + sqlState;
    // One line per code, so that a search for any one code finds it.
    for (intptr_t c : codes)
        m += QStringLiteral("\nISC ERROR CODE:") + QString::number(static_cast<qlonglong>(c));
    return m;
}
}  // namespace

// what() is composed here without the held-by-running line.
DbError::DbError(QString text, QList<intptr_t> codes, QString sqlState)
    : std::runtime_error(composeMessage(text, codes, sqlState).toUtf8().toStdString()),
      text_(std::move(text)), codes_(std::move(codes)), sqlState_(std::move(sqlState))
{
}

QString DbError::message() const
{
    // Uses heldByRunning_, so for a copy made by heldByRunningTransaction it matches that copy's
    // what().
    return composeMessage(text_, codes_, sqlState_, heldByRunning_);
}

DbError DbError::heldByRunningTransaction() const
{
    DbError e(text_, codes_, sqlState_);
    // what() is made once, with the lock-conflict line.
    static_cast<std::runtime_error&>(e) =
        std::runtime_error(composeMessage(text_, codes_, sqlState_, true).toUtf8().toStdString());
    // The constructor leaves these at their defaults, so they are copied by hand.
    e.refusal_ = refusal_;
    e.concurrentTransaction_ = concurrentTransaction_;
    e.heldByRunning_ = true;
    return e;
}

DbError DbError::fromStatus(const Firebird::IStatus* status)
{
    QList<intptr_t> codes;
    qint64 concurrent = 0;
    const intptr_t* v = status->getErrors();
    // The vector is read as pairs of kind and argument, up to isc_arg_end.
    while (v && *v != isc_arg_end) {
        const intptr_t kind = *v++;
        const intptr_t arg = *v++;
        // Arguments other than codes are looked at only while the last code is
        // isc_concurrent_transaction; a later such argument overwrites an earlier one.
        if (kind == isc_arg_gds)
            codes.append(arg);
        else if (kind == isc_arg_cstring)
            ++v;  // length, then the pointer
        else if (!codes.isEmpty() && codes.last() == isc_concurrent_transaction) {
            // The number comes as a number or, being 64 bits wide, as its text.
            if (kind == isc_arg_number)
                concurrent = static_cast<qint64>(arg);
            else if (kind == isc_arg_string && arg)
                concurrent = QByteArray(reinterpret_cast<const char*>(arg)).toLongLong();
        }
    }

    char buffer[2048];
    fb().util()->formatStatus(buffer, sizeof buffer, const_cast<Firebird::IStatus*>(status));
    // The formatted status text is read as Latin-1 and trimmed.
    const QString text = QString::fromLatin1(buffer).trimmed();

    // SQLSTATE has five characters; the zeroed sixth byte ends the string. If nothing is written
    // the state is empty, and composeMessage then leaves out the SQLSTATE line.
    char state[6] = {};
    fb_sqlstate(state, status->getErrors());
    DbError e(text, codes, QString::fromLatin1(state, static_cast<int>(qstrnlen(state, 5))));
    e.concurrentTransaction_ = concurrent;
    return e;
}

DbError DbError::local(const QString& text)
{
    return DbError(text, {}, QString());
}

DbError DbError::refusal(const QString& text)
{
    // It has no codes, so isConflict and isConnectionLost are false for it.
    DbError e(text, {}, QString());
    e.refusal_ = true;
    return e;
}

}  // namespace quarvo::data

namespace quarvo::data {

bool DbError::isConflict() const
{
    return hasAny(codes_, {isc_lock_conflict, isc_deadlock, isc_update_conflict});
}

bool DbError::isConnectionLost() const
{
    // A server that did not answer the attachment within its time limit rejects it.
    return hasAny(codes_, {isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection,
                           isc_att_shutdown, isc_conn_lost, isc_shutdown, isc_connect_reject});
}

// The two codes make isConflict true; the SQLSTATE is 40001 and the table name goes into the text.
RowChangedError::RowChangedError(const QString& table, QList<ValueClash> clashes, LiveQuery* query)
    : DbError(QStringLiteral("update conflicts with concurrent update\n"
                             "The record of %1 was saved by another user after it was read; "
                             "nothing was written.").arg(table),
              {isc_deadlock, isc_update_conflict}, QStringLiteral("40001")),
      clashes_(std::move(clashes)), query_(query)
{
}

void RowChangedError::takeSavedValues() const
{
    // query_ is a QPointer, so once the query is destroyed this does nothing.
    if (!query_)
        return;
    QStringList columns;
    for (const ValueClash& clash : clashes_)
        columns << clash.column;
    // Only the clashing column names are passed; the saved values are taken by the query itself.
    query_->takeSavedValues(columns);
}

DbError loginCancelledError()
{
    return DbError::local(QStringLiteral("Login failed: the login was cancelled"));
}

}  // namespace quarvo::data
