#pragma once
// The one drawing interface. Views, overlays and the desktop picture draw
// through it; a recording context keeps the operations for tests, a cairo
// context rasterises them into a PNG.
//
// Device space has its origin at the top left with y downwards, like the
// pictures written. A view that wants y upwards sets a flipping transform.
// Text is laid out at its baseline and its glyphs stay upright whatever the
// transform, as text in a flipped view does.

#include "platform/appkit/AffineTransform.h"
#include "platform/appkit/BezierPath.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/Font.h"
#include "platform/foundation/Geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ns {

class CairoContext;

struct StrokeStyle {
    double lineWidth = 1;
    std::vector<double> dashes; // empty: solid
    double dashPhase = 0;
    friend bool operator==(const StrokeStyle&, const StrokeStyle&) = default;
};

struct GradientStop {
    double location = 0; // 0 at start, 1 at end
    Color color;
    friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

struct LinearGradient {
    Point start; // user space
    Point end;
    std::vector<GradientStop> stops;
    friend bool operator==(const LinearGradient&, const LinearGradient&) = default;
};

struct Shadow {
    // Positive height moves the shadow up the screen, as the platform's
    // shadows do, whichever way the context's y runs.
    Size offset;
    double blurRadius = 0;
    Color color = Color::black().withAlpha(1.0 / 3);
    friend bool operator==(const Shadow&, const Shadow&) = default;
};

// A line drawn round each glyph, as well as filling it.
struct TextOutline {
    Color color;
    double width = 1; // points
    friend bool operator==(const TextOutline&, const TextOutline&) = default;
};

class GraphicsContext {
public:
    virtual ~GraphicsContext() = default;
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    // Size of the drawing surface in device points.
    virtual Size size() const = 0;

    // Saves the transform, clip and shadow; restore without a save is ignored.
    void saveState();
    void restoreState();
    int stateDepth() const { return static_cast<int>(stack_.size()); }

    void translate(double dx, double dy);
    void scale(double sx, double sy);
    void rotate(double radians);
    void concat(const AffineTransform& t);
    const AffineTransform& transform() const { return state_.transform; }

    // Intersects the clip with the path (non-zero winding).
    void clip(const BezierPath& path);
    void clipToRect(const Rect& r) { clip(BezierPath::rect(r)); }

    // What is drawn until the matching end is composited as one picture
    // with `alpha` (a window's or a view's alpha: overlapping parts do not
    // show through each other). Saves the state; the end restores it. An
    // end without a begin is ignored.
    void beginTransparencyLayer(double alpha);
    void endTransparencyLayer();

    void setShadow(std::optional<Shadow> shadow) { state_.shadow = std::move(shadow); }
    const std::optional<Shadow>& shadow() const { return state_.shadow; }

    void fill(const BezierPath& path, const Color& color);
    void stroke(const BezierPath& path, const Color& color, const StrokeStyle& style = {});
    void fill(const BezierPath& path, const LinearGradient& gradient);
    void fillRect(const Rect& r, const Color& color) { fill(BezierPath::rect(r), color); }
    void strokeRect(const Rect& r, const Color& color, const StrokeStyle& style = {}) {
        stroke(BezierPath::rect(r), color, style);
    }

    // The baseline starts at `origin` (user space).
    void drawText(std::string_view text, Point origin, const Font& font, const Color& color);
    // Filled in `color` and outlined in the outline's.
    void drawText(std::string_view text, Point origin, const Font& font, const Color& color,
                  const TextOutline& outline);
    // One line centred in the rectangle, vertically by its ascent and descent.
    void drawTextCentered(std::string_view text, const Rect& box, const Font& font,
                          const Color& color);
    // One line at the rectangle's left, shortened with "…" to fit its width.
    void drawTextInRect(std::string_view text, const Rect& box, const Font& font,
                        const Color& color);

    // A picture's pixels stretched over the rectangle (user space), its
    // first row at the rectangle's top on the device, whichever way y runs.
    void drawBitmap(const CairoContext& bitmap, const Rect& rect);

protected:
    GraphicsContext() = default;

    struct State {
        AffineTransform transform;
        std::optional<Shadow> shadow;
    };
    const State& state() const { return state_; }

    virtual void doSave() = 0;
    virtual void doRestore() = 0;
    virtual void doClip(const BezierPath& path) = 0;
    virtual void doFill(const BezierPath& path, const Color& color) = 0;
    virtual void doStroke(const BezierPath& path, const Color& color, const StrokeStyle& style) = 0;
    virtual void doFillGradient(const BezierPath& path, const LinearGradient& gradient) = 0;
    virtual void doText(std::string_view text, Point origin, const Font& font, const Color& color,
                        const std::optional<TextOutline>& outline) = 0;
    virtual void doBeginTransparencyLayer(double /*alpha*/) {}
    virtual void doEndTransparencyLayer() {}
    virtual void doDrawBitmap(const CairoContext& /*bitmap*/, const Rect& /*rect*/) {}

private:
    State state_;
    std::vector<State> stack_;
    std::vector<std::size_t> layerDepths_; // state depth at each open transparency layer
};

} // namespace ns
