#include "EventsStore.h"

#include "core/datamodule/events/StoneNames.h"
#include "platform/data/DbError.h"

#include <optional>

namespace quarvo::core {
namespace {

using data::LiveQuery;

// A typed name gives a number only in its master's form: the master's name (case and blanks at
// the ends aside), a slash and a whole number above 0.
TEST(StoneNameForm, ANameGivesANumberOnlyInItsMastersForm)
{
    const struct {
        const char* name;
        const char* master;
        std::optional<int> number;
    } cases[] = {
        {"0101/4", "0101", 4},
        {" 0101 / 08 ", "0101 ", 8},
        {"a12/3", "A12", 3},
        {"0101/1/2", "0101/1", 2},
        {"0101/4", "0102", std::nullopt},
        {"0101/1/2", "0101/2", std::nullopt},
        {"0101-4", "0101", std::nullopt},
        {"0101/", "0101", std::nullopt},
        {"0101/0", "0101", std::nullopt},
        {"0101/-3", "0101", std::nullopt},
        {"0101/4a", "0101", std::nullopt},
        {"0101/1234567890", "0101", std::nullopt},
        {"4", "0101", std::nullopt},
        {"", "0101", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(events::numberInName(QString::fromLatin1(c.name), QString::fromLatin1(c.master)), c.number)
            << c.name << " of " << c.master;
    EXPECT_EQ(events::stoneName(QStringLiteral(" 0101 "), 7), QStringLiteral("0101/7"));
}

// Stones whose names the tests change: block 0101 (key 3) with slabs 0101/1, 0101/2, 0101/4 and
// 0100/3 (named before the block was renumbered) and a saw-log line 6 waiting; block 0102 (key 4)
// with slab 0102/1; a second block 0101 (key 5, block numbers may repeat) with slab 0101/9. Slab
// 0101/1 has billets 0101/1/1 and 0101/1/2 and a billet line 5 waiting; slab 0101/2 has billet
// 0101/2/1.
class StoneNames : public EventsStore {
protected:
    void SetUp() override
    {
        EventsStore::SetUp();
        run({
            "INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO) VALUES (3, '0101')",
            "INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO) VALUES (4, '0102')",
            "INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO) VALUES (5, '0101')",
            "INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK) VALUES (41, '0101/1', 1, 3)",
            "INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK) VALUES (42, '0101/2', 2, 3)",
            "INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK) VALUES (43, '0101/4', 4, 3)",
            "INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK) VALUES (44, '0100/3', 3, 3)",
            "INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK) VALUES (51, '0102/1', 1, 4)",
            "INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK) VALUES (55, '0101/9', 9, 5)",
            "INSERT INTO TBLGSLIST (GSREQIND, GSNO, LINKTOBLOCK) VALUES (40, 6, 3)",
            "INSERT INTO TBLITEM (ITEMIND, ITEMNO, SMALLITEMNO, LINKTOSLAB) VALUES (61, '0101/1/1', 1, 41)",
            "INSERT INTO TBLITEM (ITEMIND, ITEMNO, SMALLITEMNO, LINKTOSLAB) VALUES (62, '0101/1/2', 2, 41)",
            "INSERT INTO TBLITEM (ITEMIND, ITEMNO, SMALLITEMNO, LINKTOSLAB) VALUES (71, '0101/2/1', 1, 42)",
            "INSERT INTO TBLBSLIST (BSREQIND, BSNO, LINKTOSLAB) VALUES (40, 5, 41)",
        });
    }
};

struct RenameCase {
    const char* what;
    int master;        // the block (slab) whose stone is renamed
    int stone;         // the stone's key
    const char* name;  // as typed
    // Posted: the name and number stored. Refused: the refusal's text, the stone left as it was.
    const char* storedName;
    int storedNumber;
    const char* refusal;
};

// Types `c.name` into the stone's name in `stones` (a detail of `masters`) and posts; checks
// what is stored, and that a refused name leaves the row as it was. The edits are rolled back.
void rename(TdmLocalStore& dm, LiveQuery& masters, LiveQuery& stones, const RenameCase& c, const char* table,
            const char* key, const char* nameColumn, const char* numberColumn,
            const std::function<QVariant(const QString&, const QVariantList&)>& stored)
{
    SCOPED_TRACE(c.what);
    masters.open();
    stones.open();
    ASSERT_TRUE(masters.locate({masters.keyColumns().first()}, {c.master}));
    ASSERT_TRUE(stones.locate({QString::fromLatin1(key)}, {c.stone}));
    const QString select = QStringLiteral("SELECT TRIM(%1) || ' ' || %2 FROM %3 WHERE %4 = ?")
                               .arg(QLatin1String(nameColumn), QLatin1String(numberColumn), QLatin1String(table),
                                    QLatin1String(key));
    const QString before = stored(select, {c.stone}).toString();
    stones.setValue(QString::fromLatin1(nameColumn), QString::fromLatin1(c.name));
    if (c.refusal) {
        try {
            stones.post();
            ADD_FAILURE() << "posted";
        } catch (const data::DbError& e) {
            EXPECT_TRUE(e.isRefusal());
            EXPECT_EQ(e.text().toStdString(), c.refusal);
        }
        // The typed name waits in the row for correction.
        EXPECT_EQ(stones.value(QString::fromLatin1(nameColumn)).toString().toStdString(), c.name);
        stones.cancel();
        EXPECT_EQ(stored(select, {c.stone}).toString().toStdString(), before.toStdString());
    } else {
        EXPECT_NO_THROW(stones.post());
        EXPECT_EQ(stored(select, {c.stone}).toString().toStdString(), std::string(c.storedName) + " " +
                                                                          std::to_string(c.storedNumber));
        EXPECT_EQ(stones.value(QString::fromLatin1(nameColumn)).toString().toStdString(), c.storedName);
    }
    dm.IB_Transaction1.rollback();
    stones.close();
    masters.close();
}

// A slab renamed in the slab list takes the number its name gives, its name written as the
// submission writes it; a name or number another slab of the block has, or a waiting log line
// will make, is refused naming it, and so is a name not of the block's form.
TEST_F(StoneNames, ASlabRenamedTakesTheNumberItsNameGivesOrIsRefusedNamingTheHolder)
{
    const RenameCase cases[] = {
        {"a sibling's name", 3, 43, "0101/1", nullptr, 0,
         "\"Slab No\" 0101/1 is taken by slab 0101/1 of this block. Give this slab another number."},
        {"a sibling's name written loosely", 3, 43, " 0101 /01", nullptr, 0,
         "\"Slab No\" 0101/1 is taken by slab 0101/1 of this block. Give this slab another number."},
        {"its own name", 3, 43, "0101/4", "0101/4", 4, nullptr},
        {"its own name written loosely", 3, 43, "0101/04 ", "0101/4", 4, nullptr},
        {"a free name", 3, 43, "0101/7", "0101/7", 7, nullptr},
        {"a free name written loosely", 3, 43, " 0101 / 08 ", "0101/8", 8, nullptr},
        {"the number of a slab named before the block was renumbered", 3, 43, "0101/3", nullptr, 0,
         "\"Slab No\" 0101/3 is taken by slab 0100/3 of this block, which has number 3 in it. Give this slab another "
         "number."},
        {"the number of a line waiting on the block's saw log", 3, 43, "0101/6", nullptr, 0,
         "\"Slab No\" 0101/6 is taken by slab line 6 of this block's saw log. Give this slab another number."},
        {"the name of a slab of another block", 3, 43, "0102/1", nullptr, 0,
         "\"Slab No\" 0102/1 is not a name for a slab of block 0101: a slab's name is its block's number, a slash "
         "and its number in the block, as 0101/4."},
        {"a name another block of the same number has", 3, 43, "0101/9", "0101/9", 9, nullptr},
        {"another block's slab renamed to a name block 3 has", 5, 55, "0101/1", "0101/1", 1, nullptr},
        {"not of the form", 3, 43, "0101-5", nullptr, 0,
         "\"Slab No\" 0101-5 is not a name for a slab of block 0101: a slab's name is its block's number, a slash "
         "and its number in the block, as 0101/4."},
        {"number 0", 3, 42, "0101/0", nullptr, 0,
         "\"Slab No\" 0101/0 is not a name for a slab of block 0101: a slab's name is its block's number, a slash "
         "and its number in the block, as 0101/2."},
        {"empty", 3, 42, "", nullptr, 0,
         "\"Slab No\" (empty) is not a name for a slab of block 0101: a slab's name is its block's number, a slash "
         "and its number in the block, as 0101/2."},
    };
    const auto read = [this](const QString& sql, const QVariantList& params) { return stored(sql, params); };
    for (const RenameCase& c : cases)
        rename(dm, dm.IB_QBlocks, dm.IB_QSlabs, c, "TBLSLAB", "SLABIND", "SLABNO", "SMALLSLABNO", read);
}

// The same for a billet renamed in the billet list, within its slab.
TEST_F(StoneNames, ABilletRenamedTakesTheNumberItsNameGivesOrIsRefusedNamingTheHolder)
{
    const RenameCase cases[] = {
        {"a sibling's name", 41, 62, "0101/1/1", nullptr, 0,
         "\"Billet No\" 0101/1/1 is taken by billet 0101/1/1 of this slab. Give this billet another number."},
        {"its own name", 41, 62, "0101/1/2", "0101/1/2", 2, nullptr},
        {"a free name", 41, 62, "0101/1/3", "0101/1/3", 3, nullptr},
        {"the number of a line waiting on the slab's saw log", 41, 62, "0101/1/5", nullptr, 0,
         "\"Billet No\" 0101/1/5 is taken by billet line 5 of this slab's saw log. Give this billet another number."},
        {"the name of a billet of another slab", 41, 62, "0101/2/1", nullptr, 0,
         "\"Billet No\" 0101/2/1 is not a name for a billet of slab 0101/1: a billet's name is its slab's name, a "
         "slash and its number in the slab, as 0101/1/2."},
        {"another slab's billet renamed to a name slab 0101/1 has", 42, 71, "0101/1/1", nullptr, 0,
         "\"Billet No\" 0101/1/1 is not a name for a billet of slab 0101/2: a billet's name is its slab's name, a "
         "slash and its number in the slab, as 0101/2/1."},
    };
    const auto read = [this](const QString& sql, const QVariantList& params) { return stored(sql, params); };
    dm.IB_QBlocks.open();
    ASSERT_TRUE(dm.IB_QBlocks.locate({QStringLiteral("BLOCKIND")}, {3}));
    for (const RenameCase& c : cases)
        rename(dm, dm.IB_QSlabs, dm.IB_QItems, c, "TBLITEM", "ITEMIND", "ITEMNO", "SMALLITEMNO", read);
}

// A change that leaves the name alone checks nothing: a slab whose stored name is not of its
// block's form keeps it while its other columns change.
TEST_F(StoneNames, ARowWhoseNameIsNotChangedKeepsItsStoredName)
{
    dm.IB_QBlocks.open();
    dm.IB_QSlabs.open();
    ASSERT_TRUE(dm.IB_QBlocks.locate({QStringLiteral("BLOCKIND")}, {3}));
    ASSERT_TRUE(dm.IB_QSlabs.locate({QStringLiteral("SLABIND")}, {44}));
    dm.IB_QSlabs.setValue(QStringLiteral("COMMENT"), QStringLiteral("recut"));
    EXPECT_NO_THROW(dm.IB_QSlabs.post());
    EXPECT_EQ(stored(QStringLiteral("SELECT SLABNO || ' ' || SMALLSLABNO || ' ' || COMMENT FROM TBLSLAB WHERE SLABIND = 44"))
                  .toString(),
              QStringLiteral("0100/3 3 recut"));
}

}  // namespace
}  // namespace quarvo::core
