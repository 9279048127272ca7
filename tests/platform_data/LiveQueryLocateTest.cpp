// Positioning a list on a row by its key (bookmarks, typed search) without reading the rows
// before it, and reading those rows again as the user goes up.

#include "platform/data/Connection.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Statement.h"
#include "platform/data/Trace.h"
#include "platform/data/Transaction.h"
#include "ScratchDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

using namespace quarvo;
using namespace quarvo::data;

namespace {

// 1000 rows whose CODE ties in twos and threes and is null for every 97th row, and a GRP
// of four values; rows were stored in an order that is none of the list's orders.
class LiveQueryLocateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        con = db.open();
        con->executeImmediate(QStringLiteral(
            "CREATE TABLE B (BID INTEGER NOT NULL PRIMARY KEY, CODE VARCHAR(10), GRP INTEGER NOT NULL, NAME VARCHAR(20))"));
        Transaction t(*con);
        execute(t, QStringLiteral(
                       "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1000) DO BEGIN "
                       "INSERT INTO B VALUES (:I, IIF(MOD(:I, 97) = 0, NULL, 'K' || LPAD(MOD(:I * 37, 400), 4, '0')), "
                       "MOD(:I, 7) / 2, 'n' || :I); I = I + 1; END END"));
        t.commit();
        tra = std::make_unique<Transaction>(*con);
    }

    struct ListShape {
        QString order;
        QString condition;  // added when the statement is prepared (a filter)
    };

    std::unique_ptr<LiveQuery> list(const ListShape& shape)
    {
        auto q = std::make_unique<LiveQuery>(*tra);
        q->setSql(QStringLiteral("SELECT BID, CODE, GRP, NAME FROM B"));
        q->setKeyColumns({QStringLiteral("BID")});
        q->setDefaultOrder(shape.order);
        q->setEditSql(QStringLiteral("UPDATE B SET NAME = :NAME WHERE BID = :OLD_BID"));
        q->setFetchBlock(20);
        const QString condition = shape.condition;
        if (!condition.isEmpty())
            q->onPrepareSql = [condition](LiveQuery& self) { self.addCondition(condition); };
        return q;
    }

    // The keys of the whole list, fetched from its start.
    std::vector<int> wholeList(const ListShape& shape)
    {
        auto q = list(shape);
        q->open();
        q->fetchAll();
        std::vector<int> keys;
        for (int r = 0; r < q->rowCount(); ++r)
            keys.push_back(q->value(r, 0).toInt());
        return keys;
    }

    static int key(const LiveQuery& q) { return q.value(QStringLiteral("BID")).toInt(); }

    test::ScratchDatabase db;
    std::unique_ptr<Connection> con;
    std::unique_ptr<Transaction> tra;
};

