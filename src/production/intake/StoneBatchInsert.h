#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "production/common/WindowTransaction.h"

namespace quarvo::data { class Transaction; }

namespace quarvo::production {

// Messages of "Insert Batch" and of the barcode check, as the user sees them.
extern const QString kBatchProcessedMessage;
extern const QString kBatchNoReferenceMessage;
extern const QString kBatchIncompleteMessage;
extern const QString kDuplicateBarcodeMessage;
// The address the failure message asks the user to write to.
QString supportAddress();

// The confirmation for a batch that will add `rows` blocks.
QString batchConfirmation(int rows);
// The failure message naming the step that failed (its heading and statement).
QString batchFailureMessage(const QString& stepText);

// The staged rows of a batch as "Insert Batch" checks them.
struct StagedRowsCheck {
    int rows = 0;          // every staged row of the batch
    int toAdd = 0;         // the rows not yet added, which the run will insert
    int incomplete = 0;    // rows with a zero dimension or block number, or without stock code or location
    QStringList inInventory;  // block numbers of rows to add that a block in inventory already has
};

// The question asked before a batch adds blocks under numbers that inventory already holds.
QString blocksInInventoryQuestion(const QStringList& blockNumbers);

// Reads the staged rows of `batch` in `transaction` (committed rows: run "Save Edits" first).
StagedRowsCheck checkStagedRows(data::Transaction& transaction, qlonglong batch);

// Whether a block number counts as given: empty and zero numbers do not, other text does.
bool blockNumberGiven(const QVariant& blockNo);

enum class BatchOutcome {
    Done,              // blocks, purchase transactions and flags committed
    AlreadyProcessed,  // the batch is no longer active in the database: nothing written
    Failed,            // a step failed: everything rolled back, the failure message shown
};

struct BatchResult {
    BatchOutcome outcome = BatchOutcome::Failed;
    QString stepText;  // heading and statement of the failed step
    int added = 0;     // blocks inserted
};

// "Insert Batch": in the window's own transaction, closes the batch (only when it is still
// active there), copies its staged rows not yet added into the inventory, writes one purchase
// transaction for each block this run inserted, and marks the staged rows added. Commits all
// of it or nothing; a failure shows the message naming the step (batchFailureMessage).
BatchResult insertStoneBatch(WindowTransaction& window, qlonglong batch, const QString& reference);

// Whether another staged row already carries `barcode` (an empty barcode is never checked;
// the database's unique rule stays the last guard). `exceptId` is the row's own key, if any.
bool barcodeTaken(data::Transaction& transaction, const QString& barcode, const QVariant& exceptId = {});

}  // namespace quarvo::production
