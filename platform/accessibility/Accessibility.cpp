// Accessibility requests: the trust check, the choice of time-out and the
// request log around what the system behind the interface answers.

#include "platform/accessibility/Accessibility.h"

#include "platform/accessibility/Backend.h"

namespace ax {

namespace {

// Turns calls on elements into backend requests. An element request is logged first, then passes
// begin, and only then reaches the backend with the time-out timeoutFor picks, so a refused
// request still leaves its log entry. Time-outs live in two places: in the state that copies of an
// element share, and in the backend for the system-wide one. Trust queries, getPid and
// setMessagingTimeout skip begin, so they answer without trust or a live target.
void trace(std::string entry) { backend().recordRequest("AX " + std::move(entry)); }

// An element's own 2 s wins over a system-wide 5 s; an element at 0 gets the 5. If both are 0, 0
// goes to the backend, which reads it as the system's default.
double timeoutFor(const Element& e) {
    return e.messagingTimeout() > 0 ? e.messagingTimeout() : backend().systemMessagingTimeout();
}

// The first steps of every request, before anything is asked: trust and a
// live target.
Error begin(const Element& e) {
    // Trust comes first, so an untrusted process gets apiDisabled even for a null element. The
    // null test must stay ahead of ref(), which dereferences the element's state.
    if (!backend().processTrusted()) return Error::apiDisabled;
    if (e.isNull()) return Error::illegalArgument;
    return backend().check(e.ref());
}

} // namespace

Element systemWide() { return Element(ElementRef{ElementKind::SystemWide, 0, 0, {}}); }

Element application(Pid pid) { return Element(ElementRef{ElementKind::Application, pid, 0, {}}); }

Result<Value> copyAttributeValue(const Element& element, std::string_view attribute) {
    trace("get " + std::string(attribute) + " " + element.description());
    // The empty value here is a boolean false, not an absent one, so callers must test the error
    // before using it.
    if (Error e = begin(element); e != Error::success) return {e, {}};
    return backend().attributeValue(element.ref(), attribute, timeoutFor(element));
}

Result<std::vector<std::string>> copyAttributeNames(const Element& element) {
    trace("names " + element.description());
    if (Error e = begin(element); e != Error::success) return {e, {}};
    return backend().attributeNames(element.ref(), timeoutFor(element));
}

Result<bool> isAttributeSettable(const Element& element, std::string_view attribute) {
    trace("settable " + std::string(attribute) + " " + element.description());
    if (Error e = begin(element); e != Error::success) return {e, false};
    return backend().isSettable(element.ref(), attribute, timeoutFor(element));
}

Error setAttributeValue(const Element& element, std::string_view attribute, const Value& value) {
    trace("set " + std::string(attribute) + " " + element.description() + " " + value.description());
    if (Error e = begin(element); e != Error::success) return e;
    return backend().setAttribute(element.ref(), attribute, value, timeoutFor(element));
}

Result<std::vector<std::string>> copyActionNames(const Element& element) {
    trace("actions " + element.description());
    if (Error e = begin(element); e != Error::success) return {e, {}};
    return backend().actionNames(element.ref(), timeoutFor(element));
}

Error performAction(const Element& element, std::string_view action) {
    trace("action " + std::string(action) + " " + element.description());
    if (Error e = begin(element); e != Error::success) return e;
    return backend().perform(element.ref(), action, timeoutFor(element));
}

Result<Element> copyElementAtPosition(const Element& root, float x, float y) {
    const ns::Point p{static_cast<double>(x), static_cast<double>(y)};
    trace("elementAt " + ns::stringFromPoint(p) + " " + root.description());
    if (Error e = begin(root); e != Error::success) return {e, {}};
    const ElementRef& r = root.ref();
    // No pid means every application's windows are searched; any other root, even a window,
    // narrows the search to its whole process.
    const std::optional<Pid> only = r.kind == ElementKind::SystemWide ? std::nullopt : std::optional<Pid>(r.pid);
    const Result<ElementRef> hit = backend().hitTest(p, only, timeoutFor(root));
    if (hit.error != Error::success) return {hit.error, {}};
    // The hit is wrapped in a new element, so a time-out set on root does not carry over to it.
    return {Error::success, Element(hit.value)};
}

Error setMessagingTimeout(const Element& element, float seconds) {
    trace("timeout " + element.description() + " " + ns::formatNumber(static_cast<double>(seconds)));
    if (element.isNull() || seconds < 0) return Error::illegalArgument;
    element.storeMessagingTimeout(seconds);
    // Each systemWide() call makes a separate element, so the time-out must also go to the
    // backend, where timeoutFor finds it for other elements.
    if (element.ref().kind == ElementKind::SystemWide) backend().setSystemMessagingTimeout(seconds);
    return Error::success;
}

Result<Pid> getPid(const Element& element) {
    if (element.isNull() || element.ref().kind == ElementKind::SystemWide) return {Error::illegalArgument, 0};
    return {Error::success, element.ref().pid};
}

bool isProcessTrusted() {
    trace("trusted");
    return backend().processTrusted();
}

bool isProcessTrustedWithOptions(bool prompt) {
    trace(prompt ? "trusted prompt" : "trusted");
    // Trust is read before the prompt, so the call that prompts still returns false.
    const bool trusted = backend().processTrusted();
    if (prompt && !trusted) backend().notePrompt();
    return trusted;
}

bool apiEnabled() {
    trace("apiEnabled");
    return backend().apiEnabled();
}

} // namespace ax
