#pragma once

#include "platform/data/FbHandle.h"

#include <memory>

#include <QList>
#include <QPointer>
#include <QString>

namespace Firebird { class ITransaction; }

namespace quarvo::data {

class Connection;
class LiveQuery;
struct UnsavedEdit;
struct UntouchedNewRow;

// An untouched new row a save took out of its list, with the list.
struct HeldNewRow {
    QPointer<LiveQuery> query;
    std::shared_ptr<UntouchedNewRow> row;
};

// A change a dataset had not committed when its connection went away.
struct CarriedEdit {
    QPointer<LiveQuery> query;
    std::shared_ptr<UnsavedEdit> edit;
};

enum class Isolation { ReadCommitted, Concurrency };

// A transaction on one connection; several may be open on a connection at once. It starts on
// first use. NO WAIT is the default, so a lock conflict is reported at once.
class Transaction {
public:
    explicit Transaction(Connection& connection, Isolation isolation = Isolation::ReadCommitted,
                         bool readOnly = false, bool wait = false);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    Connection& connection() const { return connection_; }
    Isolation isolation() const { return isolation_; }
    void setIsolation(Isolation isolation) { isolation_ = isolation; }
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool waits() const { return wait_; }
    void setWait(bool wait) { wait_ = wait; }
    // Read committed only: read the latest committed version instead of failing on an uncommitted one.
    bool recordVersion() const { return recordVersion_; }
    void setRecordVersion(bool on) { recordVersion_ = on; }

    bool active() const { return static_cast<bool>(handle_); }
    void start();
    // Commit and rollback end the transaction; the open live queries that use it read their
    // rows again at once (those that keep position stay on their row). A commit posts their
    // pending edits first (a new row nobody has begun is dropped, never stored, see
    // dropUntouchedNewRows); a rollback cancels them.
    void commit();
    void rollback();
    // Commit and rollback that bring the open live queries up to date at a cost that does not
    // grow with the rows they hold: each keeps its buffered rows and reads again only the rows
    // it wrote in this transaction and its current row (a row gone since is dropped); a cursor
    // the end cut short is opened again when more rows are asked for. When the transaction
    // also wrote through other statements (whose effects no query can know), or a query
    // cannot re-read by key, the queries concerned read all their rows again as commit() does.
    void commitKeepingRows();
    void rollbackKeepingRows();
    // Commit without refreshing the datasets (their cursors are then closed, their buffered
    // rows kept).
    void commitNoRefresh();
    void rollbackNoRefresh();
    // Closes the datasets and rolls back without refreshing (the connection is going away); never
    // throws. The changes the datasets had not committed (posted or still being edited) are kept
    // for takeCarriedEdits(), after those an earlier abandon() kept and nobody took yet.
    void abandon();
    // The changes kept by abandon(), in the order they were made; the list is emptied.
    QList<CarriedEdit> takeCarriedEdits();
    bool hasCarriedEdits() const { return !carried_.isEmpty(); }
    // Commits and starts again at once, keeping the same handle (the open cursors stay usable).
    void commitRetaining();

    void savepoint(const QString& name);
    void rollbackToSavepoint(const QString& name);
    void releaseSavepoint(const QString& name);

    // Runs one statement without parameters in this transaction.
    void execute(const QString& sql);

    // Writes made in the running transaction: every executed statement other than a select
    // (counted by Statement), and those of them that were live queries' own row writes.
    void noteWrite() { ++writes_; }
    void noteDatasetWrite() { ++datasetWrites_; }
    // Whether something other than the live queries' own row writes wrote in this transaction.
    bool wroteOutsideDatasets() const { return writes_ > datasetWrites_ || writtenElsewhere_; }
    // Another connection of the program (an import) has written rows the live queries show: the
    // next commit or rollback keeping rows reads them all again, as after a write of its own
    // statements. Nothing becomes unsaved by it.
    void noteWrittenElsewhere() { writtenElsewhere_ = true; }

    // The handle, starting the transaction first when needed.
    Firebird::ITransaction* handle();

    // Drops the handle without asking the server (the connection is gone).
    void forget();

    // Live queries using this transaction register themselves.
    void attachDataset(LiveQuery* query);
    void detachDataset(LiveQuery* query);
    const QList<LiveQuery*>& datasets() const { return datasets_; }
    // Cancels the pending edits of every dataset of this transaction.
    void cancelPending();
    // Posts the pending edits of every dataset of this transaction.
    void postPending();
    // Drops the untouched new row of every dataset of this transaction
    // (LiveQuery::dropUntouchedNewRow) and returns them, for putting back after a save.
    QList<HeldNewRow> dropUntouchedNewRows();
    // Whether anything would be lost if the transaction ended without a commit now: a dataset
    // with an edit or insert not yet posted (an untouched new row is nothing to lose), or a
    // change written since the last commit.
    bool hasUnsavedWork() const;
    // Whether statements other than the datasets' own row writes changed rows since the last
    // commit: changes no dataset knows, which abandon() cannot keep.
    bool hasUnsavedWritesOutsideDatasets() const { return writes_ > datasetWrites_; }

private:
    Connection& connection_;
    Isolation isolation_;
    bool readOnly_;
    bool wait_;
    bool recordVersion_ = true;
    FbRef<Firebird::ITransaction> handle_;
    QList<LiveQuery*> datasets_;
    int writes_ = 0;
    int datasetWrites_ = 0;
    bool writtenElsewhere_ = false;
    QList<CarriedEdit> carried_;

    void refreshDatasets();
    void updateDatasetsKeepingRows(bool committed, bool wroteOutside);
    void runControl(const QString& sql);
};

}  // namespace quarvo::data
