/*
 * Turns a desktop scene into a picture. writePNG checks the size limits, makes a Cairo canvas as
 * large as the union of the displays and hands it to draw, which can also paint into a caller's
 * own context. draw shifts the coordinates, paints the display backgrounds, collects what lies
 * above them as closures tagged with a window level, sorts and runs these, and puts the pointer on
 * top. The drawing helpers work in global coordinates, so they rely on the shift that draw has set
 * up.
 */
#include "app/Snapshot.h"

#include "platform/appkit/CairoContext.h"
#include "platform/foundation/UTF8.h"
#include "platform/sim/WindowRenderer.h"

#include "platform/appkit/WindowLevel.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace quillane {

using ns::BezierPath;
using ns::Color;
using ns::Font;
using ns::Rect;

namespace {

// A steady colour per application name, for Dock tiles.
Color tileColor(const std::string& name) {
    static const Color palette[] = {
        Color::rgb(0.91, 0.36, 0.29), Color::rgb(0.22, 0.56, 0.85), Color::rgb(0.30, 0.69, 0.39),
        Color::rgb(0.95, 0.65, 0.20), Color::rgb(0.58, 0.40, 0.80), Color::rgb(0.20, 0.70, 0.72),
    };
    // Unsigned arithmetic wraps on long names without harm, and the same name gives the same
    // colour in every run. For "A" the hash is 65, and 65 % 6 picks the last colour, index 5.
    unsigned h = 0;
    for (unsigned char c : name) h = h * 31 + c;
    return palette[h % std::size(palette)];
}

std::string initial(const std::string& name) {
    if (name.empty()) return "?";
    // Cuts after the first whole character, not the first byte, so a name that starts with a
    // multi-byte UTF-8 character keeps it intact.
    return name.substr(0, ns::nextCharacterIndex(name, 0));
}

} // namespace

Rect Snapshot::bounds(const DesktopScene& scene) {
    Rect b;
    for (const auto& d : scene.displays) b = ns::unionRect(b, d.frame);
    return b;
}

void Snapshot::draw(ns::GraphicsContext& ctx, const DesktopScene& scene) {
    const Rect b = bounds(scene);
    ctx.saveState();
    // A display to the left of or above the main one has negative coordinates. With displays at x
    // -1440 and 0, the shift is +1440 and global x -1440 lands on picture x 0.
    ctx.translate(-b.minX(), -b.minY());
    // Shows wherever displays of different sizes or offsets leave part of the union uncovered.
    ctx.fillRect(b, Color::rgb(0.12, 0.12, 0.13));
    for (const auto& d : scene.displays) drawDisplay(ctx, d);
    // Everything above the desktop picture in the window server's order: by
    // level, and within a level the system's own layers (the Dock, the menu
    // bars, the status items, the menus) below the windows that share it,
    // the windows back to front.
    struct Layer {
        ns::WindowLevel level;
        std::function<void()> draw;
    };
    // The order of the pushes below is the drawing order within a level, so a new kind of layer
    // must be added at its right place. The closures hold references into the scene and run before
    // this function returns.
    std::vector<Layer> layers;
    if (scene.dock) layers.push_back({ns::kDockWindowLevel, [&] { drawDock(ctx, *scene.dock); }});
    for (const auto& d : scene.displays)
        layers.push_back({ns::kMainMenuWindowLevel, [&ctx, &scene, &d] { drawMenuBar(ctx, scene, d); }});
    for (const auto& item : scene.statusItems)
        layers.push_back({ns::kStatusWindowLevel, [&ctx, &item] { drawStatusItem(ctx, item); }});
    for (const auto& menu : scene.menus)
        layers.push_back({ns::kPopUpMenuWindowLevel, [&ctx, &menu] { drawMenu(ctx, menu); }});
    // The scene lists windows front to back; walking it in reverse draws the front window last.
    // The capture binds the window itself, since the iterator moves on before the closure runs.
    for (auto it = scene.windows.rbegin(); it != scene.windows.rend(); ++it)
        layers.push_back({it->level, [&ctx, &scene, &w = *it] {
                              sim::WindowLook look{w.app,    w.title,  w.frame,  w.focused,           w.titled,
                                                   w.shadow, w.opaque, w.alpha,  scene.titleBarHeight};
                              sim::renderWindow(look, ctx, w.content);
                          }});
    // The sort must be stable: a plain sort could shuffle layers of equal level and lose the order
    // built above.
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.level < b.level; });
    for (const auto& layer : layers) layer.draw();
    if (scene.pointer) drawPointer(ctx, *scene.pointer);
    ctx.restoreState();
}

bool Snapshot::writePNG(const DesktopScene& scene, const std::string& path, std::string* error) {
    const Rect b = bounds(scene);
    // The area has its own limit: 8000 by 6000 passes both side checks but makes 48 million pixels
    // and is refused. The message below spells the limits out, so it has to change along with the
    // constants.
    if (b.width() > kMaxSide || b.height() > kMaxSide || b.width() * b.height() > kMaxPixels) {
        if (error)
            *error = "the desktop is " + ns::formatNumber(b.width()) + " x " + ns::formatNumber(b.height()) +
                     " points; a picture is at most 10000 points wide and high and 40 million pixels in all";
        return false;
    }
    ns::CairoContext ctx(b.size);
    if (!ctx.ok()) {
        if (error) *error = "the desktop has no area to draw";
        return false;
    }
    draw(ctx, scene);
    return ctx.writePNG(path, error);
}

