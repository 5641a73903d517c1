/*
 * Turns each drawing call into one DrawOperation at the end of a single list, so list order is
 * drawing order. The drawing overrides take the common part from begin() and fill in the fields
 * their kind uses; the queries filter or search that list. Paths and origins stay in user space
 * beside the transform of the moment, and deviceBounds() combines the two on demand.
 */
#include "tests/support/RecordingContext.h"

#include "platform/appkit/CairoContext.h"

#include <cmath>

namespace test {

using namespace ns;

Rect DrawOperation::deviceBounds() const {
    switch (kind) {
    case Kind::Clip:
    case Kind::Fill:
    case Kind::GradientFill:
    case Kind::Bitmap: return path.transformed(transform).bounds();
    case Kind::Stroke: {
        const Rect b = path.transformed(transform).bounds();
        const double half = stroke.lineWidth * std::sqrt(std::fabs(transform.a * transform.d -
                                                                    transform.b * transform.c)) / 2;
        // A negative inset grows the box, as half the line lies outside the path.
        return insetRect(b, -half, -half);
    }
    case Kind::Text: {
        const TextMetrics m = font.measure(text);
        const double s = std::sqrt(std::fabs(transform.a * transform.d - transform.b * transform.c));
        const Point o = transform.apply(origin);
        // The origin is on the baseline, so the top is one scaled ascent above it: at scale 2, an
        // origin at y 20 and an ascent of 8 give 40 - 16 = 24.
        return {o.x, o.y - m.ascent * s, m.width * s, m.height() * s};
    }
    case Kind::BeginLayer:
    case Kind::EndLayer:
    case Kind::Save:
    case Kind::Restore: break;
    }
    // Operations that mark no place answer an empty rectangle.
    return {};
}

std::vector<DrawOperation> RecordingContext::operations(DrawOperation::Kind kind) const {
    std::vector<DrawOperation> out;
    for (const auto& op : ops_)
        if (op.kind == kind) out.push_back(op);
    return out;
}

std::vector<std::string> RecordingContext::texts() const {
    std::vector<std::string> out;
    for (const auto& op : ops_)
        if (op.kind == DrawOperation::Kind::Text) out.push_back(op.text);
    return out;
}

// The index counts operations of all kinds, so two results can be compared for order; rule out -1
// first, since it is lower than any match.
int RecordingContext::indexOf(const std::function<bool(const DrawOperation&)>& pred) const {
    for (size_t i = 0; i < ops_.size(); ++i)
        if (pred(ops_[i])) return static_cast<int>(i);
    return -1;
}

int RecordingContext::indexOfText(std::string_view text) const {
    return indexOf([&](const DrawOperation& op) {
        return op.kind == DrawOperation::Kind::Text && op.text == text;
    });
}

DrawOperation RecordingContext::begin(DrawOperation::Kind kind) const {
    DrawOperation op{};
    op.kind = kind;
    // Copied now, so later changes to the state leave the recorded operation as it was.
    op.transform = state().transform;
    op.shadow = state().shadow;
    return op;
}

void RecordingContext::doSave() { ops_.push_back(begin(DrawOperation::Kind::Save)); }
void RecordingContext::doRestore() { ops_.push_back(begin(DrawOperation::Kind::Restore)); }

void RecordingContext::doClip(const BezierPath& path) {
    auto op = begin(DrawOperation::Kind::Clip);
    op.path = path;
    ops_.push_back(std::move(op));
}

void RecordingContext::doFill(const BezierPath& path, const Color& color) {
    auto op = begin(DrawOperation::Kind::Fill);
    op.path = path;
    op.color = color;
    ops_.push_back(std::move(op));
}

void RecordingContext::doStroke(const BezierPath& path, const Color& color, const StrokeStyle& style) {
    auto op = begin(DrawOperation::Kind::Stroke);
    op.path = path;
    op.color = color;
    op.stroke = style;
    ops_.push_back(std::move(op));
}

void RecordingContext::doFillGradient(const BezierPath& path, const LinearGradient& gradient) {
    auto op = begin(DrawOperation::Kind::GradientFill);
    op.path = path;
    op.gradient = gradient;
    ops_.push_back(std::move(op));
}

void RecordingContext::doText(std::string_view text, Point origin, const Font& font, const Color& color,
                              const std::optional<TextOutline>& outline) {
    auto op = begin(DrawOperation::Kind::Text);
    op.outline = outline;
    op.text = std::string(text);
    op.origin = origin;
    op.font = font;
    op.color = color;
    ops_.push_back(std::move(op));
}

void RecordingContext::doBeginTransparencyLayer(double alpha) {
    auto op = begin(DrawOperation::Kind::BeginLayer);
    op.alpha = alpha;
    ops_.push_back(std::move(op));
}

void RecordingContext::doEndTransparencyLayer() { ops_.push_back(begin(DrawOperation::Kind::EndLayer)); }

void RecordingContext::doDrawBitmap(const CairoContext& bitmap, const Rect& rect) {
    auto op = begin(DrawOperation::Kind::Bitmap);
    // The target rectangle is kept as a path so that deviceBounds() treats it like a fill; of the
    // picture itself only the pixel size is kept.
    op.path = BezierPath::rect(rect);
    op.bitmapPixels = {static_cast<double>(bitmap.pixelWidth()), static_cast<double>(bitmap.pixelHeight())};
    ops_.push_back(std::move(op));
}

} // namespace test
