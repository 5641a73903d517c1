#pragma once
// The full-window view of a display's Snap Area window: it holds the Snap
// Area views and the rectangle editor. It is not layer-backed, so the areas
// draw straight into the transparent window.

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

    const std::shared_ptr<RubberBandView>& rubberBandView() const { return rubberBandView_; }
    void setRubberBandView(std::shared_ptr<RubberBandView> editor) { rubberBandView_ = std::move(editor); }
    // Edit mode: the hint box is shown.
    bool currentlyEditing() const { return currentlyEditing_; }
    void setCurrentlyEditing(bool on) { currentlyEditing_ = on; }

private:
    std::shared_ptr<RubberBandView> rubberBandView_;
    bool currentlyEditing_ = false;
};
