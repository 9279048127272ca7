/*
 * Finds and describes the widgets of the program's visible windows for the walk. Scene keeps every
 * work window it has seen in first-shown order. Each look() reports the windows that vanished
 * since the previous look and adds the new ones, and windows() and mainWindow() read that order.
 * The free functions search one window's children for places to click, type, drop or pick a menu
 * command, each filtered through reachable(). describe() and textsOf() turn widgets into short log
 * text.
 */
#include "Scene.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTextEdit>

#include <algorithm>

namespace quarvo::walk {

namespace {

// Windows a user works in; pop-ups, tips and splash screens are reached otherwise or not at all.
bool isWorkWindow(const QWidget* w)
{
    const Qt::WindowType type = w->windowType();
    return w->isWindow() && w->isVisible() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool);
}

// The scroll area whose viewport `w` is, if it is one.
QAbstractScrollArea* areaOfViewport(const QWidget* w)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget());
    return area && area->viewport() == w ? area : nullptr;
}

// Requires the widget to be shown, enabled, inside the given window, more than 2 pixels each way
// and at least partly uncovered. Hidden, clipped or tiny widgets are therefore left out.
bool reachable(const QWidget* w, const QWidget* window)
{
    return w->isVisible() && w->isEnabled() && w->window() == window && w->width() > 2 && w->height() > 2 &&
           !w->visibleRegion().isEmpty();
}

int weightOf(const QWidget* w)
{
    // A viewport takes its scroll area's weight. QHeaderView is tested first because it is also a
    // QAbstractItemView and would otherwise get 14.
    if (const QAbstractScrollArea* area = areaOfViewport(w)) {
        if (qobject_cast<const QHeaderView*>(area))
            return 2;
        if (qobject_cast<const QAbstractItemView*>(area))
            return 14;
        if (qobject_cast<const QTextEdit*>(area) || qobject_cast<const QPlainTextEdit*>(area))
            return 6;
        return 3;
    }
    if (qobject_cast<const QAbstractScrollArea*>(w))
        return 0;  // its viewport and scroll bars take the clicks
    if (qobject_cast<const QAbstractButton*>(w))
        return 6;
    if (qobject_cast<const QLineEdit*>(w))
        return 6;
    if (qobject_cast<const QComboBox*>(w) || qobject_cast<const QTabBar*>(w))
        return 4;
    if (qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QMenuBar*>(w))
        return 3;
    if (qobject_cast<const QScrollBar*>(w) || qobject_cast<const QSlider*>(w) || qobject_cast<const QLabel*>(w))
        return 1;
    // The program's own painted widgets: charts, report pages, colour bars.
    if (QByteArray(w->metaObject()->className()).startsWith("quarvo::"))
        return 3;
    // Anything else, such as plain frames and containers, gets 0, and pointable() drops it.
    return 0;
}

QString shortClass(const QObject* o)
{
    const QString name = QString::fromLatin1(o->metaObject()->className());
    // Keeps the part after the last ':', so "a::b::Chart" gives "Chart". A name with no colon
    // gives -1 + 1 = 0 and stays whole.
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

QString clip(QString text, int length)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    // Line breaks become spaces so a log entry stays on one line. A longer text is cut to `length`
    // characters plus "...".
    return text.size() > length ? text.left(length) + QStringLiteral("...") : text;
}

void collectCommands(const QString& place, const QList<QAction*>& actions, QList<QPair<QString, QAction*>>& into)
{
    for (QAction* a : actions) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        // Removes '&' so the name reads as it is shown, without its shortcut marker.
        const QString name = place + QString(a->text()).remove(QLatin1Char('&'));
        // A submenu adds its title to the place and is walked instead of listed. An invisible
        // submenu is skipped whole, and disabled commands are left out.
        if (a->menu())
            collectCommands(name + QStringLiteral(" > "), a->menu()->actions(), into);
        else if (a->isEnabled())
            into.append({name, a});
    }
}

}  // namespace

QList<QWidget*> Scene::look(QStringList* gone)
{
    // Names come from shown_, taken at the last look, because a window destroyed since then can no
    // longer be described. A null QPointer or a hidden window counts as gone.
    for (const auto& [window, name] : std::as_const(shown_))
        if (gone && (!window || !isWorkWindow(window)))
            *gone << name;
    shown_.clear();
    QList<QWidget*> fresh;
    // A window already in seen_ is not fresh again when it is hidden and later shown, so it keeps
    // its first place.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (isWorkWindow(w) && std::none_of(seen_.cbegin(), seen_.cend(), [w](const QPointer<QWidget>& s) { return s == w; }))
            fresh.append(w);
    // Sorting by class, title and object name fixes the order of windows that appeared in the same
    // step, whatever order topLevelWidgets() returned.
    std::sort(fresh.begin(), fresh.end(), [](const QWidget* a, const QWidget* b) {
        return std::make_tuple(QString::fromLatin1(a->metaObject()->className()), a->windowTitle(), a->objectName()) <
               std::make_tuple(QString::fromLatin1(b->metaObject()->className()), b->windowTitle(), b->objectName());
    });
    // Drops entries whose window was destroyed, before the new windows are appended at the end.
    seen_.removeAll(nullptr);
    for (QWidget* w : fresh)
        seen_.append(w);
    // Describes the windows now, while they still exist, so the next look can name any that are
    // gone.
    for (QWidget* w : windows())
        shown_.append({w, describe(w)});
    return fresh;
}

