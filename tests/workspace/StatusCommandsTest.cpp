/*
 * Tests of the status commands on schedule items and blocks. Each test sets rows up through a
 * second connection in its own committed transaction, calls BtnSaveAsClick on the window, and then
 * runs a command. It runs the command either directly through the status functions or by
 * triggering the window's popup actions. It checks the outcome through the fixture's committed()
 * queries and through the boxes that ScriptedAsker records. Lock tests keep an update open on
 * another connection while the command runs, then roll it back and check that nothing changed; one
 * plain test covers recordedUserName.
 */
#include "MainFixture.h"

#include "core/failures/AppException.h"
#include "platform/data/DbError.h"
#include "platform/dataui/TvornGrid.h"
#include "workspace/status/StatusCommands.h"

#include <QAction>
#include <QMenu>

namespace quarvo::workspace {
namespace {

// Adds two helpers to MainFixture: prepareItem gives the current schedule item fixed flags and
// exactly one linked billet, and historyRows counts that billet's history rows of one type.
class StatusCommandsTest : public MainFixture {
protected:
    // The current schedule item, set to the given flags with one billet sawn for it.
    QVariant prepareItem(TMain& main, const QString& comp, const QString& gout)
    {
        // Area 5 is where IB_QJScheduleItems has a current row; the EXPECT checks that there is
        // one, since the key read next comes from that row.
        main.openArea(5);
        data::LiveQuery& items = store_->IB_QJScheduleItems;
        EXPECT_TRUE(items.isOpen() && items.currentRow() >= 0);
        const QVariant key = items.value(QStringLiteral("JSITEMIND"));
        // The flags are written on a separate connection and committed there, apart from the
        // window's own store.
        auto other = db_.connect();
        data::Transaction write(*other);
        data::execute(write, QStringLiteral("UPDATE TBLJSITEM SET JSITEMCOMP=?, JSGOUT=? WHERE JSITEMIND=?"),
                      {comp, gout, key});
        // Unlinking every billet that points at the key first means that afterwards only the
        // lowest ITEMIND billet carries it, even when earlier cases linked others.
        data::execute(write, QStringLiteral("UPDATE TBLITEM SET TEMPLINK=NULL WHERE TEMPLINK=?"), {key});
        data::execute(write, QStringLiteral("UPDATE TBLITEM SET TEMPLINK=? WHERE ITEMIND=(SELECT MIN(ITEMIND) FROM TBLITEM)"),
                      {key});
        write.commit();
        // The window saves after the outside commit and before the caller runs its command on this
        // item.
        main.BtnSaveAsClick();
        return key;
    }
    // The join on TEMPLINK restricts the count to rows for the billet that prepareItem linked to
    // this schedule item, filtered by TRANTYPE.
    QVariant historyRows(const QVariant& key, int type)
    {
        return committed(QStringLiteral("SELECT COUNT(*) FROM TBLTRANSACTIONITEM T JOIN TBLITEM I ON I.ITEMIND=T.LINKTOITEM "
                                        "WHERE I.TEMPLINK=? AND T.TRANTYPE=?"),
                         {key, type});
    }
};

TEST_F(StatusCommandsTest, ItemCommandsMoveTheItemAndWriteHistory)
{
    // Each case gives the starting flags, the flags expected afterwards, the TRANTYPE counted, how
    // many new history rows of it are expected, and how many boxes are expected.
    struct Case {
        status::ItemCommand command;
        const char *comp, *gout;
        const char *expectComp, *expectGout;
        int type;
        int rows;
        int boxes;
    };
    // For example, MarkComplete on an item already "Y" adds no type-18 row. MarkGoodsOutward on an
    // incomplete "N","N" item leaves both flags, adds nothing and shows one box.
    const Case cases[] = {
        {status::ItemCommand::MarkComplete, "N", "N", "Y", "N", 18, 1, 0},
        {status::ItemCommand::MarkComplete, "Y", "N", "Y", "N", 18, 0, 0},
        {status::ItemCommand::MarkGoodsOutward, "Y", "N", "Y", "Y", 6, 1, 0},
        {status::ItemCommand::MarkGoodsOutward, "Y", "Y", "Y", "Y", 6, 1, 0},
        {status::ItemCommand::MarkGoodsOutward, "N", "N", "N", "N", 6, 0, 1},
        {status::ItemCommand::ClearComplete, "Y", "Y", "N", "N", 16, 1, 0},
        {status::ItemCommand::ClearOutward, "Y", "Y", "Y", "N", 16, 1, 0},
        {status::ItemCommand::ClearOutward, "N", "N", "N", "N", 16, 0, 0},
    };
    connect();
    TMain& main = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.command));
        const QVariant key = prepareItem(main, QString::fromLatin1(c.comp), QString::fromLatin1(c.gout));
        const int before = historyRows(key, c.type).toInt();
        ui::ScriptedAsker asker;
        // The empty third argument and the refresh callback are passed the same way in every call
        // in this file; the callback saves through the window.
        status::runItemCommand(c.command, *store_, {}, [&main] { main.BtnSaveAsClick(); });
        EXPECT_EQ(committed(QStringLiteral("SELECT JSITEMCOMP FROM TBLJSITEM WHERE JSITEMIND=?"), {key}).toString(),
                  QString::fromLatin1(c.expectComp));
        EXPECT_EQ(committed(QStringLiteral("SELECT JSGOUT FROM TBLJSITEM WHERE JSITEMIND=?"), {key}).toString(),
                  QString::fromLatin1(c.expectGout));
        // Only the difference from the count taken before the command is compared, so rows left by
        // earlier cases do not matter.
        EXPECT_EQ(historyRows(key, c.type).toInt() - before, c.rows);
        EXPECT_EQ(asker.shown().size(), c.boxes);
    }
}

