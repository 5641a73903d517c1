#pragma once
// The full-window view of a display's Snap Area window: it holds the Snap
// Area views and the rectangle editor. It is not layer-backed, so the areas
// draw straight into the transparent window. In edit mode it shows a hint
// box; a click in the box ends editing on every display, and keys go to the
// rectangle editor.

#include "platform/appkit/View.h"

#include <memory>

class RubberBandView;

class QLNMainDragPointView : public ns::View {
public:
    using ns::View::View;

    std::string className() const override { return "QLNMainDragPointView"; }
    bool acceptsFirstResponder() const override { return true; }
    bool becomeFirstResponder() override { return true; }
    bool resignFirstResponder() override { return true; }
    bool acceptsFirstMouse(const ns::Event&) const override { return true; }

    // The hint box as drawn, and the part of it that takes the click: it
    // starts left of the middle and reacts over 300 of its 320 points.
    static ns::Rect hintBoxFrame(const ns::Rect& bounds);
    static ns::Rect reactingHintBoxFrame(const ns::Rect& bounds);
    static constexpr const char* kEditingText = "Press \u2318(cmd) + w to exit \nediting-mode (or click here)";
    static constexpr const char* kSelectingText =
        "Select a Snap Area by clicking on \n it or press \u2318(cmd) + w to cancel";

    void drawRect(const ns::Rect& dirtyRect, ns::GraphicsContext& context) override;
    void mouseDown(const ns::Event& event) override;
    void keyDown(const ns::Event& event) override;

    const std::shared_ptr<RubberBandView>& rubberBandView() const { return rubberBandView_; }
    void setRubberBandView(std::shared_ptr<RubberBandView> editor) { rubberBandView_ = std::move(editor); }
    // Edit mode: the hint box is shown.
    bool currentlyEditing() const { return currentlyEditing_; }
    void setCurrentlyEditing(bool on) { currentlyEditing_ = on; }

private:
    std::shared_ptr<RubberBandView> rubberBandView_;
    bool currentlyEditing_ = false;
};
