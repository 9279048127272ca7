// The steps of a paced walk: a pause of a hand's length after some steps, most steps in the
// lists of items under their master lists (a product's cost lines, an estimate's items, a
// schedule's items, a sale's items, a project's work orders), where Enter recalculates the
// master, Down on the last row and Insert begin a new row and Escape gives it up; and keys typed
// ahead: text typed into a number cell that the row refuses, the cell left, and the hand going
// on (Enter, a menu command by its keys, another area, Save Edits) before the program has told
// the refusal, as keys typed while the program is busy reach it together.
#include "Walk.h"

#include "Input.h"

#include "core/dbhandler/TdlgLogin.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QMessageBox>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace quarvo::walk {

namespace {

// A list of items, the list of its master rows, and the area that shows them (its command's
// caption, as on the tool bar and in the View menu).
struct ListPair {
    QString items;
    QString master;
    QString area;
};

const QList<ListPair>& listPairs()
{
    static const QList<ListPair> pairs = {
        {QStringLiteral("vornGrid20"), QStringLiteral("vornGrid7"), QStringLiteral("Products")},
        {QStringLiteral("vornGrid9"), QStringLiteral("vornGrid8"), QStringLiteral("Estimates")},
        {QStringLiteral("vornGrid13"), QStringLiteral("vornGrid12"), QStringLiteral("Schedules")},
        {QStringLiteral("vornGrid11"), QStringLiteral("vornGrid10"), QStringLiteral("By-product Sales")},
        {QStringLiteral("vornGrid2"), QStringLiteral("vornGrid1"), QStringLiteral("Administration")},
    };
    return pairs;
}

// The areas in the order of the View menu.
const QStringList viewMenuAreas = {QStringLiteral("Inventory"), QStringLiteral("Administration"),
                                   QStringLiteral("Products"), QStringLiteral("Estimates"),
                                   QStringLiteral("By-product Sales"), QStringLiteral("Schedules")};

QTableView* gridIn(QWidget* window, const QString& name)
{
    auto* grid = window ? window->findChild<QTableView*>(name) : nullptr;
    if (!grid || !grid->isVisible() || !grid->isEnabled() || grid->visibleRegion().isEmpty())
        return nullptr;
    return grid;
}

// The main window's tool button captioned `caption`, when it is shown and enabled.
QToolButton* toolButtonIn(QWidget* main, const QString& caption)
{
    for (QToolBar* bar : main->findChildren<QToolBar*>())
        for (QToolButton* b : bar->findChildren<QToolButton*>())
            if (b->isVisible() && b->isEnabled() && b->text().remove(QLatin1Char('&')) == caption)
                return b;
    return nullptr;
}

// Text a number cell refuses: letters, and numbers written in ways the program does not read.
QString refusedNumber(Dice& dice)
{
    static const QStringList odd = {QStringLiteral("12,5"), QStringLiteral("1.2.3"), QStringLiteral("--1"),
                                    QStringLiteral("1e9x"), QStringLiteral("12 5"), QStringLiteral("\u20ac 5"),
                                    QStringLiteral("O'Brien"), QStringLiteral("x';--")};
    if (dice.percent(40))
        return dice.pick(odd);
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    QString text;
    for (int i = dice.between(1, 5); i > 0; --i)
        text += letters[dice.below(static_cast<int>(letters.size()))];
    return text;
}

struct Key {
    int code;
    const char* name;
};

// The keys a hand uses in a list of items.
const QList<QPair<Key, int>> listKeys = {
    {{Qt::Key_Down, "Down"}, 30},   {{Qt::Key_Return, "Enter"}, 25}, {{Qt::Key_Escape, "Escape"}, 15},
    {{Qt::Key_Insert, "Insert"}, 12}, {{Qt::Key_Up, "Up"}, 8},       {{Qt::Key_Tab, "Tab"}, 6},
    {{Qt::Key_Delete, "Ctrl+Delete"}, 4},
};

Key pickKey(Dice& dice)
{
    QList<int> weights;
    for (const auto& k : listKeys)
        weights.append(k.second);
    return listKeys[dice.weighted(weights)].first;
}

const char* thenName(int then)
{
    static const char* names[] = {"Enter",       "Down and Enter", "Escape", "a menu command by its keys",
                                  "another area", "Save Edits",     "nothing"};
    return names[then];
}

}  // namespace

