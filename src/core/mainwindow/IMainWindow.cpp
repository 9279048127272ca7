/*
 * Defines the main-window pointer and the preferences-opener slot, and names and creates the empty
 * day marker file.
 */
#include "core/mainwindow/IMainWindow.h"

#include <QDir>
#include <QFile>

namespace quarvo::core {

IMainWindow* Main = nullptr;

std::function<void(QWidget*)>& preferencesOpener()
{
    static std::function<void(QWidget*)> opener;
    return opener;
}

QString DayLogFileName(const QDate& day)
{
    return QStringLiteral("%1-%2-%3-").arg(day.year()).arg(day.month()).arg(day.day());
}

bool ensureDayLogFile(const QString& folder, const QDate& day)
{
    const QString path = QDir(folder).filePath(DayLogFileName(day));
    // An existing marker is left as it is, contents included.
    if (QFile::exists(path))
        return true;
    QFile file(path);
    // Opening for writing creates the empty file, and the QFile closes it when it goes out of
    // scope.
    return file.open(QIODevice::WriteOnly);
}

}  // namespace quarvo::core
