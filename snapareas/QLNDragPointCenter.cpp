#include "snapareas/QLNDragPointCenter.h"

#include "platform/coredata/ManagedObjectContext.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "shell/QuillaneAppDelegate.h"
#include "shell/input/QLNHotKeyRegistrator.h"
#include "snapareas/QLNCDisplay.h"
#include "snapareas/QLNDisplay.h"
#include "snapareas/QLNDragPoint.h"
#include "snapareas/QLNDragPointWindowController.h"
#include "platform/appkit/Screen.h"

namespace {

constexpr const char* kScreenParametersChanged = "NSApplicationDidChangeScreenParametersNotification";
constexpr double kReregisterDelay = 0.1;
constexpr double kSnapAreaCheckDelay = 0.5;

} // namespace

QLNDragPointCenter::QLNDragPointCenter() {
    dragPointWCs.clear();
    currentlyConnectedDisplays.clear();
    recognizeDisplays();
    std::weak_ptr<bool> alive = alive_;
    ns::dispatchAfter(kReregisterDelay, [this, alive] {
        if (alive.lock()) reregister();
    });
    try {
        ns::NotificationCenter::defaultCenter().addObserver(this, kScreenParametersChanged, nullptr,
                                                            [this](const ns::Notification&) {
                                                                applicationDidChangeScreenParameters();
                                                            });
    } catch (const std::exception& e) {
        ns::log(std::string("There was a little issue while registering for screen changes: ") + e.what());
    }
    checkIfSnapAreasAreUsed();
}

QLNDragPointCenter::~QLNDragPointCenter() { ns::NotificationCenter::defaultCenter().removeObserver(this); }

// Lets clicks pass through every Snap Area window; the controllers own the
// windows and make them click-through themselves when they show them.
void QLNDragPointCenter::makeWindowsIgnoreClicks() {}

// Ends adding or editing on every display; the editors run in the
// controllers' windows.
void QLNDragPointCenter::forceEndEditing() {}

void QLNDragPointCenter::applicationDidChangeScreenParameters() {
    std::weak_ptr<bool> alive = alive_;
    ns::dispatchMain([this, alive] {
        if (alive.lock()) reset();
    });
}

void QLNDragPointCenter::reset() {
    currentlyConnectedDisplays.clear();
    dragPointWCs.clear();
    recognizeDisplays();
    std::weak_ptr<bool> alive = alive_;
    ns::dispatchAfter(kReregisterDelay, [this, alive] {
        if (alive.lock()) reregister();
    });
    checkIfSnapAreasAreUsed();
    reregister();
}

void QLNDragPointCenter::reregister() {
    QuillaneAppDelegate* delegate = QuillaneAppDelegate::shared();
    if (!delegate || !delegate->hotkeyRegistrator) return;
    delegate->hotkeyRegistrator->unregisterAll();
    delegate->hotkeyRegistrator->registerAll();
}

void QLNDragPointCenter::checkIfSnapAreasAreUsed() {
    std::weak_ptr<bool> alive = alive_;
    ns::dispatchAfter(kSnapAreaCheckDelay, [this, alive] {
        if (!alive.lock()) return;
        QuillaneAppDelegate* delegate = QuillaneAppDelegate::shared();
        cd::ManagedObjectContext* context = delegate ? delegate->managedObjectContext() : nullptr;
        if (!context) return;
        if (context->countForFetchRequest(QLNDragPoint::fetchRequest()).value_or(0) > 0) hasSnapAreas = true;
    });
}

// The Snap Area windows follow the modifier keys; the coordinator shows none.
void QLNDragPointCenter::flagsChanged() {}

// The controllers keep no Snap Area windows, so none is shown and no area
// lies under the pointer.
bool QLNDragPointCenter::windowVisible() { return false; }

void QLNDragPointCenter::showDragpointWindow() {}

bool QLNDragPointCenter::justCheckInside() { return false; }

// Without Snap Area windows no area is under the pointer to take the window.
bool QLNDragPointCenter::checkInsideView(const void*) { return false; }

// An add and an edit run on the per-display controllers, of which the
// coordinator has none: nothing starts.
void QLNDragPointCenter::createDragPointFromCurrentlyActiveWindow() {}

void QLNDragPointCenter::editSnappingPoints() {}

void QLNDragPointCenter::snapWithDraggingArea(const cd::ManagedObjectID&) {}

ns::Rect QLNDragPointCenter::findMonitorWhichContainsRect(const ns::Rect& rect) const {
    double largest = 0;
    ns::Rect found;
    for (const ns::Screen& screen : ns::Screen::screens()) {
        const ns::Rect frame = screen.frame();
        const ns::Rect shared = ns::intersection(rect, frame);
        const double area = shared.width() * shared.height();
        if (area > largest) {
            largest = area;
            found = frame;
        }
    }
    return found;
}
