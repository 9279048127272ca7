// What each role may do, as the server enforces it: one table of statements and, per role,
// whether the server runs or refuses them.
#include "DbTestSupport.h"

#include <gtest/gtest.h>

#include <map>

using namespace quarvo;

namespace {

// Role values index kRoleNames, kUsers and each Case's allowed array, so all three must list the
// roles in this order. RoleCount is not a role; it is the size of those arrays, so a new role goes
// before it and needs an entry in every table.
enum Role { Admin, Desk, Enquirer, Accounts, RoleCount };

// Name r is both granted to user r in SetUp and asked for when runs connects as that user.
const char* const kRoleNames[RoleCount] = {"DBADMIN", "DESKTOPUSER", "ENQUIRER", "ACCOUNTS"};
// User r connects with role r; the lock-state test and the ungranted-role test write "01ACC" and
// "01ENQ" out directly, so renaming a user here means changing those tests too.
const char* const kUsers[RoleCount] = {"01ADMIN", "01DESK", "01ENQ", "01ACC"};

struct Case {
    const char* sql;
    // allowed[r] is what runs must return for Role r: true when the server ran the statement,
    // false when it refused it with SQLSTATE 28000.
    bool allowed[RoleCount];  // DBADMIN, DESKTOPUSER, ENQUIRER, ACCOUNTS
};

// Y and N keep each row of the table short enough to read as one line of four outcomes.
constexpr bool Y = true;
constexpr bool N = false;

// The first test runs each statement once for every role, and runs rolls back every attempt. Each
// case therefore meets the seeded rows as SetUp left them: the DELETE FROM TBLBLOCK row still
// finds block 1 even after the DBADMIN row above it deleted that block.
const Case kCases[] = {
    // Reading: every role.
    {"SELECT COUNT(*) FROM TBLBLOCKV", {Y, Y, Y, Y}},
    {"SELECT COUNT(*) FROM SELECTTRANSACTIONS(1)", {Y, Y, Y, Y}},
    {"SELECT COUNT(*) FROM PRODUCTION", {Y, Y, Y, Y}},
    {"SELECT COUNT(*) FROM UBPSALESNAME", {Y, Y, Y, Y}},
    {"SELECT F_DOLLARVAL(MIMSPRICE) FROM STOCKCODE", {Y, Y, Y, Y}},
    {"SELECT COUNT(*) FROM TBLSTOCKCODE", {Y, Y, Y, Y}},
    // By-product sales: ACCOUNTS may change the paid (lock) state and nothing else.
    {"UPDATE TBLBYPRODSALES SET BPLOCKSTATE='Y' WHERE BPSALESIND=1", {Y, Y, N, Y}},
    {"UPDATE TBLBYPRODSALES SET BPTOTAL=10 WHERE BPSALESIND=1", {Y, Y, N, N}},
    {"INSERT INTO TBLBYPRODSALES (BPSALESNAME) VALUES ('NEW BUYER')", {Y, Y, N, N}},
    {"INSERT INTO TBLBYPRODITEMS (LINKTOBPSALE, BPITEMTYPE) VALUES (1, 'Offcut')", {Y, Y, N, N}},
    {"DELETE FROM TBLBYPRODSALES WHERE BPSALESIND=1", {Y, Y, N, N}},
    // Stock records: the billet grid's restricted update, the saw-log wizard and submissions.
    {"UPDATE TBLITEM SET LINKTOAREA=2, ITEMUPDATE='NOW' WHERE ITEMIND=1", {Y, Y, N, N}},
    {"UPDATE TBLBLOCK SET LOGACTIVE=-1 WHERE BLOCKIND=1", {Y, Y, N, N}},
    {"UPDATE TBLBLOCK SET RLENGTH=100, RWIDTH=100, RHEIGHT=100 WHERE BLOCKIND=1", {Y, Y, N, N}},
    {"INSERT INTO TBLSLAB (SLABIND, LINKTOBLOCK, SLABNO) VALUES (NULL, 1, '0001/9')", {Y, Y, N, N}},
    {"INSERT INTO TBLITEM (ITEMIND, LINKTOSLAB, ITEMNO) VALUES (NULL, 1, '0001/1/9')", {Y, Y, N, N}},
    {"INSERT INTO TBLTRANSACTIONBLOCK (TRANIND, LINKTOBLOCK, \"DATE\", TRANTYPE, COMMENT) VALUES (NULL, 1, 'NOW', 3, 'x')",
     {Y, Y, N, N}},
    {"INSERT INTO TBLTRANSACTIONITEM (TRANIND, LINKTOSLABTRAN, TRANTYPE, COMMENT, \"DATE\", LINKTOITEM) "
     "VALUES (NULL, 0, 18, 'x', 'NOW', 1)",
     {Y, Y, N, N}},
    {"SELECT GEN_ID(\"GEN_TBLTRANSACTIONBLOCK_TRANIND\",1) FROM RDB$DATABASE", {Y, Y, N, N}},
    {"DELETE FROM TBLGSLIST WHERE LINKTOBLOCK=1", {Y, Y, N, N}},
    {"DELETE FROM TBLSLAB WHERE SLABIND=1", {Y, N, N, N}},
    {"DELETE FROM TBLTRANSACTIONBLOCK WHERE LINKTOBLOCK=1", {Y, N, N, N}},
    {"DELETE FROM TBLBLOCK WHERE BLOCKIND=1", {Y, N, N, N}},
    // Products: DESKTOPUSER may only delete them and their cost lines.
    {"INSERT INTO TBLPRODUCTS (SHORTID) VALUES ('XXX')", {Y, N, N, N}},
    {"UPDATE TBLPRODUCTS SET BASECOST=1 WHERE PRODIND=1", {Y, N, N, N}},
    {"UPDATE TBLPRODUCTITEMS SET QTY=2 WHERE LINKTOPRODUCT=1", {Y, N, N, N}},
    {"DELETE FROM TBLPRODUCTITEMS WHERE LINKTOPRODUCT=1", {Y, Y, N, N}},
    {"DELETE FROM TBLPRODUCTS WHERE PRODIND=1", {Y, Y, N, N}},
    // Planning.
    {"DELETE FROM TBLESTIMATE WHERE JOBIND=1", {Y, Y, N, N}},
    {"INSERT INTO TBLJOBSCHEDULE (JSNO) VALUES ('S9')", {Y, Y, N, N}},
    {"UPDATE TBLJSITEM SET JSITEMCOMP='Y', JSITEMCOMPDATE='NOW' WHERE LINKTOJS=1 AND JSITEMCOMPDATE IS NULL", {Y, Y, N, N}},
    {"DELETE FROM TBLJOBSCHEDULE WHERE JOBIND=1", {Y, N, N, N}},
    {"INSERT INTO TBLPROJECT (PROJNO) VALUES ('P9')", {Y, Y, N, N}},
    {"INSERT INTO TBLGSREQITEM (LINKTOGSREQ, NOOFSLABS) VALUES (1, 2)", {Y, Y, N, N}},
    {"UPDATE TBLBLOCKPSRHEAD SET BPSRHEADREQUESTED='Y' WHERE BPSRHEADIND=1", {Y, Y, N, N}},
    {"INSERT INTO TBLADDPSTONE (RFID) VALUES ('PROBE')", {Y, Y, N, N}},
    // Administration lists: DBADMIN only.
    {"INSERT INTO TBLSTOCKCODE (STOCKCODENO) VALUES (9)", {Y, N, N, N}},
    {"INSERT INTO TBLWAREHOUSE (WAREHOUSE) VALUES ('W')", {Y, N, N, N}},
    {"INSERT INTO TBLAREA(LINKTOWAREHOUSE, SMALLAREAIND, AREA) VALUES(1, 9, 'New Area (Scanner)')", {Y, N, N, N}},
    {"UPDATE TBLPROJECTOFFICERS SET OFFNAME='X'", {Y, N, N, N}},
    // Lists kept outside the program: nobody writes them.
    {"INSERT INTO TBLTRANSACTIONTYPE (TYPENO, TYPEDESCRIPTION) VALUES (99, 'X')", {N, N, N, N}},
    {"UPDATE TBLREQUESTER SET REQUESTER='X'", {N, N, N, N}},
    // Password changes are recorded by the server: no role writes the audit itself.
    {"INSERT INTO USERAUDIT(USER_NAME) VALUES (CURRENT_USER)", {N, N, N, N}},
};

// The seed inserts these rows in array order in one transaction, so a row that links to another
// comes after it: area 1 follows warehouse 1, and slab 1 follows block 1. Keys are fixed at 1
// because the cases' WHERE clauses name key 1.
const char* const kSeed[] = {
    "INSERT INTO TBLWAREHOUSE (WAREHOUSEIND, WAREHOUSE) VALUES (1, 'North Yard')",
    "INSERT INTO TBLAREA (AREAIND, LINKTOWAREHOUSE, SMALLAREAIND, AREA) VALUES (1, 1, 1, 'Row A')",
    "INSERT INTO TBLSTOCKCODE (STOCKCODEIND, STOCKCODENO, MIMSPRICE, LINKTOSTOCKTYPE) VALUES (1, 1101, 1450, 1)",
    "INSERT INTO TBLPROJECTOFFICERS (PROJOFFIND, OFFNAME) VALUES (1, 'A. Officer')",
    "INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, \"LENGTH\", WIDTH, HEIGHT, LINKTOAREA) VALUES (1, '0001', 2000, 1000, 1000, 1)",
    "INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, \"DATE\") VALUES (1, 1, 'NOW')",
    "INSERT INTO TBLSLAB (SLABIND, LINKTOBLOCK, SLABNO) VALUES (1, 1, '0001/1')",
    "INSERT INTO TBLITEM (ITEMIND, LINKTOSLAB, ITEMNO) VALUES (1, 1, '0001/1/1')",
    "INSERT INTO TBLGSLIST (LINKTOBLOCK, GSNO) VALUES (1, 1)",
    "INSERT INTO TBLPRODUCTS (PRODIND, SHORTID) VALUES (1, 'ASH')",
    "INSERT INTO TBLPRODUCTITEMS (LINKTOPRODUCT, QTY, RATE) VALUES (1, 1, 10)",
    "INSERT INTO TBLBYPRODSALES (BPSALESIND, BPSALESNAME) VALUES (1, 'BUYER')",
    "INSERT INTO TBLBYPRODITEMS (LINKTOBPSALE) VALUES (1)",
    "INSERT INTO TBLESTIMATE (JOBIND, JSNO) VALUES (1, 'E1')",
    "INSERT INTO TBLESTITEM (LINKTOJS, ITEMNO) VALUES (1, 1)",
    "INSERT INTO TBLJOBSCHEDULE (JOBIND, JSNO) VALUES (1, 'S1')",
    "INSERT INTO TBLJSITEM (LINKTOJS, ITEMNO, LINKTOITEM) VALUES (1, 1, 0)",
    "INSERT INTO TBLGSREQUEST (GSREQIND, JOBNAME) VALUES (1, 'Request')",
    "INSERT INTO TBLBLOCKPSRHEAD (BPSRHEADIND, BPSRHEADDESC) VALUES (1, 'Slip')",
};

// A database with one user per role and a row in each table the statements touch.
class RolesTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so SetUp runs again and connections_ starts empty
    // every time.
    void SetUp() override
    {
        // This connection, opened with no user or role, does the seeding, the generator reset and
        // the grants.
        auto sysdba = db_.connect();
        data::Transaction t(*sysdba);
        for (const char* sql : kSeed)
            data::execute(t, QString::fromLatin1(sql));
        // The seed is committed before the generator reset and the grants, which go through
        // executeImmediate on the connection rather than through t.
        t.commit();
        // The seed gave its keys; move every generator past them.
        sysdba->executeImmediate(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE G VARCHAR(63); BEGIN FOR SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
            "WHERE RDB$SYSTEM_FLAG = 0 INTO :G DO EXECUTE STATEMENT 'ALTER SEQUENCE ' || G || ' RESTART WITH 100'; END"));
        // Each user is granted only its own role. The ungranted-role test relies on this when
        // 01ENQ asks for DBADMIN.
        for (int r = 0; r < RoleCount; ++r)
            sysdba->executeImmediate(QStringLiteral("GRANT %1 TO USER \"%2\"")
                                         .arg(QString::fromLatin1(kRoleNames[r]), QString::fromLatin1(kUsers[r])));
    }

    // Runs the statement as the role's user and rolls back; true when the server ran it, false
    // when it refused it for want of permission. Any other failure fails the test.
    bool runs(Role role, const QString& sql)
    {
        // Each role connects once per test, on first use, and reuses that connection for every
        // later statement.
        auto& con = connections_[role];
        // An empty pointer means this role has not connected yet in the current test.
        if (!con)
            con = db_.connect(QString::fromLatin1(kUsers[role]), QString::fromLatin1(kRoleNames[role]));
        // Each statement gets its own transaction, so one refusal cannot leave state that affects
        // the next case.
        data::Transaction t(*con);
        try {
            data::Statement s(t);
            s.prepare(sql);
            s.execute();
            // For a SELECT, one row is also fetched, so running the statement includes reading its
            // first result.
            if (s.isSelect())
                s.fetch();
            // Rolling back after success keeps every case's writes out of the database, whatever
            // the earlier cases did.
            t.rollback();
            return true;
        } catch (const data::DbError& e) {
            // The rollback runs only if the transaction is still active after the failure.
            if (t.active())
                t.rollback();
            // Only SQLSTATE 28000 counts as a permission refusal. Any other error, such as bad SQL
            // or a broken constraint, is reported as a test failure but still returns false.
            if (e.sqlState() != QStringLiteral("28000"))
                ADD_FAILURE() << "unexpected failure: " << e.what();
            return false;
        }
    }

    // db_ is declared before connections_, so members are destroyed in reverse order: the role
    // connections close before db_ is destroyed.
    test::TempDatabase db_;
    // The map is keyed by the Role value. A null entry means that role has no connection yet.
    std::map<int, std::unique_ptr<data::Connection>> connections_;
};

}  // namespace

