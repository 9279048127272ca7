// Keys from generators, server-filled stamps and users, cascading deletes and unique rules.
#include "DbTestSupport.h"

#include <gtest/gtest.h>

using namespace quarvo;
using test::SchemaFixture;

namespace {

// One table keyed by a generator: the key column, the generator that fills it, and an insert that
// leaves the key NULL.
struct NullKeyCase {
    const char* table;
    const char* key;
    const char* generator;
    const char* insert;  // an insert with a NULL key, as the submissions write it
};

// The TBLAREA insert leaves out the key column instead of naming NULL, so that form is covered
// too.
const NullKeyCase kNullKeyCases[] = {
    {"TBLBLOCK", "BLOCKIND", "GEN_TBLBLOCK_BLOCKIND", "INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO) VALUES (NULL, '0001')"},
    {"TBLSLAB", "SLABIND", "GEN_TBLSLAB_SLABIND", "INSERT INTO TBLSLAB (SLABIND, SLABNO) VALUES (NULL, '0001/1')"},
    {"TBLITEM", "ITEMIND", "GEN_TBLITEM_ITEMIND", "INSERT INTO TBLITEM (ITEMIND, ITEMNO) VALUES (NULL, '1/1/1')"},
    {"TBLTRANSACTIONBLOCK", "TRANIND", "GEN_TBLTRANSACTIONBLOCK_TRANIND",
     "INSERT INTO TBLTRANSACTIONBLOCK (TRANIND, LINKTOBLOCK, TRANTYPE, \"DATE\") VALUES (NULL, 1, 1, 'NOW')"},
    {"TBLTRANSACTIONSLAB", "TRANIND", "GEN_TBLTRANSACTIONSLAB_TRANIND",
     "INSERT INTO TBLTRANSACTIONSLAB (TRANIND, LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (NULL, 1, 2, 'NOW')"},
    {"TBLTRANSACTIONITEM", "TRANIND", "GEN_TBLTRANSACTIONITEM_TRANIND",
     "INSERT INTO TBLTRANSACTIONITEM (TRANIND, LINKTOSLABTRAN, TRANTYPE, \"DATE\") VALUES (NULL, 0, 18, 'NOW')"},
    {"TBLADDPSTONE", "ID", "GEN_TBLADDPSTONE_ID", "INSERT INTO TBLADDPSTONE (ID, BLOCKNO) VALUES (NULL, '0001')"},
    {"TBLAREA", "AREAIND", "GEN_TBLAREA_AREAIND",
     "INSERT INTO TBLAREA(LINKTOWAREHOUSE, SMALLAREAIND, AREA) VALUES(1, 7, 'New Area (Scanner)')"},
    {"TBLPRODUCTITEMS", "PRODITEMIND", "GEN_TBLPRODUCTITEMS_ID",
     "INSERT INTO TBLPRODUCTITEMS (PRODITEMIND, LINKTOPRODUCT) VALUES (NULL, 1)"},
    {"TBLPROJECTOFFICERS", "PROJOFFIND", "GEN_TBLPROJECTOFFICERS_PROJ",
     "INSERT INTO TBLPROJECTOFFICERS (PROJOFFIND, OFFNAME) VALUES (NULL, 'A. Person')"},
};

}  // namespace

TEST(KeysTest, NullKeyTakesTheNextGeneratorValueAndAGivenKeyIsKept)
{
    SchemaFixture f;
    // All cases share one fixture; each uses a different table and generator, so counts and values
    // do not mix.
    for (const auto& c : kNullKeyCases) {
        SCOPED_TRACE(c.table);
        // Reading the generator first keeps the test independent of its start. With 5 before, the
        // two inserts must get keys 6 and 7 and leave the generator at 7.
        const qlonglong before = f.current(QString::fromLatin1(c.generator));
        f.exec(QString::fromLatin1(c.insert));
        f.exec(QString::fromLatin1(c.insert));
        const QString keys = QStringLiteral("SELECT MIN(%1), MAX(%1), COUNT(*) FROM %2")
                                 .arg(QString::fromLatin1(c.key), QString::fromLatin1(c.table));
        const QVariantList r = f.row(keys);
        EXPECT_EQ(r.value(0).toLongLong(), before + 1);
        EXPECT_EQ(r.value(1).toLongLong(), before + 2);
        // A count of exactly 2 also shows that the fresh schema holds no rows in these tables.
        EXPECT_EQ(r.value(2).toLongLong(), 2);
        EXPECT_EQ(f.current(QString::fromLatin1(c.generator)), before + 2);
    }
    // A key given by the dataset (drawn from the generator before posting) stays as given.
    f.exec(QStringLiteral("INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO) VALUES (1000, 'X')"));
    EXPECT_EQ(f.value(QStringLiteral("SELECT BLOCKNO FROM TBLBLOCK WHERE BLOCKIND = 1000")).toString(),
              QStringLiteral("X"));
}

