#pragma once

#include "platform/data/ServerCall.h"

#include <QElapsedTimer>
#include <QThread>

namespace quarvo::test {

// Stands in for the window's waiting state: notes that it was shown and after how long (the
// first time), presses Cancel at once when told to, and returns when the wait is over (or after
// 30 s, which the test then sees as too long).
class ScriptedWait : public data::ServerWaitHandler {
public:
    explicit ScriptedWait(bool pressCancel) : pressCancel_(pressCancel) {}
    void waitForServer(data::ServerWait& wait) override
    {
        if (++shown == 1)
            shownAfter = wait.elapsed();
        if (pressCancel_)
            wait.cancel();
        QElapsedTimer limit;
        limit.start();
        while (!wait.finished() && limit.elapsed() < 30000)
            QThread::msleep(20);
    }
    int shown = 0;
    qint64 shownAfter = 0;

private:
    bool pressCancel_;
};

}  // namespace quarvo::test
