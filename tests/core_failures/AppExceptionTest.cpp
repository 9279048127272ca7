/*
 * Tests the failure handler `AppException` and the `classifyFailure` function it relies on. The
 * fixture routes every `FailureEffects` hook into a recorder: cancelled transactions, a count of
 * terminations, the last status text and a caps lock answer the test chooses. It also pushes a
 * wait cursor, then constructs the handler while a `ScriptedAsker` is alive. That asker answers
 * the boxes in order and keeps each one, and each box is split into lines with `shownBox`. The
 * table test compares those boxes with the specs `expected` builds per `Box` value. It also checks
 * cancelled edits, terminations, the cursor stack, `bLoginAborted` and the status text. Two
 * smaller tests check classification alone and the fallback to the main window's status panel.
 */
#include "FailureBoxSpecs.h"

#include "core/failures/AppException.h"
#include "core/failures/FailureClass.h"
#include "core/globals/ProcessValues.h"
#include "core/mainwindow/IMainWindow.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Transaction.h"

#include <QCursor>
#include <QGuiApplication>

#include <gtest/gtest.h>
#include <ibase.h>

using namespace quarvo;
using namespace quarvo::core;
using test::ShownBox;
using ui::BoxType;
using ui::StdButton;

namespace {

// Button lists shared by the specs: a single OK, or OK plus Cancel, whose Cancel is captioned
// "Exit" or "Continue" in the boxes below.
const QList<StdButton> okOnly{StdButton::Ok};
const QList<StdButton> okCancel{StdButton::Ok, StdButton::Cancel};

// One value per box spec in `expected`; G6 and G7 differ only in the caps lock line, and Lock and
// Version are the two edit conflict boxes.
enum Box { A, B, C, D, E, F, G6, G7, H, I, J, Lock, Version };

// Builds the box a case expects. Only `I` and `J` use `message`, quoting it as their third line. A
// trailing `""` in a spec stands for a message ending in an empty line, because `shownBox` drops
// only the one empty piece after the final CR LF.
ShownBox expected(Box box, const QString& message)
{
    switch (box) {
    case A:
        return {"Permissions Error", BoxType::Error, okOnly, {"OK"},
                {"There is a problem with your login....", "Your username or password are not valid,",
                 "OR your role is incorrectly selected.", "Please try again or request your Application",
                 "Administrator to correct your login details.", "The application will now exit."}};
    case B:
        return {"Permissions Error", BoxType::Warning, okOnly, {"OK"},
                {"You do not have permission", "to edit data under the current login."}};
    case C:
        return {"Database Busy", BoxType::Error, okOnly, {"OK"},
                {"The number you have entered", "is too large for this field."}};
    case D:
        return {"Invalid Data", BoxType::Warning, okOnly, {"OK"},
                {"Invalid date or time value", "Edits will be cancelled."}};
    case E:
        return {"Invalid Data", BoxType::Warning, okOnly, {"OK"},
                {"Invalid date or time value", "Use escape key to abandon changes."}};
    case F:
        return {"Server Not Available", BoxType::Error, okCancel, {"OK", "Exit"},
                {"There a problem with the server....", "it is either not available to you or it is offline.",
                 "Please check the application preferences  ", "or exit the application now."}};
    case G6:
    case G7: {
        QStringList lines{"There a problem with your login....", "Your username or password are not valid,",
                          "OR your role is incorrectly selected.", ""};
        // The caps lock warning goes after the blank line, so G7 has 7 lines and G6 has 6.
        if (box == G7)
            lines << "Your CAPS LOCK is ON";
        lines << "Click OK to try again or Exit the Application" << "";
        return {"Password Error", BoxType::Error, okCancel, {"OK", "Exit"}, lines};
    }
    case H:
        return {"No Permission", BoxType::Warning, okOnly, {"OK"},
                {"You do not have permission", "To edit data under the current login."}};
    case I:
        return {"Database Error", BoxType::Error, okOnly, {"OK"},
                {"There has been a database error.", "The exception message is as follows:", message,
                 "The application may cease to function correctly.",
                 "You are advised to close the application and start again.",
                 "If this problem persists, please contact application support.",
                 "Click OK to exit the application now."}};
    case J:
        return {"Unknown Error", BoxType::Error, okCancel, {"OK", "Continue"},
                {"There has been an unknown exception.", "The exception message is as follows:", message,
                 "You may choose to continue here and try to save your work", "Click OK to exit the application now."}};
    case Lock:
        return {"Edit Conflict", BoxType::Warning, okOnly, {"OK"},
                {"Someone else is editing this record.", "You may: ",
                 "   wait and try to refresh the data before trying to edit again,", "or",
                 "   return to make your changes at a later time."}};
    case Version:
        return {"Record Version Superceded", BoxType::Error, okOnly, {"OK"},
                {"Someone else has already saved their work on this record",
                 "and it is different to the way it was when you opened it.", "You must: ",
                 "   refresh your view on this record before attempting to make changes."}};
    }
    // Every enumerator returns inside the switch; this return only gives a non-void function a
    // value on every path.
    return {};
}

// The message the boxes quote: what the exception says as raised.
QString raisedMessage(std::exception_ptr e)
{
    // `DbError` is caught before `std::exception` so that its own `message()` is quoted; other
    // exceptions give `what()` decoded with the local 8-bit codec.
    try {
        std::rethrow_exception(e);
    } catch (const data::DbError& db) {
        return db.message();
    } catch (const std::exception& x) {
        return QString::fromLocal8Bit(x.what());
    }
}

}  // namespace

