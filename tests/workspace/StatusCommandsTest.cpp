#include "MainFixture.h"

#include "workspace/status/StatusCommands.h"

namespace quarvo::workspace {
namespace {

class StatusCommandsTest : public MainFixture {
protected:
    // The current schedule item, set to the given flags with one billet sawn for it.
    QVariant prepareItem(TMain& main, const QString& comp, const QString& gout)
    {
        main.openArea(5);
        data::LiveQuery& items = store_->IB_QJScheduleItems;
        EXPECT_TRUE(items.isOpen() && items.currentRow() >= 0);
        const QVariant key = items.value(QStringLiteral("JSITEMIND"));
        auto other = db_.connect();
        data::Transaction write(*other);
        data::execute(write, QStringLiteral("UPDATE TBLJSITEM SET JSITEMCOMP=?, JSGOUT=? WHERE JSITEMIND=?"),
                      {comp, gout, key});
        data::execute(write, QStringLiteral("UPDATE TBLITEM SET TEMPLINK=NULL WHERE TEMPLINK=?"), {key});
        data::execute(write, QStringLiteral("UPDATE TBLITEM SET TEMPLINK=? WHERE ITEMIND=(SELECT MIN(ITEMIND) FROM TBLITEM)"),
                      {key});
        write.commit();
        main.BtnSaveAsClick();
        return key;
    }
    QVariant historyRows(const QVariant& key, int type)
    {
        return committed(QStringLiteral("SELECT COUNT(*) FROM TBLTRANSACTIONITEM T JOIN TBLITEM I ON I.ITEMIND=T.LINKTOITEM "
                                        "WHERE I.TEMPLINK=? AND T.TRANTYPE=?"),
                         {key, type});
    }
};

TEST_F(StatusCommandsTest, ItemCommandsMoveTheItemAndWriteHistory)
{
    struct Case {
        status::ItemCommand command;
        const char *comp, *gout;
        const char *expectComp, *expectGout;
        int type;
        int rows;
        int boxes;
    };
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
        status::runItemCommand(c.command, *store_, {}, [&main] { main.BtnSaveAsClick(); });
        EXPECT_EQ(committed(QStringLiteral("SELECT JSITEMCOMP FROM TBLJSITEM WHERE JSITEMIND=?"), {key}).toString(),
                  QString::fromLatin1(c.expectComp));
        EXPECT_EQ(committed(QStringLiteral("SELECT JSGOUT FROM TBLJSITEM WHERE JSITEMIND=?"), {key}).toString(),
                  QString::fromLatin1(c.expectGout));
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
    auto other = db_.connect();
    data::Transaction holder(*other);
    data::execute(holder, QStringLiteral("UPDATE TBLJSITEM SET COMMENT=COMMENT WHERE JSITEMIND=?"), {key});
    ui::ScriptedAsker asker;
    status::runItemCommand(status::ItemCommand::MarkComplete, *store_, {}, [&main] { main.BtnSaveAsClick(); });
    holder.rollback();
    ASSERT_EQ(asker.shown().size(), 1);
    EXPECT_EQ(asker.shown()[0].text,
              QStringLiteral("There has been a conflict with another operator, please try again."));
    EXPECT_EQ(committed(QStringLiteral("SELECT JSITEMCOMP FROM TBLJSITEM WHERE JSITEMIND=?"), {key}).toString(),
              QStringLiteral("N"));
    EXPECT_EQ(historyRows(key, 18).toInt(), before);
}

TEST(RecordedUserName, DropsThePrefixAndKeepsThirtyTwo)
{
    EXPECT_EQ(status::recordedUserName(QStringLiteral("SYSDBA")), QStringLiteral("SDBA"));
    EXPECT_EQ(status::recordedUserName(QStringLiteral("01") + QString(40, QLatin1Char('X'))).size(), 32);
}

}  // namespace
}  // namespace quarvo::workspace