TEST_F(StatusCommandsTest, ALockedItemRollsBackWithTheConflictMessage)
{
    connect();
    TMain& main = open();
    const QVariant key = prepareItem(main, QStringLiteral("N"), QStringLiteral("N"));
    const int before = historyRows(key, 18).toInt();
    // COMMENT=COMMENT changes no data but takes the row's lock in an open transaction, so the
    // command's own update of this item meets a conflict.
    auto other = db_.connect();
    data::Transaction holder(*other);
    data::execute(holder, QStringLiteral("UPDATE TBLJSITEM SET COMMENT=COMMENT WHERE JSITEMIND=?"), {key});
    ui::ScriptedAsker asker;
    status::runItemCommand(status::ItemCommand::MarkComplete, *store_, {}, [&main] { main.BtnSaveAsClick(); });
    // The rollback comes only after the command returns, so the lock lasts through the whole
    // command.
    holder.rollback();
    ASSERT_EQ(asker.shown().size(), 1);
    EXPECT_EQ(asker.shown()[0].text,
              QStringLiteral("There has been a conflict with another operator, please try again."));
    EXPECT_EQ(committed(QStringLiteral("SELECT JSITEMCOMP FROM TBLJSITEM WHERE JSITEMIND=?"), {key}).toString(),
              QStringLiteral("N"));
    // No history row of type 18 may survive the rolled-back attempt.
    EXPECT_EQ(historyRows(key, 18).toInt(), before);
}

// A login whose role may not write gets the permission box from the application's handler, not
// the conflict message; the item keeps its state.
TEST_F(StatusCommandsTest, ARoleThatMayNotWriteGetsThePermissionMessage)
{
    // This login is the one whose role is refused writes in this test.
    connect(QStringLiteral("ENQUIRER"), QStringLiteral("01ENQ"));
    TMain& main = open();
    for (const status::ItemCommand command : {status::ItemCommand::ClearComplete, status::ItemCommand::ClearOutward}) {
        SCOPED_TRACE(int(command));
        const QVariant key = prepareItem(main, QStringLiteral("Y"), QStringLiteral("Y"));
        // The single OK answers the permission box that AppException shows.
        ui::ScriptedAsker asker({ui::mrOk});
        std::exception_ptr refused;
        // The refusal escapes runItemCommand as a DbError; it is caught and handed to AppException
        // in the same way the application's handler would receive it.
        try {
            status::runItemCommand(command, *store_, {}, [&main] { main.BtnSaveAsClick(); });
        } catch (const data::DbError&) {
            refused = std::current_exception();
        }
        ASSERT_TRUE(refused) << "no refusal reached the handler";
        // The failure effects carry only the connection and a no-op callback, which is enough for
        // the permission message to be chosen and shown.
        core::AppException(refused, core::FailureEffects{&store_->IB_Connection1, {}, [] {}, {}, {}, nullptr});
        ASSERT_EQ(asker.shown().size(), 1);
        // Splitting on CRLF and skipping empty parts makes the check ignore leading, trailing or
        // doubled line breaks in the message.
        EXPECT_EQ(asker.shown()[0].text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
                  (QStringList{"You do not have permission", "to edit data under the current login."}));
        EXPECT_EQ(committed(QStringLiteral("SELECT JSITEMCOMP || JSGOUT FROM TBLJSITEM WHERE JSITEMIND=?"), {key})
                      .toString(),
                  QStringLiteral("YY"));
    }
}

