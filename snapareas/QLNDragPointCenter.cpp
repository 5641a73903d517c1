/*
 * Starts the coordinator, rebuilds its controllers when the screens change, and defers work to the
 * run loop. Construction and reset both run recognition, then schedule the shortcut registration
 * after 0.1 s and the Snap Area check after 0.5 s. A screen change queues the teardown of the old
 * controllers, followed by reset. The deferred blocks capture the coordinator as a plain pointer
 * and are guarded by a weak reference to alive_, so they do nothing once it is gone.
 */
#include "snapareas/QLNDragPointCenter.h"

#include "platform/appkit/View.h"
#include "platform/appkit/Window.h"
#include "platform/coredata/ManagedObjectContext.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "settings/QLNHotKeyRegistering.h"
#include "snapareas/QLNCDisplay.h"
#include "snapareas/QLNDisplay.h"
#include "snapareas/QLNDragPoint.h"
#include "snapareas/QLNDragPointWindowController.h"
#include "snapareas/QLNMainDragPointView.h"
#include "snapareas/QLNSnapAreaHost.h"

namespace {

constexpr const char* kScreenParametersChanged = "NSApplicationDidChangeScreenParametersNotification";
constexpr double kReregisterDelay = 0.1;
constexpr double kSnapAreaCheckDelay = 0.5;

// Set while a Snap Area view shows its preview.
bool gPreviewVisible = false;

} // namespace

void QLNDragPointCenter::setPreviewVisible(bool visible) { gPreviewVisible = visible; }
bool QLNDragPointCenter::previewVisible() { return gPreviewVisible; }

QLNDragPointCenter::QLNDragPointCenter() {
    dragPointWCs.clear();
    currentlyConnectedDisplays.clear();
    recognizeDisplays();
    laterBy(kReregisterDelay, [this] { reregister(); });
    try {
        ns::NotificationCenter::defaultCenter().addObserver(
            this, kScreenParametersChanged, nullptr,
            [this](const ns::Notification&) { applicationDidChangeScreenParameters(); });
    } catch (const std::exception& e) {
        // A failed registration is only logged: the coordinator still works for the present
        // arrangement but does not follow later changes.
        ns::log(std::string("There was a little issue while registering for screen changes: ") + e.what());
    }
    checkIfSnapAreasAreUsed();
}

QLNDragPointCenter::~QLNDragPointCenter() {
    // The observer was registered with this plain pointer, so it must be gone before the object
    // is.
    ns::NotificationCenter::defaultCenter().removeObserver(this);
    stopWatchingMouseMovement();
}

void QLNDragPointCenter::later(std::function<void()> block) {
    std::weak_ptr<bool> alive = alive_;
    ns::dispatchMain([alive, block = std::move(block)] {
        if (alive.lock()) block();
    });
}

// A delayed message: it runs in the default run-loop mode only, so not while
// a menu or a modal session runs.
void QLNDragPointCenter::laterBy(double delay, std::function<void()> block) {
    std::weak_ptr<bool> alive = alive_;
    ns::Timer::scheduledTimer(delay, false, [alive, block = std::move(block)](ns::Timer&) {
        if (alive.lock()) block();
    });
}

// The old controllers let go of their windows and views before new ones are
// made for the new arrangement.
void QLNDragPointCenter::applicationDidChangeScreenParameters() {
    later([this] {
        // Loops over a copy, so the controllers stay alive and the loop stays valid even if
        // closing a window changes dragPointWCs.
        for (const auto& wc : std::vector(dragPointWCs)) {
            // An edit made before the display went is kept.
            wc->storeEditedArea();
            if (const std::shared_ptr<ns::Window> w = wc->window()) w->close();
            wc->removeTrackingAreas();
            if (const auto& main = wc->mainDragpointView())
                for (const auto& view : std::vector(main->subviews())) view->removeFromSuperview();
            wc->dragPointViews().clear();
            wc->setWindow(nullptr);
        }
        reset();
    });
}

void QLNDragPointCenter::reset() {
    setCurrentlyAdding(false);
    setCurrentlyEditing(false);
    currentlyShowingDragpoints = false;
    currentlyConnectedDisplays.clear();
    // Recognition appends to this list, so controllers left in it would stand beside the new ones.
    dragPointWCs.clear();
    recognizeDisplays();
    laterBy(kReregisterDelay, [this] { reregister(); });
    checkIfSnapAreasAreUsed();
    reregister();
}

QLNDragPointCenter* QLNDragPointCenter::shared() {
    QLNSnapAreaHost* host = QLNSnapAreaHost::current();
    // The host keeps the ownership; callers get a plain pointer and must check it for null.
    return host ? host->dragPointCenter().get() : nullptr;
}

void QLNDragPointCenter::reregister() {
    QLNSnapAreaHost* host = QLNSnapAreaHost::current();
    if (!host || !host->hotKeyRegistering()) return;
    // Everything is unregistered first because this runs repeatedly: reset calls it at once and
    // again 0.1 s later.
    host->hotKeyRegistering()->unregisterAll();
    host->hotKeyRegistering()->registerAll();
}

void QLNDragPointCenter::checkIfSnapAreasAreUsed() {
    laterBy(kSnapAreaCheckDelay, [this] { checkForSnapAreas(); });
}

void QLNDragPointCenter::finishAddingOrDeleting() {
    later([this] { checkForSnapAreas(); });
}

void QLNDragPointCenter::checkForSnapAreas() {
    QLNSnapAreaHost* host = QLNSnapAreaHost::current();
    cd::ManagedObjectContext* context = host ? host->managedObjectContext() : nullptr;
    if (!context) return;
    // A count that fails is taken as zero and leaves the flag as it was.
    if (context->countForFetchRequest(QLNDragPoint::fetchRequest()).value_or(0) > 0) hasSnapAreas = true;
}