// What the handler did, recorded through its effects.
class AppExceptionTest : public ::testing::Test {
protected:
    // Runs again before each table row. It clears process-wide values such as `bLoginAborted` and
    // pushes one wait cursor, so that `cursorRestored` can be checked as an empty override stack.
    void SetUp() override
    {
        resetProcessValues();
        effects.connection = &connection;
        // Each call records the transaction it was given; a case that cancels edits must pass both
        // fixture transactions, default first.
        effects.cancelPendingEdits = [this](data::Transaction& t) { cancelled.append(&t); };
        effects.terminate = [this] { ++terminations; };
        effects.showStatus = [this](const QString& text) { status = text; };
        // Reads the member when the handler asks, so a case sets `capsLock` before `run` and the
        // hook sees that value.
        effects.capsLockOn = [this] { return capsLock; };
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    void TearDown() override
    {
        // Override cursors stack, and each restore pops one; looping empties the stack whether or
        // not the handler already restored the cursor.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        resetProcessValues();
    }

    // The asker must exist before the handler is constructed, so that the handler's boxes reach it
    // and take `answers` in order. The boxes are read out while the asker is still in scope.
    QList<ShownBox> run(std::exception_ptr error, QList<ui::ModalResult> answers)
    {
        ui::ScriptedAsker asker(std::move(answers));
        // The handler does all of its work while this temporary is constructed; nothing is kept
        // afterwards.
        AppException(error, effects);
        QList<ShownBox> boxes;
        for (const ui::Box& b : asker.shown())
            boxes.append(test::shownBox(b));
        return boxes;
    }

    // Members are built in order: the connection first, then the two transactions that refer to
    // it. `effects.connection` points at it from `SetUp`.
    data::Connection connection;
    data::Transaction defaultTransaction{connection};
    data::Transaction reportTransaction{connection};
    FailureEffects effects;
    // Filled by `cancelPendingEdits`; compared with both transactions in declaration order, or
    // with an empty list.
    QList<data::Transaction*> cancelled;
    int terminations = 0;
    QString status;
    bool capsLock = false;
};

// Each row raises one failure with a script of answers. A row with fewer boxes than answers leaves
// the rest unused. For example, a refused SELECT answered OK shows only A and terminates once,
// while answering Cancel twice shows A and then I, with no termination.
TEST_F(AppExceptionTest, EachFailureShowsItsBoxesAndHasItsEffects)
{
    // Builds a `DbError` carrying text, server error codes and an SQL state, with an empty SQL
    // state when the row gives none.
    const auto db = [](const char* text, QList<intptr_t> codes, const char* sqlState = "") {
        return std::make_exception_ptr(data::DbError(QString::fromLatin1(text), codes, QString::fromLatin1(sqlState)));
    };
    // A plain `runtime_error` carries only text, so any code or SQL state has to be inside it, as
    // an "ISC ERROR CODE:" or "SQLSTATE = " line.
    const auto plain = [](const char* text) { return std::make_exception_ptr(std::runtime_error(text)); };
    using R = ui::ModalResult;
    // The last two fields have defaults, so most rows stop at `cursorRestored`; only the login and
    // busy-fetching rows set them.
    struct Case {
        const char* name;
        std::exception_ptr error;
        QList<R> answers;
        bool capsLock;
        QList<Box> boxes;
        bool editsCancelled;
        int terminations;
        bool cursorRestored;
        bool loginAborted = false;
        QString status = {};
    } cases[] = {
        {"login cancelled, leading blanks", plain("  \t Login failed: the login was cancelled"), {}, false, {},
         false, 0, false, true},
        {"lock conflict",
         db("lock conflict on no wait transaction", {isc_lock_conflict, isc_deadlock, isc_update_conflict}), {},
         false, {Lock}, false, 0, false},
        {"update conflict",
         db("deadlock\nupdate conflicts with concurrent update", {isc_deadlock, isc_update_conflict}), {}, false,
         {Version}, false, 0, false},
        {"older server: read and write refused",
         plain("no permission for read/select access to TABLE T\nno permission for update/write access to TABLE T\n"
               "ISC ERROR CODE:335544352"),
         {R::mrOk}, false, {A}, false, 1, true},
        {"Firebird 3: update refused, OK cancels the edits",
         db("no permission for UPDATE access to TABLE TBLBLOCK", {isc_no_priv}), {R::mrOk}, false, {B}, true, 0, true},
        {"Firebird 3: insert refused, box closed: edits kept, the program goes on",
         db("no permission for INSERT access to TABLE TBLBLOCK", {isc_no_priv}), {R::mrCancel, R::mrOk}, false, {B},
         false, 0, true},
        {"Firebird 3: select refused ends the program, nothing more shown",
         db("no permission for SELECT access to TABLE TBLBLOCK", {isc_no_priv}), {R::mrOk, R::mrCancel}, false, {A},
         false, 1, true},
        {"Firebird 3: select refused, box closed, goes on to the database error",
         db("no permission for SELECT access to TABLE TBLBLOCK", {isc_no_priv}), {R::mrCancel, R::mrCancel}, false,
         {A, I}, false, 0, true},
        {"procedure refused: the permission box, the program goes on",
         db("no permission for EXECUTE access to PROCEDURE P", {isc_no_priv}), {R::mrOk, R::mrOk}, false, {B}, true, 0,
         true},
        {"generator refused: the permission box, the program goes on",
         db("no permission for USAGE access to GENERATOR GEN_TBLADDPSREFDOC_REFDOCIND", {isc_no_priv}),
         {R::mrOk, R::mrOk}, false, {B}, true, 0, true},
        {"refusal known by its text only (code and SQL state)",
         plain("no permission for USAGE access to GENERATOR G\nSQLSTATE = 28000\nISC ERROR CODE:335544352"),
         {R::mrOk, R::mrOk}, false, {B}, true, 0, true},
        {"role refused, by its SQL state", plain("no permission for USAGE access to ROLE R\nSQLSTATE = 28000"),
         {R::mrOk, R::mrOk}, false, {B}, true, 0, true},
        {"service refused to a user who is not the administrator",
         db("Unable to perform operation\n-You must be either SYSDBA or owner of the database",
            {isc_adm_task_denied}),
         {R::mrOk, R::mrOk}, false, {B}, true, 0, true},
        {"value out of range", plain("Value out of range"), {}, false, {C}, false, 0, false},
        {"Firebird 3 numeric overflow",
         db("arithmetic exception, numeric overflow, or string truncation\nnumeric value is out of range",
            {isc_arith_except, isc_numeric_out_of_range}),
         {}, false, {C}, false, 0, false},
        {"bad date, OK", plain("'31.02.2024' is not a valid date and time"), {R::mrOk}, false, {D}, true, 0, true},
        {"bad date, closed, continues", plain("'x' is not a valid date and time"), {R::mrCancel, R::mrCancel}, false,
         {D, J}, false, 0, true},
        {"escape to abandon, OK", plain("Use escape key to abandon changes"), {R::mrOk}, false, {E}, false, 0, true},
        {"server not available, OK", db("Unable to complete network request to host", {isc_network_error}), {R::mrOk},
         false, {F}, false, 0, true},
        {"server not available, Exit", db("Unable to complete network request to host", {isc_network_error}),
         {R::mrCancel}, false, {F}, false, 1, false},
        {"password refused, caps lock on", db("Your user name and password are not defined.", {isc_login}),
         {R::mrCancel}, true, {G7}, false, 1, false},
        {"password refused, caps lock off", plain("login refused\nISC ERROR CODE:335544472"), {R::mrOk}, false, {G6},
         false, 0, true},
        {"password refused, as the server words it: no edit is cancelled",
         db("Your user name and password are not defined. Ask your database administrator to set up a Firebird login.",
            {isc_login}, "28000"),
         {R::mrOk}, false, {G6}, false, 0, true},
        {"dynamic SQL error is silent", db("Dynamic SQL Error\nToken unknown", {isc_dsql_error, isc_sqlerr}), {}, false,
         {}, false, 0, false},
        {"dataset refuses to edit", plain("Cannot Edit current Row"), {}, false, {H}, false, 0, false},
        {"dataset refuses to insert", plain("Cannot Insert a new Row"), {}, false, {H}, false, 0, false},
        {"busy fetching", plain("dataset is busy fetching data"), {}, false, {}, false, 0, false, false,
         "Busy fetching records...."},
        {"other server error, OK", db("violation of PRIMARY or UNIQUE KEY constraint", {isc_unique_key_violation}),
         {R::mrOk}, false, {I}, false, 1, false},
        {"other server error, closed", db("violation of PRIMARY or UNIQUE KEY constraint", {isc_unique_key_violation}),
         {R::mrCancel}, false, {I}, false, 0, true},
        {"program's own error, OK", plain("'abc' is not a valid integer value"), {R::mrOk}, false, {J}, false, 1,
         false},
        {"program's own error, continue", plain("'abc' is not a valid integer value"), {R::mrCancel}, false, {J},
         false, 0, true},
        {"silent abort", std::make_exception_ptr(data::AbortError()), {}, false, {}, false, 0, false},
    };
    // `SCOPED_TRACE` names the failing row in each expectation's message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `TEST_F` runs `SetUp` only once for the whole table, so each row tears down and sets up
        // again to reset globals and the cursor stack.
        TearDown();
        SetUp();
        // `SetUp` does not touch the recorders, so without this each row would see the previous
        // row's cancellations, terminations and status.
        cancelled.clear();
        terminations = 0;
        status.clear();
        capsLock = c.capsLock;

        const QList<ShownBox> shown = run(c.error, c.answers);
        QList<ShownBox> want;
        for (Box b : c.boxes)
            want.append(expected(b, raisedMessage(c.error)));
        EXPECT_EQ(shown, want);
        const QList<data::Transaction*> all{&defaultTransaction, &reportTransaction};
        EXPECT_EQ(cancelled, c.editsCancelled ? all : QList<data::Transaction*>{});
        EXPECT_EQ(terminations, c.terminations);
        // True exactly when the handler popped the single cursor `SetUp` pushed.
        EXPECT_EQ(QGuiApplication::overrideCursor() == nullptr, c.cursorRestored);
        EXPECT_EQ(bLoginAborted, c.loginAborted);
        EXPECT_EQ(status, c.status);
    }
}

