#pragma once
// The drag preview window: borderless, transparent, click-through and
// shadowless, over one whole screen at level 1500, holding one overlay view
// drawn as a translucent rounded rectangle with a border. The same class
// draws the thin indicator of the Stage Manager strip during a drag.
//
// A window is re-dressed for each new preview when the handler keeps it
// (the high-performance mode). It keeps the overlay views it made, keyed by
// the text form of their start rectangle, so that a start seen again gets
// its view back; it keeps at most kMaxOverlayViews of them, dropping the
// one used longest ago, because the start rectangle sits at the pointer and
// almost every drag brings a new one.

#include "engine/MVLOverlayView.h"
#include "platform/appkit/ColorObject.h"
#include "platform/appkit/Window.h"
#include "platform/appkit/WindowDelegate.h"

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>

class DBOverlayWindowBkgrnd : public ns::Window, public ns::WindowDelegate {
public:
    static constexpr ns::WindowLevel kOverlayWindowLevel = 1500;
    static constexpr std::size_t kMaxOverlayViews = 8;

    // Rectangles in screen coordinates. The window covers screenFrame and
    // is then dressed with the other arguments.
    static std::shared_ptr<DBOverlayWindowBkgrnd> initWithFillColor_strokeColor_rect_borderWidth_blurBackground_roundCorners_finalFrame_screenFrame(
        const ns::ColorObject& fillColor, const ns::ColorObject& strokeColor, const ns::Rect& rect,
        double borderWidth, bool blurBackground, bool roundCorners, const ns::Rect& finalFrame,
        const ns::Rect& screenFrame);
    explicit DBOverlayWindowBkgrnd(const ns::Rect& screenFrame);
    ~DBOverlayWindowBkgrnd() override;

    std::string className() const override { return "DBOverlayWindowBkgrnd"; }

    // Dresses the window for a new preview: the view for the start
    // rectangle, the colours, border and corners, the final frame. The blur
    // flag and the screen frame are not used here.
    void reinitializeWithFillColor_strokeColor_rect_borderWidth_blurBackground_roundCorners_finalFrame_screenFrame(
        const ns::ColorObject& fillColor, const ns::ColorObject& strokeColor, const ns::Rect& rect,
        double borderWidth, bool blurBackground, bool roundCorners, const ns::Rect& finalFrame,
        const ns::Rect& screenFrame);

    ns::TimeInterval animationResizeTime(const ns::Rect& newFrame) const override;
    // A vibrancy view below the content view's others.
    std::shared_ptr<ns::View> insertVibrancyViewBlendingMode(int blendingMode);

    // Window delegate (the window is its own).
    void windowDidResize(const ns::Notification& notification) override;
    void windowDidEndLiveResize(const ns::Notification&) override {}
    void windowDidUpdate(const ns::Notification&) override {}

    std::optional<ns::ColorObject> fillColor;
    std::optional<ns::ColorObject> strokeColor;
    double animationDuration = 0;
    double borderWidthP = 0;
    ns::Rect finalFrame;
    std::shared_ptr<void> filtery;
    std::shared_ptr<MVLOverlayView> overlayView;
    std::map<std::string, std::shared_ptr<MVLOverlayView>> previousOverlayViews;
    std::optional<ns::ColorObject> bColorImage;
    std::shared_ptr<ns::View> fullView;

private:
    // Keys of previousOverlayViews, the one used last at the back.
    std::list<std::string> viewUse_;
    void noteViewUse(const std::string& key);
};
