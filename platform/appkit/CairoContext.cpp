/*
 * Turns drawing calls into cairo operations on one ARGB image, which can be saved as a PNG or read
 * pixel by pixel. The transform and shadow come from state(): fills and strokes paint any shadow
 * first, load the matrix afresh with applyTransform, then lay the path with setPath and paint it.
 * Text places upright glyphs by its own matrix. Clips and transparency layers live on cairo's
 * stack, so saves, restores and layers must nest properly.
 */
#include "platform/appkit/CairoContext.h"

#include "platform/appkit/TextLayout.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace ns {

namespace {

void setSource(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha); }

cairo_matrix_t toCairo(const AffineTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

// Square root of the area a unit square gets, so flips and rotations do not change it: a = 2, d =
// -2 gives 2, and so does a = 4, d = 1.
double textScale(const AffineTransform& t) { return std::sqrt(std::fabs(t.a * t.d - t.b * t.c)); }

} // namespace

// A scale that is zero, negative or not a number becomes 1. Negative sizes count as 0, and pixels
// are rounded: 100.3 points at scale 2 make 201.
CairoContext::CairoContext(Size size, double scale) : size_(size), scale_(scale > 0 ? scale : 1.0) {
    pixelWidth_ = static_cast<int>(std::lround(std::max(0.0, size.width) * scale_));
    pixelHeight_ = static_cast<int>(std::lround(std::max(0.0, size.height) * scale_));
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth_, pixelHeight_);
    cr_ = cairo_create(surface_);
    // Cairo hands back an error object rather than null when creation fails, so cr_ and surface_
    // can still be passed to cairo and destroyed.
    ok_ = pixelWidth_ > 0 && pixelHeight_ > 0 && cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS &&
          cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
}

CairoContext::~CairoContext() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

bool CairoContext::writePNG(const std::string& path, std::string* error) {
    if (!ok_) {
        if (error) *error = "cannot make a picture of " + std::to_string(pixelWidth_) + " x " +
                            std::to_string(pixelHeight_) + " pixels";
        return false;
    }
    cairo_surface_flush(surface_);
    const cairo_status_t st = cairo_surface_write_to_png(surface_, path.c_str());
    if (st != CAIRO_STATUS_SUCCESS) {
        if (error) *error = cairo_status_to_string(st);
        return false;
    }
    return true;
}

unsigned CairoContext::pixel(int x, int y) {
    if (!ok_ || x < 0 || y < 0 || x >= pixelWidth_ || y >= pixelHeight_) return 0;
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::uint32_t v;
    // ARGB32 pixels are native-endian 32-bit words, so copying the four bytes whole gives
    // 0xAARRGGBB on either byte order.
    std::memcpy(&v, data + y * stride + x * 4, sizeof v);
    return v;
}

void CairoContext::doSave() { cairo_save(cr_); }

void CairoContext::doBeginTransparencyLayer(double alpha) {
    // Kept until the matching end, because the alpha is applied only when the group is painted
    // back; the stack lets layers nest.
    layerAlphas_.push_back(std::clamp(alpha, 0.0, 1.0));
    cairo_push_group(cr_);
}

void CairoContext::doEndTransparencyLayer() {
    // An end without a begin is ignored, as popping a group never pushed would leave cr_ in a
    // lasting error state.
    if (layerAlphas_.empty()) return;
    const double alpha = layerAlphas_.back();
    layerAlphas_.pop_back();
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, alpha);
}
void CairoContext::doRestore() { cairo_restore(cr_); }

