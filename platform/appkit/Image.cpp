/*
 * Keeps the table of registered images and builds pictures from drawing handlers. Lookups by
 * artwork or symbol name find a known name and size, then go through one shared helper that picks
 * real artwork or a lettered tile. Nothing is painted at that point: the handler is stored and
 * runs when the image is drawn into a context. Images built this way are not put in the table.
 */
#include "platform/appkit/Image.h"

#include "platform/appkit/Artwork.h"
#include "platform/appkit/BezierPath.h"
#include "platform/appkit/Font.h"
#include "platform/appkit/NamedImage.h"
#include "platform/foundation/ProcessState.h"

#include <optional>

#include <map>

namespace ns {

namespace {

struct NamedImages {
    std::map<std::string, std::shared_ptr<Image>, std::less<>> byName;
};

// The transparent comparator lets find take a string_view without building a string.
std::map<std::string, std::shared_ptr<Image>, std::less<>>& named() {
    return processState("AppKit").piece<NamedImages>().byName;
}

} // namespace

std::shared_ptr<Image> Image::imageNamed(std::string_view name) {
    auto it = named().find(name);
    return it == named().end() ? nullptr : it->second;
}

void Image::registerImage(std::string name, std::shared_ptr<Image> image) {
    // Registering null removes the name; removing an unknown name does nothing.
    if (!image) {
        named().erase(name);
        return;
    }
    // Copied here because the next line moves the name into the table.
    image->name_ = name;
    named()[std::move(name)] = std::move(image);
}

namespace {

std::shared_ptr<Image> stand_in(std::string name, Size size, bool symbol) {
    // Handlers capture the name or letter by value, since they run after this function has
    // returned.
    if (artwork::has(name))
        return Image::imageWithSize(size, [name](GraphicsContext& ctx, const Rect& r, const Color& tint) {
            artwork::draw(name, ctx, r, tint);
        });
    const char letter = name.empty() ? '?' : name[0];
    auto image = Image::imageWithSize(size, [letter, symbol](GraphicsContext& ctx, const Rect& r, const Color& tint) {
        // For a 100 by 50 rectangle the insets are 6 and 3, the corner radii 20 and 10, and the
        // letter is 25 high.
        const Rect tile = insetRect(r, r.width() * 0.06, r.height() * 0.06);
        const Color fill = symbol ? tint : Color::rgb(0.45, 0.5, 0.6);
        ctx.fill(symbol ? BezierPath::oval(tile) : BezierPath::roundedRect(tile, r.width() / 5, r.height() / 5), fill);
        ctx.drawTextCentered(std::string(1, letter), tile, Font::boldSystemFont(r.height() * 0.5), Color::white(1));
    });
    return image;
}

} // namespace

std::shared_ptr<Image> Image::artworkNamed(std::string_view name) {
    if (auto registered = imageNamed(name)) return registered;
    // The qualifier is needed: inside the class, plain imageNamed would find the static member
    // instead.
    const std::optional<NamedImage> known = ns::imageNamed(name);
    if (!known) return nullptr;
    auto image = stand_in(known->name, known->size, false);
    image->name_ = known->name;
    image->template_ = known->isTemplate;
    return image;
}

std::shared_ptr<Image> Image::standInImageNamed(std::string name, Size size) {
    auto image = stand_in(name, size, false);
    image->name_ = std::move(name);
    return image;
}

std::shared_ptr<Image> Image::imageWithSystemSymbolName(std::string_view name, std::string_view description,
                                                        double pointSize) {
    const std::optional<NamedImage> known = systemSymbolImage(name);
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!known || !(pointSize > 0)) return nullptr;
    auto image = stand_in(known->name, {pointSize, pointSize}, true);
    image->name_ = known->name;
    image->template_ = known->isTemplate;
    image->description_ = std::string(description);
    return image;
}

// The handler draws in the image's own coordinates (y upwards); the
// context is mapped so that those land in `rect`, upright.
void Image::drawInRect(GraphicsContext& ctx, const Rect& rect, bool flipped, const Color& tint, double fraction) const {
    // Returns before any state is saved or layer begun, and keeps the divisions below from
    // dividing by zero.
    if (!handler_ || size_.width <= 0 || size_.height <= 0 || rect.isEmpty() || fraction <= 0) return;
    const bool group = fraction < 1;
    if (group) ctx.beginTransparencyLayer(fraction);
    ctx.saveState();
    ctx.clipToRect(rect);
    const double sx = rect.width() / size_.width;
    const double sy = rect.height() / size_.height;
    if (flipped) {
        // Drawing 16 by 16 into 32 by 32 at (10, 20) translates to (10, 52) and scales by 2 and
        // -2, so the image's bottom lands at y 52 and its top at 20.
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
