/*
 * Runs every window-opening command of the main window from a table of cases. Each Case gives the
 * login, the area shown, a setup, what the command must show and what it must leave behind. run()
 * connects, either to the embedded demo database or to the test server, and opens the window on
 * the case's area. It leaves an edit pending, runs the setup and triggers the command while a
 * timer reads and closes the first modal dialog. The visible windows found before and after are
 * compared to sort the outcome into the Shows kinds. The case's area, commit and instance-lifetime
 * expectations are then checked. A second test checks that a saw-log wizard that throws while
 * opening leaves its reference null, so that the command opens it again once the query is
 * restored.
 */
#include "MainFixture.h"

#include "core/monitor/TSQLMonitor.h"
#include "core/preferences/TPreferences.h"
#include "core/useradmin/TUserList2.h"
#include "platform/data/DbError.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Statement.h"
#include "platform/dataui/TIB_LookupCombo.h"
#include "platform/ui/Application.h"
#include "production/audit/AuditWindows.h"
#include "production/audit/TIB_Text.h"
#include "production/charts/TfrmSchedGantt.h"
#include "production/charts/TfrmTransGantt.h"
#include "production/common/DataReadout.h"
#include "production/intake/TfrmAddNewStone.h"
#include "production/movement/TfrmGMBlockLogItems.h"
#include "production/projects/TfrmProjectList.h"
#include "production/requests/TfrmSawRequest.h"
#include "production/sawlogs/SawLogWizards.h"
#include "production/sawlogs/TfrmBSawLogItems.h"
#include "production/sawlogs/TfrmSawLogItems.h"
#include "production/schedules/TdlgSchedWiz.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <iostream>

namespace quarvo::workspace {
namespace {

// What a command shows.
enum class Shows {
    // Also means no modal dialog reached the closing timer.
    Nothing,   // no box, no window
    Box,       // a message box (through the asker)
    // Read and closed by the timer in run() while the command is still running.
    Modal,     // a modal window, closed by the test
    // Each must be non-modal; the first one is passed to handedOver.
    Modeless,  // one or more windows left open
};

using State = std::function<void(TMain&, core::TdmLocalStore&)>;
using Window = std::function<QWidget*()>;

// The table fills these fields with designated initialisers, which must follow the order declared
// here. A case that gives only a name and a command expects nothing shown, area 1 before and
// after, no commit and no instance check.
struct Case {
    const char* name;
    const char* command;
    // Used only for embedded-database cases: connectToServer always logs in as SYSDBA with role
    // DBADMIN.
    const char* user = "SYSDBA";
    // The command reads the server's user accounts: the case runs on a server database (the
    // embedded engine cannot share the accounts with a server running on the same machine).
    bool server = false;
    int area = 1;          // area shown when the command runs
    State setup = {};      // the state the command meets
    // Chooses which branch of run()'s switch checks the outcome.
    Shows shows = Shows::Nothing;
    QStringList captions = {};  // box caption, or the titles of the windows shown (sorted)
    QStringList lines = {};  // the lines of the box's message
    bool accept = false;   // a modal window is closed with OK, else cancelled
    // What the window was given, checked while it shows (modal) or once it is open (modeless).
    std::function<void(QWidget*, core::TdmLocalStore&)> handedOver = {};
    // Modeless: the windows a second run of the command adds (-1: not run twice).
    int secondRunAdds = -1;
    // The instance reference, and whether it survives closing the window (the user list hides).
    Window instance = {};
    // Read only when `instance` is set and the case is not modal, after every extra top-level
    // window has been closed.
    bool keptAfterClose = false;
    // Defaults to 1, the same as `area`, so a case giving neither expects the area to stay as it
    // was.
    int areaAfter = 1;
    bool saves = false;    // "Save Edits" ran: the pending edit is committed
    State after = {};      // checks once the command has returned
};

// Turns a pointer to a window class into QWidget*, so that each `instance` lambda returns the type
// that Window needs; the implicit derived-to-base conversion does the work.
template <class W>
QWidget* asWidget(W* window)
{
    return window;
}

class OpenersTableTest : public MainFixture {
protected:
    // run() takes this set before and after the command; their difference is the set of windows
    // the command opened.
    static QSet<QWidget*> visibleWindows()
    {
        QSet<QWidget*> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                windows.insert(w);
        return windows;
    }