TEST(KeysTest, SubmissionInsertsGetTheDefaultsTheFlagsNeed)
{
    // A fresh fixture, so the slab and block read back below are the only rows in their tables.
    SchemaFixture f;
    // The gang-saw submission names only these columns; the stock-slab update that follows
    // relies on STOCKSLAB being 'N' until set, and the grids on the flags and stamps.
    f.exec(QStringLiteral("INSERT INTO TBLSLAB (SLABIND, LINKTOBLOCK, LINKTOWO, SLABNO, SMALLSLABNO, \"LENGTH\", WIDTH, "
                          "HEIGHT, LINKTOSTOCKCODE, TRANINDB, TRANINDS) VALUES (NULL, 1, NULL, '0001/1', 1, 2000, 1000, "
                          "300, 1, 5, 6)"));
    // Only the inserted slab exists, so selectRow returns its row.
    const QVariantList slab = f.row(QStringLiteral(
        "SELECT STOCKSLAB, LOGACTIVE, PARTIALVOL, STAGATT, SLABACTIVE, SLABCREATE, SLABUPDATE FROM TBLSLAB"));
    EXPECT_EQ(slab.value(0).toString(), QStringLiteral("N"));
    EXPECT_EQ(slab.value(1).toInt(), 0);
    EXPECT_EQ(slab.value(2).toInt(), 1);
    EXPECT_EQ(slab.value(3).toString(), QStringLiteral("N"));
    EXPECT_EQ(slab.value(4).toString(), QStringLiteral("Y"));
    EXPECT_TRUE(slab.value(5).toDateTime().isValid());
    EXPECT_TRUE(slab.value(6).toDateTime().isValid());

    // The stone intake copies AUDIT from the staged row, which may hold NULL: the block still
    // gets a flag the audit filters can test.
    f.exec(QStringLiteral("INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, AUDIT, BLOCKACTIVE) VALUES (NULL, '0002', NULL, NULL)"));
    // AUDIT and BLOCKACTIVE were named with NULL. A column DEFAULT applies only to omitted
    // columns, so getting 'N' and 'Y' back shows the server replaces NULLs on insert.
    const QVariantList block =
        f.row(QStringLiteral("SELECT AUDIT, BLOCKACTIVE, LOGACTIVE, PARTIALVOL, STAGATT FROM TBLBLOCK"));
    EXPECT_EQ(block.value(0).toString(), QStringLiteral("N"));
    EXPECT_EQ(block.value(1).toString(), QStringLiteral("Y"));
    EXPECT_EQ(block.value(2).toInt(), 0);
    EXPECT_EQ(block.value(3).toInt(), 1);
    EXPECT_EQ(block.value(4).toString(), QStringLiteral("N"));
}

