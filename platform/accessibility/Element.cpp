/*
 * Builds, compares and describes element handles, and names error codes for messages; comparing
 * and describing treat the null element apart, as it has no reference to read.
 */
#include "platform/accessibility/Element.h"

#include "platform/accessibility/Backend.h"
#include "platform/accessibility/Error.h"

namespace ax {

// Each construction makes new shared state with time-out 0, so two elements built from one
// reference are equal but do not share a time-out.
Element::Element(const ElementRef& ref) : state_(std::make_shared<State>(State{ref, 0})) {}

bool operator==(const Element& a, const Element& b) {
    // Null equals only null. This also keeps ref() from being called without state.
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return a.ref() == b.ref();
}

std::string Element::description() const {
    if (!state_) return "null";
    const ElementRef& r = state_->ref;
    switch (r.kind) {
    case ElementKind::SystemWide: return "systemWide";
    case ElementKind::Application: return "app#" + std::to_string(r.pid);
    case ElementKind::Item: return "app#" + std::to_string(r.pid) + ".element" + std::to_string(r.part);
    // Windows are described below, because naming a part takes the backend.
    case ElementKind::Window: break;
    }
    std::string text = "window#" + std::to_string(r.window);
    // Returns before the backend is asked, so a whole window can be described with none installed.
    if (r.part == kWholeWindow) return text;
    const std::string part = backend().partName(r.part);
    if (!part.empty()) text += "." + part;
    return text;
}

const char* errorName(Error e) {
    switch (e) {
    case Error::success: return "success";
    case Error::failure: return "failure";
    case Error::illegalArgument: return "illegalArgument";
    case Error::invalidUIElement: return "invalidUIElement";
    case Error::invalidUIElementObserver: return "invalidUIElementObserver";
    case Error::cannotComplete: return "cannotComplete";
    case Error::attributeUnsupported: return "attributeUnsupported";
    case Error::actionUnsupported: return "actionUnsupported";
    case Error::notificationUnsupported: return "notificationUnsupported";
    case Error::notImplemented: return "notImplemented";
    case Error::notificationAlreadyRegistered: return "notificationAlreadyRegistered";
    case Error::notificationNotRegistered: return "notificationNotRegistered";
    case Error::apiDisabled: return "apiDisabled";
    case Error::noValue: return "noValue";
    case Error::parameterizedAttributeUnsupported: return "parameterizedAttributeUnsupported";
    case Error::notEnoughPrecision: return "notEnoughPrecision";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when a new one is left out.
    return "unknown";
}

} // namespace ax
