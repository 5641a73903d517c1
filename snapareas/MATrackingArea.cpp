#include "snapareas/MATrackingArea.h"

#include "platform/appkit/Application.h"
#include "platform/appkit/Event.h"
#include "platform/appkit/Screen.h"
#include "platform/appkit/Window.h"
#include "platform/carbon/MouseButtonState.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessState.h"
#include "platform/foundation/RunLoop.h"
#include "snapareas/NSWindowLiveFrame.h"
#include "snapareas/QLNDragPointCenter.h"
#include "snapareas/QLNSnapAreaHost.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace {

using AreaList = std::vector<std::shared_ptr<MATrackingArea>>;

// Views and, at the same index, that view's areas, in the order they were
// registered, which is the order a poll visits them. A window that closes
// removes its views one by one, so a removal leaves an empty slot rather than
// moving every later view, and the slots are closed up once they are as many
// as the views left; the index finds a view's slot without a walk. The
// generation moves on every change, so that a poll knows when a callback
// changed the registry under it.
struct Registry {
    std::vector<std::shared_ptr<ns::View>> views; // null in an emptied slot
    std::vector<AreaList> areas;
    std::unordered_map<const ns::View*, size_t> index;
    std::shared_ptr<ns::Timer> pollingTimer;
    std::shared_ptr<ns::Timer> floatingTimer;
    // Compared for equality only; a poll notes it at the start and checks list membership again
    // once it differs.
    std::uint64_t generation = 0;

    bool empty() const { return index.empty(); }

    void add(const std::shared_ptr<ns::View>& view, AreaList list) {
        index.emplace(view.get(), views.size());
        views.push_back(view);
        areas.push_back(std::move(list));
    }

    void remove(size_t i) {
        index.erase(views[i].get());
        views[i].reset();
        areas[i].clear();
        if (views.size() - index.size() >= index.size()) compact();
    }

    void clear() {
        views.clear();
        areas.clear();
        index.clear();
    }

private:
    void compact() {
        size_t kept = 0;
        for (size_t i = 0; i < views.size(); ++i) {
            if (!views[i]) continue;
            if (kept != i) {
                views[kept] = std::move(views[i]);
                areas[kept] = std::move(areas[i]);
            }
            index[views[kept].get()] = kept;
            ++kept;
        }
        views.resize(kept);
        areas.resize(kept);
    }
};

Registry& registry() { return ns::processState("snapareas").piece<Registry>(); }

std::ptrdiff_t indexOfView(const Registry& r, const ns::View* view) {
    auto it = r.index.find(view);
    return it == r.index.end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
}

bool isRegistered(const Registry& r, const ns::View* view, const MATrackingArea* area) {
    const auto i = indexOfView(r, view);
    if (i < 0) return false;
    const AreaList& list = r.areas[static_cast<size_t>(i)];
    return std::any_of(list.begin(), list.end(), [&](const auto& a) { return a.get() == area; });
}

std::shared_ptr<ns::Timer> startTimer(ns::TimeInterval interval) {
    // The timer repeats and captures nothing, so it keeps no view or area alive.
    auto timer = ns::Timer::timer(interval, true, [](ns::Timer& t) { MATrackingArea::checkMouseLocation(&t); });
    ns::RunLoop::main().addTimer(timer, ns::RunLoopMode::Common);
    return timer;
}

// Takes the registry's own pointer by reference and clears it, so that a later start makes a fresh
// timer.
void stopTimer(std::shared_ptr<ns::Timer>& timer) {
    if (timer) timer->invalidate();
    timer.reset();
}

void stopBothTimers(Registry& r) {
    stopTimer(r.pollingTimer);
    stopTimer(r.floatingTimer);
}

// A timer whose loop was torn down is no longer running.
bool runs(const std::shared_ptr<ns::Timer>& timer) { return timer && timer->isValid(); }

// The left and right buttons; the third does not count as a drag.
bool mouseButtonDown() {
    // The event-based state follows the events this application has handled; while it is inactive,
    // clicks go to other applications, so the current state is asked for instead.
    const std::uint32_t state = ns::Application::shared().isActive() ? carbon::getCurrentEventButtonState()
                                                                     : carbon::getCurrentButtonState();
    // Bits 0 and 1 are the two buttons: state 4, the third button alone, gives false, while 5
    // gives true.
    return (state & 0x3u) != 0;
}