// The command is applied to grid selections rather than the current row. Outside the goods-outward
// view it only switches the view, and inside it marks every selected open item.
TEST_F(StatusCommandsTest, MarkingSelectedRowsSkipsCompleteItemsAndWaitsForTheOutwardView)
{
    connect();
    TMain& main = open();
    main.openArea(5);
    data::LiveQuery& items = store_->IB_QJScheduleItems;
    const QVariant schedule = store_->IB_QJSchedule.value(QStringLiteral("JOBIND"));
    {
        // Every item of the schedule open, its first item complete, one billet for each.
        auto other = db_.connect();
        data::Transaction write(*other);
        // Every item of the schedule is first reset to open; then only the lowest JSITEMIND is
        // made complete.
        data::execute(write, QStringLiteral("UPDATE TBLJSITEM SET JSITEMCOMP='N', JSGOUT='N' WHERE LINKTOJS=?"), {schedule});
        data::execute(write, QStringLiteral("UPDATE TBLJSITEM SET JSITEMCOMP='Y' WHERE JSITEMIND=(SELECT MIN(JSITEMIND) "
                                            "FROM TBLJSITEM WHERE LINKTOJS=?)"),
                      {schedule});
        write.commit();
    }
    main.BtnSaveAsClick();
    // The query moves to its last row before rowCount is taken, and the loops below rely on that
    // count.
    items.last();
    const int count = items.rowCount();
    ASSERT_GE(count, 2);
    const QString openBefore = QStringLiteral("SELECT COUNT(*) FROM TBLJSITEM WHERE LINKTOJS=? AND JSITEMCOMP='N'");
    const int open = committed(openBefore, {schedule}).toInt();
    const int history = committed(QStringLiteral("SELECT COUNT(*) FROM TBLTRANSACTIONITEM")).toInt();
    // Counts the open items that have at least one billet linked through TEMPLINK. Only these
    // should get a transaction.
    const int withBillets = committed(QStringLiteral("SELECT COUNT(*) FROM TBLJSITEM J WHERE LINKTOJS=? AND JSITEMCOMP='N' "
                                                     "AND EXISTS (SELECT 1 FROM TBLITEM I WHERE I.TEMPLINK=J.JSITEMIND)"),
                                      {schedule})
                                .toInt();
    // Marks every grid row, then walks the rows until the complete item is current and returns its
    // index, or -1 if none is complete.
    const auto selectEveryRow = [&] {
        for (int row = 0; row < count; ++row)
            main.vornGrid13->selectRow(row, true);
        // The current row is the complete item: only the marks bring the open ones in.
        for (int row = 0; row < count; ++row)
            if (items.moveTo(row) && items.value(QStringLiteral("JSITEMCOMP")).toString() == QLatin1String("Y"))
                return row;
        return -1;
    };
    ASSERT_GE(selectEveryRow(), 0);
    ui::ScriptedAsker asker;
    QAction* selectAll = main.popupItem(QStringLiteral("SelectAll1"));
    QMenu* menu = main.gridPopup(QStringLiteral("vornGrid13"));
    ASSERT_TRUE(selectAll && menu);
    // After triggering, the caption toggles to "Unselect All", which shows that the marks took
    // effect.
    selectAll->trigger();
    ASSERT_EQ(selectAll->text(), QStringLiteral("Unselect All"));

    // Not in the goods-outward view: the command only switches the view, and the rows read
    // again carry no marks, so the menu offers "Select All" again.
    core::LastSchedule = 0;
    main.popupItem(QStringLiteral("CompleteSchedItem1"))->trigger();
    EXPECT_EQ(core::LastSchedule, 2);
    EXPECT_EQ(committed(openBefore, {schedule}).toInt(), open);
    EXPECT_GT(open, 0);
    EXPECT_TRUE(main.vornGrid13->selectedRowNumbers().isEmpty());
    // Emitting aboutToShow lets the menu refresh its captions as if it had just been opened.
    emit menu->aboutToShow();
    EXPECT_EQ(selectAll->text(), QStringLiteral("Select All"));
    selectAll->trigger();
    EXPECT_EQ(main.vornGrid13->selectedRowNumbers().size(), count);

    // The rows are marked again in the view the first trigger switched to, with the complete item
    // current.
    const int completeRow = selectEveryRow();

    main.popupItem(QStringLiteral("CompleteSchedItem1"))->trigger();
    EXPECT_EQ(committed(openBefore, {schedule}).toInt(), 0);
    // For example, with 5 rows, 1 complete, 4 open and 1 open item with a billet, there is one new
    // transaction and three boxes.
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM TBLTRANSACTIONITEM")).toInt() - history, withBillets);
    // One message per open item without billets, none for the complete one.
    EXPECT_EQ(asker.shown().size(), open - withBillets);
    for (const ui::Box& box : asker.shown())
        EXPECT_EQ(box.text, QStringLiteral("No Bridge Saw log has been entered for this item - no transaction will be created"));
    // The current row is expected to be back on the complete item after the command has walked the
    // selection.
    EXPECT_EQ(items.currentRow(), completeRow);
}

