#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace quarvo::workspace {

// Which of the main window's gated commands and controls a user with a role may use. The
// names are the object names of the actions, menu items and controls; for the three
// controls of the block details (IB_LookupCombo10, IB_Text26, IB_LookupCombo8, IB_Text29)
// "enabled" means shown, and vornGrid19Delete stands for deleting rows of the block history.
// Role names and the user SYSDBA are compared exactly.

// Every name the gating decides on.
const QStringList& gatedCommandNames();

// Whether `command` is enabled (or shown) for the user and role. A name outside the gated
// list is always enabled.
bool commandEnabled(const QString& command, const QString& user, const QString& role);

// The gated names enabled for the user and role.
QSet<QString> enabledCommands(const QString& user, const QString& role);

// The work area opened at start for the stored LastPanel and the role (a stored number that
// names no area opens the first).
int startPanel(int lastPanel, const QString& role);

}  // namespace quarvo::workspace
