#pragma once
// A colour object as the application framework has it: a colour space and
// its components. Settings and the Snap Area store keep colours in this form
// (archived or as text); drawing takes the plain device RGB value (Color)
// that rgba() gives.
//
// Components of the RGB and white spaces are clamped to 0...1 when a colour
// is made (not-a-number reads as 0), as the framework's device and calibrated
// constructors do, so a colour read from a damaged file is still drawable.
//
// There is no colour management here: the RGB spaces convert among
// themselves with the same components, white converts to the grey of equal
// components, RGB to white by its luminance. A pattern colour has no
// components and converts to no other space; a named system colour stands
// for fixed device RGB components and converts to any RGB or white space.
//
// Archived under the class name "NSColor" with single-precision components,
// so a colour read back equals the one written only to single precision.

#include "platform/appkit/Color.h"
#include "platform/foundation/KeyedArchive.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ns {

enum class ColorSpace {
    DeviceRGB,
    CalibratedRGB,
    GenericRGB,
    DeviceWhite,
    CalibratedWhite,
    Pattern,
    Named,
};

enum class ColorSpaceModel { RGB, Gray, Pattern, Named };

ColorSpaceModel modelOf(ColorSpace space);
// "deviceRGB", "calibratedRGB", ...: the text the archive stores.
std::string_view colorSpaceName(ColorSpace space);
std::optional<ColorSpace> colorSpaceFromName(std::string_view name);

class ColorObject final : public Coding {
public:
    static constexpr std::string_view kClassName = "NSColor";
    // The catalog every named colour belongs to.
    static constexpr std::string_view kSystemCatalog = "System";

    static ColorObject deviceRGB(double red, double green, double blue, double alpha = 1);
    static ColorObject calibratedRGB(double red, double green, double blue, double alpha = 1);
    static ColorObject genericRGB(double red, double green, double blue, double alpha = 1);
    static ColorObject deviceWhite(double white, double alpha = 1);
    static ColorObject calibratedWhite(double white, double alpha = 1);
    // A colour that paints with an image; the image is known by its name.
    static ColorObject pattern(std::string imageName);
    // One of the system's named colours ("systemPurpleColor", "textColor",
    // ...); none for a name the system does not have.
    static std::optional<ColorObject> systemColor(std::string_view name);

    // The framework's stock colours: black, white and clear are calibrated
    // white, purple calibrated RGB.
    static ColorObject blackColor() { return calibratedWhite(0, 1); }
    static ColorObject whiteColor() { return calibratedWhite(1, 1); }
    static ColorObject clearColor() { return calibratedWhite(0, 0); }
    static ColorObject purpleColor() { return calibratedRGB(0.5, 0, 0.5, 1); }
    static ColorObject systemPurpleColor();
    static ColorObject systemBlueColor();
    static ColorObject textColor();
    static ColorObject controlTextColor();

    ColorSpace colorSpace() const { return space_; }
    ColorSpaceModel colorSpaceModel() const { return modelOf(space_); }

    // None when this colour cannot be expressed in that space (a pattern in
    // any other space, anything but a named colour as a named colour).
    std::optional<ColorObject> colorUsingColorSpace(ColorSpace space) const;

    // Components of the colour's own space. The RGB ones answer 0 for a
    // colour of another model, whiteComponent 0 for a colour that is not
    // grey; a named colour answers its RGB components. Alpha is 1 for a
    // pattern.
    double redComponent() const;
    double greenComponent() const;
    double blueComponent() const;
    double whiteComponent() const;
    double alphaComponent() const;
    // The components in their order (RGB and alpha, white and alpha; none
    // for a pattern, the RGB ones for a named colour).
    int numberOfComponents() const;

    // The image name of a pattern colour, the colour name of a named one.
    const std::string& name() const { return name_; }
    std::string_view catalogName() const { return space_ == ColorSpace::Named ? kSystemCatalog : std::string_view{}; }

    // Device RGB for drawing; none for a pattern.
    std::optional<Color> rgba() const;

    std::string className() const override { return std::string(kClassName); }
    void encodeWithCoder(KeyedArchiver& coder) const override;
    // The decoder the archive registry knows; null when the fields name no
    // colour (unknown space or named colour).
    static CodingPtr initWithCoder(KeyedUnarchiver& coder);
    // Makes the class known to the unarchiver; safe to call any number of
    // times.
    static void registerForArchiving();

    // A keyed archive with this colour as its root object.
    Data archivedData() const;
    // Decodes an archive of one colour with "NSColor" as the only allowed
    // class; none (with a log line) when it does not decode.
    static std::optional<ColorObject> unarchivedColor(const Data& data);

    friend bool operator==(const ColorObject& a, const ColorObject& b) {
        return a.space_ == b.space_ && a.c_ == b.c_ && a.name_ == b.name_;
    }

private:
    ColorObject(ColorSpace space, std::array<double, 4> components, std::string name = {});
    static ColorObject rgbIn(ColorSpace space, double r, double g, double b, double a);
    static ColorObject whiteIn(ColorSpace space, double w, double a);

    ColorSpace space_ = ColorSpace::DeviceRGB;
    // RGB spaces and named colours: red, green, blue, alpha. White spaces:
    // white, alpha, 0, 0. Pattern: 0, 0, 0, 1.
    std::array<double, 4> c_{0, 0, 0, 1};
    std::string name_;
};

} // namespace ns
