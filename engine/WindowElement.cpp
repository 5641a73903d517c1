/*
 * Wraps one optional accessibility element and turns its attributes into typed optional values.
 * The getters fetch through the local helper read and then convert, so a missing attribute and a
 * value that does not convert both come out as nullopt. windowOrOwner and drawerWidth build on
 * role() to tell what kind of element they hold. Nothing is cached: a repeated call asks again and
 * may see a later state of the window.
 */
#include "engine/WindowElement.h"

#include "engine/AXAttributeNames.h"
#include "engine/KDApiAccess.h"
#include "platform/accessibility/Accessibility.h"

namespace {

std::optional<ax::Value> read(std::string_view attribute, const std::optional<ax::Element>& e) {
    return KDApiAccess::valueOfExistingAttribute_ofUIElement(attribute, e);
}

std::optional<std::string> stringOf(std::string_view attribute, const std::optional<ax::Element>& e) {
    const auto v = read(attribute, e);
    return v ? v->asString() : std::nullopt;
}

} // namespace

// A null element is stored as no element, so the other methods need only test the optional.
WindowElement::WindowElement(std::optional<ax::Element> element) : element_(std::move(element)) {
    if (element_ && element_->isNull()) element_.reset();
}

std::optional<ns::Size> WindowElement::size() const {
    const auto v = read(axname::Size, element_);
    return v ? v->asSize() : std::nullopt;
}

std::optional<ns::Point> WindowElement::position() const {
    const auto v = read(axname::Position, element_);
    return v ? v->asPoint() : std::nullopt;
}

std::optional<ns::Rect> WindowElement::frame() const {
    const auto p = position();
    // A missing position spares the request for the size. The two are read one after the other, so
    // a window in motion can give values from slightly different moments.
    if (!p) return std::nullopt;
    const auto s = size();
    if (!s) return std::nullopt;
    return ns::Rect{*p, *s};
}

bool WindowElement::sizeSettable() const {
    return KDApiAccess::accessibilityAttribute_isSettableForElement(axname::Size, element_);
}

std::optional<std::string> WindowElement::title() const { return stringOf(axname::Title, element_); }

std::optional<std::string> WindowElement::role() const { return stringOf(axname::Role, element_); }

bool WindowElement::isFullScreen() const {
    const auto v = read(axname::FullScreen, element_);
    return v && v->asBool().value_or(false);
}

std::optional<ax::Element> WindowElement::elementAttribute(std::string_view attribute,
                                                           const std::optional<ax::Element>& of) {
    const auto v = read(attribute, of);
    auto e = v ? v->asElement() : std::nullopt;
    // Mirrors the constructor: a null element counts as none, so callers need no second test.
    if (e && e->isNull()) return std::nullopt;
    return e;
}

std::optional<ax::Element> WindowElement::owningWindow() const { return elementAttribute(axname::Window, element_); }

std::optional<ax::Element> WindowElement::windowOrOwner() const {
    if (!element_) return std::nullopt;
    // A missing role compares unequal to the window role, so such an element falls through to its
    // owning window.
    if (role() == axname::WindowRole) return element_;
    return owningWindow();
}

bool WindowElement::isGone() const {
    // Other errors do not count as gone, and neither does an empty element: both give false.
    return element_ && ax::copyAttributeNames(*element_).error == ax::Error::invalidUIElement;
}

int WindowElement::drawerWidth(std::optional<double> windowX) const {
    const auto children = read(axname::Children, element_);
    const auto list = children ? children->asElements() : std::nullopt;
    if (!list) return 0;
    for (const ax::Element& child : *list) {
        const WindowElement drawer(child);
        if (drawer.role() != axname::DrawerRole) continue;
        const int width = static_cast<int>(drawer.size().value_or(ns::Size{}).width);
        const double drawerX = drawer.position().value_or(ns::Point{}).x;
        // The window's x is read only once a drawer is found. With the window at x 100, a drawer
        // 200 wide at x 400 gives 200 and one at x -100 gives -200; equal x values count as left.
        // Fractions of the width are cut off, and an unreadable size gives 0.
        if (!windowX) windowX = position().value_or(ns::Point{}).x;
        return drawerX > *windowX ? width : -width;
    }
    return 0;
}

void WindowElement::setMessagingTimeout(float seconds) const {
    if (element_) ax::setMessagingTimeout(*element_, seconds);
}
