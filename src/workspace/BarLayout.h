#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace quarvo::workspace {

// One entry of a bar or menu: an action by name (with the caption it shows there, when that
// differs from the action's own), a separator ("-"), or a sub-menu (no action, a title and
// entries of its own).
struct BarItem {
    QString action;
    QString title;
    QList<BarItem> items;

    bool isSeparator() const { return action == QLatin1String("-"); }
    bool isMenu() const { return action.isEmpty() && !title.isEmpty(); }
    bool operator==(const BarItem& other) const;
};

// The entries of one bar (the tool bar, or the menu bar with its menus), by the bar's name.
struct BarLayout {
    QString bar;
    QList<BarItem> items;
    bool operator==(const BarLayout& other) const;
};

inline BarItem actionItem(const QString& action, const QString& caption = {}) { return {action, caption, {}}; }
inline BarItem separatorItem() { return {QStringLiteral("-"), {}, {}}; }
inline BarItem menuItem(const QString& title, QList<BarItem> items) { return {{}, title, std::move(items)}; }

// The file of the bar layout: "quarvo.acn" in the session folder when it exists and can be
// written, else in the program folder when that can be written, else in the user's
// configuration folder of the program. The same path serves loading and saving.
QString layoutFilePath(const QString& sessionDir, const QString& programDir);

// Writes the layouts as JSON; false when the file cannot be written.
bool saveBarLayouts(const QString& path, const QList<BarLayout>& layouts);
// Reads them back; nothing when the file is missing or not a layout of ours.
std::optional<QList<BarLayout>> loadBarLayouts(const QString& path);

}  // namespace quarvo::workspace
