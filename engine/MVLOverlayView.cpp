/*
 * Builds a layer-backed view with an image view inside it, reports how its layer looks and draws
 * up to two centred lines of text. Setup happens in initWithFrame, since the constructor alone
 * creates neither the image view nor the layer request. The summary reads the layer, while drawing
 * reads the text fields and the bounds.
 */
#include "engine/MVLOverlayView.h"

#include "platform/appkit/AttributedString.h"
#include "platform/appkit/Font.h"
#include "platform/foundation/Geometry.h"

namespace {

constexpr double kBigTextSize = 55;
constexpr double kLittleTextSize = 20;
constexpr double kLittleTextGap = 5;

// An unset colour reads "none", which keeps it apart from a transparent one that still prints four
// components.
std::string colourText(const std::optional<ns::Color>& c) {
    if (!c) return "none";
    return ns::formatNumber(c->red) + " " + ns::formatNumber(c->green) + " " + ns::formatNumber(c->blue) + " " +
           ns::formatNumber(c->alpha);
}

} // namespace

MVLOverlayView::MVLOverlayView(const ns::Rect& frame) : ns::View(frame) {}

std::shared_ptr<MVLOverlayView> MVLOverlayView::initWithFrame(const ns::Rect& frame) {
    auto view = std::make_shared<MVLOverlayView>(frame);
    // A subview's frame is in its parent's coordinates, so the origin is zero whatever the origin
    // of frame.
    view->imageView = std::make_shared<ns::ImageView>(ns::Rect({0, 0}, frame.size));
    view->imageView->setAutoresizingMask(ns::kViewWidthSizable | ns::kViewHeightSizable);
    view->addSubview(view->imageView);
    view->setWantsLayer(true);
    view->backgroundColor = ns::Color::clear();
    return view;
}

// What print ui shows of a preview: the layer's fill, border and radius.
std::string MVLOverlayView::uiSummary() const {
    const auto& l = layer();
    if (!l) return {};
    return "fill " + colourText(l->backgroundColor()) + " border " + colourText(l->borderColor()) + " width " +
           ns::formatNumber(l->borderWidth()) + " radius " + ns::formatNumber(l->cornerRadius());
}

// Centred white texts, the big one in the middle and the little one just
// below it. Nothing while neither is set.
void MVLOverlayView::drawRect(const ns::Rect& dirtyRect, ns::GraphicsContext& context) {
    if (bigText || littleText) {
        context.saveState();
        const ns::Rect b = bounds();
        ns::TextAttributes big{ns::Font{"Helvetica", kBigTextSize, false}, ns::Color::rgb(1, 1, 1), {}, {},
                               ns::TextAlignment::Center};
        ns::TextAttributes little{ns::Font{"Helvetica", kLittleTextSize, false}, ns::Color::rgb(1, 1, 1), {}, {},
                                  ns::TextAlignment::Center};
        // Stays 0 without a big text, which puts the little one just under the middle.
        double bigHeight = 0;
        if (bigText) {
            const ns::AttributedString s(*bigText, big);
            bigHeight = s.size().height;
            const double y = b.minY() + (b.height() - bigHeight) / 2;
            s.drawInRect(context, {b.minX(), y, b.width(), bigHeight});
        }
        if (littleText) {
            const ns::AttributedString s(*littleText, little);
            const double h = s.size().height;
            // With a height of 200, a big text of 60 starts at y 70; a little one of 24 then
            // starts at 70 - 5 - 24 = 41.
            const double y = b.minY() + (b.height() - bigHeight) / 2 - kLittleTextGap - h;
            s.drawInRect(context, {b.minX(), y, b.width(), h});
        }
        context.restoreState();
    }
    ns::View::drawRect(dirtyRect, context);
}
