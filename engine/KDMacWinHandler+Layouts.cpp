// Window layouts: the frames of the visible windows saved in one of four
// slots (JSON text in the user defaults) and given back later, each saved
// window matched to a window there is now in four passes of falling
// accuracy. The rules are pure functions (WindowLayoutRules); this file
// reads the windows, keeps the slots and places the matched windows.

#include "engine/AXAttributeNames.h"
#include "engine/KDApiAccess.h"
#include "engine/KDMacWinHandler.h"
#include "engine/LayoutCandidates.h"
#include "engine/StoredWindowLayout.h"
#include "engine/StringSimilarity.h"
#include "engine/WindowElement.h"
#include "platform/appkit/Screen.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

#include <cmath>
#include <functional>
#include <unordered_map>

namespace wa = WindowAction;
namespace k = engine::layoutkey;

namespace {

// The restore parses the slot this long after the request.
constexpr double kParseDelay = 0.01;

// Some attributes hold a URL instead of a string; its text is used then, so that both kinds can be
// saved and compared as text. Other kinds of value count as missing.
std::optional<std::string> textOf(std::string_view attribute, const std::optional<ax::Element>& e) {
    const auto v = KDApiAccess::valueOfExistingAttribute_ofUIElement(attribute, e);
    if (!v) return std::nullopt;
    if (auto s = v->asString()) return s;
    if (const auto url = v->asURL()) return url->text;
    return std::nullopt;
}


// The key is the plain decimal id of the save action, which restoreWindowLayoutWithID has to work
// out again from its own id.
std::string slotKey(std::int64_t layoutID) { return std::to_string(layoutID); }
// The prefix keeps named layouts apart from the numbered slots: a layout named "7" is stored under
// "win-lay-7", not under "7".
std::string namedKey(const std::string& name) { return "win-lay-" + name; }

// Compares by value, so each entry equal to the matched one is left out. The order of the others
// is kept.
std::vector<QLNWindowLayoutDescription> without(const std::vector<QLNWindowLayoutDescription>& current,
                                                const QLNWindowLayoutDescription& matched) {
    std::vector<QLNWindowLayoutDescription> rest;
    rest.reserve(current.size());
    for (const QLNWindowLayoutDescription& d : current)
        if (!(d == matched)) rest.push_back(d);
    return rest;
}

} // namespace

// ---- Entries -----------------------------------------------------------------

void KDMacWinHandler::performWindowLayoutAction(QLNWindowActionID action) {
    // The save and restore functions receive the action id itself, not a slot number from 1 to 4.
    // Ids not listed here are ignored.
    switch (action) {
    case wa::SaveLayout1:
    case wa::SaveLayout2:
    case wa::SaveLayout3:
    case wa::SaveLayout4: saveCurrentWindowLayoutWithID(action); break;
    case wa::RestoreLayout1:
    case wa::RestoreLayout2:
    case wa::RestoreLayout3:
    case wa::RestoreLayout4: restoreWindowLayoutWithID(action); break;
    case wa::FloatOnTop: floatOnTop(nullptr); break;
    default: break;
    }
}

namespace {

// Only the values are written. The accessibility references belong to the running windows and
// would mean nothing in a later session. An earlier layout under the same key is replaced.
void storeLayout(const std::vector<QLNWindowLayoutDescription>& windows, const std::string& key) {
    std::vector<engine::LayoutDescription> layout;
    layout.reserve(windows.size());
    for (const QLNWindowLayoutDescription& w : windows) layout.push_back(w.values);
    ns::UserDefaults::standard().setObject_forKey(ns::Value(engine::windowLayoutJSONText(layout)), key);
}

} // namespace

// Asks for the descriptions without references, since only their values reach the store.
void KDMacWinHandler::saveCurrentWindowLayoutWithID(std::int64_t layoutID) {
    storeLayout(generateAllWindowLayoutDescription(false), slotKey(layoutID));
}

void KDMacWinHandler::saveCurrentWindowLayoutWithName(const std::string& name) {
    storeLayout(generateAllWindowLayoutDescription(false), namedKey(name));
}

// Layouts are stored under the id of the save action, and each restore id must be one above its
// save id. If the ids in WindowAction are ever renumbered, this pairing has to be kept or the
// wrong slot is read.
void KDMacWinHandler::restoreWindowLayoutWithID(std::int64_t layoutID) { restoreStoredLayout(slotKey(layoutID - 1)); }

void KDMacWinHandler::restoreWindowLayoutWithName(const std::string& name) { restoreStoredLayout(namedKey(name)); }

