// Two users on the server change one row; the second user's Save Edits meets the first user's
// saved values. Columns only the other user changed show his values at once; a column both
// changed is named in the conflict box with both values, and the user's answer decides what
// the next Save Edits stores.
#include "support/TestDatabase.h"

#include "platform/data/ColumnDecl.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/ui/Asker.h"
#include "workspace/SaveEdits.h"

#include <gtest/gtest.h>

namespace quarvo::workspace {
namespace {

struct User {
    std::unique_ptr<data::Connection> con;
    std::unique_ptr<data::Transaction> t;
    std::unique_ptr<data::LiveQuery> q;
};

User openUser(const test::ServerDatabase& db)
{
    User u;
    u.con = db.connect();
    u.t = std::make_unique<data::Transaction>(*u.con);
    u.q = std::make_unique<data::LiveQuery>(*u.t);
    u.q->setSql(QStringLiteral("SELECT ID, V, W FROM T"));
    u.q->setKeyColumns({QStringLiteral("ID")});
    u.q->setEditSql(QStringLiteral("UPDATE T SET V = :V, W = :W WHERE ID = :OLD_ID"));
    data::ColumnDecl v;
    v.name = QStringLiteral("V");
    v.title = QStringLiteral("Comments");
    u.q->declare(v);
    u.q->open();
    return u;
}

QString stored(data::Connection& con)
{
    data::Transaction check(con);
    return data::selectValue(check, QStringLiteral("SELECT V || '/' || W FROM T WHERE ID = 1")).toString();
}

QString shown(const data::LiveQuery& q)
{
    return q.value(QStringLiteral("V")).toString() + QLatin1Char('/') + q.value(QStringLiteral("W")).toString();
}

struct Change {
    const char* column;
    QVariant value;
};

TEST(SameColumnConflictTest, TheOtherUsersValueIsShownAndTheUsersChoiceIsStored)
{
    QUARVO_REQUIRE_SERVER();
    const QStringList superseded{QStringLiteral("Someone else has already saved their work on this record"),
                                 QStringLiteral("and it is different to the way it was when you opened it."),
                                 QStringLiteral("You must: "),
                                 QStringLiteral("   refresh your view on this record before attempting to make changes.")};
    const struct Case {
        const char* name;
        QList<Change> byA;        // saved first
        QList<Change> byB;        // typed by B on the row as read before A's save
        ui::ModalResult answer;   // B's answer in the conflict box
        const char* clashLine;    // the line naming the column both changed (none: the plain box)
        const char* shownAfter;   // B's row after the answer
        const char* storedAfter;  // after B's next Save Edits
    } cases[] = {
        {"different columns", {{"W", 9}}, {{"V", QStringLiteral("fromB")}}, ui::mrOk, nullptr, "fromB/9", "fromB/9"},
        {"same column kept", {{"V", QStringLiteral("fromA")}}, {{"V", QStringLiteral("fromB")}}, ui::mrOk,
         "   Comments: \"fromA\", yours \"fromB\"", "fromB/4", "fromB/4"},
        {"same column taken, B's other column kept", {{"V", QStringLiteral("fromA")}},
         {{"V", QStringLiteral("fromB")}, {"W", 7}}, ui::mrNo, "   Comments: \"fromA\", yours \"fromB\"", "fromA/7",
         "fromA/7"},
        {"same column taken, nothing of B's left", {{"V", QStringLiteral("fromA")}, {"W", 5}},
         {{"V", QStringLiteral("fromB")}}, ui::mrNo, "   Comments: \"fromA\", yours \"fromB\"", "fromA/5", "fromA/5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ServerDatabase db;
        {
            auto setup = db.connect();
            setup->executeImmediate(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(10), W INTEGER)"));
            setup->executeImmediate(QStringLiteral("INSERT INTO T VALUES (1, 'start', 4)"));
        }
        User a = openUser(db);
        User b = openUser(db);
        for (const Change& ch : c.byB)
            b.q->setValue(QString::fromLatin1(ch.column), ch.value);
        for (const Change& ch : c.byA)
            a.q->setValue(QString::fromLatin1(ch.column), ch.value);
        ui::ScriptedAsker asker;
        ASSERT_TRUE(saveEdits(*a.t, {}));
        ASSERT_TRUE(asker.shown().isEmpty());

        asker.answer(c.answer);
        EXPECT_FALSE(saveEdits(*b.t, {}));
        ASSERT_EQ(asker.shown().size(), 2);  // the conflict, then "Caught exception at save point"
        const ui::Box& box = asker.shown().first();
        EXPECT_EQ(box.caption, QStringLiteral("Record Version Superceded"));
        QStringList lines = box.text.split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        if (c.clashLine) {
            // The choice makes a refresh needless: the box does not ask for one.
            EXPECT_EQ(lines.mid(0, 3), superseded.mid(0, 2) << QString());
            EXPECT_FALSE(box.text.contains(QStringLiteral("refresh"))) << box.text.toStdString();
            EXPECT_TRUE(lines.contains(QString::fromLatin1(c.clashLine))) << box.text.toStdString();
            EXPECT_EQ(box.buttons, (QList<ui::StdButton>{ui::StdButton::No, ui::StdButton::Ok}));
            EXPECT_EQ(box.buttonCaptions, (QStringList{QStringLiteral("Take Theirs"), QStringLiteral("Keep Mine")}));
        } else {
            EXPECT_EQ(lines, superseded);
            EXPECT_EQ(box.buttons, QList<ui::StdButton>{ui::StdButton::Ok});
        }
        EXPECT_EQ(shown(*b.q), QString::fromLatin1(c.shownAfter));
        EXPECT_EQ(stored(*a.con), shown(*a.q));  // nothing of B's was written yet

        asker.clear();
        EXPECT_TRUE(saveEdits(*b.t, {}));
        EXPECT_TRUE(asker.shown().isEmpty());
        EXPECT_EQ(stored(*a.con), QString::fromLatin1(c.storedAfter));
    }
}

}  // namespace
}  // namespace quarvo::workspace
