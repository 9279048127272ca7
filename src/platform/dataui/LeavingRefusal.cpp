#include "platform/dataui/LeavingRefusal.h"

#include "platform/ui/Application.h"
#include "platform/ui/WhenIdle.h"

#include <QFocusEvent>
#include <QPointer>

#include <utility>

namespace quarvo::dataui {

LeavingRefusal::LeavingRefusal(QWidget& box, std::function<void()> backToBox)
    : box_(box), backToBox_(std::move(backToBox))
{
}

void LeavingRefusal::tellLater(std::exception_ptr refusal)
{
    const bool waiting = static_cast<bool>(pending_);
    pending_ = std::move(refusal);
    told_ = true;
    if (!waiting)
        ui::whenIdle(&box_, [this] { tellPending(); });
}

void LeavingRefusal::tellNow(std::exception_ptr refusal)
{
    pending_ = nullptr;  // told here instead
    told_ = true;
    const QPointer<QWidget> box(&box_);
    telling_ = true;
    ui::Application::handleException(std::move(refusal));
    if (box)
        telling_ = false;
}

void LeavingRefusal::tellPending()
{
    std::exception_ptr refusal = std::exchange(pending_, nullptr);
    if (!refusal)
        return;
    const QPointer<QWidget> box(&box_);
    tellNow(std::move(refusal));
    if (box && backToBox_)
        backToBox_();
}

bool leavesTheBox(const QFocusEvent& event)
{
    return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}

}  // namespace quarvo::dataui
