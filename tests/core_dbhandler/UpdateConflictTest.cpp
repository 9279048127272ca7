/*
 * Checks how an update conflict becomes a message box, and how the user's answer becomes an update
 * action. Each test fills a data::UpdateConflict with a kind, server error codes, a key,
 * per-column old, current and pending values, and flags. conflictCause reduces the conflict, or a
 * thrown exception, to a cause. buildConflictPrompt or conflictPrompt then turns cause and
 * conflict into box type, text and buttons, and conflictAction maps the pressed button back to an
 * UpdateAction. The last test drives the same path through the application handler, with a
 * scripted asker giving the answers.
 */
#include "core/dbhandler/ApplicationHandler.h"
#include "core/dbhandler/UpdateConflict.h"

#include "platform/data/DbError.h"
#include "platform/ui/Asker.h"

#include <gtest/gtest.h>
#include <ibase.h>

using namespace quarvo;
using namespace quarvo::dbhandler;
using data::UpdateAction;
using data::UpdateKind;
using ui::StdButton;

namespace {

// Builds one column of a conflict: oldValue as first read, currentValue as the server holds it
// now, pendingValue as edited; modified marks a pending edit even where the pending value is null.
data::ConflictColumn column(const QString& name, QVariant oldV, QVariant currentV, QVariant pendingV,
                            bool modified = false)
{
    data::ConflictColumn c;
    c.name = name;
    c.oldValue = std::move(oldV);
    c.currentValue = std::move(currentV);
    c.pendingValue = std::move(pendingV);
    c.modified = modified;
    return c;
}

// A block row with one key; the columns are filled per case.
data::UpdateConflict blockConflict(UpdateKind kind, QList<intptr_t> codes = {})
{
    // Every test row is keyed TBLBLOCK.BLOCKIND = 7, so each expected header reads
    // "TBLBLOCK.BLOCKIND: 7"; allowIgnore keeps the type's default, under which Ignore is offered.
    data::UpdateConflict c;
    c.kind = kind;
    c.codes = QVector<intptr_t>(codes.begin(), codes.end());
    c.keyColumns = {QStringLiteral("TBLBLOCK.BLOCKIND")};
    c.keyValues = {7};
    return c;
}

// A null QVariant for values a column lacks; the prompt prints it as <NULL>.
const QVariant null;

}  // namespace

// With currentRowPresent false the box is an Error saying the record was deleted, whatever the
// column values, and Ignore stays on offer for a change.
TEST(ConflictPrompt, RowGoneFromTheServer)
{
    data::UpdateConflict c = blockConflict(UpdateKind::Modify);
    c.currentRowPresent = false;
    c.columns = {column(QStringLiteral("TBLBLOCK.BLOCKNO"), QStringLiteral("A1"), null, QStringLiteral("A2"))};
    const ConflictPrompt p = buildConflictPrompt(conflictCause(c), c);
    EXPECT_EQ(p.type, ui::BoxType::Error);
    EXPECT_EQ(p.text, QStringLiteral("A conflict occurred while updating record:\r\n\r\n"
                                     "TBLBLOCK.BLOCKIND: 7\r\n\r\n"
                                     "The record was deleted by another user."));
    EXPECT_EQ(p.buttons, (QList<StdButton>{StdButton::Ok, StdButton::Ignore}));
}

