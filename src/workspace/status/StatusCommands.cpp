/*
 * Runs the status commands for schedule items, whole schedules and blocks. These mark items
 * complete or outward, clear those marks, mark a schedule as goods outward, and toggle a block's
 * "Tag Retrieved" state. Item and block changes each write in a snapshot transaction of their own
 * on IB_Connection1 and add history rows. The schedule command writes through IB_Transaction1
 * under a savepoint. Callers pass saveEdits, which is run around the writes so that pending grid
 * edits are posted first and the rows show the new state afterwards. Database errors end in a
 * conflict message, except for permission failures in item steps, which propagate.
 */
#include "workspace/status/StatusCommands.h"

#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/planning/ScheduleCursors.h"
#include "core/failures/FailureClass.h"
#include "core/globals/TransactionTypes.h"
#include "platform/data/DbError.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionScope.h"
#include "platform/ui/Asker.h"

namespace quarvo::workspace::status {

namespace {

const QString kConflict = QStringLiteral("There has been a conflict with another operator, please try again.");
// Shown only after the item update has committed without history rows, because the item has no
// billets.
const QString kNoSawLog =
    QStringLiteral("No Bridge Saw log has been entered for this item - no transaction will be created");
const QString kNotComplete = QStringLiteral(
    "Items cannot be marked outward unless they are first marked complete     \r\n"
    "Please return and complete these items first.");

// One item change: the update of the item and the history row its billets receive.
struct ItemStep {
    // The item key is bound as the update's only parameter.
    QString update;  // ends in "WHERE JSITEMIND=?"
    int tranType;
    QString comment;
};

const ItemStep kComplete{QStringLiteral("UPDATE TBLJSITEM SET JSITEMCOMP='Y', JSITEMCOMPDATE='NOW' WHERE JSITEMIND=?"),
                         core::TRAN_ITEM_COMPLETED, QStringLiteral("Schedule Item marked complete")};
const ItemStep kOutward{QStringLiteral("UPDATE TBLJSITEM SET JSGOUT='Y', JSDOUT='NOW' WHERE JSITEMIND=?"),
                        core::TRAN_GOODS_OUTWARD, QStringLiteral("Schedule item marked outward")};
// Renewing touches only the date, since JSGOUT is already 'Y'.
const ItemStep kOutwardRenewed{QStringLiteral("UPDATE TBLJSITEM SET JSDOUT='NOW' WHERE JSITEMIND=?"),
                               core::TRAN_GOODS_OUTWARD,
                               QStringLiteral("Schedule item marked outward updated/revised")};
// Clearing completion also clears outward, because marking outward requires a completed item.
const ItemStep kClearComplete{
    QStringLiteral("UPDATE TBLJSITEM SET JSITEMCOMP='N', JSITEMCOMPDATE=NULL, JSGOUT='N', JSDOUT=NULL "
                   "WHERE JSITEMIND=?"),
    core::TRAN_STATUS_CHANGED, QStringLiteral("Schedule Item status cleared")};
const ItemStep kClearOutward{QStringLiteral("UPDATE TBLJSITEM SET JSGOUT='N', JSDOUT=NULL WHERE JSITEMIND=?"),
                             core::TRAN_STATUS_CHANGED, QStringLiteral("Schedule Item outward status cleared")};

// Unlike flagOn, no trimming is done and null is not 'Y'.
bool isYes(const QVariant& value)
{
    return value.toString() == QLatin1String("Y");
}

// Writes one item's change in a snapshot transaction of its own. Every billet sawn for the
// item gets the history row (several billets no longer turn the item into a conflict).
void applyStep(core::TdmLocalStore& store, const ItemStep& step)
{
    // The item is the current row of IB_QJScheduleItems, so the caller must position the dataset
    // first.
    const data::LiveQuery& items = store.IB_QJScheduleItems;
    const QVariant key = items.value(QStringLiteral("JSITEMIND"));
    // BCOUNT decides whether history rows are written at all.
    const bool hasBillets = items.value(QStringLiteral("BCOUNT")).toInt() >= 1;
    // A separate transaction means a failure here leaves the user's pending work in the default
    // transaction untouched.
    data::Transaction transaction(store.IB_Connection1, data::Isolation::Concurrency);
    try {
        data::TransactionScope scope(transaction);
        transaction.start();
        data::execute(transaction, step.update, {key});
        // Inserts one history row for each TBLITEM row whose TEMPLINK is the item key. An item
        // with three billets gets three rows.
        if (hasBillets)
            data::execute(transaction,
                          QStringLiteral("INSERT INTO TBLTRANSACTIONITEM (TRANIND, LINKTOSLABTRAN, TRANTYPE, COMMENT, "
                                         "\"DATE\", LINKTOITEM) SELECT NULL, 0, CAST(? AS INTEGER), "
                                         "CAST(? AS VARCHAR(255)), CAST('NOW' AS TIMESTAMP), ITEMIND FROM TBLITEM "
                                         "WHERE TEMPLINK=?"),
                          {step.tranType, step.comment, key});
        // The writes are committed only here, after both statements have run.
        scope.commit();
    } catch (const data::DbError& e) {
        // A login that may not write is no conflict: the application's handler explains it.
        const core::FailureClass failure = core::classifyFailure(e.message(), e.codes());
        // Permission failures propagate to the application's handler. Any other error is reported
        // as a conflict, and the no-log message is skipped.
        if (failure == core::FailureClass::WritePermission || failure == core::FailureClass::ReadPermission)
            throw;
        ui::showMessage(kConflict);
        return;
    }
    if (!hasBillets)
        ui::showMessage(kNoSawLog);
}

// `single` is true when no rows were selected and only the current item is changed.
void markOne(ItemCommand command, core::TdmLocalStore& store, bool single)
{
    const data::LiveQuery& items = store.IB_QJScheduleItems;
    const bool complete = isYes(items.value(QStringLiteral("JSITEMCOMP")));
    // Marking an already complete item writes nothing.
    if (command == ItemCommand::MarkComplete) {
        if (!complete)
            applyStep(store, kComplete);
        return;
    }
    // For example, take three selected items: one already outward, one complete and one open. The
    // first is skipped, the second is marked outward, and the third raises the error box with
    // nothing written.
    if (isYes(items.value(QStringLiteral("JSGOUT")))) {
        // Only an item chosen alone has its outward date renewed.
        if (single)
            applyStep(store, kOutwardRenewed);
    } else if (complete) {
        applyStep(store, kOutward);
    } else {
        ui::ask(ui::BoxType::Error, QString(), kNotComplete, {ui::StdButton::Ok});
    }
}

}  // namespace

QString recordedUserName(const QString& login)
{
    // Only the program's own users carry the "01" prefix; other logins (SYSDBA) stay whole.
    return login.startsWith(QLatin1String("01")) ? login.mid(2, 32) : login.left(32);
}

void runItemCommand(ItemCommand command, core::TdmLocalStore& store, const QStringList& selected,
                    const std::function<void()>& saveEdits)
{
    data::LiveQuery& items = store.IB_QJScheduleItems;
    // Nothing happens without an open dataset and a current row.
    if (!items.isOpen() || items.currentRow() < 0)
        return;
    // The clear commands act only on the current item, even when rows are selected, and only when
    // it is complete. This applies to clearing outward as well.
    if (command == ItemCommand::ClearComplete || command == ItemCommand::ClearOutward) {
        if (!isYes(items.value(QStringLiteral("JSITEMCOMP"))))
            return;
        saveEdits();
        applyStep(store, command == ItemCommand::ClearComplete ? kClearComplete : kClearOutward);
        saveEdits();
        return;
    }
    // Pending grid edits are saved first so that they do not hold the rows being written.
    saveEdits();
    // Remembered so that the user's row is current again after the walk over the selection.
    const QString current = items.bookmark();
    if (selected.isEmpty()) {
        markOne(command, store, true);
    } else {
        // Bookmarks that no longer resolve are skipped.
        for (const QString& bookmark : selected)
            if (items.gotoBookmark(bookmark))
                markOne(command, store, false);
    }
    items.gotoBookmark(current);
    saveEdits();
}

void allGoodsOutward(core::TdmLocalStore& store, const QStringList& selected, const std::function<void()>& saveEdits)
{
    data::LiveQuery& schedules = store.IB_QJSchedule;
    if (!schedules.isOpen() || schedules.currentRow() < 0)
        return;
    const QString text = QStringLiteral("Marking this Schedule: \"") + schedules.value(QStringLiteral("JSNO")).toString() +
                         QStringLiteral(" - ") + schedules.value(QStringLiteral("JSTITLE")).toString() +
                         QStringLiteral("\" as Goods Outward\r\n"
                                        "Will mark all incompleted items as complete and all undelivered items as "
                                        "Outward\r\nand create an item transaction entry in Inventory.\r\n"
                                        "Do you wish to continue?");
    // Any answer other than Yes leaves everything unwritten.
    if (ui::ask(ui::BoxType::Warning, QString(), text, {ui::StdButton::Yes, ui::StdButton::Cancel}) !=
        ui::ModalResult::mrYes)
        return;
    const QString current = schedules.bookmark();
    // Marks the schedule that is current and runs both schedule update statements for it. The loop
    // below moves the current row before each call.
    const auto markCurrent = [&store, &schedules] {
        schedules.setValue(QStringLiteral("JSSTATUS"), QStringLiteral("Y"));
        schedules.post();
        core::planning::executeForCurrentSchedule(store.IB_CUpdSchedule, schedules);
        core::planning::executeForCurrentSchedule(store.IB_CUpdGoodsOut, schedules);
    };
    // The command is all or nothing: its writes share the default transaction with the user's
    // other pending work, so they run under a savepoint that a failure rolls back whole.
    schedules.postPending();
    const QString savepoint = QStringLiteral("ALL_GOODS_OUTWARD");
    data::Transaction& transaction = store.IB_Transaction1;
    transaction.savepoint(savepoint);
    try {
        if (selected.isEmpty()) {
            markCurrent();
        } else {
            for (const QString& bookmark : selected)
                if (schedules.gotoBookmark(bookmark))
                    markCurrent();
        }
        // Releasing keeps the writes pending in IB_Transaction1. Nothing is committed here.
        transaction.releaseSavepoint(savepoint);
    } catch (const data::DbError&) {
        // Drops an unposted edit before the rollback so the dataset does not try to post it again.
        schedules.cancelPending();
        transaction.rollbackToSavepoint(savepoint);
        transaction.releaseSavepoint(savepoint);
        // The rows as shown still hold the undone changes: read them again.
        schedules.refresh();
        schedules.gotoBookmark(current);
        ui::showMessage(kConflict);
        return;
    }
    schedules.gotoBookmark(current);
    saveEdits();
}

QString tagCommandCaption(const core::TdmLocalStore& store)
{
    // Only 'N' offers marking. Any other value, null included, offers unmarking.
    return store.IB_QBlocks.value(QStringLiteral("STAGATT")).toString() == QLatin1String("N")
               ? QStringLiteral("Mark Tag Retrieved")
               : QStringLiteral("UNMark Tag Retrieved");
}

void toggleTagRetrieved(core::TdmLocalStore& store, const std::function<void()>& saveEdits)
{
    data::LiveQuery& blocks = store.IB_QBlocks;
    if (!blocks.isOpen() || blocks.currentRow() < 0)
        return;
    // This is the same test as tagCommandCaption, so the menu caption and the action always agree.
    const bool mark = blocks.value(QStringLiteral("STAGATT")).toString() == QLatin1String("N");
    const QString blockNo = blocks.value(QStringLiteral("BLOCKNO")).toString();
    const QVariant key = blocks.value(QStringLiteral("BLOCKIND"));
    // The recorded name goes into the history comment and the block comment.
    const QString user = recordedUserName(store.IB_Connection1.param(QStringLiteral("USER NAME")));
    const QString question = (mark ? QStringLiteral("You are about to mark Block No: ")
                                   : QStringLiteral("You are about to UNmark Block No: ")) +
                             blockNo +
                             QStringLiteral(" as \"Tag Retrieved\".\r\nThis will result in a transaction for this "
                                            "block.\r\nDo you wish to continue?");
    if (ui::ask(ui::BoxType::Warning, QString(), question, {ui::StdButton::Yes, ui::StdButton::Cancel}) !=
        ui::ModalResult::mrYes)
        return;
    saveEdits();
    // As in applyStep, this runs in a transaction of its own, but every database error here ends
    // as a conflict.
    data::Transaction transaction(store.IB_Connection1, data::Isolation::Concurrency);
    try {
        data::TransactionScope scope(transaction);
        transaction.start();
        // The history row and the block update commit together or not at all.
        data::execute(transaction,
                      QStringLiteral("INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, \"DATE\", COMMENT) "
                                     "VALUES (?, ?, 'NOW', ?)"),
                      {key, mark ? core::TRAN_FULLY_PROCESSED : core::TRAN_STATUS_CHANGED,
                       mark ? QStringLiteral("Block marked as \"Tag Retrieved\" by ") + user
                            : QStringLiteral("\"Tag Retrieved\" status removed by ") + user});
        // COMMENTS is overwritten, not appended to.
        data::execute(transaction, QStringLiteral("UPDATE TBLBLOCK SET STAGATT=?, COMMENTS=? WHERE BLOCKIND=?"),
                      {mark ? QStringLiteral("Y") : QStringLiteral("N"),
                       (mark ? QStringLiteral("Tag Retrieved by ") : QStringLiteral("Tag returned to block by ")) +
                           user,
                       key});
        scope.commit();
    } catch (const data::DbError&) {
        ui::showMessage(kConflict);
        return;
    }
    saveEdits();
    // Reloaded when open so that the new history row shows.
    if (store.IB_QTransactionsBlock.isOpen())
        store.IB_QTransactionsBlock.refresh();
    // Unmarking only adds a status-changed row and leaves earlier history in place, so the user is
    // reminded to bring the maximum transaction back down.
    if (!mark)
        ui::ask(ui::BoxType::Confirmation, QString(),
                QStringLiteral("Block No: ") + blockNo +
                    QStringLiteral(" has been marked as \"Tag not Retrieved\".\r\nYou must ensure that the maximum "
                                   "transaction is also reduced to below \"Processed\"."),
                {ui::StdButton::Ok});
}

}  // namespace quarvo::workspace::status
