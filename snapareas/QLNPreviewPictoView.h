#pragma once
// The pictogram inside a Snap Area: the outline of the target display, in
// its proportions, with the target rectangle filled in (white with an
// outline when the target lies on another display). Its frame is kept on
// whole points and follows the area's size.

#include "platform/appkit/View.h"

#include <optional>
#include <string>

class QLNPreviewPictoView : public ns::View {
public:
    explicit QLNPreviewPictoView(const ns::Rect& frame);

    std::string className() const override { return "QLNPreviewPictoView"; }

    // Rounds every component.
    void setFrame(const ns::Rect& frame) override;

    // The area's target rectangle, in the display window of the target
    // display; setting it fits the frame to the screen's shape.
    const ns::Rect& snappingFrame() const { return snappingFrame_; }
    void setSnappingFrame(const ns::Rect& frame);
    // The target display's frame (screen coordinates, origin bottom left).
    const ns::Rect& screenFrame() const { return screenFrame_; }
    void setScreenFrame(const ns::Rect& frame) { screenFrame_ = frame; }
    bool snapOnOtherMonitor() const { return snapOnOtherMonitor_; }
    void setSnapOnOtherMonitor(bool other) { snapOnOtherMonitor_ = other; }

    // Screen points per pictogram point, measured along the screen's longer
    // side. None when the screen or the pictogram has no extent there: such
    // a pictogram has nothing to show.
    std::optional<double> getScaleFactor() const;
    // The screen outline in the view's coordinates; zero without a scale.
    ns::Rect calculatePictoRect() const;
    // The target rectangle scaled the same way; zero without a scale.
    ns::Rect calculateSnappingPictoRect() const;
    void updatePictoFrame();

    void drawRect(const ns::Rect& dirtyRect, ns::GraphicsContext& ctx) override;

    // Outline and same-display fill: black at alpha 0.79.
    static constexpr double kOutlineAlpha = 0.79;

private:
    ns::Rect snappingFrame_;
    ns::Rect screenFrame_;
    bool snapOnOtherMonitor_ = false;
};