TEST(StampsTest, TheServerFillsTheUsersAndKeepsTheCreationStamp)
{
    test::TempDatabase db;
    // The role is granted through a SYSDBA connection before the desk user connects under it.
    db.connect()->executeImmediate(QStringLiteral("GRANT DESKTOPUSER TO USER \"01DESK\""));
    {
        // The scope closes the desk connection after the commit. The commit makes the row visible
        // to the SYSDBA transaction opened below.
        auto desk = db.connect(QStringLiteral("01DESK"), QStringLiteral("DESKTOPUSER"));
        data::Transaction t(*desk);
        // Both user columns are forged and TRANCREATE is given a fixed past timestamp.
        data::execute(t, QStringLiteral("INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, \"DATE\", COMMENT, "
                                        "USERCREATE, USERUPDATE, TRANCREATE) VALUES (1, 1, 'NOW', 'x', 'FORGED', "
                                        "'FORGED', TIMESTAMP '2001-01-01 00:00:00')"));
        t.commit();
    }
    auto admin = db.connect();
    data::Transaction t(*admin);
    const QVariantList created =
        data::selectRow(t, QStringLiteral("SELECT USERCREATE, USERUPDATE, TRANCREATE FROM TBLTRANSACTIONBLOCK"));
    // The server overwrites both forged user names with the connected user.
    EXPECT_EQ(created.value(0).toString(), QStringLiteral("01DESK"));
    EXPECT_EQ(created.value(1).toString(), QStringLiteral("01DESK"));
    // A stamp given by the insert is kept (the statements write 'NOW').
    EXPECT_EQ(created.value(2).toDateTime().date().year(), 2001);

    // As SYSDBA, this tries to change the creator and the creation stamp and to set an old update
    // stamp.
    data::execute(t, QStringLiteral("UPDATE TBLTRANSACTIONBLOCK SET COMMENT = 'y', USERCREATE = 'OTHER', "
                                    "TRANCREATE = 'NOW', TRANUPDATE = TIMESTAMP '2001-01-01 00:00:00'"));
    const QVariantList updated = data::selectRow(
        t, QStringLiteral("SELECT USERCREATE, USERUPDATE, TRANCREATE, TRANUPDATE FROM TBLTRANSACTIONBLOCK"));
    // The creator and the creation stamp survive the update. USERUPDATE follows the updating user,
    // and TRANUPDATE is replaced by a time after the forged one.
    EXPECT_EQ(updated.value(0).toString(), QStringLiteral("01DESK"));
    EXPECT_EQ(updated.value(1).toString(), QStringLiteral("SYSDBA"));
    EXPECT_EQ(updated.value(2).toDateTime().date().year(), 2001);
    EXPECT_GT(updated.value(3).toDateTime().date().year(), 2001);
}

TEST(StampsTest, PasswordAuditRowsAreStampedByTheServerAndOnlyForTheCurrentUser)
{
    test::TempDatabase db;
    db.connect()->executeImmediate(QStringLiteral("GRANT ENQUIRER TO USER \"01ENQ\""));
    // No role may write the audit (the server's trigger on ALTER USER does); the user is let
    // in here to show what the table's own trigger makes of any row written.
    db.connect()->executeImmediate(QStringLiteral("GRANT INSERT ON USERAUDIT TO USER \"01ENQ\""));
    // The connection that writes the audit row is the user's own.
    auto enq = db.connect(QStringLiteral("01ENQ"), QStringLiteral("ENQUIRER"));
    data::Transaction t(*enq);
    // A lowercase name and an old timestamp are offered as parameters.
    data::execute(t, QStringLiteral("INSERT INTO USERAUDIT (USER_NAME, RCDCREATE) VALUES (?, ?)"),
                  {QStringLiteral("01enq"), QDateTime(QDate(2001, 1, 1), QTime(0, 0))});
    const QVariantList row = data::selectRow(t, QStringLiteral("SELECT USER_NAME, RCDCREATE FROM USERAUDIT"));
    // The table's trigger stores the name in upper case as the connected user.
    EXPECT_EQ(row.value(0).toString(), QStringLiteral("01ENQ"));
    // The offered stamp is replaced by the server's time.
    EXPECT_GT(row.value(1).toDateTime().date().year(), 2001);
    // A row naming any user other than the connected one is refused.
    EXPECT_THROW(data::execute(t, QStringLiteral("INSERT INTO USERAUDIT (USER_NAME) VALUES ('01OTHER')")),
                 data::DbError);
}

