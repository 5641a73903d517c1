#pragma once
// One Snap Area in its display's Snap Area window. While a window is being
// dragged the view learns from its polled tracking area when the pointer
// enters and leaves it: on entry it lights up, closes the window engine's
// own edge preview and grows a preview to the area's target; on exit the
// preview shrinks back. At the drop it snaps the dragged window to the
// target, or runs the area's window action. A click while editing opens
// the area's editor. It writes its settings back to its stored area.
//
// Frames are in display-window coordinates and kept on whole points.
//
// Its operations are spread over files by concern:
//   QLNDragPointView.cpp            construction, frame, look, label
//   QLNDragPointView+Tracking.cpp   the tracking area and what the area does
//   QLNDragPointView+Drag.cpp       entering and leaving, the preview, the drop
//   QLNDragPointView+Storing.cpp    the pictogram and saving to the store
//
// Main thread only. A view whose tracking area is registered is held by the
// registry (the area holds its owner), so the controller removes the areas
// before it lets its views go.

#include "platform/appkit/AttributedString.h"
#include "platform/appkit/ColorObject.h"
#include "platform/appkit/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class MATrackingArea;
class QLNDragPoint;
class QLNDragPointViewDouble;
class QLNPreviewPictoView;

class QLNDragPointView : public ns::View {
public:
    // initWithFrame: rounds the frame and applies the look. The tracking
    // area needs the view to be owned by a shared pointer, so it is
    // installed by resetCursorRects (initWithFrame does both).
    explicit QLNDragPointView(const ns::Rect& frame);
    static std::shared_ptr<QLNDragPointView> initWithFrame(const ns::Rect& frame);
    ~QLNDragPointView() override;

    std::string className() const override { return "QLNDragPointView"; }
    std::string uiSummary() const override;
    bool acceptsFirstMouse(const ns::Event&) const override { return true; }
    bool acceptsFirstResponder() const override { return true; }

    // Rounds, gives the preview the same frame and makes it the original.
    void setFrame(const ns::Rect& frame) override;

    // ---- Fields --------------------------------------------------------------
    const std::shared_ptr<MATrackingArea>& trackingArea() const { return trackingArea_; }
    void setTrackingArea(std::shared_ptr<MATrackingArea> area) { trackingArea_ = std::move(area); }
    // The pointer entered during the current drag and has not left.
    bool inside() const { return inside_; }
    void setInside(bool inside) { inside_ = inside; }
    // The area's own frame: the preview shrinks back to it, and it is stored.
    const ns::Rect& originalFrame() const { return originalFrame_; }
    void setOriginalFrame(const ns::Rect& frame) { originalFrame_ = frame; }
    // Made on the first entry and kept.
    const std::shared_ptr<QLNDragPointViewDouble>& doubleView() const { return doubleView_; }
    void setDoubleView(std::shared_ptr<QLNDragPointViewDouble> view) { doubleView_ = std::move(view); }
    // The target, in the display-window coordinates of the target display.
    const ns::Rect& snappingPreviewFrame() const { return snappingPreviewFrame_; }
    void setSnappingPreviewFrame(const ns::Rect& frame) { snappingPreviewFrame_ = frame; }

