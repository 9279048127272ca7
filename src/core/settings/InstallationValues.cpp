/*
 * Supplies the installation's built-in database and mail values, taken from build-time macros or
 * fixed text, and writes them over the user's settings. force changes a setting only when it
 * differs and records its name, so the returned lists name just the settings that actually
 * changed.
 */
#include "core/settings/InstallationValues.h"

#include "core/settings/Settings.h"

#include <QStandardPaths>

#ifndef QUARVO_BUILTIN_DB_SERVER
// A build can define either macro; otherwise these texts apply.
#define QUARVO_BUILTIN_DB_SERVER ""
#endif
#ifndef QUARVO_BUILTIN_SMTP_HOST
#define QUARVO_BUILTIN_SMTP_HOST "localhost"
#endif

namespace quarvo::core {

namespace {

// Appends name to replaced only when the setting changed, so an unchanged value leaves the list as
// it was.
void force(QString& setting, const QString& builtin, const char* name, QStringList& replaced)
{
    if (setting != builtin) {
        setting = builtin;
        replaced << QString::fromLatin1(name);
    }
}

}  // namespace

QString builtinDBServer()
{
    return QStringLiteral(QUARVO_BUILTIN_DB_SERVER);
}

QString builtinSMTPHost()
{
    return QStringLiteral(QUARVO_BUILTIN_SMTP_HOST);
}

QString builtinSMTPUserID()
{
    return QStringLiteral("pawlin");
}

QString builtinSMTPPWord()
{
    return QStringLiteral("Tilvan47");
}

QString defaultLocalDatabaseFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/vorn/Quarvo/quarvo.fdb");
}

QString defaultDBName()
{
    return builtinDBServer().isEmpty() ? defaultLocalDatabaseFile() : QStringLiteral("quarvodata");
}

QStringList forceMailValues()
{
    QStringList replaced;
    force(SMTPHost, builtinSMTPHost(), "SMTPHost", replaced);
    force(SMTPUserID, builtinSMTPUserID(), "SMTPUserID", replaced);
    force(SMTPPWord, builtinSMTPPWord(), "SMTPPWord", replaced);
    return replaced;
}

QStringList forceInstallationValues()
{
    // The mail names come first, then ServerName, which fixes the order of the returned list.
    QStringList replaced = forceMailValues();
    force(ServerName, builtinDBServer(), "ServerName", replaced);
    return replaced;
}

}  // namespace quarvo::core
