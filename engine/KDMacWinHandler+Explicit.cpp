// Placing a window on an explicit rectangle: a Snap Area's target, or the
// saved frame of a window when a layout is restored. The window is first
// put where its current size fits its screen, then given the rectangle.

#include "engine/KDApiAccess.h"
#include "engine/KDMacWinHandler.h"
#include "engine/WindowElement.h"
#include "platform/appkit/Screen.h"
#include "platform/foundation/NotificationCenter.h"

namespace {

constexpr float kPlacedWindowTimeout = 3.5f;
constexpr const char* kMenuCheckNotification = "MVLCheckMenuPositions";

void postMenuCheck() { ns::NotificationCenter::defaultCenter().post(kMenuCheckNotification); }

} // namespace

void KDMacWinHandler::setSpecificRect(const ns::Rect& r) {
    if (!isAPIActivated()) return;
    if (const auto window = activeWindow()) setSpecificRect_forWindow(r, window);
}

void KDMacWinHandler::setSpecificRect_forWindow(const ns::Rect& r, const std::optional<ax::Element>& window) {
    setSpecificRect_forWindow_withScreenFrame_onScreen_useActiveWindow(r, window, ns::Rect{}, std::nullopt, false);
}

void KDMacWinHandler::setSpecificRect_forWindow_atScreen_useActiveWindow(const ns::Rect& r,
                                                                        const std::optional<ax::Element>& window,
                                                                        const ns::Rect& screenFrame,
                                                                        bool useActiveWindow) {
    setSpecificRect_forWindow_withScreenFrame_onScreen_useActiveWindow(r, window, screenFrame, std::nullopt,
                                                                       useActiveWindow);
}

void KDMacWinHandler::setSpecificRect_forWindow_withScreenFrame_onScreen_useActiveWindow(
    ns::Rect r, const std::optional<ax::Element>& givenWindow, const ns::Rect& sf,
    const std::optional<ns::Screen>& givenScreen, bool useActiveWindow) {
    // A rectangle starting exactly on its display's left edge would count as
    // the display to the left of it.
    if (r.origin.x > 0 && r.origin.x == sf.origin.x) r.origin.x += 1;

    std::optional<ax::Element> window = givenWindow;
    if (!window) window = useActiveWindow ? activeWindow() : theMovingWindow;
    if (!window) window = activeWindow();
    if (!window) window = theMovingWindow;
    if (!window) return;
    const ax::Element w = *window;
    const WindowElement placed(w);

    const int drawer = careForDrawer_position(w, r.origin);
    if (drawer > 0) {
        r.size.width -= drawer;
    } else if (drawer < 0) {
        r.origin.x += -drawer;
        r.size.width -= -drawer;
    }

    // The record is the placed window's own: a layout restore places many
    // windows, and each must be able to snap back to its own size.
    const std::int64_t number = settings.snapBack ? getWindowNumberForAXUIElementRef(w) : kUnrecordedDropWindowNumber;
    const auto record = getApiWindowWithID(number);
    record->snappedViaNormalDrag = grabStartedByDrag;
    record->snappedViaSynthDrag = false;
    if (titlebarActionPending) {
        titlebarActionPending = false;
        record->snappedByTitlebar = true;
        tilebarSnapTime = ns::now();
        titlebarSnapPoint = KDApiAccess::mousePosition();
    } else {
        record->snappedByTitlebar = false;
    }
    record->dragSnapped = false;

    placed.setMessagingTimeout(kPlacedWindowTimeout);
    const auto currentSize = placed.size();
    const auto currentPosition = placed.position();
    if (!currentSize || !currentPosition) return;
    const double cw = currentSize->width;
    const double ch = currentSize->height;
    record->oldSize = *currentSize;
    record->oldPosition = *currentPosition;

    // The screen is found in global coordinates, as the rectangle is given,
    // so that displays above or below the first one resolve correctly.
    const std::vector<ns::Screen> screens = ns::Screen::screens();
    std::optional<ns::Screen> screen = givenScreen;
    if (!screen) {
        for (const ns::Screen& s : screens) {
            ns::Rect grown = s.frame();
            grown.size.width += 1;
            grown.size.height += 1;
            if (ns::pointInRect(r.origin, flippedScreenBounds(grown))) {
                screen = s;
                break;
            }
        }
        if (!screen && !screens.empty()) screen = screens.back();
    }
    if (!screen) return;
    const ns::Rect screenRect = screen->frame();

    const ns::Rect usable = flippedScreenBounds(getReallyVisibleFrameForScreen(screen));
    ns::Point kept = r.origin;
    if (screens.size() >= 2) {
        if (r.origin.x < usable.minX()) kept.x = usable.minX();
        else if (r.origin.x + cw > usable.maxX()) kept.x = usable.maxX() - cw;
    }
    if (r.origin.y + ch > usable.maxY()) kept.y = usable.maxY() - ch;

    const ns::Size size = r.size;
    const ns::Point position = r.origin;
    auto requestSize = [size, screenRect, position](KDMacWinHandler& h, const ax::Element& e) {
        h.setSize_forWindow_atScreenRect_atPosition_dockPosition(size, e, screenRect, position, 0);
    };
    // The size and then the final position, now or, when the window did not
    // move to the kept position, after the retry delay.
    auto sizeThenPosition = [&] {
        if (settings.QLNBrokenAPICheckEnabled && !windowLandedAt(w, kept)) {
            performAfterDelay(settings.QLNBrokenAPICheckDelay, [w, requestSize, position](KDMacWinHandler& h) {
                if (WindowElement(w).isGone()) return;
                requestSize(h, w);
                h.setPosition_forWindow(position, w);
            });
        } else {
            requestSize(*this, w);
            setPosition_forWindow(position, w);
        }
    };

    const bool switchedOff = !settings.QLNDisableEnhancementCheck && prepareSnapForWindow(w);
    if (sf.width() <= 1) {
        setPosition_forWindow(kept, w);
        sizeThenPosition();
    } else if (cw > sf.width() || ch > sf.height()) {
        requestSize(*this, w);
        setPosition_forWindow(kept, w);
        setPosition_forWindow(position, w);
        // Compared with the position just asked for: a window that did not
        // get there is still busy and takes its size again later.
        if (settings.QLNBrokenAPICheckEnabled && !windowLandedAt(w, position)) {
            performAfterDelay(settings.QLNBrokenAPICheckDelay, [w, requestSize](KDMacWinHandler& h) {
                if (!WindowElement(w).isGone()) requestSize(h, w);
            });
        } else {
            requestSize(*this, w);
        }
        postMenuCheck();
    } else {
        setPosition_forWindow(kept, w);
        sizeThenPosition();
        postMenuCheck();
    }
    if (switchedOff) cleanUpAfterSnap_restoreEnhancements(w, true);

    requestSize(*this, w);
    postMenuCheck();

    const auto placedSize = placed.size();
    if (placedSize && settings.snapBack) {
        record->newSize = *placedSize;
        record->resizedPosition = *currentPosition;
        addWindowToList(record);
    }
}
