// Seeded random walks of the whole program: each seed starts the program (tests/walk) in a
// process of its own on an X server of the test's own, logs in with one of the demo roles
// (chosen by the seed), and uses every window at random: clicks, keys, typed text, pastes with
// the middle button and Ctrl+V from a selection that is empty, huge, rich or has no owner, drops,
// menu commands, tool-bar buttons, boxes answered at random, windows closed. A walk fails when
// the program crashes, a sanitizer finds a fault, an exception reaches the application's
// handler or leaves a handler into the widget library's frames, the window thread stops
// turning, or the database the walk leaves holds a row nobody typed (tests/walk/StoredRows.h).
// The failure names the seed and the step and tells how to replay it.
//
// QUARVO_WALK_SEEDS (e.g. "7" or "1-40,99"), QUARVO_WALK_ACTIONS (per seed) and
// QUARVO_WALK_JOBS (walks at once) run other walks by hand.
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

// The walks CI runs: 16 seeds of 300 steps, four in each role (the seed chooses it), two walks at
// a time: about 40 s in the developer's build and a minute under the sanitizers.
constexpr const char* kSeeds = "1-16";
constexpr int kActions = 300;
constexpr int kJobs = 2;

struct Plan {
    QList<quint64> seeds;
    int actions = kActions;
    int jobs = kJobs;
};

QList<quint64> parseSeeds(const QString& text)
{
    QList<quint64> seeds;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList ends = part.trimmed().split(QLatin1Char('-'));
        const quint64 low = ends.first().toULongLong();
        const quint64 high = ends.size() > 1 ? ends.last().toULongLong() : low;
        for (quint64 s = low; s <= high; ++s)
            seeds.append(s);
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

// One walk in its own process.
struct Walk {
    quint64 seed = 0;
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

    QList<quint64> waiting = plan.seeds;
    std::vector<std::unique_ptr<Walk>> running(displays.size());
    int actions = 0, starts = 0;
    QSet<QString> windows;
    QStringList failures;
    const auto startWalk = [&](size_t slot) {
        auto walk = std::make_unique<Walk>();
        walk->seed = waiting.takeFirst();
        walk->logFile = scratch.filePath(QStringLiteral("walk-%1.log").arg(walk->seed));
        walk->process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), displays[slot]->display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("TMPDIR"), scratch.path());
        walk->process->setProcessEnvironment(env);
        walk->process->setProcessChannelMode(QProcess::MergedChannels);
        walk->process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        walk->process->setStandardOutputFile(walk->logFile);
        walk->process->start(walkerProgram(), {QStringLiteral("--database"), database, QStringLiteral("--seed"),
                                               QString::number(walk->seed), QStringLiteral("--actions"),
                                               QString::number(plan.actions)});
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
        std::printf("seed %llu (%s): %s, %.1f s\n", static_cast<unsigned long long>(walk.seed),
                    qPrintable(r.captured(2)), what.isEmpty() ? "clean" : qPrintable(what),
                    static_cast<double>(walk.clock.elapsed()) / 1000.0);
        std::fflush(stdout);
        if (what.isEmpty())
            return;
        failures << QStringLiteral(
                        "seed %1 (%2) %3 at %4\n"
                        "  replay: QUARVO_WALK_SEEDS=%1 QUARVO_WALK_ACTIONS=%5 %6\n"
                        "  or watch it on a display: DISPLAY=:N QT_QPA_PLATFORM=xcb %7 --database DEMO.fdb --seed %1 "
                        "--actions %5\n"
                        "  the walk's last lines:\n%8")
                        .arg(walk.seed)
                        .arg(r.captured(2), what, at)
                        .arg(plan.actions)
                        .arg(QCoreApplication::applicationFilePath(), walkerProgram(), failureDetails(log));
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