namespace {

// A parent table and a child table whose link column refers to the parent's key. Both inserts are
// templates filled with that key.
struct CascadeCase {
    const char* parent;
    const char* key;
    const char* child;
    const char* link;
    const char* parentInsert;  // %1: the parent key
    const char* childInsert;   // %1: the parent key
};

// TBLESTIMATE and TBLJOBSCHEDULE share column names but are separate tables, so their rows never
// meet within the shared fixture.
const CascadeCase kCascades[] = {
    {"TBLESTIMATE", "JOBIND", "TBLESTITEM", "LINKTOJS", "INSERT INTO TBLESTIMATE (JOBIND, JSNO) VALUES (%1, 'E%1')",
     "INSERT INTO TBLESTITEM (LINKTOJS) VALUES (%1)"},
    {"TBLBYPRODSALES", "BPSALESIND", "TBLBYPRODITEMS", "LINKTOBPSALE",
     "INSERT INTO TBLBYPRODSALES (BPSALESIND, BPSALESNAME) VALUES (%1, 'BUYER %1')",
     "INSERT INTO TBLBYPRODITEMS (LINKTOBPSALE, BPITEMTYPE) VALUES (%1, 'Offcut')"},
    {"TBLJOBSCHEDULE", "JOBIND", "TBLJSITEM", "LINKTOJS", "INSERT INTO TBLJOBSCHEDULE (JOBIND, JSNO) VALUES (%1, 'S%1')",
     "INSERT INTO TBLJSITEM (LINKTOJS, LINKTOITEM) VALUES (%1, 0)"},
};

}  // namespace

TEST(CascadeTest, DeletingAnEstimateSaleOrScheduleRemovesItsItemsOnly)
{
    SchemaFixture f;
    for (const auto& c : kCascades) {
        SCOPED_TRACE(c.parent);
        // Two parents with two children each, so deleting parent 1 can be told apart from deleting
        // every child.
        for (int parent : {1, 2}) {
            f.exec(QString::fromLatin1(c.parentInsert).arg(parent));
            f.exec(QString::fromLatin1(c.childInsert).arg(parent));
            f.exec(QString::fromLatin1(c.childInsert).arg(parent));
        }
        f.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = 1").arg(QString::fromLatin1(c.parent), QString::fromLatin1(c.key)));
        const QString count = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                  .arg(QString::fromLatin1(c.child), QString::fromLatin1(c.link));
        // The deleted parent's children are gone, and parent 2 keeps both of its own.
        EXPECT_EQ(f.value(count, {1}).toInt(), 0);
        EXPECT_EQ(f.value(count, {2}).toInt(), 2);
    }
}

TEST(CascadeTest, DeletingASlabRemovesItsEventsBilletsAndTheirEvents)
{
    SchemaFixture f;
    // Two slabs on block 1, each with one slab event and two billets, and each billet with one
    // event.
    for (int slab : {1, 2}) {
        f.exec(QStringLiteral("INSERT INTO TBLSLAB (SLABIND, LINKTOBLOCK, SLABNO) VALUES (?, 1, ?)"),
               {slab, QStringLiteral("0001/%1").arg(slab)});
        f.exec(QStringLiteral("INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (?, 2, 'NOW')"), {slab});
        for (int billet : {1, 2}) {
            // The billet key joins slab and billet: slab 2, billet 1 gives 21, so slab 1's billets
            // are 11 and 12.
            const int item = slab * 10 + billet;
            f.exec(QStringLiteral("INSERT INTO TBLITEM (ITEMIND, LINKTOSLAB, ITEMNO) VALUES (?, ?, ?)"),
                   {item, slab, QStringLiteral("0001/%1/%2").arg(slab).arg(billet)});
            f.exec(QStringLiteral("INSERT INTO TBLTRANSACTIONITEM (LINKTOITEM, LINKTOSLABTRAN, TRANTYPE, \"DATE\") "
                                  "VALUES (?, 0, 2, 'NOW')"),
                   {item});
        }
    }
    // A block event that deleting a slab must leave alone.
    f.exec(QStringLiteral("INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, \"DATE\") VALUES (1, 5, 'NOW')"));

    f.exec(QStringLiteral("DELETE FROM TBLSLAB WHERE SLABIND = 1"));

    EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM TBLTRANSACTIONSLAB WHERE LINKTOSLAB = 1")).toInt(), 0);
    EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM TBLITEM WHERE LINKTOSLAB = 1")).toInt(), 0);
    // The billets' events go too, so the cascade runs two levels: slab to billet to billet event.
    EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM TBLTRANSACTIONITEM WHERE LINKTOITEM IN (11, 12)")).toInt(), 0);
    // The other slab, its billets and every history row of theirs and of the block stay.
    EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM TBLTRANSACTIONSLAB WHERE LINKTOSLAB = 2")).toInt(), 1);
    EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM TBLITEM WHERE LINKTOSLAB = 2")).toInt(), 2);
    EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM TBLTRANSACTIONITEM WHERE LINKTOITEM IN (21, 22)")).toInt(), 2);
    EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM TBLTRANSACTIONBLOCK")).toInt(), 1);
}

