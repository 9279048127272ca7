#pragma once

#include "platform/data/Cursor.h"
#include "platform/data/Transaction.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <stdexcept>

namespace quarvo::data {
class Connection;
}

namespace quarvo::production {

// The message of a submission that could not be written.
inline const QString kConflictMessage =
    QStringLiteral("There has been a conflict with another operator, please try again.");

// Thrown inside a submission when the database no longer holds what the window showed
// (a guarded update changed no row): the submission is rolled back like any other failure.
class SubmissionConflict : public std::runtime_error {
public:
    SubmissionConflict() : std::runtime_error("the rows changed under the submission") {}
};

// A window's own transaction on the shared connection (isolation concurrency, no wait), and
// the one statement object through which a submission writes. Every value goes in as a
// bound parameter (:NAME in the statement text).
class WindowTransaction {
public:
    explicit WindowTransaction(data::Connection& connection);
    WindowTransaction(const WindowTransaction&) = delete;
    WindowTransaction& operator=(const WindowTransaction&) = delete;

    data::Transaction IB_Transaction1;
    data::Cursor IB_CTransact{IB_Transaction1};

    // Runs one statement and returns the number of rows it changed.
    qlonglong exec(const QString& sql, const QVariantMap& params = {});
    // Runs a select and returns the first column of its first row (null when there is none).
    QVariant value(const QString& sql, const QVariantMap& params = {});
    // Runs a guarded update that must change exactly one row; otherwise throws SubmissionConflict.
    void execOne(const QString& sql, const QVariantMap& params = {});
    // The next value of a generator (GEN_ID(name, 1)).
    qlonglong nextValue(const QString& generator);

    // Which failures of a submission its own text tells.
    enum class Told {
        Conflicts,      // a conflict only; any other failure is told by the application's handler
        EveryFailure,   // every failure
    };

    // Starts the transaction, runs `writes`, commits. When anything fails the transaction is
    // rolled back, false is returned and nothing of the writes remains. A conflict (a guarded
    // update found the rows changed, or another user holds them) is told with `failureText` as
    // a plain message; any other failure (a lost connection, a statement the server refused) is
    // handed to the application's failure handler, which tells it as what it is, unless
    // `told` says that `failureText` tells every failure. A refusal for want of a privilege
    // always goes to the handler (its permission box).
    bool submit(const std::function<void(WindowTransaction&)>& writes,
                const QString& failureText = kConflictMessage, Told told = Told::Conflicts);
    // Whether the last submission failed because the connection to the server was lost.
    bool lostConnection() const { return lostConnection_; }

private:
    void bind(const QString& sql, const QVariantMap& params);
    bool lostConnection_ = false;
};

}  // namespace quarvo::production