TEST_F(LiveQueryLocateTest, LocatedRowScrollsUpAndDownThroughTheWholeListInItsOrder)
{
    // Which row to find: a place in the whole list (fraction of it), or a row chosen by a rule.
    enum class Pick { Place, TieSecond, NullCode };
    struct Case {
        const char* name;
        ListShape shape;
        Pick pick;
        double place;
    };
    const Case cases[] = {
        {"first row", {QStringLiteral("CODE"), {}}, Pick::Place, 0.0},
        {"middle", {QStringLiteral("CODE"), {}}, Pick::Place, 0.5},
        {"last row", {QStringLiteral("CODE"), {}}, Pick::Place, 1.0},
        {"descending order", {QStringLiteral("CODE DESC"), {}}, Pick::Place, 0.75},
        {"descending on a column without nulls", {QStringLiteral("GRP DESC, NAME"), {}}, Pick::Place, 0.7},
        {"ordered by position", {QStringLiteral("2"), {}}, Pick::Place, 0.8},
        {"second of tied rows", {QStringLiteral("CODE"), {}}, Pick::TieSecond, 0.6},
        {"null sort value, nulls last", {QStringLiteral("CODE DESC"), {}}, Pick::NullCode, 0.0},
        {"null sort value, nulls first", {QStringLiteral("GRP, CODE"), {}}, Pick::NullCode, 0.0},
        {"two terms, second descending", {QStringLiteral("GRP, CODE DESC"), {}}, Pick::Place, 0.9},
        {"with a filter", {QStringLiteral("CODE"), QStringLiteral("GRP <> 1")}, Pick::Place, 0.66},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> whole = wholeList(c.shape);
        ASSERT_GT(whole.size(), 500u);
        auto q = list(c.shape);
        q->open();
        auto code = [&](int bid) {
            return selectValue(*tra, QStringLiteral("SELECT CODE FROM B WHERE BID = ?"), {bid});
        };
        size_t pos = static_cast<size_t>(c.place * double(whole.size() - 1));
        if (c.pick == Pick::TieSecond) {
            while (pos < whole.size() && (code(whole[pos]).isNull() || code(whole[pos]) != code(whole[pos - 1])))
                ++pos;
        } else if (c.pick == Pick::NullCode) {
            // The last null in the list that is not among the first rows held.
            pos = whole.size();
            for (size_t i = whole.size(); i-- > 100;)
                if (code(whole[i]).isNull()) {
                    pos = i;
                    break;
                }
        }
        ASSERT_LT(pos, whole.size());
        const int wanted = whole[pos];

        ASSERT_TRUE(q->locate({QStringLiteral("BID")}, {wanted}));
        EXPECT_EQ(key(*q), wanted);
        // The rows held are the whole list's, one after another, around the found row.
        for (int r = 0; r < q->rowCount(); ++r)
            ASSERT_EQ(q->value(r, 0).toInt(), whole[pos - size_t(q->currentRow()) + size_t(r)]) << "row " << r;

        // Up to the first row: every row before it, in the list's order.
        std::vector<int> up;
        for (q->prior(); !q->bof(); q->prior())
            up.push_back(key(*q));
        std::reverse(up.begin(), up.end());
        EXPECT_EQ(up, std::vector<int>(whole.begin(), whole.begin() + long(pos)));
        EXPECT_EQ(q->currentRow(), 0);
        EXPECT_EQ(key(*q), whole.front());
        EXPECT_FALSE(q->canFetchBefore());

        // Down from the found row to the last one.
        ASSERT_TRUE(q->locate({QStringLiteral("BID")}, {wanted}));
        EXPECT_EQ(q->currentRow(), int(pos));  // numbered from the first row again
        std::vector<int> down{key(*q)};
        for (q->next(); !q->eof(); q->next())
            down.push_back(key(*q));
        EXPECT_EQ(down, std::vector<int>(whole.begin() + long(pos), whole.end()));
    }
}