    // Titles are sorted so that captions compare in alphabetical order whatever order the windows
    // came up in; the inventory audit, for example, expects Billet, Block and Slab Audit.
    static QStringList titles(const QList<QWidget*>& windows)
    {
        QStringList list;
        for (QWidget* w : windows)
            list << w->windowTitle();
        list.sort();
        return list;
    }

    // The data module on a demo database of the test server, as SYSDBA.
    void connectToServer()
    {
        // Kept in server_, which committedHere uses to choose its connection; the case loop resets
        // it after TearDown.
        server_ = std::make_unique<test::ServerDatabase>(true);
        store_ = std::make_unique<core::TdmLocalStore>();
        data::Connection& connection = store_->IB_Connection1;
        connection.setParam(QStringLiteral("SERVER"), test::ServerDatabase::server());
        connection.setParam(QStringLiteral("PATH"), server_->path());
        connection.setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
        // Unlike the embedded database, the server connection needs the SYSDBA password from the
        // test server's settings.
        connection.setParam(QStringLiteral("PASSWORD"), test::ServerDatabase::sysdbaPassword());
        connection.setParam(QStringLiteral("ROLE NAME"), QStringLiteral("DBADMIN"));
        connection.connect();
        // Marks the connection good, as the fixture's connect() does, for code that checks this
        // flag.
        core::bConnectionOK = true;
    }

    // What is committed, read through a connection of its own to the case's database.
    QVariant committedHere(const QString& sql, const QVariantList& params)
    {
        // Cases without a server read through the fixture's own embedded database.
        if (!server_)
            return committed(sql, params);
        auto other = server_->connect();
        data::Transaction read(*other);
        const QVariant value = data::selectValue(read, sql, params);
        read.commit();
        return value;
    }

    // Runs one case from connection to the final instance check. A fatal assertion returns only
    // from this function, and the test loop then resets the fixture as usual.
    void run(const Case& c)
    {
        if (c.server)
            connectToServer();
        else
            connect(QStringLiteral("DBADMIN"), QLatin1String(c.user));
        core::LastPanel = c.area;
        TMain& main = open();
        main.resize(1400, 900);
        main.show();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        // If the create handler did not come up on LastPanel, the area is opened here so the
        // command meets the case's area.
        if (main.shownArea() != c.area)
            main.openArea(c.area);
        core::TdmLocalStore& dm = *store_;
        // An edit of the default transaction that only "Save Edits" makes permanent (the
        // database serves every case, so each writes its own value).
        static int runs = 0;
        // `runs` is static, so it keeps counting across cases: the first case writes "Pending edit
        // 1" and the second "Pending edit 2". A name committed by an earlier case therefore never
        // equals this case's value.
        const QString pending = QStringLiteral("Pending edit %1").arg(++runs);
        // The lowest project key, read from committed data through a separate connection.
        const QVariant project = committedHere(QStringLiteral("SELECT MIN(PROJIND) FROM TBLPROJECT"), {});
        // Runs in IB_Transaction1 without a commit, so committedHere sees the new name only if the
        // command commits that transaction.
        data::execute(dm.IB_Transaction1, QStringLiteral("UPDATE TBLPROJECT SET PROJNAME=? WHERE PROJIND=?"),
                      {pending, project});
        // The setup runs after the pending edit, so a setup that writes does so in the same
        // transaction.
        if (c.setup)
            c.setup(main, dm);

        ui::ScriptedAsker asker;
        // Taken after the setup, so any window the setup opens does not count as opened by the
        // command.
        const QSet<QWidget*> before = visibleWindows();
        // Whatever modal window comes up is read and closed; the timer keeps looking until
        // the command has returned, so an event loop run before the window shows does no harm.
        QStringList modalTitles;
        bool modalSeen = false;
        QTimer closer;
        closer.setInterval(5);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // modalSeen makes the timer act only once: it records and closes the first modal
            // dialog and ignores any later one.
            if (!dialog || modalSeen)
                return;
            modalSeen = true;
            modalTitles << dialog->windowTitle();
            // The dialog is inspected while it is still showing, before it is closed.
            if (c.handedOver)
                c.handedOver(dialog, dm);
            // Accepting takes the dialog's OK path, which for the wizards is what commits;
            // rejecting takes its cancel path.
            c.accept ? dialog->accept() : dialog->reject();
        });
        closer.start();
        QAction* command = main.action(QLatin1String(c.command));
        ASSERT_NE(command, nullptr);
        command->setEnabled(true);
        // The timer fires during any event loop that runs inside this call, which is how a modal
        // dialog opened here gets closed before trigger() returns.
        command->trigger();
        closer.stop();
        // Flushes deletions posted while the command ran, so closed dialogs are freed before
        // windows and references are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QList<QWidget*> opened;
        for (QWidget* w : visibleWindows())
            if (!before.contains(w))
                opened << w;

