#pragma once

#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace quarvo::test {

// A test of this test program run in a process of its own and ended by a stop signal from
// outside, as a log-out, a shutdown or a closed terminal ends the program. Parent and child
// share a folder: the child writes "ready" there once it waits for the signal in its event loop
// (runUntilStopSignal), and whatever it wants the parent to read.
class StopChild {
public:
    // Starts the test `test` (its full gtest name) of this program with `values` added to its
    // environment; with `hangUpIgnored` it starts with SIGHUP ignored, as under nohup.
    StopChild(const QString& test, const QMap<QString, QString>& values, bool hangUpIgnored = false);
    ~StopChild();
    StopChild(const StopChild&) = delete;
    StopChild& operator=(const StopChild&) = delete;

    bool started() const { return started_; }
    QString folder() const { return dir_.path(); }
    // Waits until the child is ready for the signal; false when it is not within `ms`.
    bool waitReady(int ms = 30000) const;
    void signal(int signal);
    bool waitFinished(int ms) { return process_.waitForFinished(ms); }
    const QProcess& process() const { return process_; }
    // What the child wrote into `name` of the shared folder.
    QByteArray read(const QString& name) const;

private:
    QTemporaryDir dir_;
    QProcess process_;
    bool started_ = false;
};

// The child's side: whether this process runs as a StopChild, and the folder it shares.
bool inStopChild();
QString stopChildFolder();
// Writes `text` into `name` of the shared folder.
void writeForParent(const QString& name, const QByteArray& text);

// Runs the event loop with the stop handlers over the database client's own, as the program
// does, until a stop signal ends it: writes "ready" once `ready` holds (asked now and then, also
// while a box runs its own loop). Returns the signal; 0 when none came within `limitMs`.
int runUntilStopSignal(const std::function<bool()>& ready, int limitMs = 30000);

}  // namespace quarvo::test