// The text alone does not decide a permission refusal: a server code or "SQLSTATE = 28000" must
// also be present. The refused action must be upper case SELECT to count as a read refusal, so
// lower case "select" falls to `WritePermission`. Blanks and control characters around "Value out
// of range" are ignored, but its lower-case form is unknown. An "ISC ERROR CODE:" with no number
// gives `DatabaseError`, and empty text gives `UnknownError`.
TEST(FailureClassTest, ClassifiesByTextAndCodes)
{
    const struct {
        const char* text;
        QList<intptr_t> codes;
        FailureClass expected;
    } cases[] = {
        {"Login failed", {isc_login}, FailureClass::LoginFailed},
        {"x\nISC ERROR CODE:335544345", {}, FailureClass::EditConflict},
        {"deadlock", {isc_deadlock}, FailureClass::EditConflict},
        // The text alone is not enough: the server's code or SQL state must say it is a refusal.
        {"no permission for UPDATE access to TABLE T", {}, FailureClass::UnknownError},
        {"no permission for UPDATE access to TABLE T", {isc_no_priv}, FailureClass::WritePermission},
        {"no permission for DELETE access to TABLE T", {isc_no_priv}, FailureClass::WritePermission},
        {"no permission for insert/write access to TABLE T", {isc_no_priv}, FailureClass::WritePermission},
        {"no permission for SELECT access to TABLE T", {isc_no_priv}, FailureClass::ReadPermission},
        {"no permission for update access", {isc_no_priv}, FailureClass::WritePermission},
        // Whatever the object refused, the code or the SQL state make it a permission refusal.
        {"no permission for USAGE access to GENERATOR G", {isc_no_priv}, FailureClass::WritePermission},
        {"no permission for EXECUTE access to PROCEDURE P", {isc_no_priv}, FailureClass::WritePermission},
        {"no permission for USAGE access to ROLE R\nSQLSTATE = 28000", {}, FailureClass::WritePermission},
        {"x\nISC ERROR CODE:335544352", {}, FailureClass::WritePermission},
        {"Your user name and password are not defined.\nSQLSTATE = 28000\nISC ERROR CODE:335544472", {isc_login},
         FailureClass::LoginRefused},
        {"no permission for select access", {isc_no_priv}, FailureClass::WritePermission},  // case-sensitive
        {"no permission for USAGE access to GENERATOR G", {}, FailureClass::UnknownError},  // no code, no state
        {"value out of range", {}, FailureClass::UnknownError},
        {"\x01\x02 Value out of range \r\n", {}, FailureClass::ValueOutOfRange},
        {"request to host", {isc_network_error}, FailureClass::ServerUnavailable},
        {"anything\nISC ERROR CODE:335544569", {}, FailureClass::DynamicSql},
        {"Cannot Insert a new Row", {}, FailureClass::DatasetRefusal},
        {"ISC ERROR CODE:", {}, FailureClass::DatabaseError},
        {"", {}, FailureClass::UnknownError},
    };
    // The text is streamed with a failed expectation, which tells the rows apart because they have
    // no names.
    for (const auto& c : cases)
        EXPECT_EQ(classifyFailure(QString::fromLatin1(c.text), c.codes), c.expected) << c.text;
}

