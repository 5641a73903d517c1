#pragma once
// Images: drawn in code (a size and a drawing handler that draws into a
// rectangle of that size whenever the image is drawn), and named images
// the program registers once and looks up by name. A template image is
// drawn as a mask in the colour of where it stands (the menu bar's text
// colour); its handler draws in black and the drawer tints it.

#include "platform/appkit/Color.h"
#include "platform/appkit/GraphicsContext.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ns {

class Image {
public:
    // Draws the image's content into `rect` (the image's own coordinates,
    // origin at the bottom left, y upwards, of the image's size).
    using DrawingHandler = std::function<void(GraphicsContext&, const Rect& rect, const Color& tint)>;

    Image(Size size, DrawingHandler handler) : size_(size), handler_(std::move(handler)) {}

    static std::shared_ptr<Image> imageWithSize(Size size, DrawingHandler handler) {
        return std::make_shared<Image>(size, std::move(handler));
    }
    // The registered image of that name, or null.
    static std::shared_ptr<Image> imageNamed(std::string_view name);
    // Registers (or replaces) a named image of the program.
    static void registerImage(std::string name, std::shared_ptr<Image> image);
    // The artwork of the bundle or the system of that name (a registered
    // image first), drawn in code as a small picture of what it stands for;
    // null for a name neither has.
    static std::shared_ptr<Image> artworkNamed(std::string_view name);
    // A stand-in picture of that name and size (a tile with the name's first
    // letter), registered nowhere: an icon the system would draw.
    static std::shared_ptr<Image> standInImageNamed(std::string name, Size size);
    // A system symbol at its point size; null for a symbol the system does
    // not have (or before macOS 11, which the caller checks).
    static std::shared_ptr<Image> imageWithSystemSymbolName(std::string_view name,
                                                            std::string_view accessibilityDescription,
                                                            double pointSize = 16);
    const std::string& accessibilityDescription() const { return description_; }

    Size size() const { return size_; }
    void setSize(Size size) { size_ = size; }
    const std::string& name() const { return name_; }
    bool isTemplate() const { return template_; }
    void setTemplate(bool on) { template_ = on; }

    // Draws into a rectangle of the context's user space, whose y runs the
    // context's way (the image comes out upright either way). A template
    // image takes the tint; any other draws its own colours.
    void drawInRect(GraphicsContext& ctx, const Rect& rect, bool flipped, const Color& tint = Color::black(),
                    double fraction = 1) const;

private:
    Size size_;
    DrawingHandler handler_;
    std::string name_;
    std::string description_;
    bool template_ = false;
};

} // namespace ns
