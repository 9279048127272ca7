/*
 * Saves and loads named bar layouts as an indented JSON file carrying a format tag, and picks the
 * folder for that file. itemsToJson and itemsFromJson recurse through sub-menus. Loading rejects
 * the whole file on any malformed entry rather than keeping part of it. Saving goes through
 * QSaveFile, so an existing file is replaced only when the commit succeeds.
 */
#include "workspace/BarLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace quarvo::workspace {

namespace {

const QString kFileName = QStringLiteral("quarvo.acn");
const QString kFormat = QStringLiteral("quarvo-bars");

// An empty folder name counts as unusable; otherwise the folder must exist and be writable.
bool writableFolder(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

QJsonArray itemsToJson(const QList<BarItem>& items)
{
    QJsonArray array;
    for (const BarItem& item : items) {
        // Each entry takes one of three shapes. A menu becomes {"menu","items"}, an action with
        // its own caption becomes {"action","caption"}, and a bare action becomes a plain string.
        // A separator is therefore written as "-".
        if (item.isMenu())
            array.append(QJsonObject{{QStringLiteral("menu"), item.title},
                                     {QStringLiteral("items"), itemsToJson(item.items)}});
        else if (!item.title.isEmpty())
            array.append(QJsonObject{{QStringLiteral("action"), item.action},
                                     {QStringLiteral("caption"), item.title}});
        else
            array.append(item.action);
    }
    return array;
}

std::optional<QList<BarItem>> itemsFromJson(const QJsonArray& array)
{
    QList<BarItem> items;
    for (const QJsonValue& value : array) {
        // A string comes back as an action without a caption. This also restores separators, since
        // a separator is just the action "-".
        if (value.isString()) {
            items.append(actionItem(value.toString()));
        } else if (value.isObject()) {
            const QJsonObject menu = value.toObject();
            // An object with an "action" key is read as an action even if it also holds "menu". An
            // empty action rejects the whole load.
            if (menu.contains(QStringLiteral("action"))) {
                const QString action = menu.value(QStringLiteral("action")).toString();
                if (action.isEmpty())
                    return std::nullopt;
                items.append(actionItem(action, menu.value(QStringLiteral("caption")).toString()));
                continue;
            }
            const auto children = itemsFromJson(menu.value(QStringLiteral("items")).toArray());
            const QString title = menu.value(QStringLiteral("menu")).toString();
            // A sub-menu fails when any of its children fails, so one bad entry at any depth fails
            // the whole load.
            if (!children || title.isEmpty())
                return std::nullopt;
            items.append(menuItem(title, *children));
        } else {
            return std::nullopt;
        }
    }
    return items;
}

}  // namespace

QString layoutFilePath(const QString& sessionDir, const QString& programDir)
{
    QString folder;
    if (writableFolder(sessionDir))
        folder = sessionDir;
    else if (writableFolder(programDir))
        folder = programDir;
    else {
        // The last resort is the program's configuration location, created with mkpath. Its
        // writability is not checked, so a save there can still fail and saveBarLayouts then
        // returns false.
        folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        QDir().mkpath(folder);
    }
    return QDir(folder).filePath(kFileName);
}

bool saveBarLayouts(const QString& path, const QList<BarLayout>& layouts)
{
    QJsonArray bars;
    for (const BarLayout& layout : layouts)
        bars.append(QJsonObject{{QStringLiteral("bar"), layout.bar},
                                {QStringLiteral("items"), itemsToJson(layout.items)}});
    const QJsonObject root{{QStringLiteral("format"), kFormat}, {QStringLiteral("bars"), bars}};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    // Nothing replaces the target until commit; a failed write leaves the previous file in place.
    return file.commit();
}

std::optional<QList<BarLayout>> loadBarLayouts(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // A parse error, a root that is not an object, or a wrong format tag all give nullopt, the
    // same as a missing file.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("format")).toString() != kFormat)
        return std::nullopt;
    QList<BarLayout> layouts;
    // A missing "bars" key yields an empty array and so an empty list, not nullopt. A bar that is
    // not an object reads as empty, and its empty name rejects the file.
    for (const QJsonValue& value : root.value(QStringLiteral("bars")).toArray()) {
        const QJsonObject bar = value.toObject();
        const auto items = itemsFromJson(bar.value(QStringLiteral("items")).toArray());
        const QString name = bar.value(QStringLiteral("bar")).toString();
        if (!items || name.isEmpty())
            return std::nullopt;
        layouts.append({name, *items});
    }
    return layouts;
}

}  // namespace quarvo::workspace

namespace quarvo::workspace {

// Compares sub-menus recursively through the QList equality of their items.
bool BarItem::operator==(const BarItem& other) const
{
    return action == other.action && title == other.title && items == other.items;
}

bool BarLayout::operator==(const BarLayout& other) const
{
    return bar == other.bar && items == other.items;
}

}  // namespace quarvo::workspace
