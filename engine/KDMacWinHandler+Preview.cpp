// The preview of the drag: its request during a check, its build on the
// main queue, its closing, and the Stage Manager strip indicator. The frame
// a preview shows is the frame the action engine gives the window at the
// drop, computed by the same arithmetic.

#include "engine/DBOverlayWindowBkgrnd.h"
#include "engine/KDApiAccess.h"
#include "engine/KDMacWinHandler.h"
#include "engine/MVLStageManagerUtility.h"
#include "engine/OSVersion.h"
#include "engine/WindowActionFrames.h"
#include "platform/appkit/AnimationContext.h"
#include "platform/appkit/Event.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "engine/KDHandlerHost.h"
#include "engine/KDSnapAreaDragTarget.h"

namespace {

namespace hp = HighlightPosition;

// Below this the preview is put at its frame without animating.
constexpr double kShortestAnimation = 0.05;
// Side of the square at the pointer from which an animated preview grows.
constexpr double kPointerRectSize = 4;
constexpr double kIndicatorBorderWidth = 1.0;
constexpr double kIndicatorAlpha = 0.401;

KDSnapAreaDragTarget* snapAreas() {
    KDHandlerHost* host = KDMacWinHandler::host();
    return host ? host->snapAreaDragTarget() : nullptr;
}

bool highPerformanceMode() { return ns::UserDefaults::standard().boolForKey("MVLWindowSnappingHighPerformanceMode"); }

// What a preview is drawn with when a stored colour did not decode: the
// registered colours, never an invisible preview.
ns::ColorObject defaultPreviewFill() { return ns::ColorObject::calibratedRGB(0.466, 0.562, 0.728, 0.38); }
ns::ColorObject defaultPreviewBorder() { return ns::ColorObject::whiteColor(); }

// The hiding state is tested first and decides alone: while Stage Manager hides its strip, the
// general leave-gap setting is not consulted.
bool stripCounts(const KDSettings& s) {
    if (MVLStageManagerUtility::stageManagerEnabledButHiding()) return s.MVLStageManagerLeaveGapEvenIfHiding;
    return MVLStageManagerUtility::stageManagerEnabled() && s.MVLStageManagerLeaveGap;
}

} // namespace

// Only the height of the rect is used, not its origin. In a rect 900 high, y 100 becomes 800, and
// a second flip gives 100 again.
ns::Point KDMacWinHandler::pointFlippedInRect(ns::Point p, const ns::Rect& r) { return {p.x, r.height() - p.y}; }

std::shared_ptr<DBOverlayWindowBkgrnd> KDMacWinHandler::windowForScreenFrame(const ns::Rect&) { return nullptr; }

// Returns nothing when the position has no action, the screen index is past the layout, no frames
// result or the frame is empty. Callers have to treat that as no preview.
std::optional<ns::Rect> KDMacWinHandler::previewFrameForPosition_onScreen(QLNHighlightPosition position,
                                                                          std::size_t screen,
                                                                          const engine::ScreenLayout& layout) {
    const auto action = actionForHighlightPosition(position);
    if (!action || screen >= layout.screens.size()) return std::nullopt;
    // The preview's screen is passed for both screen arguments, so the action is resolved entirely
    // for the screen being previewed.
    const engine::ActionScreens chosen = engine::resolveActionScreens(layout, settings, screen, screen);
    const auto frames = engine::targetFramesForAction(layout, settings, currentAppSnapValues(), *action, ns::Rect{},
                                                      chosen, true, 0);
    if (!frames) return std::nullopt;
    // The preview is an AppKit window with y counted upwards, as is the mouse location it may
    // start from, so the placed frame is flipped first.
    const ns::Rect r = engine::flippedScreenBounds(layout.screens, frames->placed);
    if (r.width() <= 0 || r.height() <= 0) return std::nullopt;
    return r;
}

