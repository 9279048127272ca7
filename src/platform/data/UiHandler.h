#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

namespace quarvo::data {

class Connection;
class LiveQuery;
class DbError;

// The kind of change that met an update error.
enum class UpdateKind { Modify, Insert, Delete, Lock, SelectRow };

// What the layer does after an update error, as the handler decides:
//   Fail    - the error propagates to the caller unchanged (the default);
//   Abort   - the post ends with a silent AbortError; the row stays in edit;
//   Skip    - the change is dropped (the row goes back to its old image);
//   Retry   - the statement is run again;
//   Ignore  - the change is kept on the client as if posted (nothing written);
//   Applied - as Ignore: the handler wrote the change itself.
enum class UpdateAction { Fail, Abort, Skip, Retry, Ignore, Applied };

// One column of a row that met an update error, with the three images of the row.
struct ConflictColumn {
    QString name;            // full SQL name, "RELATION.FIELD" when known, else the column name
    bool computed = false;   // never written back
    bool blob = false;       // BLOB or array: compare the ids, not the text
    bool modified = false;   // changed by this edit
    QVariant oldValue;       // as fetched
    QVariant pendingValue;   // as edited, not yet stored
    QVariant currentValue;   // as now committed on the server (null when currentRowPresent is false)
};

// Everything a handler needs to explain an update error and choose an action.
struct UpdateConflict {
    UpdateKind kind = UpdateKind::Modify;
    const DbError* error = nullptr;        // null when the cause is a silent abort
    bool aborted = false;                  // the cause was an AbortError
    QVector<intptr_t> codes;               // ISC codes of the error (empty for an abort)
    QString message;                       // the error's full message
    QStringList keyColumns;                // full SQL names of the key columns
    QVariantList keyValues;                // their values in the row (as fetched)
    QVector<ConflictColumn> columns;       // every column of the row, in select order
    bool currentRowPresent = true;         // false when the row is gone from the server
    bool cachedUpdates = false;            // the dataset buffers its changes (never in this layer)
    bool overwriteWarning = false;         // the update statement writes every column
    bool allowIgnore = true;
    bool showLiveData = true;
};

// Values for one login, filled by the connection and edited by the handler.
struct LoginRequest {
    QString caption;            // "Quarvo Login" or the connection's login caption
    QString database;           // "SERVER:PATH" as the connection has it
    bool databaseReadOnly = true;
    QString userName;           // without the connection's user-name prefix
    QString password;
    QString role;
    QStringList roles;          // the connection's role list, split at ';'
    int helpContext = 0;
};

// Fetch progress of one query: created once per query that fetches for a long time.
// The query updates it as rows arrive; the handler's dialog calls LiveQuery::abortFetch()
// on datasetToAbort to stop the fetch.
class FetchProgress {
public:
    virtual ~FetchProgress() = default;
    virtual void setCaption(const QString& caption) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void setRowNum(int rowNum) = 0;
    virtual void setDatasetToAbort(LiveQuery* query) = 0;
    virtual void setWindowStateNormal() = 0;
};

// A session timer. The handler's timers run on the user-interface thread.
class SessionTimer {
public:
    virtual ~SessionTimer() = default;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool on) = 0;
    virtual int interval() const = 0;
    virtual void setInterval(int milliseconds) = 0;
    virtual void setOnTimer(std::function<void()> onTimer) = 0;
};

// The one object the dataset layer calls when it needs the user. The program installs a
// concrete handler (dialogs); without one the layer uses a silent default that logs in with
// the stored values, answers questions with OK, leaves update errors to propagate (Fail),
// shows no progress and makes QTimer-based timers.
class UiHandler {
public:
    virtual ~UiHandler() = default;

    // Login prompt. Returns false when the user cancelled: the connection is then marked
    // login-aborted. On true the connection takes database, user name, password and role
    // from the request, in that order.
    virtual bool login(LoginRequest& request) = 0;

    // An update error on a posted row. `proposed` is the action the layer would take without
    // the handler (Fail); return it unchanged when the user closed the box.
    virtual UpdateAction handleUpdateError(const UpdateConflict& conflict, UpdateAction proposed) = 0;

    // A question. type 0: confirmation, 1: warning. Buttons: Yes/No/Cancel when allowCancel,
    // else OK/Cancel. Returns the modal result: 1 OK, 2 Cancel, 3 Abort, 6 Yes, 7 No.
    virtual int promptUser(const QString& message, int type, bool allowCancel) = 0;

    // A plain information box with OK.
    virtual void showMessage(const QString& message) = 0;

    // Progress of a long fetch of `query`; may return null (no progress shown).
    virtual std::unique_ptr<FetchProgress> makeFetch(LiveQuery* query) = 0;

    // A timer for a session or a dataset.
    virtual std::unique_ptr<SessionTimer> makeTimer() = 0;

    // Pumps pending window events once (called from inside long fetches).
    virtual void processMessages() = 0;
};

// The installed handler (never null: the silent default when none is installed).
UiHandler& uiHandler();
// Installs a handler (null restores the default); returns the previous one (null for the default).
UiHandler* setUiHandler(UiHandler* handler);

// Modal results used by promptUser.
inline constexpr int kResultOk = 1;
inline constexpr int kResultCancel = 2;
inline constexpr int kResultAbort = 3;
inline constexpr int kResultYes = 6;
inline constexpr int kResultNo = 7;

}  // namespace quarvo::data