TEST(ConflictPrompt, LiveDataListsEachChangedColumn)
{
    data::UpdateConflict c = blockConflict(UpdateKind::Modify);
    c.overwriteWarning = true;
    // The expected text shows which columns are left out: BLOCKIND (old, current and pending all
    // 7) and the computed VOLUME, though its values differ. COMMENTS appears only through the
    // overwrite warning, with each value cut to 20 characters plus "[...]". PIC, a blob, gets only
    // the one-line form.
    data::ConflictColumn computed = column(QStringLiteral("VOLUME"), 1, 2, 3);
    computed.computed = true;
    data::ConflictColumn picture =
        column(QStringLiteral("TBLBLOCK.PIC"), QByteArray("\x01\x02", 2), QByteArray("\x01\x03", 2), null);
    picture.blob = true;
    c.columns = {
        column(QStringLiteral("TBLBLOCK.BLOCKIND"), 7, 7, 7),
        column(QStringLiteral("TBLBLOCK.BLOCKNO"), QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A1")),
        computed,
        column(QStringLiteral("TBLBLOCK.COMMENTS"), QStringLiteral("123456789012345678901"),
               QStringLiteral("123456789012345678901"), null, true),
        picture,
    };
    const ConflictPrompt p = buildConflictPrompt(conflictCause(c), c);
    EXPECT_EQ(p.text, QStringLiteral("A conflict occurred while updating record:\r\n\r\n"
                                     "TBLBLOCK.BLOCKIND: 7\r\n\r\n"
                                     "TBLBLOCK.BLOCKNO was changed by another user:\r\n\r\n"
                                     "   Original Value: A1\r\n"
                                     "   Current Value: A2\r\n"
                                     "   Pending Value: A1\r\n\r\n"
                                     "TBLBLOCK.COMMENTS will be overwritten if ignored:\r\n\r\n"
                                     "   Original Value: 12345678901234567890[...]\r\n"
                                     "   Current Value: 12345678901234567890[...]\r\n"
                                     "   Pending Change: <NULL>\r\n\r\n"
                                     "TBLBLOCK.PIC was changed by another user."));

    // Without the overwrite warning an unchanged column with a pending edit says nothing.
    c.overwriteWarning = false;
    EXPECT_FALSE(buildConflictPrompt(conflictCause(c), c).text.contains(QStringLiteral("COMMENTS")));
}

TEST(ConflictPrompt, WithoutLiveDataTheHeaderAloneEndsInAFullStop)
{
    // Without live data the header ends in a full stop and no key or columns follow; an Insert
    // offers only Ok even with allowIgnore set.
    data::UpdateConflict c = blockConflict(UpdateKind::Insert);
    c.showLiveData = false;
    c.allowIgnore = true;
    c.columns = {column(QStringLiteral("TBLBLOCK.BLOCKNO"), QStringLiteral("A1"), QStringLiteral("A2"), null)};
    const ConflictPrompt p = buildConflictPrompt(conflictCause(c), c);
    EXPECT_EQ(p.text, QStringLiteral("A conflict occurred while inserting record."));
    EXPECT_EQ(p.buttons, QList<StdButton>{StdButton::Ok});
    // The details of a change still use the short form when asked for.
    c.kind = UpdateKind::Modify;
    EXPECT_EQ(conflictDetails(c, false), QStringLiteral("TBLBLOCK.BLOCKNO was changed by another user."));
}

TEST(ConflictPrompt, CauseDecidesOpeningAndButtons)
{
    struct Case {
        const char* name;
        QList<intptr_t> codes;
        bool aborted;
        UpdateKind kind;
        const char* text;
        QList<StdButton> buttons;
    };
    // The opening words come from the codes, or from aborted when set. Lock violations add Retry,
    // key violations and plain conflicts add Ignore. A SelectRow kind has no verb, hence the
    // double space in "while  record".
    const Case cases[] = {
        {"lock", {isc_deadlock, isc_update_conflict}, false, UpdateKind::Delete,
         "A lock violation occurred while deleting record:\r\n\r\nTBLBLOCK.BLOCKIND: 7",
         {StdButton::Ok, StdButton::Retry}},
        {"abort", {}, true, UpdateKind::Modify, "Operation was aborted while updating record:\r\n\r\nTBLBLOCK.BLOCKIND: 7",
         {StdButton::Ok}},
        {"dsql", {isc_dsql_error}, false, UpdateKind::Lock,
         "A DSQL error occurred while locking record:\r\n\r\nTBLBLOCK.BLOCKIND: 7", {StdButton::Ok}},
        {"key", {isc_unique_key_violation}, false, UpdateKind::Modify,
         "A key violation occurred while updating record:\r\n\r\nTBLBLOCK.BLOCKIND: 7",
         {StdButton::Ok, StdButton::Ignore}},
        {"select row", {isc_update_conflict}, false, UpdateKind::SelectRow,
         "A conflict occurred while  record:\r\n\r\nTBLBLOCK.BLOCKIND: 7", {StdButton::Ok, StdButton::Ignore}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        data::UpdateConflict c = blockConflict(k.kind, k.codes);
        c.aborted = k.aborted;
        // A changed column: only key violations and plain conflicts describe it.
        c.columns = {column(QStringLiteral("TBLBLOCK.BLOCKNO"), 1, 2, 1)};
        const ConflictPrompt p = buildConflictPrompt(conflictCause(c), c);
        // QList::value(0) gives 0 for an empty list, so the abort case counts as not describing;
        // in this table only the key violation lists the changed BLOCKNO column.
        const bool describes = k.codes.value(0) == isc_unique_key_violation;
        EXPECT_EQ(p.text.startsWith(QString::fromLatin1(k.text)), true) << p.text.toStdString();
        EXPECT_EQ(p.text.contains(QStringLiteral("BLOCKNO")), describes);
        EXPECT_EQ(p.buttons, k.buttons);
        // Clearing allowIgnore must drop Ignore for every cause, including those that offered it
        // above.
        c.allowIgnore = false;
        EXPECT_FALSE(buildConflictPrompt(conflictCause(c), c).buttons.contains(StdButton::Ignore));
    }
}

// However the server refuses a new row, the box never says a record was deleted (a new row has
// no stored image to compare with) and offers no Ignore, which would keep the typed row on the
// screen as stored until the next read drops it. A value only one row may have (a unique
// constraint, or a unique index, which also refuses a value another user's unsaved row holds)
// is told in the office's words, for a new row and for a change alike.
TEST(ConflictPrompt, ARefusedNewRowIsNeverToldAsDeletedAndIsKept)
{
    const QString repeatedNew = QStringLiteral(
        "This new log line was not saved: a value in it is one that only one log line may have, and another log "
        "line has it already (saved, or not saved yet by another user).\r\n\r\n"
        "OK: go back to the log line to give it another value; \"Cancel Updates\" discards it, with every other "
        "unsaved edit.");
    // The wording for a change is that for a new row, with only the subject replaced.
    const QString repeatedChange = QString(repeatedNew).replace(QStringLiteral("This new log line"),
                                                                QStringLiteral("Your change to this log line"));
    struct Case {
        const char* name;
        QList<intptr_t> codes;
        UpdateKind kind;
        QString text;  // empty: the pack's box, checked only for what it must not say
    };
    const Case cases[] = {
        {"unique index, new row", {isc_no_dup}, UpdateKind::Insert, repeatedNew},
        {"unique constraint, new row", {isc_unique_key_violation, isc_no_dup}, UpdateKind::Insert, repeatedNew},
        {"unique index, change", {isc_no_dup}, UpdateKind::Modify, repeatedChange},
        {"update conflict, new row", {isc_update_conflict}, UpdateKind::Insert, {}},
        {"no code, new row", {}, UpdateKind::Insert, {}},
        {"lock, new row", {isc_deadlock}, UpdateKind::Insert, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        data::UpdateConflict c;
        c.kind = k.kind;
        c.codes = QVector<intptr_t>(k.codes.begin(), k.codes.end());
        c.keyColumns = {QStringLiteral("TBLGSLIST.GSREQIND")};
        // A new row has no stored key yet, so the key value is null and the columns carry no old
        // or current values.
        c.keyValues = {QVariant()};
        // As the layer fills a new row's conflict: present, with no stored values.
        c.columns = {column(QStringLiteral("TBLGSLIST.GSREQIND"), null, null, null),
                     column(QStringLiteral("TBLGSLIST.GSNO"), null, null, 4, true)};
        // Uses conflictPrompt, not buildConflictPrompt: a no_dup code, alone or after a unique key
        // violation, yields the repeated-value text for Insert and Modify alike. The other cases
        // are only checked for never saying "deleted" and for offering no Ignore on an Insert.
        const ConflictPrompt p = conflictPrompt(conflictCause(c), c);
        if (!k.text.isEmpty()) {
            EXPECT_EQ(p.text, k.text);
            EXPECT_EQ(p.buttons, QList<StdButton>{StdButton::Ok});
        }
        EXPECT_FALSE(p.text.contains(QStringLiteral("deleted"))) << p.text.toStdString();
        if (k.kind == UpdateKind::Insert) {
            EXPECT_FALSE(p.buttons.contains(StdButton::Ignore));
        }
    }
}

// A DbError's codes choose the cause; any exception that is neither AbortError nor a recognised
// DbError falls back to a plain Conflict.
TEST(ConflictPrompt, CauseFromTheException)
{
    EXPECT_EQ(conflictCause(std::make_exception_ptr(data::AbortError())), ConflictCause::Aborted);
    EXPECT_EQ(conflictCause(std::make_exception_ptr(data::DbError(QStringLiteral("x"), {isc_deadlock}, {}))),
              ConflictCause::LockViolation);
    EXPECT_EQ(conflictCause(std::make_exception_ptr(data::DbError(QStringLiteral("x"), {isc_update_conflict}, {}))),
              ConflictCause::Conflict);
    EXPECT_EQ(conflictCause(std::make_exception_ptr(std::runtime_error("x"))), ConflictCause::Conflict);
}

// With cached updates the box becomes a Warning, the header is followed by a skip question, and
// the buttons are Yes, Abort and Retry.
TEST(ConflictPrompt, CachedUpdatesAskToSkip)
{
    data::UpdateConflict c = blockConflict(UpdateKind::Modify, {isc_deadlock});
    c.cachedUpdates = true;
    c.showLiveData = false;
    const ConflictPrompt p = buildConflictPrompt(conflictCause(c), c);
    EXPECT_EQ(p.type, ui::BoxType::Warning);
    EXPECT_EQ(p.text, QStringLiteral("A lock violation occurred while updating record.\r\n\r\n"
                                     "Skip updating this record and continue?"));
    EXPECT_EQ(p.buttons, (QList<StdButton>{StdButton::Yes, StdButton::Abort, StdButton::Retry}));
}

// Without cached updates Ok means Abort; with them Yes means Skip. Cancel and None expect Fail,
// the same value passed in as the proposed action.
TEST(ConflictPrompt, AnswersBecomeUpdateActions)
{
    struct Case { ui::ModalResult answer; bool cached; UpdateAction expected; };
    const Case cases[] = {
        {ui::mrOk, false, UpdateAction::Abort},     {ui::mrRetry, false, UpdateAction::Retry},
        {ui::mrIgnore, false, UpdateAction::Ignore}, {ui::mrCancel, false, UpdateAction::Fail},
        {ui::mrYes, true, UpdateAction::Skip},      {ui::mrAbort, true, UpdateAction::Abort},
        {ui::mrRetry, true, UpdateAction::Retry},   {ui::mrNone, true, UpdateAction::Fail},
    };
    for (const Case& k : cases)
        EXPECT_EQ(conflictAction(k.answer, k.cached, UpdateAction::Fail), k.expected) << int(k.answer);
}

TEST(ConflictPrompt, HandlerAsksThroughTheAsker)
{
    TIB_ApplicationHandler_VCL handler;
    // The handler's boxes reach this asker, which answers them in order from its list (Retry, then
    // Cancel) and keeps each box it was shown.
    ui::ScriptedAsker asker({ui::mrRetry, ui::mrCancel});
    data::UpdateConflict c = blockConflict(UpdateKind::Modify, {isc_deadlock});
    EXPECT_EQ(handler.handleUpdateError(c, UpdateAction::Fail), UpdateAction::Retry);
    // Closing the box leaves the action as proposed.
    EXPECT_EQ(handler.handleUpdateError(c, UpdateAction::Fail), UpdateAction::Fail);
    // Both calls showed a box; the first, for a lock violation on a Modify, is an Error with Ok
    // and Retry.
    ASSERT_EQ(asker.shown().size(), 2);
    EXPECT_EQ(asker.shown()[0].type, ui::BoxType::Error);
    EXPECT_EQ(asker.shown()[0].buttons, (QList<StdButton>{StdButton::Ok, StdButton::Retry}));
}
