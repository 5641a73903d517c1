#pragma once
// The invitation box shown on every display while a new Snap Area is added:
// the display whose box is clicked takes the area.

#include "platform/appkit/View.h"

class QLNDragPointWindowController;

class QLNDragPointAddView : public ns::View {
public:
    static constexpr double kWidth = 700;
    static constexpr double kHeight = 200;

    using ns::View::View;

    std::string className() const override { return "QLNDragPointAddView"; }
    bool acceptsFirstResponder() const override { return true; }
    bool acceptsFirstMouse(const ns::Event&) const override { return true; }

    // The press is the box's; the release picks this display for the new
    // area and hides the box.
    void mouseDown(const ns::Event& event) override;
    void mouseUp(const ns::Event& event) override;
    void drawRect(const ns::Rect& dirtyRect, ns::GraphicsContext& context) override;

    // The invitation, in the base language.
    static constexpr const char* kText =
        "Click here to define a new snap area on this monitor! \n(which will snap to the currently highlighted "
        "position if\nanother window is dragged onto it)";

    // Not retained: the controller owns the box.
    QLNDragPointWindowController* target() const { return target_; }
    void setTarget(QLNDragPointWindowController* controller) { target_ = controller; }

private:
    QLNDragPointWindowController* target_ = nullptr;
};
