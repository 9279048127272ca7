#include "core/preferences/ConnectionTest.h"

#include "core/dialogs/MessageDialog.h"
#include "core/globals/ProcessValues.h"
#include "core/mainwindow/IMainWindow.h"
#include "core/settings/Settings.h"
#include "platform/data/Connection.h"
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

// Moving the connection ends its transactions. The datasets' own edits are kept and posted
// again on the new connection; rows written by other statements cannot be, and the user is
// told so rather than finding them gone.
void tellUnsavedEditsAreLost(TabcMessageDialog& dialog)
{
    tellEditsNotSaved(dialog, {QStringLiteral("Your edits since the last save could not be saved."),
                               QStringLiteral("They are discarded as the program connects again."),
                               QStringLiteral("Please enter them again once you are logged on.")});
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

    // Saved only when there is something to save: a save with nothing in it would still go to
    // the server and, on a dead link, report a failure about nothing.
    if (anyTransaction(moduleConnection, &data::Transaction::hasUnsavedWork))
        saveEdits(main);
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

        dialog.Caption = QStringLiteral("Connection Test Success");
        dialog.ButtonCaptions = {QStringLiteral("OK")};
        dialog.Buttons = {mbOK};
        dialog.DlgType = mtConfirmation;
        dialog.Message = {QStringLiteral("Database connection passed....."), QStringLiteral("The nominated database"),
                          QStringLiteral("is accessible. Changes will be saved."), QString(),
                          QStringLiteral("Please logon again.")};
        dialog.Execute();

        // What the save before the test could not store stays unsaved: a second save would
        // fail the same way on the old link. The datasets' edits go over to the new connection
        // (the main window posts them there); other writes are lost, and the user is told so.
        if (anyTransaction(moduleConnection, &data::Transaction::hasUnsavedWritesOutsideDatasets))
            tellUnsavedEditsAreLost(dialog);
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
