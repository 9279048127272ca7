/*
 * Checks the SQL text helpers on plain strings, with no database. They turn named parameters into
 * positional ones, edit the WHERE and ORDER BY clauses at the top level of a SELECT, and quote
 * literals and identifiers. Each case compares the whole resulting text, so any change in spacing
 * or parentheses fails.
 */
#include "platform/data/SqlText.h"

#include <gtest/gtest.h>

using namespace quarvo::data;

TEST(SqlTextTest, NamedParametersBecomePositionalOutsideLiteralsAndQuotedNames)
{
    struct Case {
        const char* sql;
        const char* positional;
        QStringList params;
    };
    // Each :name outside quotes and -- comments becomes ? and its name is listed in order,
    // upper-cased as :x turns into X. Text inside '...' (including a doubled '' and '10:30') and
    // inside "..." is left as it is.
    const Case cases[] = {
        {"UPDATE T SET A = :A, U = 'NOW' WHERE K = :OLD_K", "UPDATE T SET A = ?, U = 'NOW' WHERE K = ?", {"A", "OLD_K"}},
        {"SELECT ':NOT' || :x FROM T WHERE \"a:b\" = :Y", "SELECT ':NOT' || ? FROM T WHERE \"a:b\" = ?", {"X", "Y"}},
        {"SELECT 'it''s :no' FROM T WHERE C = :C", "SELECT 'it''s :no' FROM T WHERE C = ?", {"C"}},
        {"INSERT INTO T(\"LENGTH\", \"DATE\") VALUES (:LENGTH, :DATE)", "INSERT INTO T(\"LENGTH\", \"DATE\") VALUES (?, ?)",
         {"LENGTH", "DATE"}},
        {"SELECT A FROM T -- :COMMENT\nWHERE B = :B", "SELECT A FROM T -- :COMMENT\nWHERE B = ?", {"B"}},
        {"SELECT CAST(X AS TIME) FROM T WHERE X = '10:30'", "SELECT CAST(X AS TIME) FROM T WHERE X = '10:30'", {}},
    };
    for (const Case& c : cases) {
        const PositionalSql p = toPositional(QString::fromLatin1(c.sql));
        EXPECT_EQ(p.sql, QString::fromLatin1(c.positional)) << c.sql;
        EXPECT_EQ(p.params, c.params) << c.sql;
    }
}

TEST(SqlTextTest, ConditionsGoIntoTheTopLevelWhereBeforeGroupAndOrder)
{
    struct Case {
        const char* select;
        QStringList conditions;
        const char* expected;
    };
    // Each condition is wrapped in parentheses and joined with AND. An existing WHERE is wrapped
    // as well, so X=1 OR Y=2 stays one term ahead of A = 1. Clauses inside a subquery or a string
    // literal are passed over, and with no conditions the text comes back unchanged.
    const Case cases[] = {
        {"SELECT A FROM T", {"A = 1"}, "SELECT A FROM T WHERE (A = 1)"},
        {"SELECT A FROM T ORDER BY 2", {"A = 1", "B = 'x'"}, "SELECT A FROM T WHERE (A = 1) AND (B = 'x') ORDER BY 2"},
        {"SELECT A FROM T WHERE X=1 OR Y=2 ORDER BY \"DATE\", K", {"A = 1"},
         "SELECT A FROM T WHERE (X=1 OR Y=2) AND (A = 1) ORDER BY \"DATE\", K"},
        {"SELECT Q, SUM(X) FROM T WHERE Q IS NOT NULL GROUP BY Q", {"L = 5"},
         "SELECT Q, SUM(X) FROM T WHERE (Q IS NOT NULL) AND (L = 5) GROUP BY Q"},
        {"SELECT A, (SELECT MAX(B) FROM U WHERE U.K=T.K ORDER BY 1) M FROM T", {"A > 0"},
         "SELECT A, (SELECT MAX(B) FROM U WHERE U.K=T.K ORDER BY 1) M FROM T WHERE (A > 0)"},
        {"SELECT 'WHERE x ORDER BY' A FROM T GROUP BY 1", {"A <> ''"},
         "SELECT 'WHERE x ORDER BY' A FROM T WHERE (A <> '') GROUP BY 1"},
        {"SELECT A FROM T", {}, "SELECT A FROM T"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(addConditions(QString::fromLatin1(c.select), c.conditions), QString::fromLatin1(c.expected)) << c.select;
}

TEST(SqlTextTest, OrderByIsReplacedRemovedAndReversed)
{
    EXPECT_EQ(replaceOrderBy(QStringLiteral("SELECT A FROM T ORDER BY \"DATE\", K"), QStringLiteral("2 DESC")),
              QStringLiteral("SELECT A FROM T ORDER BY 2 DESC"));
    // Only a top-level ORDER BY is replaced; when the only one sits in a subquery, the new clause
    // is appended at the end.
    EXPECT_EQ(replaceOrderBy(QStringLiteral("SELECT A FROM T WHERE (SELECT 1 FROM U ORDER BY 1) = 1"), QStringLiteral("A")),
              QStringLiteral("SELECT A FROM T WHERE (SELECT 1 FROM U ORDER BY 1) = 1 ORDER BY A"));
    // An empty replacement keeps the existing order.
    EXPECT_EQ(replaceOrderBy(QStringLiteral("SELECT A FROM T ORDER BY B"), QString()),
              QStringLiteral("SELECT A FROM T ORDER BY B"));
    // Removing the top-level clause keeps what follows it, here ROWS 5.
    EXPECT_EQ(withoutOrderBy(QStringLiteral("SELECT A FROM T WHERE (SELECT 1 FROM U ORDER BY 1) = 1 ORDER BY A ROWS 5")),
              QStringLiteral("SELECT A FROM T WHERE (SELECT 1 FROM U ORDER BY 1) = 1 ROWS 5"));
    EXPECT_EQ(withoutOrderBy(QStringLiteral("SELECT A FROM T")), QStringLiteral("SELECT A FROM T"));
    // Each item flips direction: one with no direction gains DESC, and one with DESC loses it.
    EXPECT_EQ(descendingOrder(QStringLiteral("JOBNAME, GSREQIND")), QStringLiteral("JOBNAME DESC, GSREQIND DESC"));
    EXPECT_EQ(descendingOrder(QStringLiteral("SLABNO DESC, SMALLSLABNO")), QStringLiteral("SLABNO, SMALLSLABNO DESC"));
}

TEST(SqlTextTest, QuotingCannotBeEscaped)
{
    // Embedded quotes are doubled and the whole value is wrapped, so the value cannot close the
    // quoted text early.
    EXPECT_EQ(quoteLiteral(QStringLiteral("a'; DROP USER SYSDBA; --")), QStringLiteral("'a''; DROP USER SYSDBA; --'"));
    EXPECT_EQ(quoteIdentifier(QStringLiteral("01\"X")), QStringLiteral("\"01\"\"X\""));
}