// The slot is read at once, its text is parsed after a short delay on a background queue, and the
// result comes back to the main queue to move the windows. The text travels as a copy, so a save
// made in between does not change this restore. A slot that was never filled ends the call without
// a message.
void KDMacWinHandler::restoreStoredLayout(const std::string& key) {
    const auto stored = ns::UserDefaults::standard().objectForKey(key);
    if (!stored) return;
    const std::string* text = stored->asString();
    if (!text) {
        ns::log("The window layout \"" + key + "\" is not a text; nothing is restored");
        return;
    }
    // The work passes through two queues and may outlive the handler. The weak pointer is locked
    // only on the main queue, just before the handler is used, and a handler that is gone ends the
    // restore there.
    std::weak_ptr<KDMacWinHandler*> alive = lifetime_;
    performAfterDelay(kParseDelay, [alive, key, text = *text](KDMacWinHandler&) {
        ns::dispatchGlobal(
            [alive, key, text] {
                // Parsing needs nothing of the handler, so this step can run off the main thread.
                auto parsed = engine::windowLayoutFromJSONText(text);
                ns::dispatchMain([alive, key, parsed = std::move(parsed)]() mutable {
                    const auto self = alive.lock();
                    if (!self) return;
                    // A damaged text moves no window at all: the layout is restored from a
                    // complete parse or not touched.
                    if (!parsed.layout) {
                        ns::log("The window layout \"" + key + "\" is " + parsed.error + "; nothing is restored");
                        return;
                    }
                    (*self)->restoreLayout(std::move(*parsed.layout));
                });
            },
            ns::QueuePriority::High);
    });
}

// Starts with pass 1 and without a window list. The windows are therefore read when the delayed
// call runs, not when it is requested.
void KDMacWinHandler::restoreLayout(std::vector<engine::LayoutDescription> saved) {
    performAfterDelay(0, [saved = std::move(saved)](KDMacWinHandler& h) mutable {
        h.restoreLayout_matchingAccuracy_newCurrent(std::move(saved), 1, std::nullopt);
    });
}

// ---- Describing the windows ----------------------------------------------------

bool KDMacWinHandler::isThisAStandardWindow(const std::optional<ax::Element>& window) {
    // Tells whether a window has a close button, looked for in two ways. No window and a
    // full-screen window are both answered with false.
    if (!window || WindowElement(window).isFullScreen()) return false;
    // First the attribute names, which need no walk through the children. A window that lists the
    // attribute counts even if its value is empty.
    if (const auto names = ax::copyAttributeNames(*window); names.ok())
        for (const std::string& n : names.value)
            if (n == axname::CloseButton) return true;
    // Otherwise the direct children are searched by subrole, which has the same name as the
    // attribute. Deeper descendants are not looked at.
    const auto children = KDApiAccess::valueOfExistingAttribute_ofUIElement(axname::Children, window);
    const auto list = children ? children->asElements() : std::nullopt;
    if (!list) return false;
    for (const ax::Element& child : *list)
        if (textOf(axname::Subrole, child) == axname::CloseButton) return true;
    return false;
}

// Saving and restoring both describe windows through this function, so their fields are made in
// the same way and can be compared. withReferences adds the element, without which a restore
// cannot move the window.
std::vector<QLNWindowLayoutDescription> KDMacWinHandler::generateAllWindowLayoutDescription(bool withReferences) {
    std::vector<QLNWindowLayoutDescription> out;
    // The visible windows list an application's windows once for each of
    // its windows on screen; each window is described once.
    for (const ax::Element& w : getAllVisibleWindowsOnce()) {
        engine::LayoutWindowFacts facts;
        // Asked first, because a window that cannot be moved is of no use to a layout, and the
        // many attribute reads below are spared.
        facts.positionSettable = KDApiAccess::accessibilityAttribute_isSettableForElement(axname::Position, w);
        if (!facts.positionSettable) continue;
        const WindowElement window(w);
        facts.title = window.title();
        facts.position = window.position();
        facts.size = window.size();
        // Only a short title makes the filter ask.
        facts.standardWindow = engine::characterCount(facts.title.value_or("")) >= 2 || isThisAStandardWindow(w);
        facts.role = window.role();
        // The descriptions and titles of the surrounding elements are kept beside the window's
        // own, as further marks by which the window can be recognised later.
        facts.topLevelDesc = textOf(axname::Description, WindowElement::elementAttribute(axname::TopLevelUIElement, w));
        const auto parent = WindowElement::elementAttribute(axname::Parent, w);
        facts.parentDesc = textOf(axname::Description, parent);
        facts.parentTitle = textOf(axname::Title, parent);
        facts.document = textOf(axname::Document, w);
        facts.desc = textOf(axname::Description, w);
        // No description comes back for a window that the rules leave out, and it is then missing
        // from a saved layout as well as from the candidates of a restore.
        auto description = engine::layoutDescriptionFor(facts);
        if (!description) continue;
        QLNWindowLayoutDescription d{std::move(*description), std::nullopt};
        if (withReferences) d.axRef = w;
        out.push_back(std::move(d));
    }
    return out;
}

