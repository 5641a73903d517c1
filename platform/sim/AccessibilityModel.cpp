// What the simulated applications answer to Accessibility requests: each
// kind of element's attribute names and values, what can be set, its
// actions, and the hit test.

#include "platform/sim/Desktop.h"
#include "platform/sim/DesktopBackends.h"
#include "platform/sim/DockAccessibility.h"
#include "platform/sim/WindowParts.h"

#include "platform/foundation/Clock.h"

#include <algorithm>

namespace sim {

namespace {

using ax::Element;
using ax::ElementKind;
using ax::ElementRef;
using ax::Error;
using ax::Pid;
using ax::Result;
using ax::Value;

// Answers Accessibility requests from the simulated desktop's state and turns writes and actions
// into desktop operations. A request enters through one of the calls near the end, which in most
// cases lets the target application answer within the timeout, then matches the attribute or
// action against the element's list, and then reads or acts through valueOf, apply or performOn.
// Those inner methods rely on the list check before them. An element holds just a kind, a process,
// a window number and a part handle, so its window is looked up again on each use and may be gone
// by then.
const Window* windowOf(const Desktop& d, const ElementRef& r) {
    if (r.kind != ElementKind::Window) return nullptr;
    const Window* w = d.window(r.window);
    // The owner has to match as well: a reference that pairs an existing window number with
    // another process resolves to null, which check() reports as an invalid element.
    return w && w->owner == r.pid ? w : nullptr;
}

PartRef partOf(const ElementRef& r) { return partFromHandle(r.part); }

Element appElement(Pid pid) { return Element(ElementRef{ElementKind::Application, pid, 0, {}}); }

// The owner's pid goes in beside the window number so that windowOf accepts the reference later.
// Callers pass an empty PartRef for the window itself.
Element partElement(const Window& w, PartRef part) {
    return Element(ElementRef{ElementKind::Window, w.owner, w.number, partHandle(part)});
}

// Keeps the order of windowsOf and leaves out windows flagged as not accessible, so an application
// can own windows that its AXWindows does not mention.
std::vector<Element> accessibleWindows(const Desktop& d, Pid pid) {
    std::vector<Element> out;
    for (WindowNumber n : d.windowsOf(pid)) {
        const Window* w = d.window(n);
        if (w && w->accessible) out.push_back(partElement(*w, {}));
    }
    return out;
}

std::optional<Element> focusedWindowElement(const Desktop& d, Pid pid) {
    auto n = d.focusedWindow(pid);
    if (!n) return std::nullopt;
    // The dereference relies on focusedWindow() naming a window that the desktop still has.
    return partElement(*d.window(*n), {});
}

// Focus is not followed below the window: the content area of the focused window stands for the
// focused element.
std::optional<Element> focusedContent(const Desktop& d, Pid pid) {
    auto n = d.focusedWindow(pid);
    if (!n) return std::nullopt;
    return partElement(*d.window(*n), {WindowPart::Content});
}

// A description set on the window wins over the subrole; an empty or unlisted subrole falls back
// to plain "window".
std::string roleDescriptionOf(const Window& w) {
    if (!w.roleDescription.empty()) return w.roleDescription;
    if (w.subrole == "AXStandardWindow") return "standard window";
    if (w.subrole == "AXDialog") return "dialog";
    if (w.subrole == "AXSystemDialog") return "system dialog";
    if (w.subrole == "AXFloatingWindow") return "floating window";
    return "window";
}

std::string partRoleDescription(const Window& w, PartRef p) {
    switch (p.part) {
    case WindowPart::Window: return roleDescriptionOf(w);
    case WindowPart::CloseButton: return "close button";
    case WindowPart::MinimizeButton: return "minimise button";
    // One part with two faces: fullScreenButton decides the wording here and also whether a press
    // toggles full screen or zooms.
    case WindowPart::GreenButton: return w.fullScreenButton ? "full screen button" : "zoom button";
    case WindowPart::Title: return "text";
    case WindowPart::Content: return "scroll area";
    case WindowPart::Child: return "element";
    }
    return {};
}

Result<Value> ok(Value v) { return {Error::success, std::move(v)}; }
Result<Value> none() { return {Error::noValue, {}}; }

// An absent element becomes noValue, which tells the client that the attribute exists but holds
// nothing now; attributeUnsupported would say that the element lacks it.
Result<Value> elementOrNone(const std::optional<Element>& e) { return e ? ok(*e) : none(); }

bool isButton(WindowPart p) {
    return p == WindowPart::CloseButton || p == WindowPart::MinimizeButton || p == WindowPart::GreenButton;
}

} // namespace

// Tells whether a reference still points at something. roundTrip runs it after the wait. An
// application that is gone gives cannotComplete, as one that does not answer would, while a
// vanished window or part gives invalidUIElement.
Error AccessibilityBackend::check(const ElementRef& r) const {
    const Desktop& d = desk_;
    switch (r.kind) {
    case ElementKind::SystemWide: return Error::success;
    case ElementKind::Application: return d.application(r.pid) ? Error::success : Error::cannotComplete;
    case ElementKind::Window: {
        const Window* w = windowOf(d, r);
        // A window can outlive one of its parts, so the part is tested separately; the short
        // circuit keeps hasPart from being called without a window.
        if (!w || !hasPart(*w, partOf(r))) return Error::invalidUIElement;
        return Error::success;
    }
    case ElementKind::Item: return dock::check(d, r);
    }
    return Error::failure;
}

// This list decides what is supported: attributeValue, isSettable and setAttribute refuse a name
// that is missing here before valueOf, settable or apply see it. A new attribute therefore needs
// an entry here as well as a case in valueOf.
std::vector<std::string> AccessibilityBackend::namesOf(const ElementRef& r) const {
    const Desktop& d = desk_;
    if (r.kind == ElementKind::SystemWide) return {"AXRole", "AXRoleDescription", "AXFocusedApplication", "AXFocusedUIElement"};
    if (r.kind == ElementKind::Item) return dock::attributeNames(d, r);
    if (r.kind == ElementKind::Application) {
        std::vector<std::string> names{"AXRole",        "AXRoleDescription",  "AXTitle",    "AXChildren",
                                       "AXWindows",     "AXFocusedWindow",    "AXMainWindow", "AXFocusedUIElement",
                                       "AXFrontmost",   "AXHidden"};
        const Application* app = d.application(r.pid);
        // Listed per application, so two applications can give different lists. valueOf has no
        // such test for AXEnhancedUserInterface and leaves the refusal to the list check.
        if (app && app->listsEnhancedUserInterface) names.push_back("AXEnhancedUserInterface");
        if (app && !app->description.empty()) names.push_back("AXDescription");
        return names;
    }
    const Window* w = windowOf(d, r);
    if (!w) return {};
    const PartRef p = partOf(r);
    if (p.part == WindowPart::Window) {
        std::vector<std::string> names{"AXRole", "AXRoleDescription"};
        if (!w->subrole.empty()) names.push_back("AXSubrole");
        for (const char* n : {"AXTitle", "AXPosition", "AXSize", "AXFocused", "AXMain", "AXMinimized", "AXParent",
                              "AXChildren", "AXTopLevelUIElement"})
            names.push_back(n);
        if (hasPart(*w, {WindowPart::Title})) names.push_back("AXTitleUIElement");
        // Without buttonsAsAttributes these names are missing and attributeValue refuses them,
        // although valueOf could build the element. The actions of a button reference do not
        // depend on the flag.
        if (w->buttonsAsAttributes) {
            if (hasPart(*w, {WindowPart::CloseButton})) names.push_back("AXCloseButton");
            if (hasPart(*w, {WindowPart::MinimizeButton})) names.push_back("AXMinimizeButton");
            // With zoomButton and fullScreenButton both set, the green button is listed under both
            // names, and valueOf returns the same element for either.
            if (hasPart(*w, {WindowPart::GreenButton}) && w->zoomButton) names.push_back("AXZoomButton");
            if (hasPart(*w, {WindowPart::GreenButton}) && w->fullScreenButton) names.push_back("AXFullScreenButton");
        }
        // Follows what the window can do, not its present state: a window outside full screen
        // lists the attribute with the value false.
        if (w->fullScreenButton) names.push_back("AXFullScreen");
        if (w->document) names.push_back("AXDocument");
        if (!w->identifier.empty()) names.push_back("AXIdentifier");
        if (!w->description.empty()) names.push_back("AXDescription");
        // Only dialogs list AXModal, which is why valueOf can answer a flat true for it.
        if (w->subrole == "AXDialog" || w->subrole == "AXSystemDialog") names.push_back("AXModal");
        return names;
    }
    std::vector<std::string> names{"AXRole", "AXRoleDescription"};
    if (!partSubrole(*w, p).empty()) names.push_back("AXSubrole");
    if (p.part == WindowPart::Title) names.push_back("AXValue");
    // The index comes out of the reference, so it must belong to a child that the window still
    // has; roundTrip runs check() just before for that reason.
    if (p.part == WindowPart::Child && !w->children[static_cast<std::size_t>(p.child)].title.empty())
        names.push_back("AXTitle");
    for (const char* n : {"AXPosition", "AXSize", "AXParent", "AXWindow", "AXTopLevelUIElement"}) names.push_back(n);
    if (isButton(p.part) || p.part == WindowPart::Child) names.push_back("AXEnabled");
    // Both kinds list AXChildren although valueOf gives an empty list: the tree ends here, and a
    // client walking down stops without an error.
    if (p.part == WindowPart::Content || p.part == WindowPart::Child) names.push_back("AXChildren");
    return names;
}

// Expects a name that namesOf lists for this element. Some branches depend on that: AXTitle on a
// part indexes the children by p.child, which has a meaning for a child part alone, and AXModal is
// true without a look at the subrole.
Result<Value> AccessibilityBackend::valueOf(const ElementRef& r, std::string_view a) const {
    const Desktop& d = desk_;
    if (r.kind == ElementKind::SystemWide) {
        if (a == "AXRole") return ok("AXSystemWide");
        if (a == "AXRoleDescription") return ok("system wide");
        auto front = d.frontmostPid();
        if (a == "AXFocusedApplication") return front ? ok(appElement(*front)) : none();
        if (a == "AXFocusedUIElement") return front ? elementOrNone(focusedContent(d, *front)) : none();
        return {Error::attributeUnsupported, {}};
    }
    if (r.kind == ElementKind::Item) return dock::attributeValue(d, r, a);
    if (r.kind == ElementKind::Application) {
        const Application* app = d.application(r.pid);
        if (!app) return {Error::cannotComplete, {}};
        // Has to come before the general AXChildren case below, which would answer the Dock
        // process with its accessible windows instead.
        if (a == "AXChildren" && dock::isDockProcess(d, r.pid)) return ok(dock::applicationChildren(r.pid));
        if (a == "AXRole") return ok("AXApplication");
        if (a == "AXRoleDescription") return ok("application");
        if (a == "AXTitle") return ok(app->name);
        if (a == "AXChildren" || a == "AXWindows") return ok(accessibleWindows(d, r.pid));
        // Main and focused window are the same thing at application level, and neither depends on
        // whether the application is frontmost.
        if (a == "AXFocusedWindow" || a == "AXMainWindow") return elementOrNone(focusedWindowElement(d, r.pid));
        if (a == "AXFocusedUIElement") return elementOrNone(focusedContent(d, r.pid));
        // With nothing frontmost the empty optional compares unequal to the pid, so the answer is
        // false and not noValue.
        if (a == "AXFrontmost") return ok(d.frontmostPid() == r.pid);
        if (a == "AXHidden") return ok(app->hidden);
        if (a == "AXEnhancedUserInterface") return ok(app->enhancedUserInterface);
        if (a == "AXDescription" && !app->description.empty()) return ok(app->description);
        return {Error::attributeUnsupported, {}};
    }
    const Window* w = windowOf(d, r);
    if (!w) return {Error::invalidUIElement, {}};
    const PartRef p = partOf(r);
    const ns::Rect frame = partFrame(*w, p);
    if (a == "AXRole") return ok(partRole(*w, p));
    if (a == "AXRoleDescription") return ok(partRoleDescription(*w, p));
    if (a == "AXSubrole") return ok(partSubrole(*w, p));
    if (a == "AXPosition") return ok(frame.origin);
    if (a == "AXSize") return ok(frame.size);
    if (a == "AXTopLevelUIElement") return ok(partElement(*w, {}));
    // Parts are answered inside this block and leave it with attributeUnsupported at the latest,
    // so the cases below deal with whole windows. The split matters for AXParent: a part's parent
    // is its window, a window's parent is its application. AXValue can return the window's title
    // because the title text is the only part that lists it.
    if (p.part != WindowPart::Window) {
        if (a == "AXParent" || a == "AXWindow") return ok(partElement(*w, {}));
        if (a == "AXValue") return ok(w->title);
        if (a == "AXTitle") return ok(w->children[static_cast<std::size_t>(p.child)].title);
        if (a == "AXEnabled") return ok(true);
        if (a == "AXChildren") return ok(std::vector<Element>{});
        return {Error::attributeUnsupported, {}};
    }
    if (a == "AXTitle") return ok(w->title);
    // keyWindow() is asked for the whole desktop and focusedWindow() for the owner, so a window
    // can be its application's main window without having the focus.
    if (a == "AXFocused") return ok(d.keyWindow() == w->number);
    if (a == "AXMain") return ok(d.focusedWindow(w->owner) == w->number);
    if (a == "AXMinimized") return ok(w->minimized);
    if (a == "AXFullScreen") return ok(w->fullScreen);
    if (a == "AXParent") return ok(appElement(w->owner));
    if (a == "AXChildren") {
        std::vector<Element> kids;
        for (PartRef c : childParts(*w)) kids.push_back(partElement(*w, c));
        return ok(kids);
    }
    if (a == "AXTitleUIElement") return ok(partElement(*w, {WindowPart::Title}));
    if (a == "AXCloseButton") return ok(partElement(*w, {WindowPart::CloseButton}));
    if (a == "AXMinimizeButton") return ok(partElement(*w, {WindowPart::MinimizeButton}));
    if (a == "AXZoomButton" || a == "AXFullScreenButton") return ok(partElement(*w, {WindowPart::GreenButton}));
    if (a == "AXDocument") return w->document ? ok(*w->document) : none();
    if (a == "AXIdentifier") return ok(w->identifier);
    if (a == "AXDescription" && !w->description.empty()) return ok(w->description);
    if (a == "AXModal") return ok(true);
    return {Error::attributeUnsupported, {}};
}

// Answers from what the window can do, not from its current state; dock items, the system-wide
// element and window parts get false. setAttribute turns false into attributeUnsupported, so apply
// receives just the combinations that pass here.
bool AccessibilityBackend::settable(const ElementRef& r, std::string_view a) const {
    const Desktop& d = desk_;
    if (r.kind == ElementKind::Application)
        return a == "AXFrontmost" || a == "AXHidden" || a == "AXEnhancedUserInterface";
    const Window* w = windowOf(d, r);
    if (!w || partOf(r).part != WindowPart::Window) return false;
    if (a == "AXPosition") return w->movable;
    if (a == "AXSize") return w->resizable;
    if (a == "AXMain" || a == "AXFocused") return true;
    // Minimising needs the minimise button and full screen needs fullScreenButton, so a window
    // without them cannot be put into that state through its attributes.
    if (a == "AXMinimized") return w->minimizeButton;
    if (a == "AXFullScreen") return w->fullScreenButton;
    return false;
}

// Runs after settable has agreed, so r is an application or a whole window. A value of the wrong
// type gives illegalArgument before anything changes. Success says that the request was passed on:
// the results of the desktop calls are not looked at, so a client that needs the outcome has to
// read the attribute back.
Error AccessibilityBackend::apply(const ElementRef& r, std::string_view a, const Value& v) {
    Desktop& d = desk_;
    if (r.kind == ElementKind::Application) {
        const auto b = v.asBool();
        if (!b) return Error::illegalArgument;
        if (a == "AXFrontmost") {
            // Writing false succeeds and changes nothing. The second argument leaves the
            // application's other windows in place, so just its focused window comes forward.
            if (*b) d.activate(r.pid, false);
        } else if (a == "AXHidden") {
            if (*b) d.hideApplication(r.pid);
            else d.unhideApplication(r.pid);
        } else if (a == "AXEnhancedUserInterface") {
            d.setEnhancedUserInterface(r.pid, *b);
        }
        return Error::success;
    }
    if (a == "AXPosition") {
        const auto p = v.asPoint();
        if (!p) return Error::illegalArgument;
        d.requestPosition(r.window, *p);
        return Error::success;
    }
    if (a == "AXSize") {
        const auto s = v.asSize();
        if (!s) return Error::illegalArgument;
        d.requestSize(r.window, *s);
        return Error::success;
    }
    const auto b = v.asBool();
    if (!b) return Error::illegalArgument;
    if (a == "AXMain" || a == "AXFocused") {
        // As with AXFrontmost, false is accepted without effect.
        if (*b) d.raiseWindow(r.window);
    } else if (a == "AXMinimized") {
        d.setMinimized(r.window, *b);
    } else if (a == "AXFullScreen") {
        d.setFullScreen(r.window, *b);
    }
    return Error::success;
}

// Carries out a move or resize that the application reaches after the client has stopped waiting.
// There is no result to return, because the client already has cannotComplete. Other attributes
// and values of the wrong type are dropped. Parts are excluded since the desktop calls take the
// window number and would move the whole window on behalf of a button.
void AccessibilityBackend::applyLate(const ElementRef& r, std::string_view a, const Value& v, double late) {
    Desktop& d = desk_;
    if (r.kind != ElementKind::Window || partOf(r).part != WindowPart::Window) return;
    if (a == "AXPosition") {
        if (auto p = v.asPoint()) d.requestPosition(r.window, *p, late);
    } else if (a == "AXSize") {
        if (auto s = v.asSize()) d.requestSize(r.window, *s, late);
    }
}

std::vector<std::string> AccessibilityBackend::actionsOf(const ElementRef& r) const {
    const Desktop& d = desk_;
    if (r.kind == ElementKind::Item) return dock::actionNames(d, r);
    if (r.kind != ElementKind::Window) return {};
    const Window* w = windowOf(d, r);
    if (!w) return {};
    switch (partOf(r).part) {
    case WindowPart::Window: return {"AXRaise"};
    case WindowPart::CloseButton:
    case WindowPart::MinimizeButton: return {"AXPress"};
    // AXPress follows the button's face, while AXZoomWindow zooms either way, so a client can zoom
    // a window whose button would enter full screen.
    case WindowPart::GreenButton: return {"AXPress", "AXZoomWindow"};
    case WindowPart::Title: return {};
    case WindowPart::Content: return {"AXShowMenu"};
    case WindowPart::Child: return {"AXPress", "AXShowMenu"};
    }
    return {};
}

// perform() has matched the action against actionsOf by now, so the branches do not test whether
// the element offers it.
Error AccessibilityBackend::performOn(const ElementRef& r, std::string_view action) {
    Desktop& d = desk_;
    if (r.kind == ElementKind::Item) return dock::perform(d, r, action);
    const Window* w = windowOf(d, r);
    if (!w) return Error::invalidUIElement;
    // Copied out because the window may be gone once the desktop has acted on it; w is not read
    // after any of the calls below.
    const WindowNumber n = w->number;
    if (action == "AXRaise") {
        d.raiseWindow(n);
    } else if (action == "AXZoomWindow") {
        d.zoomWindow(n);
    } else if (action == "AXPress") {
        switch (partOf(r).part) {
        case WindowPart::CloseButton: d.pressCloseButton(n); break;
        // A press minimises and does not toggle; writing false to AXMinimized is the way back.
        case WindowPart::MinimizeButton: d.setMinimized(n, true); break;
        case WindowPart::GreenButton:
            if (w->fullScreenButton) d.setFullScreen(n, !w->fullScreen);
            else d.zoomWindow(n);
            break;
        default: break;
        }
    }
    return Error::success;
}

// Goes through the windows front to back, so the first match is the frontmost one at the point.
// Windows that ignore the mouse, are off screen or do not contain the point are passed over.
std::optional<ElementRef> AccessibilityBackend::elementAt(ns::Point global, std::optional<Pid> only) const {
    const Desktop& d = desk_;
    for (WindowNumber n : d.windowOrder()) {
        const Window* w = d.window(n);
        if (!w || w->ignoresMouse || !d.isOnScreen(n) || !ns::pointInRect(global, w->frame)) continue;
        // With a process given, other applications' windows are looked through, so the hit can be
        // a window that is covered at that point.
        if (only && w->owner != *only) continue;
        // An inaccessible window still hides what is behind it: the search ends with its owner's
        // application element. A panel of process 40 over a document of process 50 answers
        // application 40, not the document.
        if (!w->accessible) return ElementRef{ElementKind::Application, w->owner, 0, {}};
        const std::optional<PartRef> part = partAt(*w, global);
        // A point inside the frame but on no part falls back to the window itself.
        return ElementRef{ElementKind::Window, w->owner, n, partHandle(part.value_or(PartRef{}))};
    }
    return std::nullopt;
}

bool AccessibilityBackend::processTrusted() const { return desk_.accessibilityTrusted(); }
void AccessibilityBackend::notePrompt() { desk_.noteAccessibilityPrompt(); }
bool AccessibilityBackend::apiEnabled() const { return desk_.accessibilityAPIEnabled(); }
double AccessibilityBackend::systemMessagingTimeout() const { return desk_.systemMessagingTimeout(); }
void AccessibilityBackend::setSystemMessagingTimeout(double seconds) { desk_.setSystemMessagingTimeout(seconds); }
void AccessibilityBackend::recordRequest(std::string entry) { desk_.addTrace(std::move(entry)); }

// The index keeps siblings apart, so child 2 is "child2". The green button is "zoomButton"
// whichever face it shows, and the window itself has an empty name.
std::string AccessibilityBackend::partName(ax::PartHandle handle) const {
    const PartRef p = partFromHandle(handle);
    switch (p.part) {
    case WindowPart::Window: return {};
    case WindowPart::CloseButton: return "closeButton";
    case WindowPart::MinimizeButton: return "minimizeButton";
    case WindowPart::GreenButton: return "zoomButton";
    case WindowPart::Title: return "title";
    case WindowPart::Content: return "content";
    case WindowPart::Child: return "child" + std::to_string(p.child);
    }
    return {};
}

// ------------------------------------------------------------------ requests

namespace {

bool listed(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

// Stands for the wait until the target application answers. A request that needs no application
// passes at once. For the system-wide element the frontmost application answers; with none in
// front there is nobody to wait for, and the caller goes on.
Error AccessibilityBackend::roundTrip(const ElementRef& r, double timeout, bool asksApplication) {
    if (!asksApplication) return Error::success;
    if (r.kind == ElementKind::SystemWide) {
        const auto front = desk_.frontmostPid();
        if (!front) return Error::success;
        return desk_.answerRequest(*front, timeout) ? Error::success : Error::cannotComplete;
    }
    // A failed wait returns before check(), so cannotComplete alone does not tell whether the
    // element still exists; setAttribute asks again for that.
    if (!desk_.answerRequest(r.pid, timeout)) return Error::cannotComplete;
    // Time has passed while waiting: the target may be gone now.
    return check(r);
}

Result<std::vector<std::string>> AccessibilityBackend::attributeNames(const ElementRef& r, double timeout) {
    // The system-wide element's names are fixed, so no application is asked for them.
    if (Error e = roundTrip(r, timeout, r.kind != ElementKind::SystemWide); e != Error::success) return {e, {}};
    return {Error::success, namesOf(r)};
}

Result<Value> AccessibilityBackend::attributeValue(const ElementRef& r, std::string_view a, double timeout) {
    // Of the system-wide element only the focused element is the frontmost
    // application's to answer.
    const bool asks = r.kind != ElementKind::SystemWide || a == "AXFocusedUIElement";
    if (Error e = roundTrip(r, timeout, asks); e != Error::success) return {e, {}};
    // List and value are read after the wait, because the desktop may have changed while it
    // lasted.
    if (!listed(namesOf(r), a)) return {Error::attributeUnsupported, {}};
    return valueOf(r, a);
}

Result<bool> AccessibilityBackend::isSettable(const ElementRef& r, std::string_view a, double timeout) {
    if (Error e = roundTrip(r, timeout, r.kind != ElementKind::SystemWide); e != Error::success) return {e, false};
    if (!listed(namesOf(r), a)) return {Error::attributeUnsupported, false};
    // A listed but read-only attribute is a successful false; an unlisted one is an error.
    return {Error::success, settable(r, a)};
}

// A write passes the round trip, the attribute list, settable and then the type test in apply. The
// two middle steps fail with the same attributeUnsupported, so it takes isSettable to tell a
// read-only attribute from a missing one.
Error AccessibilityBackend::setAttribute(const ElementRef& r, std::string_view a, const Value& v, double timeout) {
    // Taken before the wait, since the remaining delay below is counted from the moment of
    // sending.
    const ns::AbsoluteTime sent = desk_.clock().now();
    const Error e = roundTrip(r, timeout, true);
    if (e == Error::cannotComplete && r.kind == ElementKind::Window && check(r) == Error::success) {
        // The application was too slow to answer, not deaf: it still moves
        // or resizes the window once it gets to the request.
        const Application* app = desk_.application(r.pid);
        // What remains of the application's delay after the time already waited. With an
        // answerDelay of 3, a request sent at 10 and a clock at 11 when the wait ends, 3 - (11 -
        // 10) leaves 2 seconds until the window changes.
        const double late = app ? app->answerDelay - (desk_.clock().now() - sent) : 0;
        applyLate(r, a, v, late);
    }
    // The client gets the error even when a late change is on its way, so a window may still move
    // after a write that reported failure.
    if (e != Error::success) return e;
    if (!listed(namesOf(r), a)) return Error::attributeUnsupported;
    if (!settable(r, a)) return Error::attributeUnsupported;
    return apply(r, a, v);
}

Result<std::vector<std::string>> AccessibilityBackend::actionNames(const ElementRef& r, double timeout) {
    if (Error e = roundTrip(r, timeout, r.kind != ElementKind::SystemWide); e != Error::success) return {e, {}};
    return {Error::success, actionsOf(r)};
}

Error AccessibilityBackend::perform(const ElementRef& r, std::string_view action, double timeout) {
    // Unlike a move or resize, an action whose wait fails is dropped and not carried out later.
    if (Error e = roundTrip(r, timeout, true); e != Error::success) return e;
    if (!listed(actionsOf(r), action)) return Error::actionUnsupported;
    return performOn(r, action);
}

Result<ElementRef> AccessibilityBackend::hitTest(ns::Point global, std::optional<Pid> only, double timeout) {
    const std::optional<ElementRef> hit = elementAt(global, only);
    if (!hit) return {Error::noValue, {}};
    // The hit test is answered by the application that shows the point.
    if (!desk_.answerRequest(hit->pid, timeout)) return {Error::cannotComplete, {}};
    // The window may have closed during the wait. The search is not repeated; the client gets
    // noValue, as for an empty spot.
    if (check(*hit) != Error::success) return {Error::noValue, {}};
    return {Error::success, *hit};
}

} // namespace sim