    const std::optional<ns::ColorObject>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const std::optional<ns::ColorObject>& color);
    const std::optional<ns::ColorObject>& highlightedColor() const { return highlightedColor_; }
    void setHighlightedColor(const std::optional<ns::ColorObject>& color) { highlightedColor_ = color; }
    const std::optional<ns::ColorObject>& borderColor() const { return borderColor_; }
    void setBorderColor(const std::optional<ns::ColorObject>& color);

    const std::shared_ptr<QLNDragPoint>& representedDragPoint() const { return representedDragPoint_; }
    void setRepresentedDragPoint(std::shared_ptr<QLNDragPoint> point) { representedDragPoint_ = std::move(point); }
    // The area is not stored yet.
    bool isCurrentlyBeingAdded() const { return isCurrentlyBeingAdded_; }
    void setIsCurrentlyBeingAdded(bool adding) { isCurrentlyBeingAdded_ = adding; }

    std::int64_t cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(std::int64_t radius);
    // Also the inset of the label.
    std::int64_t borderWidth() const { return borderWidth_; }
    void setBorderWidth(std::int64_t width);
    // Only the rectangle editor draws it; the layer's border stays solid.
    bool dashedBorder() const { return dashedBorder_; }
    void setDashedBorder(bool dashed);

    bool showPictogram() const { return showPictogram_; }
    void setShowPictogram(bool show) { showPictogram_ = show; }
    // Fractions of the view's size.
    double pictogramDistanceFromLeft() const { return pictogramDistanceFromLeft_; }
    void setPictogramDistanceFromLeft(double value) { pictogramDistanceFromLeft_ = value; }
    double pictogramDistanceFromBottom() const { return pictogramDistanceFromBottom_; }
    void setPictogramDistanceFromBottom(double value) { pictogramDistanceFromBottom_ = value; }
    double pictogramSize() const { return pictogramSize_; }
    void setPictogramSize(double value) { pictogramSize_ = value; }

    // Drawn without fill and border; it still reacts.
    bool invisible() const { return invisible_; }
    void setInvisible(bool invisible) { invisible_ = invisible; }
    // Seconds the preview takes to grow.
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
    const std::optional<ns::AttributedString>& label() const { return label_; }
    void setLabel(const std::optional<ns::AttributedString>& label) { label_ = label; }
    bool textShadow() const { return textShadow_; }
    void setTextShadow(bool shadow) { textShadow_ = shadow; }
    // The stored invisibility; `invisible` differs from it while editing,
    // when every area is drawn.
    bool invisibleSetting() const { return invisibleSetting_; }
    void setInvisibleSetting(bool invisible) { invisibleSetting_ = invisible; }

    // ---- Drawing ---------------------------------------------------------------
    // The label, inset by the border width.
    void drawRect(const ns::Rect& dirtyRect, ns::GraphicsContext& ctx) override;

    // ---- Tracking and the drop ---------------------------------------------------
    // Installs the polled tracking area, or moves the installed one to the
    // bounds grown by a point on every side.
    void resetCursorRects();
    void mouseEntered(const ns::Event& event) override;
    void mouseExited(const ns::Event& event) override;
    // Opens this area's editor.
    void mouseDown(const ns::Event& event) override;
    // Takes the preview away, unless the pointer came back.
    void removeDoubleView();
    // The drop: snaps the dragged window when the pointer is inside. The
    // inside flag as it is afterwards.
    bool checkInside();
    // The area's predefined window action, when it has one: custom2 not
    // empty, not the named-trigger choice ("2001..."), and not -10.
    std::optional<std::int64_t> windowAction() const;
    // The target lies in this area's own display.
    bool targetIsOnOwnDisplay() const;

    // ---- Pictogram and storing -----------------------------------------------------
    // None without a stored area, or when the target screen or the
    // pictogram has no size to scale by.
    std::shared_ptr<QLNPreviewPictoView> generatePictoView();
    // Adds the generated pictogram when showPictogram is set.
    void addPictoView();
    void removePictoViews();
    bool hasPictoView() const;
    // Writes the settings into the stored area and saves the store.
    void saveToCoreData();
    // Colour panel changes reach the area through its editor instead.
    void changeColor(const void* sender);

    // Delays below this make the preview jump rather than animate.
    static constexpr double kMinimumAnimationDuration = 0.05;
    static constexpr const char* kAllowInsideDragSnapKey = "QLNAllowInsideDragSnap";

private:
    // The layer shows the area's fill and border (clear while invisible).
    void applyLayerColors();
    void applyLayerColors(const std::optional<ns::ColorObject>& fill);

    std::shared_ptr<MATrackingArea> trackingArea_;
    bool inside_ = false;
    ns::Rect originalFrame_;
    std::shared_ptr<QLNDragPointViewDouble> doubleView_;
    ns::Rect snappingPreviewFrame_;
    std::optional<ns::ColorObject> backgroundColor_;
    std::optional<ns::ColorObject> highlightedColor_;
    std::shared_ptr<QLNDragPoint> representedDragPoint_;
    bool isCurrentlyBeingAdded_ = false;
    std::int64_t cornerRadius_ = 0;
    std::int64_t borderWidth_ = 0;
    std::optional<ns::ColorObject> borderColor_;
    bool showPictogram_ = false;
    double pictogramDistanceFromLeft_ = 0;
    double pictogramDistanceFromBottom_ = 0;
    double pictogramSize_ = 0;
    bool dashedBorder_ = false;
    bool invisible_ = false;
    double animationDuration_ = 0;
    std::optional<ns::AttributedString> label_;
    bool textShadow_ = false;
    bool invisibleSetting_ = false;
    // An exit is answered only after an entry: a tracking area that assumes
    // the pointer inside reports an exit for a view it never entered.
    bool entered_ = false;
};