TEST(UniqueRulesTest, ASecondProductXXXIsRefusedWhateverItsCase)
{
    SchemaFixture f;
    // SHORTID is bound as a parameter, so one statement serves every candidate.
    const QString insert = QStringLiteral("INSERT INTO TBLPRODUCTS (SHORTID, FULLID) VALUES (?, 'New product')");
    f.exec(insert, {QStringLiteral("XXX")});
    EXPECT_THROW(f.exec(insert, {QStringLiteral("XXX")}), data::DbError);
    // The lowercase form collides with XXX, so the rule compares without regard to case.
    EXPECT_THROW(f.exec(insert, {QStringLiteral("xxx")}), data::DbError);
    f.exec(insert, {QStringLiteral("ASH")});
    // Only XXX and ASH remain, so the refused inserts left nothing behind.
    EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM TBLPRODUCTS")).toInt(), 2);
}

TEST(UniqueRulesTest, AStagedStoneMayNotRepeatABarCodeOrAnRfid)
{
    SchemaFixture f;
    // One staged stone with both a bar code and an RFID. Each probe below names only one of them.
    f.exec(QStringLiteral("INSERT INTO TBLADDPSTONE (BARCODENO, RFID) VALUES ('005101', 'E2801160200000514A1F')"));
    // The intake and the scanner import probe with inserts that name one column only.
    EXPECT_THROW(f.exec(QStringLiteral("INSERT INTO TBLADDPSTONE (BARCODENO) VALUES (?)"), {QStringLiteral("005101")}),
                 data::DbError);
    EXPECT_THROW(f.exec(QStringLiteral("INSERT INTO TBLADDPSTONE (RFID) VALUES (?)"),
                        {QStringLiteral("E2801160200000514A1F")}),
                 data::DbError);
    // Stones without a bar code or a tag do not collide with each other.
    f.exec(QStringLiteral("INSERT INTO TBLADDPSTONE (RFID) VALUES ('E2801160200000524A1F')"));
    f.exec(QStringLiteral("INSERT INTO TBLADDPSTONE (BARCODENO) VALUES ('005102')"));
    f.exec(QStringLiteral("INSERT INTO TBLADDPSTONE (BLOCKNO) VALUES ('0153')"));
    // The RFID-only row, the bar-code-only row and the BLOCKNO-only row each leave at least one of
    // the two columns NULL. NULLs do not collide, so there are 4 rows in all.
    EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM TBLADDPSTONE")).toInt(), 4);
    // The error is caught by hand instead of with EXPECT_THROW so its SQLSTATE can be read. Class
    // 23000 is the standard integrity-constraint violation.
    try {
        f.exec(QStringLiteral("INSERT INTO TBLADDPSTONE (RFID) VALUES ('E2801160200000524A1F')"));
        FAIL() << "a second stone with the same RFID was accepted";
    } catch (const data::DbError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("23000")) << e.what();
    }
}

