/*
 * Draws simulated windows, on a given context or into an image of their own. lookOfWindow gathers
 * what the frame needs from the desktop, and contentOfWindow supplies a callback that draws a
 * program's window; the first renderWindow combines the two in the order shadow, clip, title bar,
 * content. The overload taking a Desktop and both image functions only prepare the look and the
 * context, then hand over to it.
 */
#include "platform/sim/WindowRenderer.h"

#include <algorithm>

namespace sim {

using ns::BezierPath;
using ns::Color;
using ns::Font;
using ns::Rect;

namespace {

void drawTitleBar(ns::GraphicsContext& ctx, const WindowLook& w, const Rect& f) {
    const double barHeight = std::min(w.titleBarHeight, f.height());
    const Rect bar{f.minX(), f.minY(), f.width(), barHeight};
    ctx.fillRect(bar, w.focused ? Color::white(0.90) : Color::white(0.96));
    ctx.fillRect({bar.minX(), bar.maxY() - 1, bar.width(), 1}, Color::white(0, 0.15));
    static const Color lights[] = {Color::rgb(1.0, 0.37, 0.34), Color::rgb(1.0, 0.74, 0.18),
                                   Color::rgb(0.16, 0.79, 0.25)};
    const double d = std::min(12.0, barHeight - 4);
    for (int i = 0; i < 3; ++i) {
        const Rect c{bar.minX() + 10 + i * 20, bar.midY() - d / 2, d, d};
        ctx.fill(BezierPath::oval(c), w.focused ? lights[i] : Color::white(0.80));
    }
    // The 70 units kept for the buttons are left free on both sides, so the title stays centred on
    // the window: a bar 200 wide leaves 60 for text, one under 140 leaves 0.
    const double left = 10 + 3 * 20;
    const Rect titleBox{bar.minX() + left, bar.minY(), std::max(0.0, bar.width() - 2 * left), bar.height()};
    const Font font = Font::systemFont(std::min(13.0, barHeight * 0.5));
    const Color textColor = w.focused ? Color::white(0.10) : Color::white(0.55);
    if (font.measure(w.title).width <= titleBox.width()) ctx.drawTextCentered(w.title, titleBox, font, textColor);
    else ctx.drawTextInRect(w.title, titleBox, font, textColor);
}

} // namespace

void renderWindow(const WindowLook& w, ns::GraphicsContext& ctx, const WindowContent& content) {
    const Rect f = w.frame;
    if (f.isEmpty() || w.alpha <= 0) return;
    // The layer applies alpha once to the finished window; fading each shape by itself would let
    // the lower ones show through.
    const bool group = w.alpha < 1;
    if (group) ctx.beginTransparencyLayer(w.alpha);
    ctx.saveState();
    const double radius = w.titled ? 10 : 0;
    const auto outline = radius > 0 ? BezierPath::roundedRect(f, radius, radius) : BezierPath::rect(f);
    // The filled outline casts the shadow. This precedes the clip, which would cut off everything
    // outside the outline, and the shadow is cleared so that later drawing casts none.
    if (w.shadow && w.opaque) {
        ctx.setShadow(ns::Shadow{{0, -6}, 16, Color::black().withAlpha(w.focused ? 0.45 : 0.28)});
        ctx.fill(outline, Color::white(1));
        ctx.setShadow(std::nullopt);
    } else if (!content) {
        ctx.fill(outline, Color::white(1));
    }
    ctx.clip(outline);
    if (w.titled) drawTitleBar(ctx, w, f);
    if (content) {
        // Content draws from the window's own corner, title bar area included, and after the bar,
        // so it can cover it; the clip still applies.
        ctx.saveState();
        ctx.translate(f.minX(), f.minY());
        content(ctx);
        ctx.restoreState();
    } else {
        const double barHeight = w.titled ? std::min(w.titleBarHeight, f.height()) : 0;
        const Rect body{f.minX(), f.minY() + barHeight, f.width(), f.height() - barHeight};
        if (body.height() > 30)
            ctx.drawTextInRect(w.app, ns::insetRect(Rect{body.minX(), body.minY(), body.width(), 30}, 12, 4),
                               Font::systemFont(11), Color::white(0.70));
    }
    ctx.restoreState();
    if (group) ctx.endTransparencyLayer();
}

WindowLook lookOfWindow(const Desktop& desktop, WindowNumber number) {
    return lookOfWindow(desktop, number, desktop.keyWindow());
}

WindowLook lookOfWindow(const Desktop& desktop, WindowNumber number, std::optional<WindowNumber> keyWindow) {
    WindowLook look;
    const Window* w = desktop.window(number);
    if (!w) return look;
    const Application* app = desktop.application(w->owner);
    look.app = app ? app->name : std::string();
    look.title = w->title;
    look.frame = w->frame;
    // An empty keyWindow equals no number, so the window then counts as unfocused.
    look.focused = keyWindow == number;
    look.titled = w->hasTitleBar && !w->fullScreen;
    // Windows that are not program windows count as shadowed and opaque whatever their fields say.
    look.shadow = w->programWindow ? w->hasShadow : true;
    look.opaque = w->programWindow ? w->opaque : true;
    look.alpha = w->alpha;
    return look;
}

WindowContent contentOfWindow(const Desktop& desktop, WindowNumber number) {
    if (!desktop.isProgramWindow(number)) return {};
    // Only the number is captured; the client is looked up at each draw, and with none nothing is
    // drawn.
    return [number](ns::GraphicsContext& ctx) {
        if (ns::WindowServerClient* client = ns::windowServerClient()) client->serverDrawWindow(number, ctx);
    };
}

void renderWindow(const Desktop& desktop, WindowNumber number, ns::GraphicsContext& ctx, bool withShadow) {
    WindowLook look = lookOfWindow(desktop, number);
    look.shadow = look.shadow && withShadow;
    renderWindow(look, ctx, contentOfWindow(desktop, number));
}

std::unique_ptr<ns::CairoContext> renderWindowImage(const Desktop& desktop, WindowNumber number, double scale) {
    const Window* w = desktop.window(number);
    if (!w || w->frame.isEmpty()) return nullptr;
    auto image = std::make_unique<ns::CairoContext>(w->frame.size, scale);
    if (!image->ok()) return nullptr;
    WindowLook look = lookOfWindow(desktop, number);
    // The image is just as large as the frame, so the window moves to its origin, and a shadow
    // would fall outside it.
    look.frame.origin = {};
    look.shadow = false;
    renderWindow(look, *image, contentOfWindow(desktop, number));
    return image;
}

std::unique_ptr<ns::CairoContext> renderWindowImage(const Desktop& desktop, WindowNumber number, int width, int height) {
    const Window* w = desktop.window(number);
    if (!w || w->frame.isEmpty() || width <= 0 || height <= 0) return nullptr;
    auto image = std::make_unique<ns::CairoContext>(ns::Size{double(width), double(height)}, 1.0);
    if (!image->ok()) return nullptr;
    // Each axis has its own factor: a frame of 800 by 600 in an image of 400 by 150 gets 0.5 and
    // 0.25, so the proportions may change.
    image->scale(width / w->frame.size.width, height / w->frame.size.height);
    WindowLook look = lookOfWindow(desktop, number);
    look.frame.origin = {};
    look.shadow = false;
    renderWindow(look, *image, contentOfWindow(desktop, number));
    return image;
}

} // namespace sim