void Walk::afterStep()
{
    // The pause's own dice, so that the steps' choices do not depend on it.
    Dice pace(options_.seed * 6151u + static_cast<quint64>(step_));
    if (!pace.percent(25))
        return;
    pauseMs_ = pace.between(80, 400);
    pause_.start();
    log(QStringLiteral("pause %1 ms").arg(pauseMs_));
}

void Walk::plan(const QString& what, std::function<void()> act)
{
    plan_.append([this, what, act = std::move(act)] {
        QWidget* main = scene_.mainWindow();
        current_ = main;
        if (!QApplication::activeModalWidget() && !QApplication::activePopupWidget())
            activate(main);
        announce(what);
        act();
    });
}

bool Walk::goOnWithPlan()
{
    // The hand goes on with what it meant to do; a box that came up meanwhile stops it half the
    // time. Its keys and clicks on the window under a box go nowhere: the box holds the input.
    QWidget* modal = QApplication::activeModalWidget();
    if (scene_.mainWindow() && (!modal || (!qobject_cast<dbhandler::TdlgLogin*>(modal) && dice_.percent(50))))
        return true;
    log(QStringLiteral("the hand stops what it meant to do: %1")
            .arg(modal ? QStringLiteral("%1 is up").arg(describe(modal)) : QStringLiteral("no main window")));
    return false;
}

bool Walk::pacedStep(QWidget* window)
{
    QWidget* main = scene_.mainWindow();
    if (window != main || dice_.percent(35))
        return false;
    QList<ListPair> shown;
    for (const ListPair& pair : listPairs())
        if (gridIn(main, pair.items) && gridIn(main, pair.master))
            shown.append(pair);
    if (shown.isEmpty() || dice_.percent(10)) {
        const QString area = dice_.pick(listPairs()).area;
        announce(QStringLiteral("go to the area %1").arg(area));
        showArea(area);
        return true;
    }
    const ListPair& pair = dice_.pick(shown);
    switch (dice_.weighted({30, 30, 25, 15})) {
    case 0: {
        // Keys in the list, each a step of its own at a hand's pace, or typed at once.
        const bool lastRow = dice_.percent(60);
        QList<Key> keys;
        for (int i = dice_.between(1, 3); i > 0; --i)
            keys.append(pickKey(dice_));
        const bool atOnce = dice_.percent(30);
        const bool save = dice_.percent(35);
        QStringList names;
        for (const Key& k : keys)
            names << QLatin1String(k.name);
        announce(QStringLiteral("keys in the list %1: click %2 row, then %3%4%5")
                     .arg(pair.items, lastRow ? QStringLiteral("its last") : QStringLiteral("a"),
                          names.join(QLatin1Char(' ')), atOnce ? QStringLiteral(" typed at once") : QString(),
                          save ? QStringLiteral(", then Save Edits") : QString()));
        clickCell(pair.items, lastRow, false);
        for (const Key& k : keys) {
            const Qt::KeyboardModifiers modifiers =
                k.code == Qt::Key_Delete ? Qt::ControlModifier : Qt::KeyboardModifiers(Qt::NoModifier);
            if (atOnce)
                keyInMain(k.code, modifiers);
            else
                plan(QStringLiteral("key %1 (as planned)").arg(QLatin1String(k.name)),
                     [this, k, modifiers] { keyInMain(k.code, modifiers); });
        }
        if (save)
            plan(QStringLiteral("Save Edits (as planned)"), [this] { saveEdits(); });
        return true;
    }
    case 1: {
        // Text the row refuses, typed into a number cell; the cell left; and the hand going on
        // before the refusal is told (typed ahead) or at its own pace.
        const QString text = refusedNumber(dice_);
        const bool twice = dice_.percent(40);
        static const char* leaves[] = {"Tab", "Enter", "Down", "Up", "a click on another row", "a click on the master list"};
        const int leave = dice_.weighted({25, 20, 15, 10, 20, 10});
        const Then then = pickThen();
        const bool ahead = dice_.percent(55);
        announce(QStringLiteral("refused text in the list %1: \"%2\" into a number cell, left by %3, then %4%5")
                     .arg(pair.items, text, QLatin1String(leaves[leave]), QLatin1String(thenName(int(then))),
                          ahead ? QStringLiteral(" typed ahead") : QString()));
        if (!clickCell(pair.items, dice_.percent(40), true, twice))
            return true;
        type(main, text);
        switch (leave) {
        case 0: keyInMain(Qt::Key_Tab); break;
        case 1: keyInMain(Qt::Key_Return); break;
        case 2: keyInMain(Qt::Key_Down); break;
        case 3: keyInMain(Qt::Key_Up); break;
        case 4: clickCell(pair.items, false, false); break;
        default: clickCell(pair.master, false, false); break;
        }
        if (ahead)
            goOn(then);
        else
            plan(QStringLiteral("%1 (as planned)").arg(QLatin1String(thenName(int(then)))), [this, then] { goOn(then); });
        return true;
    }
    case 2: {
        // A new master row, a row begun in its list of items and given up or typed into, then
        // saved or left: each a step of its own.
        const bool newMaster = dice_.percent(70);
        static const char* begins[] = {"Insert", "Down", "a typed value"};
        const int begin = dice_.weighted({50, 30, 20});
        static const char* ends[] = {"Escape", "Enter", "nothing"};
        const int end = dice_.weighted({60, 20, 20});
        static const char* leaves[] = {"Save Edits", "a click on another master row", "another area"};
        const int leave = dice_.weighted({50, 30, 20});
        announce(QStringLiteral("rows of %1 under %2: click %3, then in the items %4, %5, %6")
                     .arg(pair.items, pair.master,
                          newMaster ? QStringLiteral("the last master row and Down") : QStringLiteral("a master row"),
                          QLatin1String(begins[begin]), QLatin1String(ends[end]), QLatin1String(leaves[leave])));
        clickCell(pair.master, newMaster, false);
        if (newMaster)
            keyInMain(Qt::Key_Down);
        const QString items = pair.items, master = pair.master, area = dice_.pick(listPairs()).area;
        plan(QStringLiteral("%1 in the list %2 (as planned)").arg(QLatin1String(begins[begin]), items),
             [this, items, begin] {
                 clickCell(items, true, false);
                 if (begin == 0)
                     keyInMain(Qt::Key_Insert);
                 else if (begin == 1)
                     keyInMain(Qt::Key_Down);
                 else
                     type(scene_.mainWindow(), QString::number(dice_.between(1, 999)));
             });
        if (end != 2)
            plan(QStringLiteral("key %1 (as planned)").arg(QLatin1String(ends[end])),
                 [this, end] { keyInMain(end == 0 ? Qt::Key_Escape : Qt::Key_Return); });
        plan(QStringLiteral("%1 (as planned)").arg(QLatin1String(leaves[leave])), [this, leave, master, area] {
            if (leave == 0)
                saveEdits();
            else if (leave == 1)
                clickCell(master, false, false);
            else
                showArea(area);
        });
        return true;
    }
    default: {
        const Then then = pickThen();
        announce(QStringLiteral("in the list %1: %2").arg(pair.items, QLatin1String(thenName(int(then)))));
        clickCell(pair.items, dice_.percent(50), false);
        goOn(then);
        return true;
    }
    }
}

