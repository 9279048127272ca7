#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace quarvo::data {
class Connection;
class Transaction;
}

namespace quarvo::workspace::audit {

struct AuditImportCounts {
    int blocksUpdated = 0;
    int newBlocks = 0;
    int newAreas = 0;
};

enum class ImportOutcome {
    Completed,    // everything written and committed; `message` is the summary
    FileRefused,  // the file does not read (a bad line, unreadable); nothing was touched
    Refused,      // ended part-way (duplicate tags, missing warehouse, a tag being staged); nothing written
};

// How an import ended, for the window to tell: the import itself shows nothing.
struct AuditImportResult {
    ImportOutcome outcome = ImportOutcome::Refused;
    AuditImportCounts counts;
    QString message;      // the summary when completed, else why the import ended
    QStringList notices;  // rows skipped on the way ("Ignoring duplicate RFID: ..."), in file order
};

// What the import works with. The audit connection is a second attachment to the same database
// as the main one; the import connects it, works in one snapshot transaction on it and
// disconnects it again whatever the ending. Stock codes are looked up through `mainTransaction`.
struct AuditImportEnv {
    data::Connection& auditConnection;
    data::Transaction& mainTransaction;
    // Percentage of rows done, called before each row and with 100 after the last.
    std::function<void(int percent)> progress;
};

// Imports one scanner audit file: keeps the newest scan per tag, updates the blocks that carry
// the tags, creates the areas the scanner reported, stages unknown tags as purchased stone in one
// batch named after the file and writes the history rows; all of it committed together, or
// nothing. The file is read a piece at a time, keeping only the newest scan of each tag. The
// summary, a refusal's reason and the skipped rows come back in the result. A database failure
// rolls everything back and is thrown on (DbError) after the audit connection is closed.
AuditImportResult ImportAuditFile(const QString& fileName, AuditImportEnv& env);

// Sets up the audit connection as a second attachment of `main`'s user, role and password to the
// same database. Disconnects it first when connected.
void configureAuditConnection(data::Connection& audit, const data::Connection& main);

// Clears the reconciliation flag of every block through the audit connection, in one transaction;
// the connection is closed again afterwards, also on failure (the error is thrown on).
void resetReconciliation(data::Connection& audit);

// The summary shown after a complete import.
QString importSummary(const AuditImportCounts& counts);

}  // namespace quarvo::workspace::audit