        // Each kind also checks that the other ways of showing things did not happen, so a command
        // that opens a window where a box was expected fails.
        switch (c.shows) {
        case Shows::Nothing:
            EXPECT_FALSE(modalSeen);
            EXPECT_TRUE(asker.shown().isEmpty());
            // On failure, the titles of the unexpected windows are printed, joined by '|'.
            EXPECT_TRUE(opened.isEmpty()) << titles(opened).join(QLatin1Char('|')).toStdString();
            break;
        case Shows::Box:
            EXPECT_FALSE(modalSeen);
            EXPECT_TRUE(opened.isEmpty());
            // Exactly one box is expected; the assertion stops run() here before indexing an empty
            // list.
            ASSERT_EQ(asker.shown().size(), 1);
            EXPECT_EQ(asker.shown()[0].caption, c.captions.value(0));
            EXPECT_EQ(asker.shown()[0].type, ui::BoxType::Information);
            EXPECT_EQ(asker.shown()[0].buttonCaptions, QStringList{QStringLiteral("Ok")});
            // Splits on any run of CR and LF and drops empty parts, so "a\r\n\r\nb" becomes ["a",
            // "b"] and is compared line by line whatever the line endings.
            EXPECT_EQ(asker.shown()[0].text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts),
                      c.lines);
            break;
        case Shows::Modal:
            EXPECT_TRUE(asker.shown().isEmpty());
            // At most one title can be recorded, since the timer acts only once.
            EXPECT_EQ(modalTitles, c.captions);
            EXPECT_TRUE(opened.isEmpty()) << titles(opened).join(QLatin1Char('|')).toStdString();
            break;
        case Shows::Modeless:
            EXPECT_FALSE(modalSeen);
            EXPECT_TRUE(asker.shown().isEmpty());
            EXPECT_EQ(titles(opened), c.captions);
            for (QWidget* w : opened)
                EXPECT_EQ(w->windowModality(), Qt::NonModal) << w->windowTitle().toStdString();
            // For a command that opens several windows, only the first one found is handed over.
            if (c.handedOver && !opened.isEmpty())
                c.handedOver(opened.first(), dm);
            // The command runs a second time. Adding 0 windows means the existing one is reused;
            // 1, as for server status, means a new one opens each time.
            if (c.secondRunAdds >= 0) {
                const QSet<QWidget*> shownNow = visibleWindows();
                command->trigger();
                EXPECT_EQ(int((visibleWindows() - shownNow).size()), c.secondRunAdds);
            }
            break;
        }
        EXPECT_EQ(main.shownArea(), c.areaAfter);
        // True only if the pending name was committed, through this database's own connection; it
        // must match `saves`.
        EXPECT_EQ(committedHere(QStringLiteral("SELECT PROJNAME FROM TBLPROJECT WHERE PROJIND=?"), {project}).toString() ==
                      pending,
                  c.saves);
        if (c.after)
            c.after(main, dm);

        // A modal wizard has already been closed by the timer, so its reference must already be
        // null.
        if (c.instance && c.shows == Shows::Modal) {
            // A wizard clears its reference when it goes.
            EXPECT_EQ(c.instance(), nullptr);
        } else if (c.instance) {
            EXPECT_NE(c.instance(), nullptr);
            // Every visible top-level window except the main one is closed, including any windows
            // the command opened.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w != &main)
                    w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // The user list hides instead of going away, so its reference is expected to survive
            // closing.
            EXPECT_EQ(c.instance() != nullptr, c.keptAfterClose);
        }
    }

    static void locateBlock(core::TdmLocalStore& dm, const char* blockNo)
    {
        // Moves the blocks query to the row with this block number.
        ASSERT_TRUE(dm.IB_QBlocks.locate({QStringLiteral("BLOCKNO")}, {QString::fromLatin1(blockNo)}));
    }

    // The refusal reason a saw-log wizard shows. It is empty when the conversion label is hidden
    // within the wizard, so a wizard that accepts the block yields "".
    static QString refusal(QWidget* wizard)
    {
        auto* w = static_cast<production::SawLogWizard*>(wizard);
        return w->stConversionText->isVisibleTo(w) ? w->stConversionText->text() : QString();
    }

    // A wizard created by a case's setup before the command runs, so the command finds one already
    // there; it is owned here and reset after each case.
    std::unique_ptr<QDialog> stale_;
    std::unique_ptr<test::ServerDatabase> server_;
};