TEST_F(StatusCommandsTest, AllGoodsOutwardAsksThenCompletesTheWholeSchedule)
{
    connect();
    TMain& main = open();
    main.openArea(5);
    data::LiveQuery& schedules = store_->IB_QJSchedule;
    const QVariant schedule = schedules.value(QStringLiteral("JOBIND"));
    {
        auto other = db_.connect();
        data::Transaction write(*other);
        data::execute(write, QStringLiteral("UPDATE TBLJSITEM SET JSITEMCOMP='N', JSITEMCOMPDATE=NULL, JSGOUT='N', "
                                            "JSDOUT=NULL WHERE LINKTOJS=?"),
                      {schedule});
        data::execute(write, QStringLiteral("UPDATE TBLJOBSCHEDULE SET JSSTATUS='N' WHERE JOBIND=?"), {schedule});
        write.commit();
    }
    main.BtnSaveAsClick();
    // The question quotes the schedule's JSNO and JSTITLE joined by " - ", with CRLF line breaks.
    const QString expected = QStringLiteral("Marking this Schedule: \"") + schedules.value(QStringLiteral("JSNO")).toString() +
                             QStringLiteral(" - ") + schedules.value(QStringLiteral("JSTITLE")).toString() +
                             QStringLiteral("\" as Goods Outward\r\nWill mark all incompleted items as complete and all "
                                            "undelivered items as Outward\r\nand create an item transaction entry in "
                                            "Inventory.\r\nDo you wish to continue?");
    // An item counts as not done while any of the four marks is missing: complete flag, outward
    // flag, outward date or completion date.
    const QString notOutward = QStringLiteral("SELECT COUNT(*) FROM TBLJSITEM WHERE LINKTOJS=? AND (JSITEMCOMP<>'Y' OR "
                                              "JSGOUT<>'Y' OR JSDOUT IS NULL OR JSITEMCOMPDATE IS NULL)");
    const int items = committed(notOutward, {schedule}).toInt();
    ASSERT_GT(items, 0);
    // Cancel is tried first so it meets the untouched schedule; then Yes completes the same items.
    for (ui::ModalResult answer : {ui::mrCancel, ui::mrYes}) {
        ui::ScriptedAsker asker({answer});
        main.popupItem(QStringLiteral("AllGoodsOutward1"))->trigger();
        ASSERT_EQ(asker.shown().size(), 1);
        EXPECT_EQ(asker.shown()[0].text, expected);
        EXPECT_EQ(asker.shown()[0].type, ui::BoxType::Warning);
        const bool done = answer == ui::mrYes;
        EXPECT_EQ(committed(notOutward, {schedule}).toInt(), done ? 0 : items);
        EXPECT_EQ(committed(QStringLiteral("SELECT JSSTATUS FROM TBLJOBSCHEDULE WHERE JOBIND=?"), {schedule}).toString(),
                  done ? QStringLiteral("Y") : QStringLiteral("N"));
    }
}

