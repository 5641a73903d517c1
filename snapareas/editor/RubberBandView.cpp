/*
 * Keeps one rectangle, rect_, and derives from it what is on screen: the previewed area, its eight
 * knobs, their cursor squares and the place of the button bar. A new rectangle is stored first;
 * the bar is then made if needed and placed, the delegate is told and a redraw is requested. Undo
 * and redo come back through setRubberBandFrame, which is why it does the same work as a fresh
 * edit. The look setters store a value and request a redraw, and drawRect paints from that stored
 * state. Hit testing, cursors and drawing share the knob numbering of knobPoints, so its order
 * must not change in one place alone.
 */
#include "snapareas/SnapAreaLabel.h"
#include "snapareas/editor/RubberBandView.h"

#include "platform/appkit/BezierPath.h"
#include "platform/appkit/Cursor.h"
#include "platform/appkit/Font.h"
#include "platform/appkit/GraphicsContext.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/UserDefaults.h"
#include "snapareas/BezierPathQuartzUtilities.h"
#include "snapareas/QLNDragPointCenter.h"
#include "snapareas/RGBStringAdditions.h"
#include "snapareas/editor/RubberBandDelegate.h"
#include "snapareas/editor/ThinButtonBar.h"
#include "snapareas/QLNSnapAreaHost.h"

#include <cmath>
#include <cstdio>

namespace {

struct BarButton {
    std::uint32_t tag;
    const char* symbol;
    const char* image;
};

// Buttons are added in this order, which is not tag order: the tags run 1, 2, 5, 3. A button is
// identified by its tag, so entries can be moved without changing what they stand for.
constexpr BarButton kBarButtons[] = {
    {RubberBandView::SettingsButton, "gear.circle.fill", "NSAdvanced"},
    {RubberBandView::AppearanceButton, "paintpalette.fill", "NSColorPanel"},
    {RubberBandView::LabelButton, "character.cursor.ibeam", "abc"},
    {RubberBandView::DeleteButton, "trash.circle.fill", "delete"},
};

} // namespace

RubberBandView::RubberBandView(const ns::Rect& frame) : ns::View(frame) {}

std::string RubberBandView::uiSummary() const {
    char text[96];
    // Gives, for example, "rect=10 20 300 200 size shown". snprintf cuts a longer text to the
    // buffer and still terminates it.
    std::snprintf(text, sizeof text, "rect=%g %g %g %g%s", rect_.origin.x, rect_.origin.y, rect_.size.width,
                  rect_.size.height, isDisplayInfo_ ? " size shown" : "");
    return text;
}

// Turns a negative extent into a positive one over the same area: x 100 with width -30 becomes x
// 70 with width 30. The origin has to move before the sign is flipped, since it is shifted by the
// negative value.
ns::Rect RubberBandView::normalizeRect(const ns::Rect& r) {
    ns::Rect out = r;
    if (out.size.width < 0) {
        out.origin.x += out.size.width;
        out.size.width = -out.size.width;
    }
    if (out.size.height < 0) {
        out.origin.y += out.size.height;
        out.size.height = -out.size.height;
    }
    return out;
}

void RubberBandView::tellDelegate(const ns::Rect& rect) {
    if (delegate_) delegate_->changedFrame(rect);
}

void RubberBandView::addRubberBandRect(const ns::Rect& rect) { addRubberBandRectNotNormalized(normalizeRect(rect)); }

// Negative sizes are kept as given here. The bar must exist before it is placed, because
// setButtonBarWithFrame returns at once without one. No undo step is registered on this path.
void RubberBandView::addRubberBandRectNotNormalized(const ns::Rect& rect) {
    rect_ = rect;
    resetCursorRects();
    createButtonBar();
    setButtonBarWithFrame(rect_);
    if (delegate_) delegate_->changedFrame();
    setNeedsDisplay(true);
    resetCursorRects();
}

void RubberBandView::setRubberBandFrame(const ns::Rect& rect) {
    if (ns::UndoManager* undo = undoManager(); undo && (undo->isUndoing() || undo->isRedoing())) {
        // Taken before rect_ is overwritten. An action registered while undoing becomes the redo,
        // and one registered while redoing becomes the next undo, so the two can alternate
        // indefinitely. Outside undo and redo nothing is registered here; that is left to
        // registerUndo.
        const ns::Rect back = rect_;
        std::weak_ptr<ns::View> self = sharedFromThis();
        undo->registerUndoWithAction([self, back] {
            if (auto view = std::static_pointer_cast<RubberBandView>(self.lock())) view->setRubberBandFrame(back);
        });
    }
    rect_ = rect;
    createButtonBar();
    tellDelegate(rect);
    setButtonBarWithFrame(rect_);
    setNeedsDisplay(true);
}

