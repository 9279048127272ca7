#include "Walk.h"

#include "Input.h"
#include "Watchdog.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <cstdio>

#include <unistd.h>

namespace quarvo::walk {

namespace {

// A box with one of these captions means the walk found a fault: an exception that no window
// caught reached the application's handler.
const QStringList failingCaptions = {QStringLiteral("Unknown Error")};

}  // namespace

Walk::Walk(const WalkOptions& options, Watchdog& watchdog) : options_(options), watchdog_(watchdog), dice_(options.seed)
{
}

void Walk::begin()
{
    QTimer::singleShot(0, this, [this] { tick(); });
}

void Walk::log(const QString& line)
{
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    [[maybe_unused]] const auto written = ::write(2, bytes.constData(), static_cast<size_t>(bytes.size()));
}

void Walk::announce(const QString& what)
{
    const QString line = QStringLiteral("step %1: %2").arg(step_).arg(what);
    watchdog_.turned(line.toLocal8Bit());
    log(line);
}

void Walk::fail(const QString& why)
{
    log(QStringLiteral("WALK FAILED at step %1: %2").arg(step_).arg(why));
    std::fflush(nullptr);
    _exit(3);
}

void Walk::tick()
{
    // The next step is due whichever event loop runs then: a box this step opens included.
    QTimer::singleShot(options_.stepMilliseconds, this, [this] { tick(); });
    // The step sees the windows as the program left them: its queued work and layouts done.
    QCoreApplication::sendPostedEvents();
    noteWindows();
    // A window just shown is used once the window system has shown it at its size.
    if (!settled() && waited_++ < 400)
        return;
    waited_ = 0;
    // What the program holds back while a box or a pop-up is up it does once that is gone,
    // looking again every 50 ms: after one went away the walk waits a little longer, so that
    // the next step meets the same program in every run of a seed.
    if (boxGone()) {
        afterBox_.start();
        return;
    }
    if (afterBox_.isValid()) {
        if (afterBox_.elapsed() < 60)
            return;
        afterBox_.invalidate();
    }
    // A paced walk rests after some steps, as a hand does: whatever the program does once an
    // event is over (a refusal told, a box shown, a list read again) happens meanwhile.
    if (pause_.isValid()) {
        if (pause_.elapsed() < pauseMs_)
            return;
        pause_.invalidate();
    }
    if (done()) {
        finish();
        return;
    }
    // The program may let events through while it works on a step (a report being laid out
    // pumps them): the walk waits for it to finish, so that a seed replays step for step.
    // An impatient walk acts at once on some steps, on the work still under way; whether the
    // program is still at work then depends on time, so such a walk may not replay exactly.
    const int level = QThread::currentThread()->loopLevel();
    if (!actionLevels_.isEmpty() && actionLevels_.last() == level) {
        if (!Dice(options_.seed * 7919u + static_cast<quint64>(step_)).percent(options_.impatientPercent))
            return;
        log(QStringLiteral("busy: the next step does not wait for the program to finish step %1").arg(step_));
    }
    // The window the next step works in has the focus, whether or not the window system has
    // said so yet: a box is active as soon as it shows, as is the window the walk turned to.
    if (!QApplication::activePopupWidget()) {
        QWidget* modal = QApplication::activeModalWidget();
        if (QWidget* wanted = modal ? modal : workWindow(); wanted && QApplication::activeWindow() != wanted) {
            log(QStringLiteral("activate %1").arg(describe(wanted)));
            activate(wanted);
        }
    }
    if (!QApplication::activePopupWidget() && !QApplication::activeModalWidget() && !workWindow()) {
        // Between two runs of the program, for a moment; a program that keeps running with no
        // window left can never be ended by its user.
        if (!windowless_.isValid())
            windowless_.start();
        else if (windowless_.elapsed() > 10000)
            fail(QStringLiteral("the program has shown no window for 10 s but has not ended"));
        return;
    }
    windowless_.invalidate();
    ++step_;
    // Each step throws its own dice, so that a step that went otherwise in a replay (a report
    // laid out a moment later) leaves the later steps' choices as they were.
    dice_ = Dice(options_.seed * 1000003u + static_cast<quint64>(step_));
    actionLevels_.append(level);
    if (!plan_.isEmpty() && !goOnWithPlan())
        plan_.clear();
    if (!plan_.isEmpty())
        plan_.takeFirst()();
    else if (QWidget* popup = QApplication::activePopupWidget())
        inPopup(popup);
    else if (QWidget* modal = QApplication::activeModalWidget())
        inModal(modal);
    else
        inWindow();
    actionLevels_.removeLast();
    if (options_.paced)
        afterStep();
}

bool Walk::boxGone()
{
    QList<QPointer<QWidget>> up;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->isModal() || w->windowType() == Qt::Popup))
            up.append(w);
    bool gone = false;
    for (const QPointer<QWidget>& w : std::as_const(boxesUp_))
        gone = gone || !up.contains(w);
    boxesUp_ = up;
    return gone;
}

