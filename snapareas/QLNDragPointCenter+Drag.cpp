// During a drag: the Snap Area window of the display under the pointer, the
// 0.1 s check that follows the pointer to another display, the drop and the
// modifier keys.

#include "snapareas/QLNDragPointCenter.h"

#include "platform/appkit/Event.h"
#include "platform/appkit/Screen.h"
#include "platform/appkit/Window.h"
#include "engine/KDMoveListener.h"
#include "snapareas/MATrackingArea.h"
#include "snapareas/QLNCDisplay.h"
#include "snapareas/QLNDisplay.h"
#include "snapareas/QLNDragPointWindowController.h"
#include "snapareas/QLNSnapAreaHost.h"

namespace {

constexpr double kWatchMouseMovementInterval = 0.1;

bool dragRunning() {
    QLNSnapAreaHost* host = QLNSnapAreaHost::current();
    const KDMoveListener* listener = host ? host->moveListener() : nullptr;
    return listener && (listener->isStopDraggingActive() || listener->currentlyMoving());
}

} // namespace

void QLNDragPointCenter::showDragpointWindow() {
    if (!dragRunning()) return;
    const carbon::ProcessSerialNumber psn = activePSN();
    if (!watchMouseMovementTimer && ns::Screen::screens().size() >= 2) {
        std::weak_ptr<bool> alive = alive_;
        watchMouseMovementTimer =
            ns::Timer::scheduledTimer(kWatchMouseMovementInterval, true, [this, alive](ns::Timer&) {
                if (alive.lock()) checkMouseMovedToOtherMonitor();
            });
    }
    MATrackingArea::startPolling();
    const ns::Point pointer = ns::Event::mouseLocation();
    for (const auto& wc : dragPointWCs) {
        const auto& display = wc->correspondingDisplay();
        if (!display || !ns::pointInRect(pointer, display->screenFrame)) continue;
        currentScreenFrame = display->screenFrame;
        // The window of a display without Snap Areas stays hidden.
        if (!wc->coreDataDisplay() || wc->coreDataDisplay()->displayedDragPoints().empty()) continue;
        wc->setLastActivePSN(psn);
        later([this, wc] {
            wc->showDragpointWindow();
            currentlyShowingDragpoints = true;
        });
    }
}

void QLNDragPointCenter::checkMouseMovedToOtherMonitor() {
    if (!ns::pointInRect(ns::Event::mouseLocation(), currentScreenFrame)) showDragpointWindow();
}

void QLNDragPointCenter::stopWatchingMouseMovement() {
    if (watchMouseMovementTimer) watchMouseMovementTimer->invalidate();
    watchMouseMovementTimer = nullptr;
}

bool QLNDragPointCenter::windowVisible() const {
    for (const auto& wc : dragPointWCs)
        if (wc->isWindowLoaded() && wc->window()->isVisible()) return true;
    return false;
}

void QLNDragPointCenter::makeWindowsIgnoreClicks() {
    for (const auto& wc : dragPointWCs)
        if (wc->isWindowLoaded()) wc->window()->setIgnoresMouseEvents(true);
}

bool QLNDragPointCenter::justCheckInside() const {
    for (const auto& wc : dragPointWCs)
        if (wc->justCheckInside()) return true;
    return false;
}

// A controller's drop may snap the window and close its own window; the
// list is walked as it stood when the drop began.
void QLNDragPointCenter::checkInsideView(const void* sender) {
    for (const auto& wc : std::vector(dragPointWCs)) wc->checkInsideView(sender);
    stopWatchingMouseMovement();
    MATrackingArea::stopPolling();
    currentlyShowingDragpoints = false;
}

void QLNDragPointCenter::flagsChanged() {
    for (const auto& wc : std::vector(dragPointWCs)) wc->changedFlags();
}

void QLNDragPointCenter::forceEndEditing() {
    for (const auto& wc : std::vector(dragPointWCs)) wc->forceEndEditing();
}
