#pragma once

#include <QString>

// Texts the start-up shows, exactly as the users know them ("\n\r" included).
namespace quarvo::core::startup {

inline const QString kConnectionFailedText = QStringLiteral(
    "\n\rServer name or database name is incorrect...\n\rPlease correct preference settings\n\rand start again.");

// Start-up stopped before it could connect (the failure was shown just before).
inline const QString kStartFailedText =
    QStringLiteral("The program could not complete its start-up and will now end.");

inline const QString kLoginFailedText =
    QStringLiteral("Error logging on....,\n\r3 attempts are over, the application will terminate.");

// The legend of the block grid's colour bars, as the title hint of its comments column.
inline const QString kBlockGridLegend = QStringLiteral(
    "COMMENTS=Right to Left....\n\rblue bar=Block Active\n\rlight green bar=Audit Flag\n\rred bar=fully processed"
    "\n\rdark green bar=Tag Active\n\rmaroon bar=Partial Volume\n\rorange bar=gang/wire saw log active"
    "\n\raqua bar=GPS Data recorded");

inline const QString kLoginCaption = QStringLiteral("Quarvo Login");
inline const QString kRoleList = QStringLiteral("DBADMIN;DESKTOPUSER;ENQUIRER;ACCOUNTS");
inline const QString kUserNamePrefix = QStringLiteral("01");

}  // namespace quarvo::core::startup
