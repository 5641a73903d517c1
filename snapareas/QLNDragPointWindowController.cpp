/*
 * Builds one display's borderless window with its view tree, and converts rectangles between
 * global top-left coordinates and that window's bottom-left ones. With a display the window waits
 * until a conversion or another caller needs it; with a plain frame it is made at once. The mode
 * flags belong to the controller rather than the window, so a newly built window takes them over.
 */
#include "snapareas/QLNDragPointWindowController.h"

#include "platform/appkit/ColorObject.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/quartz/DisplayServices.h"
#include "snapareas/QLNCDisplay.h"
#include "snapareas/QLNDisplay.h"
#include "snapareas/QLNDragPointAddView.h"
#include "snapareas/QLNDragPointCenter.h"
#include "snapareas/QLNDragPointWindow.h"
#include "snapareas/QLNMainDragPointView.h"
#include "snapareas/editor/RubberBandView.h"

namespace {

// Asked for at each conversion and not cached here.
double mainDisplayHeight() { return static_cast<double>(cg::displayPixelsHigh(cg::mainDisplayID())); }

} // namespace

QLNDragPointWindowController::QLNDragPointWindowController(std::shared_ptr<QLNDisplay> display)
    : correspondingDisplay_(std::move(display)) {
    // The coordinator finds a display's frame by this id: it is the
    // recognised display's from the start.
    if (correspondingDisplay_) displayID_ = correspondingDisplay_->displayID;
    // The notification reports only later changes, so the current settings have to be read once
    // here.
    userDefaultsChanged();
    // The callback captures this controller by plain pointer; the destructor has to remove the
    // observer before the object goes.
    ns::NotificationCenter::defaultCenter().addObserver(
        this, std::string(ns::UserDefaults::kDidChangeNotification), nullptr,
        [this](const ns::Notification&) { userDefaultsChanged(); });
    observeColorPanel();
}

// The default constructor is private, which rules out make_shared. The settings are neither read
// nor observed on this path, so the memory saver and refocus flags start false, and there is no
// display id.
std::shared_ptr<QLNDragPointWindowController> QLNDragPointWindowController::initWithFrame(const ns::Rect& frame) {
    std::shared_ptr<QLNDragPointWindowController> controller(new QLNDragPointWindowController());
    controller->observeColorPanel();
    controller->createWindowWithFrame(frame);
    return controller;
}

// Observers go first so that no notification reaches a controller being torn down. The window's
// delegate is cleared before the close, so closing cannot call back into this object, and the
// local pointer keeps the window alive meanwhile.
QLNDragPointWindowController::~QLNDragPointWindowController() {
    ns::NotificationCenter::defaultCenter().removeObserver(this);
    if (QLNDragPointCenter* center = QLNDragPointCenter::shared()) center->hideHighlightWindow();
    releasePanel();
    removeTrackingAreas();
    if (const std::shared_ptr<ns::Window> w = window()) {
        w->setDelegate(nullptr);
        w->close();
    }
    setWindow(nullptr);
}

// Overwrites whatever setMemorySaver and setRefocusAfterDrag stored, because it runs again at each
// change of the defaults.
void QLNDragPointWindowController::userDefaultsChanged() {
    ns::UserDefaults& defaults = ns::UserDefaults::standard();
    memorySaver_ = defaults.boolForKey(kMemorySaverKey);
    refocusAfterDrag_ = defaults.boolForKey(kRefocusAfterDragKey);
}

void QLNDragPointWindowController::createWindow() {
    createWindowWithFrame(correspondingDisplay_ ? correspondingDisplay_->screenFrame : ns::Rect{});
}

