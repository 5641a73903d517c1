#pragma once
// The rectangle editor over a display's Snap Area window while an area is
// added or edited: the area as it will look, eight knobs and a bar of
// buttons beside it. Dragging inside moves the rectangle, a knob resizes it
// (Shift keeps the proportions, Command steps on a 5-point grid), the arrow
// keys nudge it and the space bar shows its size. Every change is undoable
// by name and reported to the delegate; a click outside, or another key,
// ends editing.
//
// The view is not flipped; its rectangle is in its own coordinates, the
// base coordinates of the display's window.
//
// Spread over files by concern:
//   RubberBandView.cpp               placing, the bar, knobs, cursors, drawing
//   RubberBandView+Interaction.cpp   mouse and keys

#include "platform/appkit/AttributedString.h"
#include "platform/appkit/ColorObject.h"
#include "platform/appkit/View.h"
#include "platform/foundation/Geometry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QLNPreviewPictoView;
class RubberBandDelegate;
class ThinButtonBar;

class RubberBandView : public ns::View {
public:
    // One knob: where it sits on the rectangle and how a drag of (dx, dy)
    // changes (x, y, w, h).
    struct Knob {
        double mx, my, mw, mh;
    };
    static constexpr std::array<Knob, 8> kKnobs{{{1, 1, -1, -1},
                                                 {0, 1, 0, -1},
                                                 {0, 1, 1, -1},
                                                 {1, 0, -1, 0},
                                                 {0, 0, 1, 0},
                                                 {1, 0, -1, 1},
                                                 {0, 0, 0, 1},
                                                 {0, 0, 1, 1}}};
    static constexpr double kKnobSize = 10;
    static constexpr double kResizeUnit = 5.0;
    // The bar's buttons, by tag.
    enum ButtonTag : std::uint32_t { SettingsButton = 1, AppearanceButton = 2, DeleteButton = 3, LabelButton = 5 };

    // Zero rectangle, read-out off.
    explicit RubberBandView(const ns::Rect& frame = {});

    std::string className() const override { return "RubberBandView"; }
    std::string uiSummary() const override;

    // The selector keeps its historical spelling. The delegate (the window
    // controller that owns this editor) outlives it and is not owned.
    void setDeleage(RubberBandDelegate* delegate) { delegate_ = delegate; }
    RubberBandDelegate* delegate() const { return delegate_; }

    // A new rectangle, normalised first (a new area), or as it is (an area
    // opened for editing); the delegate hears changedFrame().
    void addRubberBandRect(const ns::Rect& rect);
    void addRubberBandRectNotNormalized(const ns::Rect& rect);
    // The undo target: while undoing or redoing it registers the way back.
    void setRubberBandFrame(const ns::Rect& rect);
    const ns::Rect& getRubberRect() const { return rect_; }

    void createButtonBar();
    void bringButtonBarToFront();
    void setButtonBarWithFrame(const ns::Rect& rect);
    const std::shared_ptr<ThinButtonBar>& buttonBar() const { return buttonBar_; }
    void setDisplayInfo(bool on);
    bool isDisplayInfo() const { return isDisplayInfo_; }

    static ns::Rect normalizeRect(const ns::Rect& rect);
    // 0 to 7, or -1 when the point lies on no knob; the lowest number wins.
    std::int64_t knobAtPoint(ns::Point p) const;
    // The knob points of a rectangle (unfloored), in knob order.
    static std::array<ns::Point, 8> knobPoints(const ns::Rect& rect);

    void drawKnobs(ns::GraphicsContext& ctx) const;
    void drawKnobAtPoint(ns::GraphicsContext& ctx, ns::Point p) const;
    void drawInformation(ns::GraphicsContext& ctx) const;
    void resetCursorRects();

    // ---- Look -------------------------------------------------------------
    const std::optional<ns::ColorObject>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<ns::ColorObject> color);
    const std::optional<ns::ColorObject>& borderColor() const { return borderColor_; }
    void setBorderColor(std::optional<ns::ColorObject> color);
    std::int64_t cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(std::int64_t radius);
    std::int64_t borderWidth() const { return borderWidth_; }
    void setBorderWidth(std::int64_t width);
    bool dashedBorder() const { return dashedBorder_; }
    void setDashedBorder(bool dashed);
    const std::shared_ptr<QLNPreviewPictoView>& pictoView() const { return pictoView_; }
    void setPictoView(std::shared_ptr<QLNPreviewPictoView> view) { pictoView_ = std::move(view); }
    const std::optional<ns::AttributedString>& label() const { return label_; }
    void setLabel(std::optional<ns::AttributedString> label);
    bool textShadow() const { return textShadow_; }
    void setTextShadow(bool on);

    // ---- Responder ----------------------------------------------------------
    bool acceptsFirstMouse(const ns::Event&) const override { return true; }
    bool acceptsFirstResponder() const override { return true; }
    bool becomeFirstResponder() override { return true; }
    bool resignFirstResponder() override { return true; }
    bool isFlipped() const override { return false; }
    // Colour-panel changes travelling the responder chain stop here.
    void changeColor(const void*) {}
    // Only a click inside the rectangle has the view's menu (none is set).
    const void* menuForEvent(const ns::Event& event) const;

    void mouseDown(const ns::Event& event) override;
    void mouseDragged(const ns::Event& event) override;
    void mouseUp(const ns::Event& event) override;
    void keyDown(const ns::Event& event) override;
    void drawRect(const ns::Rect& dirtyRect, ns::GraphicsContext& context) override;

private:
    enum class Gesture { None, Move, Resize };
    void registerUndo(const std::string& actionName);
    void tellDelegate(const ns::Rect& rect);
    void moveStep(ns::Point q);
    void resizeStep(ns::Point q, std::uint64_t flags);
    // One step of a resize with Shift held.
    void proportionalStep(ns::Point q, bool command);
    void endGesture();

    ns::Rect rect_{};
    RubberBandDelegate* delegate_ = nullptr;
    bool isDisplayInfo_ = false;
    std::shared_ptr<ThinButtonBar> buttonBar_;
    std::optional<ns::ColorObject> backgroundColor_;
    std::optional<ns::ColorObject> borderColor_;
    std::int64_t cornerRadius_ = 0;
    std::int64_t borderWidth_ = 0;
    bool dashedBorder_ = false;
    std::shared_ptr<QLNPreviewPictoView> pictoView_;
    std::optional<ns::AttributedString> label_;
    bool textShadow_ = false;

    // The drag under way: what it does, the offset of a move, the knob and
    // the reference point of a resize.
    Gesture gesture_ = Gesture::None;
    ns::Point moveOffset_{};
    std::int64_t knob_ = -1;
    ns::Point reference_{};
    // While Shift is held: the rectangle as it was when Shift went down,
    // whose proportions the resize keeps.
    std::optional<ns::Rect> proportionalBase_;
};