bool Walk::pacedBoxStep(QWidget* box)
{
    // A message box (a refusal told, a question): the hand answers it and goes on at once in the
    // window under it, or goes on there while the box is still up.
    if (!qobject_cast<QMessageBox*>(box) || !scene_.mainWindow())
        return false;
    switch (dice_.weighted({60, 25, 15})) {
    case 1: {
        const Then then = pickThen();
        announce(QStringLiteral("answer the box %1 with Enter, then at once %2")
                     .arg(describe(box), QLatin1String(thenName(int(then)))));
        key(box, Qt::Key_Return);
        goOn(then);
        return true;
    }
    case 2: {
        const Then then = pickThen();
        announce(QStringLiteral("while the box %1 is up: %2 in the window under it")
                     .arg(describe(box), QLatin1String(thenName(int(then)))));
        goOn(then);
        return true;
    }
    default: return false;
    }
}

Walk::Then Walk::pickThen()
{
    return static_cast<Then>(dice_.weighted({30, 10, 8, 14, 12, 18, 8}));
}

void Walk::goOn(Then then)
{
    switch (then) {
    case Then::Enter: keyInMain(Qt::Key_Return); return;
    case Then::DownEnter:
        keyInMain(Qt::Key_Down);
        keyInMain(Qt::Key_Return);
        return;
    case Then::Escape: keyInMain(Qt::Key_Escape); return;
    case Then::MenuKeys: menuByKeys(); return;
    case Then::Area: showArea(dice_.pick(listPairs()).area); return;
    case Then::Save: saveEdits(); return;
    case Then::Nothing: return;
    }
}

