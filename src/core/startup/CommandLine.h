#pragma once

#include <QString>
#include <QStringList>

// The program's command-line options:
//   /p=password  /r=role  /s=server  /d=database  /u=user
//   /es=, /us=, /ps=  mail host, account and password (settings and crash reporter)
//   /f=, /c=, /l=  accepted and ignored
// The option name is matched without regard to case; the value keeps its case and is cut to
// 255 characters. Options are applied from the first to the last, so later ones win.
namespace quarvo::core {

// The values the command line can change.
struct CommandLineValues {
    QString password;  // for the connection; the login dialog is still shown
    QString DBRole;
    QString ServerName;
    QString DBName;
    QString SMTPHost;
    QString SMTPUserID;
    QString SMTPPWord;
    QString DBLogin;
    QString crashSmtpHost;
    QString crashSmtpLogin;
    QString crashSmtpPassword;

    bool operator==(const CommandLineValues&) const = default;
};

// Applies the options among the arguments (without the program name) to the given values.
CommandLineValues applyCommandLine(const QStringList& arguments, CommandLineValues values);

// The settings the command line can change, with the crash reporter's mail options taken from
// the mail settings (as they are set before the command line is read) and no password.
CommandLineValues commandLineValuesFromSettings();
// Writes the values back into the settings (the password and crash options are not settings).
void storeInSettings(const CommandLineValues& values);

}  // namespace quarvo::core