void CairoContext::doDrawBitmap(const CairoContext& bitmap, const Rect& rect) {
    if (!bitmap.ok() || bitmap.pixelWidth() <= 0 || bitmap.pixelHeight() <= 0) return;
    cairo_surface_t* source = bitmap.cairoSurface();
    cairo_surface_flush(source);
    applyTransform();
    cairo_save(cr_);
    // The row that lands higher on the device is the picture's first.
    const AffineTransform& t = state().transform;
    // With y growing downwards row 0 goes at minY; otherwise the origin moves to maxY and the y
    // scale turns negative. A bitmap 100 pixels wide in a rect 50 wide gets an x scale of 0.5.
    const bool yDown = t.apply({rect.minX(), rect.minY()}).y <= t.apply({rect.minX(), rect.maxY()}).y;
    cairo_translate(cr_, rect.minX(), yDown ? rect.minY() : rect.maxY());
    cairo_scale(cr_, rect.width() / bitmap.pixelWidth(), (yDown ? 1 : -1) * rect.height() / bitmap.pixelHeight());
    cairo_set_source_surface(cr_, source, 0, 0);
    // Sampling past the border repeats the edge pixels; the default would blend them with
    // transparent when the picture is scaled.
    cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr_, 0, 0, bitmap.pixelWidth(), bitmap.pixelHeight());
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void CairoContext::applyTransform() {
    const cairo_matrix_t m = toCairo(AffineTransform::scaling(scale_, scale_).after(state().transform));
    cairo_set_matrix(cr_, &m);
}

// Cairo converts points to device space as they are added, so the matrix must be set before this
// call.
void CairoContext::setPath(const BezierPath& path) {
    cairo_new_path(cr_);
    for (const auto& e : path.elements()) {
        switch (e.op) {
        case BezierPath::Op::MoveTo: cairo_move_to(cr_, e.points[0].x, e.points[0].y); break;
        case BezierPath::Op::LineTo: cairo_line_to(cr_, e.points[0].x, e.points[0].y); break;
        case BezierPath::Op::CurveTo:
            cairo_curve_to(cr_, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x,
                           e.points[2].y);
            break;
        case BezierPath::Op::Close: cairo_close_path(cr_); break;
        }
    }
}

// Cairo has no blur: the shadow is the shape itself, offset in device
// space, with a halo of wider and fainter strokes standing in for the blur
// radius. Pictures are for people to look at; the recording context keeps
// the exact shadow for tests.
void CairoContext::drawShadow(const BezierPath& path, double alpha, double lineWidth) {
    const auto& sh = state().shadow;
    if (!sh) return;
    cairo_save(cr_);
    cairo_matrix_t shift;
    // Image rows grow downwards, hence the minus: an offset height of -3 at scale 2 moves the
    // shadow 6 pixels down. The shift is multiplied in after m, so the transform neither turns nor
    // scales it.
    cairo_matrix_init_translate(&shift, sh->offset.width * scale_, -sh->offset.height * scale_);
    const cairo_matrix_t m = toCairo(AffineTransform::scaling(scale_, scale_).after(state().transform));
    cairo_matrix_t combined;
    cairo_matrix_multiply(&combined, &m, &shift);
    cairo_set_matrix(cr_, &combined);
    const Color c = sh->color.withAlpha(sh->color.alpha * alpha);
    constexpr int kHaloSteps = 4;
    const bool blurred = sh->blurRadius > 0;
    const double core = blurred ? 0.5 : 1.0;
    setPath(path);
    setSource(cr_, c.withAlpha(c.alpha * core));
    if (lineWidth > 0) {
        cairo_set_line_width(cr_, lineWidth);
        cairo_stroke(cr_);
    } else {
        cairo_fill(cr_);
    }
    if (blurred) {
        // The matrix scales line widths, so the transform's own scale is divided out first; scale_
        // stays in, which keeps the radius in points. The floor avoids dividing by zero.
        const double userBlur = sh->blurRadius / std::max(1e-9, textScale(state().transform));
        // The strokes share the alpha the core left: from 0.8 the core takes 0.4 and each stroke
        // 0.1. For a fill with userBlur 8 the widths are 2, 4, 6 and 8. The path is laid again
        // each time because painting consumes it.
        for (int k = 1; k <= kHaloSteps; ++k) {
            setPath(path);
            setSource(cr_, c.withAlpha(c.alpha * (1 - core) / kHaloSteps));
            cairo_set_line_width(cr_, lineWidth + userBlur * k / kHaloSteps);
            cairo_stroke(cr_);
        }
    }
    cairo_restore(cr_);
}

