/*
 * Lays buttons out in a row, draws them and turns mouse events into clicks for the delegate. Both
 * ways of adding a button end in addButton, which widens the bar and renews its tracking area. The
 * buttons are no subviews, so the bar finds the one under the pointer itself:
 * changeState_withEvent gives it the new state and resets the others. pushedButton_ links a press
 * to its release, and a click is reported when both hit the same button.
 */
#include "snapareas/editor/ThinButtonBar.h"

#include "platform/appkit/Event.h"
#include "platform/appkit/TrackingArea.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessInfo.h"
#include "snapareas/QLNDragPointCenter.h"

#include <algorithm>
#include <cmath>

namespace {

// One shadow serves all bars; it is empty until the first bar is constructed.
std::optional<ns::Shadow>& shadowStore() {
    static std::optional<ns::Shadow> shadow;
    return shadow;
}

} // namespace

const std::optional<ns::Shadow>& ThinButtonBar::sharedShadow() { return shadowStore(); }

ThinButtonBar::ThinButtonBar(const ns::Rect& frame) : ns::View(frame) {
    if (!shadowStore()) shadowStore() = ns::Shadow{{1, -1}, 2, ns::Color::black().withAlpha(0.5)};
}

ThinButtonBar::~ThinButtonBar() {
    // Tool tips and the tracking area were registered with this bar as their owner, so they must
    // go before it does.
    removeAllToolTips();
    if (trackingArea_) removeTrackingArea(trackingArea_.get());
}

void ThinButtonBar::addButtonWithSFSymbolNames_alterImageResource_tag_tooltip(const std::string& symbol,
                                                                              const std::string& alterSymbol,
                                                                              std::uint32_t tag,
                                                                              const std::string& tooltip) {
    if (!ns::ProcessInfo::isOperatingSystemAtLeastVersion({13, 0, 0})) {
        addButtonWithImageResource_alterImageResource_tag_tooltip(symbol, alterSymbol, tag, tooltip);
        return;
    }
    // Multicolour for the normal image and monochrome for the alternate, both
    // at 30 points, regular weight, large scale.
    auto image = ns::Image::imageWithSystemSymbolName(symbol, symbol, 30);
    auto alter = ns::Image::imageWithSystemSymbolName(alterSymbol, alterSymbol, 30);
    addButton(std::move(image), std::move(alter), tag, tooltip);
}

void ThinButtonBar::addButtonWithImageResource_alterImageResource_tag_tooltip(const std::string& imageName,
                                                                              const std::string& alterName,
                                                                              std::uint32_t tag,
                                                                              const std::string& tooltip) {
    auto image = imageResize_newSize(ns::Image::artworkNamed(imageName), {40, 40});
    auto alter = imageResize_newSize(ns::Image::artworkNamed(alterName), {40, 40});
    addButton(std::move(image), std::move(alter), tag, tooltip);
}

std::shared_ptr<ns::Image> ThinButtonBar::imageResize_newSize(const std::shared_ptr<ns::Image>& image, ns::Size size) {
    // Written as negated comparisons, so a NaN size is refused too. addButton accepts a null
    // normal image and makes a button 1 by 1 for it.
    if (!image || !(image->size().width > 0) || !(image->size().height > 0) || !(size.height > 0)) {
        ns::log("Invalid Image");
        return nullptr;
    }
    // Only the height is binding; the width follows in proportion, so 30 by 60 asked for 40 by 40
    // becomes 20 by 40.
    const double factor = size.height / image->size().height;
    const ns::Size scaled{image->size().width * factor, size.height};
    // The block holds its own reference, so the source image lives as long as the block that draws
    // it.
    std::shared_ptr<ns::Image> source = image;
    auto resized = ns::Image::imageWithSize(scaled, [source](ns::GraphicsContext& ctx, const ns::Rect& r,
                                                             const ns::Color& tint) {
        source->drawInRect(ctx, r, false, tint, 1.0);
    });
    resized->setTemplate(image->isTemplate());
    return resized;
}