ns::Rect displayFrameHoldingMostOf(const ns::Rect& rect, const std::vector<QLNScreenFrame>& screens) {
    QLNSnapAreaHost* host = QLNSnapAreaHost::current();
    if (!host || !host->dragPointCenter()) return {};
    return host->dragPointCenter()->findMonitorWhichContainsRect(rect, screens);
}

} // namespace

MATrackingArea::MATrackingArea(const ns::Rect& rect, Options options, std::shared_ptr<ns::Responder> owner,
                               ns::Dictionary userInfo)
    : rect_(rect), options_(options), owner_(std::move(owner)), userInfo_(std::move(userInfo)) {}

std::shared_ptr<MATrackingArea> MATrackingArea::initWithRect_options_owner_userInfo(
    const ns::Rect& rect, Options options, std::shared_ptr<ns::Responder> owner, ns::Dictionary userInfo) {
    return std::make_shared<MATrackingArea>(rect, options, std::move(owner), std::move(userInfo));
}

void MATrackingArea::addTrackingArea_toView(const std::shared_ptr<MATrackingArea>& area,
                                            const std::shared_ptr<ns::View>& view) {
    addTrackingArea_toView_floating(area, view, false);
}

void MATrackingArea::addTrackingArea_toView_floating(const std::shared_ptr<MATrackingArea>& area,
                                                     const std::shared_ptr<ns::View>& view, bool floating) {
    if (!area || !view) return;
    const Options o = area->options_;
    if (!(o & (kMouseEnteredAndExited | kMouseMoved))) return;
    if (!(o & (kActiveWhenFirstResponder | kActiveInKeyWindow | kActiveInActiveApp | kActiveAlways))) return;

    Registry& r = registry();
    if (const auto i = indexOfView(r, view.get()); i >= 0) {
        AreaList& list = r.areas[static_cast<size_t>(i)];
        if (std::find(list.begin(), list.end(), area) == list.end()) list.push_back(area);
    } else {
        r.add(view, AreaList{area});
    }
    ++r.generation;
    area->view_ = view;
    // Assuming the pointer inside keeps an area that is already under the
    // pointer from reacting; one the pointer reaches before the first poll
    // must still report entering, so where the view is on the screen the
    // pointer's position decides it now. A view not yet in a window has no
    // place to test, and its first poll in a window decides.
    if (o & kAssumeInside) {
        ns::Window* window = view->window();
        area->_setInside(!window || area->containsPointer(*view, *window, ns::Event::mouseLocation(),
                                                          QLNDragPointCenter::screenFramesOf(ns::Screen::screens())));
    }

    if (floating)
        startPollingFloating();
    else
        startPolling();
}

void MATrackingArea::removeTrackingArea_fromView(const std::shared_ptr<MATrackingArea>& area,
                                                 const std::shared_ptr<ns::View>& view) {
    if (!area || !view) return;
    Registry& r = registry();
    const auto i = indexOfView(r, view.get());
    if (i < 0) return;
    AreaList& list = r.areas[static_cast<size_t>(i)];
    auto it = std::find(list.begin(), list.end(), area);
    if (it == list.end()) return;
    list.erase(it);
    area->view_.reset();
    if (list.empty()) r.remove(static_cast<size_t>(i));
    ++r.generation;
    if (r.empty()) stopBothTimers(r);
}

void MATrackingArea::removeAllTrackingAreas() {
    Registry& r = registry();
    for (const AreaList& list : r.areas)
        for (const auto& area : list) area->view_.reset();
    r.clear();
    ++r.generation;
    stopBothTimers(r);
}

void MATrackingArea::removeAllTrackingAreasForView(const std::shared_ptr<ns::View>& view) {
    Registry& r = registry();
    const auto i = indexOfView(r, view.get());
    if (i < 0) return;
    for (const auto& area : r.areas[static_cast<size_t>(i)]) area->view_.reset();
    r.remove(static_cast<size_t>(i));
    ++r.generation;
    if (r.empty()) stopBothTimers(r);
}

std::optional<AreaList> MATrackingArea::trackingAreasForView(const std::shared_ptr<ns::View>& view) {
    const Registry& r = registry();
    const auto i = indexOfView(r, view.get());
    if (i < 0) return std::nullopt;
    return r.areas[static_cast<size_t>(i)];
}