// ---- Restoring ---------------------------------------------------------------

KDMacWinHandler::LayoutDisplays KDMacWinHandler::layoutDisplays() {
    LayoutDisplays d;
    for (const ns::Screen& screen : ns::Screen::screens()) {
        d.frames.push_back(flippedScreenBounds(screen.frame()));
        d.usable.push_back(flippedScreenBounds(getReallyVisibleFrameForScreen(screen)));
    }
    return d;
}

// One call is one pass. It tries to place each saved window and hands those left over, with the
// windows still free, to the next pass with a looser rule. The strict rules come first so that a
// vague match cannot take a window that fits another entry better.
void KDMacWinHandler::restoreLayout_matchingAccuracy_newCurrent(
    std::vector<engine::LayoutDescription> saved, int accuracy,
    std::optional<std::vector<QLNWindowLayoutDescription>> current) {
    // Ends the recursion: what no pass could match is dropped without a message.
    if (accuracy > engine::kLayoutAccuracies) return;
    // Only a call without a list reads the windows. Later passes get the remaining candidates, so
    // a window already given away is not offered again.
    if (!current) current = generateAllWindowLayoutDescription(true);
    // The scope is opened only if none is active yet. It lives until this call returns, and the
    // next pass is called from inside it, so one scope can serve all passes.
    std::optional<WindowNumberScope> numbers;
    if (!windowNumberScope_) {
        std::vector<ax::Element> windows;
        windows.reserve(current->size());
        for (const QLNWindowLayoutDescription& c : *current)
            if (c.axRef) windows.push_back(*c.axRef);
        numbers.emplace(*this, std::move(windows));
    }
    const LayoutDisplays displays = layoutDisplays();
    engine::LayoutCandidates candidates(*current);

    // A window showing a document of the layout is kept for that document's
    // own entry: another entry of the same folder must not take it first.
    std::unordered_map<std::string, std::size_t> waitingDocuments;
    // The parent's title is part of the key, so the same document open in two applications is
    // counted separately. The line break keeps the two texts apart.
    auto documentKey = [](const engine::LayoutDescription& d) {
        return engine::layoutText(d, k::parentTitle) + '\n' + engine::layoutText(d, k::document);
    };
    // Counts instead of a plain set, because a layout may hold two windows of one document, and
    // both have a claim. Later passes make no reservations.
    if (accuracy == 1)
        for (const engine::LayoutDescription& s : saved)
            if (!engine::layoutText(s, k::document).empty()) ++waitingDocuments[documentKey(s)];

    std::vector<engine::LayoutDescription> unmatched;
    for (engine::LayoutDescription& s : saved) {
        std::function<bool(std::size_t)> claimedElsewhere;
        // Example: the layout holds a.txt and then b.txt, and only b.txt is open. For a.txt the
        // window is refused, as b.txt still waits with a count of 1; then b.txt takes it and the
        // count falls to 0. The index n counts in *current, which must stay unchanged during the
        // pass.
        if (accuracy == 1)
            claimedElsewhere = [&](std::size_t n) {
                const engine::LayoutDescription& c = (*current)[n].values;
                const std::string& doc = engine::layoutText(c, k::document);
                // A window without a document, or with the very document of this entry, is free
                // for it.
                if (doc.empty() || doc == engine::layoutText(s, k::document)) return false;
                const auto it = waitingDocuments.find(documentKey(c));
                return it != waitingDocuments.end() && it->second > 0;
            };
        if (const auto matched = restoreSavedWindow(s, candidates, accuracy, displays, claimedElsewhere)) {
            // Takes the window out at once, so that the next saved entry of this pass cannot get
            // it too. Entries that come earlier in the layout thus choose first.
            candidates.take(*matched);
            // The claim is settled and no longer blocks other windows of the same document. The
            // check for more than zero matters because the count is unsigned and would wrap
            // around.
            if (accuracy == 1 && !engine::layoutText(s, k::document).empty())
                if (const auto it = waitingDocuments.find(documentKey(s)); it != waitingDocuments.end() && it->second > 0)
                    --it->second;
        } else {
            unmatched.push_back(std::move(s));
        }
    }
    if (unmatched.empty()) return;
    // Passes on only the entries without a window and only the windows without an entry.
    restoreLayout_matchingAccuracy_newCurrent(std::move(unmatched), accuracy + 1, candidates.remaining());
}

