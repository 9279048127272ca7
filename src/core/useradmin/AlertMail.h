#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

namespace quarvo::core {

// The sender and banner of user alert mails. Nothing in the program sets them; a site that
// switches alerts on (EmailAlertsActive) sets them too.
inline QString AlertSenderName;
inline QString AlertMailDomain;
inline QString AlertLogoAddress;
// The domain the sender's address takes when none is set.
inline const QString kDefaultAlertMailDomain = QStringLiteral("quarvo.example");
// The tiled background picture of the mail's banner.
inline const QString kAlertBannerTile = QStringLiteral("https://www.quarvo.example/images/banner-tile.gif");

// The HTML text of an alert mail around `mBody`, as of `now`.
QString alertMailHtml(const QString& mBody, const QString& smtpHost, const QDateTime& now);

// Sends one user alert mail through the SMTPHost setting's server (the local machine when it is
// empty), without logging in. Every outcome goes to `log` (text, error flag); nothing is thrown.
using AlertLog = std::function<void(const QString& text, bool error)>;
void EmailAlertUser(const QString& userEmail, const QString& FirstName, const QString& mBody, const QString& UserName,
                    const QString& LastName, const AlertLog& log);

}  // namespace quarvo::core
