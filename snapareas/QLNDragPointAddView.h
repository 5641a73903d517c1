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

    // Not retained: the controller owns the box.
    QLNDragPointWindowController* target() const { return target_; }
    void setTarget(QLNDragPointWindowController* controller) { target_ = controller; }

private:
    QLNDragPointWindowController* target_ = nullptr;
};
