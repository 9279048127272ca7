#include "platform/dataui/LeavingRefusal.h"

#include "platform/dataui/TIB_Edit.h"
#include "platform/ui/Application.h"
#include "platform/ui/WhenIdle.h"

#include <QApplication>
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

void LeavingRefusal::tell(std::exception_ptr refusal)
{
    if (ui::Application::inFocusChange())
        tellLater(std::move(refusal));
    else
        tellAndGoBack(std::move(refusal));
}

void LeavingRefusal::tellPending()
{
    if (std::exception_ptr refusal = std::exchange(pending_, nullptr))
        tellAndGoBack(std::move(refusal));
}

void LeavingRefusal::tellAndGoBack(std::exception_ptr refusal)
{
    const QPointer<QWidget> box(&box_);
    // Where the user is when the refusal comes: its message box has the focus while it is up.
    const QPointer<QWidget> focus(QApplication::focusWidget());
    tellNow(std::move(refusal));
    if (!box || !backToBox_ || ui::Application::inFocusChange())
        return;
    if (focus && focus != box && showsRefusedText(*focus))
        return;
    backToBox_();
}

bool leavesTheBox(const QFocusEvent& event)
{
    return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}

}  // namespace quarvo::dataui
