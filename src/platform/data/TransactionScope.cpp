#include "platform/data/TransactionScope.h"

#include "platform/data/ExceptionSink.h"
#include "platform/data/Transaction.h"

#include <utility>

namespace quarvo::data {

TransactionScope::TransactionScope(Transaction& transaction) : transaction_(transaction) {}

TransactionScope::~TransactionScope()
{
    if (done_ || !transaction_.active())
        return;
    try {
        transaction_.rollbackNoRefresh();
    } catch (...) {
        // Most likely the connection is gone; the server drops the transaction with it.
        transaction_.forget();
    }
}

void TransactionScope::commit()
{
    transaction_.commit();
    done_ = true;
}

void TransactionScope::commitNoRefresh()
{
    transaction_.commitNoRefresh();
    done_ = true;
}

void TransactionScope::rollback()
{
    done_ = true;
    if (transaction_.active())
        transaction_.rollbackNoRefresh();
}

void rereadAndRethrow(Transaction& transaction, std::exception_ptr failure)
{
    try {
        transaction.rollback();  // ended already: cancels the pending edits and re-reads
    } catch (...) {
        passToExceptionSink(std::current_exception());
    }
    std::rethrow_exception(failure);
}

SavepointScope::SavepointScope(Transaction& transaction, QString name)
    : transaction_(transaction), name_(std::move(name))
{
    transaction_.savepoint(name_);
}

SavepointScope::~SavepointScope()
{
    if (done_ || !transaction_.active())
        return;
    try {
        transaction_.rollbackToSavepoint(name_);
    } catch (...) {
        // The transaction itself is rolled back by its owner when it cannot go on.
    }
}

void SavepointScope::release()
{
    transaction_.releaseSavepoint(name_);
    done_ = true;
}

}  // namespace quarvo::data
