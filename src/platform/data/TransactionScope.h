#pragma once

#include <QString>

#include <exception>

namespace quarvo::data {

class Transaction;

// Ends a unit of work that must not stay half done: leaving the scope without commit() (a
// return or an exception) rolls the transaction back. The rollback on the way out never throws;
// when the connection is gone the handle is dropped, as the server drops the transaction with it.
// It reads no dataset again: that would run statements, signals and boxes while another
// exception unwinds, and its own failure could only be swallowed. A caller whose datasets must
// show the rolled-back state reads them again after its catch (rereadAndRethrow()).
class TransactionScope {
public:
    explicit TransactionScope(Transaction& transaction);
    ~TransactionScope();
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    // commit() or commitNoRefresh() of the transaction; the scope then has nothing left to undo.
    void commit();
    void commitNoRefresh();
    // Rolls back now (rollbackNoRefresh()), as leaving the scope would, but lets a failure reach
    // the caller.
    void rollback();
    // Leaves the work pending in the transaction, for its owner to commit or roll back later.
    void dismiss() { done_ = true; }

private:
    Transaction& transaction_;
    bool done_ = false;
};

// For the catch of a unit of work whose scope rolled `transaction` back: drops the datasets'
// pending edits and reads them again (what Transaction::rollback() does after the rollback
// itself), then throws `failure` on. A failure of the re-read is passed to the exception sink
// first, so that neither goes unsaid.
[[noreturn]] void rereadAndRethrow(Transaction& transaction, std::exception_ptr failure);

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
