/*
 * Adapts a QTimer to the session-timer interface: enabling starts or stops it, the interval passes
 * straight through, and each timeout, wrapped by ui::guarded, calls the stored callback when one
 * is set.
 */
#include "core/dbhandler/TimerHandler.h"
#include "platform/ui/GuardedSlot.h"

namespace quarvo::dbhandler {

TIB_TimerHandler_VCL::TIB_TimerHandler_VCL()
{
    QObject::connect(&FTimer, &QTimer::timeout, ui::guarded([this] {
        if (onTimer_)
            onTimer_();
    }));
}

TIB_TimerHandler_VCL::~TIB_TimerHandler_VCL()
{
    FTimer.stop();
}

void TIB_TimerHandler_VCL::setEnabled(bool on)
{
    if (on)
        FTimer.start();
    else
        FTimer.stop();
}

void TIB_TimerHandler_VCL::setInterval(int milliseconds)
{
    FTimer.setInterval(milliseconds);
}

}  // namespace quarvo::dbhandler
