/*
 * Saves and restores a window's position and size in the settings store, in a group named after
 * its title. Each public function has a form that opens the user's store (and, for loading,
 * measures the primary screen) and a form that takes these as arguments, which tests can use.
 * Loading reads the four values, resizes the window, then clamps the position against the screen.
 * Saving writes the four values as decimal text and syncs the store.
 */
#include "core/settings/FormPlacement.h"

#include "core/settings/SettingText.h"
#include "core/settings/SettingsStore.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace quarvo::core {

namespace {

// A missing or unreadable value gives byDefault, which the loader sets to the window's current
// geometry; "$" and "0x" hex text reads too.
int readInteger(QSettings& store, const QString& name, int byDefault)
{
    if (!store.contains(name))
        return byDefault;
    return integerFromText(store.value(name).toString()).value_or(byDefault);
}

QSize primaryScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the result is an invalid QSize.
    return screen ? screen->geometry().size() : QSize();
}

}  // namespace

QString placementGroup(const QString& caption)
{
    QString escaped = caption;
    // "%" is escaped first, so a caption that already holds "%2F" becomes "%252F" and cannot clash
    // with an escaped "/"; "A/B" gives "Forms/A%2FB".
    escaped.replace(QLatin1Char('%'), QLatin1String("%25"));
    escaped.replace(QLatin1Char('/'), QLatin1String("%2F"));
    escaped.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return QStringLiteral("Forms/") + escaped;
}

QRect clampToScreen(const QRect& placement, const QSize& screen)
{
    QRect result = placement;
    // On a 1920 by 1080 screen, an 800-wide window at left -50 moves to 0, and one at left 2000
    // moves to 1920 - 800 = 1120.
    if (result.left() < 0)
        result.moveLeft(0);
    else if (result.left() > screen.width())
        result.moveLeft(screen.width() - result.width());
    if (result.top() < 0)
        result.moveTop(0);
    else if (result.top() > screen.height())
        result.moveTop(screen.height() - result.height());
    return result;
}

void LoadFormPlacement(QWidget& form)
{
    LoadFormPlacement(form, *openSettingsStore(), primaryScreenSize());
}

void LoadFormPlacement(QWidget& form, QSettings& store, const QSize& screen)
{
    // The group comes from the current title, so the title must be set before loading or saving.
    store.beginGroup(placementGroup(form.windowTitle()));
    const QRect saved(readInteger(store, QStringLiteral("FormLeft"), form.x()),
                      readInteger(store, QStringLiteral("FormTop"), form.y()),
                      readInteger(store, QStringLiteral("FormWidth"), form.width()),
                      readInteger(store, QStringLiteral("FormHeight"), form.height()));
    store.endGroup();

    form.resize(saved.size());
    // The window may refuse a size below its minimum; clamp with the size it took.
    const QRect placed = clampToScreen(QRect(saved.topLeft(), form.size()), screen);
    form.move(placed.topLeft());
}

void SaveFormPlacement(const QWidget& form)
{
    SaveFormPlacement(form, *openSettingsStore());
}

void SaveFormPlacement(const QWidget& form, QSettings& store)
{
    store.beginGroup(placementGroup(form.windowTitle()));
    // Written through integerToText, so readInteger reads the values back.
    store.setValue(QStringLiteral("FormLeft"), integerToText(form.x()));
    store.setValue(QStringLiteral("FormTop"), integerToText(form.y()));
    store.setValue(QStringLiteral("FormWidth"), integerToText(form.width()));
    store.setValue(QStringLiteral("FormHeight"), integerToText(form.height()));
    store.endGroup();
    store.sync();
}

}  // namespace quarvo::core