TEST_F(LiveQueryLocateTest, FarRowIsFoundWithoutReadingTheRowsBeforeIt)
{
    const ListShape shape{QStringLiteral("CODE"), {}};
    const std::vector<int> whole = wholeList(shape);
    const size_t pos = whole.size() * 9 / 10;
    const int wanted = whole[pos];
    // The first row in the list whose NAME starts with the typed "N977", ignoring case.
    size_t searchedPos = 0;
    while (searchedPos < whole.size() && !QStringLiteral("n%1").arg(whole[searchedPos]).startsWith(QStringLiteral("n977")))
        ++searchedPos;
    ASSERT_LT(searchedPos, whole.size());
    ASSERT_GT(searchedPos, 100u);
    const int searched = whole[searchedPos];

    struct Case {
        const char* name;
        std::function<bool(LiveQuery&)> find;
        int expected;
        size_t before;  // rows of the list before the one found
    };
    const Case cases[] = {
        {"locate", [&](LiveQuery& q) { return q.locate({QStringLiteral("BID")}, {wanted}); }, wanted, pos},
        {"bookmark", [&](LiveQuery& q) { return q.gotoBookmark(QString::number(wanted)); }, wanted, pos},
        {"typed search",
         [&](LiveQuery& q) {
             q.setSearchColumn(QStringLiteral("NAME"));
             return q.incrementalSearch(QStringLiteral("N977"));
         },
         searched, searchedPos},
        {"absent key", [&](LiveQuery& q) { return q.locate({QStringLiteral("BID")}, {5000}); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto q = list(shape);
        q->open();
        const int firstKey = key(*q);
        EXPECT_EQ(c.find(*q), c.expected != 0);
        EXPECT_EQ(key(*q), c.expected ? c.expected : firstKey);
        // Held: the found row's group and a block after it, not the rows before it.
        EXPECT_LE(q->rowCount(), 3 * q->fetchBlock());
        if (c.before > size_t(3 * q->fetchBlock())) {
            EXPECT_TRUE(q->canFetchBefore());
        }
    }
}

// Typed search in a list held from a row far down (or from its first rows): it lands on the first
// row of the whole list, in its order, whose searched column starts with the text, ignoring case;
// it holds the screen of rows asked for from there, and the list still reads up and down whole.
TEST_F(LiveQueryLocateTest, TypedSearchLandsOnTheFirstRowOfTheWholeListStartingWithTheText)
{
    // A text column of digits then a letter in either case ("0123k", "0123K"), tying in threes.
    con->executeImmediate(QStringLiteral("ALTER TABLE B ADD NUM VARCHAR(6)"));
    {
        Transaction t(*con);
        execute(t, QStringLiteral("UPDATE B SET NUM = LPAD(MOD(BID * 13, 333), 4, '0') || IIF(MOD(BID, 2) = 0, 'k', 'K')"));
        t.commit();
    }
    tra->commit();
    struct Case {
        const char* name;
        ListShape shape;
        const char* searched;  // the search column; "": the column the order sorts by
        const char* typed;
        int rowsShown;         // 0: a block
        double from;           // where the list is held first (its share of the whole list); < 0: its top
    };
    const Case cases[] = {
        {"letters typed in lower case", {QStringLiteral("CODE"), {}}, "", "k01", 6, 0.9},
        {"a tied value: the first of its rows", {QStringLiteral("CODE"), {}}, "", "K0123", 6, 0.9},
        {"the list held above the row", {QStringLiteral("CODE"), {}}, "", "K03", 6, 0.1},
        {"held from its top", {QStringLiteral("CODE"), {}}, "", "K035", 6, -1},
        {"descending", {QStringLiteral("CODE DESC"), {}}, "", "K02", 6, 0.05},
        {"descending, the rows after it end with the nulls", {QStringLiteral("CODE DESC"), {}}, "", "K000", 6, 0.05},
        {"ordered by position", {QStringLiteral("2"), {}}, "", "k03", 6, 0.9},
        {"digits only", {QStringLiteral("NUM"), {}}, "", "012", 6, 0.9},
        {"digits only, descending", {QStringLiteral("NUM DESC"), {}}, "", "03", 6, 0.95},
        {"digits, then a letter of either case", {QStringLiteral("NUM"), {}}, "", "0123k", 6, 0.9},
        {"digits, then a letter, descending", {QStringLiteral("NUM DESC"), {}}, "", "0200K", 6, 0.05},
        {"another column than the order's: deep in a group of ties", {QStringLiteral("GRP"), {}}, "NAME", "N97", 6, 0.1},
        {"two terms", {QStringLiteral("GRP DESC, CODE"), {}}, "CODE", "K01", 6, 0.2},
        {"with a filter", {QStringLiteral("CODE"), QStringLiteral("GRP <> 1")}, "", "K02", 6, 0.8},
        {"a block each way", {QStringLiteral("CODE"), {}}, "", "K01", 0, 0.9},
        {"no such row", {QStringLiteral("CODE"), {}}, "", "zz", 6, 0.9},
        {"longer than the column holds", {QStringLiteral("CODE"), {}}, "", "K0123456789", 6, 0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto open = [&] {
            auto q = list(c.shape);
            q->setSql(QStringLiteral("SELECT BID, CODE, GRP, NAME, NUM FROM B"));
            if (*c.searched)
                q->setSearchColumn(QLatin1String(c.searched));
            q->open();
            return q;
        };
        // The whole list from its first row, and the first row starting with the text in it.
        std::vector<int> whole;
        std::map<int, QString> searchedValue;
        {
            auto all = open();
            all->fetchAll();
            const int column = all->columnIndex(all->searchedColumn());
            ASSERT_GE(column, 0);
            for (int r = 0; r < all->rowCount(); ++r) {
                whole.push_back(all->value(r, 0).toInt());
                searchedValue[whole.back()] = all->value(r, column).toString();
            }
        }
        size_t pos = 0;
        while (pos < whole.size() && !searchedValue[whole[pos]].startsWith(QLatin1String(c.typed), Qt::CaseInsensitive))
            ++pos;
        const bool exists = pos < whole.size();

        auto q = open();
        if (c.from >= 0) {
            ASSERT_TRUE(q->locate({QStringLiteral("BID")}, {whole[size_t(c.from * double(whole.size() - 1))]}));
        }
        const int before = key(*q);
        EXPECT_EQ(q->incrementalSearch(QLatin1String(c.typed), c.rowsShown), exists);
        if (!exists) {
            EXPECT_EQ(key(*q), before);
            continue;
        }
        ASSERT_EQ(key(*q), whole[pos]);
        if (c.rowsShown > 0 && c.from >= 0 && q->currentRow() == 0) {
            // A screen from the row found; the first rows read above it, fewer than a screen.
            EXPECT_EQ(q->rowCount(), c.rowsShown);
            EXPECT_TRUE(q->canFetchMore());
            if (pos > size_t(c.rowsShown)) {
                const int above = q->fetchBefore();
                EXPECT_GE(above, c.rowsShown / 2);
                EXPECT_LE(above, c.rowsShown / 2 + 2);  // a group of tied rows comes whole
            }
        }
        const int found = key(*q);
        std::vector<int> up;
        for (q->prior(); !q->bof(); q->prior())
            up.push_back(key(*q));
        std::reverse(up.begin(), up.end());
        EXPECT_EQ(up, std::vector<int>(whole.begin(), whole.begin() + long(pos)));
        ASSERT_TRUE(q->locate({QStringLiteral("BID")}, {found}));
        std::vector<int> down{key(*q)};
        for (q->next(); !q->eof(); q->next())
            down.push_back(key(*q));
        EXPECT_EQ(down, std::vector<int>(whole.begin() + long(pos), whole.end()));
    }
}

// What a typed search in a list held far down asks of the server: where the row stands, by the
// order's columns alone, one row; the list's own columns only for the rows shown.
TEST_F(LiveQueryLocateTest, TypedSearchReadsTheListsColumnsForTheRowsShownAlone)
{
    const ListShape shape{QStringLiteral("CODE"), {}};
    const std::vector<int> whole = wholeList(shape);
    auto q = list(shape);
    q->open();
    ASSERT_TRUE(q->locate({QStringLiteral("BID")}, {whole[whole.size() * 9 / 10]}));
    QStringList statements;
    setTraceListener([&](const TraceEntry& e) {
        if (e.kind == TraceKind::Prepare)
            statements << e.sql;
    });
    const bool found = q->incrementalSearch(QStringLiteral("K02"), 7);
    setTraceListener({});
    ASSERT_TRUE(found);
    ASSERT_EQ(statements.size(), 2);
    EXPECT_TRUE(statements[0].startsWith(QStringLiteral("SELECT \"B\".\"CODE\" FROM B ")));
    EXPECT_TRUE(statements[0].contains(QStringLiteral("STARTING WITH")));
    EXPECT_TRUE(statements[0].endsWith(QStringLiteral(" ROWS 1")));
    EXPECT_TRUE(statements[1].startsWith(QStringLiteral("SELECT BID, CODE, GRP, NAME FROM B ")));
    EXPECT_TRUE(statements[1].endsWith(QStringLiteral(" ROWS 7")));
    EXPECT_EQ(q->rowCount(), 7);
}

// Rows after the held ones still to be read (a list read a block at a time, or the screen a typed
// search read) stay to be read through saves that end the transaction, one or two in a row, and a
// row of the held ones deleted meanwhile: the list goes on to its last row, each row once.
TEST_F(LiveQueryLocateTest, RowsStillToReadStayReadableThroughSavesAndDeletions)
{
    const ListShape shape{QStringLiteral("CODE"), {}};
    struct Case {
        const char* name;
        bool searched;  // a typed search's screen; otherwise read from the top
        int saves;
        bool deleteHeld;  // the row after the current one deleted (not saved) before reading on
    };
    const Case cases[] = {
        {"from the top, one save", false, 1, false},
        {"from the top, two saves", false, 2, false},
        {"from the top, a save, then a deletion", false, 1, true},
        {"a typed search's screen", true, 0, false},
        {"a typed search's screen, one save", true, 1, false},
        {"a typed search's screen, two saves", true, 2, false},
        {"a typed search's screen, a deletion", true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> whole = wholeList(shape);
        auto q = list(shape);
        q->setDeleteSql(QStringLiteral("DELETE FROM B WHERE BID = :OLD_BID"));
        q->open();
        if (c.searched) {
            ASSERT_TRUE(q->incrementalSearch(QStringLiteral("K02"), 6));
            ASSERT_TRUE(q->canFetchMore());
        }
        const int start = q->currentRow();
        std::vector<int> expected(std::find(whole.begin(), whole.end(), key(*q)), whole.end());
        ASSERT_FALSE(expected.empty());
        // Nothing is changed by the saves: a change would move rows among those tying in the order.
        for (int i = 0; i < c.saves; ++i)
            tra->commitKeepingRows();
        if (c.deleteHeld) {
            q->moveTo(start + 1);
            expected.erase(std::find(expected.begin(), expected.end(), key(*q)));
            q->deleteRow();
            q->moveTo(start);
        }
        std::vector<int> down{key(*q)};
        for (q->next(); !q->eof(); q->next())
            down.push_back(key(*q));
        EXPECT_EQ(down, expected);
        tra->rollback();  // the deletion undone for the next case
    }
}

TEST_F(LiveQueryLocateTest, LocatedListKeepsItsPlaceThroughSaveAndShowsRowsAddedBeforeIt)
{
    const ListShape shape{QStringLiteral("CODE"), {}};
    const std::vector<int> whole = wholeList(shape);
    const size_t pos = whole.size() * 7 / 10;
    auto q = list(shape);
    q->open();
    ASSERT_TRUE(q->locate({QStringLiteral("BID")}, {whole[pos]}));

    // Saved as "Save Edits" does: the row is read again and the list stays where it is.
    q->setValue(QStringLiteral("NAME"), QStringLiteral("edited"));
    tra->commitKeepingRows();
    EXPECT_EQ(key(*q), whole[pos]);
    EXPECT_EQ(q->value(QStringLiteral("NAME")).toString(), QStringLiteral("edited"));
    const int held = q->currentRow();
    q->fetchAll();
    for (int r = 0; r < q->rowCount(); ++r)
        ASSERT_EQ(q->value(r, 0).toInt(), whole[pos - size_t(held) + size_t(r)]) << "row " << r;

    // Another user adds a row that sorts before the held ones: going up shows it in its place.
    {
        Transaction other(*con);
        execute(other, QStringLiteral("INSERT INTO B VALUES (2001, 'K0001', 0, 'new')"));
        other.commit();
    }
    const std::vector<int> now = wholeList(shape);
    ASSERT_EQ(now.size(), whole.size() + 1);
    q->moveTo(held);
    std::vector<int> up;
    for (q->prior(); !q->bof(); q->prior())
        up.push_back(key(*q));
    std::reverse(up.begin(), up.end());
    EXPECT_EQ(up, std::vector<int>(now.begin(), now.begin() + long(pos) + 1));
}

}  // namespace
