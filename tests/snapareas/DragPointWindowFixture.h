/*
 * Brings up the coordinator against simulated displays and gives tests short ways to store areas
 * and read back what is shown. A test adds its displays, calls start(), which makes the
 * coordinator and its controllers, and then describes areas with the chained setters of Area.
 * addArea() turns such a description into a stored record through the controllers of the two
 * displays involved, and a later showing turns the records into views, which shown() maps back to
 * records. The coordinator and the switch observer hang on the shared delegate, so the helpers
 * that use the coordinator need start() first.
 */
#pragma once
// Displays, the Snap Area store and the coordinator with its per-display
// controllers, as the program has them after start-up; Snap Areas are
// stored as the editor stores them (rectangles given global, top left).

#include "engine/KDMacWinHandler.h"
#include "platform/coredata/ManagedObjectContext.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UUID.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/QLNRegisteredDefaults.h"
#include "shell/input/QLNSwitchObserver.h"
#include "snapareas/QLNCDisplay.h"
#include "snapareas/QLNDisplay.h"
#include "snapareas/QLNDragPoint.h"
#include "snapareas/QLNDragPointApp.h"
#include "snapareas/QLNDragPointCenter.h"
#include "snapareas/QLNDragPointView.h"
#include "snapareas/QLNDragPointWindowController.h"
#include "tests/support/SnapAreaStoreFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace test {

class DragPointWindowFixture : public SnapAreaStoreFixture {
protected:
    // The program's defaults are registered before a test can call start(), so the controllers
    // find a value for settings the test leaves alone.
    void SetUp() override {
        SnapAreaStoreFixture::SetUp();
        ns::UserDefaults::standard().registerDefaults(QLNRegisteredDefaults::dictionary());
    }
    // The coordinator goes first, then the observer, and both before the base class takes down
    // what they were built on. The delegate may be null here, for instance when the set-up did not
    // get that far.
    void TearDown() override {
        if (delegate) {
            delegate->dragPointWC.reset();
            delegate->switchObserver.reset();
        }
        SnapAreaStoreFixture::TearDown();
    }

    // The displays are recognised; the controllers are the coordinator's.
    QLNDragPointCenter& start() {
        // The new coordinator is fully built before it is assigned, so during its construction the
        // delegate still holds the previous one or null. The run loop turn lets work it has posted
        // finish.
        delegate->dragPointWC = std::make_shared<QLNDragPointCenter>();
        settle(0);
        return *delegate->dragPointWC;
    }
    QLNDragPointCenter& center() { return *delegate->dragPointWC; }
    void settle(double seconds = 0) { ns::RunLoop::main().runFor(seconds); }

    // Null for a display without a controller. The result shares ownership, so a test that keeps
    // it also keeps the controller alive when the coordinator lets it go.
    std::shared_ptr<QLNDragPointWindowController> controllerOf(sim::DisplayID id) {
        for (const auto& wc : center().dragPointWCs)
            if (wc->displayID() == id) return wc;
        return nullptr;
    }

    // An area and its target, both global top left; its target on its own
    // display unless told otherwise.
    struct Area {
        Area(sim::DisplayID display, const ns::Rect& areaFrame, const ns::Rect& targetFrame)
            : sitsOn(display), frame(areaFrame), target(targetFrame) {}
        Area& snapsToDisplay(sim::DisplayID display) { return snapsTo = display, *this; }
        Area& title(std::string text) { return custom1 = std::move(text), *this; }
        Area& action(std::string text) { return custom2 = std::move(text), *this; }
        // Adds to the list, so two calls give two entries, even for the same path. The other
        // setters replace: several keys have to be joined in one needs() call.
        Area& app(std::string path) { return apps.push_back(std::move(path)), *this; }
        Area& needs(cg::EventFlags flags) { return modifiers = flags, *this; }
        Area& duration(float seconds) { return animationDuration = seconds, *this; }

        sim::DisplayID sitsOn;
        ns::Rect frame;
        ns::Rect target;
        sim::DisplayID snapsTo = 0;
        std::string custom1;
        // With this value a drop takes the stored target and runs no action.
        std::string custom2 = "-10";
        std::vector<std::string> apps;
        cg::EventFlags modifiers = 0;
        float animationDuration = 0;
    };

    // Both displays must have a controller, as neither lookup is checked for null.
    std::shared_ptr<QLNDragPoint> addArea(const Area& a) {
        auto from = controllerOf(a.sitsOn);
        auto to = controllerOf(a.snapsTo ? a.snapsTo : a.sitsOn);
        auto point = context().insertNewObject<QLNDragPoint>(QLNDragPoint::kEntityName);
        point->setUuid(ns::UUID().uuidString());
        point->setSitsOnDisplay(from->coreDataDisplay());
        point->setSnapsToDisplay(to->coreDataDisplay());
        // Each rectangle is converted by the controller of the display it lies on, the area by one
        // and the target perhaps by another. On a 900 point high main display {100, 100, 200, 150}
        // becomes {100, 650, 200, 150}.
        point->setDragPointFrame(ns::stringFromRect(from->convertForScreen(a.frame)));
        point->setPreviewFrame(ns::stringFromRect(to->convertForScreen(a.target)));
        point->setDragPointColor("255.000000, 0.000000, 0.000000, 128.000000");
        point->setDragPointHighlightColor("0.000000, 255.000000, 0.000000, 128.000000");
        point->setPreviewBorderColor("0.000000, 0.000000, 0.000000, 255.000000");
        point->setPreviewBorderWidth(2);
        point->setRoundness(4);
        point->setAnimationDuration(a.animationDuration);
        point->setCustom1(a.custom1);
        point->setCustom2(a.custom2);
        // The mask is split into one stored flag per key; bits other than these five are dropped.
        point->setNeedsCmd((a.modifiers & cg::kEventFlagMaskCommand) != 0);
        point->setNeedsShift((a.modifiers & cg::kEventFlagMaskShift) != 0);
        point->setNeedsAlt((a.modifiers & cg::kEventFlagMaskAlternate) != 0);
        point->setNeedsCtrl((a.modifiers & cg::kEventFlagMaskControl) != 0);
        point->setNeedsFn((a.modifiers & cg::kEventFlagMaskSecondaryFn) != 0);
        for (const std::string& path : a.apps) {
            auto app = context().insertNewObject<QLNDragPointApp>(QLNDragPointApp::kEntityName);
            // The attribute holds a path here, the value that is matched with the frontmost
            // application's path.
            app->setBundleIdentifier(path);
            point->addBelongsToAppsObject(app);
        }
        return point;
    }

    // The frontmost application as the observer records it.
    void frontmostPath(std::optional<std::string> path) {
        if (!delegate->switchObserver) delegate->switchObserver = std::make_shared<QLNSwitchObserver>();
        delegate->switchObserver->frontmostAppPath = std::move(path);
    }
    void draggedTitle(std::optional<std::string> title) {
        KDMacWinHandler::sharedInstance().movingWindowTitle = std::move(title);
    }

    // The stored areas the views of a controller show, in view order.
    static std::vector<std::shared_ptr<QLNDragPoint>> shown(QLNDragPointWindowController& wc) {
        // Keeps duplicates: an area with two views appears twice.
        std::vector<std::shared_ptr<QLNDragPoint>> out;
        for (const auto& v : wc.dragPointViews()) out.push_back(v->representedDragPoint());
        return out;
    }
};

} // namespace test
