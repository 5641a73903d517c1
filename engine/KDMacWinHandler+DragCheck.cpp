// The drag check on every drag event: the Snap Area windows once the
// window really moves, the strip indicator, then the zone under the pointer
// and the preview it asks for, or the closing of a preview the pointer left.

#include "engine/DBOverlayWindowBkgrnd.h"
#include "engine/DragZones.h"
#include "engine/KDHandlerHost.h"
#include "engine/KDMacWinHandler.h"
#include "engine/KDMoveListener.h"
#include "engine/KDSnapAreaDragTarget.h"
#include "platform/appkit/Event.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

#include <cmath>
#include <cstdio>

namespace {

// Turns the pointer position during a window drag into the opening, replacing or closing of a
// preview. The entry check either arms a one-shot timer or runs the second check directly, and the
// second check leaves the geometry to engine::decideZone and engine::leavingVerdict.
// highlightWindow and highlightPosition carry the shown preview from one check to the next, while
// the suppression flags keep a check from going further until the pointer has left a strip. Order
// matters within a check: a preview is created or replaced first, then the same pointer position
// is tested for leaving.
KDSnapAreaDragTarget* snapAreas() {
    KDHandlerHost* host = KDMacWinHandler::host();
    return host ? host->snapAreaDragTarget() : nullptr;
}

// The host's own listener takes precedence, and the current one is asked only when the host has
// none. With no listener at all the answer is false.
bool listenerIsModifierMoving() {
    const KDHandlerHost* host = KDMacWinHandler::host();
    const KDMoveListener* own = host ? host->moveListener() : nullptr;
    const KDMoveListener* l = own ? own : KDMoveListener::current();
    return l && l->currentlyMoving();
}

// Frames built by the same arithmetic may differ in the last bits.
bool sameFrame(const ns::Rect& a, const ns::Rect& b) { return ns::nearlyEqual(a, b, 0.001); }

} // namespace

// A check queued before a quick drop arrives after it: with no drag left
// it must not grab the window again (the grab's snap back would undo the
// drop), so it does nothing.
void KDMacWinHandler::checkMousePositionAndCreateHighlightWindowIfNecessary() {
    // The second check takes this lock again on the same thread, so the mutex has to be recursive.
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!relativeMovingActive) return;
    if (settings.QLNDelayEnabled && !highlightWindow) {
        // A pending timer is not restarted, so the delay counts from the first check and not from
        // the last pointer movement. With a delay of 0.3 seconds, checks at 0, 0.1 and 0.2 share
        // the one timer that fires at 0.3. Once a preview is shown, checks run without delay.
        if (delayTimer && delayTimer->isValid()) return;
        // The timer holds only a weak reference, so it calls nothing if the token has expired by
        // the time it fires.
        std::weak_ptr<KDMacWinHandler*> alive = lifetime_;
        delayTimer = ns::Timer::timer(settings.QLNDelay, false, [alive](ns::Timer&) {
            if (const auto self = alive.lock()) (**self).calledByTimer();
        });
        // The common modes let the timer fire during event tracking too, when the default mode
        // alone would not run it.
        ns::RunLoop::main().addTimer(delayTimer, ns::RunLoopMode::Common);
        return;
    }
    checkMousePositionAndCreateHighlightWindowIfNecessary2();
}

void KDMacWinHandler::calledByTimer() { checkMousePositionAndCreateHighlightWindowIfNecessary2(); }

void KDMacWinHandler::closeShownPreview() {
    if (highlightWindow) highlightWindow->close();
    highlightWindow.reset();
    highlightPosition = HighlightPosition::None;
    // In high performance mode the earlier previews stay in the list after a close.
    if (!ns::UserDefaults::standard().boolForKey("MVLWindowSnappingHighPerformanceMode"))
        previousHighlightWindows.clear();
}

// True only when the shown preview has the same position and its final frame matches the newly
// computed one within 0.001. If no frame can be computed the answer is false, so the caller goes
// on to create the preview.
bool KDMacWinHandler::previewWouldBeRebuiltUnchanged(QLNHighlightPosition position, std::size_t screen,
                                                     const engine::ScreenLayout& layout) {
    if (!highlightWindow || position != highlightPosition) return false;
    const auto frame = previewFrameForPosition_onScreen(position, screen, layout);
    return frame && sameFrame(*frame, highlightWindow->finalFrame);
}