// Another user holds one complete item of the schedule: nothing of the command stays behind,
// neither in the database nor for the next save.
TEST_F(StatusCommandsTest, AllGoodsOutwardMeetingALockedItemUndoesAllOfIt)
{
    connect();
    TMain& main = open();
    main.openArea(5);
    data::LiveQuery& schedules = store_->IB_QJSchedule;
    const QVariant schedule = schedules.value(QStringLiteral("JOBIND"));
    // Gives one string for the whole schedule state: JSSTATUS, then for each item in JSITEMIND
    // order its two flags and 'd' or '-' for the completion date. An example is "N:NN-,NN-,YNd".
    const QString state = QStringLiteral("SELECT JSSTATUS || ':' || (SELECT LIST(JSITEMCOMP || JSGOUT || "
                                         "IIF(JSITEMCOMPDATE IS NULL, '-', 'd'), ',') FROM (SELECT * FROM TBLJSITEM "
                                         "WHERE LINKTOJS=? ORDER BY JSITEMIND)) FROM TBLJOBSCHEDULE WHERE JOBIND=?");
    QVariant locked;
    {
        auto other = db_.connect();
        data::Transaction write(*other);
        data::execute(write, QStringLiteral("UPDATE TBLJSITEM SET JSITEMCOMP='N', JSITEMCOMPDATE=NULL, JSGOUT='N', "
                                            "JSDOUT=NULL WHERE LINKTOJS=?"),
                      {schedule});
        // The highest item is the one made complete with a date, and it is also the one locked
        // below.
        locked = data::selectValue(write, QStringLiteral("SELECT MAX(JSITEMIND) FROM TBLJSITEM WHERE LINKTOJS=?"), {schedule});
        data::execute(write, QStringLiteral("UPDATE TBLJSITEM SET JSITEMCOMP='Y', JSITEMCOMPDATE='NOW' WHERE JSITEMIND=?"),
                      {locked});
        data::execute(write, QStringLiteral("UPDATE TBLJOBSCHEDULE SET JSSTATUS='N' WHERE JOBIND=?"), {schedule});
        write.commit();
    }
    main.BtnSaveAsClick();
    const QString before = committed(state, {schedule, schedule}).toString();
    auto other = db_.connect();
    data::Transaction holder(*other);
    // The lock falls on an item the command must still set outward, so the conflict comes partway
    // through the schedule.
    data::execute(holder, QStringLiteral("UPDATE TBLJSITEM SET COMMENT=COMMENT WHERE JSITEMIND=?"), {locked});
    ui::ScriptedAsker asker({ui::mrYes});
    main.popupItem(QStringLiteral("AllGoodsOutward1"))->trigger();
    // The first box is the Yes question; the second is the conflict message.
    ASSERT_EQ(asker.shown().size(), 2);
    EXPECT_EQ(asker.shown()[1].text, QStringLiteral("There has been a conflict with another operator, please try again."));
    EXPECT_EQ(schedules.value(QStringLiteral("JSSTATUS")).toString(), QStringLiteral("N"));  // as shown, too
    holder.rollback();
    main.BtnSaveAsClick();  // what the next save (or autosave) would commit
    // Comparing the whole state string shows that neither the items nor the schedule status
    // changed.
    EXPECT_EQ(committed(state, {schedule, schedule}).toString(), before);
}

