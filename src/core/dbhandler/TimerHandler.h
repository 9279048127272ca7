#pragma once

#include "platform/data/UiHandler.h"

#include <QTimer>

namespace quarvo::dbhandler {

// A session timer on a toolkit timer.
class TIB_TimerHandler_VCL : public data::SessionTimer {
public:
    TIB_TimerHandler_VCL();
    // Stops the timer before it goes.
    ~TIB_TimerHandler_VCL() override;

    bool enabled() const override { return FTimer.isActive(); }
    void setEnabled(bool on) override;
    int interval() const override { return FTimer.interval(); }
    void setInterval(int milliseconds) override;
    void setOnTimer(std::function<void()> onTimer) override { onTimer_ = std::move(onTimer); }

private:
    QTimer FTimer;
    std::function<void()> onTimer_;
};

}  // namespace quarvo::dbhandler