void KDMacWinHandler::checkMousePositionAndCreateHighlightWindowIfNecessary2() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    // Clearing the timer first lets the next check without a preview arm a fresh delay, even when
    // this one returns just below.
    if (delayTimer) delayTimer->invalidate();
    delayTimer.reset();
    // The drag may have ended while the delay ran, so the flag is tested again here.
    if (!relativeMovingActive || snappingHeldOff) return;

    // The Snap Area windows, once the window really moves; later checks
    // repeat this only while none is visible.
    if (KDSnapAreaDragTarget* c = snapAreas()) {
        if (!c->windowVisible() && !(settings.QLNDontShowSnapAreasWhileModMoving && listenerIsModifierMoving())) {
            checkIfMoved();
            if (windowDidMove && theMovingWindow) {
                if (!stageManagerIndicatorWindow && stageManagerSnappingIncrease > 0)
                    createStageManagerIndicatorWindow();
                c->makeWindowsIgnoreClicks();
                c->showDragpointWindow();
            }
        }
    }
    // Asked again because the block above is skipped while the Snap Area windows are visible or
    // when there is no target.
    checkIfMoved();
    if (windowDidMove && settings.MVLStageManagerLeaveGap && !stageManagerIndicatorWindow &&
        stageManagerSnappingIncrease > 0)
        createStageManagerIndicatorWindow();

    // One layout serves the whole check, so the index found below means the same screen in every
    // call that takes it.
    const engine::ScreenLayout layout = currentScreenLayout();
    const std::vector<engine::ScreenValue>& screens = layout.screens;
    engine::DragBandFacts facts;
    facts.screenCount = screens.size();
    facts.stageManagerSnappingIncrease = stageManagerSnappingIncrease;
    facts.stageManagerEnabled = layout.stageManagerEnabled;
    facts.stageManagerEnabledButHiding = layout.stageManagerEnabledButHiding;
    facts.dockOnLeft = layout.dockOnLeft;
    facts.menubarHeight = menubarHeight;
    const engine::DragBands b = engine::dragBandsFor(facts, settings);
    const double R = b.R, C = b.C, L = b.L, Rx = b.Rx;
    const ns::Point p = ns::Event::mouseLocation();

    std::optional<std::size_t> index;
    for (std::size_t i = 0; i < screens.size() && !index; ++i)
        if (ns::mouseInRect(p, screens[i].frame)) index = i;

    if (index) {
        const std::size_t i = *index;
        const ns::Rect& f = screens[i].frame;
        // Suppressions; a stop here ends the whole check.
        if (stripStartSuppressedRight) {
            // On a screen from 0 to 1440, with C, R and Rx adding up to 20, checks stop from x =
            // 1390 on, and the flag clears at the first check left of that.
            if (p.x >= f.minX() + f.width() - C - R - Rx - 30) return;
            stripStartSuppressedRight = false;
        }
        if (stripStartSuppressedLeft) {
            if (p.x <= f.minX() + R + L + 11) return;
            stripStartSuppressedLeft = false;
        }
        if (b.S && settings.MVLStageManagerLeaveGap) {
            const double g = engine::stageManagerLeftGapForScreen(layout, i, settings);
            // These two flags are set at the end of this method when a strip closes its preview.
            // With a gap of 100 on a screen from 0 to 1440, the right one holds from x = 1340 on.
            if (edgeOnlySuppressedRight) {
                char line[128];
                std::snprintf(line, sizeof line, "gap %f mouse %f, total %f", g, p.x, f.minX() + f.width() - g);
                ns::log(line);
                if (p.x >= f.minX() + f.width() - g) return;
                edgeOnlySuppressedRight = false;
            } else if (edgeOnlySuppressedLeft) {
                if (p.x <= f.minX() + g) return;
                edgeOnlySuppressedLeft = false;
            }
        }

        const bool menuBarTop = i == 0 || layout.menuBar.screensHaveSeparateSpaces;
        const engine::CornerSwitches corners{cornerSnapTopLeft, cornerSnapTopRight, cornerSnapBottomLeft,
                                             cornerSnapBottomRight};
        const engine::ZoneDecision zone =
            engine::decideZone(b, {f, screens[i].visibleFrame, menuBarTop}, p, grabStartedByDrag, corners);
        // No zone does not close a shown preview here; that is left to the leaving test below.
        if (zone.position != HighlightPosition::None) {
            if (!highlightWindow) {
                createHighlightWindowAtPosition_onScreen(zone.position, i);
            } else {
                const ns::Rect vf = engine::getReallyVisibleFrameForScreen(layout, i, settings);
                // The frontmost application's record is asked only by the one
                // test that reads it.
                const bool readsFraction =
                    zone.position == HighlightPosition::BottomRight && zone.region == engine::ZoneRegion::RightBand;
                // The 0.5 only fills the argument when the fraction is not read.
                const double rightSnapSize = readsFraction ? currentAppSnapValues().rightSnapSize : 0.5;
                if (engine::replacementRequested(zone, highlightWindow->finalFrame, f, vf, menuBarTop, rightSnapSize) &&
                    !previewWouldBeRebuiltUnchanged(zone.position, i, layout))
                    createHighlightWindowAtPosition_onScreen(zone.position, i);
            }
        }
    }

    // Leaving: a preview whose zone the pointer left closes.
    if (!highlightWindow) return;
    engine::LeavingFacts leaving;
    leaving.dockOnLeft = layout.dockOnLeft;
    const bool stripCounts = layout.stageManagerEnabledButHiding
                                 ? settings.MVLStageManagerLeaveGapEvenIfHiding && settings.MVLStageManagerLeaveGap
                                 : layout.stageManagerEnabled && settings.MVLStageManagerLeaveGap;
    leaving.stripCountsForEdgeOnly = settings.MVLStageManagerSnapOnlyAtEdge && stripCounts;
    // At the top edge of a screen from 0 to 900 the pointer's y can be 900, and one point lower it
    // lies inside the frame.
    const ns::Point below{p.x, p.y - 1};
    for (const engine::ScreenValue& s : screens) {
        // The breaks in the switch leave only the switch, so this test is what ends the loop after
        // a close.
        if (!highlightWindow) break;
        if (!ns::pointInRect(below, s.frame)) continue;
        switch (engine::leavingVerdict(b, s.frame, p, highlightPosition, leaving)) {
        case engine::LeavingVerdict::Freeze: return;
        case engine::LeavingVerdict::Keep: break;
        case engine::LeavingVerdict::CloseRightStrip:
            edgeOnlySuppressedRight = true;
            closeShownPreview();
            break;
        case engine::LeavingVerdict::CloseLeftStrip:
            edgeOnlySuppressedLeft = true;
            closeShownPreview();
            break;
        case engine::LeavingVerdict::Close: closeShownPreview(); break;
        }
    }
}
