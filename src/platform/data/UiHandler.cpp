/*
 * Holds the process-wide handler pointer and a silent default that is created on first use.
 * uiHandler() returns the installed handler or that default, and setUiHandler swaps the pointer.
 * The default's timers wrap a QTimer.
 */
#include "platform/data/UiHandler.h"

#include <QCoreApplication>
#include <QTimer>

namespace quarvo::data {

namespace {

class QtSessionTimer : public SessionTimer {
public:
    // The lambda reads onTimer_ at each timeout, so a callback set later still runs, and an empty
    // one is skipped.
    QtSessionTimer() { QObject::connect(&timer_, &QTimer::timeout, [this] { if (onTimer_) onTimer_(); }); }
    bool enabled() const override { return timer_.isActive(); }
    void setEnabled(bool on) override { on ? timer_.start() : timer_.stop(); }
    int interval() const override { return timer_.interval(); }
    void setInterval(int ms) override { timer_.setInterval(ms); }
    void setOnTimer(std::function<void()> f) override { onTimer_ = std::move(f); }

private:
    QTimer timer_;
    std::function<void()> onTimer_;
};

// Used when the program installed no handler: no dialogs at all.
class SilentUiHandler : public UiHandler {
public:
    bool login(LoginRequest&) override { return true; }
    UpdateAction handleUpdateError(const UpdateConflict&, UpdateAction proposed) override { return proposed; }
    // Confirmations (0) and warnings (1) answer OK and every other type answers Abort; allowCancel
    // is not consulted.
    int promptUser(const QString&, int type, bool) override { return type == 0 || type == 1 ? kResultOk : kResultAbort; }
    void showMessage(const QString&) override {}
    std::unique_ptr<FetchProgress> makeFetch(LiveQuery*) override { return nullptr; }
    std::unique_ptr<SessionTimer> makeTimer() override { return std::make_unique<QtSessionTimer>(); }
    void processMessages() override
    {
        // Events are pumped only when an application object exists.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
};

SilentUiHandler& silentHandler()
{
    static SilentUiHandler handler;
    return handler;
}

UiHandler* installed = nullptr;

}  // namespace

UiHandler& uiHandler()
{
    return installed ? *installed : silentHandler();
}

UiHandler* setUiHandler(UiHandler* handler)
{
    // The handler is not owned, since nothing here deletes it; returning the old pointer lets a
    // caller restore it, with null standing for the default.
    UiHandler* previous = installed;
    installed = handler;
    return previous;
}

}  // namespace quarvo::data
