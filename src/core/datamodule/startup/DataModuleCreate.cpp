#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/startup/ConnectionSetup.h"
#include "core/datamodule/startup/SchemaCheck.h"
#include "core/datamodule/startup/StartupTexts.h"
#include "core/dialogs/MessageDialog.h"
#include "core/globals/ProcessValues.h"
#include "core/settings/Settings.h"
#include "core/startup/CommandLine.h"
#include "core/startup/Folders.h"
#include "platform/crash/CrashReporter.h"
#include "platform/data/ControlsOff.h"
#include "platform/data/DbError.h"
#include "platform/dataui/LiveQueryModel.h"
#include "platform/ui/Asker.h"

#include <ibase.h>

#include <optional>

namespace quarvo::core {

namespace {

const QString kUserName = QStringLiteral("USER NAME");
const QString kRoleName = QStringLiteral("ROLE NAME");
const QString kPath = QStringLiteral("PATH");
const QString kServer = QStringLiteral("SERVER");

void setCrashMailOptions(const QString& host, const QString& login, const QString& password)
{
    crash::setSmtpHost(host);
    crash::setSmtpLogin(login);
    crash::setSmtpPassword(password);
}

// The options change the settings for this run; a password goes to the connection only.
void applyCommandLineOptions(TdmLocalStore& dm, const QStringList& arguments)
{
    const CommandLineValues values = applyCommandLine(arguments, commandLineValuesFromSettings());
    storeInSettings(values);
    if (!values.password.isEmpty())
        dm.IB_Connection1.setParam(QStringLiteral("PASSWORD"), values.password);
    setCrashMailOptions(values.crashSmtpHost, values.crashSmtpLogin, values.crashSmtpPassword);
}

// What an attachment was made with: the database, the user, the role and the password.
struct AttachedAs {
    QString database, user, role, password;
    bool operator==(const AttachedAs&) const = default;
};

AttachedAs attachedAs(const data::Connection& con)
{
    return {con.databaseString(), con.param(kUserName), con.param(kRoleName), con.param(QStringLiteral("PASSWORD"))};
}

// The interactive login: the login dialog, then the accepted user and role are kept. The
// attachment the login made stays open for now: the silent connection takes it over when it
// would attach in the same way (see keepOrCloseLoginAttachment).
// Why the first connection failed, when the user needs more than the start-up text to put it
// right: the database file opened with the embedded engine is held by another program (another
// copy of this one), which no setting can mend. Empty otherwise.
QString reasonBeyondSettings(const data::Connection& con, std::exception_ptr error)
{
    if (con.isRemote())
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const data::DbError& e) {
        const QString text = e.text();
        if (e.hasCode(isc_io_error) && (text.contains(QLatin1String("\"lock\"")) ||
                                         text.contains(QLatin1String("already opened"))))
            return text;
    } catch (...) {
    }
    return {};
}

std::optional<AttachedAs> firstConnection(TdmLocalStore& dm, QString& whyNot)
{
    data::Connection& con = dm.IB_Connection1;
    try {
        con.disconnect();
        con.loginPrompt = true;
        con.setParam(kUserName, DBLogin);
        con.setParam(kRoleName, DBRole);
        bLoginAccepted = false;
        con.setParam(kPath, DBName);
        con.setParam(kServer, ServerName);
        con.connect();
        DBLogin = con.param(kUserName);
        DBRole = con.param(kRoleName);
        bLoginAccepted = true;
        bConnectionOK = true;
        return attachedAs(con);
    } catch (...) {
        if (con.loginAborted) {
            bLoginAborted = true;
            startup::askToTerminate(dm);
        } else {
            whyNot = reasonBeyondSettings(con, std::current_exception());
        }
        con.disconnect();
        bConnectionOK = false;
    }
    return std::nullopt;
}

// A second attachment with the same database, user, role and password would be the one the
// login made (a login takes a full authentication round with the server): it is kept. When the
// login dialog named another database, or the silent connection is not prepared, it is closed
// and the silent connection attaches anew, as it always did.
void keepOrCloseLoginAttachment(TdmLocalStore& dm, const std::optional<AttachedAs>& login)
{
    data::Connection& con = dm.IB_Connection1;
    const bool silent = bConnectionOK && bLoginAccepted && !bLoginAborted && !con.loginPrompt;
    if (!(silent && login && *login == attachedAs(con)))
        con.disconnect();
}

// The accepted user, role and typed password connect again without a dialog. Otherwise the
// start-up text says the connection failed, with the engine's reason below it when settings
// cannot mend it.
void prepareSilentConnection(TdmLocalStore& dm, const QString& whyNot)
{
    data::Connection& con = dm.IB_Connection1;
    if (bConnectionOK && bLoginAccepted && !bLoginAborted) {
        con.loginPrompt = false;
        con.setParam(kPath, DBName);
        con.setParam(kUserName, DBLogin);
        con.setParam(kRoleName, DBRole);
        con.setParam(QStringLiteral("PROTOCOL"), QStringLiteral("TCP/IP"));
        con.loginAttempts = 3;
        con.setParam(kServer, ServerName);
        return;
    }
    // Shown after a cancelled or refused login too, while the program is ending.
    const QString text = whyNot.isEmpty() ? startup::kConnectionFailedText
                                          : startup::kConnectionFailedText + QStringLiteral("\n\r\n\r") + whyNot;
    ui::ask(ui::BoxType::Information, QString(), text, {ui::StdButton::Ok});
}

// Always attempted; a login attachment that was kept is already connected.
void secondConnection(TdmLocalStore& dm)
{
    try {
        dm.IB_Connection1.connect();
    } catch (...) {
        if (dm.IB_Connection1.loginAborted) {
            bLoginAborted = true;
            startup::askToTerminate(dm);
        }
    }
}

// Opens the projects at the stored bookmark. Without a connection they stay closed: the main
// window then opens the preferences.
void openProjects(TdmLocalStore& dm)
{
    if (!dm.IB_Connection1.connected())
        return;
    dm.IB_QProject.open();
    dm.IB_QWorkOrders.open();
    dm.IB_QProjOffsLookup.open();
    // Without a stored bookmark the projects stay on their first row: holding and releasing the
    // controls would only read the work orders of that row a second time.
    if (QProjectBM.isEmpty())
        return;
    data::ControlsOff held(dm.IB_QProject);
    dm.IB_QProject.gotoBookmark(QProjectBM);
    held.release();
}

}  // namespace