// Runs during a drag check and only queues the build. Without a deferred grab it needs a window
// whose size can be set; in either case the window must count as moved.
void KDMacWinHandler::createHighlightWindowAtPosition_onScreen(QLNHighlightPosition position, std::size_t screen) {
    if (!grabDeferred) {
        if (!theMovingWindow) fetchWindowUnderCursor();
        // grabDeferred is read again because the fetch just above may have changed it.
        if (!grabDeferred && !KDApiAccess::accessibilityAttribute_isSettableForElement("AXSize", theMovingWindow))
            return;
    }
    // Refreshes windowDidMove, so it has to come before the test below. For a deferred grab it
    // sets the flag at once.
    checkIfMoved();
    if (!windowDidMove) return;
    // Set before the build is queued, because the build gives up without it. Clearing it in the
    // meantime, as closeHighlightWindow does, cancels the queued build.
    previewRequested = true;
    if (!theMovingWindow) return;
    // The handler may be destroyed before the main queue reaches the block; the weak pointer then
    // fails to lock and nothing is touched.
    std::weak_ptr<KDMacWinHandler*> alive = lifetime_;
    ns::dispatchMain([alive, position, screen] {
        const auto self = alive.lock();
        if (!self) return;
        KDMacWinHandler& h = **self;
        // A null result leaves highlightWindow as it is here, so a build that is refused does not
        // replace a preview.
        if (auto window = h.createHighlightWindowForUIElementAtPosition_onScreen(position, screen))
            h.highlightWindow = std::move(window);
    });
}

std::shared_ptr<DBOverlayWindowBkgrnd>
KDMacWinHandler::createHighlightWindowForUIElementAtPosition_onScreen(QLNHighlightPosition position,
                                                                      std::size_t index) {
    // State may have changed between the request and this call, so both flags are tested again
    // here.
    if (!previewRequested || !relativeMovingActive) return nullptr;
    if (KDHandlerHost* host = KDMacWinHandler::host()) host->ensureControllers();
    // A preview already showing is closed and the request is used up without building another. A
    // new preview needs a further request.
    if (highlightWindow) {
        closeShownPreview();
        previewRequested = false;
        return nullptr;
    }
    const std::vector<ns::Screen> screens = ns::Screen::screens();
    // The screens are read afresh, so an index taken at the request may no longer exist after a
    // display was removed.
    if (index >= screens.size()) return nullptr;
    const ns::Screen& s = screens[index];
    // These gaps are stored on the handler before the current layout is fetched for the frame
    // below.
    if (engine::runningOnAtLeast(13) && MVLStageManagerUtility::stageManagerEnabled()) {
        stageManagerLeftGap = stageManagerLeftGapForScreen(s);
        stageManagerSnappingIncrease = stageManagerSnappingIncreaseForScreen(s);
    }
    const ns::Rect f = s.frame();

    highlightPosition = position;
    // Each edge has its own setting, while the positions from BottomLeft to TopRight are accepted
    // as a range. That range depends on the order of the position values, so a value inserted
    // between them would be allowed too.
    const bool allowed = (position == hp::LeftEdge && settings.snapLeft) ||
                         (position == hp::RightEdge && settings.snapRight) ||
                         (position == hp::TopEdge && settings.snapTop) ||
                         (position >= hp::BottomLeft && position <= hp::TopRight);
    const auto final = allowed ? previewFrameForPosition_onScreen(position, index, currentScreenLayout()) : std::nullopt;
    if (!final) {
        // Undoes the position recorded above, so that no target stays behind without a preview.
        highlightPosition = hp::None;
        previewRequested = false;
        return nullptr;
    }
    // Inside a Snap Area the area shows its own preview.
    if (KDSnapAreaDragTarget* c = snapAreas(); c && c->justCheckInside()) return nullptr;

    const ns::Point m = ns::Event::mouseLocation();
    const ns::Rect start = animatePreviewWindow ? ns::Rect{m.x, m.y, kPointerRectSize, kPointerRectSize} : *final;
    const ns::ColorObject fill = backgroundColorP.value_or(defaultPreviewFill());
    const ns::ColorObject stroke = borderColorP.value_or(defaultPreviewBorder());
    // Previews are kept by screen frame, so in high performance mode each screen frame reuses its
    // own window.
    const std::string key = ns::stringFromRect(f);

    std::shared_ptr<DBOverlayWindowBkgrnd> window;
    if (highPerformanceMode()) {
        if (const auto it = previousHighlightWindows.find(key); it != previousHighlightWindows.end()) window = it->second;
    } else {
        // Outside high performance mode no earlier window is reused; the map then holds just the
        // one built below.
        previousHighlightWindows.clear();
    }
    if (window) {
        window->reinitializeWithFillColor_strokeColor_rect_borderWidth_blurBackground_roundCorners_finalFrame_screenFrame(
            fill, stroke, start, borderWidthP, false, settings.roundCorners, *final, f);
    } else {
        window = DBOverlayWindowBkgrnd::
            initWithFillColor_strokeColor_rect_borderWidth_blurBackground_roundCorners_finalFrame_screenFrame(
                fill, stroke, start, borderWidthP, false, settings.roundCorners, *final, f);
        std::lock_guard<std::recursive_mutex> guard(lock);
        previousHighlightWindows[key] = window;
    }

    window->setAlphaValue(1.0);
    window->orderFront();
    // The overlay view lies inside the window, so its origin is converted from screen to window
    // coordinates. The size carries over unchanged.
    const ns::Rect target{window->convertScreenToBase(final->origin), final->size};
    // A duration of 0.05 still animates, while 0.04 sets the frame directly. The block holds
    // target by reference, so it must run before this call returns.
    if (animationDuration >= kShortestAnimation) {
        const double duration = animationDuration;
        MVLOverlayView& view = *window->overlayView;
        ns::AnimationContext::runAnimationGroup([&view, &target, duration](ns::AnimationContext& context) {
            context.setDuration(duration);
            context.setTimingFunction(ns::TimingFunction::EaseOut);
            view.animator().setFrame(target);
        });
    } else {
        window->overlayView->setFrame(target);
    }
    previewRequested = false;
    return window;
}