bool Walk::clickCell(const QString& name, bool lastRow, bool number, bool twice)
{
    QTableView* grid = gridIn(scene_.mainWindow(), name);
    QAbstractItemModel* model = grid ? grid->model() : nullptr;
    if (!model)
        return false;
    const int rows = model->rowCount();
    if (rows == 0) {
        // Below the rows: the empty part of the list.
        const QPoint at(grid->viewport()->width() / 3, grid->viewport()->height() / 2);
        log(QStringLiteral("  click the empty list %1").arg(name));
        click(grid->viewport(), at, Qt::LeftButton, twice);
        return true;
    }
    const int row = lastRow ? rows - 1 : dice_.below(rows);
    QList<int> columns, numbers;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid->isColumnHidden(c) || grid->columnWidth(c) < 4)
            continue;
        columns.append(c);
        const QModelIndex cell = model->index(row, c);
        if ((model->flags(cell) & Qt::ItemIsEditable) &&
            (cell.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight))
            numbers.append(c);
    }
    if (columns.isEmpty())
        return false;
    const int column = number && !numbers.isEmpty() ? dice_.pick(numbers) : dice_.pick(columns);
    const QModelIndex cell = model->index(row, column);
    grid->scrollTo(cell);
    const QRect r = grid->visualRect(cell);
    if (r.isEmpty())
        return false;
    log(QStringLiteral("  %1 %2 row %3 of %4, column \"%5\"")
            .arg(twice ? QStringLiteral("double-click") : QStringLiteral("click"), name)
            .arg(row + 1)
            .arg(rows)
            .arg(model->headerData(column, Qt::Horizontal).toString()));
    click(grid->viewport(), r.center(), Qt::LeftButton, twice);
    return true;
}

void Walk::keyInMain(int code, Qt::KeyboardModifiers modifiers, const QString& text)
{
    if (QWidget* main = scene_.mainWindow())
        key(main, code, modifiers, text);
}

void Walk::menuByKeys()
{
    // A menu of the menu bar by its Alt key, an item chosen by Down and Enter (or the menu left
    // with Escape, the Enter then going where the focus is).
    static const QList<QPair<QChar, int>> menus = {{QLatin1Char('E'), 30}, {QLatin1Char('I'), 30},
                                                   {QLatin1Char('F'), 10}, {QLatin1Char('S'), 10},
                                                   {QLatin1Char('R'), 10}, {QLatin1Char('H'), 10}};
    QList<int> weights;
    for (const auto& m : menus)
        weights.append(m.second);
    const QChar letter = menus[dice_.weighted(weights)].first;
    const int downs = dice_.below(7);
    const bool escape = dice_.percent(15);
    log(QStringLiteral("  keys Alt+%1, Down x%2, %3").arg(letter).arg(downs).arg(escape ? "Escape, Enter" : "Enter"));
    keyInMain(Qt::Key_A + (letter.unicode() - 'A'), Qt::AltModifier);
    for (int i = 0; i < downs; ++i)
        keyInMain(Qt::Key_Down);
    if (escape) {
        keyInMain(Qt::Key_Escape);
        keyInMain(Qt::Key_Escape);
    }
    keyInMain(Qt::Key_Return);
}

void Walk::showArea(const QString& area)
{
    QWidget* main = scene_.mainWindow();
    if (!main)
        return;
    switch (dice_.weighted({40, 60})) {
    case 0:
        if (QToolButton* b = toolButtonIn(main, area)) {
            log(QStringLiteral("  press the tool button %1").arg(area));
            click(b, b->rect().center(), Qt::LeftButton);
            return;
        }
        [[fallthrough]];
    default: {
        // The View menu by its keys: Alt+I, then Down to the area's command.
        const int downs = static_cast<int>(viewMenuAreas.indexOf(area));
        log(QStringLiteral("  keys Alt+I, Down x%1, Enter (View > %2)").arg(downs).arg(area));
        keyInMain(Qt::Key_I, Qt::AltModifier);
        for (int i = 0; i < downs; ++i)
            keyInMain(Qt::Key_Down);
        keyInMain(Qt::Key_Return);
        return;
    }
    }
}

void Walk::saveEdits()
{
    QWidget* main = scene_.mainWindow();
    if (!main)
        return;
    if (dice_.percent(50)) {
        if (QToolButton* b = toolButtonIn(main, QStringLiteral("Save Edits"))) {
            log(QStringLiteral("  press the tool button Save Edits"));
            click(b, b->rect().center(), Qt::LeftButton);
            return;
        }
    }
    // The tool button's key.
    log(QStringLiteral("  key Alt+V (Save Edits)"));
    keyInMain(Qt::Key_V, Qt::AltModifier);
}

}  // namespace quarvo::walk
