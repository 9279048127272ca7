#pragma once

#include "Dice.h"

#include <QList>
#include <QPair>
#include <QPoint>
#include <QPointer>
#include <QString>

class QAction;
class QWidget;

namespace quarvo::walk {

// The program's windows as the walk sees them, in the order they first showed (windows that
// showed in the same step ordered by kind and title), so that a seed makes the same choices
// whatever order the platform lists its windows in.
class Scene {
public:
    // Notes the windows shown since the last look; returns the new ones, and names in `gone`
    // those no longer shown.
    QList<QWidget*> look(QStringList* gone = nullptr);
    // The visible windows, oldest first.
    QList<QWidget*> windows() const;
    // The main window, when one is shown.
    QWidget* mainWindow() const;

private:
    QList<QPointer<QWidget>> seen_;
    // The windows shown at the last look, by their names for the log.
    QList<QPair<QPointer<QWidget>, QString>> shown_;
};

// Where a user can point in a window: visible, enabled widgets that a click reaches, each with
// the weight the walk aims at it with (list cells and buttons often, bare frames never).
QList<QPair<QWidget*, int>> pointable(QWidget* window);
// A point on the widget where a user would aim: a cell of a list, a tab, a menu title, a button's
// face, anywhere on a painted page.
QPoint aimAt(QWidget* widget, Dice& dice);

// Boxes that take typed text (one-line boxes, memo boxes, drop-down and spin boxes, open cell
// editors), as the widget a click reaches.
QList<QWidget*> textBoxes(QWidget* window);
// Widgets that take a drop.
QList<QWidget*> dropTargets(QWidget* window);
// Buttons a click reaches.
QList<QWidget*> buttons(QWidget* window);
// The commands of the window's menu bar, submenus included, with their place ("File > Exit").
QList<QPair<QString, QAction*>> menuCommands(QWidget* window);

// A short name for the log: the class, the object name and the text a user sees on it.
QString describe(const QWidget* widget);
// The texts a box shows (its labels), joined, for the log.
QString textsOf(const QWidget* window);

}  // namespace quarvo::walk