// This test checks every case against every role. A failure's trace reads, for example, "ACCOUNTS:
// UPDATE TBLBYPRODSALES SET BPTOTAL=10 WHERE BPSALESIND=1" with the expected value false.
TEST_F(RolesTest, EachRoleMayRunExactlyItsStatements)
{
    for (const auto& c : kCases) {
        for (int r = 0; r < RoleCount; ++r) {
            SCOPED_TRACE(std::string(kRoleNames[r]) + ": " + c.sql);
            // EXPECT rather than ASSERT is used, so one mismatch does not stop the remaining role
            // and statement pairs from being checked.
            EXPECT_EQ(runs(static_cast<Role>(r), QString::fromLatin1(c.sql)), c.allowed[r]);
        }
    }
}

TEST_F(RolesTest, AccountsChangesTheLockStateAndTheServerStampsIt)
{
    {
        auto& con = connections_[Accounts];
        // The connection is stored in connections_, which owns it until the fixture is destroyed.
        // The user and role are the ones kUsers[Accounts] and kRoleNames[Accounts] hold.
        con = db_.connect(QStringLiteral("01ACC"), QStringLiteral("ACCOUNTS"));
        data::Transaction t(*con);
        data::execute(t, QStringLiteral("UPDATE TBLBYPRODSALES SET BPLOCKSTATE=? WHERE BPSALESIND=?"),
                      {QStringLiteral("Y"), 1});
        // This test commits, unlike runs, so the change stays and the reading connection below can
        // see it.
        t.commit();
    }
    // The row is read back through the seeding connection, in a new transaction started after the
    // ACCOUNTS commit.
    auto sysdba = db_.connect();
    data::Transaction t(*sysdba);
    const QVariantList r =
        data::selectRow(t, QStringLiteral("SELECT BPLOCKSTATE, USERUPDATE FROM TBLBYPRODSALES WHERE BPSALESIND = 1"));
    EXPECT_EQ(r.value(0).toString(), QStringLiteral("Y"));
    // The UPDATE never names USERUPDATE, yet the column must hold the user who made the change,
    // 01ACC, and not the user reading it back.
    EXPECT_EQ(r.value(1).toString(), QStringLiteral("01ACC"));
}

TEST_F(RolesTest, ARoleNotGrantedToTheUserGivesNoAccess)
{
    // The connection succeeds even though 01ENQ asks for DBADMIN, which it was never granted. The
    // server then reports no role, and this test relies on that.
    auto con = db_.connect(QStringLiteral("01ENQ"), QStringLiteral("DBADMIN"));
    data::Transaction t(*con);
    // The value is trimmed, so any padding in CURRENT_ROLE does not affect the comparison with
    // NONE.
    EXPECT_EQ(data::selectValue(t, QStringLiteral("SELECT CURRENT_ROLE FROM RDB$DATABASE")).toString().trimmed(),
              QStringLiteral("NONE"));
    try {
        // With no role, reading TBLBLOCK must throw. Reaching FAIL means the read went through.
        data::selectValue(t, QStringLiteral("SELECT COUNT(*) FROM TBLBLOCK"));
        FAIL() << "a user without a role read the blocks";
    } catch (const data::DbError& e) {
        // The error must be a permission refusal, not some other failure.
        EXPECT_EQ(e.sqlState(), QStringLiteral("28000")) << e.what();
    }
}