// Replaces the window and its views with new ones and leaves them hidden; the caller has to show
// what it needs.
void QLNDragPointWindowController::createWindowWithFrame(const ns::Rect& frame) {
    auto w = std::make_shared<QLNDragPointWindow>(frame, ns::kWindowStyleMaskBorderless, ns::BackingStoreType::Buffered,
                                                  false);
    setWindow(w);
    w->orderFrontRegardless();
    w->contentView()->setWantsLayer(true);

    // The views use window coordinates, so their origin is zero even when the display itself
    // starts at, say, x = 1440.
    const ns::Rect whole{{0, 0}, frame.size};
    mainDragpointView_ = std::make_shared<QLNMainDragPointView>(whole);
    rubberBand_ = std::make_shared<RubberBandView>(whole);
    addView_ = std::make_shared<QLNDragPointAddView>(
        ns::Rect{{0, 0}, {QLNDragPointAddView::kWidth, QLNDragPointAddView::kHeight}});
    addView_->setTarget(this);
    mainDragpointView_->setHidden(true);
    rubberBand_->setHidden(true);
    addView_->setHidden(true);

    rubberBand_->setBackgroundColor(ns::ColorObject::calibratedRGB(0.444, 0.743, 0.863, 0.41));
    rubberBand_->setBorderColor(ns::ColorObject::blackColor());
    rubberBand_->setBorderWidth(1);
    rubberBand_->setCornerRadius(0);
    rubberBand_->setDeleage(this);

    // Added before the main view, so it lies beneath it. The rectangle editor is a child of the
    // main view and therefore stays invisible while that view is hidden, whatever its own flag
    // says.
    w->contentView()->addSubview(addView_);
    mainDragpointView_->setRubberBandView(rubberBand_);
    w->contentView()->addSubview(mainDragpointView_);
    mainDragpointView_->addSubview(rubberBand_);
    // Area views from an earlier window are not children of the new main view, so the list starts
    // empty.
    dragPointViews_.clear();
    w->setDelegate(this);
    // Clicks pass through to the windows below unless one of the modes that follow needs them.
    w->setIgnoresMouseEvents(true);

    if (currentlyEditing_) {
        w->setIgnoresMouseEvents(false);
        mainDragpointView_->setCurrentlyEditing(true);
    }
    if (currentlyAdding_) {
        w->setIgnoresMouseEvents(false);
        addView_->setHidden(false);
        const ns::Size content = w->contentView()->bounds().size;
        // Half of the space left over on each axis goes before the box, which centres it.
        addView_->setFrameOrigin({(content.width - QLNDragPointAddView::kWidth) * 0.5,
                                  (content.height - QLNDragPointAddView::kHeight) * 0.5});
    }
    w->setIsVisible(false);
}

void QLNDragPointWindowController::reactivatePreviouslyActiveWindow() {
    carbon::setFrontProcessWithOptions(lastActivePSN_, carbon::kSetFrontProcessFrontWindowOnly);
}

// ---------------------------------------------------------------- conversions

ns::Rect QLNDragPointWindowController::convertForScreen(const ns::Rect& global, const ns::Rect& windowFrame,
                                                        double mainHeight) {
    // With a main height of 900, a 200-high rectangle at global (1500, 100) has its bottom edge at
    // 900 - 100 - 200 = 600. In a window at (1440, 50) that gives (60, 550).
    const double bottom = mainHeight - global.origin.y - global.size.height;
    return {{global.origin.x - windowFrame.origin.x, bottom - windowFrame.origin.y}, global.size};
}

// The inverse of the static convertForScreen: (60, 550) in a window at (1440, 50) is (1500, 600)
// on screen, and 900 - 600 - 200 = 100 from the top. For the main display the window frame is
// ignored.
ns::Rect QLNDragPointWindowController::convertBack(const ns::Rect& stored, const ns::Rect& windowFrame, bool isMain,
                                                   double mainHeight) {
    // The main display's window lies at the origin.
    const ns::Point screen = isMain ? stored.origin
                                    : ns::Point{stored.origin.x + windowFrame.origin.x,
                                                stored.origin.y + windowFrame.origin.y};
    return {{screen.x, mainHeight - screen.y - stored.size.height}, stored.size};
}

ns::Rect QLNDragPointWindowController::convertForScreen(const ns::Rect& global) {
    const double bottom = mainDisplayHeight() - global.origin.y - global.size.height;
    // The window supplies the offset here, so a conversion may build it, hidden, as a side effect.
    if (!window()) createWindow();
    const ns::Point base = window()->convertPointFromScreen({global.origin.x, bottom});
    return {base, global.size};
}

ns::Rect QLNDragPointWindowController::convertBack(const ns::Rect& stored) {
    ns::Point screen = stored.origin;
    // The main display needs no offset and so no window; a controller without a display takes the
    // window route.
    if (!(correspondingDisplay_ && correspondingDisplay_->isMain)) {
        if (!window()) createWindow();
        screen = window()->convertPointToScreen(stored.origin);
    }
    return {{screen.x, mainDisplayHeight() - screen.y - stored.size.height}, stored.size};
}
