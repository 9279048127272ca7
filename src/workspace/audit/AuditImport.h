#pragma once

#include <QString>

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
    Completed,  // everything written and committed; the summary was shown
    Refused,    // ended with its message (bad file, duplicate tags, missing warehouse, probe); nothing written
};

struct AuditImportResult {
    ImportOutcome outcome = ImportOutcome::Refused;
    AuditImportCounts counts;
};

// What the import works with. The audit connection is a second attachment to the same database
// as the main one; the import connects it, works in one snapshot transaction on it and
// disconnects it again whatever the ending. Stock codes are looked up through `mainTransaction`.
struct AuditImportEnv {
    data::Connection& auditConnection;
    data::Transaction& mainTransaction;
    // Percentage of rows done, called before each row.
    std::function<void(int percent)> progress;
};

// Imports one scanner audit file: keeps the newest scan per tag, updates the blocks that carry
// the tags, creates the areas the scanner reported, stages unknown tags as purchased stone in one
// batch named after the file and writes the history rows; all of it committed together, or
// nothing. The messages of the refusals and the summary go through the asker. A database
// failure rolls everything back and is thrown on (DbError) after the audit connection is closed.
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