// Also drops a pending request, so a build still waiting on the main queue returns without showing
// anything.
void KDMacWinHandler::closeHighlightWindow() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    closeShownPreview();
    previewRequested = false;
}

std::shared_ptr<DBOverlayWindowBkgrnd> KDMacWinHandler::createStageManagerIndicatorWindow() {
    if (!settings.MVLStageManagerHighlightGap || !stripCounts(settings)) return nullptr;
    const auto s = screenWithMouseCursor();
    if (!s) return nullptr;
    const ns::Rect v = s->visibleFrame();
    const double g = stageManagerLeftGapForScreen(s);
    // With the Dock on the left the strip is at the right edge. For a visible frame starting at x
    // 80, 1840 wide, and a gap of 100, it runs from 1820 to 1920; otherwise it would start at 80.
    const ns::Rect strip = isDockOnLeft() ? ns::Rect{v.minX() + v.width() - g, v.minY(), g, v.height()}
                                          : ns::Rect{v.minX(), v.minY(), g, v.height()};
    // The fill is clear, so just the thin border shows. Start and final frame are the same strip,
    // as the indicator does not animate.
    auto window = DBOverlayWindowBkgrnd::
        initWithFillColor_strokeColor_rect_borderWidth_blurBackground_roundCorners_finalFrame_screenFrame(
            ns::ColorObject::clearColor(), ns::ColorObject::calibratedRGB(1.0, 1.0, 1.0, kIndicatorAlpha), strip,
            kIndicatorBorderWidth, false, false, strip, s->frame());
    stageManagerIndicatorWindow = window;
    window->setAlphaValue(1.0);
    window->orderFront();
    window->overlayView->setFrame({window->convertScreenToBase(strip.origin), strip.size});
    return window;
}