void Snapshot::drawDisplay(ns::GraphicsContext& ctx, const SceneDisplay& d) {
    const Rect f = d.frame;
    ctx.fill(BezierPath::rect(f), ns::LinearGradient{{f.minX(), f.minY()},
                                                     {f.maxX(), f.maxY()},
                                                     {{0, Color::rgb(0.16, 0.30, 0.52)},
                                                      {1, Color::rgb(0.45, 0.28, 0.50)}}});
    const Font small = Font::systemFont(12);
    ctx.drawText(d.name, {f.minX() + 12, f.maxY() - 12}, small, Color::white(1, 0.55));
}

void Snapshot::drawMenuBar(ns::GraphicsContext& ctx, const DesktopScene& scene, const SceneDisplay& d) {
    const Rect f = d.frame;
    if (d.menuBar <= 0) return;
    const Rect bar{f.minX(), f.minY(), f.width(), d.menuBar};
    ctx.fillRect(bar, Color::white(0.96, 0.82));
    ctx.fillRect({bar.minX(), bar.maxY() - 1, bar.width(), 1}, Color::white(0, 0.12));
    // The text shrinks with a low bar: a height of 20 gives 11 points, while 24 gives 13.2 and is
    // held at 13.
    const double fontSize = std::min(13.0, d.menuBar * 0.55);
    if (!scene.frontmostApp.empty())
        ctx.drawTextInRect(scene.frontmostApp, {bar.minX() + 20, bar.minY(), bar.width() / 2, bar.height()},
                           Font::boldSystemFont(fontSize), Color::black());
    if (!scene.clock.empty()) {
        const Font font = Font::systemFont(fontSize);
        const double w = font.measure(scene.clock).width;
        ctx.drawTextInRect(scene.clock, {bar.maxX() - 16 - w, bar.minY(), w, bar.height()}, font, Color::black());
    }
}

// The Dock's strip spans its display's side; the Dock itself is a pill
// centred in it, as long as its tiles need.
void Snapshot::drawDock(ns::GraphicsContext& ctx, const SceneDock& dock) {
    const Rect strip = dock.frame;
    if (strip.isEmpty()) return;
    // The side of the screen is not given; a strip taller than wide is taken as a Dock standing
    // upright.
    const bool vertical = strip.height() > strip.width();
    const double thickness = vertical ? strip.width() : strip.height();
    if (dock.autoHide && thickness < 10) return; // hidden: only its trigger strip is there
    const double tile = std::max(8.0, thickness - 18);
    const double gap = 8, margin = 10;
    const double room = vertical ? strip.height() : strip.width();
    // An empty Dock is sized as if it had one tile, so the pill does not shrink to less than its
    // margins.
    const double n = static_cast<double>(std::max<size_t>(dock.apps.size(), 1));
    // Three apps in a strip 82 thick give tiles of 64 and a length of 20 + 192 + 16 = 228, unless
    // the strip has less room.
    const double length = std::min(room, 2 * margin + n * tile + (n - 1) * gap);
    const Rect f = vertical ? Rect{strip.minX(), strip.midY() - length / 2, strip.width(), length}
                            : Rect{strip.midX() - length / 2, strip.minY(), length, strip.height()};
    ctx.fill(BezierPath::roundedRect(f, 16, 16), Color::white(1, 0.30));
    ctx.stroke(BezierPath::roundedRect(ns::insetRect(f, 0.5, 0.5), 16, 16), Color::white(1, 0.45));
    for (size_t i = 0; i < dock.apps.size(); ++i) {
        const double along = margin + static_cast<double>(i) * (tile + gap);
        // When the room caps the length, tiles that would run into the end margin are left out.
        // The last tile normally ends exactly on that margin, so the 0.001 keeps rounding from
        // dropping it.
        if (along + tile > length - margin + 0.001) break;
        const Rect t = vertical ? Rect{f.minX() + (thickness - tile) / 2, f.minY() + along, tile, tile}
                                : Rect{f.minX() + along, f.minY() + (thickness - tile) / 2, tile, tile};
        ctx.fill(BezierPath::roundedRect(t, tile * 0.22, tile * 0.22), tileColor(dock.apps[i]));
        ctx.drawTextCentered(initial(dock.apps[i]), t, Font::boldSystemFont(tile * 0.5), Color::white(1));
    }
}

void Snapshot::drawPointer(ns::GraphicsContext& ctx, ns::Point p) {
    // The tip of the arrow is the pointer's exact position; the rest hangs below and to the right.
    BezierPath arrow;
    arrow.moveTo(p);
    arrow.lineTo({p.x, p.y + 17});
    arrow.lineTo({p.x + 4.5, p.y + 13});
    arrow.lineTo({p.x + 7.5, p.y + 19.5});
    arrow.lineTo({p.x + 10, p.y + 18.5});
    arrow.lineTo({p.x + 7, p.y + 12});
    arrow.lineTo({p.x + 12, p.y + 12});
    arrow.close();
    ctx.fill(arrow, Color::black());
    ctx.stroke(arrow, Color::white(1), ns::StrokeStyle{1.2, {}, 0});
}

} // namespace quillane
