#pragma once

#include <QString>

namespace Firebird { class ITransaction; }

namespace quarvo::data {

class Connection;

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

    bool active() const { return handle_ != nullptr; }
    void start();
    void commit();
    void rollback();
    // Commits and starts again at once, keeping the same handle (the open cursors stay usable).
    void commitRetaining();

    void savepoint(const QString& name);
    void rollbackToSavepoint(const QString& name);
    void releaseSavepoint(const QString& name);

    // Runs one statement without parameters in this transaction.
    void execute(const QString& sql);

    // The handle, starting the transaction first when needed.
    Firebird::ITransaction* handle();

    // Drops the handle without asking the server (the connection is gone).
    void forget();

private:
    Connection& connection_;
    Isolation isolation_;
    bool readOnly_;
    bool wait_;
    bool recordVersion_ = true;
    Firebird::ITransaction* handle_ = nullptr;
};

}  // namespace quarvo::data
