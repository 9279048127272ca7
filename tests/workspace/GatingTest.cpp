/*
 * Table-driven checks of the command gating functions: which command names enabledCommands returns
 * for a user and role, that names outside the gated table stay enabled for any role, and which
 * start area startPanel picks from the last panel and the role. The name lists group gated
 * commands, and setOf builds each expected set as their union plus extra names.
 */
#include "workspace/CommandGating.h"

#include <gtest/gtest.h>

namespace quarvo::workspace {
namespace {

// Enabled when the user is SYSDBA, whatever the role.
const QStringList kSysdba{"acUsersList", "acSQLMonitor", "acServerStatus"};
// Enabled for the DBADMIN role, whoever the user is.
const QStringList kDbAdmin{"acImport", "acExport", "acResetRecon", "acAdministration", "DeleteSchedule1",
                           "MenuItem41", "vornGrid19Delete", "IB_LookupCombo10"};
// Enabled for both the DBADMIN and DESKTOPUSER roles.
const QStringList kEditor{"acBlockMovement", "acNewBPSale", "acGangWireRequest", "acGangWireSawLog",
                          "acGangWireSawItems", "acBridgeWireSawLog", "acBridgeWireSawItems", "acScheduleWizard",
                          "MenuItem7", "MenuItem24", "ToggleActiveInactive1", "MenuItem1", "ToggleBlockLogActive1",
                          "MenuItem42", "CompleteSchedule1", "AllGoodsOutward1", "IncrementVersion1", "NewEstimate1",
                          "DeleteEstimate1", "Recalc1", "CompleteSchedItem1", "MarkGoodsOutward1", "CopyEstItemDown"};

// Joins the groups and extra names into one set; a name added twice appears once, since QSet keeps
// one copy.
QSet<QString> setOf(std::initializer_list<QStringList> groups, QStringList more = {})
{
    QSet<QString> all;
    for (const QStringList& group : groups)
        for (const QString& name : group)
            all.insert(name);
    for (const QString& name : more)
        all.insert(name);
    return all;
}

TEST(Gating, UserAndRoleEnableExactlyTheirCommands)
{
    struct Case {
        const char* user;
        const char* role;
        QSet<QString> enabled;
    };
    // IB_Text26 is enabled in every case except the DBADMIN role, and acInventory in every case
    // except ACCOUNTS.
    const Case cases[] = {
        {"SYSDBA", "DBADMIN", setOf({kSysdba, kDbAdmin, kEditor}, {"IB_Text29", "acInventory"})},
        {"SYSDBA", "ENQUIRER", setOf({kSysdba}, {"IB_Text26", "IB_Text29", "acInventory"})},
        {"01JANE", "DBADMIN", setOf({kDbAdmin, kEditor}, {"IB_Text29", "acInventory"})},
        {"01JANE", "DESKTOPUSER", setOf({kEditor}, {"IB_Text26", "IB_Text29", "acInventory"})},
        {"01JANE", "ENQUIRER", setOf({}, {"IB_Text26", "IB_Text29", "acInventory"})},
        {"01JANE", "ACCOUNTS", setOf({}, {"TogglePaidStatus1", "IB_Text26", "IB_Text29"})},
        {"01JANE", "ADMIN", setOf({}, {"MarkTagReceived1", "IB_Text26", "IB_Text29", "acInventory"})},
        // Names are compared exactly.
        {"sysdba", "dbadmin", setOf({}, {"IB_Text26", "IB_Text29", "acInventory"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " / " + c.role);
        EXPECT_EQ(enabledCommands(QString::fromLatin1(c.user), QString::fromLatin1(c.role)), c.enabled);
    }
}

TEST(Gating, CommandsOutsideTheTableAreAlwaysEnabled)
{
    // The empty role shows that even a role outside every case still gets the ungated commands.
    for (const char* role : {"ENQUIRER", "ACCOUNTS", ""})
        for (const char* name : {"acSave", "acCancelUpdates", "acProducts", "acFileExit"})
            EXPECT_TRUE(commandEnabled(QString::fromLatin1(name), QStringLiteral("01X"), QString::fromLatin1(role)))
                << name << " " << role;
}

TEST(Gating, StartAreaFollowsLastPanelAndRole)
{
    struct Case {
        int lastPanel;
        const char* role;
        int start;
    };
    // ACCOUNTS gets 4 in every case; panel 1 is kept for ADMIN and panel 5 for ENQUIRER, while 9,
    // -1 and 99 give 0 for the other roles.
    const Case cases[] = {
        {0, "DBADMIN", 0}, {1, "DBADMIN", 0}, {1, "ADMIN", 1},   {1, "ENQUIRER", 0}, {3, "ACCOUNTS", 4},
        {4, "ACCOUNTS", 4}, {9, "ACCOUNTS", 4}, {5, "ENQUIRER", 5}, {9, "DBADMIN", 0}, {-1, "DESKTOPUSER", 0},
        {99, "ENQUIRER", 0},
        {1, "ACCOUNTS", 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startPanel(c.lastPanel, QString::fromLatin1(c.role)), c.start) << c.lastPanel << " " << c.role;
}

}  // namespace
}  // namespace quarvo::workspace
