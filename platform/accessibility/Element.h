#pragma once
// An Accessibility element: a cheap handle on something another process
// shows (the system-wide element, an application, a window or a part of a
// window). Copies share one object, as retained references do, so a
// messaging time-out set on one copy holds for all of them; a fresh look-up
// gives a fresh object with the default time-out. Two elements are equal
// when they refer to the same thing.
//
// An element outlives what it refers to: a window that has closed leaves its
// elements answering the invalid-element error.

#include "platform/foundation/ProcessIdentifier.h"
#include "platform/quartz/WindowID.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ax {

using Pid = ns::ProcessIdentifier;

// Item: an element an application shows outside its windows (the Dock's
// list and its items); the part handle says which, as the backend numbered it.
enum class ElementKind { SystemWide, Application, Window, Item };

// Which part of a window an element stands for (a title-bar button, the
// title, the content area, an extra child), as the system behind the
// Accessibility interface numbers them; 0 is the window itself.
using PartHandle = std::uint64_t;
inline constexpr PartHandle kWholeWindow = 0;

// What an element refers to: for a window, a part of it.
struct ElementRef {
    ElementKind kind = ElementKind::SystemWide;
    Pid pid = 0;
    cg::WindowID window = 0;
    PartHandle part = kWholeWindow;
    friend bool operator==(const ElementRef&, const ElementRef&) = default;
};

class Element {
public:
    Element() = default; // the null element
    explicit Element(const ElementRef& ref);

    bool isNull() const { return !state_; }
    explicit operator bool() const { return state_ != nullptr; }
    // Valid only for a non-null element.
    const ElementRef& ref() const { return state_->ref; }

    // Seconds; 0: the time-out of the system-wide element or the system's.
    double messagingTimeout() const { return state_ ? state_->timeout : 0; }
    void storeMessagingTimeout(double seconds) const {
        if (state_) state_->timeout = seconds;
    }

    // "systemWide", "app#412", "window#103", "window#103.closeButton" ...
    std::string description() const;

    friend bool operator==(const Element& a, const Element& b);

private:
    struct State {
        ElementRef ref;
        double timeout = 0;
    };
    std::shared_ptr<State> state_;
};

} // namespace ax

// Elements that refer to the same thing hash alike, as equal references do.
template <>
struct std::hash<ax::Element> {
    std::size_t operator()(const ax::Element& e) const noexcept {
        if (e.isNull()) return 0;
        const ax::ElementRef& r = e.ref();
        std::size_t h = std::hash<int>{}(static_cast<int>(r.kind));
        for (const std::size_t part : {std::hash<ax::Pid>{}(r.pid), std::hash<cg::WindowID>{}(r.window),
                                       std::hash<ax::PartHandle>{}(r.part)})
            h ^= part + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        return h;
    }
};
