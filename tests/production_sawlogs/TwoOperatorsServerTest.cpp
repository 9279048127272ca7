#include "SawLogFixture.h"

#include "platform/data/DbError.h"
#include "production/sawlogs/SawLogWizards.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <thread>

namespace quarvo::production {
namespace {

// Records boxes from any thread.
class SharedAsker : public ui::Asker {
public:
    SharedAsker() : previous_(ui::setAsker(this)) {}
    ~SharedAsker() override { ui::setAsker(previous_); }
    ui::ModalResult ask(const ui::Box& box) override
    {
        QMutexLocker lock(&mutex_);
        texts_ << box.text;
        return ui::mrOk;
    }
    QStringList texts()
    {
        QMutexLocker lock(&mutex_);
        return texts_;
    }

private:
    QMutex mutex_;
    QStringList texts_;
    ui::Asker* previous_;
};

// The saw-log rows on a server database, and two operators each connected to it as a window of
// their own would be; `admin` reads what they stored.
struct TwoOperators {
    TwoOperators()
    {
        runCommitted(*admin, sawLogRows());
        const QVariantMap params{{"SERVER", test::ServerDatabase::server()},
                                 {"PATH", db.path()},
                                 {"USER NAME", "SYSDBA"},
                                 {"PASSWORD", test::ServerDatabase::sysdbaPassword()}};
        operators.first.connect(params);
        operators.second.connect(params);
    }
    test::ServerDatabase db;
    std::unique_ptr<data::Connection> admin = db.connect();
    std::pair<Operator, Operator> operators;
};

// One of the two logs the operators key lines into: block 1's gang/wire log or slab 50's
// bridge/wire log.
struct Log {
    bool bridge;
    QString number() const { return bridge ? QStringLiteral("BSNO") : QStringLiteral("GSNO"); }
    data::LiveQuery& lines(Operator& op) const { return bridge ? op.dm.IB_QBSList : op.dm.IB_QGSList; }
    // Begins a line with its sizes typed; the program gives its number.
    void newLine(Operator& op) const
    {
        lines(op).append();
        for (const QString& size : bridge ? QStringList{"BLEN", "BWID", "BHT"} : QStringList{"GLEN", "GWID", "GHT"})
            lines(op).setValue(size, 100);
    }
    // The numbers of the log's stored lines, in order ("13,15,16").
    QString stored(data::Transaction& read) const
    {
        return data::selectValue(read, bridge ? QStringLiteral("SELECT LIST(BSNO) FROM (SELECT BSNO FROM TBLBSLIST "
                                                               "WHERE LINKTOSLAB = 50 ORDER BY BSNO)")
                                              : QStringLiteral("SELECT LIST(GSNO) FROM (SELECT GSNO FROM TBLGSLIST "
                                                               "WHERE LINKTOBLOCK = 1 ORDER BY GSNO)"))
            .toString();
    }
};

// Two operators on the server submit the same log at the same moment, each from a connection
// and window transaction of its own, many times over: each time exactly one submission lands
// and the other is told of the conflict; the database holds one set of new rows per log, with
// the log's numbers, no gap and no duplicate.
TEST(TwoOperatorsServerTest, OnlyOneOfTwoSimultaneousSubmissionsLands)
{
    QUARVO_REQUIRE_SERVER();
    test::ServerDatabase db;
    auto admin = db.connect();
    runCommitted(*admin, sawLogRows());
    constexpr int kRounds = 8;
    QStringList logs;
    for (int r = 0; r < kRounds; ++r) {
        const int block = 100 + r, slab = 200 + r;
        logs << QStringLiteral("INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, LINKTOSTOCKCODE, LOGACTIVE) VALUES (%1, '%1', 7, -1)")
                    .arg(block)
             << QStringLiteral("INSERT INTO TBLGSLIST (GSNO, LINKTOBLOCK, GLEN, GWID, GHT) VALUES (1, %1, 900, 800, 30)")
                    .arg(block)
             << QStringLiteral("INSERT INTO TBLGSLIST (GSNO, LINKTOBLOCK, GLEN, GWID, GHT) VALUES (2, %1, 900, 800, 30)")
                    .arg(block)
             << QStringLiteral("INSERT INTO TBLSLAB (SLABIND, SLABNO, LINKTOBLOCK, LOGACTIVE) VALUES (%1, '%1', 1, -1)")
                    .arg(slab)
             << QStringLiteral("INSERT INTO TBLBSLIST (BSNO, LINKTOSLAB, BLEN, BWID, BHT) VALUES (1, %1, 500, 400, 30)")
                    .arg(slab)
             << QStringLiteral("INSERT INTO TBLBSLIST (BSNO, LINKTOSLAB, BLEN, BWID, BHT) VALUES (2, %1, 500, 400, 30)")
                    .arg(slab);
    }
    runCommitted(*admin, logs);

    auto first = db.connect();
    auto second = db.connect();
    WindowTransaction windowA(*first), windowB(*second);
    SharedAsker asker;
    for (int r = 0; r < kRounds; ++r) {
        SCOPED_TRACE(r);
        const bool gang = r % 2 == 0;
        const QVariant key = gang ? 100 + r : 200 + r;
        const QString number = QString::number(key.toInt());
        std::atomic<int> ready{0};
        bool landed[2] = {false, false};
        auto run = [&](WindowTransaction& window, bool& result, int saw) {
            ++ready;
            while (ready < 2) {
            }
            result = window.submit([&](WindowTransaction& w) {
                if (gang)
                    writeGangSawLog(w, key, number, {saw, false, true});
                else
                    writeBridgeSawLog(w, key, number, {saw});
            });
        };
        std::thread a(run, std::ref(windowA), std::ref(landed[0]), 0);
        std::thread b(run, std::ref(windowB), std::ref(landed[1]), 1);
        a.join();
        b.join();
        EXPECT_NE(landed[0], landed[1]);
        EXPECT_EQ(asker.texts().size(), r + 1);
        EXPECT_EQ(asker.texts().last(), kConflictMessage);

        data::Transaction read(*admin);
        auto list = [&](const QString& sql) {
            data::Cursor c(read);
            c.setSql(sql);
            c.setParam(QStringLiteral("K"), key);
            QStringList out;
            for (bool more = c.open(); more; more = c.next())
                out << c.value(0).toString();
            return out;
        };
        if (gang) {
            EXPECT_EQ(list("SELECT SLABNO FROM TBLSLAB WHERE LINKTOBLOCK=:K ORDER BY SMALLSLABNO"),
                      (QStringList{number + "/1", number + "/2"}));
            EXPECT_EQ(list("SELECT COUNT(*) FROM TBLTRANSACTIONBLOCK WHERE LINKTOBLOCK=:K"), QStringList{"1"});
            EXPECT_EQ(list("SELECT COUNT(*) FROM TBLTRANSACTIONSLAB T JOIN TBLSLAB S ON S.SLABIND=T.LINKTOSLAB "
                           "WHERE S.LINKTOBLOCK=:K"),
                      QStringList{"2"});
            EXPECT_EQ(list("SELECT COUNT(*) FROM TBLGSLIST WHERE LINKTOBLOCK=:K"), QStringList{"0"});
        } else {
            EXPECT_EQ(list("SELECT ITEMNO FROM TBLITEM WHERE LINKTOSLAB=:K ORDER BY SMALLITEMNO"),
                      (QStringList{number + "/1", number + "/2"}));
            EXPECT_EQ(list("SELECT COUNT(*) FROM TBLTRANSACTIONSLAB WHERE LINKTOSLAB=:K"), QStringList{"1"});
            EXPECT_EQ(list("SELECT COUNT(*) FROM TBLTRANSACTIONITEM T JOIN TBLITEM I ON I.ITEMIND=T.LINKTOITEM "
                           "WHERE I.LINKTOSLAB=:K"),
                      QStringList{"2"});
            EXPECT_EQ(list("SELECT COUNT(*) FROM TBLBSLIST WHERE LINKTOSLAB=:K"), QStringList{"0"});
        }
        read.commit();
    }
}

// Two operators on the server open the same saw log, each in the default transaction of a
// connection of its own: while the first opening is unsaved the second meets the server's
// lock conflict, and once it is saved the second is refused; either way the second writes
// nothing, so the block (slab) carries one opening.
TEST(TwoOperatorsServerTest, OnlyOneOperatorOpensASawLog)
{
    QUARVO_REQUIRE_SERVER();
    test::ServerDatabase db;
    auto admin = db.connect();
    runCommitted(*admin, sawLogRows());
    runCommitted(*admin, {"UPDATE TBLBLOCK SET LOGACTIVE=0 WHERE BLOCKIND=1", "UPDATE TBLSLAB SET LOGACTIVE=NULL WHERE SLABIND=50"});
    struct Case {
        const char* name;
        bool (*open)(data::Transaction&, const QVariant&);
        QVariant key;
        const char* openings;  // the log openings of the key, counted after both tries
    } cases[] = {
        {"gang/wire", openGangSawLog, 1,
         "SELECT COUNT(*) FROM TBLTRANSACTIONBLOCK WHERE LINKTOBLOCK=:K AND TRANTYPE=3"},
        {"bridge/wire", openBridgeSawLog, 50,
         "SELECT COUNT(*) FROM TBLTRANSACTIONSLAB WHERE LINKTOSLAB=:K AND TRANTYPE=3"},
    };
    auto first = db.connect();
    auto second = db.connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data::Transaction a(*first), b(*second);
        a.start();
        b.start();
        ASSERT_TRUE(c.open(a, c.key));
        try {
            c.open(b, c.key);
            ADD_FAILURE() << "the second opening went through beside an unsaved first one";
        } catch (const data::DbError& e) {
            EXPECT_TRUE(e.isConflict()) << e.message().toStdString();
        }
        a.commit();
        EXPECT_FALSE(c.open(b, c.key));
        b.commit();

        data::Transaction read(*admin);
        data::Cursor count(read);
        count.setSql(QString::fromLatin1(c.openings));
        count.setParam(QStringLiteral("K"), c.key);
        ASSERT_TRUE(count.open());
        EXPECT_EQ(count.value(0).toInt(), 1);
        count.close();
        read.commit();
    }
}

// Two operators key a new line into the same log at once, each in the default transaction of a
// connection of its own: both are offered the same next number, and the one who stores second
// gets the number after it, whether the first one's line is stored but unsaved (the server
// refuses the second insert, and the number moves on) or already saved. Each number is then
// stored once.
TEST(TwoOperatorsServerTest, TwoOperatorsAddingLinesToOneLogGetDistinctNumbers)
{
    QUARVO_REQUIRE_SERVER();
    TwoOperators ops;
    auto& [first, second] = ops.operators;
    const struct {
        const char* name;
        bool bridge;
        bool firstSaved;  // before the second operator stores his line
        int offered;
        const char* stored;
    } cases[] = {
        {"gang/wire, first line unsaved", false, false, 16, "13,15,16,17"},
        {"gang/wire, first line saved", false, true, 16, "13,15,16,17"},
        {"bridge/wire, first line unsaved", true, false, 5, "2,4,5,6"},
        {"bridge/wire, first line saved", true, true, 5, "2,4,5,6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Log log{c.bridge};
        for (Operator* op : {&first, &second}) {
            log.lines(*op).refresh();
            log.newLine(*op);
            EXPECT_EQ(log.lines(*op).value(log.number()).toInt(), c.offered);
        }
        log.lines(first).post();
        if (c.firstSaved)
            first.dm.IB_Transaction1.commit();
        log.lines(second).post();
        EXPECT_EQ(log.lines(second).value(log.number()).toInt(), c.offered + 1);
        first.dm.IB_Transaction1.commit();
        second.dm.IB_Transaction1.commit();

        data::Transaction read(*ops.admin);
        EXPECT_EQ(log.stored(read), QString::fromLatin1(c.stored));
        data::execute(read, c.bridge ? QStringLiteral("DELETE FROM TBLBSLIST WHERE BSREQIND >= 1000")
                                     : QStringLiteral("DELETE FROM TBLGSLIST WHERE GSREQIND >= 1000"));
        read.commit();
    }
}

// The second operator types over the number he was given one that a line of the first operator,
// not saved yet, holds: the server refuses it, and he is told so in the words of the program's
// own refusal of a repeated number (the number, what has it, that it is not saved yet), never
// as a conflict or a deletion. His line stays new, with the number as he typed it, to be
// corrected; once given another number it is stored.
TEST(TwoOperatorsServerTest, ATypedNumberAnotherOperatorHoldsUnsavedIsRefusedNamingItAndKept)
{
    QUARVO_REQUIRE_SERVER();
    TwoOperators ops;
    auto& [first, second] = ops.operators;
    const struct {
        const char* name;
        bool bridge;
        int held;  // the number of the first operator's second unsaved line
        const char* refusal;
        const char* stored;
    } cases[] = {
        {"gang/wire", false, 17,
         "Slab line number 17 is taken by a slab line of this block that another user has not saved yet. Give this "
         "slab line another number.",
         "13,15,16,17,18"},
        {"bridge/wire", true, 6,
         "Billet line number 6 is taken by a billet line of this slab that another user has not saved yet. Give this "
         "billet line another number.",
         "2,4,5,6,7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Log log{c.bridge};
        data::LiveQuery& firstLines = log.lines(first);
        data::LiveQuery& secondLines = log.lines(second);
        firstLines.refresh();
        secondLines.refresh();
        log.newLine(first);
        firstLines.post();
        log.newLine(first);
        firstLines.post();
        ASSERT_EQ(firstLines.value(log.number()).toInt(), c.held);
        log.newLine(second);
        ASSERT_EQ(secondLines.value(log.number()).toInt(), c.held - 1);  // given: the first's lines are not seen
        secondLines.setTypedValue(log.number(), QString::number(c.held));
        ui::ScriptedAsker asker;
        try {
            secondLines.post();
            ADD_FAILURE() << "a number another operator holds was stored";
        } catch (const data::DbError& e) {
            EXPECT_TRUE(e.isRefusal()) << e.message().toStdString();
            EXPECT_EQ(e.text(), QString::fromLatin1(c.refusal));
        }
        EXPECT_TRUE(asker.shown().isEmpty()) << "no conflict box: " << asker.shown().value(0).text.toStdString();
        EXPECT_EQ(secondLines.state(), data::DatasetState::Insert);
        EXPECT_EQ(secondLines.value(log.number()).toInt(), c.held);
        secondLines.setTypedValue(log.number(), QString::number(c.held + 1));
        secondLines.post();
        first.dm.IB_Transaction1.commit();
        second.dm.IB_Transaction1.commit();

        data::Transaction read(*ops.admin);
        EXPECT_EQ(log.stored(read), QString::fromLatin1(c.stored));
        read.commit();
    }
}

}  // namespace
}  // namespace quarvo::production
