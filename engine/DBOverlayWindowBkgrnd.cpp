/*
 * Builds the drag preview window and dresses it for a preview. The factory makes the window over
 * the screen and then runs the same dressing step as a later reuse, so a new window and a kept one
 * go through the same code. Dressing finds or makes the overlay view for the start rectangle,
 * paints its layer and records the final frame. The window is its own delegate, and its resize
 * callback compares the current size with that final frame, so dressing has to come before the
 * resize.
 */
#include "engine/DBOverlayWindowBkgrnd.h"

#include "platform/appkit/VisualEffectView.h"
#include "platform/foundation/UserDefaults.h"

#include <algorithm>

std::shared_ptr<DBOverlayWindowBkgrnd>
DBOverlayWindowBkgrnd::initWithFillColor_strokeColor_rect_borderWidth_blurBackground_roundCorners_finalFrame_screenFrame(
    const ns::ColorObject& fillColor, const ns::ColorObject& strokeColor, const ns::Rect& rect, double borderWidth,
    bool blurBackground, bool roundCorners, const ns::Rect& finalFrame, const ns::Rect& screenFrame) {
    auto window = std::make_shared<DBOverlayWindowBkgrnd>(screenFrame);
    window->reinitializeWithFillColor_strokeColor_rect_borderWidth_blurBackground_roundCorners_finalFrame_screenFrame(
        fillColor, strokeColor, rect, borderWidth, blurBackground, roundCorners, finalFrame, screenFrame);
    return window;
}

// Transparent, click-through and shadowless over the whole screen, on every
// space, above normal windows; closing keeps the object for the cache.
DBOverlayWindowBkgrnd::DBOverlayWindowBkgrnd(const ns::Rect& screenFrame)
    : ns::Window(screenFrame, ns::kWindowStyleMaskBorderless, ns::BackingStoreType::Buffered, false) {
    setOpaque(false);
    setHasShadow(false);
    setOneShot(true);
    setCollectionBehavior(ns::kWindowCollectionBehaviorCanJoinAllSpaces);
    setLevel(kOverlayWindowLevel);
    setIgnoresMouseEvents(true);
    setCanHide(false);
    setBackgroundColor(ns::Color::clear());
    setDelegate(this);
    setReleasedWhenClosed(false);
    // The preview stays up while another application is frontmost, which it
    // always is during a drag.
    setHidesOnDeactivate(false);
    setAccessibilityElement(false);
    animationDuration = ns::UserDefaults::standard().floatForKey("previewWindowAnimationDuration");
}

// The base window outlives this part by a moment, so the delegate goes first: a notification sent
// during the rest of the teardown would otherwise reach an object half destroyed.
DBOverlayWindowBkgrnd::~DBOverlayWindowBkgrnd() {
    setDelegate(nullptr);
    fillColor.reset();
    strokeColor.reset();
    overlayView.reset();
    previousOverlayViews.clear();
}

// Removing the key before adding it keeps it in the list once, at the back. With eight keys held,
// a ninth start rectangle pushes out the front one. The key just added is never the one dropped,
// and a dropped view lives on while overlayView or the window still holds it.
void DBOverlayWindowBkgrnd::noteViewUse(const std::string& key) {
    viewUse_.remove(key);
    viewUse_.push_back(key);
    while (viewUse_.size() > kMaxOverlayViews) {
        previousOverlayViews.erase(viewUse_.front());
        viewUse_.pop_front();
    }
}

void DBOverlayWindowBkgrnd::reinitializeWithFillColor_strokeColor_rect_borderWidth_blurBackground_roundCorners_finalFrame_screenFrame(
    const ns::ColorObject& fill, const ns::ColorObject& stroke, const ns::Rect& rect, double borderWidth, bool,
    bool roundCorners, const ns::Rect& final, const ns::Rect&) {
    strokeColor = stroke;
    fillColor = fill;
    // The view for the new start may be another object, so the old one leaves the window first;
    // otherwise both would show.
    if (overlayView) overlayView->removeFromSuperview();

    const std::string key = ns::stringFromRect(rect);
    if (auto it = previousOverlayViews.find(key); it != previousOverlayViews.end()) {
        overlayView = it->second;
    } else {
        overlayView = MVLOverlayView::initWithFrame(convertRectFromScreen(rect));
        previousOverlayViews[key] = overlayView;
    }
    // Runs once the view is in the map, so that the list and the map hold the same keys.
    noteViewUse(key);

    ns::Layer& layer = *overlayView->layer();
    layer.setBackgroundColor(fill.rgba());
    layer.setBorderWidth(borderWidth);
    overlayView->setNeedsDisplay(true);
    layer.setCornerRadius(roundCorners ? ns::UserDefaults::standard().floatForKey("QLNCornerRoundness") : 0.0);
    overlayView->setAutoresizesSubviews(true);
    overlayView->borderWidth = borderWidth;
    contentView()->addSubview(overlayView);
    layer.setBorderColor(stroke.rgba());
    finalFrame = final;
}

ns::TimeInterval DBOverlayWindowBkgrnd::animationResizeTime(const ns::Rect&) const { return animationDuration; }

std::shared_ptr<ns::View> DBOverlayWindowBkgrnd::insertVibrancyViewBlendingMode(int blendingMode) {
    const auto& content = contentView();
    if (!content) return nullptr;
    auto vibrancy = std::make_shared<ns::VisualEffectView>(content->bounds());
    vibrancy->setAutoresizingMask(ns::kViewWidthSizable | ns::kViewHeightSizable);
    vibrancy->setMaterial(ns::VisualEffectMaterial::HUDWindow);
    // 0 blends with what lies behind the window, any other number with the window's own content.
    vibrancy->setBlendingMode(blendingMode == 0 ? ns::VisualEffectBlendingMode::BehindWindow
                                                : ns::VisualEffectBlendingMode::WithinWindow);
    content->addSubview_positioned_relativeTo(vibrancy, ns::WindowOrderingMode::Below, nullptr);
    return vibrancy;
}

// A preview that has grown past half its target takes its border colour.
void DBOverlayWindowBkgrnd::windowDidResize(const ns::Notification&) {
    const ns::Rect f = frame();
    if (!overlayView) return;
    // Areas are compared, not widths. For a final frame of 800 by 600 the limit is 240000, so 600
    // by 400 still keeps the old colour and 600 by 401 takes the new one.
    if (f.width() * f.height() > finalFrame.width() * finalFrame.height() / 2)
        overlayView->borderColor = strokeColor ? strokeColor->rgba() : std::nullopt;
}
