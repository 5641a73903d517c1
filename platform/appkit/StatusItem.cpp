/*
 * Keeps the state of one item and mirrors it to the backend: each setter here stores its value,
 * then pushLook sends the whole look anew. Clicks come back through handleInput, which tests them
 * against the action mask and leaves the action to the main run loop.
 */
#include "platform/appkit/StatusItem.h"

#include "platform/appkit/MenuTracking.h"
#include "platform/foundation/RunLoop.h"

namespace ns {

namespace {

// Any type but MouseDown counts as a release. Buttons other than 0 and 1 give 0, which matches no
// mask, so they never send the action.
EventMask maskOf(const MenuInput& in) {
    const bool down = in.type == MenuInputType::MouseDown;
    switch (in.button) {
    case 0: return down ? kEventMaskLeftMouseDown : kEventMaskLeftMouseUp;
    case 1: return down ? kEventMaskRightMouseDown : kEventMaskRightMouseUp;
    default: return 0;
    }
}

} // namespace

StatusItem::StatusItem(StatusItemID id, double length) : id_(id), length_(length) {}

void StatusItem::pushLook() const {
    if (!id_) return;
    auto& backend = statusBarBackend();
    StatusItemLook look;
    const double thickness = backend.statusBarThickness();
    // The square length is -2 and needs its own test, or it would be sized like a variable one. A
    // variable item with an image 18 wide takes 18 + 8 = 26 points.
    if (length_ == kSquareStatusItemLength) look.width = thickness;
    else if (length_ >= 0) look.width = length_;
    else look.width = image_ ? image_->size.width + 8 : thickness;
    look.image = image_;
    look.toolTip = toolTip_;
    look.highlighted = highlighted_;
    look.appearsDisabled = appearsDisabled_;
    look.visible = visible_;
    backend.setStatusItemLook(id_, look);
}

void StatusItem::setLength(double length) {
    length_ = length;
    pushLook();
}

void StatusItem::setVisible(bool visible) {
    visible_ = visible;
    pushLook();
}

void StatusItem::setImage(std::optional<NamedImage> image) {
    image_ = std::move(image);
    pushLook();
}

void StatusItem::setToolTip(std::string tip) {
    toolTip_ = std::move(tip);
    pushLook();
}

void StatusItem::highlight(bool on) {
    highlighted_ = on;
    pushLook();
}

void StatusItem::setAppearsDisabled(bool disabled) {
    appearsDisabled_ = disabled;
    pushLook();
}

std::optional<Rect> StatusItem::frame() const {
    if (!id_) return std::nullopt;
    return statusBarBackend().statusItemFrame(id_);
}

bool StatusItem::popUpStatusItemMenu(const std::shared_ptr<Menu>& menu) {
    const auto f = frame();
    if (!f || !menu) return false;
    // Global y grows downwards, so maxY is the item's bottom edge.
    return MenuTracking::popUpAtGlobalPoint(menu, {f->minX(), f->maxY()});
}

// The action is sent from the run loop, as the event is dispatched, not
// from inside the system's delivery: it may open a menu and track it.
void StatusItem::handleInput(const MenuInput& input) {
    if (!(sendActionOn_ & maskOf(input)) || !action_) return;
    // The item may be released, removed or left without an action before the block runs, so the
    // block holds it weakly and checks all three again.
    std::weak_ptr<StatusItem> weak = weak_from_this();
    RunLoop::main().performInModes(
        [weak] {
            const auto self = weak.lock();
            if (self && self->isInStatusBar() && self->action_) self->action_.perform(*self);
        },
        {RunLoopMode::Default});
}

} // namespace ns
