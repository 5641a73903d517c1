// Accessibility requests answered by the simulated desktop.

#include "platform/accessibility/Accessibility.h"

#include "platform/accessibility/ElementModel.h"
#include "platform/sim/Desktop.h"

#include <algorithm>

namespace ax {

namespace {

sim::Desktop& desk() { return sim::Desktop::current(); }

void trace(std::string entry) { desk().addTrace("AX " + std::move(entry)); }

double timeoutFor(const Element& e) {
    return e.messagingTimeout() > 0 ? e.messagingTimeout() : desk().systemMessagingTimeout();
}

// The first steps of every request: trust, a live target, the answer in time.
// The system-wide element answers itself, except for what it asks the
// frontmost application.
Error begin(const Element& e, bool asksApplication = true) {
    if (!desk().accessibilityTrusted()) return Error::apiDisabled;
    if (e.isNull()) return Error::illegalArgument;
    const Error live = model::check(e.ref());
    if (live != Error::success) return live;
    if (!asksApplication) return Error::success;
    const ElementRef& r = e.ref();
    if (r.kind == ElementKind::SystemWide) {
        const auto front = desk().frontmostPid();
        if (!front) return Error::success;
        return desk().answerRequest(*front, timeoutFor(e)) ? Error::success : Error::cannotComplete;
    }
    if (!desk().answerRequest(r.pid, timeoutFor(e))) return Error::cannotComplete;
    // Time has passed while waiting: the target may be gone now.
    return model::check(r);
}

bool listed(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

Element systemWide() { return Element(ElementRef{ElementKind::SystemWide, 0, 0, {}}); }

Element application(Pid pid) { return Element(ElementRef{ElementKind::Application, pid, 0, {}}); }

Result<Value> copyAttributeValue(const Element& element, std::string_view attribute) {
    trace("get " + std::string(attribute) + " " + element.description());
    const bool asks = !(element && element.ref().kind == ElementKind::SystemWide && attribute != "AXFocusedUIElement");
    if (Error e = begin(element, asks); e != Error::success) return {e, {}};
    if (!listed(model::attributeNames(element.ref()), attribute)) return {Error::attributeUnsupported, {}};
    return model::attributeValue(element.ref(), attribute);
}

Result<std::vector<std::string>> copyAttributeNames(const Element& element) {
    trace("names " + element.description());
    const bool asks = !(element && element.ref().kind == ElementKind::SystemWide);
    if (Error e = begin(element, asks); e != Error::success) return {e, {}};
    return {Error::success, model::attributeNames(element.ref())};
}

Result<bool> isAttributeSettable(const Element& element, std::string_view attribute) {
    trace("settable " + std::string(attribute) + " " + element.description());
    const bool asks = !(element && element.ref().kind == ElementKind::SystemWide);
    if (Error e = begin(element, asks); e != Error::success) return {e, false};
    if (!listed(model::attributeNames(element.ref()), attribute)) return {Error::attributeUnsupported, false};
    return {Error::success, model::isSettable(element.ref(), attribute)};
}

Error setAttributeValue(const Element& element, std::string_view attribute, const Value& value) {
    trace("set " + std::string(attribute) + " " + element.description() + " " + value.description());
    const ns::AbsoluteTime sent = ns::now();
    const Error e = begin(element);
    if (e == Error::cannotComplete && element && element.ref().kind == ElementKind::Window &&
        model::check(element.ref()) == Error::success) {
        // The application was too slow to answer, not deaf: it still moves
        // or resizes the window once it gets to the request.
        const sim::Application* app = desk().application(element.ref().pid);
        const double late = app ? app->answerDelay - (ns::now() - sent) : 0;
        model::deliverLateFrameRequest(element.ref(), attribute, value, late);
    }
    if (e != Error::success) return e;
    if (!listed(model::attributeNames(element.ref()), attribute)) return Error::attributeUnsupported;
    if (!model::isSettable(element.ref(), attribute)) return Error::attributeUnsupported;
    return model::setAttribute(element.ref(), attribute, value);
}

Result<std::vector<std::string>> copyActionNames(const Element& element) {
    trace("actions " + element.description());
    const bool asks = !(element && element.ref().kind == ElementKind::SystemWide);
    if (Error e = begin(element, asks); e != Error::success) return {e, {}};
    return {Error::success, model::actionNames(element.ref())};
}

Error performAction(const Element& element, std::string_view action) {
    trace("action " + std::string(action) + " " + element.description());
    if (Error e = begin(element); e != Error::success) return e;
    if (!listed(model::actionNames(element.ref()), action)) return Error::actionUnsupported;
    return model::perform(element.ref(), action);
}

Result<Element> copyElementAtPosition(const Element& root, float x, float y) {
    const ns::Point p{static_cast<double>(x), static_cast<double>(y)};
    trace("elementAt " + ns::stringFromPoint(p) + " " + root.description());
    if (Error e = begin(root, false); e != Error::success) return {e, {}};
    const ElementRef& r = root.ref();
    const std::optional<Pid> only = r.kind == ElementKind::SystemWide ? std::nullopt : std::optional<Pid>(r.pid);
    const std::optional<ElementRef> hit = model::hitTest(p, only);
    if (!hit) return {Error::noValue, {}};
    // The hit test is answered by the application that shows the point.
    Element found(*hit);
    if (!desk().answerRequest(hit->pid, timeoutFor(root))) return {Error::cannotComplete, {}};
    if (model::check(*hit) != Error::success) return {Error::noValue, {}};
    return {Error::success, found};
}

Error setMessagingTimeout(const Element& element, float seconds) {
    trace("timeout " + element.description() + " " + ns::formatNumber(static_cast<double>(seconds)));
    if (element.isNull() || seconds < 0) return Error::illegalArgument;
    element.storeMessagingTimeout(seconds);
    if (element.ref().kind == ElementKind::SystemWide) desk().setSystemMessagingTimeout(seconds);
    return Error::success;
}

Result<Pid> getPid(const Element& element) {
    if (element.isNull() || element.ref().kind == ElementKind::SystemWide) return {Error::illegalArgument, 0};
    return {Error::success, element.ref().pid};
}

bool isProcessTrusted() {
    trace("trusted");
    return desk().accessibilityTrusted();
}

bool isProcessTrustedWithOptions(bool prompt) {
    trace(prompt ? "trusted prompt" : "trusted");
    const bool trusted = desk().accessibilityTrusted();
    if (prompt && !trusted) desk().noteAccessibilityPrompt();
    return trusted;
}

bool apiEnabled() {
    trace("apiEnabled");
    return desk().accessibilityAPIEnabled();
}

} // namespace ax
