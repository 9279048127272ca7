/*
 * Decides, from a fixed table of names, which gated commands and controls a user and role may use,
 * and which work area opens at start. Each entry of kGates pairs a name with one Rule. gateRules
 * turns the table into a hash once, commandEnabled looks a name up there and asks applies whether
 * its rule holds, and enabledCommands runs every gated name through commandEnabled. A name missing
 * from the table is never gated. startPanel stands apart and reads only the stored panel number
 * and the role.
 */
#include "workspace/CommandGating.h"

#include "core/mainwindow/CommandIds.h"

#include <QHash>

namespace quarvo::workspace {

namespace {

enum class Rule {
    SysdbaUser,   // the user is SYSDBA
    DbAdmin,      // role DBADMIN
    NotDbAdmin,   // any role but DBADMIN
    Editor,       // role DBADMIN or DESKTOPUSER
    Accounts,     // role ACCOUNTS
    NotAccounts,  // any role but ACCOUNTS
    Admin,        // role ADMIN
    Always,
    Never,
};

struct Gate {
    const char* name;
    Rule rule;
};

// One entry per name; gateRules keys a hash by name, so a name listed twice would keep only its
// later rule.
const Gate kGates[] = {
    {cmd::acUsersList, Rule::SysdbaUser},
    {cmd::acSQLMonitor, Rule::SysdbaUser},
    {cmd::acServerStatus, Rule::SysdbaUser},
    {cmd::acImport, Rule::DbAdmin},
    {cmd::acExport, Rule::DbAdmin},
    {cmd::acResetRecon, Rule::DbAdmin},
    {cmd::acAdministration, Rule::DbAdmin},
    {"DeleteSchedule1", Rule::DbAdmin},
    {"MenuItem41", Rule::DbAdmin},
    {"vornGrid19Delete", Rule::DbAdmin},
    {"IB_LookupCombo10", Rule::DbAdmin},
    {"IB_Text26", Rule::NotDbAdmin},
    {"IB_LookupCombo8", Rule::Never},
    {"IB_Text29", Rule::Always},
    {cmd::acBlockMovement, Rule::Editor},
    {cmd::acNewBPSale, Rule::Editor},
    {cmd::acGangWireRequest, Rule::Editor},
    {cmd::acGangWireSawLog, Rule::Editor},
    {cmd::acGangWireSawItems, Rule::Editor},
    {cmd::acBridgeWireSawLog, Rule::Editor},
    {cmd::acBridgeWireSawItems, Rule::Editor},
    {cmd::acScheduleWizard, Rule::Editor},
    {"MenuItem7", Rule::Editor},
    {"MenuItem24", Rule::Editor},
    {"ToggleActiveInactive1", Rule::Editor},
    {"MenuItem1", Rule::Editor},
    {"ToggleBlockLogActive1", Rule::Editor},
    {"MenuItem42", Rule::Editor},
    {"CompleteSchedule1", Rule::Editor},
    {"AllGoodsOutward1", Rule::Editor},
    {"IncrementVersion1", Rule::Editor},
    {"NewEstimate1", Rule::Editor},
    {"DeleteEstimate1", Rule::Editor},
    {"Recalc1", Rule::Editor},
    {"CompleteSchedItem1", Rule::Editor},
    {"MarkGoodsOutward1", Rule::Editor},
    {"CopyEstItemDown", Rule::Editor},
    {"TogglePaidStatus1", Rule::Accounts},
    {cmd::acInventory, Rule::NotAccounts},
    {"MarkTagReceived1", Rule::Admin},
};

bool applies(Rule rule, const QString& user, const QString& role)
{
    switch (rule) {
    case Rule::SysdbaUser: return user == QLatin1String("SYSDBA");
    case Rule::DbAdmin: return role == QLatin1String("DBADMIN");
    case Rule::NotDbAdmin: return role != QLatin1String("DBADMIN");
    case Rule::Editor: return role == QLatin1String("DBADMIN") || role == QLatin1String("DESKTOPUSER");
    case Rule::Accounts: return role == QLatin1String("ACCOUNTS");
    case Rule::NotAccounts: return role != QLatin1String("ACCOUNTS");
    case Rule::Admin: return role == QLatin1String("ADMIN");
    case Rule::Always: return true;
    case Rule::Never: return false;
    }
    // Reached only by a Rule value outside the enumerators above, and such a value disables the
    // command.
    return false;
}

const QHash<QString, Rule>& gateRules()
{
    // Built once, on the first call, from kGates; every later call returns the same hash.
    static const QHash<QString, Rule> rules = [] {
        QHash<QString, Rule> all;
        for (const Gate& gate : kGates)
            all.insert(QString::fromLatin1(gate.name), gate.rule);
        return all;
    }();
    return rules;
}

}  // namespace

const QStringList& gatedCommandNames()
{
    static const QStringList names = [] {
        QStringList all;
        for (const Gate& gate : kGates)
            all.append(QString::fromLatin1(gate.name));
        return all;
    }();
    return names;
}

bool commandEnabled(const QString& command, const QString& user, const QString& role)
{
    const auto rule = gateRules().constFind(command);
    // A name not in the table finds constEnd and is enabled for any user and role;
    // "TogglePaidStatus1" finds Rule::Accounts and is enabled only for role ACCOUNTS.
    return rule == gateRules().constEnd() || applies(*rule, user, role);
}

QSet<QString> enabledCommands(const QString& user, const QString& role)
{
    QSet<QString> enabled;
    // Only gated names can be in the result; a command outside the table is enabled but never
    // appears here.
    for (const QString& name : gatedCommandNames())
        if (commandEnabled(name, user, role))
            enabled.insert(name);
    return enabled;
}

int startPanel(int lastPanel, const QString& role)
{
    // A stored area that does not exist (a hand-edited or damaged setting) opens the first one.
    if (lastPanel < 0 || lastPanel > 5)
        lastPanel = 0;
    // The checks run in order: a stored 1 without role ADMIN falls back to 0, and then role
    // ACCOUNTS replaces any result with 4. Example: stored 1 for DESKTOPUSER gives 0; stored 1 for
    // ACCOUNTS gives 0, then 4; stored 3 for ADMIN stays 3.
    if (lastPanel == 1 && role != QLatin1String("ADMIN"))
        lastPanel = 0;
    if (lastPanel != 4 && role == QLatin1String("ACCOUNTS"))
        lastPanel = 4;
    return lastPanel;
}

}  // namespace quarvo::workspace