// Every command that opens a window, with the state it meets: what it shows (box text or window
// title), modal or not, what it hands over, the area shown afterwards and whether it saved.
TEST_F(OpenersTableTest, EachCommandChecksHandsOverAndReturnsAsItShould)
{
    // Builds a handedOver check for a refused saw log: the wizard must show `reason` and keep OK
    // disabled.
    const auto refused = [](const char* reason) {
        return [reason = QString::fromLatin1(reason)](QWidget* w, core::TdmLocalStore&) {
            auto* wizard = static_cast<production::SawLogWizard*>(w);
            EXPECT_EQ(refusal(wizard), reason);
            EXPECT_FALSE(wizard->OKBtn->isEnabled());
        };
    };
    // Builds a setup that selects the given block before the command runs.
    const auto block = [](const char* blockNo) {
        return [blockNo](TMain&, core::TdmLocalStore& dm) { locateBlock(dm, blockNo); };
    };
    // After-check that the new-stock-code lookup query has been closed.
    const State lookupNewClosed = [](TMain&, core::TdmLocalStore& dm) {
        EXPECT_FALSE(dm.IB_QStockCodeLookupNew.isOpen());
    };
    // Saved so the loop can undo any title change a case makes, such as the change made by
    // preferences.
    const QString previousTitle = ui::applicationTitle();
    const QString previousDisplayName = QGuiApplication::applicationDisplayName();

    const Case cases[] = {
        // --- preferences, users, About, monitor, status, print set-up -------------------------
        {.name = "preferences", .command = "acOpenPreferences",
         .setup = [](TMain&, core::TdmLocalStore&) { core::installPreferencesOpener(); },
         .shows = Shows::Modal, .captions = {"Quarvo Preferences"},
         .after = [previousDisplayName](TMain& main, core::TdmLocalStore&) {
             // The application's title is the window's caption afterwards; the captions of the
             // windows opened later stay their own (nothing is added to them).
             EXPECT_EQ(ui::applicationTitle(), main.windowTitle());
             // The display name stays as before, so nothing is added to the captions of windows
             // opened later.
             EXPECT_EQ(QGuiApplication::applicationDisplayName(), previousDisplayName);
         }},
        {.name = "user list, not SYSDBA", .command = "acUsersList", .user = "01ADMIN", .shows = Shows::Box,
         .captions = {"No Access"}, .lines = {"Your login does not permit User Management."}},
        {.name = "user list, SYSDBA", .command = "acUsersList", .server = true,
         .setup = [](TMain&, core::TdmLocalStore& dm) {
             // The server's accounts are shared by every test: this case brings its own.
             dm.IB_Connection1.executeImmediate(QStringLiteral(
                 "CREATE OR ALTER USER \"01OPENERS\" PASSWORD 'open01' FIRSTNAME 'Openers'"));
         },
         .shows = Shows::Modeless, .captions = {"User List"},
         .handedOver = [](QWidget* w, core::TdmLocalStore& dm) {
             // The window under check is the user list; it must have its own live connection to
             // the program's server and database.
             auto* list = static_cast<core::TUserList2*>(w);
             // The list's own connection goes to the program's server and database.
             for (const char* name : {"SERVER", "PATH", "USER NAME"})
                 EXPECT_EQ(list->IB_Connection1.param(QLatin1String(name)), dm.IB_Connection1.param(QLatin1String(name)));
             EXPECT_EQ(list->loginPrefix, QStringLiteral("01"));
             EXPECT_TRUE(list->IB_Connection1.connected());
             EXPECT_TRUE(list->AddUserBtn->isEnabled());
             // At least one account is listed, such as the account this case creates.
             EXPECT_GT(list->UserList1->topLevelItemCount(), 0);
         },
         .secondRunAdds = 0, .instance = [] { return static_cast<QWidget*>(core::UserList2.data()); },
         .keptAfterClose = true,
         .after = [](TMain&, core::TdmLocalStore& dm) {
             // Drops the account the setup created, because the server's accounts outlive the test
             // database.
             dm.IB_Connection1.executeImmediate(QStringLiteral("DROP USER \"01OPENERS\""));
         }},
        {.name = "edit login after a password change", .command = "acChangePWord",
         .setup = [](TMain&, core::TdmLocalStore&) { core::bPasswordChanged = true; }, .shows = Shows::Box,
         .captions = {"Password Changed"}, .lines = {"You have already changed your password during this session.",
                    "You must exit and re-login to change it again."}},
        {.name = "edit login", .command = "acChangePWord", .server = true, .shows = Shows::Modal, .captions = {"Edit My logon details"}},
        {.name = "about", .command = "About", .shows = Shows::Modal, .captions = {"Ombrevale - Quarvo"},
         .handedOver = [](QWidget* w, core::TdmLocalStore&) { EXPECT_EQ(w->parentWidget(), nullptr); }},
        {.name = "monitor", .command = "acSQLMonitor", .shows = Shows::Modeless, .captions = {"Quarvo Monitor"},
         .secondRunAdds = 0},
        {.name = "server status: a new one each time", .command = "acServerStatus", .shows = Shows::Modeless,
         .captions = {"Application/Interbase Status Information"},
         .handedOver = [](QWidget* w, core::TdmLocalStore&) {
             // Server status stays on top and belongs to the main widget, so it is not a free
             // top-level window.
             EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
             EXPECT_EQ(w->parentWidget(), core::Main->mainWidget());
         },
         .secondRunAdds = 1},
        {.name = "print set-up", .command = "acFilePrintSetup", .shows = Shows::Modal, .captions = {"Print Setup"}},

        // --- charts, audit windows, project list --------------------------------------------
        {.name = "transaction chart", .command = "acGntTransactions", .area = 0, .shows = Shows::Modeless,
         .captions = {"Transaction Gantt"}, .secondRunAdds = 0, .instance = [] { return asWidget(production::frmTransGantt); },
         .areaAfter = 0},
        {.name = "schedule chart", .command = "acGntSchedules", .area = 5, .shows = Shows::Modeless,
         .captions = {"Schedule Gantt"}, .secondRunAdds = 0, .instance = [] { return asWidget(production::frmSchedGantt); },
         .areaAfter = 5},
        {.name = "item audit, inventory", .command = "acItemAudit", .area = 0, .shows = Shows::Modeless,
         .captions = {"Billet Audit", "Block Audit", "Slab Audit"}, .secondRunAdds = 0,
         .instance = [] { return asWidget(production::BlockEdit); }, .areaAfter = 0},
        {.name = "item audit, estimates", .command = "acItemAudit", .area = 3, .shows = Shows::Modeless,
         .captions = {"Audit"},
         .handedOver = [](QWidget*, core::TdmLocalStore& dm) {
             // In the estimates area, the audit window's text boxes are bound to the estimate
             // items' source and columns.
             EXPECT_EQ(production::ItemEdit->IB_Text7->dataSource(), &dm.dsQEstimateItems);
             EXPECT_EQ(production::ItemEdit->IB_Text7->dataField(), QStringLiteral("ESTITEMCREATE"));
             EXPECT_EQ(production::ItemEdit->IB_Text17->dataField(), QStringLiteral("USERUPDATE"));
         },
         .secondRunAdds = 0, .instance = [] { return asWidget(production::ItemEdit); }, .areaAfter = 3},
        {.name = "item audit, sales", .command = "acItemAudit", .area = 4, .shows = Shows::Modeless,
         .captions = {"Audit"},
         .handedOver = [](QWidget*, core::TdmLocalStore& dm) {
             // In the sales area, the same audit window is bound to the by-product sale items
             // instead.
             EXPECT_EQ(production::ItemEdit->IB_Text8->dataSource(), &dm.dsQBPSalesItems);
             EXPECT_EQ(production::ItemEdit->IB_Text8->dataField(), QStringLiteral("BYPRODITEMSUPDATE"));
             EXPECT_EQ(production::ItemEdit->IB_Text18->dataField(), QStringLiteral("USERCREATE"));
         },
         .areaAfter = 4},
        {.name = "item audit, schedules", .command = "acItemAudit", .area = 5, .shows = Shows::Modeless,
         .captions = {"Schedule Audit"},
         .handedOver = [](QWidget*, core::TdmLocalStore& dm) {
             // The schedule audit window is bound to the schedule items.
             EXPECT_EQ(production::SchedItemEdit->IB_Text7->dataSource(), &dm.dsQJScheduleItems);
             EXPECT_EQ(production::SchedItemEdit->IB_Text7->dataField(), QStringLiteral("JSITEMCREATE"));
         },
         .secondRunAdds = 0, .instance = [] { return asWidget(production::SchedItemEdit); }, .areaAfter = 5},
        {.name = "item audit, products", .command = "acItemAudit", .area = 2, .areaAfter = 2},
        {.name = "item audit, administration", .command = "acItemAudit"},
        {.name = "project list", .command = "acnViewProjectList", .shows = Shows::Modeless,
         .captions = {"Project Listing"}, .secondRunAdds = 0, .instance = [] { return asWidget(production::frmProjectList); }},

        // --- the schedule wizard -------------------------------------------------------------
        {.name = "new schedule from an estimate already scheduled", .command = "acScheduleWizard", .area = 3,
         .setup = [](TMain&, core::TdmLocalStore& dm) {
             // ES-200 is an estimate that is already converted, so the wizard opens but refuses
             // the conversion.
             ASSERT_TRUE(dm.IB_QEstimates.locate({QStringLiteral("JSNO")}, {QStringLiteral("ES-200")}));
         },
         .shows = Shows::Modal, .captions = {"New Schedule Wizard"},
         .handedOver = [](QWidget* w, core::TdmLocalStore& dm) {
             auto* wizard = static_cast<production::TdlgSchedWiz*>(w);
             // The wizard opens in estimate-conversion mode, with OK and the second button off and
             // help on.
             EXPECT_TRUE(wizard->fbEstConversion);
             EXPECT_EQ(wizard->SchedTitleEdit->text(), QStringLiteral("Town hall steps"));
             EXPECT_FALSE(wizard->OKBtn->isEnabled());
             EXPECT_FALSE(wizard->BitBtn4->isEnabled());
             EXPECT_TRUE(wizard->HelpBtn->isEnabled());
             EXPECT_EQ(wizard->stConversionTExt->text(),
                       QStringLiteral("This estimate is converted to a schedule already: it cannot be converted again."));
             // In conversion mode, the combo uses the second stock-code lookup, not the new one.
             EXPECT_EQ(wizard->IB_LookupCombo3->query(), &dm.IB_QStockCodesLookup2);
         },
         .areaAfter = 3, .after = lookupNewClosed},
        {.name = "new schedule from an estimate not yet scheduled", .command = "acScheduleWizard", .area = 3,
         .setup = [](TMain&, core::TdmLocalStore& dm) {
             // ES-201 is not yet converted, so OK is on and help is off.
             ASSERT_TRUE(dm.IB_QEstimates.locate({QStringLiteral("JSNO")}, {QStringLiteral("ES-201")}));
         },
         .shows = Shows::Modal, .captions = {"New Schedule Wizard"},
         .handedOver = [](QWidget* w, core::TdmLocalStore&) {
             auto* wizard = static_cast<production::TdlgSchedWiz*>(w);
             EXPECT_TRUE(wizard->OKBtn->isEnabled());
             EXPECT_TRUE(wizard->BitBtn4->isEnabled());
             EXPECT_FALSE(wizard->HelpBtn->isEnabled());
             // The estimate's "material cost included" goes to the program-stone box.
             EXPECT_TRUE(wizard->cbProgramStone->isChecked());
         },
         .areaAfter = 3},
        {.name = "new schedule, OK", .command = "acScheduleWizard", .shows = Shows::Modal,
         .captions = {"New Schedule Wizard"}, .accept = true,
         .handedOver = [](QWidget* w, core::TdmLocalStore& dm) {
             // Without an estimate, the wizard creates a new schedule, using the new-stock-code
             // lookup, which is open while it shows; the after-check expects it closed once the
             // wizard has gone.
             auto* wizard = static_cast<production::TdlgSchedWiz*>(w);
             EXPECT_FALSE(wizard->fbEstConversion);
             EXPECT_EQ(wizard->stConversionTExt->text(), QStringLiteral("Creating New Schedule"));
             EXPECT_TRUE(dm.IB_QStockCodeLookupNew.isOpen());
             EXPECT_EQ(wizard->IB_LookupCombo3->query(), &dm.IB_QStockCodeLookupNew);
         },
         .areaAfter = 5, .saves = true, .after = lookupNewClosed},
        {.name = "new schedule while a wizard exists", .command = "acScheduleWizard",
         .setup = [this](TMain& main, core::TdmLocalStore& dm) {
             // A wizard is made before the command runs. The case expects nothing shown, area 1
             // kept and no commit.
             stale_ = std::make_unique<production::TdlgSchedWiz>(dm, &main);
             QGuiApplication::restoreOverrideCursor();
             // Opened so the after-check can show that the command closed it.
             dm.IB_QStockCodeLookupNew.open();
         },
         .after = lookupNewClosed},

        // --- saw logs ------------------------------------------------------------------------
        {.name = "gang/wire log on a complete block", .command = "acGangWireSawLog", .area = 0,
         .setup = block("0101"), .shows = Shows::Modal, .captions = {"Gang/Wire Saw Log Wizard"},
         .handedOver = refused("Block is Complete"), .instance = [] { return asWidget(production::dlgGWSawLogWiz); },
         .areaAfter = 0},
        {.name = "gang/wire log on a block already on a log", .command = "acGangWireSawLog", .area = 0,
         .setup = block("0121"), .shows = Shows::Modal, .captions = {"Gang/Wire Saw Log Wizard"},
         .handedOver = refused("Block already selected"), .areaAfter = 0},
        {.name = "gang/wire log on a part block", .command = "acGangWireSawLog", .area = 0, .setup = block("0116"),
         .shows = Shows::Modal, .captions = {"Gang/Wire Saw Log Wizard"},
         .handedOver = [](QWidget* w, core::TdmLocalStore&) {
             auto* wizard = static_cast<production::SawLogWizard*>(w);
             EXPECT_EQ(wizard->IB_Text5->dataField(), QStringLiteral("RLENGTH"));
             EXPECT_EQ(wizard->IB_Text4->dataField(), QStringLiteral("RWIDTH"));
             EXPECT_EQ(wizard->IB_Text6->dataField(), QStringLiteral("RHEIGHT"));
             EXPECT_EQ(wizard->IB_Text7->dataField(), QStringLiteral("RVOLUME"));
         },
         .areaAfter = 0},
        {.name = "gang/wire log from another area, OK", .command = "acGangWireSawLog", .area = 3, .shows = Shows::Modal,
         .captions = {"Gang/Wire Saw Log Wizard"}, .accept = true,
         .handedOver = [](QWidget* w, core::TdmLocalStore&) {
             auto* wizard = static_cast<production::SawLogWizard*>(w);
             EXPECT_EQ(wizard->IB_Text5->dataField(), QStringLiteral("LENGTH"));
             EXPECT_FALSE(wizard->cbProgram->isEnabled());
         },
         .areaAfter = 0, .saves = true},
        {.name = "gang/wire log while a wizard exists", .command = "acGangWireSawLog", .area = 3,
         .setup = [this](TMain& main, core::TdmLocalStore& dm) {
             // Registered in the global reference, so the command finds a wizard already open;
             // stale_ owns it.
             auto* stale = new production::TdlgGWSawLogWiz(dm, &main);
             production::dlgGWSawLogWiz = stale;
             stale_.reset(stale);
         },
         .areaAfter = 3},
        {.name = "bridge/wire log on a slab already on a log", .command = "acBridgeWireSawLog", .area = 0,
         .setup = block("0107"), .shows = Shows::Modal, .captions = {"Bridge Saw Log Wizard"},
         .handedOver = refused("Slab already selected"), .instance = [] { return asWidget(production::dlgBRSawLogWiz); },
         .areaAfter = 0},
        {.name = "bridge/wire log on a slab cut into billets", .command = "acBridgeWireSawLog", .area = 0,
         .setup = block("0101"), .shows = Shows::Modal, .captions = {"Bridge Saw Log Wizard"},
         .handedOver = refused("Slab is Complete"), .areaAfter = 0},
        {.name = "bridge/wire log without a slab, from another area", .command = "acBridgeWireSawLog", .area = 5,
         .setup = [](TMain&, core::TdmLocalStore& dm) {
             // Area 5 is shown, so the blocks query is opened here before block 0150 is located.
             dm.IB_QBlocks.open();
             locateBlock(dm, "0150");
         },
         .shows = Shows::Modal, .captions = {"Bridge Saw Log Wizard"}, .handedOver = refused("No Slab selected"),
         .areaAfter = 0},
        {.name = "bridge/wire log, OK", .command = "acBridgeWireSawLog", .area = 0, .setup = block("0108"),
         .shows = Shows::Modal, .captions = {"Bridge Saw Log Wizard"}, .accept = true, .areaAfter = 0, .saves = true},

        // --- log items, requests, slips, purchased stone, new sale ------------------------------
        {.name = "gang/wire log items", .command = "acGangWireSawItems", .area = 3, .shows = Shows::Modeless,
         .captions = {"Gang/Wire Saw Logs"}, .secondRunAdds = 0,
         .instance = [] { return asWidget(production::frmSawLogItems); }, .areaAfter = 0, .saves = true},
        {.name = "bridge/wire log items", .command = "acBridgeWireSawItems", .area = 5, .shows = Shows::Modeless,
         .captions = {"Bridge/Wire Saw Logs"}, .secondRunAdds = 0,
         .instance = [] { return asWidget(production::frmBSawLogItems); }, .areaAfter = 0, .saves = true},
        {.name = "saw request", .command = "acGangWireRequest", .area = 0, .shows = Shows::Modeless,
         .captions = {"Gang/Wire Saw Request"}, .secondRunAdds = 0,
         .instance = [] { return asWidget(production::frmSawRequest); }, .areaAfter = 5},
        {.name = "block movements", .command = "acBlockMovement", .area = 3, .shows = Shows::Modeless,
         .captions = {"Block Movement Picking Slips"}, .secondRunAdds = 0,
         .instance = [] { return asWidget(production::frmGMBlockLogItems); }, .areaAfter = 0},
        {.name = "purchased stone", .command = "acAddPStone", .area = 5, .shows = Shows::Modeless,
         .captions = {"Add Purchased Stone"}, .secondRunAdds = 0,
         .instance = [] { return asWidget(production::frmAddNewStone); }, .areaAfter = 0, .saves = true},
        {.name = "new by-product sale", .command = "acNewBPSale", .area = 0, .areaAfter = 4, .saves = true},
    };
    // Each case gets its own connection, window and settings; the reset steps below run even after
    // a case fails.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Server cases are skipped, with a note on stderr, when no test server is set up.
        if (c.server && !test::ServerDatabase::configured()) {
            std::cerr << "Not run without a test server: " << c.name << '\n';
            continue;
        }
        run(c);
        // The stale wizard has the main window as its parent. It is freed before TearDown destroys
        // the window, so it is deleted once and leaves its parent first.
        stale_.reset();
        // Clears the preferences opener that a setup may have installed.
        core::preferencesOpener() = {};
        ui::setApplicationTitle(previousTitle);
        QGuiApplication::setApplicationDisplayName(previousDisplayName);
        TearDown();
        // Reset after TearDown, so the data module is gone before the server database it used.
        server_.reset();
        SetUp();
    }
}

