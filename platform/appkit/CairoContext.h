#pragma once
// A graphics context that rasterises into an image with cairo and writes it
// as a PNG picture.

#include "platform/appkit/GraphicsContext.h"

#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace ns {

class CairoContext final : public GraphicsContext {
public:
    // `size` in points; the image has size × scale pixels, cleared to
    // transparent.
    explicit CairoContext(Size size, double scale = 1.0);
    ~CairoContext() override;

    Size size() const override { return size_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    // False (with the reason in `error`) when the image could not be
    // created or the file not written.
    bool ok() const { return ok_; }
    bool writePNG(const std::string& path, std::string* error = nullptr);
    // Pixel at (x, y) as 0xAARRGGBB, premultiplied as cairo keeps it.
    unsigned pixel(int x, int y);
    // The image, for drawing it into another context.
    cairo_surface_t* cairoSurface() const { return surface_; }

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
    void setPath(const BezierPath& path);
    void applyTransform();
    // lineWidth 0: the shadow of a fill.
    void drawShadow(const BezierPath& path, double alpha, double lineWidth);

    Size size_;
    double scale_;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    bool ok_ = false;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    std::vector<double> layerAlphas_;
};

} // namespace ns
