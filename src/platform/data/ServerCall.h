#pragma once

#include "platform/data/FbHandle.h"

#include <QString>

#include <functional>

namespace quarvo::data {

class Connection;

// A call to the server that has not come back within the patience (about a second).
class ServerWait {
public:
    virtual ~ServerWait() = default;
    // The call has come back, with its answer or its error.
    virtual bool finished() const = 0;
    // Asks the server to stop the call. When the server does not answer the request (a stalled
    // or dead link), the link is dropped after a few seconds so that the call ends all the same.
    virtual void cancel() = 0;
    virtual bool cancelling() const = 0;
    // Milliseconds since the call began.
    virtual qint64 elapsed() const = 0;
};

// Shows that the program waits for the server and offers to cancel. Called on the thread that
// made the call (the window's thread); returns once wait.finished().
class ServerWaitHandler {
public:
    virtual ~ServerWaitHandler() = default;
    virtual void waitForServer(ServerWait& wait) = 0;
};

// Installs the handler for calls made on the calling thread; null removes it. Without a
// handler every call runs on the thread that makes it and blocks it until the server answers.
// With one, calls made on that thread run on a helper thread while the caller waits: a call
// that takes longer than patienceMs hands the wait to the handler.
void setServerWaitHandler(ServerWaitHandler* handler, int patienceMs = 1000);
ServerWaitHandler* serverWaitHandler();

// Whether calls of the current thread go through the helper thread.
bool serverCallsRouted();
// Whether a routed call is waiting for the server right now (a timer or a repaint that runs
// while the waiting state shows can use this to leave its own database work for later).
bool serverBusy();

// The seconds the link may stay silent before a waiting call is given up as lost: while a call
// waits, the layer checks now and then that the server still answers a new attachment; when
// for this long the call has not come back and the last check got no answer, the call's link
// is dropped and the call ends with a lost-connection error. A check that fails while the
// call is younger than this drops nothing. 0 turns the check off.
void setServerLinkTimeout(int seconds);
int serverLinkTimeout();

// The program is asked to end (a stop signal): from now on a call, whether it waits already or
// starts later, lets the program end within the link check's limit counted from this moment:
// it is cancelled a few seconds before, and its link dropped shortly before the limit when the
// server has not answered. Calls that come back in time are not touched. Later calls keep the
// first moment.
void giveUpServerWaits();
// Waits as usual again (tests).
void resumeServerWaits();

// Runs one call to the server of `connection` (which must stay alive during the call).
void serverCall(Connection& connection, const std::function<void()>& call);

// How a wait for work done with the server on other threads ended.
struct ServerWorkEnd {
    bool userCancelled = false;  // the user cancelled it, and the server was asked to stop the work
    bool dropped = false;        // the link was dropped: the server answered neither the work nor the cancel
    bool linkLost = false;       // ... because the server no longer takes attachments
    qint64 elapsedMs = 0;
};

// Waits on this thread for work other threads do with the server of `connection` (the rows of a
// report, fetched while its pages are laid out) as a call made on this thread waits: on the
// thread of the installed handler, quietly for the patience, then through the handler, with its
// Cancel, the cancel's grace and the link check. `done` tells whether the work has come back (with
// its result or its error); `pause(ms)` blocks at most ms, or until the work may have come back;
// `onCancel` runs when the user cancels (before the server is asked to stop). `stopping`: the
// owner has told the work to stop and waits for it to end; what has not ended within the patience
// is held up by the server, which is asked at once to stop it (on any thread). Without a handler
// for this thread, and not stopping, the wait only pauses until the work is done.
ServerWorkEnd waitForServerWork(Connection& connection, const std::function<bool()>& done,
                                const std::function<void(int ms)>& pause, const std::function<void()>& onCancel = {},
                                bool stopping = false);
// Raises a failure of the work waited for as a call's own failure is raised after its wait: a
// cancel the user asked for as a silent abort, a dropped link as a lost connection that says why.
[[noreturn]] void rethrowServerWorkFailure(const ServerWorkEnd& end, std::exception_ptr error);

// Ends the object `handle` holds with `end`, run as one server call: a close(), free() or
// detach() that gives the object back itself and returns whether it succeeded. A failure, or a
// wait given up, is not reported: the object is released instead, so it is given back once.
template <typename T, typename End>
void endOnServer(Connection& connection, FbRef<T>& handle, End end)
{
    handle.endWith([&](T* object) {
        bool ended = false;
        try {
            serverCall(connection, [&] { ended = end(object); });
        } catch (...) {
            // Not reported: the object is let go below.
        }
        return ended;
    });
}

}  // namespace quarvo::data
