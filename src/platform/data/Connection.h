#pragma once

#include "platform/data/FbHandle.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace Firebird { class IAttachment; }

namespace quarvo::data {

class Transaction;

// One attachment to a database. Parameters are addressed by name ("USER NAME", "PASSWORD",
// "ROLE NAME", "SERVER", "PATH", "SQL DIALECT", "CHARACTER SET", ...). An empty "SERVER" opens
// the file named by "PATH" with the embedded engine.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void setParam(const QString& name, const QString& value);
    QString param(const QString& name) const;
    const QMap<QString, QString>& params() const { return params_; }

    // "SERVER:PATH", or "PATH" alone for the embedded engine.
    QString databaseString() const;

    void connect();
    // Releases the attachment; a failure to detach cleanly (a dead server) still releases it.
    void disconnect();
    bool connected() const { return static_cast<bool>(attachment_); }

    // Creates the database named by the parameters and leaves the connection attached to it.
    void createDatabase(int pageSize = 4096);

    // Runs one statement without parameters in its own transaction, committed at once.
    void executeImmediate(const QString& sql);

    Firebird::IAttachment* attachment() const { return attachment_.get(); }
    // Whether the database is reached over the network (a server is named).
    bool isRemote() const { return !param(QStringLiteral("SERVER")).isEmpty(); }
    // Asks the server to stop the call running on this attachment (from another thread); with
    // dropLink the link itself is closed, which ends a call the server never answers.
    void cancelOperation(bool dropLink);
    // A check, runnable on any thread, that the server still answers an attachment with this
    // connection's parameters within timeoutSeconds: true when it attached or the server
    // refused it, false when it failed on the way to the server or timed out.
    std::function<bool()> linkCheck(int timeoutSeconds) const;
    // Whether the transaction with this number is still running in the database (not committed
    // or rolled back); false when it cannot be told.
    bool transactionRunning(qint64 number) const;
    // Identifies the current attachment: it changes at every connect, 0 while disconnected.
    quint64 attachmentNumber() const { return attachment_ ? attachmentNumber_ : 0; }

    // Login. With loginPrompt on, connect() asks the installed UiHandler for user, password and
    // role (the user name shown without userNamePrefix, which is added back on the way in,
    // except for SYSDBA and PUBLIC). A cancelled prompt sets loginAborted and connect() throws
    // DbError "Login failed". A refused password prompts again until loginAttempts attempts
    // were made; then onLoginFailure runs and connect() throws the server's error.
    bool loginPrompt = false;
    int loginAttempts = 3;
    bool loginAborted = false;
    QString userNamePrefix;             // e.g. "01"
    QString roleList;                   // roles offered by the prompt, separated by ';'
    QString loginCaption;
    int loginHelpContext = 0;
    bool loginDatabaseReadOnly = true;
    QStringList roles() const;          // roleList split at ';'
    // The user name without the prefix, and with it (SYSDBA and PUBLIC never prefixed).
    QString userNameWithoutPrefix(const QString& name) const;
    QString userNameWithPrefix(const QString& name) const;
    std::function<void()> onLoginFailure;

    // Called before every connect; may throw AbortError to refuse the attempt.
    std::function<void()> beforeConnect;
    // Called after connect and before disconnect.
    std::function<void()> afterConnect;
    // How many times this connection has been made: a lost link noted before it grew belongs to
    // a link that has been replaced since.
    int connectCount() const { return connects_; }
    std::function<void()> beforeDisconnect;

    // Transactions register themselves so that disconnect can end them first.
    void attach(Transaction* transaction);
    void detach(Transaction* transaction);
    const QList<Transaction*>& transactions() const { return transactions_; }
    // Cancels the pending edits and inserts of every dataset of every transaction.
    void cancelAllPending();

private:
    int connects_ = 0;
    // Attaches to (with create: creates) the database the parameters name, once.
    void attachOnce(bool create = false, int pageSize = 0);
    // Shows the login prompt; false when the user cancelled.
    bool promptLogin();
    QByteArray buildDpb(bool forCreate, int pageSize, int connectTimeout = kConnectTimeoutSeconds) const;
    // The seconds an attachment may take to reach the server before it fails.
    static constexpr int kConnectTimeoutSeconds = 15;

    QMap<QString, QString> params_;
    FbRef<Firebird::IAttachment> attachment_;
    quint64 attachmentNumber_ = 0;
    QList<Transaction*> transactions_;
};

// Encodes text as ISO8859_1; throws DbError when a character cannot be represented.
QByteArray toLatin1Checked(const QString& text);

// The longest user name the server takes, prefix included. A longer one sent to log in has
// brought the server down, so none is sent.
inline constexpr int kMaxUserNameLength = 31;
// Refuses a user name that is empty or longer than the server takes.
void checkUserName(const QString& name);

}  // namespace quarvo::data
