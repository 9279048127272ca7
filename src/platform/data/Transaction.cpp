/*
 * Manages one Firebird transaction and the live queries registered with it. The handle is started
 * on first use, with a parameter buffer built from the isolation, access and wait settings. Commit
 * and rollback first settle the queries' pending edits, then end the handle and finally refresh
 * the open queries, either fully or keeping their buffered rows. Write counters, reset whenever
 * the transaction ends, decide which refresh is used. abandon keeps the queries' uncommitted
 * changes for a later connection.
 */
#include "platform/data/Transaction.h"
#include "platform/data/Trace.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/FbHandle.h"
#include "platform/data/Firebird.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/ServerCall.h"

#include <ibase.h>

#include <utility>

using namespace Firebird;

namespace quarvo::data {

namespace {
// Makes a delimited identifier with inner quotes doubled: a"b becomes "a""b", so the name keeps
// its case and characters.
QString quoteIdentifier(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}
}  // namespace

Transaction::Transaction(Connection& connection, Isolation isolation, bool readOnly, bool wait)
    : connection_(connection), isolation_(isolation), readOnly_(readOnly), wait_(wait)
{
    connection_.attach(this);
}

Transaction::~Transaction()
{
    // Loops over datasets_ iterate a copy, so changes to the list made by the called query do not
    // disturb the loop.
    for (LiveQuery* q : QList<LiveQuery*>(datasets_))
        q->releaseCursor();
    if (handle_) {
        // A failed rollback must not leave the destructor; forget drops the handle without asking
        // the server.
        try {
            rollbackNoRefresh();
        } catch (...) {
            forget();
        }
    }
    connection_.detach(this);
}

void Transaction::start()
{
    // Starting an active transaction does nothing, which lets handle() call start() every time.
    if (handle_)
        return;
    if (!connection_.connected())
        throw DbError::local(QStringLiteral("Connection is not active"));
    TraceScope trace(TraceKind::Start);
    Status st;
    FbDisposable<IXpbBuilder> tpb(fb().util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0));
    st.check();
    if (isolation_ == Isolation::ReadCommitted) {
        tpb->insertTag(&st, isc_tpb_read_committed);
        // rec_version reads the latest committed version of a row; no_rec_version refuses to read
        // past an uncommitted one.
        tpb->insertTag(&st, recordVersion_ ? isc_tpb_rec_version : isc_tpb_no_rec_version);
    } else {
        tpb->insertTag(&st, isc_tpb_concurrency);
    }
    tpb->insertTag(&st, readOnly_ ? isc_tpb_read : isc_tpb_write);
    tpb->insertTag(&st, wait_ ? isc_tpb_wait : isc_tpb_nowait);
    st.check();
    const unsigned len = tpb->getBufferLength(&st);
    const unsigned char* buf = tpb->getBuffer(&st);
    FbRef<ITransaction> started;
    // handle_ is set only after the server call succeeded, so a failed start leaves the
    // transaction inactive.
    serverCall(connection_, [&] {
        Status callStatus;
        started.reset(connection_.attachment()->startTransaction(&callStatus, len, buf));
        callStatus.check();
    });
    handle_ = std::move(started);
}

void Transaction::commit()
{
    // Untouched new rows are dropped before posting, so they are never stored as empty inserts; if
    // posting or the commit throws, no refresh happens.
    dropUntouchedNewRows();
    postPending();
    commitNoRefresh();
    refreshDatasets();
}

void Transaction::commitKeepingRows()
{
    dropUntouchedNewRows();
    postPending();
    // Read before commitNoRefresh, which resets the counters it depends on.
    const bool wroteOutside = wroteOutsideDatasets();
    commitNoRefresh();
    updateDatasetsKeepingRows(true, wroteOutside);
}

void Transaction::rollbackKeepingRows()
{
    cancelPending();
    const bool wroteOutside = wroteOutsideDatasets();
    rollbackNoRefresh();
    updateDatasetsKeepingRows(false, wroteOutside);
}

void Transaction::updateDatasetsKeepingRows(bool committed, bool wroteOutside)
{
    for (LiveQuery* q : QList<LiveQuery*>(datasets_)) {
        if (!q->isOpen())
            continue;
        if (wroteOutside)
            q->refresh();
        else
            q->refreshKeepingRows(committed);
    }
}

void Transaction::commitNoRefresh()
{
    if (!handle_)
        return;
    TraceScope trace(TraceKind::Commit);
    for (LiveQuery* q : QList<LiveQuery*>(datasets_))
        q->releaseCursor();
    serverCall(connection_, [&] {
        Status st;
        handle_->commit(&st);
        st.check();
    });
    // A successful commit ends the interface object itself.
    handle_.take();
    // Edits are forgotten only once the commit succeeded; a failed commit leaves them and the
    // counters as they were.
    for (LiveQuery* q : QList<LiveQuery*>(datasets_))
        q->forgetPostedEdits();
    writes_ = datasetWrites_ = 0;
    writtenElsewhere_ = false;
}

void Transaction::rollback()
{
    cancelPending();
    rollbackNoRefresh();
    refreshDatasets();
}