void MATrackingArea::startPolling() {
    Registry& r = registry();
    // Starting twice keeps the running timer; one that has been invalidated is replaced.
    if (!runs(r.pollingTimer)) r.pollingTimer = startTimer(kPollingInterval);
}

void MATrackingArea::stopPolling() { stopTimer(registry().pollingTimer); }

void MATrackingArea::startPollingFloating() {
    Registry& r = registry();
    if (!runs(r.floatingTimer)) r.floatingTimer = startTimer(kFloatingPollingInterval);
}

void MATrackingArea::stopPollingFloating() { stopTimer(registry().floatingTimer); }

bool MATrackingArea::isPolling() { return runs(registry().pollingTimer); }
bool MATrackingArea::isPollingFloating() { return runs(registry().floatingTimer); }

void MATrackingArea::checkMouseLocation(ns::Timer*) {
    Registry& r = registry();
    // The owners' callbacks may add or remove areas and views: walk a copy,
    // flat so that taking it costs no allocation per view, and once the
    // registry has changed skip what is no longer in it.
    std::vector<std::shared_ptr<ns::View>> views;
    std::vector<std::shared_ptr<MATrackingArea>> areas;
    std::vector<size_t> ends; // where each view's areas end in areas
    views.reserve(r.index.size());
    ends.reserve(r.index.size());
    for (size_t i = 0; i < r.views.size(); ++i) {
        if (!r.views[i]) continue;
        views.push_back(r.views[i]);
        areas.insert(areas.end(), r.areas[i].begin(), r.areas[i].end());
        ends.push_back(areas.size());
    }
    const std::uint64_t generation = r.generation;
    const ns::Point m = ns::Event::mouseLocation();
    // The displays do not change within a poll: one look at their frames for all areas.
    const std::vector<QLNScreenFrame> screens = QLNDragPointCenter::screenFramesOf(ns::Screen::screens());

    for (size_t i = 0, begin = 0; i < views.size(); begin = ends[i++]) {
        ns::View& view = *views[i];
        ns::Window* window = view.window();
        if (!window) {
            for (size_t a = begin; a < ends[i]; ++a) areas[a]->_setNotInside();
            continue;
        }
        const ns::Point pw = window->convertScreenToBase(m);
        const ns::Point pv = view.convertPoint_fromView(pw, nullptr);
        for (size_t a = begin; a < ends[i]; ++a) {
            MATrackingArea& area = *areas[a];
            if (r.generation != generation && !isRegistered(r, &view, &area)) continue;
            // A callback may have closed the window under us.
            window = view.window();
            if (!window) break;
            area.poll(view, *window, m, pw, pv, screens);
        }
    }
}

bool MATrackingArea::isActiveIn(ns::View& view, ns::Window& window) const {
    // The tests run from the widest condition to the narrowest and the first option that is set
    // decides. With 0xA0, always and key window, the area is active regardless of the window.
    if (options_ & kActiveAlways) return true;
    const bool appActive = ns::Application::shared().isActive();
    if (options_ & kActiveInActiveApp) return appActive;
    if (options_ & kActiveInKeyWindow) return appActive && window.isKeyWindow();
    if (options_ & kActiveWhenFirstResponder)
        return appActive && window.isKeyWindow() && window.firstResponder() == &view;
    return false;
}

bool MATrackingArea::containsPointer(ns::View& view, ns::Window& window, ns::Point m,
                                     const std::vector<QLNScreenFrame>& screens) const {
    const ns::Rect local = (options_ & kInVisibleRect) ? view.visibleRect() : rect_;
    const ns::Rect r = NSWindowLiveFrame::convertLiveBaseRectToScreen(window, view.convertRect_toView(local, nullptr));
    const bool inRect = ns::pointInRect(m, r);
    const bool onDisplay = ns::mouseInRect(m, displayFrameHoldingMostOf(r, screens));
    return inRect && onDisplay;
}