// A single step for one saved window, without reservations for documents. nullopt means no match;
// otherwise the list without the matched window comes back, even if the window did not have to
// move.
std::optional<std::vector<QLNWindowLayoutDescription>> KDMacWinHandler::restoreWindow_forLayout_matchingAccuracy(
    const engine::LayoutDescription& s, const std::vector<QLNWindowLayoutDescription>& current, int accuracy) {
    engine::LayoutCandidates candidates(current);
    const auto matched = restoreSavedWindow(s, candidates, accuracy, layoutDisplays(), nullptr);
    if (!matched) return std::nullopt;
    return without(current, current[*matched]);
}

// Finds the window for one saved entry and moves it if needed. The index returned means matched,
// not moved: several paths below return it with the frame untouched, and the caller must still
// take the window out. Taking it out is left to the caller.
std::optional<std::size_t> KDMacWinHandler::restoreSavedWindow(const engine::LayoutDescription& s,
                                                               engine::LayoutCandidates& candidates, int accuracy,
                                                               const LayoutDisplays& displays,
                                                               const std::function<bool(std::size_t)>& claimedElsewhere) {
    if (accuracy < 1 || accuracy > engine::kLayoutAccuracies) return std::nullopt;
    const std::vector<QLNWindowLayoutDescription>& current = candidates.windows();
    // A window without a reference cannot be moved, so it may only match if its frame is already
    // the saved one. A refused candidate does not end the search, as the next one may still fit.
    const auto matched = candidates.firstMatch(s, accuracy, [&](std::size_t n) {
        if (claimedElsewhere && claimedElsewhere(n)) return false;
        return engine::layoutFramesMatch(s, current[n].values) || current[n].axRef.has_value();
    });
    if (!matched) return std::nullopt;
    const QLNWindowLayoutDescription& c = current[*matched];
    // Already in place, so no frame is sent.
    if (engine::layoutFramesMatch(s, c.values)) return matched;
    // A window saved without its size or position keeps its frame: it is
    // matched, so that no other window takes its place, but never sent to a
    // zero size or to the origin; nor to a damaged frame, nor where no
    // display is any more.
    const auto frame = engine::savedLayoutFrame(s);
    if (!frame) return matched;
    const ns::Rect& r = *frame;
    // The finite checks are needed beside the size checks: a width that is not a number gives
    // false for "<= 0" and would pass, as would an infinite one.
    if (!std::isfinite(r.minX()) || !std::isfinite(r.minY()) || !std::isfinite(r.width()) ||
        !std::isfinite(r.height()) || r.width() <= 0 || r.height() <= 0) {
        ns::log("The saved frame of the window \"" + engine::layoutText(s, k::windowName) + "\" of \"" +
                engine::layoutText(s, k::parentTitle) + "\" (" + engine::layoutText(s, k::position) + " " +
                engine::layoutText(s, k::size) + ") is not a usable frame; the window stays where it is");
        return matched;
    }
    // The frame to set may differ from the saved one, since it is worked out from the displays
    // connected now. The reference is present here: without one, only equal frames could have
    // matched, and those have returned above.
    if (const auto placed = engine::frameOnConnectedDisplay(r, displays.frames, displays.usable))
        setSpecificRect_forWindow(*placed, c.axRef);
    return matched;
}

// This and the three functions after it give access to the rules of the single passes. They only
// forward their arguments and use no state of the handler.
bool KDMacWinHandler::shouldRestoreAccuracy1Saved_current_sameApps(const engine::LayoutDescription& s,
                                                                   const engine::LayoutDescription& c,
                                                                   const engine::SameAppDescriptions& sameApps) {
    return engine::shouldRestoreAccuracy1(s, c, sameApps);
}

bool KDMacWinHandler::shouldRestoreAccuracy2Saved_current_sameApps(const engine::LayoutDescription& s,
                                                                   const engine::LayoutDescription& c,
                                                                   const engine::SameAppDescriptions& sameApps) {
    return engine::shouldRestoreAccuracy2(s, c, sameApps);
}

bool KDMacWinHandler::shouldRestoreAccuracy3Saved_current_sameApps(const engine::LayoutDescription& s,
                                                                   const engine::LayoutDescription& c,
                                                                   const engine::SameAppDescriptions& sameApps) {
    return engine::shouldRestoreAccuracy3(s, c, sameApps);
}

bool KDMacWinHandler::shouldRestoreAccuracy4Saved_current_sameApps(const engine::LayoutDescription& s,
                                                                   const engine::LayoutDescription& c,
                                                                   const engine::SameAppDescriptions& sameApps) {
    return engine::shouldRestoreAccuracy4(s, c, sameApps);
}
