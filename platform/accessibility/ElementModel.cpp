/*
 * Answers Accessibility requests from the simulated desktop. Each call looks its target up again
 * by pid and window number, so a reference to a closed window is noticed and no window pointer is
 * kept between calls. attributeNames, isSettable and actionNames say what an element offers;
 * attributeValue, setAttribute and perform leave part of that testing to their caller, which has
 * to consult the lists first. Reads come straight from the application and window records, while
 * writes and actions become calls on the desktop. Nothing here holds state of its own.
 */
#include "platform/accessibility/ElementModel.h"

#include "platform/sim/Desktop.h"
#include "platform/sim/WindowParts.h"

namespace ax::model {

namespace {

using sim::PartRef;
using sim::WindowPart;

// Fetched anew on each use, so a desktop installed later is the one that answers.
sim::Desktop& desk() { return sim::Desktop::current(); }

// Null for a reference that is not to a window, for a window that is gone, and for one whose owner
// is not the pid in the reference. Callers take null as the target no longer being there.
const sim::Window* windowOf(const ElementRef& r) {
    if (r.kind != ElementKind::Window) return nullptr;
    const sim::Window* w = desk().window(r.window);
    return w && w->owner == r.pid ? w : nullptr;
}

Element appElement(Pid pid) { return Element(ElementRef{ElementKind::Application, pid, 0, {}}); }

// The part travels inside the reference as its handle, and the functions below turn it back into a
// PartRef. An empty part stands for the window itself.
Element partElement(const sim::Window& w, PartRef part) {
    return Element(ElementRef{ElementKind::Window, w.owner, w.number, part});
}

std::vector<Element> accessibleWindows(Pid pid) {
    std::vector<Element> out;
    for (sim::WindowNumber n : desk().windowsOf(pid)) {
        // Windows marked inaccessible stay on the desktop but are left out of the application's
        // list.
        const sim::Window* w = desk().window(n);
        if (w && w->accessible) out.push_back(partElement(*w, {}));
    }
    return out;
}

std::optional<Element> focusedWindowElement(Pid pid) {
    auto n = desk().focusedWindow(pid);
    if (!n) return std::nullopt;
    // Relies on focusedWindow naming only windows the desktop still has.
    return partElement(*desk().window(*n), {});
}

// The focused element is taken to be the content area of the focused window; no finer focus is
// modelled.
std::optional<Element> focusedContent(Pid pid) {
    auto n = desk().focusedWindow(pid);
    if (!n) return std::nullopt;
    return partElement(*desk().window(*n), {WindowPart::Content});
}

// A description set on the window wins, then the one for its subrole; a window with neither, or
// with an unknown subrole, is plainly "window".
std::string roleDescriptionOf(const sim::Window& w) {
    if (!w.roleDescription.empty()) return w.roleDescription;
    if (w.subrole == "AXStandardWindow") return "standard window";
    if (w.subrole == "AXDialog") return "dialog";
    if (w.subrole == "AXSystemDialog") return "system dialog";
    if (w.subrole == "AXFloatingWindow") return "floating window";
    return "window";
}

std::string partRoleDescription(const sim::Window& w, PartRef p) {
    switch (p.part) {
    case WindowPart::Window: return roleDescriptionOf(w);
    case WindowPart::CloseButton: return "close button";
    case WindowPart::MinimizeButton: return "minimise button";
    // One green button plays two roles, and the full-screen role wins when the window has it.
    case WindowPart::GreenButton: return w.fullScreenButton ? "full screen button" : "zoom button";
    case WindowPart::Title: return "text";
    case WindowPart::Content: return "scroll area";
    case WindowPart::Child: return "element";
    }
    return {};
}

Result<Value> ok(Value v) { return {Error::success, std::move(v)}; }
// For an attribute the element has but which is empty at the moment, such as the focused window of
// an application without one. attributeUnsupported is kept for names the element does not know.
Result<Value> none() { return {Error::noValue, {}}; }

Result<Value> elementOrNone(const std::optional<Element>& e) { return e ? ok(*e) : none(); }

bool isButton(WindowPart p) {
    return p == WindowPart::CloseButton || p == WindowPart::MinimizeButton || p == WindowPart::GreenButton;
}

} // namespace

Error check(const ElementRef& r) {
    switch (r.kind) {
    case ElementKind::SystemWide: return Error::success;
    // An application that does not run gives cannotComplete, whereas a missing window gives
    // invalidUIElement, so callers can tell the two apart.
    case ElementKind::Application: return desk().application(r.pid) ? Error::success : Error::cannotComplete;
    case ElementKind::Window: {
        const sim::Window* w = windowOf(r);
        // The part is tested as well as the window, since a reference may name a button or child
        // that this window does not have.
        if (!w || !sim::hasPart(*w, r.part)) return Error::invalidUIElement;
        return Error::success;
    }
    }
    return Error::failure;
}

// The list follows the target's present state, so optional attributes come and go with it.
// Requests compare names against it before they read or write, which makes it the gate for
// attributeValue and setAttribute.
std::vector<std::string> attributeNames(const ElementRef& r) {
    if (r.kind == ElementKind::SystemWide) return {"AXRole", "AXRoleDescription", "AXFocusedApplication", "AXFocusedUIElement"};
    if (r.kind == ElementKind::Application) {
        std::vector<std::string> names{"AXRole",        "AXRoleDescription",  "AXTitle",    "AXChildren",
                                       "AXWindows",     "AXFocusedWindow",    "AXMainWindow", "AXFocusedUIElement",
                                       "AXFrontmost",   "AXHidden"};
        const sim::Application* app = desk().application(r.pid);
        // Only the listing depends on this flag; attributeValue and isSettable answer for the name
        // without looking at it. An application without the flag therefore appears to lack the
        // attribute only through this list.
        if (app && app->listsEnhancedUserInterface) names.push_back("AXEnhancedUserInterface");
        if (app && !app->description.empty()) names.push_back("AXDescription");
        return names;
    }
    const sim::Window* w = windowOf(r);
    // A vanished window has no attributes; the empty list makes any name look unsupported.
    if (!w) return {};
    const PartRef p = r.part;
    if (p.part == WindowPart::Window) {
        std::vector<std::string> names{"AXRole", "AXRoleDescription"};
        if (!w->subrole.empty()) names.push_back("AXSubrole");
        for (const char* n : {"AXTitle", "AXPosition", "AXSize", "AXFocused", "AXMain", "AXMinimized", "AXParent",
                              "AXChildren", "AXTopLevelUIElement"})
            names.push_back(n);
        if (sim::hasPart(*w, {WindowPart::Title})) names.push_back("AXTitleUIElement");
        // Without this flag the window may still have its buttons, but they are not offered as
        // attributes.
        if (w->buttonsAsAttributes) {
            if (sim::hasPart(*w, {WindowPart::CloseButton})) names.push_back("AXCloseButton");
            if (sim::hasPart(*w, {WindowPart::MinimizeButton})) names.push_back("AXMinimizeButton");
            // Both names can be listed for the one green button: with zoomButton and
            // fullScreenButton set, AXZoomButton and AXFullScreenButton lead to the same element.
            if (sim::hasPart(*w, {WindowPart::GreenButton}) && w->zoomButton) names.push_back("AXZoomButton");
            if (sim::hasPart(*w, {WindowPart::GreenButton}) && w->fullScreenButton) names.push_back("AXFullScreenButton");
        }
        // Depends on the window having a full-screen button, not on whether its buttons are
        // offered as attributes.
        if (w->fullScreenButton) names.push_back("AXFullScreen");
        if (w->document) names.push_back("AXDocument");
        if (!w->identifier.empty()) names.push_back("AXIdentifier");
        if (!w->description.empty()) names.push_back("AXDescription");
        // Listed for dialogs only, and its value is then always true.
        if (w->subrole == "AXDialog" || w->subrole == "AXSystemDialog") names.push_back("AXModal");
        return names;
    }
    std::vector<std::string> names{"AXRole", "AXRoleDescription"};
    if (!sim::partSubrole(*w, p).empty()) names.push_back("AXSubrole");
    if (p.part == WindowPart::Title) names.push_back("AXValue");
    // The child number is used as an index without a test here, so check must have accepted the
    // part beforehand.
    if (p.part == WindowPart::Child && !w->children[static_cast<std::size_t>(p.child)].title.empty())
        names.push_back("AXTitle");
    for (const char* n : {"AXPosition", "AXSize", "AXParent", "AXWindow", "AXTopLevelUIElement"}) names.push_back(n);
    if (isButton(p.part) || p.part == WindowPart::Child) names.push_back("AXEnabled");
    if (p.part == WindowPart::Content || p.part == WindowPart::Child) names.push_back("AXChildren");
    return names;
}

// Tests names from the general to the particular: those shared by windows and their parts first,
// then those of parts, then those of the window itself. Several answers do not test whether the
// name fits the element, and count on attributeNames having been consulted.
Result<Value> attributeValue(const ElementRef& r, std::string_view a) {
    if (r.kind == ElementKind::SystemWide) {
        if (a == "AXRole") return ok("AXSystemWide");
        if (a == "AXRoleDescription") return ok("system wide");
        auto front = desk().frontmostPid();
        if (a == "AXFocusedApplication") return front ? ok(appElement(*front)) : none();
        // noValue both when no application is in front and when the one in front has no focused
        // window.
        if (a == "AXFocusedUIElement") return front ? elementOrNone(focusedContent(*front)) : none();
        return {Error::attributeUnsupported, {}};
    }
    if (r.kind == ElementKind::Application) {
        const sim::Application* app = desk().application(r.pid);
        if (!app) return {Error::cannotComplete, {}};
        if (a == "AXRole") return ok("AXApplication");
        if (a == "AXRoleDescription") return ok("application");
        if (a == "AXTitle") return ok(app->name);
        // An application's children are exactly its accessible windows, so both names give one
        // list.
        if (a == "AXChildren" || a == "AXWindows") return ok(accessibleWindows(r.pid));
        // Focused and main window are the same one within an application.
        if (a == "AXFocusedWindow" || a == "AXMainWindow") return elementOrNone(focusedWindowElement(r.pid));
        if (a == "AXFocusedUIElement") return elementOrNone(focusedContent(r.pid));
        // With no application in front the optional is empty and compares unequal, which gives
        // false.
        if (a == "AXFrontmost") return ok(desk().frontmostPid() == r.pid);
        if (a == "AXHidden") return ok(app->hidden);
        if (a == "AXEnhancedUserInterface") return ok(app->enhancedUserInterface);
        if (a == "AXDescription" && !app->description.empty()) return ok(app->description);
        return {Error::attributeUnsupported, {}};
    }
    const sim::Window* w = windowOf(r);
    if (!w) return {Error::invalidUIElement, {}};
    const PartRef p = r.part;
    // The frame belongs to the part asked about, so position and size below serve windows and
    // parts alike.
    const ns::Rect frame = sim::partFrame(*w, p);
    if (a == "AXRole") return ok(sim::partRole(*w, p));
    if (a == "AXRoleDescription") return ok(partRoleDescription(*w, p));
    if (a == "AXSubrole") return ok(sim::partSubrole(*w, p));
    if (a == "AXPosition") return ok(frame.origin);
    if (a == "AXSize") return ok(frame.size);
    // Answered ahead of the split between parts and windows: a window is its own top-level
    // element.
    if (a == "AXTopLevelUIElement") return ok(partElement(*w, {}));
    if (p.part != WindowPart::Window) {
        // The tree is flat below a window: the parent of any part is the window, never another
        // part.
        if (a == "AXParent" || a == "AXWindow") return ok(partElement(*w, {}));
        // The text of the title part is the window's title; attributeNames lists AXValue for that
        // part alone.
        if (a == "AXValue") return ok(w->title);
        // Indexes children, which is valid only for a child part; attributeNames offers AXTitle
        // among parts only to a child with a title.
        if (a == "AXTitle") return ok(w->children[static_cast<std::size_t>(p.child)].title);
        if (a == "AXEnabled") return ok(true);
        if (a == "AXChildren") return ok(std::vector<Element>{});
        return {Error::attributeUnsupported, {}};
    }
    if (a == "AXTitle") return ok(w->title);
    if (a == "AXFocused") return ok(desk().keyWindow() == w->number);
    // Main is judged per application and focus against the desktop's key window, so windows of two
    // applications can both be main while at most one of them is focused.
    if (a == "AXMain") return ok(desk().focusedWindow(w->owner) == w->number);
    if (a == "AXMinimized") return ok(w->minimized);
    if (a == "AXFullScreen") return ok(w->fullScreen);
    if (a == "AXParent") return ok(appElement(w->owner));
    if (a == "AXChildren") {
        std::vector<Element> kids;
        for (PartRef c : sim::childParts(*w)) kids.push_back(partElement(*w, c));
        return ok(kids);
    }
    // This and the button elements below are built without looking whether the part exists;
    // attributeNames leaves out the absent ones.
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

// For an application the answer does not depend on its state; for a window it follows what the
// window allows. Parts are never settable.
bool isSettable(const ElementRef& r, std::string_view a) {
    if (r.kind == ElementKind::Application)
        return a == "AXFrontmost" || a == "AXHidden" || a == "AXEnhancedUserInterface";
    const sim::Window* w = windowOf(r);
    // A missing window is simply not settable; reporting it as invalid is left to check.
    if (!w || r.part.part != WindowPart::Window) return false;
    if (a == "AXPosition") return w->movable;
    if (a == "AXSize") return w->resizable;
    if (a == "AXMain" || a == "AXFocused") return true;
    // The minimised state can be set only where the window has the button for it, and full screen
    // likewise below.
    if (a == "AXMinimized") return w->minimizeButton;
    if (a == "AXFullScreen") return w->fullScreenButton;
    return false;
}

// Converts the value to the type the attribute needs and hands it to the desktop; a value of the
// wrong type is illegalArgument and changes nothing. It does not ask isSettable, so the caller
// must have done so.
Error setAttribute(const ElementRef& r, std::string_view a, const Value& v) {
    sim::Desktop& d = desk();
    if (r.kind == ElementKind::Application) {
        // An application's settable attributes are all booleans, so one conversion serves the
        // whole branch.
        const auto b = v.asBool();
        if (!b) return Error::illegalArgument;
        if (a == "AXFrontmost") {
            // Setting false succeeds without effect: an application leaves the front only when
            // another takes its place.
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
        // success means the request was passed on, not that the window now stands at that point; a
        // caller who needs the result has to read AXPosition again.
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
        // As with AXFrontmost, false is accepted and does nothing.
        if (*b) d.raiseWindow(r.window);
    } else if (a == "AXMinimized") {
        d.setMinimized(r.window, *b);
    } else if (a == "AXFullScreen") {
        d.setFullScreen(r.window, *b);
    }
    return Error::success;
}

// Makes the same requests as setAttribute, with a delay: a position with late 2 is due 2 s from
// now. There is no result, as the caller has had its answer already, so a part, another attribute
// or a value of the wrong type is dropped silently.
void deliverLateFrameRequest(const ElementRef& r, std::string_view a, const Value& v, double late) {
    if (r.kind != ElementKind::Window || r.part.part != WindowPart::Window) return;
    if (a == "AXPosition") {
        if (auto p = v.asPoint()) desk().requestPosition(r.window, *p, late);
    } else if (a == "AXSize") {
        if (auto s = v.asSize()) desk().requestSize(r.window, *s, late);
    }
}

// Only windows and their parts have actions. The list is what performAction checks a name against,
// so an action added to perform must be added here too.
std::vector<std::string> actionNames(const ElementRef& r) {
    if (r.kind != ElementKind::Window) return {};
    const sim::Window* w = windowOf(r);
    if (!w) return {};
    switch (r.part.part) {
    case WindowPart::Window: return {"AXRaise"};
    case WindowPart::CloseButton:
    case WindowPart::MinimizeButton: return {"AXPress"};
    case WindowPart::GreenButton: return {"AXPress", "AXZoomWindow"};
    case WindowPart::Title: return {};
    case WindowPart::Content: return {"AXShowMenu"};
    case WindowPart::Child: return {"AXPress", "AXShowMenu"};
    }
    return {};
}

// Carries out the action without testing that the element offers it; actionNames must have been
// consulted. An action with no case here, such as AXShowMenu, returns success and changes nothing.
Error perform(const ElementRef& r, std::string_view action) {
    sim::Desktop& d = desk();
    const sim::Window* w = windowOf(r);
    if (!w) return Error::invalidUIElement;
    // Copied out so that the calls below name the window by number and need no record that closing
    // may remove.
    const sim::WindowNumber n = w->number;
    if (action == "AXRaise") {
        d.raiseWindow(n);
    } else if (action == "AXZoomWindow") {
        d.zoomWindow(n);
    } else if (action == "AXPress") {
        switch (r.part.part) {
        case WindowPart::CloseButton: d.closeWindow(n); break;
        // Pressing only ever minimises; coming back goes through AXMinimized.
        case WindowPart::MinimizeButton: d.setMinimized(n, true); break;
        case WindowPart::GreenButton:
            // Toggles: a window in full screen leaves it, any other enters it. Only without a
            // full-screen button does the press zoom, while AXZoomWindow zooms in either case.
            if (w->fullScreenButton) d.setFullScreen(n, !w->fullScreen);
            else d.zoomWindow(n);
            break;
        // Pressing a child is accepted and has no effect on the desktop.
        default: break;
        }
    }
    return Error::success;
}

// Walks the windows in the desktop's order and answers with the first that is on screen, takes the
// mouse and contains the point.
std::optional<ElementRef> hitTest(ns::Point global, std::optional<Pid> only) {
    sim::Desktop& d = desk();
    for (sim::WindowNumber n : d.windowOrder()) {
        const sim::Window* w = d.window(n);
        if (!w || w->ignoresMouse || !d.isOnScreen(n) || !ns::pointInRect(global, w->frame)) continue;
        // Windows of other applications are stepped over, not counted as covering the point, so a
        // search limited to one application also finds its window underneath another's.
        if (only && w->owner != *only) continue;
        // An inaccessible window still stops the search; only its application can be named, not
        // the window or a window behind it.
        if (!w->accessible) return ElementRef{ElementKind::Application, w->owner, 0, {}};
        const std::optional<PartRef> part = sim::partAt(*w, global);
        // A point inside the frame but on no particular part gives the window itself.
        return ElementRef{ElementKind::Window, w->owner, n, part.value_or(PartRef{})};
    }
    return std::nullopt;
}

} // namespace ax::model
