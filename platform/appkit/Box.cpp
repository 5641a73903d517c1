/*
 * Lays out a content view inside a border and an optional title strip, and draws that frame or a
 * separator line. borderRect() and titleRect() divide the bounds between them, and both layout and
 * drawing use borderRect(), so the content stays aligned with the visible frame.
 */
#include "platform/appkit/Box.h"

#include "platform/appkit/ControlDrawing.h"

#include <algorithm>

namespace ns {

namespace {
constexpr double kTitleHeight = 16;
} // namespace

Box::Box(const Rect& frame) : View(frame), content_(std::make_shared<View>()) {
    addSubview(content_);
    layoutContent();
}

std::string Box::uiSummary() const { return showsTitle() ? "\"" + title_ + "\"" : std::string(); }

void Box::setTitle(std::string title) {
    title_ = std::move(title);
    layoutContent();
    setNeedsDisplay(true);
}

void Box::setTitlePosition(TitlePosition p) {
    titlePosition_ = p;
    layoutContent();
    setNeedsDisplay(true);
}

void Box::setContentViewMargins(Size m) {
    margins_ = m;
    layoutContent();
}

void Box::setContentView(std::shared_ptr<View> view) {
    // The old view leaves the tree before the pointer to it is replaced. A null view is accepted,
    // and layout then does nothing.
    if (content_) content_->removeFromSuperview();
    content_ = std::move(view);
    if (content_) addSubview(content_);
    layoutContent();
}

Rect Box::titleRect() const {
    if (!showsTitle()) return {};
    const Rect b = bounds();
    // The title strip lies at the visual top, which is the low end of y in a flipped view and the
    // high end otherwise.
    const double y = isFlipped() ? b.minY() : b.maxY() - kTitleHeight;
    return {b.minX() + 6, y, std::min(b.width() - 12, titleFont_.measure(title_).width + 4), kTitleHeight};
}

Rect Box::borderRect() const {
    Rect r = bounds();
    if (showsTitle()) {
        // The title's height comes off the top: a titled box 100 high has a border 84 high, moved
        // down by 16 only when flipped.
        r.size.height = std::max(0.0, r.height() - kTitleHeight);
        if (isFlipped()) r.origin.y += kTitleHeight;
    }
    return r;
}

void Box::layoutContent() {
    if (!content_) return;
    if (type_ == BoxType::Separator) {
        content_->setFrame({});
        return;
    }
    // With the default margins of 5 and border of 1, the content starts 6 inside the border
    // rectangle on each side.
    content_->setFrame(insetRect(borderRect(), margins_.width + borderWidth_, margins_.height + borderWidth_));
}

void Box::setFrame(const Rect& frame) {
    View::setFrame(frame);
    layoutContent();
}

void Box::drawRect(const Rect&, GraphicsContext& ctx) {
    using namespace controlcolors;
    if (transparent_) return;
    const Rect b = bounds();
    if (type_ == BoxType::Separator) {
        // The line runs along the longer side, and a square box gets a horizontal one.
        if (b.width() >= b.height()) {
            ctx.fillRect({b.minX(), b.midY() - 0.5, b.width(), 1}, kSeparator);
        } else {
            ctx.fillRect({b.midX() - 0.5, b.minY(), 1, b.height()}, kSeparator);
        }
        return;
    }
    // A stroke is centred on its path, so insetting by half its width keeps the whole line inside
    // borderRect().
    const Rect border = insetRect(borderRect(), borderWidth_ / 2, borderWidth_ / 2);
    const double radius = type_ == BoxType::Custom ? cornerRadius_ : 5;
    const auto path = BezierPath::roundedRect(border, radius, radius);
    ctx.fill(path, fill_);
    if (borderWidth_ > 0) ctx.stroke(path, border_, line(borderWidth_));
    if (showsTitle()) ctx.drawTextInRect(title_, titleRect(), titleFont_, kText);
}

} // namespace ns
