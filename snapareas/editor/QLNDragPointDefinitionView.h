#pragma once
// A box the user can drag about: a rounded tile (radius 40) in a light
// violet, following the mouse while it is dragged.

#include "platform/appkit/View.h"

class QLNDragPointDefinitionView final : public ns::View {
public:
    using ns::View::View;

    std::string className() const override { return "QLNDragPointDefinitionView"; }
    void drawRect(const ns::Rect& dirtyRect, ns::GraphicsContext& context) override;
    void mouseDown(const ns::Event& event) override;
    void mouseDragged(const ns::Event& event) override;

private:
    ns::Point last_{};
};
