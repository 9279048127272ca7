/*
 * Finds the folder that holds the scanner's audit files and asks the user to pick one of them. The
 * picking goes through a replaceable chooser and falls back to a file dialog when none is set. The
 * chooser lives in a function-local static, so setAuditFileChooser swaps it in place and hands
 * back the chooser it replaced.
 */
#include "workspace/audit/AuditCommands.h"

#include "core/settings/Settings.h"
#include "core/startup/Folders.h"

#include <QDir>
#include <QFileDialog>

namespace quarvo::workspace::audit {

namespace {
AuditFileChooser& chooser()
{
    static AuditFileChooser current;
    return current;
}
}  // namespace

QString auditFolder()
{
    if (!core::AuditDir.isEmpty())
        return core::AuditDir;
    // When the personal folder cannot be found, the home directory is used instead, so the caller
    // always gets a folder to start in.
    try {
        return QDir(core::GetPersonalFolder()).filePath(QStringLiteral("ExportData"));
    } catch (const core::FolderError&) {
        return QDir::homePath();
    }
}

QString chooseAuditFile(QWidget* owner, const QString& folder)
{
    if (chooser())
        return chooser()(owner, folder);
    QFileDialog dialog(owner, QStringLiteral("Open "), folder, QStringLiteral("Audit File (*.txt)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // Both Cancel and an accepted dialog with nothing selected give an empty string, which callers
    // treat as no file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

AuditFileChooser setAuditFileChooser(AuditFileChooser replacement)
{
    AuditFileChooser previous = std::move(chooser());
    chooser() = std::move(replacement);
    return previous;
}

}  // namespace quarvo::workspace::audit
