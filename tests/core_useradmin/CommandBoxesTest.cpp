/*
 * A table-driven test of the message boxes the user-administration commands show, and of the
 * result they return when the user refuses or the target is SYSDBA. Each case builds a site on a
 * connection that is never attached and puts a ScriptedAsker in place that answers boxes in order
 * from the case's answers. It then runs the command and compares the boxes shown, in order, with
 * the expected ones. Any note sent to the log callback fails the case, since each of these paths
 * must stop before anything is logged.
 */
#include "core/useradmin/UserAdministration.h"
#include "platform/data/Connection.h"
#include "platform/data/Cursor.h"
#include "platform/data/Transaction.h"
#include "platform/ui/Asker.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quarvo;
using namespace quarvo::core;
using ui::BoxType;
using ui::StdButton;

namespace {

// The boxes of the commands and their refusals. The site's connection is never attached, so a
// command that went on to the server after a refusal would fail the case.
struct BoxCase {
    const char* name;
    // Every command is wrapped to return bool, which is compared with expected.
    std::function<bool(const UserAdminSite&)> command;
    // One answer per box, used in order. A case whose boxes need no decision supplies none.
    QList<ui::ModalResult> answers;
    bool expected;
    QList<ui::Box> boxes;
};

const QList<StdButton> kOkCancel{StdButton::Ok, StdButton::Cancel};
const QList<StdButton> kYesCancel{StdButton::Yes, StdButton::Cancel};

// captions defaults to empty. The Yes/Cancel boxes below are expected with no captions, while OK
// boxes list their captions explicitly.
ui::Box box(BoxType type, const char* caption, const char* text, QList<StdButton> buttons,
            QStringList captions = {})
{
    return ui::Box{type, QString::fromUtf8(caption), QString::fromUtf8(text), buttons, captions};
}

TEST(UserAdminBoxes, CommandTextsAndRefusals)
{
    const QStringList okCancel{QStringLiteral("OK"), QStringLiteral("Cancel")};
    const QStringList ok{QStringLiteral("OK")};
    // Ticked users go in the second argument and raise the "Multiple Operation" box first. The
    // selected user goes in the third argument and gets only the per-user confirmation, which
    // shows the name without its first two characters, so 01ABC appears as ABC and SYSDBA as SDBA.
    const BoxCase cases[] = {
        {"delete ticked, cancelled",
         [](const UserAdminSite& s) { return DeleteUsers(s, {QStringLiteral("01ABC")}, QString()); },
         {ui::mrCancel}, false,
         {box(BoxType::Confirmation, "Multiple Operation",
              "There are multiple records selected.\r\nDelete multiple users?\r\n", kOkCancel, okCancel)}},
        {"delete ticked with SYSDBA",
         [](const UserAdminSite& s) {
             // After OK, the SYSDBA refusal is the only other box, and 01ABC is never asked about,
             // so the SYSDBA check covers the whole ticked list before any per-user step.
             return DeleteUsers(s, {QStringLiteral("01ABC"), QStringLiteral("SYSDBA")}, QString());
         },
         {ui::mrOk}, false,
         {box(BoxType::Confirmation, "Multiple Operation",
              "There are multiple records selected.\r\nDelete multiple users?\r\n", kOkCancel, okCancel),
          box(BoxType::Error, "Delete Error", "Cannot delete SYSDBA\r\n", {StdButton::Ok}, ok)}},
        {"delete ticked, each one declined",
         [](const UserAdminSite& s) {
             // Each ticked user gets its own confirmation after the multiple-record box, and
             // declining both leaves the command returning false.
             return DeleteUsers(s, {QStringLiteral("01ABC"), QStringLiteral("01DEF")}, QString());
         },
         {ui::mrOk, ui::mrCancel, ui::mrCancel}, false,
         {box(BoxType::Confirmation, "Multiple Operation",
              "There are multiple records selected.\r\nDelete multiple users?\r\n", kOkCancel, okCancel),
          box(BoxType::Confirmation, "Confirm", "Confirm delete User: 01ABC... continue?", kYesCancel),
          box(BoxType::Confirmation, "Confirm", "Confirm delete User: 01DEF... continue?", kYesCancel)}},
        {"delete selected, cancelled",
         [](const UserAdminSite& s) { return DeleteUsers(s, {}, QStringLiteral("01ABC")); }, {ui::mrCancel}, false,
         {box(BoxType::Confirmation, "Confirm", "Confirm delete User: ABC... continue?", kYesCancel)}},
        {"delete selected SYSDBA is skipped",
         [](const UserAdminSite& s) { return DeleteUsers(s, {}, QStringLiteral("SYSDBA")); }, {ui::mrYes}, false,
         {box(BoxType::Confirmation, "Confirm", "Confirm delete User: SDBA... continue?", kYesCancel)}},
        {"reset ticked, cancelled",
         [](const UserAdminSite& s) { return ResetPasswords(s, {QStringLiteral("01ABC")}, QString()); },
         {ui::mrCancel}, false,
         {box(BoxType::Confirmation, "Multiple Operation",
              "There are multiple records selected.\r\nReset password operation will be applied to all \r\n"
              "selected users across all servers.\r\nContinue?\r\n",
              kOkCancel, okCancel)}},
        {"reset ticked SYSDBA is skipped",
         [](const UserAdminSite& s) { return ResetPasswords(s, {QStringLiteral("SYSDBA")}, QString()); },
         {ui::mrOk}, false,
         {box(BoxType::Confirmation, "Multiple Operation",
              "There are multiple records selected.\r\nReset password operation will be applied to all \r\n"
              "selected users across all servers.\r\nContinue?\r\n",
              kOkCancel, okCancel)}},
        {"reset selected SYSDBA, silently",
         [](const UserAdminSite& s) { return ResetPasswords(s, {}, QStringLiteral("SYSDBA")); }, {}, false, {}},
        {"revoke the minimum role",
         [](const UserAdminSite& s) {
             // The command returns nothing. Revoking the minimum role shows an OK-only box, so the
             // case supplies no answers.
             RevokeThisRole(s, QStringLiteral("ENQUIRER"), QStringLiteral("01ABC"));
             // A fixed false fits the bool signature of the table.
             return false;
         },
         {}, false,
         {box(BoxType::Confirmation, "Minimum Role required",
              "The minimum role required is ENQUIRER.\r\nDelete user or grant/revoke other roles.\r\n",
              {StdButton::Ok}, ok)}},
        {"purge, cancelled",
         [](const UserAdminSite& s) { return PurgeUnusedRoles(s) >= 0; }, {ui::mrCancel}, false,
         {box(BoxType::Confirmation, "Purge unused Grants",
              "This action will purge the database:\r\nsrv:/data/x.fdb\r\n"
              "of privileges which no longer match the user list on server:\r\nsrv\r\n"
              "Click OK to continue......\r\n",
              kOkCancel, okCancel)}},
    };

    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh connection, transaction and cursor for each case, so no case sees another's
        // state.
        data::Connection connection;
        connection.setParam(QStringLiteral("SERVER"), QStringLiteral("srv"));
        // SERVER and PATH are what the purge box shows as "srv:/data/x.fdb" and as the server name
        // "srv".
        connection.setParam(QStringLiteral("PATH"), QStringLiteral("/data/x.fdb"));
        data::Transaction transaction(connection);
        data::Cursor userUpdate(transaction);
        QStringList notes;
        // The prefix "01" is the site's. Notes are collected so the case can require that none was
        // written.
        const UserAdminSite site{connection,
                                 transaction,
                                 userUpdate,
                                 QStringLiteral("01"),
                                 [&](const QString& text, bool) { notes << text; },
                                 {},
                                 {}};
        // Created after the site and in place for the command, so every box the command shows is
        // recorded and answered from this case's list.
        ui::ScriptedAsker asker(c.answers);
        EXPECT_EQ(c.command(site), c.expected);
        // Compares the whole list, so an extra, missing or reordered box fails the case.
        EXPECT_EQ(asker.shown(), c.boxes);
        EXPECT_TRUE(notes.isEmpty()) << notes.join('\n').toStdString();
    }
}

}  // namespace
