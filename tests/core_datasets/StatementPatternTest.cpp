/*
 * Checks the UPDATE, INSERT and DELETE texts built from a TableWrite against exact expected
 * strings. Going by the expected output, a TableWrite holds the table, the key, the written
 * columns, then optional created, updated and active-flag columns and columns after the flag.
 * Per-statement constants replace a parameter with a literal. The insert can also leave named
 * columns out.
 */
#include "core/datamodule/StatementPattern.h"

#include <gtest/gtest.h>

namespace quarvo::core {
namespace {

// One table description with its per-statement constants, the columns the insert omits, and the
// exact texts expected.
struct PatternCase {
    const char* what;
    TableWrite table;
    Constants updateConstants;
    Constants insertConstants;
    QStringList insertLeavesOut;
    const char* update;
    const char* insert;
};

const QString kT = QStringLiteral("T");
const QString kK = QStringLiteral("K");

// Case two shows that a quoted column keeps its quotes but binds an unquoted parameter (:LENGTH).
// The created column gets 'NOW' only on insert, the updated one 'NOW' on both, and the active flag
// :ACT on update but 'Y' on insert.
const PatternCase kCases[] = {
    {"no bookkeeping columns", {kT, kK, {QStringLiteral("A"), QStringLiteral("B")}}, {}, {}, {},
     "UPDATE T SET K = :K, A = :A, B = :B WHERE K = :OLD_K",
     "INSERT INTO T( K, A, B) VALUES ( :K, :A, :B)"},
    {"bookkeeping columns and a quoted name",
     {kT, kK, {QStringLiteral("\"LENGTH\"")}, QStringLiteral("C"), QStringLiteral("U"), QStringLiteral("ACT")}, {}, {},
     {}, "UPDATE T SET K = :K, \"LENGTH\" = :LENGTH, U = 'NOW', ACT = :ACT WHERE K = :OLD_K",
     "INSERT INTO T( K, \"LENGTH\", C, U, ACT) VALUES ( :K, :LENGTH, 'NOW', 'NOW', 'Y')"},
    {"constants of each statement stay in it",
     {kT, kK, {QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("C"), QStringLiteral("U"),
      QStringLiteral("ACT")},
     {{QStringLiteral("ACT"), QStringLiteral("'Y'")}}, {{QStringLiteral("B"), QStringLiteral("'N'")}}, {},
     "UPDATE T SET K = :K, A = :A, B = :B, U = 'NOW', ACT = 'Y' WHERE K = :OLD_K",
     "INSERT INTO T( K, A, B, C, U, ACT) VALUES ( :K, :A, 'N', 'NOW', 'NOW', 'Y')"},
    {"insert leaves columns out, a column follows the active flag",
     {kT, kK, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("D")}, QStringLiteral("C"),
      QStringLiteral("U"), QStringLiteral("ACT"), {QStringLiteral("LOG")}},
     {}, {{QStringLiteral("LOG"), QStringLiteral("0")}}, {QStringLiteral("B"), QStringLiteral("D")},
     "UPDATE T SET K = :K, A = :A, B = :B, D = :D, U = 'NOW', ACT = :ACT, LOG = :LOG WHERE K = :OLD_K",
     "INSERT INTO T( K, A, C, U, ACT, LOG) VALUES ( :K, :A, 'NOW', 'NOW', 'Y', 0)"},
};

TEST(StatementPattern, UpdateInsertAndDeleteTexts)
{
    for (const PatternCase& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(updateStatement(c.table, c.updateConstants), QString::fromLatin1(c.update));
        EXPECT_EQ(insertStatement(c.table, c.insertConstants, c.insertLeavesOut), QString::fromLatin1(c.insert));
        // The delete never varies with constants or columns: it keys only on the old key value.
        EXPECT_EQ(deleteStatement(c.table), QStringLiteral("DELETE FROM T WHERE K = :OLD_K"));
    }
}

}  // namespace
}  // namespace quarvo::core
