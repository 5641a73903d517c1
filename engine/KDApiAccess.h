#pragma once
// The engine's Accessibility helpers. Attributes are read only through
// valueOfExistingAttribute_ofUIElement, which asks for a value only when the
// element lists the attribute, so an application is never asked for what it
// does not have. Points are in global coordinates (y down).
//
// Every request is a round trip to another process that may take
// milliseconds, so within one window action (an ActionScope) an element's
// attribute names are asked once, an attribute read once stays known until
// something is set on that element or an action performed, and whether an
// attribute is settable is asked once. Outside a scope every call asks.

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

    // Sets and actions go through here, so that a read after them within
    // an action asks the application again.
    static ax::Error setAttributeValue(const ax::Element& element, std::string_view attribute,
                                       const ax::Value& value);
    static ax::Error performAction(const ax::Element& element, std::string_view action);

    // What one window action has learnt of the elements it asked. Scopes
    // nest; the outermost one forgets when it ends. Work queued for later
    // runs outside it and asks afresh.
    class ActionScope {
    public:
        ActionScope();
        ~ActionScope();
        ActionScope(const ActionScope&) = delete;
        ActionScope& operator=(const ActionScope&) = delete;
    };

    // AXPosition and AXSize; what is missing or of another type stays zero.
    static ns::Rect frameForAXUIElement(const std::optional<ax::Element>& element);
    // An element's title, an empty text for other values.
    static std::string descriptionOfValue_beingVerbose(const std::optional<ax::Value>& value, bool verbose);
};
