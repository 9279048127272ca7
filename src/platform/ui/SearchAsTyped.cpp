#include "platform/ui/SearchAsTyped.h"

#include "platform/ui/GuardedSlot.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QWidget>

namespace quarvo::ui {

SearchAsTyped::SearchAsTyped(QLineEdit* box, std::function<void(const QString&)> search, const QList<QWidget*>& shows)
    : QObject(box), search_(std::move(search))
{
    for (QWidget* w : shows)
        shows_ << w;
    start_.setSingleShot(true);
    start_.setInterval(0);
    connect(&start_, &QTimer::timeout, this, guarded([this] { run(); }));
    connect(box, &QLineEdit::textEdited, this, [this](const QString& text) { typed(text); });
}

void SearchAsTyped::typed(const QString& text)
{
    wanted_ = text;
    pending_ = true;
    // A search running now takes this key once it is done; otherwise one starts from the event
    // loop, after the keys already waiting there.
    if (!running_)
        start_.start();
}

void SearchAsTyped::run()
{
    if (running_)
        return;
    running_ = true;
    QList<QPointer<QWidget>> held;
    for (const QPointer<QWidget>& w : shows_)
        if (w && w->updatesEnabled()) {
            w->setUpdatesEnabled(false);
            held << w;
        }
    const auto done = qScopeGuard([&] {
        for (const QPointer<QWidget>& w : held)
            if (w)
                w->setUpdatesEnabled(true);
        running_ = false;
    });
    for (;;) {
        // The keys that came meanwhile are taken first: the last of them says what to search.
        QCoreApplication::processEvents();
        if (!pending_)
            return;
        pending_ = false;
        search_(wanted_);
    }
}

}  // namespace quarvo::ui
