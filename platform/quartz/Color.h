#pragma once
// A Quartz colour: a colour space and its components, alpha last. Layers
// take their background and border colours in this form.

#include <vector>

namespace cg {

enum class ColorSpace { DeviceRGB, GenericRGB, DeviceGray, GenericGray, Pattern };

struct Color {
    ColorSpace space = ColorSpace::DeviceRGB;
    // RGB spaces: red, green, blue, alpha; grey spaces: white, alpha; a
    // pattern has none.
    std::vector<double> components;

    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace cg
