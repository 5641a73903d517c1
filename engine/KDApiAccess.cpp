/*
 * Reads, sets and acts on Accessibility elements through one process-wide memory that lives as
 * long as an action scope is open. Reads first check the element's attribute names, then look in
 * the memory, and only then send a request, storing the answer even when it is a failure. Sets and
 * actions drop the remembered values before they go out, while names and settable answers stay
 * until the outermost scope closes. With no scope open the memory is neither read nor filled.
 */
#include "engine/KDApiAccess.h"

#include "engine/AXAttributeNames.h"
#include "platform/quartz/EventSource.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr const char* kNoValue = "No value available";

// What the current action knows of one element. A failed request is kept
// as well: asking again within the action would only wait again.
struct KnownElement {
    // Identifies the element; the fields below start empty and are filled on first demand.
    ax::ElementRef ref;
    std::optional<ax::Result<std::vector<std::string>>> names;
    // No entry means the attribute was not asked yet; an entry holding nullopt means it was asked
    // and gave nothing. The transparent comparator lets a string_view be looked up without
    // building a string.
    std::map<std::string, std::optional<ax::Value>, std::less<>> values;
    std::map<std::string, bool, std::less<>> settable;
};

struct ActionMemory {
    // Open scopes, counted so that they nest: 1, 2, 1, 0 for one scope inside another, and only
    // the 0 clears the elements.
    int depth = 0;
    // An action touches a handful of elements: the system-wide element, an
    // application, a window and its children.
    std::vector<KnownElement> elements;

    KnownElement* find(const ax::Element& e) {
        for (KnownElement& k : elements)
            if (k.ref == e.ref()) return &k;
        return nullptr;
    }
    // Adding an element may move the others in the vector, so a reference from here holds only
    // until a new element is entered or the outermost scope ends.
    KnownElement& entry(const ax::Element& e) {
        if (KnownElement* k = find(e)) return *k;
        elements.push_back({e.ref(), std::nullopt, {}, {}});
        return elements.back();
    }
    // Clears the values of every known element, not just the one being changed.
    void forgetValues() {
        for (KnownElement& k : elements) k.values.clear();
    }
};

ActionMemory& memory() {
    static ActionMemory m;
    return m;
}

bool inAction() { return memory().depth > 0; }

// The result refers either to the remembered names or to the caller's own fresh, which must
// therefore outlive the use of the reference.
const ax::Result<std::vector<std::string>>& namesOf(const ax::Element& element, ax::Result<std::vector<std::string>>& fresh) {
    if (!inAction()) {
        fresh = ax::copyAttributeNames(element);
        return fresh;
    }
    KnownElement& known = memory().entry(element);
    if (!known.names) known.names = ax::copyAttributeNames(element);
    return *known.names;
}

std::optional<ax::Value> askValue(const ax::Element& element, std::string_view attribute) {
    auto value = ax::copyAttributeValue(element, attribute);
    if (!value.ok()) return std::nullopt;
    return std::move(value.value);
}

} // namespace

KDApiAccess::ActionScope::ActionScope() { ++memory().depth; }

KDApiAccess::ActionScope::~ActionScope() {
    if (--memory().depth == 0) memory().elements.clear();
}

ns::Point KDApiAccess::mousePosition() { return cg::eventLocation(); }

std::optional<ax::Element> KDApiAccess::elementAtPosition_forSystemWide(ns::Point position,
                                                                       const ax::Element& systemWide) {
    const auto found =
        ax::copyElementAtPosition(systemWide, static_cast<float>(position.x), static_cast<float>(position.y));
    // A look-up can succeed and still carry a null element, which counts as nothing found.
    if (!found.ok() || found.value.isNull()) return std::nullopt;
    return found.value;
}

std::optional<ax::Value> KDApiAccess::valueOfExistingAttribute_ofUIElement(
    std::string_view attribute, const std::optional<ax::Element>& element) {
    if (!element || element->isNull()) return std::nullopt;
    ax::Result<std::vector<std::string>> fresh;
    const auto& names = namesOf(*element, fresh);
    if (!names.ok()) return std::nullopt;
    if (std::find(names.value.begin(), names.value.end(), attribute) == names.value.end()) return std::nullopt;
    if (!inAction()) return askValue(*element, attribute);
    // namesOf has already entered this element, so this finds it and adds nothing.
    KnownElement& known = memory().entry(*element);
    if (const auto it = known.values.find(attribute); it != known.values.end()) return it->second;
    auto value = askValue(*element, attribute);
    known.values.emplace(std::string(attribute), value);
    return value;
}

bool KDApiAccess::accessibilityAttribute_isSettableForElement(std::string_view attribute,
                                                             const std::optional<ax::Element>& element) {
    if (!element || element->isNull()) return false;
    auto ask = [&] {
        const auto settable = ax::isAttributeSettable(*element, attribute);
        return settable.ok() && settable.value;
    };
    if (!inAction()) return ask();
    KnownElement& known = memory().entry(*element);
    if (const auto it = known.settable.find(attribute); it != known.settable.end()) return it->second;
    // A failed request is remembered as false too, for the rest of the scope.
    const bool settable = ask();
    known.settable.emplace(std::string(attribute), settable);
    return settable;
}

// A set may move or resize more than the one attribute (a window kept on
// screen, a size in cells), and an action may do anything: what was read
// before is asked again.
ax::Error KDApiAccess::setAttributeValue(const ax::Element& element, std::string_view attribute,
                                         const ax::Value& value) {
    if (inAction()) memory().forgetValues();
    return ax::setAttributeValue(element, attribute, value);
}

ax::Error KDApiAccess::performAction(const ax::Element& element, std::string_view action) {
    if (inAction()) memory().forgetValues();
    return ax::performAction(element, action);
}

// Inside a scope a first call costs at most three requests (names, position, size); outside it
// costs up to four, as the names are asked for each attribute.
ns::Rect KDApiAccess::frameForAXUIElement(const std::optional<ax::Element>& element) {
    ns::Rect frame;
    if (auto p = valueOfExistingAttribute_ofUIElement(axname::Position, element))
        frame.origin = p->asPoint().value_or(ns::Point{});
    if (auto s = valueOfExistingAttribute_ofUIElement(axname::Size, element))
        frame.size = s->asSize().value_or(ns::Size{});
    return frame;
}

std::string KDApiAccess::descriptionOfValue_beingVerbose(const std::optional<ax::Value>& value, bool) {
    // No value and an element without a text title both give the placeholder, whereas a value that
    // is no element gives an empty string.
    if (!value) return kNoValue;
    const auto element = value->asElement();
    if (!element) return {};
    const auto title = valueOfExistingAttribute_ofUIElement(axname::Title, element);
    const auto text = title ? title->asString() : std::nullopt;
    return text ? *text : kNoValue;
}
