#pragma once

#include "platform/ui/Application.h"

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace quarvo::ui {

// Wraps a slot so that an exception it throws never unwinds through Qt's signal code (which
// Qt does not support): the exception is caught inside the slot and handed to the application's
// exception handler, which shows it exactly as an exception escaping an event handler is shown.
//
//   connect(button, &QPushButton::clicked, this, guarded([this] { save(); }));
//   connect(action, &QAction::triggered, this, guarded(this, &TMain::acSaveExecute));
//
// The wrapped slot takes the signal's arguments when it accepts them and none otherwise, as a
// plain connection to it would.
template <typename F>
auto guarded(F slot)
{
    return [slot = std::move(slot)](auto&&... args) mutable {
        try {
            if constexpr (std::is_invocable_v<F&, decltype(args)...>)
                std::invoke(slot, std::forward<decltype(args)>(args)...);
            else
                std::invoke(slot);
        } catch (...) {
            Application::handleException(std::current_exception());
        }
    };
}

template <typename Object, typename Member>
    requires std::is_member_function_pointer_v<Member>
auto guarded(Object* object, Member member)
{
    return guarded([object, member](auto&&... args) {
        if constexpr (std::is_invocable_v<Member, Object*, decltype(args)...>)
            std::invoke(member, object, std::forward<decltype(args)>(args)...);
        else
            std::invoke(member, object);
    });
}

}  // namespace quarvo::ui
