/*
 * Gives a borderless-looking highlight its shape: the window itself is clear, and a background
 * view that fills it paints a rounded red area with a white outline. The view keeps a reference to
 * its window and reads the corner radius at each draw.
 */
#include "snapareas/QLNHighlightWindow.h"

#include "platform/appkit/GraphicsContext.h"
#include "platform/appkit/View.h"

namespace {

// The window's rounded background, painted under whatever else it holds.
class RoundedBackgroundView : public ns::View {
public:
    RoundedBackgroundView(const ns::Rect& frame, const QLNHighlightWindow& window) : ns::View(frame), window_(window) {}

    void drawRect(const ns::Rect&, ns::GraphicsContext& context) override {
        // A stroke is centred on its path, so the path moves in by half the outline. At width 2
        // and a 100-point view it runs from 1 to 99, and the outline covers 0 to 2 and 98 to 100
        // without being clipped.
        const double inset = QLNHighlightWindow::kOutlineWidth / 2;
        const double radius = window_.cornerRadius();
        const auto path = ns::BezierPath::roundedRect(ns::insetRect(bounds(), inset, inset), radius, radius);
        context.fill(path, ns::Color::rgb(1, 0, 0));
        context.stroke(path, ns::Color::white(1), ns::StrokeStyle{QLNHighlightWindow::kOutlineWidth, {}, 0});
    }

private:
    const QLNHighlightWindow& window_;
};

} // namespace

QLNHighlightWindow::QLNHighlightWindow(const ns::Rect& contentRect, ns::WindowStyleMask style,
                                       ns::BackingStoreType backing, bool defer)
    : ns::Window(contentRect, style, backing, defer) {
    // Both settings are needed for whatever lies behind to show through outside the rounded
    // corners.
    setOpaque(false);
    setBackgroundColor(ns::Color::clear());
    auto background = std::make_shared<RoundedBackgroundView>(ns::Rect{{0, 0}, contentRect.size}, *this);
    background->setAutoresizingMask(ns::kViewWidthSizable | ns::kViewHeightSizable);
    contentView()->addSubview(background);
}

void QLNHighlightWindow::setCornerRadius(double radius) {
    cornerRadius_ = radius;
    if (contentView()) contentView()->setNeedsDisplay(true);
}
