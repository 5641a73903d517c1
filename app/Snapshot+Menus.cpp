// The program's status items in the menu bar and its open menus, drawn
// above every window.

#include "app/Snapshot.h"

#include "platform/appkit/BezierPath.h"
#include "platform/appkit/Font.h"

#include <algorithm>
#include <map>
#include <string>

namespace quillane {

using ns::BezierPath;
using ns::Color;
using ns::Font;
using ns::Rect;

namespace {

// The part of a screen each window-action icon fills, as fractions of the
// screen (x, y, width, height from the top-left).
const std::map<std::string, Rect, std::less<>>& iconParts() {
    // Built on the first call and shared afterwards. y counts downward, so "bottom" starts at 0.5,
    // and the thirds are written as divisions so that neighbouring parts meet.
    static const std::map<std::string, Rect, std::less<>> parts = {
        {"max", {0, 0, 1, 1}},          {"left", {0, 0, 0.5, 1}},         {"right", {0.5, 0, 0.5, 1}},
        {"top", {0, 0, 1, 0.5}},        {"bottom", {0, 0.5, 1, 0.5}},     {"center", {0.2, 0.2, 0.6, 0.6}},
        {"topleft", {0, 0, 0.5, 0.5}},  {"topright", {0.5, 0, 0.5, 0.5}}, {"bottomleft", {0, 0.5, 0.5, 0.5}},
        {"bottomright", {0.5, 0.5, 0.5, 0.5}}, {"leftthird", {0, 0, 1.0 / 3, 1}},
        {"middlethird", {1.0 / 3, 0, 1.0 / 3, 1}}, {"rightthird", {2.0 / 3, 0, 1.0 / 3, 1}},
        {"lefttwothird", {0, 0, 2.0 / 3, 1}}, {"righttwothird", {1.0 / 3, 0, 2.0 / 3, 1}},
        {"leftwithoutresizing", {0, 0, 0.4, 0.4}}, {"rightwithoutresizing", {0.6, 0, 0.4, 0.4}},
        {"QLNMenubarIcon", {0, 0, 0.5, 1}}, {"QLNMenubarIconYellow", {0, 0, 0.5, 1}},
    };
    return parts;
}

// A small screen outline with the area the action gives the window filled;
// other images get the outline alone.
void drawIcon(ns::GraphicsContext& ctx, const std::string& name, const Rect& box, const Color& color) {
    // The outline leaves 1 free at each side and 18% of the height above and below. A box of 16 by
    // 16 gives a screen of 14 by 10.24, starting 2.88 below the top.
    const Rect screen{box.minX() + 1, box.minY() + box.height() * 0.18, box.width() - 2, box.height() * 0.64};
    ctx.stroke(BezierPath::roundedRect(screen, 1.5, 1.5), color, ns::StrokeStyle{1.2, {}, 0});
    const auto it = iconParts().find(name);
    if (it == iconParts().end()) return;
    const Rect f = it->second;
    // The gap of 1.5 keeps the filled part clear of the outline, whose stroke of 1.2 reaches 0.6
    // inward. For a 16 by 16 box the inner area is 11 by 7.24, and "left" fills 5.5 of its width.
    const Rect inner = ns::insetRect(screen, 1.5, 1.5);
    ctx.fillRect({inner.minX() + f.minX() * inner.width(), inner.minY() + f.minY() * inner.height(),
                  f.width() * inner.width(), f.height() * inner.height()},
                 color);
}

} // namespace

void Snapshot::drawStatusItem(ns::GraphicsContext& ctx, const SceneStatusItem& item) {
    const Rect f = item.frame;
    if (f.isEmpty()) return;
    // Drawn before the icon so that it lies behind it, and also for an item without an image.
    if (item.highlighted) ctx.fill(BezierPath::roundedRect(ns::insetRect(f, 1, 2), 4, 4), Color::white(0, 0.18));
    if (item.image.empty()) return;
    // An image that is not a template is yellow whether or not the item appears disabled; the
    // dimming applies to template images alone.
    const Color color = !item.templateImage ? Color::rgb(0.95, 0.72, 0.10)
                        : item.appearsDisabled ? Color::white(0, 0.35)
                                               : Color::black();
    // The icon is a centred square of 70% of the shorter side: 16.8 for a frame of 30 by 24.
    const double side = std::min(f.width(), f.height()) * 0.7;
    drawIcon(ctx, item.image, {f.midX() - side / 2, f.midY() - side / 2, side, side}, color);
}

// Paints from back to front: the panel with its shadow, the outline, then the rows, clipped to the
// rounded corners. The saved state is restored at the end, so the clip does not reach what is
// drawn after the menu.
void Snapshot::drawMenu(ns::GraphicsContext& ctx, const ns::MenuPicture& menu) {
    const Rect f = menu.frame;
    if (f.isEmpty()) return;
    const auto outline = BezierPath::roundedRect(f, 6, 6);
    ctx.saveState();
    ctx.setShadow(ns::Shadow{{0, -4}, 14, Color::black().withAlpha(0.35)});
    ctx.fill(outline, Color::white(0.97, 0.98));
    // Without this the outline and the contents of the rows would cast shadows too.
    ctx.setShadow(std::nullopt);
    ctx.stroke(outline, Color::white(0, 0.18));
    ctx.clip(outline);
    const Font font = Font::systemFont(14);
    // One row with an image moves the titles of all rows by 20, so they stay aligned.
    const bool anyImage = std::any_of(menu.rows.begin(), menu.rows.end(), [](const auto& r) { return r.image.has_value(); });
    for (const auto& row : menu.rows) {
        const Rect r = row.frame;
        if (row.separator) {
            ctx.fillRect({r.minX() + 10, r.midY() - 0.5, r.width() - 20, 1}, Color::white(0, 0.12));
            continue;
        }
        if (row.highlighted) ctx.fill(BezierPath::roundedRect(ns::insetRect(r, 5, 0), 4, 4), Color::rgb(0.16, 0.45, 0.95));
        // Disabled is tested first, so a disabled row keeps its grey text even when highlighted.
        // The state mark, icon, arrow and title share this colour.
        const Color text = !row.enabled ? Color::white(0, 0.3) : row.highlighted ? Color::white(1) : Color::black();
        // Leaves room for the state mark, which lies between 9 and 19 from the left edge.
        double x = r.minX() + 24;
        if (row.state == ns::kControlStateValueOn) {
            BezierPath check;
            check.moveTo({r.minX() + 9, r.midY()});
            check.lineTo({r.minX() + 12.5, r.midY() + 4});
            check.lineTo({r.minX() + 19, r.midY() - 5});
            ctx.stroke(check, text, ns::StrokeStyle{1.8, {}, 0});
        } else if (row.state == ns::kControlStateValueMixed) {
            ctx.fillRect({r.minX() + 9, r.midY() - 1, 9, 2}, text);
        }
        if (anyImage) {
            if (row.image) drawIcon(ctx, row.image->name, {x, r.midY() - 8, 16, 16}, text);
            x += 20;
        }
        // The right end of the space still free, moved left by each part placed. In a row from 0
        // to 200 without images or arrow it starts at 182; a key equivalent 20 wide brings it to
        // 150, which leaves the title 126 from x 24.
        double right = r.maxX() - 18;
        if (row.hasSubmenu) {
            BezierPath arrow;
            arrow.moveTo({right - 6, r.midY() - 5});
            arrow.lineTo({right, r.midY()});
            arrow.lineTo({right - 6, r.midY() + 5});
            ctx.stroke(arrow, text, ns::StrokeStyle{1.6, {}, 0});
            right -= 18;
        }
        if (!row.keyEquivalent.empty()) {
            const double w = font.measure(row.keyEquivalent).width;
            ctx.drawTextInRect(row.keyEquivalent, {right - w, r.minY(), w + 1, r.height()}, font,
                               row.highlighted ? text : Color::white(0, 0.5));
            right -= w + 12;
        }
        // When the parts on the right leave no room, the title gets width 0 and not a negative
        // one.
        ctx.drawTextInRect(row.title, {x, r.minY(), std::max(0.0, right - x), r.height()}, font, text);
    }
    ctx.restoreState();
}

} // namespace quillane
