#include "platform/ui/WhenIdle.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace quarvo::ui {

namespace {
// How long to wait again while a pop-up is open.
constexpr int kPopupPollMs = 50;
}  // namespace

void whenIdle(QObject* context, std::function<void()> work)
{
    QTimer::singleShot(0, context, [context, work = std::move(work)]() mutable {
        if (QApplication::activePopupWidget()) {
            QTimer::singleShot(kPopupPollMs, context, [context, work = std::move(work)]() mutable {
                whenIdle(context, std::move(work));
            });
            return;
        }
        work();
    });
}

}  // namespace quarvo::ui