void ThinButtonBar::addButton(std::shared_ptr<ns::Image> image, std::shared_ptr<ns::Image> alterImage,
                              std::uint32_t tag, const std::string& tooltip) {
    // Read before image is moved into the button, which leaves it empty.
    const ns::Size size = image ? image->size() : ns::Size{};
    auto button = std::make_shared<ThinButton>(std::move(image), std::move(alterImage),
                                               ns::Rect{offsetX_, 0, size.width + 1, size.height + 1}, tag, tooltip);
    list_.push_back(button);
    // An image 40 wide gives a frame of 41 and moves the next button on by 43.
    offsetX_ += button->frame().width() + 2;
    setFrameSize({offsetX_, std::max(frame().height(), button->frame().height())});
    // The tracking area was made for the bar's former size, so it is replaced once the bar has
    // grown; bounds() must be read after setFrameSize.
    if (trackingArea_) removeTrackingArea(trackingArea_.get());
    trackingArea_ = std::make_shared<ns::TrackingArea>(
        bounds(), ns::kTrackingMouseEnteredAndExited | ns::kTrackingMouseMoved | ns::kTrackingActiveAlways, this);
    addTrackingArea(trackingArea_);
    addToolTipRect_owner_userData(button->frame(), this);
    setNeedsDisplay(true);
}

std::shared_ptr<ThinButton> ThinButtonBar::changeState_withEvent(std::uint32_t state, const ns::Event& event) {
    const ns::Point p = convertPoint_fromView(event.locationInWindow(), nullptr);
    // Stays null when the pointer is in a gap or outside, and then every button ends up Normal.
    std::shared_ptr<ThinButton> hit;
    for (const auto& button : list_) {
        if (button->hitAtPoint(p)) {
            button->setState(state);
            hit = button;
        } else {
            button->setState(ThinButton::Normal);
        }
    }
    setNeedsDisplay(true);
    return hit;
}

void ThinButtonBar::mouseEntered(const ns::Event& event) { changeState_withEvent(ThinButton::Hovered, event); }

void ThinButtonBar::mouseMoved(const ns::Event& event) { changeState_withEvent(ThinButton::Hovered, event); }

void ThinButtonBar::mouseExited(const ns::Event& event) {
    // While a button is held, its pressed look survives leaving the bar; mouseUp settles the
    // state.
    if (!pushedButton_) changeState_withEvent(ThinButton::Normal, event);
}

void ThinButtonBar::mouseDown(const ns::Event& event) { pushedButton_ = changeState_withEvent(ThinButton::Pressed, event); }

void ThinButtonBar::mouseUp(const ns::Event& event) {
    const std::shared_ptr<ThinButton> under = changeState_withEvent(ThinButton::Hovered, event);
    // Taken out of the member before the delegate is called, so the press is over by then and the
    // button stays alive during the call.
    const std::shared_ptr<ThinButton> pushed = std::move(pushedButton_);
    pushedButton_.reset();
    if (!pushed || under != pushed) return;
    if (auto center = delegate_.lock()) {
        const auto self = std::static_pointer_cast<ns::View>(sharedFromThis());
        center->clickedAtButton({self, pushed});
    }
}

std::string ThinButtonBar::view_stringForToolTip_point_userData(const ns::View&, std::int64_t, ns::Point point,
                                                                const void*) const {
    for (const auto& button : list_)
        if (button->hitAtPoint(point)) return button->tooltip();
    return "non";
}

void ThinButtonBar::setFrame(const ns::Rect& frame) {
    // The origin is floored to whole points while the size passes through unchanged: an x of 160.5
    // becomes 160.
    ns::View::setFrame({std::floor(frame.origin.x), std::floor(frame.origin.y), frame.size.width, frame.size.height});
}

void ThinButtonBar::drawRect(const ns::Rect&, ns::GraphicsContext& ctx) {
    ctx.saveState();
    ctx.setShadow(sharedShadow());
    for (const auto& button : list_) {
        const ns::Rect f = button->frame();
        // Images are drawn at their own size from the frame's origin, one point smaller than the
        // frame. Hovered and Pressed share the alternate image; a missing image leaves the place
        // blank.
        switch (button->state()) {
        case ThinButton::Hovered:
            if (const auto& img = button->alterImage()) img->drawInRect(ctx, {f.origin, img->size()}, false, ns::Color::black(), 0.5);
            break;
        case ThinButton::Pressed:
            if (const auto& img = button->alterImage()) img->drawInRect(ctx, {f.origin, img->size()}, false, ns::Color::black(), 0.75);
            break;
        default:
            if (const auto& img = button->image()) img->drawInRect(ctx, {f.origin, img->size()}, false, ns::Color::black(), 1.0);
            break;
        }
    }
    ctx.restoreState();
}
