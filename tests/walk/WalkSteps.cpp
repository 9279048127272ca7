// The steps of the walk: what a user's hand does in a pop-up, a modal box, a file dialog or a
// window, chosen by the step's dice.
#include "Walk.h"

#include "Input.h"
#include "Samples.h"

#include "core/dbhandler/TdlgLogin.h"

#include <QAbstractPrintDialog>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include <utility>

namespace quarvo::walk {

namespace {

// One key a step can press: `text` is what the key event carries as typed text, left empty for
// every key but Space, which types a blank.
struct Key {
    int code;
    Qt::KeyboardModifiers modifiers;
    const char* name;
    QString text = {};
};

// Every key a step may press in a window or box, built once on first use; Tab, Enter, Escape and
// Down are listed twice, so each holds two entries of the list the dice pick from.
const QList<Key>& keys()
{
    static const QList<Key> all = {
        {Qt::Key_Tab, Qt::NoModifier, "Tab"}, {Qt::Key_Tab, Qt::NoModifier, "Tab"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"}, {Qt::Key_Return, Qt::NoModifier, "Enter"},
        {Qt::Key_Return, Qt::NoModifier, "Enter"}, {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter"},
        {Qt::Key_Escape, Qt::NoModifier, "Escape"}, {Qt::Key_Escape, Qt::NoModifier, "Escape"},
        {Qt::Key_Up, Qt::NoModifier, "Up"}, {Qt::Key_Down, Qt::NoModifier, "Down"},
        {Qt::Key_Down, Qt::NoModifier, "Down"}, {Qt::Key_Left, Qt::NoModifier, "Left"},
        {Qt::Key_Right, Qt::NoModifier, "Right"}, {Qt::Key_PageUp, Qt::NoModifier, "Page Up"},
        {Qt::Key_PageDown, Qt::NoModifier, "Page Down"}, {Qt::Key_Home, Qt::NoModifier, "Home"},
        {Qt::Key_End, Qt::NoModifier, "End"}, {Qt::Key_Home, Qt::ControlModifier, "Ctrl+Home"},
        {Qt::Key_End, Qt::ControlModifier, "Ctrl+End"}, {Qt::Key_Delete, Qt::NoModifier, "Delete"},
        {Qt::Key_Backspace, Qt::NoModifier, "Backspace"}, {Qt::Key_Space, Qt::NoModifier, "Space", QStringLiteral(" ")},
        {Qt::Key_Insert, Qt::NoModifier, "Insert"}, {Qt::Key_F2, Qt::NoModifier, "F2"},
        {Qt::Key_F1, Qt::NoModifier, "F1"}, {Qt::Key_F3, Qt::NoModifier, "F3"}, {Qt::Key_F4, Qt::NoModifier, "F4"},
        {Qt::Key_F5, Qt::NoModifier, "F5"}, {Qt::Key_F9, Qt::NoModifier, "F9"}, {Qt::Key_F12, Qt::NoModifier, "F12"},
        {Qt::Key_S, Qt::ControlModifier, "Ctrl+S"}, {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
        {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"}, {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
        {Qt::Key_X, Qt::ControlModifier, "Ctrl+X"}, {Qt::Key_V, Qt::ControlModifier, "Ctrl+V"},
        {Qt::Key_Insert, Qt::ShiftModifier, "Shift+Insert"}, {Qt::Key_Delete, Qt::ControlModifier, "Ctrl+Delete"},
        {Qt::Key_O, Qt::ControlModifier, "Ctrl+O"}, {Qt::Key_P, Qt::ControlModifier, "Ctrl+P"},
        {Qt::Key_F, Qt::ControlModifier, "Ctrl+F"}, {Qt::Key_N, Qt::ControlModifier, "Ctrl+N"},
        {Qt::Key_F, Qt::AltModifier, "Alt+F"}, {Qt::Key_E, Qt::AltModifier, "Alt+E"},
        {Qt::Key_V, Qt::AltModifier, "Alt+V"}, {Qt::Key_R, Qt::AltModifier, "Alt+R"},
        {Qt::Key_S, Qt::AltModifier, "Alt+S"}, {Qt::Key_Down, Qt::AltModifier, "Alt+Down"},
        {Qt::Key_Down, Qt::ShiftModifier, "Shift+Down"}, {Qt::Key_Menu, Qt::NoModifier, "Menu"},
        {Qt::Key_F4, Qt::AltModifier, "Alt+F4"}, {Qt::Key_Tab, Qt::ControlModifier, "Ctrl+Tab"},
    };
    return all;
}

// The keys a step presses while a pop-up is up: moving through a menu, opening or leaving a
// submenu, choosing with Enter or closing with Escape; Down is listed twice, so it holds two
// entries.
const QList<Key>& menuKeys()
{
    static const QList<Key> all = {
        {Qt::Key_Down, Qt::NoModifier, "Down"}, {Qt::Key_Down, Qt::NoModifier, "Down"},
        {Qt::Key_Up, Qt::NoModifier, "Up"}, {Qt::Key_Right, Qt::NoModifier, "Right"},
        {Qt::Key_Left, Qt::NoModifier, "Left"}, {Qt::Key_Return, Qt::NoModifier, "Enter"},
        {Qt::Key_Escape, Qt::NoModifier, "Escape"}, {Qt::Key_End, Qt::NoModifier, "End"},
        {Qt::Key_PageDown, Qt::NoModifier, "Page Down"}};
    return all;
}

// Picks one item by its weight: the weights are copied in the items' order, so the index the dice
// return for them is also the index of the chosen item. The list must not be empty; every caller
// checks that first.
template <class T>
T pickWeighted(Dice& dice, const QList<QPair<T, int>>& items)
{
    QList<int> weights;
    for (const auto& item : items)
        weights.append(item.second);
    return items[dice.weighted(weights)].first;
}

// The kinds of step, in the order of the weight lists.
enum Kind { Click, DoubleClick, RightClick, KeyPress, Text, Paste, Clipboard, Drop, Button, Close, Command, ToolBar, Switch };

// One weight for each Kind, in the enum's order; a zero keeps that kind out of the situation: no
// Button step in a plain window, and no menu command, tool bar press or window switch while a box
// is up, where pressing a button weighs most.
const QList<int> inWindowWeights = {30, 5, 3, 14, 10, 7, 3, 2, 0, 2, 9, 6, 3};
const QList<int> inModalWeights = {20, 2, 1, 12, 8, 5, 2, 1, 32, 5, 0, 0, 0};

// The name the log uses for a clipboard mode: anything other than the selection is logged as
// "clipboard".
QString clipboardName(QClipboard::Mode mode)
{
    return mode == QClipboard::Selection ? QStringLiteral("selection") : QStringLiteral("clipboard");
}

}  // namespace

// The login dialog is always filled in the same way, whatever the dice say, so every run of a seed
// logs in as the walk's user and role.
void Walk::login(QWidget* dialog)
{
    auto* d = static_cast<dbhandler::TdlgLogin*>(dialog);
    announce(QStringLiteral("log in as %1 with role %2").arg(options_.user, options_.role));
    d->edUserName->setText(options_.user);
    d->edPassword->clear();
    // A role the combo box does not list is typed into its edit text instead, so an unknown role
    // still reaches the dialog.
    if (const int i = d->cbSQLRole->findText(options_.role); i >= 0)
        d->cbSQLRole->setCurrentIndex(i);
    else
        d->cbSQLRole->setEditText(options_.role);
    click(d->OKBtn, d->OKBtn->rect().center(), Qt::LeftButton);
}

// Three kinds of step in a pop-up, weighted 55, 30 and 15: choose something in it, press a menu
// key, or click beside it.
void Walk::inPopup(QWidget* popup)
{
    QPointer<QWidget> p = popup;
    switch (dice_.weighted({55, 30, 15})) {
    case 0: {
        // Only items a click can hit are chosen: visible, not separators and with a non-empty
        // place in the menu. A menu with none of these, or a pop-up that is no menu, gets a click
        // on one of its pointable widgets, or on itself when it has none.
        if (auto* menu = qobject_cast<QMenu*>(popup)) {
            QList<QAction*> items;
            for (QAction* a : menu->actions())
                if (a->isVisible() && !a->isSeparator() && !menu->actionGeometry(a).isEmpty())
                    items.append(a);
            if (!items.isEmpty()) {
                QAction* item = dice_.pick(items);
                announce(QStringLiteral("menu: choose \"%1\"").arg(QString(item->text()).remove(QLatin1Char('&'))));
                click(menu, menu->actionGeometry(item).center(), Qt::LeftButton);
                return;
            }
        }
        const auto targets = pointable(popup);
        QWidget* target = targets.isEmpty() ? popup : pickWeighted(dice_, targets);
        const QPoint at = aimAt(target, dice_);
        announce(QStringLiteral("pop-up: click %1").arg(describe(target)));
        click(target, at, Qt::LeftButton);
        return;
    }
    case 1: {
        const Key& k = dice_.pick(menuKeys());
        announce(QStringLiteral("pop-up: key %1").arg(QLatin1String(k.name)));
        key(popup, k.code, k.modifiers, k.text);
        return;
    }
    // The pop-up has the mouse while it is up, so the click aimed at the work window below is one
    // outside the pop-up.
    default: {
        // A click beside the pop-up closes it, as on any desktop.
        QWidget* below = workWindow();
        // With no work window there is nothing to click beside, so Escape closes the pop-up
        // instead.
        if (!below) {
            announce(QStringLiteral("pop-up: Escape"));
            key(popup, Qt::Key_Escape);
            return;
        }
        const QPoint at = aimAt(below, dice_);
        announce(QStringLiteral("pop-up: click beside it, on %1").arg(describe(below)));
        click(below, at, Qt::LeftButton);
        return;
    }
    }
}

// Boxes that need their own answer are tried first, in this order: the login, a file dialog, a
// print or page setup dialog, then a paced walk's own box steps; any other box gets an ordinary
// step.
void Walk::inModal(QWidget* modal)
{
    if (qobject_cast<dbhandler::TdlgLogin*>(modal))
        return login(modal);
    if (qobject_cast<QFileDialog*>(modal))
        return inFileDialog(modal);
    if (qobject_cast<QAbstractPrintDialog*>(modal) || qobject_cast<QPageSetupDialog*>(modal)) {
        // Printing goes to a file in the sandbox (there is no print server); the dialog's own
        // boxes could name a file anywhere, so it is only answered.
        auto* dialog = static_cast<QDialog*>(modal);
        // Cancelled 70 times in 100, printed otherwise; either way no widget of the dialog is
        // touched.
        if (dice_.percent(70)) {
            announce(QStringLiteral("print dialog: Cancel"));
            dialog->reject();
        } else {
            announce(QStringLiteral("print dialog: Print"));
            dialog->accept();
        }
        return;
    }
    if (options_.paced && pacedBoxStep(modal))
        return;
    anyStep(modal, inModalWeights);
}

// A file dialog is cancelled 35 times in 100; otherwise it is answered with a file under the
// walk's folder, never one the dialog would browse to by itself.
void Walk::inFileDialog(QWidget* dialog)
{
    auto* d = static_cast<QFileDialog*>(dialog);
    if (dice_.percent(35)) {
        announce(QStringLiteral("file dialog \"%1\": Cancel").arg(d->windowTitle()));
        d->reject();
        return;
    }
    // A file of the sandbox: an existing one to open, a new one to save, a folder to choose.
    QString file;
    // A folder to choose is made first, so the dialog accepts a folder that exists; one of three
    // names, for example "folder2" when the dice give 2.
    if (d->fileMode() == QFileDialog::Directory) {
        file = options_.files + QStringLiteral("/folder%1").arg(dice_.below(3));
        QDir().mkpath(file);
    } else if (d->acceptMode() == QFileDialog::AcceptSave) {
        file = options_.files + QStringLiteral("/saved%1.pdf").arg(dice_.below(3));
    } else {
        static const QStringList existing = {QStringLiteral("notes.txt"), QStringLiteral("audit.txt"),
                                             QStringLiteral("sketch.png"), QStringLiteral("broken.png")};
        // One of four names to open, all of them under the walk's folder.
        file = options_.files + QLatin1Char('/') + dice_.pick(existing);
    }
    announce(QStringLiteral("file dialog \"%1\": choose %2").arg(d->windowTitle(), QFileInfo(file).fileName()));
    d->setDirectory(options_.files);
    d->selectFile(file);
    // Accepted through the meta-object, at once and in this step, as the dialog's own OK button
    // would.
    QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
}

void Walk::inWindow()
{
    QWidget* window = workWindow();
    if (!window)
        return;
    // A refused value set the flag when its box was answered: the next step in a window gives the
    // edit up with Escape half the time. The flag is cleared either way, so only that one step may
    // do so, and the dice are thrown only when the flag was set.
    if (std::exchange(refused_, false) && dice_.percent(50)) {
        announce(QStringLiteral("key Escape in %1 (give the refused edit up)").arg(describe(window)));
        key(window, Qt::Key_Escape);
        return;
    }
    if (options_.paced && pacedStep(window))
        return;
    anyStep(window, inWindowWeights);
}

// The index the dice return for the weights is read as a Kind, so the weight list must follow the
// enum's order.
void Walk::anyStep(QWidget* window, const QList<int>& weights)
{
    switch (static_cast<Kind>(dice_.weighted(weights))) {
    case Click: return clickSomewhere(window, Qt::LeftButton, false);
    case DoubleClick: return clickSomewhere(window, Qt::LeftButton, true);
    case RightClick: return clickSomewhere(window, Qt::RightButton, false);
    case KeyPress: return pressKey(window);
    case Text: return typeText(window);
    case Paste: return paste(window);
    case Clipboard: return fillClipboard();
    case Drop: return dropSomething(window);
    case Button: return clickButton(window);
    case Close: return closeWindow(window);
    case Command: return menuCommand();
    case ToolBar: return toolButton();
    case Switch: return switchWindow();
    }
}

// `twice` takes its own name; otherwise the right button is named "right-click" and any other
// button "click".
void Walk::clickSomewhere(QWidget* window, Qt::MouseButton button, bool twice)
{
    const auto targets = pointable(window);
    QWidget* target = targets.isEmpty() ? window : pickWeighted(dice_, targets);
    const QPoint at = aimAt(target, dice_);
    static const char* names[] = {"", "click", "right-click"};
    announce(QStringLiteral("%1 %2 at %3,%4")
                 .arg(twice ? QStringLiteral("double-click") : QLatin1String(names[button == Qt::RightButton ? 2 : 1]),
                      describe(target))
                 .arg(at.x())
                 .arg(at.y()));
    click(target, at, button, twice);
}

void Walk::pressKey(QWidget* window)
{
    const Key& k = dice_.pick(keys());
    announce(QStringLiteral("key %1 in %2").arg(QLatin1String(k.name), describe(window)));
    key(window, k.code, k.modifiers, k.text);
}

// The log shows at most 60 characters of the text, then "..."; the whole text is typed.
void Walk::typeText(QWidget* window)
{
    const QString text = typedText(dice_);
    announce(QStringLiteral("type \"%1\" in %2").arg(text.size() > 60 ? text.left(60) + QStringLiteral("...") : text,
                                                     describe(window)));
    type(window, text);
}

// Pastes into a text box 85 times in 100 when the window has one, otherwise into any pointable
// widget, by the middle button, Ctrl+V or Shift+Insert (weights 50, 35, 15).
void Walk::paste(QWidget* window)
{
    const QPointer<QWidget> win = window;
    const QList<QWidget*> boxes = textBoxes(window);
    QPointer<QWidget> target;
    if (!boxes.isEmpty() && dice_.percent(85)) {
        target = dice_.pick(boxes);
    } else {
        const auto targets = pointable(window);
        target = targets.isEmpty() ? window : pickWeighted(dice_, targets);
    }
    const QPoint at = aimAt(target, dice_);
    switch (dice_.weighted({50, 35, 15})) {
    case 0:
        announce(QStringLiteral("middle-click (paste the selection) into %1").arg(describe(target)));
        click(target, at, Qt::MiddleButton);
        return;
    case 1:
        announce(QStringLiteral("click into %1, Ctrl+V").arg(describe(target)));
        click(target, at, Qt::LeftButton);
        // The click may close the window (a button that ends it); the guarded pointer is then
        // empty and no key is sent.
        if (win)
            key(win, Qt::Key_V, Qt::ControlModifier);
        return;
    default:
        announce(QStringLiteral("click into %1, Shift+Insert").arg(describe(target)));
        click(target, at, Qt::LeftButton);
        if (win)
            key(win, Qt::Key_Insert, Qt::ShiftModifier);
        return;
    }
}

// Plays another program: 60 times in 100 on the selection, else on the clipboard; 30 times in 100
// it clears it, otherwise it puts some foreign data there, which the clipboard takes over.
void Walk::fillClipboard()
{
    const QClipboard::Mode mode = dice_.percent(60) ? QClipboard::Selection : QClipboard::Clipboard;
    if (dice_.percent(30)) {
        announce(QStringLiteral("another program lets go of the %1: it has no owner").arg(clipboardName(mode)));
        QGuiApplication::clipboard()->clear(mode);
        return;
    }
    QString kind;
    QMimeData* data = foreignData(dice_, kind);
    announce(QStringLiteral("another program puts %1 on the %2").arg(kind, clipboardName(mode)));
    QGuiApplication::clipboard()->setMimeData(data, mode);
}

void Walk::dropSomething(QWidget* window)
{
    const QList<QWidget*> targets = dropTargets(window);
    // A window with nothing to drop on gets a plain click, so the step still acts.
    if (targets.isEmpty())
        return clickSomewhere(window, Qt::LeftButton, false);
    QWidget* target = dice_.pick(targets);
    const QPoint at = aimAt(target, dice_);
    QString kind;
    QMimeData* data = foreignData(dice_, kind);
    announce(QStringLiteral("drop %1 from another program on %2").arg(kind, describe(target)));
    drop(target, at, data);
}

// A window without buttons gets a key press instead.
void Walk::clickButton(QWidget* window)
{
    const QList<QWidget*> found = buttons(window);
    if (found.isEmpty())
        return pressKey(window);
    QWidget* button = dice_.pick(found);
    // After a refused value a user often gives the edit up.
    if (window->windowTitle() == QStringLiteral("Invalid Data"))
        refused_ = true;
    announce(QStringLiteral("press %1").arg(describe(button)));
    click(button, button->rect().center(), Qt::LeftButton);
}

void Walk::closeWindow(QWidget* window)
{
    // Any other window is closed as it stands; for the main window see below.
    QPointer<QWidget> target = window;
    if (window == scene_.mainWindow()) {
        // The main window is closed now and then; mostly another window is.
        QList<QWidget*> others = scene_.windows();
        others.removeAll(window);
        // When the main window is the only one, it is closed 5 times in 100 and clicked otherwise;
        // when others are shown, one of them is closed instead.
        if (!others.isEmpty())
            target = dice_.pick(others);
        else if (!dice_.percent(5))
            return clickSomewhere(window, Qt::LeftButton, false);
    }
    announce(QStringLiteral("close %1 (the window's close box)").arg(describe(target)));
    target->close();
}

// A command of the main window's menus, triggered directly rather than clicked through the menus;
// with no main window or no commands the step clicks in the work window.
void Walk::menuCommand()
{
    QWidget* main = scene_.mainWindow();
    const auto commands = main ? menuCommands(main) : QList<QPair<QString, QAction*>>{};
    if (commands.isEmpty())
        return clickSomewhere(workWindow(), Qt::LeftButton, false);
    const auto& [name, action] = commands[dice_.below(static_cast<int>(commands.size()))];
    // The main window becomes the work window, so the steps after this one go on there.
    current_ = main;
    announce(QStringLiteral("menu command %1").arg(name));
    // Activating the main window may let the action go; the guarded pointer then skips the
    // trigger.
    QPointer<QAction> command = action;
    activate(main);
    if (command)
        command->trigger();
}

// Presses a tool button of the work window or, if it has none, of the main window; with neither,
// it clicks in the work window.
void Walk::toolButton()
{
    QWidget* main = scene_.mainWindow();
    QWidget* window = workWindow();
    QList<QWidget*> found;
    for (QWidget* w : {window, main}) {
        if (!w)
            continue;
        // Only buttons of this very window are taken, not those of a tool bar that belongs to
        // another window; when the work window is the main window, `contains` keeps a button from
        // being taken twice.
        for (QToolBar* bar : w->findChildren<QToolBar*>())
            for (QToolButton* b : bar->findChildren<QToolButton*>())
                if (b->isVisible() && b->isEnabled() && b->window() == w && !found.contains(b))
                    found.append(b);
        if (!found.isEmpty())
            break;
    }
    if (found.isEmpty())
        return clickSomewhere(window, Qt::LeftButton, false);
    QPointer<QWidget> button = dice_.pick(found);
    // The button's window becomes the work window and is activated before the press, as a hand
    // would reach it; the press is skipped if the button went away meanwhile.
    current_ = button->window();
    announce(QStringLiteral("tool bar: press %1").arg(describe(button)));
    activate(current_);
    if (button)
        click(button, button->rect().center(), Qt::LeftButton);
}

void Walk::switchWindow()
{
    const QList<QWidget*> shown = scene_.windows();
    if (shown.isEmpty())
        return;
    // Any shown window may be picked, the current one included; it then stays the work window for
    // later steps until another one takes the user's attention.
    current_ = dice_.pick(shown);
    announce(QStringLiteral("switch to %1").arg(describe(current_)));
    activate(current_);
}

}  // namespace quarvo::walk
