// The demo database has something in every work area and a user per role; the bench fill
// makes blocks of the promised shape.
#include "DbTestSupport.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quarvo;

TEST(DemoDatabaseTest, EveryWorkAreaAndToolWindowHasRows)
{
    test::TempDatabase demo(true);
    auto con = demo.connect();
    data::Transaction t(*con);
    const char* const tables[] = {
        // Inventory
        "TBLBLOCKV", "TBLSLAB", "TBLITEM", "TBLTRANSACTIONBLOCK", "TBLTRANSACTIONSLAB", "TBLTRANSACTIONITEM",
        // Administration
        "TBLPROJECT", "TBLWORKORDER", "TBLPROJECTOFFICERS", "TBLSTOCKCODE", "TBLWAREHOUSE", "TBLAREA",
        // Products, Estimates, By-product Sales, Schedules
        "TBLPRODUCTS", "TBLPRODUCTITEMS", "TBLESTIMATE", "TBLESTITEM", "TBLBYPRODSALES", "TBLBYPRODITEMS",
        "TBLJOBSCHEDULE", "TBLJSITEM",
        // Saw requests, open saw logs, movement slips, purchased stone
        "TBLGSREQUEST", "TBLGSREQITEM", "TBLGSLIST", "TBLBSLIST", "TBLBLOCKPSRHEAD", "TBLBLOCKPSR", "TBLADDPSREFDOC",
        "TBLADDPSTONE",
        // Reports
        "MONTHPROCESSING", "MONTHSECPROCESSING", "SLABPROCESSING", "SLABPROCSUMMARY", "PRODUCTION", "UBPSALESNAME"};
    for (const char* table : tables) {
        SCOPED_TRACE(table);
        EXPECT_GT(data::selectValue(t, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))).toInt(), 0);
    }
    EXPECT_EQ(data::selectValue(t, QStringLiteral("SELECT COUNT(*) FROM TBLBLOCK")).toInt(), 50);
    // The saw-log windows list the rows on an open log.
    EXPECT_GT(data::selectValue(t, QStringLiteral("SELECT COUNT(*) FROM TBLBLOCK WHERE LOGACTIVE=-1")).toInt(), 0);
    EXPECT_GT(data::selectValue(t, QStringLiteral("SELECT COUNT(*) FROM TBLSLAB WHERE LOGACTIVE=-1")).toInt(), 0);
    // A sawn block's history reaches its slabs and billets.
    EXPECT_EQ(data::selectValue(t, QStringLiteral("SELECT COUNT(DISTINCT TLEVEL) FROM SELECTTRANSACTIONS(1)")).toInt(), 3);
    // New rows still get fresh keys after the demo rows.
    data::execute(t, QStringLiteral("INSERT INTO TBLBLOCK (BLOCKNO) VALUES ('0999')"));
    data::execute(t, QStringLiteral("INSERT INTO TBLTRANSACTIONTYPE (TYPENO, TYPEDESCRIPTION) VALUES (40, 'Test')"));
    data::execute(t, QStringLiteral("INSERT INTO TBLESTIMATE (JSNO) VALUES ('E9')"));
}

TEST(DemoDatabaseTest, EachDemoUserWorksUnderHisRole)
{
    test::TempDatabase demo(true);
    const struct {
        const char* user;
        const char* role;
    } users[] = {{"01ADMIN", "DBADMIN"}, {"01DESK", "DESKTOPUSER"}, {"01ENQ", "ENQUIRER"}, {"01ACC", "ACCOUNTS"}};
    for (const auto& u : users) {
        SCOPED_TRACE(u.user);
        auto con = demo.connect(QString::fromLatin1(u.user), QString::fromLatin1(u.role));
        data::Transaction t(*con);
        EXPECT_EQ(data::selectValue(t, QStringLiteral("SELECT CURRENT_ROLE FROM RDB$DATABASE")).toString().trimmed(),
                  QString::fromLatin1(u.role));
        EXPECT_GT(data::selectValue(t, QStringLiteral("SELECT COUNT(*) FROM TBLBLOCKV")).toInt(), 0);
    }
}

TEST(BenchFillTest, FillsBlocksOfTheSameShape)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.fdb"));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"),
            {test::sourceDir() + QStringLiteral("/scripts/create-db"), path, QStringLiteral("--bench"), QStringLiteral("25")});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();

    data::Connection con;
    con.setParam(QStringLiteral("PATH"), path);
    con.setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
    con.connect();
    data::Transaction t(con);
    const QVariantList counts = data::selectRow(
        t, QStringLiteral("SELECT (SELECT COUNT(*) FROM TBLBLOCK), (SELECT COUNT(*) FROM TBLSLAB), "
                          "(SELECT COUNT(*) FROM TBLITEM), (SELECT COUNT(*) FROM TBLTRANSACTIONBLOCK) + "
                          "(SELECT COUNT(*) FROM TBLTRANSACTIONSLAB) + (SELECT COUNT(*) FROM TBLTRANSACTIONITEM) "
                          "FROM RDB$DATABASE"));
    EXPECT_EQ(counts.value(0).toInt(), 25);
    EXPECT_EQ(counts.value(1).toInt(), 50);
    EXPECT_EQ(counts.value(2).toInt(), 25);
    EXPECT_EQ(counts.value(3).toInt(), 250);
    // Some remnants are sold, so the sales reports have rows too.
    EXPECT_EQ(data::selectValue(t, QStringLiteral("SELECT COUNT(*) FROM TBLTRANSACTIONBLOCK WHERE TRANTYPE=8")).toInt(), 4);
    // Every block has ten history rows over its three levels.
    EXPECT_EQ(data::selectValue(t, QStringLiteral("SELECT COUNT(*) FROM TBLBLOCK B WHERE (SELECT COUNT(*) FROM "
                                                  "SELECTTRANSACTIONS(B.BLOCKIND)) <> 10"))
                  .toInt(),
              0);
}
