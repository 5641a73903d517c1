/*
 * Keeps the transform, shadow and save stack that every drawing context shares, filters out empty
 * drawing, and hands the rest to the subclass through the do... methods. Transform changes only
 * update the stored state, which subclasses read through state(). Text is measured and placed
 * here, then goes to the subclass as a baseline origin.
 */
#include "platform/appkit/GraphicsContext.h"

#include "platform/foundation/UTF8.h"

#include <cmath>
#include <string>

namespace ns {

namespace {

// Zero counts as positive, so a transform whose a or d is 0 still gives a usable direction.
double sign(double v) { return v < 0 ? -1.0 : 1.0; }

// Drops the last UTF-8 character.
void popCharacter(std::string& s) {
    // Bytes go from the end until one that is not a continuation byte has gone too: for "é" (C3
    // A9), A9 is dropped, then C3 ends the loop.
    while (!s.empty()) {
        const char c = s.back();
        s.pop_back();
        if (!isContinuationByte(c)) break;
    }
}

} // namespace

void GraphicsContext::saveState() {
    // The saved State holds the transform and shadow but no clip, which is left to the subclass's
    // doSave and doRestore.
    stack_.push_back(state_);
    doSave();
}

void GraphicsContext::restoreState() {
    // Returning here also keeps doRestore from being called without a matching doSave.
    if (stack_.empty()) return;
    state_ = std::move(stack_.back());
    stack_.pop_back();
    doRestore();
}

void GraphicsContext::beginTransparencyLayer(double alpha) {
    saveState();
    // Recorded after the save, so the layer's own state is counted. Begun at depth 2, the layer
    // records 3; its end unwinds to 3, closes the layer, and the last restore returns to 2.
    layerDepths_.push_back(stack_.size());
    doBeginTransparencyLayer(alpha);
}

void GraphicsContext::endTransparencyLayer() {
    if (layerDepths_.empty()) return;
    // States saved inside the layer and left open end with it.
    while (stack_.size() > layerDepths_.back()) restoreState();
    layerDepths_.pop_back();
    doEndTransparencyLayer();
    restoreState();
}

void GraphicsContext::translate(double dx, double dy) { state_.transform = state_.transform.translated(dx, dy); }
void GraphicsContext::scale(double sx, double sy) { state_.transform = state_.transform.scaled(sx, sy); }
void GraphicsContext::rotate(double radians) { state_.transform = state_.transform.rotated(radians); }
void GraphicsContext::concat(const AffineTransform& t) { state_.transform = state_.transform.after(t); }

void GraphicsContext::clip(const BezierPath& path) { doClip(path); }

void GraphicsContext::fill(const BezierPath& path, const Color& color) {
    if (!path.isEmpty()) doFill(path, color);
}

void GraphicsContext::stroke(const BezierPath& path, const Color& color, const StrokeStyle& style) {
    if (!path.isEmpty() && style.lineWidth > 0) doStroke(path, color, style);
}

void GraphicsContext::fill(const BezierPath& path, const LinearGradient& gradient) {
    if (!path.isEmpty() && !gradient.stops.empty()) doFillGradient(path, gradient);
}

void GraphicsContext::drawBitmap(const CairoContext& bitmap, const Rect& rect) {
    if (!rect.isEmpty()) doDrawBitmap(bitmap, rect);
}

void GraphicsContext::drawText(std::string_view text, Point origin, const Font& font, const Color& color) {
    if (!text.empty()) doText(text, origin, font, color, std::nullopt);
}

void GraphicsContext::drawText(std::string_view text, Point origin, const Font& font, const Color& color,
                               const TextOutline& outline) {
    if (!text.empty()) doText(text, origin, font, color, outline);
}

// Glyphs stay upright in device space, so "up" for the text is whichever
// user-space direction the transform sends up the picture.
void GraphicsContext::drawTextCentered(std::string_view text, const Rect& box, const Font& font,
                                       const Color& color) {
    const TextMetrics m = font.measure(text);
    const AffineTransform& t = state_.transform;
    // The baseline sits half of ascent minus descent below the middle on the device. For a middle
    // of (50, 20), width 40, ascent 10 and descent 2, the origin is (30, 24), so the text spans 14
    // to 26; with y flipped it is (30, 16).
    const Point origin{box.midX() - sign(t.a) * m.width / 2,
                       box.midY() + sign(t.d) * (m.ascent - m.descent) / 2};
    drawText(text, origin, font, color);
}

void GraphicsContext::drawTextInRect(std::string_view text, const Rect& box, const Font& font,
                                     const Color& color) {
    std::string s(text);
    if (font.measure(s).width > box.width()) {
        const std::string ellipsis = "\xE2\x80\xA6";
        while (!s.empty() && font.measure(s + ellipsis).width > box.width()) popCharacter(s);
        // When not even one character fits beside the ellipsis, the text becomes empty and
        // drawText draws nothing, not a lone ellipsis.
        s = s.empty() ? std::string() : s + ellipsis;
    }
    const TextMetrics m = font.measure(s);
    const AffineTransform& t = state_.transform;
    // Under a mirroring transform the box's largest x is its left edge on the device, where
    // upright text has to start.
    const double left = t.a < 0 ? box.maxX() : box.minX();
    drawText(s, {left, box.midY() + sign(t.d) * (m.ascent - m.descent) / 2}, font, color);
}

} // namespace ns
