#pragma once

#include "Dice.h"
#include "Scene.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

namespace quarvo::walk {

class Watchdog;

struct WalkOptions {
    quint64 seed = 1;
    int actions = 300;
    QString user;  // as the login dialog takes it, without the "01"
    QString role;
    int stepMilliseconds = 5;
    // Of the steps that come while the program is still at work on the last one (and lets
    // events through), the share that does not wait for it.
    int impatientPercent = 0;
    // At a hand's pace: a pause of 80-400 ms after a quarter of the steps, most steps in the
    // lists of items and their master lists, and keys typed ahead while a refused value is still
    // to be told (PacedSteps.cpp).
    bool paced = false;
    QString files;  // the folder the file dialogs choose in
};

// A seeded random walk through the running program: a timer takes one step at a time in
// whichever event loop runs then, so a box that a step opens runs its own loop and a later step
// answers it, as a user's hand would. Each step is written to standard error before it is done,
// so that a crash names its seed and step. The login dialog is always answered with the walk's
// user and role; every other window is used at random.
class Walk : public QObject {
public:
    Walk(const WalkOptions& options, Watchdog& watchdog);

    // Takes the first step as soon as an event loop runs.
    void begin();
    // All steps taken and the program asked to end.
    bool done() const { return step_ >= options_.actions; }
    int step() const { return step_; }
    // What the walk saw, for its summary.
    const QHash<QString, int>& windowsSeen() const { return windowsSeen_; }
    const QHash<QString, int>& boxesSeen() const { return boxesSeen_; }
    // How often each command that stores blank rows on purpose ran (StoredRows), by caption.
    const QHash<QString, int>& commandRuns() const { return commandRuns_; }
    // Writes a line of the walk's log (also the program's own messages).
    static void log(const QString& line);

private:
    void tick();
    void noteWindows();
    void countCommandRuns(QWidget* window);
    // Every shown window is on the screen.
    bool settled() const;
    // Whether a box or a pop-up shown at the last look has gone since.
    bool boxGone();
    // Writes what the step does and tells the watchdog, before it is done.
    void announce(const QString& what);
    [[noreturn]] void fail(const QString& why);

    // The steps in each situation.
    void login(QWidget* dialog);
    void inPopup(QWidget* popup);
    void inModal(QWidget* modal);
    void inFileDialog(QWidget* dialog);
    void inWindow();
    // The steps of a paced walk (PacedSteps.cpp); false leaves the step to the ordinary ones.
    bool pacedStep(QWidget* window);
    bool pacedBoxStep(QWidget* box);
    void afterStep();
    bool goOnWithPlan();
    // What a hand goes on with after leaving a cell, at once or as a later step.
    enum class Then { Enter, DownEnter, Escape, MenuKeys, Area, Save, Nothing };
    Then pickThen();
    void goOn(Then then);
    // Hand actions of the paced steps: each writes what it did to the log.
    bool clickCell(const QString& grid, bool lastRow, bool number, bool twice = false);
    void keyInMain(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {});
    void menuByKeys();
    void showArea(const QString& area);
    void saveEdits();
    // A step planned by this one, taken as a later step of its own (see goOnWithPlan).
    void plan(const QString& what, std::function<void()> act);
    // Steps that work in any window.
    void anyStep(QWidget* window, const QList<int>& weights);
    void clickSomewhere(QWidget* window, Qt::MouseButton button, bool twice);
    void pressKey(QWidget* window);
    void typeText(QWidget* window);
    void paste(QWidget* window);
    void fillClipboard();
    void dropSomething(QWidget* window);
    void clickButton(QWidget* window);
    void closeWindow(QWidget* window);
    void menuCommand();
    void toolButton();
    void switchWindow();
    void finish();

    QWidget* workWindow();
    void activate(QWidget* window);

    WalkOptions options_;
    Watchdog& watchdog_;
    Dice dice_;
    Scene scene_;
    int step_ = 0;
    int finishing_ = 0;
    int waited_ = 0;
    bool refused_ = false;
    QElapsedTimer windowless_;
    QPointer<QWidget> current_;
    QList<QPointer<QWidget>> boxesNoted_;
    QList<std::function<void()>> plan_;
    QList<QPointer<QWidget>> boxesUp_;
    QElapsedTimer afterBox_;
    QElapsedTimer pause_;
    int pauseMs_ = 0;
    // The event-loop level of each step still under way, innermost last.
    QList<int> actionLevels_;
    QHash<QString, int> windowsSeen_, boxesSeen_, commandRuns_;
};

}  // namespace quarvo::walk
