#include "snapareas/editor/QLNDragPointDefinitionView.h"

#include "platform/appkit/BezierPath.h"
#include "platform/appkit/Event.h"
#include "platform/appkit/GraphicsContext.h"
#include "platform/appkit/Window.h"

void QLNDragPointDefinitionView::drawRect(const ns::Rect&, ns::GraphicsContext& ctx) {
    const ns::Rect b = bounds();
    if (b.width() <= 0) return;
    ctx.fill(ns::BezierPath::roundedRect(b, 40, 40), ns::Color::rgb(0.494, 0.401, 0.566, 0.22));
}

void QLNDragPointDefinitionView::mouseDown(const ns::Event& event) { last_ = event.locationInWindow(); }

// The event's deltas are in the screen's terms, y downwards: the origin
// takes x plus the x delta and y minus the y delta.
void QLNDragPointDefinitionView::mouseDragged(const ns::Event& event) {
    const ns::Point now = event.locationInWindow();
    const double deltaX = now.x - last_.x;
    const double deltaY = -(now.y - last_.y);
    last_ = now;
    setFrameOrigin({frame().origin.x + deltaX, frame().origin.y - deltaY});
    if (ns::View* parent = superview()) parent->setNeedsDisplay(true);
}
