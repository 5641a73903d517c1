#pragma once
// The engine's Accessibility helpers. Attributes are read only through
// valueOfExistingAttribute_ofUIElement, which asks for a value only when the
// element lists the attribute, so an application is never asked for what it
// does not have. Points are in global coordinates (y down).

#include "platform/accessibility/Accessibility.h"
#include "platform/foundation/Geometry.h"

#include <optional>
#include <string>
#include <string_view>

class KDApiAccess {
public:
    KDApiAccess() = delete;

    // The pointer, from a freshly made event.
    static ns::Point mousePosition();
    // The element at a point (single precision), none when the look-up fails.
    static std::optional<ax::Element> elementAtPosition_forSystemWide(ns::Point position,
                                                                     const ax::Element& systemWide);
    static std::optional<ax::Value> valueOfExistingAttribute_ofUIElement(
        std::string_view attribute, const std::optional<ax::Element>& element);
    // Any error answers false.
    static bool accessibilityAttribute_isSettableForElement(std::string_view attribute,
                                                           const std::optional<ax::Element>& element);

    // AXPosition and AXSize; what is missing or of another type stays zero.
    static ns::Rect frameForAXUIElement(const std::optional<ax::Element>& element);
    // An element's title, an empty text for other values.
    static std::string descriptionOfValue_beingVerbose(const std::optional<ax::Value>& value, bool verbose);
};
