// A saw-log line's number becomes the number of the slab (billet) made from it, so a number is
// given once: after a deletion, to two operators keying lines at once, and at the submission.
#include "SawLogFixture.h"

#include "production/sawlogs/SawLogTexts.h"

namespace quarvo::production {
namespace {

using ui::mrYes;

// Which log a case works on, and what it makes.
struct LogCase {
    const char* name;
    bool bridge;
    QString middleLine;  // a line between the fixture's two, deleted by the user
    int added;           // the number the new line must take
    const char* made;    // the stone the submission makes, by name
};

const LogCase kLogs[] = {
    {"gang/wire", false,
     QStringLiteral("INSERT INTO TBLGSLIST (GSREQIND, GSNO, LINKTOBLOCK, GLEN, GWID, GHT) VALUES (3, 14, 1, 900, 800, 30)"),
     16, "SELECT SLABNO FROM TBLSLAB WHERE TRANINDB IS NOT NULL ORDER BY SMALLSLABNO"},
    {"bridge/wire", true,
     QStringLiteral("INSERT INTO TBLBSLIST (BSREQIND, BSNO, LINKTOSLAB, BLEN, BWID, BHT) VALUES (3, 3, 50, 500, 400, 30)"),
     5, "SELECT ITEMNO FROM TBLITEM WHERE TRANINDS IS NOT NULL ORDER BY SMALLITEMNO"},
};

data::LiveQuery& linesOf(core::TdmLocalStore& dm, bool bridge)
{
    return bridge ? dm.IB_QBSList : dm.IB_QGSList;
}

// Lines 13, 14, 15 of block 1234 (2, 3, 4 of slab 1234/3): the user deletes the middle one and
// saves, the window is opened again (its lists read again), and a line is added. It takes the
// number after the highest in use, not the count of the lines, and the submission makes one
// piece per line, each with a name of its own.
TEST_F(SawLogTest, ALineAddedAfterADeletionTakesTheNextNumberAndMakesAPieceOfItsOwn)
{
    for (const LogCase& c : kLogs) {
        SCOPED_TRACE(c.name);
        fresh({c.middleLine});
        core::TdmLocalStore& dm = desk->dm;
        data::LiveQuery& lines = linesOf(dm, c.bridge);
        ASSERT_TRUE(lines.locate({c.bridge ? QStringLiteral("BSREQIND") : QStringLiteral("GSREQIND")}, {3}));
        lines.deleteRow();
        dm.IB_Transaction1.commit();
        const QList<data::LiveQuery*> lists =
            c.bridge ? QList<data::LiveQuery*>{&dm.IB_QSlabSawLog, &dm.IB_QBSList, &dm.IB_QScheduleLookup,
                                               &dm.IB_QItemLookup}
                     : QList<data::LiveQuery*>{&dm.IB_QBlockSawLog, &dm.IB_QGSList, &dm.IB_QProjectLookup3,
                                               &dm.IB_QWorkOrderLookup4};
        for (data::LiveQuery* list : lists)
            list->close();
        for (data::LiveQuery* list : lists)
            list->open();

        lines.append();
        EXPECT_EQ(lines.value(c.bridge ? QStringLiteral("BSNO") : QStringLiteral("GSNO")).toInt(), c.added);
        const QStringList sizes = c.bridge ? QStringList{"BLEN", "BWID", "BHT"} : QStringList{"GLEN", "GWID", "GHT"};
        for (const QString& size : sizes)
            lines.setValue(size, 100);
        lines.post();
        dm.IB_Transaction1.commit();

        ui::ScriptedAsker asker({mrYes, mrYes});
        const SubmitOutcome outcome = c.bridge ? submitBridgeSawLog(desk->context(), {0})
                                               : submitGangSawLog(desk->context(), {0, false, true});
        EXPECT_EQ(outcome, SubmitOutcome::Submitted) << texts(asker).join(QLatin1Char('|')).toStdString();
        const QStringList made = rows(QString::fromLatin1(c.made));
        EXPECT_EQ(made, c.bridge ? (QStringList{"1234/3/2", "1234/3/4", "1234/3/5"})
                                 : (QStringList{"1234/13", "1234/15", "1234/16"}));
    }
}

// A log whose lines share a number (a database made before the rule), or whose line repeats a
// slab (billet) made from the block (slab) before, by its number or by the name its stone would
// take, is refused naming the line; nothing is made.
TEST_F(SawLogTest, ASubmissionRepeatingANumberIsRefusedNamingTheLine)
{
    const struct {
        const char* name;
        bool bridge;
        QStringList schema;
        QString setup;
        QString refusal;
    } cases[] = {
        {"gang/wire, two lines share a number", false, {QStringLiteral("DROP INDEX UQ_TBLGSLIST_GSNO")},
         QStringLiteral("UPDATE TBLGSLIST SET GSNO=13 WHERE GSNO=15"), sawlog::repeatedSlabLineText(13, QString())},
        {"gang/wire, a line repeats a slab made before", false, {},
         QStringLiteral("UPDATE TBLGSLIST SET GSNO=12 WHERE GSNO=15"), sawlog::repeatedSlabLineText(12, "1234/12")},
        {"bridge/wire, two lines share a number", true, {QStringLiteral("DROP INDEX UQ_TBLBSLIST_BSNO")},
         QStringLiteral("UPDATE TBLBSLIST SET BSNO=2 WHERE BSNO=4"), sawlog::repeatedBilletLineText(2, QString())},
        {"bridge/wire, a line repeats a billet made before", true, {},
         QStringLiteral("UPDATE TBLBSLIST SET BSNO=1 WHERE BSNO=4"), sawlog::repeatedBilletLineText(1, "1234/3/1")},
        // A stone renamed by hand before names were held to their numbers.
        {"gang/wire, a line's slab would take a name a slab made before has", false, {},
         QStringLiteral("UPDATE TBLSLAB SET SLABNO='1234/15' WHERE SLABNO='1234/12'"),
         sawlog::repeatedSlabLineText(15, "1234/15")},
        {"bridge/wire, a line's billet would take a name a billet made before has", true, {},
         QStringLiteral("UPDATE TBLITEM SET ITEMNO='1234/3/4' WHERE ITEMNO='1234/3/1'"),
         sawlog::repeatedBilletLineText(4, "1234/3/4")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh({c.setup}, c.schema);
        ui::ScriptedAsker asker({mrYes, mrYes});
        const SubmitOutcome outcome = c.bridge ? submitBridgeSawLog(desk->context(), {0})
                                               : submitGangSawLog(desk->context(), {0, false, true});
        EXPECT_EQ(outcome, SubmitOutcome::Refused);
        EXPECT_EQ(texts(asker), QStringList{c.refusal});
        EXPECT_EQ(committed("SELECT COUNT(*) FROM TBLSLAB").toInt(), 12);
        EXPECT_EQ(committed("SELECT COUNT(*) FROM TBLITEM").toInt(), 1);
        EXPECT_EQ(committed(c.bridge ? "SELECT COUNT(*) FROM TBLBSLIST" : "SELECT COUNT(*) FROM TBLGSLIST").toInt(), 2);
        EXPECT_EQ(rows(c.bridge ? "SELECT LOGACTIVE FROM TBLSLAB WHERE SLABIND=50"
                                : "SELECT LOGACTIVE FROM TBLBLOCK WHERE BLOCKIND=1"),
                  QStringList{"-1"});
    }
}

}  // namespace
}  // namespace quarvo::production
