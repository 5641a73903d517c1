/*
 * Turns colours into comma-separated text and back, weighs their brightness, and carries them to
 * and from Quartz colours. Writers first convert to device RGB and scale by 255; readers split at
 * the commas, let the number of parts choose the result, and divide by 255 again. The contrast
 * helpers build on one another: luminosity feeds the ratio, and the ratio against black and white
 * picks the text colour. Nothing is kept between calls.
 */
#include "snapareas/RGBStringAdditions.h"

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

using ns::ColorObject;
using ns::ColorSpace;

namespace {

// "%f" without the locale: six decimals, a point as separator.
std::string fixed6(double v) {
    // Adding 0.0 turns negative zero into plain zero, so no "-0.000000" is written for it. A value
    // whose digits do not fit the buffer gives an empty string.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v + 0.0, std::chars_format::fixed, 6);
    return std::string(buf, res.ec == std::errc() ? res.ptr : buf);
}

// Each part is read as the platform reads a number from a string: leading
// white space skipped, the leading number taken, nothing readable is 0.
std::vector<float> numbersOf(std::string_view text) {
    std::vector<float> out;
    size_t start = 0;
    // There is one part more than there are commas: an empty text still yields one part, and a
    // trailing comma adds a last one that reads as 0. Callers rely on this count.
    while (true) {
        size_t comma = text.find(',', start);
        std::string_view part = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        out.push_back(ns::Value(part).floatValue());
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

// The single-precision constants of the luminosity formulas.
constexpr float kGamma = 2.2f;
constexpr float kFlare = 0.05f;

// Red, green, blue and alpha in device RGB; zeros for a colour that has no
// such form (a pattern).
std::array<double, 4> deviceRGBComponents(const ColorObject& color) {
    const auto rgb = color.colorUsingColorSpace(ColorSpace::DeviceRGB);
    if (!rgb) return {0, 0, 0, 0};
    return {rgb->redComponent(), rgb->greenComponent(), rgb->blueComponent(), rgb->alphaComponent()};
}

} // namespace

std::string RGBStringAdditions::stringFromColor(const ColorObject& color) {
    const auto [r, g, b, a] = deviceRGBComponents(color);
    return fixed6(r * 255.0) + ", " + fixed6(g * 255.0) + ", " + fixed6(b * 255.0) + ", " + fixed6(a * 255.0);
}

std::optional<ColorObject> RGBStringAdditions::colorWithRGBAString(const std::optional<ns::Value>& object) {
    if (!object || !object->isString()) return std::nullopt;
    const std::string& text = *object->asString();
    // This must come before the split, which would make one part of the empty string and so lead
    // to purple.
    if (text.empty()) return ColorObject::blackColor();
    const std::vector<float> n = numbersOf(text);
    if (n.size() == 4) return ColorObject::deviceRGB(n[0] / 255.0, n[1] / 255.0, n[2] / 255.0, n[3] / 255.0);
    if (n.size() == 3) return ColorObject::deviceRGB(n[0] / 255.0, n[1] / 255.0, n[2] / 255.0, 1.0);
    return ColorObject::systemPurpleColor();
}

std::optional<ColorObject> RGBStringAdditions::colorWithRGBString(const std::optional<ns::Value>& object) {
    if (!object || !object->isString()) return std::nullopt;
    const std::vector<float> n = numbersOf(*object->asString());
    // Fewer than three parts have no blue to read.
    if (n.size() < 3) return std::nullopt;
    // A fourth part is ignored, so a stored alpha has no effect here.
    return ColorObject::deviceRGB(n[0] / 255.0, n[1] / 255.0, n[2] / 255.0, 1.0);
}

std::string RGBStringAdditions::cssRgbaStringFromColor(const ColorObject& color) {
    const auto [r, g, b, a] = deviceRGBComponents(color);
    // Alpha stays between 0 and 1 as CSS expects, unlike in stringFromColor: half-transparent red
    // ends in "0.500000", not "127.500000".
    return "rgba(" + fixed6(r * 255.0) + "," + fixed6(g * 255.0) + "," + fixed6(b * 255.0) + ", " + fixed6(a) + ")";
}

double RGBStringAdditions::luminosity(const ColorObject& color) {
    // Widening keeps the float's value, slightly above 2.2, so results differ in the last digits
    // from those of a double constant.
    const double gamma = kGamma;
    switch (color.colorSpaceModel()) {
    case ns::ColorSpaceModel::RGB:
    case ns::ColorSpaceModel::Named:
        // The weights add up to 1, so white comes to 1 and black to 0. A negative component makes
        // pow return NaN, which luminosityDifference catches.
        return 0.2126 * std::pow(color.redComponent(), gamma) + 0.7152 * std::pow(color.greenComponent(), gamma) +
               0.0722 * std::pow(color.blueComponent(), gamma);
    case ns::ColorSpaceModel::Gray: return std::pow(color.whiteComponent(), gamma);
    case ns::ColorSpaceModel::Pattern: break;
    }
    return 0;
}

double RGBStringAdditions::luminosityDifference(const ColorObject& color, const ColorObject& other) {
    const double l1 = luminosity(color);
    const double l2 = luminosity(other);
    // Written as negated comparisons because NaN fails every comparison; a plain "< 0" would let
    // it through.
    if (!(l1 >= 0) || !(l2 >= 0)) return 0;
    const double flare = kFlare;
    // The flare keeps the divisor above zero: white against black is 1.05 / 0.05 = 21, and equal
    // luminosities give 1.
    return l1 > l2 ? (l1 + flare) / (l2 + flare) : (l2 + flare) / (l1 + flare);
}

ColorObject RGBStringAdditions::blackOrWhiteContrastColor(const ColorObject& color) {
    const float toBlack = static_cast<float>(luminosityDifference(color, ColorObject::blackColor()));
    const float toWhite = static_cast<float>(luminosityDifference(color, ColorObject::whiteColor()));
    // The divisor favours white text on middling colours. A grey of 0.5 has a luminosity of about
    // 0.218, hence about 5.4 against black and 3.9 against white; 5.4 / 2.7 = 2 is less than 3.9,
    // so white wins. If both ratios are 0, the answer is white too.
    return toBlack / 2.7 > toWhite ? ColorObject::blackColor() : ColorObject::whiteColor();
}

std::optional<cg::Color> RGBStringAdditions::OldCGColor(const ColorObject& color) {
    auto calibrated = color.colorUsingColorSpace(ColorSpace::CalibratedRGB);
    if (!calibrated) return std::nullopt;
    return cg::Color{cg::ColorSpace::GenericRGB,
                     {calibrated->redComponent(), calibrated->greenComponent(), calibrated->blueComponent(),
                      calibrated->alphaComponent()}};
}

cg::Color RGBStringAdditions::CGColorX(const ColorObject& color) {
    const std::vector<double> rgba{color.redComponent(), color.greenComponent(), color.blueComponent(),
                                   color.alphaComponent()};
    const std::vector<double> wa{color.whiteComponent(), color.alphaComponent()};
    // RGB spaces carry four components and grey ones two; colorWithCGColorX tells them apart by
    // that count alone. A pattern leaves with an empty list.
    switch (color.colorSpace()) {
    case ColorSpace::DeviceRGB:
    case ColorSpace::Named: return {cg::ColorSpace::DeviceRGB, rgba};
    case ColorSpace::CalibratedRGB:
    case ColorSpace::GenericRGB: return {cg::ColorSpace::GenericRGB, rgba};
    case ColorSpace::DeviceWhite: return {cg::ColorSpace::DeviceGray, wa};
    case ColorSpace::CalibratedWhite: return {cg::ColorSpace::GenericGray, wa};
    case ColorSpace::Pattern: break;
    }
    return {cg::ColorSpace::Pattern, {}};
}

std::optional<ColorObject> RGBStringAdditions::colorWithCGColorX(const cg::Color& color) {
    const auto& c = color.components;
    auto opaqueIfClear = [](double a) { return a == 0 ? 1.0 : a; };
    // The colour's space is not consulted, so generic RGB numbers are taken over unconverted as
    // device RGB. Two components {0.5, 0} become an opaque mid grey; a single component gives
    // none, like an empty list.
    if (c.size() >= 4) return ColorObject::deviceRGB(c[0], c[1], c[2], opaqueIfClear(c[3]));
    if (c.size() == 3) return ColorObject::deviceRGB(c[0], c[1], c[2], 1.0);
    if (c.size() == 2) return ColorObject::deviceRGB(c[0], c[0], c[0], opaqueIfClear(c[1]));
    return std::nullopt;
}
