// The program under a seeded random walk: the program's own start (login, main window, event
// loop), driven by a walk of clicks, keys, typed text, pastes, drops, menu commands and closed
// windows, in a sandbox of its own. Run by tests/random_walk; run by hand to replay a seed:
//   quarvo_walk --database demo.fdb --seed 7 [--actions 300] [--role DESKTOPUSER] [--hang-seconds 60]
//               [--impatient PERCENT] [--paced]
// (an X display is needed: the walk pastes from the X selection). Exit status: 0 the walk ended
// cleanly, 2 it could not start, 3 the walk saw a fault (an exception reached the application's
// handler, or the database holds rows nobody typed: StoredRows), 4 the window thread hung; a
// crash or a sanitizer finding ends it as they do.
#include "Sandbox.h"
#include "StoredRows.h"
#include "Walk.h"
#include "Watchdog.h"

#include "core/datamodule/startup/Program.h"
#include "core/globals/ProcessValues.h"
#include "core/settings/Settings.h"
#include "workspace/ProgramStart.h"
#include "workspace/ProgramWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

#include <cstdio>

using namespace quarvo;

namespace {

struct Arguments {
    walk::WalkOptions walk;
    QString database;
    int hangSeconds = 60;
    QString error;
};

// The demo accounts, one per role; the seed chooses one when no role is given.
const QList<QPair<QString, QString>> accounts = {{QStringLiteral("ADMIN"), QStringLiteral("DBADMIN")},
                                                 {QStringLiteral("DESK"), QStringLiteral("DESKTOPUSER")},
                                                 {QStringLiteral("ENQ"), QStringLiteral("ENQUIRER")},
                                                 {QStringLiteral("ACC"), QStringLiteral("ACCOUNTS")}};

Arguments parse(int argc, char** argv)
{
    Arguments a;
    QString role;
    for (int i = 1; i < argc; ++i) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        if (name == QLatin1String("--paced")) {
            a.walk.paced = true;
            continue;
        }
        const QString value = i + 1 < argc ? QString::fromLocal8Bit(argv[i + 1]) : QString();
        bool ok = true;
        if (name == QLatin1String("--seed"))
            a.walk.seed = value.toULongLong(&ok);
        else if (name == QLatin1String("--actions"))
            a.walk.actions = value.toInt(&ok);
        else if (name == QLatin1String("--role"))
            role = value;
        else if (name == QLatin1String("--database"))
            a.database = value;
        else if (name == QLatin1String("--hang-seconds"))
            a.hangSeconds = value.toInt(&ok);
        else if (name == QLatin1String("--impatient"))
            a.walk.impatientPercent = value.toInt(&ok);
        else if (name == QLatin1String("--step-ms"))
            a.walk.stepMilliseconds = value.toInt(&ok);
        else
            ok = false;
        if (!ok || value.isEmpty()) {
            a.error = QStringLiteral("unknown or incomplete option %1").arg(name);
            return a;
        }
        ++i;
    }
    if (a.database.isEmpty())
        a.error = QStringLiteral("--database names the demo database the walk starts from (a copy is used)");
    const auto account = role.isEmpty() ? accounts[static_cast<int>(a.walk.seed % accounts.size())]
                                        : QPair<QString, QString>{};
    a.walk.role = role.isEmpty() ? account.second : role;
    a.walk.user = account.first;
    for (const auto& [user, accountRole] : accounts)
        if (accountRole == a.walk.role)
            a.walk.user = user;
    if (a.walk.user.isEmpty())
        a.error = QStringLiteral("no demo account has the role %1").arg(a.walk.role);
    return a;
}

// Stands in for the desktop's browser and mail program: the address is only written down.
class Desktop : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl& url) { walk::Walk::log(QStringLiteral("hand-off: open %1").arg(url.toString())); }
};

void logQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    static const char* names[] = {"debug", "warning", "critical", "fatal", "info"};
    walk::Walk::log(QStringLiteral("qt %1: %2").arg(QLatin1String(names[type]), message));
    if (type == QtFatalMsg)
        std::abort();
}

QString tally(const QHash<QString, int>& counts)
{
    QStringList parts;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        parts << QStringLiteral("%1 x%2").arg(it.key()).arg(it.value());
    parts.sort();
    return parts.join(QStringLiteral("; "));
}

// The walk in the started program: the program is started again whenever the walk ends it, until
// every step is taken; then its database is read for rows nobody typed.
int walkProgram(const Arguments& args, const walk::Sandbox& sandbox)
{
    qInstallMessageHandler(logQtMessage);
    Desktop desktop;
    static const char* schemes[] = {"http", "https", "mailto", "file"};
    for (const char* scheme : schemes)
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &desktop, "open");
    const walk::StoredRows stored(sandbox.database());

    walk::Walk::log(QStringLiteral("walk: seed %1, %2 actions, user %3, role %4%5")
                        .arg(args.walk.seed)
                        .arg(args.walk.actions)
                        .arg(args.walk.user, args.walk.role,
                             args.walk.paced ? QStringLiteral(", paced") : QString()));
    walk::Watchdog watchdog(args.hangSeconds);
    walk::Walk walk(args.walk, watchdog);
    walk.begin();
    int starts = 0;
    // The program ends when the walk closes its main window or exits it; the user starts it again.
    while (!walk.done() && starts < 40) {
        if (starts > 0) {
            core::resetSettingsToDefaults();
            core::resetProcessValues();
        }
        // The tool-bar layout goes to the sandbox, not beside the program, where every walk
        // would find the last one's.
        core::SessionDir = sandbox.home() + QLatin1Char('/');
        ++starts;
        walk::Walk::log(QStringLiteral("start %1 of the program").arg(starts));
        core::runProgram(workspace::programMainWindow());
    }
    for (const char* scheme : schemes)
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    for (const QString& line : sandbox.handOffs())
        walk::Walk::log(QStringLiteral("hand-off: %1").arg(line));
    walk::Walk::log(QStringLiteral("WALK DONE: %1 actions, %2 starts").arg(walk.step()).arg(starts));
    walk::Walk::log(QStringLiteral("windows: %1").arg(tally(walk.windowsSeen())));
    walk::Walk::log(QStringLiteral("boxes: %1").arg(tally(walk.boxesSeen())));
    walk::Walk::log(QStringLiteral("commands that store blank rows on purpose: %1").arg(tally(walk.commandRuns())));
    const QStringList faults = stored.faults(walk.commandRuns());
    for (const QString& fault : faults)
        walk::Walk::log(QStringLiteral("WALK FAILED after the walk: %1").arg(fault));
    return faults.isEmpty() ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv)
{
    Arguments args = parse(argc, argv);
    if (!args.error.isEmpty()) {
        std::fprintf(stderr, "quarvo_walk: %s\n", qPrintable(args.error));
        return 2;
    }
    walk::Sandbox sandbox(args.database);
    if (!sandbox.valid()) {
        std::fprintf(stderr, "quarvo_walk: %s\n", qPrintable(sandbox.error()));
        return 2;
    }
    args.walk.files = sandbox.files();
    // The program's own start; the walk's options are not the program's.
    int programArgc = 1;
    char* programArgv[] = {argv[0], nullptr};
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    return workspace::startProgram(programArgc, programArgv, QStringLiteral("Quarvo (random walk)"),
                                   [&] { return walkProgram(args, sandbox); });
}

#include "main.moc"
