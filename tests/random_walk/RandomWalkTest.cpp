// Seeded random walks of the whole program: each seed starts the program (tests/walk) in a
// process of its own on an X server of the test's own, logs in with one of the demo roles
// (chosen by the seed), and uses every window at random: clicks, keys, typed text, pastes with
// the middle button and Ctrl+V from a selection that is empty, huge, rich or has no owner, drops,
// menu commands, tool-bar buttons, boxes answered at random, windows closed. A paced walk goes at
// a hand's pace and mostly works in the lists of items (tests/walk/PacedSteps.cpp). A walk fails when
// the program crashes, a sanitizer finds a fault, an exception reaches the application's
// handler or leaves a handler into the widget library's frames, the window thread stops
// turning, or the database the walk leaves holds a row nobody typed (tests/walk/StoredRows.h).
// The failure names the seed and the step and tells how to replay it.
//
// QUARVO_WALK_SEEDS (e.g. "7", "p7" for a paced walk, or "1-40,p1-20,99"), QUARVO_WALK_ACTIONS
// (per seed) and QUARVO_WALK_JOBS (walks at once) run other walks by hand.
#include "XServer.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <csignal>
#include <memory>

#include <sys/prctl.h>

namespace {

using quarvo::test::XServer;

// The walks CI runs (the seed chooses the role): paced ones ("p": at a hand's pace, mostly in
// the lists of items), four in each role, and unpaced ones, eight in each role; six walks at a
// time (a paced walk rests much of its time). The paced seeds are a range that met both a crash
// on Enter in a list of items while a refused value waited and rows nobody typed stored, before
// those were mended.
constexpr const char* kSeeds = "p21-36,1-32";
constexpr int kActions = 300;
constexpr int kPacedActions = 200;
constexpr int kJobs = 6;

struct Seed {
    quint64 number = 0;
    bool paced = false;
    // As QUARVO_WALK_SEEDS names it.
    QString name() const { return (paced ? QStringLiteral("p%1") : QStringLiteral("%1")).arg(number); }
};

struct Plan {
    QList<Seed> seeds;
    int actions = 0;  // 0: each kind of walk its own number
    int jobs = kJobs;
    int actionsOf(const Seed& seed) const { return actions > 0 ? actions : seed.paced ? kPacedActions : kActions; }
};

// "1-32,p1-16,99": seeds and ranges of seeds, "p" marking paced ones.
QList<Seed> parseSeeds(const QString& text)
{
    QList<Seed> seeds;
    for (QString part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        part = part.trimmed();
        const bool paced = part.startsWith(QLatin1Char('p'));
        const QStringList ends = part.mid(paced ? 1 : 0).split(QLatin1Char('-'));
        const quint64 low = ends.first().toULongLong();
        const quint64 high = ends.size() > 1 ? ends.last().toULongLong() : low;
        for (quint64 s = low; s <= high; ++s)
            seeds.append({s, paced});
    }
    return seeds;
}

Plan planned()
{
    Plan plan;
    const QString seeds = qEnvironmentVariable("QUARVO_WALK_SEEDS");
    plan.seeds = parseSeeds(seeds.isEmpty() ? QString::fromLatin1(kSeeds) : seeds);
    if (const int actions = qEnvironmentVariableIntValue("QUARVO_WALK_ACTIONS"); actions > 0)
        plan.actions = actions;
    if (const int jobs = qEnvironmentVariableIntValue("QUARVO_WALK_JOBS"); jobs > 0)
        plan.jobs = jobs;
    return plan;
}

QString walkerProgram()
{
    return QStringLiteral(QUARVO_WALK_PROGRAM);
}

QStringList walkerArguments(const QString& database, const Seed& seed, int actions)
{
    QStringList arguments = {QStringLiteral("--database"), database, QStringLiteral("--seed"),
                             QString::number(seed.number), QStringLiteral("--actions"), QString::number(actions)};
    if (seed.paced)
        arguments << QStringLiteral("--paced");
    return arguments;
}

// One walk in its own process.
struct Walk {
    Seed seed;
    QString logFile;
    std::unique_ptr<QProcess> process;
    QElapsedTimer clock;
};

// The lines of a walk's log worth showing when it failed: the last steps, the program's last
// words, and the crash or sanitizer report.
QString failureDetails(const QString& log)
{
    const QStringList lines = log.split(QLatin1Char('\n'));
    QStringList shown;
    int stepsShown = 0;
    for (qsizetype i = lines.size() - 1; i >= 0 && stepsShown < 12; --i) {
        shown.prepend(QStringLiteral("    ") + lines[i]);
        if (lines[i].startsWith(QLatin1String("step ")))
            ++stepsShown;
        if (shown.size() > 150)
            break;
    }
    QString details = shown.join(QLatin1Char('\n'));
    static const QRegularExpression crashReport(QStringLiteral("crash report: (\\S+)"));
    const QRegularExpressionMatch m = crashReport.match(log);
    if (m.hasMatch()) {
        QFile report(m.captured(1));
        if (report.open(QIODevice::ReadOnly))
            details += QStringLiteral("\n  crash report:\n") + QString::fromLocal8Bit(report.readAll().left(12000));
    }
    return details;
}

QString lastStep(const QString& log)
{
    static const QRegularExpression step(QStringLiteral("^step (\\d+): (.*)$"), QRegularExpression::MultilineOption);
    QString found;
    for (auto it = step.globalMatch(log); it.hasNext();)
        found = it.next().captured(0);
    return found.isEmpty() ? QStringLiteral("(before the first step)") : found;
}

// The application's last resort writes to the log an exception that a handler of the program let
// out into the widget library's frames (their cleanups were skipped on the way): the first such
// line, if any, and the step it came in.
struct Crossing {
    QString line;
    QString step;
};

Crossing firstCrossing(const QString& log)
{
    static const QRegularExpression crossing(QStringLiteral("^.*An exception crossed the widget library's frames.*$"),
                                             QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = crossing.match(log);
    if (!m.hasMatch())
        return {};
    return {m.captured(0), lastStep(log.left(m.capturedStart()))};
}

int stepNumber(const QString& stepLine)
{
    static const QRegularExpression number(QStringLiteral("^step (\\d+)"));
    return number.match(stepLine).captured(1).toInt();
}

// How a walk ended (nothing: cleanly), and the step where it went wrong.
struct Outcome {
    QString what;
    QString at;
};

QString howItEnded(const QProcess& p, const QString& log)
{
    if (log.contains(QLatin1String("WALK HUNG")))
        return QStringLiteral("the window thread hung");
    if (p.exitStatus() == QProcess::CrashExit) {
        static const QRegularExpression signal(QStringLiteral("stopped on (SIG\\w+)"));
        const QRegularExpressionMatch m = signal.match(log);
        return QStringLiteral("crashed (%1)").arg(m.hasMatch() ? m.captured(1) : QStringLiteral("signal"));
    }
    switch (p.exitCode()) {
    case 0: return log.contains(QLatin1String("WALK DONE")) ? QString() : QStringLiteral("ended before its last step");
    case 2: return QStringLiteral("could not start: ") + log.trimmed();
    case 3: {
        // The walk's own finding: at a step, or in the database after the walk.
        static const QRegularExpression failed(QStringLiteral("^WALK FAILED (?:at step \\d+|after the walk): (.*)$"),
                                               QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = failed.match(log);
        return QStringLiteral("saw a fault: %1").arg(m.hasMatch() ? m.captured(1) : QStringLiteral("(no reason written)"));
    }
    default:
        if (log.contains(QLatin1String("Sanitizer")) || log.contains(QLatin1String("runtime error:")))
            return QStringLiteral("a sanitizer found a fault");
        return QStringLiteral("ended with exit code %1").arg(p.exitCode());
    }
}

Outcome outcome(const QProcess& p, const QString& log)
{
    const QString what = howItEnded(p, log);
    const Crossing crossing = firstCrossing(log);
    if (what.isEmpty() && !crossing.line.isEmpty())
        return {QStringLiteral("let an exception out of a handler (%1)").arg(crossing.line.trimmed()), crossing.step};
    if (log.contains(QLatin1String("WALK FAILED after the walk")))
        return {what, QStringLiteral("the end (in the database the walk left; its log tells the steps)")};
    return {what, lastStep(log)};
}

}  // namespace

TEST(RandomWalk, SeededWalksThroughEveryWindowEndCleanly)
{
    const Plan plan = planned();
    ASSERT_FALSE(plan.seeds.isEmpty());
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString database = quarvo::test::templateDatabase(true);

    std::vector<std::unique_ptr<XServer>> displays;
    for (int i = 0; i < plan.jobs && i < plan.seeds.size(); ++i) {
        displays.push_back(std::make_unique<XServer>());
        ASSERT_TRUE(displays.back()->running()) << displays.back()->error().toStdString();
    }

    QList<Seed> waiting = plan.seeds;
    std::vector<std::unique_ptr<Walk>> running(displays.size());
    int actions = 0, starts = 0;
    QSet<QString> windows;
    QStringList failures;
    const auto startWalk = [&](size_t slot) {
        auto walk = std::make_unique<Walk>();
        walk->seed = waiting.takeFirst();
        walk->logFile = scratch.filePath(QStringLiteral("walk-%1.log").arg(walk->seed.name()));
        walk->process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), displays[slot]->display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("TMPDIR"), scratch.path());
        walk->process->setProcessEnvironment(env);
        walk->process->setProcessChannelMode(QProcess::MergedChannels);
        walk->process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        walk->process->setStandardOutputFile(walk->logFile);
        walk->process->start(walkerProgram(), walkerArguments(database, walk->seed, plan.actionsOf(walk->seed)));
        walk->clock.start();
        running[slot] = std::move(walk);
    };
    const auto endWalk = [&](Walk& walk) {
        QFile file(walk.logFile);
        const QString log = file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
        static const QRegularExpression done(QStringLiteral("WALK DONE: (\\d+) actions, (\\d+) starts"));
        static const QRegularExpression role(QStringLiteral("user (\\w+), role (\\w+)"));
        const QRegularExpressionMatch d = done.match(log), r = role.match(log);
        if (d.hasMatch()) {
            actions += d.captured(1).toInt();
            starts += d.captured(2).toInt();
        } else {
            actions += stepNumber(lastStep(log));
        }
        static const QRegularExpression window(QStringLiteral("^window: (.*)$"), QRegularExpression::MultilineOption);
        for (auto it = window.globalMatch(log); it.hasNext();)
            windows.insert(it.next().captured(1));
        const auto [what, at] = outcome(*walk.process, log);
        std::printf("seed %s (%s): %s, %.1f s\n", qPrintable(walk.seed.name()),
                    qPrintable(r.captured(2)), what.isEmpty() ? "clean" : qPrintable(what),
                    static_cast<double>(walk.clock.elapsed()) / 1000.0);
        std::fflush(stdout);
        if (what.isEmpty())
            return;
        const int walked = plan.actionsOf(walk.seed);
        failures << QStringLiteral(
                        "seed %1 (%2) %3 at %4\n"
                        "  replay: QUARVO_WALK_SEEDS=%1 QUARVO_WALK_ACTIONS=%5 %6\n"
                        "  or watch it on a display: DISPLAY=:N QT_QPA_PLATFORM=xcb %7 %8\n"
                        "  the walk's last lines:\n%9")
                        .arg(walk.seed.name(), r.captured(2), what, at)
                        .arg(walked)
                        .arg(QCoreApplication::applicationFilePath(), walkerProgram(),
                             walkerArguments(QStringLiteral("DEMO.fdb"), walk.seed, walked).join(QLatin1Char(' ')),
                             failureDetails(log));
    };

    // A walk that outlives this has hung where the watchdog could not see it.
    constexpr qint64 kWalkLimitMs = 20 * 60 * 1000;
    bool busy = true;
    while (busy) {
        busy = false;
        for (size_t slot = 0; slot < running.size(); ++slot) {
            if (!running[slot] && !waiting.isEmpty())
                startWalk(slot);
            Walk* walk = running[slot].get();
            if (!walk)
                continue;
            busy = true;
            if (walk->process->state() != QProcess::NotRunning && walk->clock.elapsed() > kWalkLimitMs)
                walk->process->kill();
            if (walk->process->waitForFinished(50) || walk->process->state() == QProcess::NotRunning) {
                endWalk(*walk);
                running[slot].reset();
            }
        }
    }
    std::printf("%lld seeds, %d actions, %d program starts, %lld different windows\n",
                static_cast<long long>(plan.seeds.size()), actions, starts, static_cast<long long>(windows.size()));
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QStringLiteral("\n\n")).toStdString();
}
