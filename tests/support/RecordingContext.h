#pragma once
// A graphics context that keeps every operation, with the transform and
// shadow in force, so tests can check what was drawn and in which order.

#include "platform/appkit/GraphicsContext.h"

#include <functional>
#include <string>
#include <vector>

namespace test {

struct DrawOperation {
    enum class Kind { Save, Restore, Clip, Fill, Stroke, GradientFill, Text, BeginLayer, EndLayer, Bitmap };
    Kind kind;
    ns::AffineTransform transform;
    std::optional<ns::Shadow> shadow;
    ns::BezierPath path;                    // Clip, Fill, Stroke, GradientFill, Bitmap (user space)
    ns::Color color;                        // Fill, Stroke, Text
    ns::StrokeStyle stroke;                 // Stroke
    ns::LinearGradient gradient;            // GradientFill
    std::string text;                       // Text
    ns::Font font;                          // Text
    ns::Point origin;                       // Text: baseline start, user space
    std::optional<ns::TextOutline> outline; // Text
    double alpha = 1;                       // BeginLayer
    ns::Size bitmapPixels;                  // Bitmap: the picture's size in pixels

    // Where the operation lands in device space: the transformed path's
    // bounds, or the text's box.
    ns::Rect deviceBounds() const;
};

class RecordingContext final : public ns::GraphicsContext {
public:
    explicit RecordingContext(ns::Size size) : size_(size) {}

    ns::Size size() const override { return size_; }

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
    void doClip(const ns::BezierPath& path) override;
    void doFill(const ns::BezierPath& path, const ns::Color& color) override;
    void doStroke(const ns::BezierPath& path, const ns::Color& color, const ns::StrokeStyle& style) override;
    void doFillGradient(const ns::BezierPath& path, const ns::LinearGradient& gradient) override;
    void doText(std::string_view text, ns::Point origin, const ns::Font& font, const ns::Color& color,
                const std::optional<ns::TextOutline>& outline) override;
    void doBeginTransparencyLayer(double alpha) override;
    void doEndTransparencyLayer() override;
    void doDrawBitmap(const ns::CairoContext& bitmap, const ns::Rect& rect) override;

private:
    DrawOperation begin(DrawOperation::Kind kind) const;

    ns::Size size_;
    std::vector<DrawOperation> ops_;
};

} // namespace test
