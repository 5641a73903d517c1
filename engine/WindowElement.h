#pragma once
// Another application's window as the engine reads it through
// Accessibility: its frame, whether its size can be set, the window an
// element belongs to, whether it is gone, its drawer. Every read goes
// through KDApiAccess::valueOfExistingAttribute_ofUIElement, so a window
// is never asked for an attribute it does not list; an empty element
// answers nothing and sends no request.

#include "platform/accessibility/Element.h"
#include "platform/foundation/Geometry.h"

#include <optional>
#include <string>
#include <string_view>

class WindowElement {
public:
    WindowElement() = default;
    WindowElement(std::optional<ax::Element> element); // NOLINT: an element is a window element

    const std::optional<ax::Element>& element() const { return element_; }
    explicit operator bool() const { return element_.has_value(); }

    // AXSize and AXPosition; none when the window does not have them.
    std::optional<ns::Size> size() const;
    std::optional<ns::Point> position() const;
    // Both, or none when either is missing.
    std::optional<ns::Rect> frame() const;
    bool sizeSettable() const;
    std::optional<std::string> title() const;
    std::optional<std::string> role() const;
    bool isFullScreen() const;

    // The window an element lies in (its AXWindow); none when it has none.
    std::optional<ax::Element> owningWindow() const;
    // The element itself when it is a window, else the window it lies in.
    std::optional<ax::Element> windowOrOwner() const;

    // A window that closed answers every request with an invalid-element
    // error; a delayed step then leaves it alone.
    bool isGone() const;

    // The first drawer among the window's children, as a whole width:
    // positive when it opens to the right of the window's x, negative when
    // to the left, 0 without one. The window's x, when the caller has read
    // it already, saves asking again.
    int drawerWidth(std::optional<double> windowX = std::nullopt) const;

    void setMessagingTimeout(float seconds) const;

    // A value of another element read the same way.
    static std::optional<ax::Element> elementAttribute(std::string_view attribute,
                                                       const std::optional<ax::Element>& of);

private:
    std::optional<ax::Element> element_;
};
