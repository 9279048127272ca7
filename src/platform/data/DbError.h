#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <stdexcept>

namespace Firebird { class IStatus; }

namespace quarvo::data {

// A failure reported by the database, carrying the whole status vector: every ISC code, the
// SQLSTATE and the server's text. what() gives the text with the codes, so that callers that
// look for substrings or codes in the message find them.
class DbError : public std::runtime_error {
public:
    DbError(QString text, QList<intptr_t> codes, QString sqlState);

    // Builds the error from a Firebird status.
    static DbError fromStatus(const Firebird::IStatus* status);

    // An error raised by this layer itself (no server involved).
    static DbError local(const QString& text);
    // A value the user gave that this layer refuses (too long, not a number, a character the
    // database cannot store, a missing required value): the user's slip, to be told plainly.
    static DbError refusal(const QString& text);
    bool isRefusal() const { return refusal_; }
    // The other transaction an update conflict names ("concurrent transaction number is"), 0
    // when the status names none.
    qint64 concurrentTransaction() const { return concurrentTransaction_; }
    // The same failure, known to come from a row held by a transaction that is still running
    // (not one that has committed): its message then reads as the lock conflict it is.
    DbError heldByRunningTransaction() const;
    bool isHeldByRunningTransaction() const { return heldByRunning_; }

    const QString& text() const { return text_; }
    const QList<intptr_t>& codes() const { return codes_; }
    const QString& sqlState() const { return sqlState_; }
    // The first ISC code, 0 when there is none.
    intptr_t errorCode() const { return codes_.isEmpty() ? 0 : codes_.first(); }
    bool hasCode(intptr_t code) const { return codes_.contains(code); }
    // The text followed by the codes, as what() gives it: the server's text, lines in the
    // wording the program's classification searches for where the server words it otherwise,
    // "SQLSTATE = xxxxx", then one line "ISC ERROR CODE:<code>" per code of the vector.
    QString message() const;
    // Lock conflict, deadlock or update conflict.
    bool isConflict() const;
    // The connection to the server is gone (network error, attachment shut down).
    bool isConnectionLost() const;

private:
    QString text_;
    QList<intptr_t> codes_;
    QString sqlState_;
    bool refusal_ = false;
    qint64 concurrentTransaction_ = 0;
    bool heldByRunning_ = false;
};

class LiveQuery;

// A column that both the user and another user changed, with what each of them gave it.
struct ValueClash {
    QString column;   // the query's column name
    QString shownAs;  // as the user knows it: its title or edit label, else its name
    QVariant saved;   // what the other user saved
    QVariant own;     // what the user typed and has not saved
};

// A save refused because another user saved the row after it was read: the error carries the
// server's update-conflict codes (deadlock, update conflict), so it is reported as a record
// whose version was superseded. Raised by the dataset layer itself, never retried by the
// update-error handler.
//
// The query's row now shows the other user's values, except in the columns the user changed
// too (clashes()), which keep the user's own value until the user decides: takeSavedValues()
// puts the other user's values there; left alone, the next save stores the user's own.
class RowChangedError : public DbError {
public:
    explicit RowChangedError(const QString& table, QList<ValueClash> clashes = {}, LiveQuery* query = nullptr);
    const QList<ValueClash>& clashes() const { return clashes_; }
    // The other user's values replace the user's own in the clashing columns of the row
    // still being edited (nothing happens when the query or its edit is gone).
    void takeSavedValues() const;

private:
    QList<ValueClash> clashes_;
    QPointer<LiveQuery> query_;
};

// The login prompt was cancelled: message "Login failed: the login was cancelled".
DbError loginCancelledError();

// A silent abort: ends the operation without any message.
class AbortError : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

}  // namespace quarvo::data
