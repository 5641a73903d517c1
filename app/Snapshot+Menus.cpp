// The program's status items in the menu bar and its open menus, drawn
// above every window.

#include "app/Snapshot.h"

#include "platform/appkit/BezierPath.h"
#include "platform/appkit/Font.h"
#include "platform/appkit/Image.h"

#include <algorithm>
#include <string>

namespace quillane {

using ns::BezierPath;
using ns::Color;
using ns::Font;
using ns::Rect;

namespace {

// The item's image as the program's artwork draws it, upright in the
// picture's y-down space; a template takes the colour of the text beside it.
void drawNamedImage(ns::GraphicsContext& ctx, const std::string& name, bool symbol, bool isTemplate, const Rect& box,
                    const Color& ink) {
    // Symbols are asked for at the height of the box, while artwork is looked up by name alone;
    // drawInRect then fits either into the box.
    auto image = symbol ? ns::Image::imageWithSystemSymbolName(name, name, box.height()) : ns::Image::artworkNamed(name);
    if (!image) {
        // A name that finds no picture leaves a thin square in the text colour, so the gap shows
        // in the snapshot and the layout around it stays as it was.
        ctx.strokeRect(ns::insetRect(box, 1.5, 1.5), ink);
        return;
    }
    ns::Image shown = *image;
    shown.setTemplate(isTemplate);
    shown.drawInRect(ctx, box, true, ink);
}

} // namespace

void Snapshot::drawStatusItem(ns::GraphicsContext& ctx, const SceneStatusItem& item) {
    const Rect f = item.frame;
    if (f.isEmpty()) return;
    if (item.highlighted) ctx.fill(BezierPath::roundedRect(ns::insetRect(f, 1, 2), 4, 4), Color::white(0, 0.18));
    // The highlight is painted before this check, so an item without an image still shows that it
    // is pressed.
    if (item.image.empty()) return;
    const Color ink = item.appearsDisabled ? Color::white(0, 0.35) : Color::black();
    // The image is a centred square of 70% of the shorter side: an item of 30 by 22 gets one of
    // 15.4.
    const double side = std::min(f.width(), f.height()) * 0.7;
    drawNamedImage(ctx, item.image, false, item.templateImage, {f.midX() - side / 2, f.midY() - side / 2, side, side},
                   ink);
}

void Snapshot::drawMenu(ns::GraphicsContext& ctx, const ns::MenuPicture& menu) {
    const Rect f = menu.frame;
    if (f.isEmpty()) return;
    const auto outline = BezierPath::roundedRect(f, 6, 6);
    ctx.saveState();
    ctx.setShadow(ns::Shadow{{0, -4}, 14, Color::black().withAlpha(0.35)});
    ctx.fill(outline, Color::white(0.97, 0.98));
    // Only the background fill casts the shadow; left on, it would also apply to the border, the
    // rows and their text.
    ctx.setShadow(std::nullopt);
    ctx.stroke(outline, Color::white(0, 0.18));
    // Keeps whatever the rows paint inside the rounded corners, until restoreState at the end
    // lifts the clip.
    ctx.clip(outline);
    const Font font = Font::systemFont(14);
    // One row with an image moves the titles of all rows 20 points to the right, so that they stay
    // aligned.
    const bool anyImage = std::any_of(menu.rows.begin(), menu.rows.end(), [](const auto& r) { return r.image.has_value(); });
    for (const auto& row : menu.rows) {
        const Rect r = row.frame;
        if (row.separator) {
            ctx.fillRect({r.minX() + 10, r.midY() - 0.5, r.width() - 20, 1}, Color::white(0, 0.12));
            continue;
        }
        if (row.highlighted) ctx.fill(BezierPath::roundedRect(ns::insetRect(r, 5, 0), 4, 4), Color::rgb(0.16, 0.45, 0.95));
        // Disabled wins over highlighted: such a row keeps its dim text even on the blue bar.
        const Color text = !row.enabled ? Color::white(0, 0.3) : row.highlighted ? Color::white(1) : Color::black();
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
            if (row.image)
                drawNamedImage(ctx, row.image->name, row.image->isSymbol, row.image->isTemplate,
                               {x, r.midY() - 8, 16, 16}, text);
            x += 20;
        }
        // The free right edge, moved left by each thing placed there. In a row from 0 to 200 it
        // starts at 182; a submenu arrow makes it 164, which leaves a title starting at 24 a width
        // of 140.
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
        // In a row too narrow for its key equivalent the width would turn negative, so it stops at
        // 0.
        ctx.drawTextInRect(row.title, {x, r.minY(), std::max(0.0, right - x), r.height()}, font, text);
    }
    ctx.restoreState();
}

} // namespace quillane
