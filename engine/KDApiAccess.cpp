/*
 * Reads the pointer, the element under it and the attributes of elements, and turns failed
 * look-ups into an empty, false or zero answer, so callers handle no error codes. The frame and
 * title helpers go through the one attribute reader and inherit its checks.
 */
#include "engine/KDApiAccess.h"

#include "engine/AXAttributeNames.h"
#include "platform/quartz/EventSource.h"

#include <algorithm>

namespace {
constexpr const char* kNoValue = "No value available";
} // namespace

ns::Point KDApiAccess::mousePosition() { return cg::eventLocation(); }

std::optional<ax::Element> KDApiAccess::elementAtPosition_forSystemWide(ns::Point position,
                                                                       const ax::Element& systemWide) {
    const auto found =
        ax::copyElementAtPosition(systemWide, static_cast<float>(position.x), static_cast<float>(position.y));
    // A look-up can succeed and still carry a null element; both cases count as nothing found.
    if (!found.ok() || found.value.isNull()) return std::nullopt;
    return found.value;
}

std::optional<ax::Value> KDApiAccess::valueOfExistingAttribute_ofUIElement(
    std::string_view attribute, const std::optional<ax::Element>& element) {
    if (!element || element->isNull()) return std::nullopt;
    // One read costs two requests to the application. The element may vanish between them, so the
    // second result is checked as well.
    const auto names = ax::copyAttributeNames(*element);
    if (!names.ok()) return std::nullopt;
    if (std::find(names.value.begin(), names.value.end(), attribute) == names.value.end()) return std::nullopt;
    auto value = ax::copyAttributeValue(*element, attribute);
    if (!value.ok()) return std::nullopt;
    return std::move(value.value);
}

bool KDApiAccess::accessibilityAttribute_isSettableForElement(std::string_view attribute,
                                                             const std::optional<ax::Element>& element) {
    if (!element || element->isNull()) return false;
    const auto settable = ax::isAttributeSettable(*element, attribute);
    return settable.ok() && settable.value;
}

// The two halves are read separately, so an element with a position but no size gives its origin
// with a zero size. A caller can't tell that from a real zero.
ns::Rect KDApiAccess::frameForAXUIElement(const std::optional<ax::Element>& element) {
    ns::Rect frame;
    if (auto p = valueOfExistingAttribute_ofUIElement(axname::Position, element))
        frame.origin = p->asPoint().value_or(ns::Point{});
    if (auto s = valueOfExistingAttribute_ofUIElement(axname::Size, element))
        frame.size = s->asSize().value_or(ns::Size{});
    return frame;
}

// No value and an element without a title both give the fixed text; a value that is not an element
// gives an empty string.
std::string KDApiAccess::descriptionOfValue_beingVerbose(const std::optional<ax::Value>& value, bool) {
    if (!value) return kNoValue;
    const auto element = value->asElement();
    if (!element) return {};
    const auto title = valueOfExistingAttribute_ofUIElement(axname::Title, element);
    const auto text = title ? title->asString() : std::nullopt;
    return text ? *text : kNoValue;
}
