// Accessibility requests: the trust check, the time-outs and the request
// log around what the system behind the interface answers.

#include "platform/accessibility/Accessibility.h"

#include "platform/accessibility/Backend.h"
#include "platform/foundation/Clock.h"

#include <algorithm>

namespace ax {

namespace {

// Requests call this before their checks, so a refused or timed-out request is in the log as well.
void trace(std::string entry) { backend().recordRequest("AX " + std::move(entry)); }

// An element's own time-out of 0.5 is used as it is; one of 0 falls back to the value kept by the
// backend.
double timeoutFor(const Element& e) {
    return e.messagingTimeout() > 0 ? e.messagingTimeout() : backend().systemMessagingTimeout();
}

// The first steps of every request: trust, a live target, the answer in time.
// The system-wide element answers itself, except for what it asks the
// frontmost application.
Error begin(const Element& e, bool asksApplication = true) {
    // Trust comes before the null test, so an untrusted process gets apiDisabled even for a null
    // element.
    if (!backend().processTrusted()) return Error::apiDisabled;
    if (e.isNull()) return Error::illegalArgument;
    // A target that is already gone fails here, before any time is spent waiting for an
    // application.
    const Error live = backend().check(e.ref());
    if (live != Error::success) return live;
    if (!asksApplication) return Error::success;
    const ElementRef& r = e.ref();
    if (r.kind == ElementKind::SystemWide) {
        const auto front = backend().frontmostApplication();
        // With no application in front there is nobody to wait for, and the request goes on at
        // once.
        if (!front) return Error::success;
        return backend().answerRequest(*front, timeoutFor(e)) ? Error::success : Error::cannotComplete;
    }
    if (!backend().answerRequest(r.pid, timeoutFor(e))) return Error::cannotComplete;
    // Time has passed while waiting: the target may be gone now.
    return backend().check(r);
}

// Exact, case-sensitive comparison.
bool listed(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

Element systemWide() { return Element(ElementRef{ElementKind::SystemWide, 0, 0, {}}); }

Element application(Pid pid) { return Element(ElementRef{ElementKind::Application, pid, 0, {}}); }

Result<Value> copyAttributeValue(const Element& element, std::string_view attribute) {
    trace("get " + std::string(attribute) + " " + element.description());
    // The system-wide element answers by itself except for AXFocusedUIElement, which lies in the
    // frontmost application and so has to wait for it. The element is tested before ref(), which
    // needs a non-null one; a null element leaves asks true, and begin refuses it.
    const bool asks = !(element && element.ref().kind == ElementKind::SystemWide && attribute != "AXFocusedUIElement");
    if (Error e = begin(element, asks); e != Error::success) return {e, {}};
    // The name list decides what is supported. The backend's attributeValue may rely on this test,
    // so it must stay ahead of the read.
    if (!listed(backend().attributeNames(element.ref()), attribute)) return {Error::attributeUnsupported, {}};
    return backend().attributeValue(element.ref(), attribute);
}

Result<std::vector<std::string>> copyAttributeNames(const Element& element) {
    trace("names " + element.description());
    const bool asks = !(element && element.ref().kind == ElementKind::SystemWide);
    if (Error e = begin(element, asks); e != Error::success) return {e, {}};
    return {Error::success, backend().attributeNames(element.ref())};
}

Result<bool> isAttributeSettable(const Element& element, std::string_view attribute) {
    trace("settable " + std::string(attribute) + " " + element.description());
    const bool asks = !(element && element.ref().kind == ElementKind::SystemWide);
    if (Error e = begin(element, asks); e != Error::success) return {e, false};
    if (!listed(backend().attributeNames(element.ref()), attribute)) return {Error::attributeUnsupported, false};
    return {Error::success, backend().isSettable(element.ref(), attribute)};
}

Error setAttributeValue(const Element& element, std::string_view attribute, const Value& value) {
    trace("set " + std::string(attribute) + " " + element.description() + " " + value.description());
    // Taken before begin, which may let time pass, so that the wait can be subtracted from the
    // application's delay below.
    const ns::AbsoluteTime sent = ns::now();
    const Error e = begin(element);
    // cannotComplete alone does not tell a slow application from a window that vanished; the
    // second check does, and only a window that still exists gets the late request.
    if (e == Error::cannotComplete && element && element.ref().kind == ElementKind::Window &&
        backend().check(element.ref()) == Error::success) {
        // The application was too slow to answer, not deaf: it still moves
        // or resizes the window once it gets to the request.
        const std::optional<double> delay = backend().answerDelay(element.ref().pid);
        // What is left of the delay after the wait: an application that takes 8 s, given up on
        // after 6 s, applies the request 2 s from now. An application without a delay gives 0.
        const double late = delay ? *delay - (ns::now() - sent) : 0;
        backend().deliverLateFrameRequest(element.ref(), attribute, value, late);
    }
    // The caller is still told cannotComplete, even when a late request has been handed over.
    if (e != Error::success) return e;
    if (!listed(backend().attributeNames(element.ref()), attribute)) return Error::attributeUnsupported;
    // A read-only attribute gives the same error as one the element lacks.
    if (!backend().isSettable(element.ref(), attribute)) return Error::attributeUnsupported;
    return backend().setAttribute(element.ref(), attribute, value);
}

Result<std::vector<std::string>> copyActionNames(const Element& element) {
    trace("actions " + element.description());
    const bool asks = !(element && element.ref().kind == ElementKind::SystemWide);
    if (Error e = begin(element, asks); e != Error::success) return {e, {}};
    return {Error::success, backend().actionNames(element.ref())};
}

Error performAction(const Element& element, std::string_view action) {
    trace("action " + std::string(action) + " " + element.description());
    if (Error e = begin(element); e != Error::success) return e;
    // Asked after the wait, so the list is the one in force when the application answers.
    if (!listed(backend().actionNames(element.ref()), action)) return Error::actionUnsupported;
    return backend().perform(element.ref(), action);
}

Result<Element> copyElementAtPosition(const Element& root, float x, float y) {
    const ns::Point p{static_cast<double>(x), static_cast<double>(y)};
    trace("elementAt " + ns::stringFromPoint(p) + " " + root.description());
    // No wait yet: which application has to answer is known only once the hit test has found one.
    if (Error e = begin(root, false); e != Error::success) return {e, {}};
    const ElementRef& r = root.ref();
    // An application, or an element inside one, limits the search to its own process; the
    // system-wide element sets no limit.
    const std::optional<Pid> only = r.kind == ElementKind::SystemWide ? std::nullopt : std::optional<Pid>(r.pid);
    const std::optional<ElementRef> hit = backend().hitTest(p, only);
    if (!hit) return {Error::noValue, {}};
    // The hit test is answered by the application that shows the point.
    Element found(*hit);
    // The root's time-out counts, since the element found is new and has none of its own.
    if (!backend().answerRequest(hit->pid, timeoutFor(root))) return {Error::cannotComplete, {}};
    // The thing hit can disappear during the wait; that reads as nothing at the point, not as an
    // invalid element.
    if (backend().check(*hit) != Error::success) return {Error::noValue, {}};
    return {Error::success, found};
}

Error setMessagingTimeout(const Element& element, float seconds) {
    trace("timeout " + element.description() + " " + ns::formatNumber(static_cast<double>(seconds)));
    // Neither trust nor a live target is needed, as no application is asked.
    if (element.isNull() || seconds < 0) return Error::illegalArgument;
    element.storeMessagingTimeout(seconds);
    // The backend needs its own copy because timeoutFor reads the fallback there; other elements
    // do not see the time-out stored in this one.
    if (element.ref().kind == ElementKind::SystemWide) backend().setSystemMessagingTimeout(seconds);
    return Error::success;
}

Result<Pid> getPid(const Element& element) {
    // The system-wide element belongs to no process, so it has no pid to give.
    if (element.isNull() || element.ref().kind == ElementKind::SystemWide) return {Error::illegalArgument, 0};
    return {Error::success, element.ref().pid};
}

bool isProcessTrusted() {
    trace("trusted");
    return backend().processTrusted();
}

bool isProcessTrustedWithOptions(bool prompt) {
    trace(prompt ? "trusted prompt" : "trusted");
    // Read before the prompt is noted: the call returns the trust as it stood, not the user's
    // later answer. A trusted process is never prompted.
    const bool trusted = backend().processTrusted();
    if (prompt && !trusted) backend().notePrompt();
    return trusted;
}

bool apiEnabled() {
    trace("apiEnabled");
    return backend().apiEnabled();
}

} // namespace ax
