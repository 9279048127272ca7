#include "core/mainwindow/WindowLists.h"

#include "platform/data/LiveQuery.h"

#include <QObject>

#include <memory>

namespace quarvo::core {

namespace {

struct Follower {
    const QObject* key = nullptr;  // the window, also while it is being destroyed
    QPointer<QWidget> window;
    WindowLists lists;
};

QList<std::shared_ptr<Follower>>& followers()
{
    static QList<std::shared_ptr<Follower>> registered;
    return registered;
}

void reopen(const WindowLists& w)
{
    QList<data::LiveQuery*> opened;
    for (data::LiveQuery* list : w.lists)
        if (!list->isOpen()) {
            list->open();
            opened << list;
        }
    // A lookup opened after its key source settled on a row goes to that row's key.
    for (data::LiveQuery* list : opened)
        list->followLookupKey();
    if (w.readAgain)
        w.readAgain();
}

}  // namespace

void followReconnects(QWidget* window, WindowLists lists)
{
    auto follower = std::make_shared<Follower>();
    follower->key = window;
    follower->window = window;
    follower->lists = std::move(lists);
    followers().append(follower);
    QObject::connect(window, &QObject::destroyed, [key = follower->key] {
        followers().removeIf([key](const std::shared_ptr<Follower>& f) { return f->key == key; });
    });
}

QList<QPointer<QWidget>> reopenWindowLists(const std::function<void(std::exception_ptr)>& failed)
{
    QList<QPointer<QWidget>> unread;
    // A window's reading may open or close windows: the ones registered now are asked.
    const QList<std::shared_ptr<Follower>> asked = followers();
    for (const std::shared_ptr<Follower>& f : asked) {
        if (!f->window)
            continue;
        try {
            reopen(f->lists);
        } catch (...) {
            unread << f->window;
            // Its lists are left closed, details first: none tries again to read at its master's
            // moves.
            for (auto list = f->lists.lists.crbegin(); list != f->lists.lists.crend(); ++list)
                try {
                    (*list)->close();
                } catch (...) {
                }
            if (failed)
                failed(std::current_exception());
        }
    }
    return unread;
}

QString windowShowing(const data::LiveQuery& list)
{
    for (const std::shared_ptr<Follower>& f : followers())
        if (f->window && f->lists.lists.contains(&list))
            return f->window->windowTitle();
    return {};
}

}  // namespace quarvo::core
