#pragma once

#include <QString>

namespace quarvo::data {

class Transaction;

// Ends a unit of work that must not stay half done: leaving the scope without commit() (a
// return or an exception) rolls the transaction back. The rollback on the way out never throws;
// when the connection is gone the handle is dropped, as the server drops the transaction with it.
class TransactionScope {
public:
    // Refresh: the rollback re-reads the transaction's datasets (what rollback() does);
    // NoRefresh: it leaves them as they are (rollbackNoRefresh()).
    enum class OnRollback { Refresh, NoRefresh };

    explicit TransactionScope(Transaction& transaction, OnRollback onRollback = OnRollback::NoRefresh);
    ~TransactionScope();
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    // commit() or commitNoRefresh() of the transaction; the scope then has nothing left to undo.
    void commit();
    void commitNoRefresh();
    // Rolls back now, as leaving the scope would, but lets a failure reach the caller.
    void rollback();
    // Leaves the work pending in the transaction, for its owner to commit or roll back later.
    void dismiss() { done_ = true; }

private:
    Transaction& transaction_;
    OnRollback onRollback_;
    bool done_ = false;
};

// The same for a savepoint: leaving the scope without release() rolls back to it, so that the
// writes made since are undone and the transaction's earlier work stays.
class SavepointScope {
public:
    SavepointScope(Transaction& transaction, QString name);
    ~SavepointScope();
    SavepointScope(const SavepointScope&) = delete;
    SavepointScope& operator=(const SavepointScope&) = delete;

    void release();

private:
    Transaction& transaction_;
    QString name_;
    bool done_ = false;
};

}  // namespace quarvo::data
