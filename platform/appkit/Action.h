#pragma once
// What a control, a menu item or a status item sends when it is used: a
// selector name with the call that performs it, so that the sender can
// tell what it does as well as do it.

#include <functional>
#include <string>

namespace ns {

template <class Sender>
struct Action {
    std::string selector; // "changedBorderWidth:", "menuClick:"
    std::function<void(Sender& sender)> perform;
    explicit operator bool() const { return static_cast<bool>(perform); }
};

} // namespace ns
