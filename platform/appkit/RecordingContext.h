#pragma once
// A graphics context that keeps every operation, with the transform and
// shadow in force, so tests can check what was drawn and in which order.

#include "platform/appkit/GraphicsContext.h"

#include <functional>
#include <string>
#include <vector>

namespace ns {

struct DrawOperation {
    enum class Kind { Save, Restore, Clip, Fill, Stroke, GradientFill, Text, BeginLayer, EndLayer, Bitmap };
    Kind kind;
    AffineTransform transform;
    std::optional<Shadow> shadow;
    BezierPath path;          // Clip, Fill, Stroke, GradientFill, Bitmap (user space)
    Color color;              // Fill, Stroke, Text
    StrokeStyle stroke;       // Stroke
    LinearGradient gradient;  // GradientFill
    std::string text;         // Text
    Font font;                // Text
    Point origin;             // Text: baseline start, user space
    std::optional<TextOutline> outline; // Text
    double alpha = 1;         // BeginLayer
    Size bitmapPixels;        // Bitmap: the picture's size in pixels

    // Where the operation lands in device space: the transformed path's
    // bounds, or the text's box.
    Rect deviceBounds() const;
};

class RecordingContext final : public GraphicsContext {
public:
    explicit RecordingContext(Size size) : size_(size) {}

    Size size() const override { return size_; }

    const std::vector<DrawOperation>& operations() const { return ops_; }
    std::vector<DrawOperation> operations(DrawOperation::Kind kind) const;
    // Texts drawn, in order.
    std::vector<std::string> texts() const;
    // Index of the first operation matching, or -1.
    int indexOf(const std::function<bool(const DrawOperation&)>& pred) const;
    int indexOfText(std::string_view text) const;
    void clear() { ops_.clear(); }

protected:
    void doSave() override;
    void doRestore() override;
    void doClip(const BezierPath& path) override;
    void doFill(const BezierPath& path, const Color& color) override;
    void doStroke(const BezierPath& path, const Color& color, const StrokeStyle& style) override;
    void doFillGradient(const BezierPath& path, const LinearGradient& gradient) override;
    void doText(std::string_view text, Point origin, const Font& font, const Color& color,
                const std::optional<TextOutline>& outline) override;
    void doBeginTransparencyLayer(double alpha) override;
    void doEndTransparencyLayer() override;
    void doDrawBitmap(const CairoContext& bitmap, const Rect& rect) override;

private:
    DrawOperation begin(DrawOperation::Kind kind) const;

    Size size_;
    std::vector<DrawOperation> ops_;
};

} // namespace ns
