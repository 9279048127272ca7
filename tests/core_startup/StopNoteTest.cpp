// The note of edits a stop could not save: kept per database and user, added to by each stop
// until a start tells it, told once.
#include "core/startup/StopNote.h"
#include "platform/data/Connection.h"
#include "platform/ui/Asker.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace quarvo;

namespace {

std::unique_ptr<data::Connection> as(const QString& server, const QString& path, const QString& user)
{
    auto connection = std::make_unique<data::Connection>();
    connection->setParam(QStringLiteral("SERVER"), server);
    connection->setParam(QStringLiteral("PATH"), path);
    connection->setParam(QStringLiteral("USER NAME"), user);
    return connection;
}

// Two stops before a start: the note holds both, in order. Another user of the database, or the
// same user on another database, has a note of his own and is told nothing of this one; the
// user name is matched as the server matches it, whatever its case.
TEST(StopNoteTest, EachDatabaseAndUserHasItsOwnNoteThatStopsAddTo)
{
    QTemporaryDir data;
    const auto admin = as(QStringLiteral("localhost"), QStringLiteral("/srv/works.fdb"), QStringLiteral("ADMIN"));
    const QString file = core::stopNoteFile(data.path(), *admin);
    ASSERT_TRUE(core::addToStopNote(file, *admin, {QStringLiteral("first stop: Row \"62\"")}));
    ASSERT_TRUE(core::addToStopNote(file, *admin, {QStringLiteral("second stop: a"), QStringLiteral("second stop: b")}));
    EXPECT_EQ(core::readStopNote(file), (QStringList{QStringLiteral("first stop: Row \"62\""),
                                                    QStringLiteral("second stop: a"), QStringLiteral("second stop: b")}));

    struct Other {
        const char* name;
        const char* server;
        const char* path;
        const char* user;
        bool same;
    };
    const Other others[] = {
        {"the same user in lower case", "localhost", "/srv/works.fdb", "admin", true},
        {"another user", "localhost", "/srv/works.fdb", "DESK", false},
        {"another database", "localhost", "/srv/other.fdb", "ADMIN", false},
        {"another server", "backup", "/srv/works.fdb", "ADMIN", false},
    };
    for (const Other& o : others) {
        SCOPED_TRACE(o.name);
        const auto other = as(QString::fromLatin1(o.server), QString::fromLatin1(o.path), QString::fromLatin1(o.user));
        const QString otherFile = core::stopNoteFile(data.path(), *other);
        EXPECT_EQ(otherFile == file, o.same);
        ui::ScriptedAsker asker;
        if (!o.same)
            core::tellStopNote(otherFile);
        EXPECT_TRUE(asker.shown().isEmpty());
        EXPECT_EQ(core::readStopNote(file).size(), 3);
    }
}

// The start tells the note in one box and removes it once answered; a box closed without an
// answer (the program stopped again while it was up) leaves it for the start after.
TEST(StopNoteTest, TheNoteIsToldOnceAnsweredAndKeptWhenTheBoxWasNotAnswered)
{
    QTemporaryDir data;
    const auto user = as(QString(), QStringLiteral("/data/quarvo.fdb"), QStringLiteral("DESK"));
    const QString file = core::stopNoteFile(data.path(), *user);
    ASSERT_TRUE(core::addToStopNote(file, *user, {QStringLiteral("Estimates, estimate items (# 3): Qty \"1,5\" (why)")}));
    const QString told = QStringLiteral("Edits not saved when the program was stopped:\n\n"
                                        "Estimates, estimate items (# 3): Qty \"1,5\" (why)");

    ui::ScriptedAsker stoppedAgain({ui::mrCancel});
    core::tellStopNote(file);
    ASSERT_EQ(stoppedAgain.shown().size(), 1);
    EXPECT_TRUE(QFile::exists(file));

    ui::ScriptedAsker answered;
    core::tellStopNote(file);
    core::tellStopNote(file);
    ASSERT_EQ(answered.shown().size(), 1);
    EXPECT_EQ(answered.shown()[0].caption, core::kStopNoteCaption);
    EXPECT_EQ(answered.shown()[0].text.toStdString(), told.toStdString());
    EXPECT_EQ(answered.shown()[0].buttons, QList<ui::StdButton>{ui::StdButton::Ok});
    EXPECT_FALSE(QFile::exists(file));
}

}  // namespace