void Transaction::rollbackNoRefresh()
{
    if (!handle_)
        return;
    TraceScope trace(TraceKind::Rollback);
    for (LiveQuery* q : QList<LiveQuery*>(datasets_)) {
        q->releaseCursor();
        q->forgetPostedEdits();
    }
    // The counters are cleared before the server call, so even a failed rollback leaves no writes
    // counted.
    writes_ = datasetWrites_ = 0;
    writtenElsewhere_ = false;
    // The transaction is unusable either way: a failed rollback is reported, but no dead handle
    // is kept.
    handle_.endWith([&](ITransaction* transaction) {
        serverCall(connection_, [&] {
            Status st;
            transaction->rollback(&st);
            st.check();
        });
        return true;
    });
}

void Transaction::abandon()
{
    // Changes carried from an earlier connection and not yet posted again stay carried: they
    // come first, in the order they were made.
    for (LiveQuery* q : QList<LiveQuery*>(datasets_)) {
        try {
            // Errors are swallowed throughout so that abandon never throws.
            q->writeEditors();  // what an open cell holds is part of the row's change
        } catch (...) {
        }
        for (const UnsavedEdit& edit : q->unsavedEdits())
            carried_.append({q, std::make_shared<UnsavedEdit>(edit)});
        q->forgetPostedEdits();
        try {
            // The transaction is gone: nothing pending can be stored into it any more.
            q->cancelPending();
            q->close();
        } catch (...) {
            try {
                q->releaseCursor();
            } catch (...) {
                // The link is gone with the cursor: nothing is left to release.
            }
        }
    }
    try {
        rollbackNoRefresh();
    } catch (...) {
        forget();
    }
}

QList<CarriedEdit> Transaction::takeCarriedEdits()
{
    // Returns the list and leaves carried_ empty in one step.
    return std::exchange(carried_, {});
}

void Transaction::refreshDatasets()
{
    for (LiveQuery* q : QList<LiveQuery*>(datasets_))
        if (q->isOpen())
            q->refresh();
}

void Transaction::attachDataset(LiveQuery* query)
{
    // Registering the same query twice keeps one entry.
    if (!datasets_.contains(query))
        datasets_.append(query);
}

void Transaction::detachDataset(LiveQuery* query)
{
    datasets_.removeAll(query);
}

void Transaction::cancelPending()
{
    for (LiveQuery* q : QList<LiveQuery*>(datasets_))
        q->cancelPending();
}

void Transaction::postPending()
{
    for (LiveQuery* q : QList<LiveQuery*>(datasets_))
        q->postPending();
}

QList<HeldNewRow> Transaction::dropUntouchedNewRows()
{
    QList<HeldNewRow> held;
    for (LiveQuery* q : QList<LiveQuery*>(datasets_))
        if (q->isOpen())
            if (auto row = q->dropUntouchedNewRow())
                held.append({q, std::make_shared<UntouchedNewRow>(std::move(*row))});
    return held;
}

void Transaction::commitRetaining()
{
    // Without a handle there is nothing to commit, and none is started. The datasets are neither
    // refreshed nor told their edits were committed.
    if (!handle_)
        return;
    serverCall(connection_, [&] {
        Status st;
        handle_->commitRetaining(&st);
        st.check();
    });
    writes_ = datasetWrites_ = 0;
    writtenElsewhere_ = false;
}

void Transaction::savepoint(const QString& name)
{
    runControl(QStringLiteral("SAVEPOINT ") + quoteIdentifier(name));
}

void Transaction::rollbackToSavepoint(const QString& name)
{
    runControl(QStringLiteral("ROLLBACK TO SAVEPOINT ") + quoteIdentifier(name));
}

void Transaction::releaseSavepoint(const QString& name)
{
    runControl(QStringLiteral("RELEASE SAVEPOINT ") + quoteIdentifier(name));
}

void Transaction::execute(const QString& sql)
{
    runControl(sql);
    // Counted only after the statement succeeded: a failing one throws first and adds no write.
    noteWrite();
}

// Runs a statement without counting it as a write (savepoints change no rows).
void Transaction::runControl(const QString& sql)
{
    // handle() starts the transaction when needed, so a savepoint or statement on an inactive
    // transaction starts it.
    ITransaction* t = handle();
    const QByteArray text = toLatin1Checked(sql);
    serverCall(connection_, [&] {
        Status st;
        connection_.attachment()->execute(&st, t, 0, text.constData(), 3, nullptr, nullptr, nullptr, nullptr);
        st.check();
    });
}

ITransaction* Transaction::handle()
{
    start();
    return handle_.get();
}

bool Transaction::hasUnsavedWork() const
{
    // Datasets are checked only when no statement write is counted; a new row still in Insert
    // state but untouched counts as nothing to lose.
    if (writes_ > 0)
        return true;
    for (const LiveQuery* q : datasets_)
        if (q->state() == DatasetState::Edit || (q->state() == DatasetState::Insert && !q->isUntouchedNewRow()))
            return true;
    return false;
}

void Transaction::forget()
{
    writes_ = datasetWrites_ = 0;
    writtenElsewhere_ = false;
    // The handle is dropped without any call to the server.
    handle_.reset();
}

}  // namespace quarvo::data