TEST_F(StatusCommandsTest, TheTagCommandTogglesTheBlockWithItsHistoryRow)
{
    connect();
    TMain& main = open();
    main.openArea(0);
    data::LiveQuery& blocks = store_->IB_QBlocks;
    const QVariant block = blocks.value(QStringLiteral("BLOCKIND"));
    const QString blockNo = blocks.value(QStringLiteral("BLOCKNO")).toString();
    {
        // An empty tag state counts as retrieved: the command offers to unmark it.
        auto other = db_.connect();
        data::Transaction write(*other);
        data::execute(write, QStringLiteral("UPDATE TBLBLOCK SET STAGATT=NULL WHERE BLOCKIND=?"), {block});
        write.commit();
    }
    // The window saves after the outside change to STAGATT, before the cases read the caption.
    main.BtnSaveAsClick();
    struct Case {
        const char *caption, *question, *tag, *comments, *history;
        int type;
        int boxes;
    };
    // The order matters. A NULL tag counts as retrieved, so the first case unmarks it to "N" with
    // type 16 and two boxes; the second case marks it back to "Y" with type 5 and one box.
    const Case cases[] = {
        {"UNMark Tag Retrieved", "You are about to UNmark Block No: ", "N", "Tag returned to block by SYSDBA",
         "\"Tag Retrieved\" status removed by SYSDBA", 16, 2},
        {"Mark Tag Retrieved", "You are about to mark Block No: ", "Y", "Tag Retrieved by SYSDBA",
         "Block marked as \"Tag Retrieved\" by SYSDBA", 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(status::tagCommandCaption(*store_), QString::fromLatin1(c.caption));
        ui::ScriptedAsker asker({ui::mrYes});
        main.popupItem(QStringLiteral("MarkTagReceived1"))->trigger();
        ASSERT_EQ(asker.shown().size(), c.boxes);
        EXPECT_EQ(asker.shown()[0].text, QString::fromLatin1(c.question) + blockNo +
                                             QStringLiteral(" as \"Tag Retrieved\".\r\nThis will result in a transaction "
                                                            "for this block.\r\nDo you wish to continue?"));
        // Reads the block together with its newest transaction row, through a fresh connection and
        // transaction, taking the highest TRANIND.
        const QVariantList row = [&] {
            auto other = db_.connect();
            data::Transaction read(*other);
            return data::selectRow(read, QStringLiteral("SELECT B.STAGATT, B.COMMENTS, T.TRANTYPE, T.COMMENT FROM TBLBLOCK B "
                                                        "JOIN TBLTRANSACTIONBLOCK T ON T.LINKTOBLOCK=B.BLOCKIND WHERE "
                                                        "B.BLOCKIND=? ORDER BY T.TRANIND DESC ROWS 1"),
                                   {block});
        }();
        EXPECT_EQ(row.value(0).toString(), QString::fromLatin1(c.tag));
        EXPECT_EQ(row.value(1).toString(), QString::fromLatin1(c.comments));
        EXPECT_EQ(row.value(2).toInt(), c.type);
        EXPECT_EQ(row.value(3).toString(), QString::fromLatin1(c.history));
    }
}

// The same lock pattern as for items, applied to a block row; the tag command must keep both the
// tag and the history count.
TEST_F(StatusCommandsTest, ALockedBlockKeepsItsTagAndHistory)
{
    connect();
    TMain& main = open();
    main.openArea(0);
    const QVariant block = store_->IB_QBlocks.value(QStringLiteral("BLOCKIND"));
    const QString history = QStringLiteral("SELECT COUNT(*) FROM TBLTRANSACTIONBLOCK WHERE LINKTOBLOCK=?");
    const int before = committed(history, {block}).toInt();
    const QString tag = committed(QStringLiteral("SELECT STAGATT FROM TBLBLOCK WHERE BLOCKIND=?"), {block}).toString();
    auto other = db_.connect();
    data::Transaction holder(*other);
    // COMMENTS=COMMENTS locks the block without changing it until the rollback.
    data::execute(holder, QStringLiteral("UPDATE TBLBLOCK SET COMMENTS=COMMENTS WHERE BLOCKIND=?"), {block});
    ui::ScriptedAsker asker({ui::mrYes});
    // The command is called directly rather than through the popup; the asker's Yes answers its
    // question, and the conflict box comes second.
    status::toggleTagRetrieved(*store_, [&main] { main.BtnSaveAsClick(); });
    holder.rollback();
    ASSERT_EQ(asker.shown().size(), 2);
    EXPECT_EQ(asker.shown()[1].text, QStringLiteral("There has been a conflict with another operator, please try again."));
    EXPECT_EQ(committed(history, {block}).toInt(), before);
    EXPECT_EQ(committed(QStringLiteral("SELECT STAGATT FROM TBLBLOCK WHERE BLOCKIND=?"), {block}).toString(), tag);
}

// Only a leading "01" is dropped, and the rest is kept to 32 characters. For example, "01"
// followed by 40 X's records as 32 X's, while "0DESK" stays whole.
TEST(RecordedUserName, DropsOnlyTheProgramsPrefixAndKeepsThirtyTwo)
{
    const struct {
        QString login, recorded;
    } cases[] = {
        {QStringLiteral("SYSDBA"), QStringLiteral("SYSDBA")},
        {QStringLiteral("01DESK"), QStringLiteral("DESK")},
        {QStringLiteral("0DESK"), QStringLiteral("0DESK")},
        {QStringLiteral("01") + QString(40, QLatin1Char('X')), QString(32, QLatin1Char('X'))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(status::recordedUserName(c.login), c.recorded) << c.login.toStdString();
}

}  // namespace
}  // namespace quarvo::workspace