// A number is given once within its master: the same number under the same master is refused,
// under another master taken; rows without a number (NULL or 0) or without a master repeat freely.
TEST(UniqueRulesTest, ANumberIsGivenOnceWithinItsMaster)
{
    const struct {
        const char* table;
        const char* link;
        const char* number;
    } cases[] = {
        {"TBLGSLIST", "LINKTOBLOCK", "GSNO"},         {"TBLBSLIST", "LINKTOSLAB", "BSNO"},
        {"TBLSLAB", "LINKTOBLOCK", "SMALLSLABNO"},    {"TBLITEM", "LINKTOSLAB", "SMALLITEMNO"},
        {"TBLESTITEM", "LINKTOJS", "ITEMNO"},         {"TBLJSITEM", "LINKTOJS", "ITEMNO"},
        {"TBLPRODUCTITEMS", "LINKTOPRODUCT", "SMALLPRODIND"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        // A fresh schema per table, so rows from one case cannot affect another.
        SchemaFixture f;
        const QString insert = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                                   .arg(QString::fromLatin1(c.table), QString::fromLatin1(c.link),
                                        QString::fromLatin1(c.number));
        // Master 21, number 3. The list after the refusal inserts 211/3 before 21/13, and 2/13
        // while 21/3 exists. Joined without a separator, these read 2113 and 213 like the rows
        // already there, so their acceptance shows master and number are compared separately. NULL
        // and 0 numbers and a NULL master each go in twice.
        f.exec(insert, {21, 3});
        // The error is caught by hand so the SQLSTATE of the refusal can be checked.
        try {
            f.exec(insert, {21, 3});
            ADD_FAILURE() << "a second row numbered 3 was accepted";
        } catch (const data::DbError& e) {
            EXPECT_EQ(e.sqlState(), QStringLiteral("23000")) << e.what();
        }
        // Number 13 of master 2 is not number 3 of master 21, nor 3 of 211 number 13 of 21.
        for (const QVariantList& taken : {QVariantList{211, 3}, QVariantList{2, 13}, QVariantList{21, 13},
                                          QVariantList{21, QVariant()}, QVariantList{21, QVariant()},
                                          QVariantList{21, 0}, QVariantList{21, 0},
                                          QVariantList{QVariant(), 3}, QVariantList{QVariant(), 3}})
            EXPECT_NO_THROW(f.exec(insert, taken)) << taken.value(0).toString().toStdString() << "/"
                                                   << taken.value(1).toString().toStdString();
    }
}

// A slab's name is given once within its block and a billet's within its slab, compared without
// the blanks at its ends and regardless of case; under another master the name is taken, and
// stones without a name or without a master repeat freely.
TEST(UniqueRulesTest, AStoneNameIsGivenOnceWithinItsMaster)
{
    const struct {
        const char* table;
        const char* link;
        const char* name;
    } cases[] = {{"TBLSLAB", "LINKTOBLOCK", "SLABNO"}, {"TBLITEM", "LINKTOSLAB", "ITEMNO"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        SchemaFixture f;
        const QString insert = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                                   .arg(QString::fromLatin1(c.table), QString::fromLatin1(c.link),
                                        QString::fromLatin1(c.name));
        // The first name under master 21. The three repeats differ only by blanks at the ends or
        // by case, and each must be refused with 23000.
        f.exec(insert, {21, QStringLiteral("A101/3")});
        for (const char* repeated : {"A101/3", " A101/3 ", "a101/3"}) {
            try {
                f.exec(insert, {21, QString::fromLatin1(repeated)});
                ADD_FAILURE() << "a second stone named '" << repeated << "' was accepted";
            } catch (const data::DbError& e) {
                EXPECT_EQ(e.sqlState(), QStringLiteral("23000")) << e.what();
            }
        }
        // Must all be accepted: the same name under master 22, "1/A101/3" under master 2, a longer
        // name that only starts like the first, NULL twice, an empty and a single-blank name under
        // 21, and the name twice with no master.
        for (const QVariantList& taken :
             {QVariantList{22, QStringLiteral("A101/3")}, QVariantList{2, QStringLiteral("1/A101/3")},
              QVariantList{21, QStringLiteral("A101/31")}, QVariantList{21, QVariant()}, QVariantList{21, QVariant()},
              QVariantList{21, QString()}, QVariantList{21, QStringLiteral(" ")},
              QVariantList{QVariant(), QStringLiteral("A101/3")}, QVariantList{QVariant(), QStringLiteral("A101/3")}})
            EXPECT_NO_THROW(f.exec(insert, taken)) << taken.value(0).toString().toStdString() << "/'"
                                                   << taken.value(1).toString().toStdString() << "'";
    }
}
