/*
 * Sets up the tracking that reports the pointer to the view, and answers from the stored record
 * what the area does: run a window action or snap to a target, and on which display. The entry,
 * exit, drop and pictogram code branch on these answers.
 */
#include "snapareas/QLNDragPointView.h"

#include "engine/QLNWindowActionID.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "snapareas/MATrackingArea.h"
#include "snapareas/QLNDragPoint.h"

#include <string_view>

void QLNDragPointView::resetCursorRects() {
    const ns::Rect b = bounds();
    const ns::Rect rect{-1, -1, b.size.width + 2, b.size.height + 2};
    // Later calls only move the area; the options chosen at its installation stay, even if the
    // user default changes.
    if (trackingArea_) {
        trackingArea_->setRect(rect);
        return;
    }
    // An area that is already under the pointer when it is shown reacts at
    // once only when it does not assume the pointer inside from the start.
    MATrackingArea::Options options = MATrackingArea::kMouseEnteredAndExited | MATrackingArea::kActiveAlways |
                                      MATrackingArea::kEnabledDuringMouseDrag;
    if (!ns::UserDefaults::standard().boolForKey(kAllowInsideDragSnapKey)) options |= MATrackingArea::kAssumeInside;
    trackingArea_ = MATrackingArea::initWithRect_options_owner_userInfo(rect, options, sharedFromThis());
    MATrackingArea::addTrackingArea_toView(trackingArea_, sharedFromThis());
}

std::optional<std::int64_t> QLNDragPointView::windowAction() const {
    if (!representedDragPoint_) return std::nullopt;
    const std::optional<std::string> custom2 = representedDragPoint_->custom2();
    // Only the first four characters count, so a longer number beginning with 2001 is no window
    // action either.
    if (!custom2 || custom2->empty() || std::string_view(*custom2).starts_with("2001")) return std::nullopt;
    const std::int64_t action = ns::Value(*custom2).integerValue();
    if (action == QLNNoAction) return std::nullopt;
    return action;
}

bool QLNDragPointView::targetIsOnOwnDisplay() const {
    if (!representedDragPoint_) return true;
    // Compares the record pointers, not the screens they describe; two unset displays count as the
    // same one.
    return representedDragPoint_->snapsToDisplay() == representedDragPoint_->sitsOnDisplay();
}
