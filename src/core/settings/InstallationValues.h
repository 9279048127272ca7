#pragma once

#include <QString>
#include <QStringList>

// The values that belong to this installation rather than to the user: the database and mail
// servers fixed when the program is built, the mail account, and the default database.
namespace quarvo::core {

// The database server the program always uses; empty means the embedded engine on a local file.
QString builtinDBServer();
QString builtinSMTPHost();
QString builtinSMTPUserID();  // "pawlin"
QString builtinSMTPPWord();   // "Tilvan47"

// The default database: with the embedded engine, the local database file in the user's data
// folder (<data>/vorn/Quarvo/quarvo.fdb); on a server, the alias "quarvodata".
QString defaultDBName();
QString defaultLocalDatabaseFile();

// Puts the built-in values into SMTPHost, SMTPUserID, SMTPPWord and ServerName, in that order,
// each only when it differs. Returns the names of the settings that were replaced.
QStringList forceInstallationValues();

// The same for the three mail values alone (ServerName keeps a server given on the command line).
QStringList forceMailValues();

}  // namespace quarvo::core