bool Walk::settled() const
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowHandle() && !w->windowHandle()->isExposed())
            return false;
    return true;
}

void Walk::noteWindows()
{
    QStringList gone;
    const QList<QWidget*> fresh = scene_.look(&gone);
    for (const QString& name : gone)
        log(QStringLiteral("window gone: %1").arg(name));
    for (QWidget* w : fresh) {
        const QString name = describe(w);
        windowsSeen_[name] += 1;
        log(QStringLiteral("window: %1").arg(name));
        countCommandRuns(w);
        if (!w->isModal())
            current_ = w;  // a new window has the user's attention
    }
    boxesNoted_.removeAll(nullptr);
    if (QWidget* modal = QApplication::activeModalWidget(); modal && !boxesNoted_.contains(modal)) {
        boxesNoted_.append(modal);
        const QString caption = modal->windowTitle();
        boxesSeen_[caption] += 1;
        log(QStringLiteral("box: %1: %2").arg(describe(modal), textsOf(modal)));
        if (failingCaptions.contains(caption))
            fail(QStringLiteral("the box \"%1\" says: %2").arg(caption, textsOf(modal)));
    }
}

void Walk::countCommandRuns(QWidget* window)
{
    // Where the commands run: the main window's own command (the stand-ins on its bars trigger
    // it), the items of the lists' menus, and the schedule wizard when it finishes.
    static const QHash<QString, QString> commands = {{QStringLiteral("acNewBPSale"), QStringLiteral("New By-Product Sale")},
                                                     {QStringLiteral("NewEstimate1"), QStringLiteral("New Estimate")},
                                                     {QStringLiteral("NewProduct1"), QStringLiteral("New Product")}};
    const auto count = [this](const QString& caption) {
        ++commandRuns_[caption];
        log(QStringLiteral("command run: %1").arg(caption));
    };
    for (QAction* action : window->findChildren<QAction*>()) {
        const QString caption = commands.value(action->objectName());
        if (!caption.isEmpty() && (action->parent() == window || action->objectName() != QLatin1String("acNewBPSale")))
            connect(action, &QAction::triggered, this, [count, caption] { count(caption); });
    }
    if (window->inherits("quarvo::production::TdlgSchedWiz"))
        connect(static_cast<QDialog*>(window), &QDialog::accepted, this, [count] { count(QStringLiteral("New Schedule")); });
}

QWidget* Walk::workWindow()
{
    const QList<QWidget*> shown = scene_.windows();
    if (shown.isEmpty())
        return nullptr;
    if (!current_ || !shown.contains(current_))
        current_ = shown.last();
    return current_;
}

void Walk::activate(QWidget* window)
{
    if (!window || QApplication::activeWindow() == window)
        return;
    window->raise();
    window->activateWindow();
    // At once, as the window system would report it a moment later.
    QApplication::setActiveWindow(window);
}

void Walk::finish()
{
    // The walk is over: boxes are answered as a user leaving would ("No" to saving), an edit
    // the program refuses is abandoned, then the main window is closed; whatever still stands
    // in the way after some tries, the program is asked to end.
    ++finishing_;
    if (finishing_ > 60) {
        announce(QStringLiteral("end: the program is asked to end"));
        QCoreApplication::exit(0);
        return;
    }
    if (QWidget* popup = QApplication::activePopupWidget()) {
        announce(QStringLiteral("end: close the pop-up"));
        popup->close();
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        for (QWidget* b : buttons(modal)) {
            const QString text = static_cast<QAbstractButton*>(b)->text().remove(QLatin1Char('&'));
            if (text == QStringLiteral("No") || (finishing_ > 20 && (text == QStringLiteral("Cancel") || text == QStringLiteral("OK")))) {
                announce(QStringLiteral("end: press %1").arg(describe(b)));
                click(b, b->rect().center(), Qt::LeftButton);
                return;
            }
        }
        announce(QStringLiteral("end: close %1").arg(describe(modal)));
        modal->close();
        return;
    }
    QWidget* main = scene_.mainWindow();
    if (!main) {
        announce(QStringLiteral("end: the program is asked to end"));
        QCoreApplication::exit(0);
        return;
    }
    if (finishing_ % 2 == 1) {
        announce(QStringLiteral("end: Escape in %1").arg(describe(main)));
        activate(main);
        key(main, Qt::Key_Escape);
        return;
    }
    announce(QStringLiteral("end: close %1").arg(describe(main)));
    main->close();
}

}  // namespace quarvo::walk
