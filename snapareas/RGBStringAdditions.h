#pragma once
// Colours as text, for the Snap Area store and the settings: the colour
// string "r, g, b, a" of the device RGB components and alpha, each times
// 255, with six decimals. Also a few colour helpers the framework lacks
// (luminosity and contrast, Quartz colours).
//
// Text is written and read the same way under every locale.

#include "platform/appkit/ColorObject.h"
#include "platform/foundation/PropertyList.h"
#include "platform/quartz/Color.h"

#include <optional>
#include <string>
#include <string_view>

class RGBStringAdditions {
public:
    // A colour that cannot be converted to device RGB (a pattern) has no
    // components and is written as four zeros.
    static std::string stringFromColor(const ns::ColorObject& color);
    // None for nil and anything that is not a string; the empty string is
    // opaque black; four parts give red, green, blue and alpha, three parts
    // an opaque colour; any other number of parts the system's purple.
    // A string converts to the argument: colorWithRGBAString("255, 0, 0").
    static std::optional<ns::ColorObject> colorWithRGBAString(const std::optional<ns::Value>& object);

    // The first three of at least three parts, opaque; none for a non-string
    // or fewer parts.
    static std::optional<ns::ColorObject> colorWithRGBString(const std::optional<ns::Value>& object);
    // "rgba(r,g,b, a)" with red, green and blue times 255 and alpha as it is.
    static std::string cssRgbaStringFromColor(const ns::ColorObject& color);
    // Relative luminance with a gamma of 2.2; 0 for a pattern.
    static double luminosity(const ns::ColorObject& color);
    // The contrast ratio of two colours, brighter over darker; 0 when either
    // luminosity is negative or not a number.
    static double luminosityDifference(const ns::ColorObject& color, const ns::ColorObject& other);
    // Opaque black or white, whichever reads better on the colour.
    static ns::ColorObject blackOrWhiteContrastColor(const ns::ColorObject& color);
    // Generic RGB from the calibrated RGB components; none for a pattern.
    static std::optional<cg::Color> OldCGColor(const ns::ColorObject& color);
    // The colour's own space and components.
    static cg::Color CGColorX(const ns::ColorObject& color);
    // Device RGB from the first four components (an alpha of 0 counts as
    // opaque); a grey colour's white stands for red, green and blue. None for
    // a colour without components.
    static std::optional<ns::ColorObject> colorWithCGColorX(const cg::Color& color);
};