// A saw-log wizard whose opening fails before it shows is freed with its reference, so the
// command works again once the fault is gone.
TEST_F(OpenersTableTest, ASawLogWizardThatFailsToOpenDoesNotBlockItsCommand)
{
    // The two saw-log commands, each with the global reference of its wizard.
    const struct {
        const char* command;
        std::function<QDialog*()> wizard;
    } cases[] = {{"acGangWireSawLog", [] { return static_cast<QDialog*>(production::dlgGWSawLogWiz); }},
                 {"acBridgeWireSawLog", [] { return static_cast<QDialog*>(production::dlgBRSawLogWiz); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Area 0 is the area from which both saw-log commands open their wizards in the table
        // above.
        TMain& main = shown(0);
        data::LiveQuery& schedules = store_->IB_QJSchedule;
        const QString sql = schedules.sql();
        schedules.close();
        // Replaces the schedules SQL with a query on a column that does not exist. Opening the
        // wizard then fails with a DbError.
        schedules.setSql(QStringLiteral("SELECT NOSUCHCOLUMN FROM TBLJOBSCHEDULE"));
        QAction* command = main.action(QLatin1String(c.command));
        command->setEnabled(true);
        // The command's failure reaches the application's handler, not the signal's caller.
        std::exception_ptr reached;
        const auto previous =
            ui::Application::setExceptionHandler([&](std::exception_ptr error) { reached = error; });
        command->trigger();
        ui::Application::setExceptionHandler(previous);
        ASSERT_TRUE(reached);
        EXPECT_THROW(std::rethrow_exception(reached), data::DbError);
        // The failed wizard must not remain in the global reference, or the command would not
        // build a new one.
        EXPECT_EQ(c.wizard(), nullptr);

        // Restores the original SQL; the query is left closed and reopens with it.
        schedules.setSql(sql);
        QString shown;
        QTimer closer;
        closer.setInterval(5);
        // Closes any modal dialog on each tick and keeps its title, which proves the wizard opened
        // this time.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown = dialog->windowTitle();
                dialog->reject();
            }
        });
        closer.start();
        command->trigger();
        closer.stop();
        EXPECT_FALSE(shown.isEmpty());
        // Resets by hand, so the next command starts from a new window and connection.
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace quarvo::workspace