// Captures rect_ as it is at the call, so it must run before the rectangle changes; called
// afterwards, undo would restore the new rectangle.
void RubberBandView::registerUndo(const std::string& actionName) {
    ns::UndoManager* undo = undoManager();
    if (!undo) return;
    const ns::Rect back = rect_;
    // A weak reference, so that the undo stack does not keep the view alive; once the view is gone
    // the action does nothing.
    std::weak_ptr<ns::View> self = sharedFromThis();
    undo->registerUndoWithAction([self, back] {
        if (auto view = std::static_pointer_cast<RubberBandView>(self.lock())) view->setRubberBandFrame(back);
    });
    undo->setActionName(actionName);
}

// ------------------------------------------------------------------- the bar

void RubberBandView::createButtonBar() {
    // Makes the bar once; later calls return here, so callers can ask for it before every
    // placement.
    if (buttonBar_) return;
    buttonBar_ = std::make_shared<ThinButtonBar>(ns::Rect{});
    // The system version picks symbol names or named images for the whole bar. Either way the same
    // name is passed for the normal and the alternate image.
    const bool symbols = ns::ProcessInfo::isOperatingSystemAtLeastVersion({13, 0, 0});
    for (const auto& b : kBarButtons) {
        if (symbols)
            buttonBar_->addButtonWithSFSymbolNames_alterImageResource_tag_tooltip(b.symbol, b.symbol, b.tag, "");
        else
            buttonBar_->addButtonWithImageResource_alterImageResource_tag_tooltip(b.image, b.image, b.tag, "");
    }
    if (QLNSnapAreaHost* host = QLNSnapAreaHost::current()) buttonBar_->setDelegate(host->dragPointCenter());
    addSubview(buttonBar_);
}

void RubberBandView::bringButtonBarToFront() {
    if (!buttonBar_) return;
    // Adding it again puts the bar last among the subviews, and so on top. The shared pointer held
    // here keeps it alive in between.
    buttonBar_->removeFromSuperview();
    addSubview(buttonBar_);
}

void RubberBandView::setButtonBarWithFrame(const ns::Rect& r) {
    if (!buttonBar_) return;
    const double W = bounds().width();
    const double H = bounds().height();
    const double bw = buttonBar_->frame().width();
    const double bh = buttonBar_->frame().height();
    const double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    // Tests one point, the bar's lower left corner, not its whole frame.
    auto fits = [&](double px, double py) { return ns::pointInRect({px, py}, bounds()); };

    // Centred on the rectangle, but a bar wider than the rectangle is aligned to its right edge,
    // then held at 0 or more. With x 300, w 100 and bw 160 the centred 270 would end at 430, past
    // 400, so bx becomes 240.
    double bx = x + w / 2 - bw / 2;
    if (bx + bw > x + w) bx = x + w - bw;
    bx = std::max(bx, 0.0);
    // Five points below the rectangle, as y grows upwards, or five above it when there is no room.
    // With bh 40, y 100 gives 55; y 30 gives -15, so the bar goes to y + h + 5.
    double by = y - bh - 5;
    if (by < 0) by = y + h + 5;
    if (!fits(bx, by)) {
        // Neither side has room, as with a rectangle filling the view's height: the bar moves
        // inside, to the upper right corner. The 20-point margin is dropped when the rectangle is
        // too small for it. With y 0, h 800 and bh 40, by is 740.
        bx = x + w - bw - (w > bw + 20 ? 20 : 0);
        by = y + h - bh - (h > bh + 20 ? 20 : 0);
        if (!fits(bx, by)) {
            if (bx < 0) bx = w;
            if (bx > W) bx = W - bw - 20;
            if (by < 0) by = h;
            if (by > H) by = H - bh - 20;
        }
    }
    buttonBar_->setFrameOrigin({bx, by});
}

void RubberBandView::setDisplayInfo(bool on) {
    isDisplayInfo_ = on;
    setNeedsDisplay(true);
}

// ------------------------------------------------------------------- knobs

std::array<ns::Point, 8> RubberBandView::knobPoints(const ns::Rect& r) {
    // Numbered from the lower left, row by row upwards: 0 to 2 along the bottom, 3 and 4 at the
    // left and right middle, 5 to 7 along the top. kKnobs is indexed in the same order.
    const double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    return {{{x, y}, {x + w / 2, y}, {x + w, y}, {x, y + h / 2}, {x + w, y + h / 2}, {x, y + h}, {x + w / 2, y + h},
             {x + w, y + h}}};
}

std::int64_t RubberBandView::knobAtPoint(ns::Point p) const {
    const auto points = knobPoints(rect_);
    // On a small rectangle the squares overlap, and the first match decides. At 6 points wide,
    // knobs 0 and 1 are 3 points apart, so a point in both squares gives 0.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ns::Rect square{points[i].x - kKnobSize / 2, points[i].y - kKnobSize / 2, kKnobSize, kKnobSize};
        if (ns::mouseInRect(p, square)) return static_cast<std::int64_t>(i);
    }
    return -1;
}

void RubberBandView::resetCursorRects() {
    // Old squares go first, or those of the previous rectangle would stay active beside the new
    // ones.
    discardCursorRects();
    const auto points = knobPoints(rect_);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const bool corner = i == 0 || i == 2 || i == 5 || i == 7;
        const ns::Cursor cursor = corner ? ns::Cursor::crosshairCursor()
                                  : (i == 1 || i == 6) ? ns::Cursor::resizeUpDownCursor()
                                                       : ns::Cursor::resizeLeftRightCursor();
        addCursorRect_cursor({points[i].x - kKnobSize / 2, points[i].y - kKnobSize / 2, kKnobSize, kKnobSize}, cursor);
    }
}

