#include "platform/data/Transaction.h"
#include "platform/data/Trace.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Firebird.h"
#include "platform/data/LiveQuery.h"

#include <ibase.h>

using namespace Firebird;

namespace quarvo::data {

namespace {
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
    for (LiveQuery* q : QList<LiveQuery*>(datasets_))
        q->releaseCursor();
    if (handle_) {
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
    if (handle_)
        return;
    if (!connection_.connected())
        throw DbError::local(QStringLiteral("Connection is not active"));
    TraceScope trace(TraceKind::Start);
    Status st;
    IXpbBuilder* tpb = fb().util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
    st.check();
    if (isolation_ == Isolation::ReadCommitted) {
        tpb->insertTag(&st, isc_tpb_read_committed);
        tpb->insertTag(&st, recordVersion_ ? isc_tpb_rec_version : isc_tpb_no_rec_version);
    } else {
        tpb->insertTag(&st, isc_tpb_concurrency);
    }
    tpb->insertTag(&st, readOnly_ ? isc_tpb_read : isc_tpb_write);
    tpb->insertTag(&st, wait_ ? isc_tpb_wait : isc_tpb_nowait);
    st.check();
    const unsigned len = tpb->getBufferLength(&st);
    const unsigned char* buf = tpb->getBuffer(&st);
    ITransaction* t = connection_.attachment()->startTransaction(&st, len, buf);
    tpb->dispose();
    st.check();
    handle_ = t;
}

void Transaction::commit()
{
    postPending();
    commitNoRefresh();
    refreshDatasets();
}

void Transaction::commitKeepingRows()
{
    postPending();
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
    Status st;
    handle_->commit(&st);
    st.check();
    handle_ = nullptr;
    writes_ = datasetWrites_ = 0;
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
    for (LiveQuery* q : QList<LiveQuery*>(datasets_))
        q->releaseCursor();
    Status st;
    handle_->rollback(&st);
    if ((&st)->getState() & IStatus::STATE_ERRORS) {
        // The transaction is unusable either way; do not keep a dead handle.
        ITransaction* dead = handle_;
        handle_ = nullptr;
        dead->release();
        writes_ = datasetWrites_ = 0;
        st.check();
    }
    handle_ = nullptr;
    writes_ = datasetWrites_ = 0;
}

void Transaction::abandon()
{
    for (LiveQuery* q : QList<LiveQuery*>(datasets_)) {
        try {
            q->close();
        } catch (...) {
            q->releaseCursor();
        }
    }
    try {
        rollbackNoRefresh();
    } catch (...) {
        forget();
    }
}

void Transaction::refreshDatasets()
{
    for (LiveQuery* q : QList<LiveQuery*>(datasets_))
        if (q->isOpen())
            q->refresh();
}

void Transaction::attachDataset(LiveQuery* query)
{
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

void Transaction::commitRetaining()
{
    if (!handle_)
        return;
    Status st;
    handle_->commitRetaining(&st);
    st.check();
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
    noteWrite();
}

// Runs a statement without counting it as a write (savepoints change no rows).
void Transaction::runControl(const QString& sql)
{
    ITransaction* t = handle();
    const QByteArray text = toLatin1Checked(sql);
    Status st;
    connection_.attachment()->execute(&st, t, 0, text.constData(), 3, nullptr, nullptr, nullptr, nullptr);
    st.check();
}

ITransaction* Transaction::handle()
{
    start();
    return handle_;
}

void Transaction::forget()
{
    if (handle_) {
        handle_->release();
        handle_ = nullptr;
    }
}

}  // namespace quarvo::data