QList<QWidget*> Scene::windows() const
{
    QList<QWidget*> shown;
    for (const QPointer<QWidget>& w : seen_)
        if (w && isWorkWindow(w))
            shown.append(w);
    return shown;
}

QWidget* Scene::mainWindow() const
{
    // The earliest shown main window whose class is in the program's workspace namespace wins. Any
    // other main window is passed over.
    for (QWidget* w : windows())
        if (qobject_cast<QMainWindow*>(w) && QByteArray(w->metaObject()->className()).startsWith("quarvo::workspace::"))
            return w;
    return nullptr;
}

QList<QPair<QWidget*, int>> pointable(QWidget* window)
{
    QList<QPair<QWidget*, int>> found;
    // findChildren searches the whole tree, so nested widgets count too. A widget of weight 0 is
    // never returned.
    for (QWidget* w : window->findChildren<QWidget*>())
        if (reachable(w, window))
            if (const int weight = weightOf(w); weight > 0)
                found.append({w, weight});
    return found;
}

QPoint aimAt(QWidget* widget, Dice& dice)
{
    // A tab bar is aimed at the centre of a random tab. dice.below(count) is used as an index, so
    // it stays under count.
    if (auto* tabs = qobject_cast<QTabBar*>(widget); tabs && tabs->count() > 0)
        return tabs->tabRect(dice.below(tabs->count())).center();
    if (auto* bar = qobject_cast<QMenuBar*>(widget)) {
        QList<QAction*> titles;
        for (QAction* a : bar->actions())
            if (a->isVisible() && !bar->actionGeometry(a).isEmpty())
                titles.append(a);
        // When the menu bar shows no titles, the general aim below is used instead.
        if (!titles.isEmpty())
            return bar->actionGeometry(dice.pick(titles)).center();
    }
    const QRect r = widget->rect();
    // Buttons, and widgets under 12 pixels either way, get their centre shifted by up to 2 pixels
    // each way.
    if (qobject_cast<QAbstractButton*>(widget) || r.width() < 12 || r.height() < 12)
        return r.center() + QPoint(dice.between(-2, 2), dice.between(-2, 2));
    // Elsewhere the point stays 2 pixels inside the edges. For width 100, x is 2 + below(96), at
    // most 97 against a right edge at 99. The 12-pixel floor keeps width - 4 positive.
    return {r.left() + 2 + dice.below(r.width() - 4), r.top() + 2 + dice.below(r.height() - 4)};
}

QList<QWidget*> textBoxes(QWidget* window)
{
    QList<QWidget*> found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!reachable(w, window))
            continue;
        const QAbstractScrollArea* area = areaOfViewport(w);
        // The line edits inside combo and spin boxes are child widgets themselves, so they are
        // found here. For memo boxes the viewport, not the scroll area, is returned because the
        // viewport takes the click.
        if (qobject_cast<QLineEdit*>(w) || (area && (qobject_cast<const QTextEdit*>(area) ||
                                                    qobject_cast<const QPlainTextEdit*>(area))))
            found.append(w);
    }
    return found;
}

QList<QWidget*> dropTargets(QWidget* window)
{
    QList<QWidget*> found;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->acceptDrops() && reachable(w, window))
            found.append(w);
    return found;
}

QList<QWidget*> buttons(QWidget* window)
{
    QList<QWidget*> found;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (reachable(b, window))
            found.append(b);
    return found;
}

QList<QPair<QString, QAction*>> menuCommands(QWidget* window)
{
    QList<QPair<QString, QAction*>> found;
    // Only a QMainWindow whose menu widget is a QMenuBar has commands; any other window gives an
    // empty list.
    if (auto* main = qobject_cast<QMainWindow*>(window); main && main->menuWidget())
        if (auto* bar = qobject_cast<QMenuBar*>(main->menuWidget()))
            collectCommands(QString(), bar->actions(), found);
    return found;
}

QString describe(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("(gone)");
    const QWidget* shown = widget;
    // A viewport is described as its scroll area, the widget a user would name.
    if (const QAbstractScrollArea* area = areaOfViewport(widget))
        shown = area;
    QString text = shortClass(shown);
    if (!shown->objectName().isEmpty())
        text += QLatin1Char('#') + shown->objectName();
    QString face;
    // A button with no text, such as an icon button, falls back to its tool tip.
    if (auto* b = qobject_cast<const QAbstractButton*>(shown))
        face = b->text().isEmpty() ? b->toolTip() : b->text();
    else if (auto* l = qobject_cast<const QLabel*>(shown))
        face = l->text();
    else if (shown->isWindow())
        face = shown->windowTitle();
    if (!face.isEmpty())
        text += QStringLiteral(" \"%1\"").arg(clip(face.remove(QLatin1Char('&')), 40));
    if (!shown->isWindow())
        text += QStringLiteral(" in ") + shortClass(shown->window());
    return text;
}

QString textsOf(const QWidget* window)
{
    QStringList texts;
    // Labels of nested widgets count too. Only visible labels with non-blank text are kept,
    // trimmed, and the joined text is cut to 300 characters.
    for (const QLabel* l : window->findChildren<QLabel*>())
        if (l->isVisible() && !l->text().trimmed().isEmpty())
            texts << l->text().trimmed();
    return clip(texts.join(QStringLiteral(" | ")), 300);
}

}  // namespace quarvo::walk