// ---------------------------------------------------------------------- look

void RubberBandView::setBackgroundColor(std::optional<ns::ColorObject> color) {
    backgroundColor_ = std::move(color);
    setNeedsDisplay(true);
}
void RubberBandView::setBorderColor(std::optional<ns::ColorObject> color) {
    borderColor_ = std::move(color);
    setNeedsDisplay(true);
}
void RubberBandView::setCornerRadius(std::int64_t radius) {
    cornerRadius_ = radius;
    setNeedsDisplay(true);
}
void RubberBandView::setBorderWidth(std::int64_t width) {
    borderWidth_ = width;
    setNeedsDisplay(true);
}
void RubberBandView::setDashedBorder(bool dashed) {
    dashedBorder_ = dashed;
    setNeedsDisplay(true);
}
void RubberBandView::setLabel(std::optional<ns::AttributedString> label) {
    label_ = std::move(label);
    setNeedsDisplay(true);
}
void RubberBandView::setTextShadow(bool on) {
    textShadow_ = on;
    setNeedsDisplay(true);
}

const void* RubberBandView::menuForEvent(const ns::Event& event) const {
    // The event carries window coordinates; rect_ is in the view's own, so the point is converted
    // before the test.
    const ns::Point p = convertPoint_fromView(event.locationInWindow(), nullptr);
    return ns::mouseInRect(p, rect_) ? static_cast<const void*>(this) : nullptr;
}

// ------------------------------------------------------------------- drawing

void RubberBandView::drawRect(const ns::Rect&, ns::GraphicsContext& ctx) {
    const double radius = static_cast<double>(cornerRadius_);
    const ns::BezierPath path = ns::BezierPath::roundedRect(rect_, radius, radius);
    ctx.saveState();
    // The default is looked up while no colour is set, and the result is kept in the member, so
    // backgroundColor() can change through drawing alone. The border has no such default: without
    // a colour it is not drawn.
    if (!backgroundColor_)
        backgroundColor_ = RGBStringAdditions::colorWithRGBAString(
            ns::UserDefaults::standard().objectForKey("QLNSnapAreaDefaultBackgroundColor"));
    if (backgroundColor_)
        if (const auto fill = backgroundColor_->rgba()) ctx.fill(path, *fill);
    ns::StrokeStyle style;
    style.lineWidth = static_cast<double>(borderWidth_);
    if (dashedBorder_) style.dashes = {7, 7};
    if (borderColor_)
        if (const auto stroke = borderColor_->rgba()) BezierPathQuartzUtilities::strokeInside(ctx, path, *stroke, style);
    drawKnobs(ctx);
    if (label_ && !label_->empty())
        drawSnapAreaLabel(ctx, *label_, ns::insetRect(rect_, style.lineWidth, style.lineWidth), textShadow_);
    ctx.restoreState();
    // Drawn after the state is restored, on top of the knobs and the label.
    if (isDisplayInfo_) drawInformation(ctx);
}

void RubberBandView::drawKnobs(ns::GraphicsContext& ctx) const {
    // Flooring applies to the drawing alone; rect_, the hit squares and the cursor squares keep
    // their fractions.
    const ns::Rect floored{std::floor(rect_.origin.x), std::floor(rect_.origin.y), std::floor(rect_.size.width),
                           std::floor(rect_.size.height)};
    for (const ns::Point p : knobPoints(floored)) drawKnobAtPoint(ctx, p);
}

void RubberBandView::drawKnobAtPoint(ns::GraphicsContext& ctx, ns::Point p) const {
    const ns::Rect square{p.x - kKnobSize / 2, p.y - kKnobSize / 2, kKnobSize, kKnobSize};
    ctx.fillRect(square, ns::Color::black());
    ctx.strokeRect(ns::insetRect(square, 0.5, 0.5), ns::Color::white(1));
}

void RubberBandView::drawInformation(ns::GraphicsContext& ctx) const {
    char text[64];
    // The absolute values matter because rect_ may hold a negative size. Sizes are rounded for
    // display, so 199.6 reads as 200.
    std::snprintf(text, sizeof text, "%.0f x %.0f", std::abs(rect_.size.width), std::abs(rect_.size.height));
    ctx.saveState();
    ctx.setShadow(ns::Shadow{{1, -1}, 1, ns::Color::black().withAlpha(0.5)});
    // White glyphs outlined in black read on any fill the area has; the
    // stroke width is 1.5 percent of the font size, filled and stroked.
    const ns::Font font = ns::Font::boldSystemFont(12);
    ctx.drawText(text, {rect_.origin.x + 15, rect_.origin.y + 15}, font, ns::Color::white(1),
                 ns::TextOutline{ns::Color::black(), font.size * 1.5 / 100});
    ctx.restoreState();
}
