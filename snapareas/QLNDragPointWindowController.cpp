#include "snapareas/QLNDragPointWindowController.h"

#include "platform/quartz/DisplayServices.h"
#include "snapareas/QLNCDisplay.h"
#include "snapareas/QLNDisplay.h"

namespace {

double mainDisplayHeight() { return static_cast<double>(cg::displayPixelsHigh(cg::mainDisplayID())); }

} // namespace

QLNDragPointWindowController::QLNDragPointWindowController(std::shared_ptr<QLNDisplay> display)
    : correspondingDisplay_(std::move(display)) {}

ns::Rect QLNDragPointWindowController::convertForScreen(const ns::Rect& global, const ns::Rect& windowFrame,
                                                        double mainHeight) {
    const double bottom = mainHeight - global.origin.y - global.size.height;
    return {{global.origin.x - windowFrame.origin.x, bottom - windowFrame.origin.y}, global.size};
}

ns::Rect QLNDragPointWindowController::convertBack(const ns::Rect& stored, const ns::Rect& windowFrame, bool isMain,
                                                   double mainHeight) {
    // The main display's window lies at the origin.
    const ns::Point screen = isMain ? stored.origin
                                    : ns::Point{stored.origin.x + windowFrame.origin.x,
                                                stored.origin.y + windowFrame.origin.y};
    return {{screen.x, mainHeight - screen.y - stored.size.height}, stored.size};
}

ns::Rect QLNDragPointWindowController::convertForScreen(const ns::Rect& global) const {
    const ns::Rect frame = correspondingDisplay_ ? correspondingDisplay_->screenFrame : ns::Rect{};
    return convertForScreen(global, frame, mainDisplayHeight());
}

ns::Rect QLNDragPointWindowController::convertBack(const ns::Rect& stored) const {
    const ns::Rect frame = correspondingDisplay_ ? correspondingDisplay_->screenFrame : ns::Rect{};
    const bool isMain = correspondingDisplay_ && correspondingDisplay_->isMain;
    return convertBack(stored, frame, isMain, mainDisplayHeight());
}
