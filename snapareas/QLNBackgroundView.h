#pragma once
// A view that draws nothing of its own: a plain, transparent container.

#include "platform/appkit/View.h"

class QLNBackgroundView : public ns::View {
public:
    using ns::View::View;

    std::string className() const override { return "QLNBackgroundView"; }
    void drawRect(const ns::Rect&, ns::GraphicsContext&) override {}
};