void TdmLocalStore::DataModuleCreate(const QStringList& arguments)
{
    startup::setUpConnection(*this);

    SharedMessageDialog();  // made once, kept for the whole run
    // Forced writes and reserved page space stay at the server's defaults.

    HomeDrive = readHomeDrive();
    const QString applicationData = applicationDataFolder();
    SchemaCacheFolder = schemaCacheFolder(applicationData);

    startup::takeOverExceptionHandler(*this);

    bLoginAborted = false;
    LoadSettings();
    forceInstallationValues();

    crash::setOutputFolder(crashReportFolder(applicationData));
    setCrashMailOptions(SMTPHost, SMTPUserID, SMTPPWord);

    IB_Connection1.loginPrompt = true;
    applyCommandLineOptions(*this, arguments);
    crash::setSenderClasses({});

    bLoginAborted = false;
    IB_Connection1.userNamePrefix = startup::kUserNamePrefix;
    bConnectionOK = true;

    QString whyNot;
    const std::optional<AttachedAs> login = firstConnection(*this, whyNot);
    prepareSilentConnection(*this, whyNot);
    keepOrCloseLoginAttachment(*this, login);

    // The mail values given on the command line hold for this run only; the server name is saved.
    forceMailValues();
    SaveSettings();

    secondConnection(*this);
    startup::warnOfMissingSchemaObjects(IB_Connection1);

    ApplyRoleGate();
    SetActiveFilter();
    openProjects(*this);
    dataui::LiveQueryModel::setTitleHints(IB_QBlocks, {startup::kBlockGridLegend});
}

}  // namespace quarvo::core
