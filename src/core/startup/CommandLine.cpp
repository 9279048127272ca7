/*
 * Turns command-line options into connection and mail values and moves them between the settings
 * and a CommandLineValues. The intended order is commandLineValuesFromSettings, then
 * applyCommandLine over the arguments, then storeInSettings. The password and the crash reporter's
 * fields travel only in the struct and are never written to the settings.
 */
#include "core/startup/CommandLine.h"

#include "core/settings/Settings.h"

namespace quarvo::core {

namespace {

constexpr int kMaxValueLength = 255;

// The value behind the prefix, when the argument starts with it (prefix compared lower-cased).
bool takeOption(const QString& argument, QLatin1String prefix, QString& value)
{
    // Only the argument's head is lowered, not the prefix, so prefixes must be given in lower
    // case; "/P=abc" matches "/p=" and yields "abc".
    if (argument.left(prefix.size()).toLower() != prefix)
        return false;
    value = argument.mid(prefix.size()).left(kMaxValueLength);
    return true;
}

void setLogin(QString& login, const QString& user)
{
    // Only the exact upper-case SYSDBA is kept as typed: "jsmith" becomes "01JSMITH", "sysdba"
    // becomes "01SYSDBA", and an empty value clears the login.
    if (user == QLatin1String("SYSDBA"))
        login = user;
    else if (!user.isEmpty())
        login = QStringLiteral("01") + user.toUpper();
    else
        login.clear();
}

}  // namespace

CommandLineValues applyCommandLine(const QStringList& arguments, CommandLineValues values)
{
    for (const QString& argument : arguments) {
        QString value;
        if (takeOption(argument, QLatin1String("/p="), value)) {
            if (!value.isEmpty())
                values.password = value;
        } else if (takeOption(argument, QLatin1String("/r="), value)) {
            if (!value.isEmpty())
                values.DBRole = value.toUpper();
        } else if (takeOption(argument, QLatin1String("/s="), value)) {
            if (!value.isEmpty())
                values.ServerName = value;
        } else if (takeOption(argument, QLatin1String("/d="), value)) {
            if (!value.isEmpty())
                values.DBName = value;
        } else if (takeOption(argument, QLatin1String("/es="), value)) {
            if (!value.isEmpty())
                values.SMTPHost = values.crashSmtpHost = value;
        } else if (takeOption(argument, QLatin1String("/us="), value)) {
            // Unlike the options above, an empty value is applied here, so "/us=" clears both the
            // account and the crash reporter's login.
            values.SMTPUserID = values.crashSmtpLogin = value;
        } else if (takeOption(argument, QLatin1String("/ps="), value)) {
            values.SMTPPWord = values.crashSmtpPassword = value;
        } else if (takeOption(argument, QLatin1String("/u="), value)) {
            setLogin(values.DBLogin, value);
        }
        // "/f=", "/c=" and "/l=" are accepted and have no effect, as has anything else.
    }
    return values;
}

CommandLineValues commandLineValuesFromSettings()
{
    CommandLineValues v;
    v.DBRole = DBRole;
    v.ServerName = ServerName;
    v.DBName = DBName;
    // The crash fields begin as copies of the mail settings; /es=, /us= and /ps= then change both
    // sides together.
    v.SMTPHost = v.crashSmtpHost = SMTPHost;
    v.SMTPUserID = v.crashSmtpLogin = SMTPUserID;
    v.SMTPPWord = v.crashSmtpPassword = SMTPPWord;
    v.DBLogin = DBLogin;
    return v;
}

void storeInSettings(const CommandLineValues& values)
{
    DBRole = values.DBRole;
    ServerName = values.ServerName;
    DBName = values.DBName;
    SMTPHost = values.SMTPHost;
    SMTPUserID = values.SMTPUserID;
    SMTPPWord = values.SMTPPWord;
    DBLogin = values.DBLogin;
}

}  // namespace quarvo::core
