#include "platform/appkit/Image.h"

#include <map>

namespace ns {

namespace {

std::map<std::string, std::shared_ptr<Image>, std::less<>>& named() {
    static std::map<std::string, std::shared_ptr<Image>, std::less<>> images;
    return images;
}

} // namespace

std::shared_ptr<Image> Image::imageNamed(std::string_view name) {
    auto it = named().find(name);
    return it == named().end() ? nullptr : it->second;
}

void Image::registerImage(std::string name, std::shared_ptr<Image> image) {
    if (!image) {
        named().erase(name);
        return;
    }
    image->name_ = name;
    named()[std::move(name)] = std::move(image);
}

void Image::resetForTesting() { named().clear(); }

// The handler draws in the image's own coordinates (y upwards); the
// context is mapped so that those land in `rect`, upright.
void Image::drawInRect(GraphicsContext& ctx, const Rect& rect, bool flipped, const Color& tint, double fraction) const {
    if (!handler_ || size_.width <= 0 || size_.height <= 0 || rect.isEmpty() || fraction <= 0) return;
    const bool group = fraction < 1;
    if (group) ctx.beginTransparencyLayer(fraction);
    ctx.saveState();
    ctx.clipToRect(rect);
    const double sx = rect.width() / size_.width;
    const double sy = rect.height() / size_.height;
    if (flipped) {
        ctx.translate(rect.minX(), rect.maxY());
        ctx.scale(sx, -sy);
    } else {
        ctx.translate(rect.minX(), rect.minY());
        ctx.scale(sx, sy);
    }
    handler_(ctx, Rect({0, 0}, size_), template_ ? tint : Color::black());
    ctx.restoreState();
    if (group) ctx.endTransparencyLayer();
}

} // namespace ns
