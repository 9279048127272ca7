#include "core/preferences/ConnectionTest.h"

#include "core/dialogs/MessageDialog.h"
#include "core/globals/ProcessValues.h"
#include "core/mainwindow/IMainWindow.h"
#include "core/settings/Settings.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"

namespace quarvo::core {

namespace {

const QString kUserName = QStringLiteral("USER NAME");
const QString kPassword = QStringLiteral("PASSWORD");
const QString kRoleName = QStringLiteral("ROLE NAME");
const QString kServer = QStringLiteral("SERVER");
const QString kPath = QStringLiteral("PATH");
const QString kProtocol = QStringLiteral("PROTOCOL");

void saveEdits(IMainWindow* main)
{
    if (main)
        main->BtnSaveAsClick();
}

// Whether any transaction of the connection answers `holds` with true.
bool anyTransaction(const data::Connection& con, bool (data::Transaction::*holds)() const)
{
    for (const data::Transaction* t : con.transactions())
        if ((t->*holds)())
            return true;
    return false;
}

// The warning box "Edits Not Saved" with OK only, saying `lines`.
void tellEditsNotSaved(TabcMessageDialog& dialog, const QStringList& lines)
{
    dialog.Caption = QStringLiteral("Edits Not Saved");
    dialog.ButtonCaptions = {QStringLiteral("OK")};
    dialog.Buttons = {mbOK};
    dialog.DlgType = mtWarning;
    dialog.Message = lines;
    dialog.Execute();
}

// Whether the program's connection still answers the server. A link lost meanwhile (cut, the
// server restarted) is found here without a word, so that no save is tried on it: that save
// could only fail, with boxes of its own that say nothing of the test.
bool linkAnswers(data::Connection& con)
{
    if (!con.connected())
        return false;
    try {
        data::Transaction probe(con, data::Isolation::ReadCommitted, true);
        data::selectValue(probe, QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
        probe.rollback();
        return true;
    } catch (const data::AbortError&) {
        return false;  // the user gave up waiting for it
    } catch (const data::DbError& e) {
        // Any other refusal leaves the link as it is: the save is tried and says what it meets.
        return !e.isConnectionLost();
    }
}

// What becomes of the edits as the program's connection moves to the tested one, known before
// it moves: saved before the test, or carried over (the datasets' own edits, posted again on
// the new connection and saved there), and what cannot be carried (rows written by other
// statements) is lost.
struct EditsAtMove {
    bool savedBefore = false;
    bool carried = false;
    bool lost = false;
};

EditsAtMove editsAtMove(const data::Connection& module, bool savedBefore)
{
    EditsAtMove e;
    e.lost = anyTransaction(module, &data::Transaction::hasUnsavedWritesOutsideDatasets);
    for (const data::Transaction* t : module.transactions()) {
        e.carried = e.carried || t->hasCarriedEdits();
        for (const data::LiveQuery* q : t->datasets())
            e.carried = e.carried || !q->unsavedEdits().isEmpty();
    }
    e.savedBefore = savedBefore && !e.carried && !e.lost;
    return e;
}

// The success box: the test passed, the program works on with the login given (no second
// login), and what happens to the edits, in one account.
QStringList successLines(const EditsAtMove& edits)
{
    QStringList lines{QStringLiteral("Database connection passed....."), QStringLiteral("The nominated database"),
                      QStringLiteral("is accessible."), QStringLiteral("The program now works on it with the login you gave.")};
    if (edits.savedBefore)
        lines << QString() << QStringLiteral("Your edits were saved before the test.");
    if (edits.carried)
        lines << QString() << QStringLiteral("Your edits not yet saved are posted again on this connection and saved;")
              << QStringLiteral("any that no longer apply (their row deleted meanwhile) are named then.");
    if (edits.lost)
        lines << QString() << QStringLiteral("Edits made by commands since the last save could not be saved")
              << QStringLiteral("and cannot be carried over: they are lost. Please enter them again.");
    return lines;
}

// The program is left without a connection while it holds the edits of the one before: they
// are not saved, and wait for the next connection.
void tellEditsWaitForAConnection(TabcMessageDialog& dialog)
{
    tellEditsNotSaved(dialog, {QStringLiteral("The program has no connection to the database now:"),
                               QStringLiteral("your edits since the last save are not saved."),
                               QStringLiteral("They are saved once a connection test passes;"),
                               QStringLiteral("they are lost if the program ends before.")});
}

// What the program's connection and its settings were before the test moved them.
struct ModuleSnapshot {
    QMap<QString, QString> params;
    bool loginPrompt = false;
    bool connected = false;
    QString dbLogin, dbRole, serverName;
};

void restore(data::Connection& module, const ModuleSnapshot& s)
{
    DBLogin = s.dbLogin;
    DBRole = s.dbRole;
    ServerName = s.serverName;
    try {
        module.disconnect();
        for (auto it = s.params.begin(); it != s.params.end(); ++it)
            module.setParam(it.key(), it.value());
        module.loginPrompt = s.loginPrompt;
        if (s.connected) {
            // The password of the earlier login is still in the parameters.
            module.loginPrompt = false;
            module.connect();
            module.loginPrompt = s.loginPrompt;
        }
    } catch (...) {
        module.loginPrompt = s.loginPrompt;
        // The earlier database is gone as well; the error of the test is the one reported.
    }
}

}  // namespace

void setUpPrivateConnection(data::Connection& con)
{
    con.setParam(kProtocol, QStringLiteral("TCP/IP"));
    con.setParam(QStringLiteral("SQL DIALECT"), QStringLiteral("3"));
    con.setParam(QStringLiteral("CHARACTER SET"), QStringLiteral("ISO8859_1"));
    con.setParam(kPath, QStringLiteral("quarvodata"));
}

bool runConnectionTest(data::Connection& privateConnection, data::Connection& moduleConnection,
                       const ConnectionTarget& target, ConnectionTestFlags& flags, IMainWindow* main)
{
    TabcMessageDialog& dialog = SharedMessageDialog();
    dialog.Caption = QStringLiteral("Connection Test Procedure");
    dialog.ButtonCaptions = {QStringLiteral("Yes"), QStringLiteral("Cancel")};
    dialog.Buttons = {mbYes, mbCancel};
    dialog.DlgType = mtInformation;
    dialog.Message = {QStringLiteral("This procedure will test the connection"), QStringLiteral("to the nominated database."),
                      QStringLiteral("Confirm to proceed........")};
    if (dialog.Execute() != ui::mrYes)
        return false;

    // Saved only when there is something to save, and only on a link that still answers: on a
    // lost one the save could only fail, with boxes of its own. The edits of the datasets are
    // then carried over to the tested connection instead.
    bool savedBefore = false;
    if (anyTransaction(moduleConnection, &data::Transaction::hasUnsavedWork) && linkAnswers(moduleConnection)) {
        saveEdits(main);
        savedBefore = true;
    }
    privateConnection.disconnect();

    ModuleSnapshot snapshot{moduleConnection.params(), moduleConnection.loginPrompt, moduleConnection.connected(),
                            DBLogin, DBRole, ServerName};
    bool moduleTouched = false;
    try {
        data::Connection& con = privateConnection;
        con.setParam(kServer, target.server);
        con.setParam(kUserName, QString());
        con.setParam(kPassword, QString());
        con.userNamePrefix = QStringLiteral("01");
        con.setParam(kPath, target.path);
        con.setParam(kProtocol, QStringLiteral("TCP/IP"));
        con.loginPrompt = true;
        con.loginAborted = false;
        con.setParam(kRoleName, DBRole);
        con.roleList = moduleConnection.roleList;
        con.loginCaption = QStringLiteral("Sentriq Test Connection");
        con.connect();
        con.disconnect();

        // What the save before the test could not store stays unsaved: a second save would
        // fail the same way. The datasets' edits go over to the new connection (the main
        // window posts them there and saves); other writes are lost. The box says which.
        dialog.Caption = QStringLiteral("Connection Test Success");
        dialog.ButtonCaptions = {QStringLiteral("OK")};
        dialog.Buttons = {mbOK};
        dialog.DlgType = mtConfirmation;
        dialog.Message = successLines(editsAtMove(moduleConnection, savedBefore));
        dialog.Execute();
        moduleTouched = true;
        moduleConnection.disconnect();
        moduleConnection.setParam(kUserName, con.param(kUserName));
        DBLogin = con.param(kUserName);
        moduleConnection.setParam(kPassword, con.param(kPassword));
        moduleConnection.setParam(kRoleName, con.param(kRoleName));
        DBRole = con.param(kRoleName);
        ServerName = target.server;
        moduleConnection.setParam(kServer, target.server);
        moduleConnection.setParam(kPath, con.param(kPath));
        moduleConnection.setParam(kProtocol, con.param(kProtocol));
        bConnectionOK = true;
        flags.bTestSuccess = true;
        // The login just accepted by the test is the user's: the program's connection uses it
        // rather than asking for the same login a second time.
        moduleConnection.loginPrompt = false;
        moduleConnection.loginAborted = false;
        moduleConnection.connect();
        moduleConnection.loginPrompt = true;
        SaveSettings();
        if (main)
            main->setStatusPanel(1, QStringLiteral("D:") + ServerName);
        flags.bTestConn = true;
        return true;
    } catch (...) {
        privateConnection.disconnect();
        if (moduleTouched)
            restore(moduleConnection, snapshot);
        dialog.Caption = QStringLiteral("Connection Test Error");
        dialog.ButtonCaptions = {QStringLiteral("OK")};
        dialog.Buttons = {mbOK};
        dialog.DlgType = mtError;
        dialog.Message = {QStringLiteral("There has been an error while trying"),
                          QStringLiteral("to connect to the nominated database"),
                          QStringLiteral("Please ensure your settings are correct.")};
        dialog.Execute();
        if (!moduleConnection.connected() && anyTransaction(moduleConnection, &data::Transaction::hasCarriedEdits))
            tellEditsWaitForAConnection(dialog);
        bConnectionOK = false;
        flags.bTestSuccess = false;
        flags.bTestConn = false;
        throw;
    }
}

}  // namespace quarvo::core