void MATrackingArea::poll(ns::View& view, ns::Window& window, ns::Point m, ns::Point pw, ns::Point pv,
                          const std::vector<QLNScreenFrame>& screens) {
    const bool inside = containsPointer(view, window, m, screens);
    const bool wasInside = inside_;

    if (!isActiveIn(view, window)) return;
    const bool buttonDown = mouseButtonDown();
    if (!buttonDown && (options_ & kActiveOnlyDuringMouseDown)) return;
    if (buttonDown && !(options_ & kEnabledDuringMouseDrag)) return;

    // Keep the owner alive through its own callback, which may remove us.
    const std::shared_ptr<ns::Responder> owner = owner_;
    auto edgeEvent = [&](ns::EventType type) {
        ns::Event e(type, pw, 0);
        e.setTimestamp(0);
        e.setWindow(window.shared_from_this());
        e.setUserData(userInfo_);
        return e;
    };
    if ((options_ & kMouseEnteredAndExited) && !wasInside && inside) {
        inside_ = true;
        if (owner) owner->mouseEntered(edgeEvent(ns::EventType::MouseEntered));
    } else if ((options_ & kMouseEnteredAndExited) && wasInside && !inside) {
        inside_ = false;
        if (owner) owner->mouseExited(edgeEvent(ns::EventType::MouseExited));
    } else if ((options_ & kMouseMoved) && inside) {
        if (!wasInside) {
            inside_ = true;
        } else if (pv != lastMovedPoint_) {
            lastMovedPoint_ = pv;
            ns::Event e(ns::EventType::MouseMoved, pw, 0);
            e.setTimestamp(0);
            e.setWindow(window.shared_from_this());
            e.setClickCount(0);
            if (owner) owner->mouseMoved(e);
        }
    }
}

// Only this area's answer can have changed, so only this area is polled:
// a window that loads N areas would otherwise poll all of them N times.
void MATrackingArea::setRect(const ns::Rect& rect) {
    rect_ = rect;
    const std::shared_ptr<ns::View> view = view_.lock();
    if (!view) return;
    ns::Window* window = view->window();
    if (!window) {
        _setNotInside();
        return;
    }
    const ns::Point m = ns::Event::mouseLocation();
    const ns::Point pw = window->convertScreenToBase(m);
    const ns::Point pv = view->convertPoint_fromView(pw, nullptr);
    // Keep ourselves alive through the owner's callback, which may remove us.
    const std::shared_ptr<MATrackingArea> self = weak_from_this().lock();
    poll(*view, *window, m, pw, pv, QLNDragPointCenter::screenFramesOf(ns::Screen::screens()));
}

std::shared_ptr<MATrackingArea> MATrackingArea::copyWithZone() const {
    // The copy starts outside, with no recorded point, and is not registered with a view; the
    // owner is shared.
    return std::make_shared<MATrackingArea>(rect_, options_, owner_, userInfo_);
}

// Archives copy their objects instead of sharing them, so a conditional
// reference to the owner never has an unconditional one to resolve to: the
// owner is not written and a decoded area has none, as a conditional object
// that nothing else archived decodes as nil.
void MATrackingArea::encodeWithCoder(ns::KeyedArchiver& coder) const {
    // The three keys must stay the same as those read in initWithCoder.
    coder.encodeRect(rect_, "_rect");
    coder.encodeInteger(options_, "_options");
    coder.encodeValue(ns::Value(userInfo_), "_userInfo");
}

ns::CodingPtr MATrackingArea::initWithCoder(ns::KeyedUnarchiver& coder) {
    const ns::Rect rect = coder.decodeRectForKey("_rect");
    const Options options = coder.decodeIntegerForKey("_options");
    ns::Dictionary userInfo;
    if (auto value = coder.decodeValueForKey("_userInfo")) {
        if (const ns::Dictionary* d = value->asDictionary())
            userInfo = *d;
        else
            ns::log("MATrackingArea: \"_userInfo\" is not a dictionary; the area decodes without it");
    }
    // With a null owner the area can still be registered and keeps its inside state, but poll has
    // nobody to call.
    return std::make_shared<MATrackingArea>(rect, options, nullptr, std::move(userInfo));
}

void MATrackingArea::registerForCoding() {
    static std::once_flag once;
    // Registers under the same name that className returns, and must run before an archive holding
    // such areas is decoded.
    std::call_once(once, [] { ns::KeyedUnarchiver::registerClass(kClassName, &MATrackingArea::initWithCoder); });
}
