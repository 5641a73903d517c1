#pragma once
// A colour in device RGB with alpha, each component from 0 to 1.

namespace ns {

struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    static constexpr Color rgb(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
    static constexpr Color white(double w, double a = 1) { return {w, w, w, a}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // The user's accent colour for controls: the system's blue.
    static constexpr Color controlAccentColor() { return {0, 122.0 / 255, 1, 1}; }

    constexpr Color withAlpha(double a) const { return {red, green, blue, a}; }

    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace ns
