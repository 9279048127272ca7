#pragma once

#include "platform/ui/Application.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace quarvo::ui {

namespace guarded_detail {

template <typename F, typename Args, std::size_t... I>
constexpr bool takesFirst(std::index_sequence<I...>)
{
    return std::is_invocable_v<F&, std::tuple_element_t<I, Args>...>;
}

// Calls the slot with as many of the signal's leading arguments as it takes, as a plain
// connection to it would.
template <std::size_t N, typename F, typename Args>
void callWithLeading(F& slot, Args& args)
{
    if constexpr (takesFirst<F, Args>(std::make_index_sequence<N>{})) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            std::invoke(slot, std::get<I>(args)...);
        }(std::make_index_sequence<N>{});
    } else {
        static_assert(N > 0, "the slot cannot be called with the signal's arguments");
        callWithLeading<N - 1>(slot, args);
    }
}

}  // namespace guarded_detail

// Wraps a slot so that an exception it throws never unwinds through Qt's signal code (which
// Qt does not support): the exception is caught inside the slot and handed to the application's
// exception handler, which shows it exactly as an exception escaping an event handler is shown.
//
//   connect(button, &QPushButton::clicked, this, guarded([this] { save(); }));
//   connect(action, &QAction::triggered, this, guarded(this, &TMain::acSaveExecute));
template <typename F>
auto guarded(F slot)
{
    return [slot = std::move(slot)](auto&&... args) mutable {
        try {
            auto forwarded = std::forward_as_tuple(args...);
            guarded_detail::callWithLeading<sizeof...(args)>(slot, forwarded);
        } catch (...) {
            Application::handleException(std::current_exception());
        }
    };
}

template <typename Object, typename Member>
    requires std::is_member_function_pointer_v<Member>
auto guarded(Object* object, Member member)
{
    return guarded(std::bind_front(member, object));
}

}  // namespace quarvo::ui