void CairoContext::doClip(const BezierPath& path) {
    applyTransform();
    setPath(path);
    cairo_clip(cr_);
}

void CairoContext::doFill(const BezierPath& path, const Color& color) {
    drawShadow(path, color.alpha, 0);
    applyTransform();
    setPath(path);
    setSource(cr_, color);
    cairo_fill(cr_);
}

void CairoContext::doStroke(const BezierPath& path, const Color& color, const StrokeStyle& style) {
    drawShadow(path, color.alpha, style.lineWidth);
    applyTransform();
    setPath(path);
    setSource(cr_, color);
    cairo_set_line_width(cr_, style.lineWidth);
    cairo_set_dash(cr_, style.dashes.data(), static_cast<int>(style.dashes.size()), style.dashPhase);
    cairo_stroke(cr_);
    // The dash stays in cairo's state, and the strokes in drawShadow and doText set none of their
    // own, so it is cleared here.
    cairo_set_dash(cr_, nullptr, 0, 0);
}

void CairoContext::doFillGradient(const BezierPath& path, const LinearGradient& g) {
    drawShadow(path, 1, 0);
    applyTransform();
    setPath(path);
    cairo_pattern_t* pat = cairo_pattern_create_linear(g.start.x, g.start.y, g.end.x, g.end.y);
    for (const auto& s : g.stops)
        cairo_pattern_add_color_stop_rgba(pat, s.location, s.color.red, s.color.green, s.color.blue, s.color.alpha);
    // The gradient's points are taken under the matrix in force here, so applyTransform must come
    // earlier. cr_ holds its own reference to the pattern, so ours can be dropped.
    cairo_set_source(cr_, pat);
    cairo_fill(cr_);
    cairo_pattern_destroy(pat);
}

void CairoContext::doText(std::string_view text, Point origin, const Font& font, const Color& color,
                          const std::optional<TextOutline>& outline) {
    const AffineTransform device = AffineTransform::scaling(scale_, scale_).after(state().transform);
    const Point at = device.apply(origin);
    const double size = textScale(device);
    // Upright glyphs at the device point, scaled as the transform scales.
    auto show = [&](Point p, const Color& c) {
        cairo_identity_matrix(cr_);
        cairo_translate(cr_, p.x, p.y);
        cairo_scale(cr_, size, size);
        setSource(cr_, c);
        cairo_move_to(cr_, 0, 0);
        text::showLine(cr_, text, font);
    };
    // Centred on the glyph's edge over its fill, as a filled and stroked
    // text is drawn.
    auto outlineAt = [&](Point p) {
        cairo_identity_matrix(cr_);
        cairo_translate(cr_, p.x, p.y);
        cairo_scale(cr_, size, size);
        setSource(cr_, outline->color);
        cairo_new_path(cr_);
        cairo_move_to(cr_, 0, 0);
        text::lineOutline(cr_, text, font);
        cairo_set_line_width(cr_, outline->width);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr_);
    };
    cairo_save(cr_);
    if (const auto& sh = state().shadow) {
        Color c = sh->color;
        // One paler copy stands in for the blur: shadow alpha 0.8 with text alpha 0.5 paints at
        // 0.2 when blurred, 0.4 when sharp.
        if (sh->blurRadius > 0) c.alpha /= 2;
        show({at.x + sh->offset.width * scale_, at.y - sh->offset.height * scale_}, c.withAlpha(c.alpha * color.alpha));
    }
    show(at, color);
    // outlineAt reads outline unchecked, so this test must guard the call.
    if (outline && outline->width > 0) outlineAt(at);
    cairo_restore(cr_);
}

} // namespace ns