namespace {

// A main window that records what is written into its status bar panels.
class StatusRecorder : public core::IMainWindow {
public:
    // One entry per write, in call order, as a panel index and text pair.
    QList<QPair<int, QString>> panels;
    // The only override that records anything; the rest are empty or return fixed values, so the
    // test sees status writes alone.
    void setStatusPanel(int panel, const QString& text) override { panels.append({panel, text}); }
    void BtnSaveAsClick() override {}
    void acCancelUpdatesExecute() override {}
    void cbBlockSearchModeClick() override {}
    void setBlockSearchModeChecked(bool) override {}
    void HandleError(const QString&, bool) override {}
    void acInventoryExecute() override {}
    void acSalesExecute() override {}
    void acViewScheduleExecute() override {}
    void setAutoSave(bool, int) override {}
    bool autoSaveActive() const override { return false; }
    QWidget* mainWidget() override { return nullptr; }
};

}  // namespace

// Without a status hook of its own the handler writes the main window's first panel.
TEST(AppExceptionStatusTest, BusyFetchingGoesToTheMainWindowsFirstPanel)
{
    // The busy-fetching text has its own box-free path, as the table's "busy fetching" row shows.
    const auto busy = std::make_exception_ptr(std::runtime_error("dataset is busy fetching data"));
    ui::ScriptedAsker asker;
    // The test relies on no main window being registered yet, so that the first handler call has
    // nowhere to write.
    ASSERT_EQ(core::Main, nullptr);
    // With no `showStatus` hook and no main window, the handler writes nothing and shows nothing.
    AppException(busy, FailureEffects{});  // no main window yet: nothing to write, nothing shown

    StatusRecorder main;
    // `core::Main` is process-wide; it is set only around the second call and reset at once, so
    // later tests still find it null.
    core::Main = &main;
    AppException(busy, FailureEffects{});
    core::Main = nullptr;

    // Exactly one write reached the main window, into panel 0, so the first call wrote nowhere.
    EXPECT_EQ(main.panels, (QList<QPair<int, QString>>{{0, QStringLiteral("Busy fetching records....")}}));
    EXPECT_TRUE(asker.shown().isEmpty());
}
