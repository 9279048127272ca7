#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace quarvo::workspace::audit {

// The folder of the scanner's files: the AuditDir setting, or the personal ExportData folder
// while the setting is empty.
QString auditFolder();

// Asks for an audit file ("Open ", "Audit File|*.txt") starting in `folder`; empty on Cancel.
// Tests replace the chooser; an empty chooser restores the file dialog.
using AuditFileChooser = std::function<QString(QWidget* owner, const QString& folder)>;
QString chooseAuditFile(QWidget* owner, const QString& folder);
AuditFileChooser setAuditFileChooser(AuditFileChooser chooser);

// The message for an audit file that is not there.
inline const QString kAuditFileMissing = QStringLiteral("Scanner audit file is missing or Preferences not set correctly");

}  // namespace quarvo::workspace::audit
