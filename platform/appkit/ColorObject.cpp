/*
 * Makes, converts and archives colours that pair a colour space with four stored numbers and an
 * optional name. The factories clamp what callers pass in, and the space's model then decides what
 * each slot means, so conversion, the component getters and the coder all branch on it. One table
 * of system colours supplies the components of named colours, and another maps spaces to the texts
 * kept in archives. Decoding goes back through the same factories, so archived numbers are clamped
 * again; the decoder has to be registered with the unarchiver before it can be found.
 */
#include "platform/appkit/ColorObject.h"

#include "platform/foundation/Log.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

namespace ns {

namespace {

double unit(double v) {
    // Tested first because clamp compares, and every comparison with a not-a-number is false, so
    // it would pass through unchanged. Infinities do clamp, to 0 or 1.
    if (std::isnan(v)) return 0;
    // Adding zero turns a negative zero into a positive one, so that the
    // colour's text never reads "-0.000000".
    return std::clamp(v, 0.0, 1.0) + 0.0;
}

// Luminance weights used to turn RGB into a grey.
double grey(double r, double g, double b) { return unit(0.2126 * r + 0.7152 * g + 0.0722 * b); }

// One row of the system colour table. The name views a string literal, so it stays valid for the
// whole run.
struct NamedColor {
    std::string_view name;
    double r, g, b, a;
};

// The light appearance of the system colours the program uses.
constexpr NamedColor kNamedColors[] = {
    {"systemPurpleColor", 0.686, 0.322, 0.871, 1},
    {"systemBlueColor", 0.0, 0.478, 1.0, 1},
    {"systemRedColor", 1.0, 0.231, 0.188, 1},
    {"systemGreenColor", 0.204, 0.780, 0.349, 1},
    {"controlAccentColor", 0.0, 0.478, 1.0, 1},
    {"textColor", 0, 0, 0, 1},
    {"controlTextColor", 0, 0, 0, 0.85},
    {"labelColor", 0, 0, 0, 0.85},
    {"windowBackgroundColor", 0.925, 0.925, 0.925, 1},
    {"controlBackgroundColor", 1, 1, 1, 1},
};

// The match is exact, including case. The pointer leads into a constant table, so callers need not
// copy the row before using it.
const NamedColor* findNamed(std::string_view name) {
    for (const auto& n : kNamedColors)
        if (n.name == name) return &n;
    return nullptr;
}

// Read in both directions: by space when encoding, by text when decoding. The texts are stored in
// archives, so changing one makes colours already written with it undecodable, and a new space
// needs a row here to survive a round trip.
constexpr std::pair<ColorSpace, std::string_view> kSpaceNames[] = {
    {ColorSpace::DeviceRGB, "deviceRGB"},         {ColorSpace::CalibratedRGB, "calibratedRGB"},
    {ColorSpace::GenericRGB, "genericRGB"},       {ColorSpace::DeviceWhite, "deviceWhite"},
    {ColorSpace::CalibratedWhite, "calibratedWhite"}, {ColorSpace::Pattern, "pattern"},
    {ColorSpace::Named, "named"},
};

} // namespace

ColorSpaceModel modelOf(ColorSpace space) {
    switch (space) {
    case ColorSpace::DeviceRGB:
    case ColorSpace::CalibratedRGB:
    case ColorSpace::GenericRGB: return ColorSpaceModel::RGB;
    case ColorSpace::DeviceWhite:
    case ColorSpace::CalibratedWhite: return ColorSpaceModel::Gray;
    case ColorSpace::Pattern: return ColorSpaceModel::Pattern;
    case ColorSpace::Named: return ColorSpaceModel::Named;
    }
    // Reached only by a value outside the enumeration; each listed space returns from the switch.
    return ColorSpaceModel::RGB;
}

std::string_view colorSpaceName(ColorSpace space) {
    for (const auto& [s, n] : kSpaceNames)
        if (s == space) return n;
    return "deviceRGB";
}

std::optional<ColorSpace> colorSpaceFromName(std::string_view name) {
    for (const auto& [s, n] : kSpaceNames)
        if (n == name) return s;
    return std::nullopt;
}

// Stores the components as they come. Callers must clamp them and fill the slots in the order the
// space's model expects.
ColorObject::ColorObject(ColorSpace space, std::array<double, 4> components, std::string name)
    : space_(space), c_(components), name_(std::move(name)) {}

// The space is not checked, so callers must pass an RGB one; the model would otherwise read the
// slots differently.
ColorObject ColorObject::rgbIn(ColorSpace space, double r, double g, double b, double a) {
    return ColorObject(space, {unit(r), unit(g), unit(b), unit(a)});
}

ColorObject ColorObject::whiteIn(ColorSpace space, double w, double a) {
    // Alpha goes in the second slot, not the fourth. The unused slots must stay 0, because
    // equality compares all four.
    return ColorObject(space, {unit(w), unit(a), 0, 0});
}

ColorObject ColorObject::deviceRGB(double r, double g, double b, double a) {
    return rgbIn(ColorSpace::DeviceRGB, r, g, b, a);
}
ColorObject ColorObject::calibratedRGB(double r, double g, double b, double a) {
    return rgbIn(ColorSpace::CalibratedRGB, r, g, b, a);
}
ColorObject ColorObject::genericRGB(double r, double g, double b, double a) {
    return rgbIn(ColorSpace::GenericRGB, r, g, b, a);
}
ColorObject ColorObject::deviceWhite(double w, double a) { return whiteIn(ColorSpace::DeviceWhite, w, a); }
ColorObject ColorObject::calibratedWhite(double w, double a) { return whiteIn(ColorSpace::CalibratedWhite, w, a); }

ColorObject ColorObject::pattern(std::string imageName) {
    // The components are the same for each pattern, so two patterns are equal exactly when their
    // image names are.
    return ColorObject(ColorSpace::Pattern, {0, 0, 0, 1}, std::move(imageName));
}

std::optional<ColorObject> ColorObject::systemColor(std::string_view name) {
    const NamedColor* n = findNamed(name);
    if (!n) return std::nullopt;
    // The table's values already lie within 0 to 1, so they skip the clamping factories. The
    // components are copied in, which lets conversions and getters treat a named colour like an
    // RGB one.
    return ColorObject(ColorSpace::Named, {n->r, n->g, n->b, n->a}, std::string(n->name));
}

// These four dereference the lookup without a test, so their names must stay in the table.
ColorObject ColorObject::systemPurpleColor() { return *systemColor("systemPurpleColor"); }
ColorObject ColorObject::systemBlueColor() { return *systemColor("systemBlueColor"); }
ColorObject ColorObject::textColor() { return *systemColor("textColor"); }
ColorObject ColorObject::controlTextColor() { return *systemColor("controlTextColor"); }

std::optional<ColorObject> ColorObject::colorUsingColorSpace(ColorSpace space) const {
    // Must come before the pattern test: a pattern asked for as a pattern, or a named colour as a
    // named one, succeeds only here.
    if (space == space_) return *this;
    const ColorSpaceModel from = colorSpaceModel();
    if (from == ColorSpaceModel::Pattern) return std::nullopt;
    switch (modelOf(space)) {
    case ColorSpaceModel::RGB:
        // White 0.5 with alpha 0.8 becomes 0.5, 0.5, 0.5, 0.8; alpha moves from the second slot to
        // the fourth.
        if (from == ColorSpaceModel::Gray) return rgbIn(space, c_[0], c_[0], c_[0], c_[1]);
        // Also serves named colours, whose slots hold RGB. The result carries no name, so it no
        // longer equals the named colour it came from.
        return rgbIn(space, c_[0], c_[1], c_[2], c_[3]);
    case ColorSpaceModel::Gray:
        if (from == ColorSpaceModel::Gray) return whiteIn(space, c_[0], c_[1]);
        // This loses the hue: pure red turns into white 0.2126, and converting back gives a grey
        // with that value in all three components.
        return whiteIn(space, grey(c_[0], c_[1], c_[2]), c_[3]);
    case ColorSpaceModel::Pattern:
    case ColorSpaceModel::Named: return std::nullopt;
    }
    return std::nullopt;
}

namespace {
bool hasRGB(ColorSpaceModel m) { return m == ColorSpaceModel::RGB || m == ColorSpaceModel::Named; }
} // namespace

double ColorObject::redComponent() const { return hasRGB(colorSpaceModel()) ? c_[0] : 0; }
double ColorObject::greenComponent() const { return hasRGB(colorSpaceModel()) ? c_[1] : 0; }
double ColorObject::blueComponent() const { return hasRGB(colorSpaceModel()) ? c_[2] : 0; }
double ColorObject::whiteComponent() const { return colorSpaceModel() == ColorSpaceModel::Gray ? c_[0] : 0; }

// Follows the slot layout of each model. Reading the fourth slot of a grey would give 0, making it
// look fully transparent.
double ColorObject::alphaComponent() const {
    switch (colorSpaceModel()) {
    case ColorSpaceModel::Gray: return c_[1];
    case ColorSpaceModel::Pattern: return 1;
    default: return c_[3];
    }
}

int ColorObject::numberOfComponents() const {
    switch (colorSpaceModel()) {
    case ColorSpaceModel::Gray: return 2;
    case ColorSpaceModel::Pattern: return 0;
    default: return 4;
    }
}

// A colour already in device RGB comes back with its components untouched; named and grey ones are
// converted first.
std::optional<Color> ColorObject::rgba() const {
    auto rgb = colorUsingColorSpace(ColorSpace::DeviceRGB);
    if (!rgb) return std::nullopt;
    return Color::rgb(rgb->c_[0], rgb->c_[1], rgb->c_[2], rgb->c_[3]);
}

// ---- archiving ----

void ColorObject::encodeWithCoder(KeyedArchiver& coder) const {
    // The space is written first in each case, as the decoder needs it to know which other keys to
    // read. The keys below must match those in initWithCoder.
    coder.encodeString(colorSpaceName(space_), "space");
    switch (colorSpaceModel()) {
    case ColorSpaceModel::RGB:
        // Narrowing to single precision is why 0.1 comes back as about 0.1000000015 and no longer
        // equals the original.
        coder.encodeFloat(static_cast<float>(c_[0]), "red");
        coder.encodeFloat(static_cast<float>(c_[1]), "green");
        coder.encodeFloat(static_cast<float>(c_[2]), "blue");
        coder.encodeFloat(static_cast<float>(c_[3]), "alpha");
        break;
    case ColorSpaceModel::Gray:
        coder.encodeFloat(static_cast<float>(c_[0]), "white");
        coder.encodeFloat(static_cast<float>(c_[1]), "alpha");
        break;
    case ColorSpaceModel::Pattern: coder.encodeString(name_, "pattern"); break;
    case ColorSpaceModel::Named:
        // Only the catalog and name are stored, not the components, so a decoded colour takes its
        // components from the table of the program that reads it.
        coder.encodeString(kSystemCatalog, "catalog");
        coder.encodeString(name_, "name");
        break;
    }
}

CodingPtr ColorObject::initWithCoder(KeyedUnarchiver& coder) {
    auto spaceText = coder.decodeStringForKey("space");
    // A missing text and an unknown one both end as no space and are refused, rather than falling
    // back to RGB.
    auto space = spaceText ? colorSpaceFromName(*spaceText) : std::nullopt;
    if (!space) {
        ns::log("NSColor: archived colour has no known colour space (" + spaceText.value_or("none") + ")");
        return nullptr;
    }
    // A float read as a double widens exactly, so the colour keeps the
    // single-precision value that was written.
    auto component = [&](std::string_view key) { return static_cast<double>(coder.decodeFloatForKey(key)); };
    switch (modelOf(*space)) {
    case ColorSpaceModel::RGB:
        // Goes through the clamping factory, so out-of-range numbers in an archive are brought
        // back to 0 to 1.
        return std::make_shared<ColorObject>(
            rgbIn(*space, component("red"), component("green"), component("blue"), component("alpha")));
    case ColorSpaceModel::Gray:
        return std::make_shared<ColorObject>(whiteIn(*space, component("white"), component("alpha")));
    case ColorSpaceModel::Pattern:
        // A pattern without a stored name is still accepted, with an empty name.
        return std::make_shared<ColorObject>(pattern(coder.decodeStringForKey("pattern").value_or("")));
    case ColorSpaceModel::Named: {
        auto catalog = coder.decodeStringForKey("catalog");
        auto name = coder.decodeStringForKey("name");
        std::optional<ColorObject> named;
        // An absent catalog never compares equal to the system one, so both fields must be
        // present, and the name must be in the table.
        if (catalog == kSystemCatalog && name) named = systemColor(*name);
        if (!named) {
            ns::log("NSColor: archived named colour " + catalog.value_or("?") + "/" + name.value_or("?") +
                    " is not a system colour");
            return nullptr;
        }
        return std::make_shared<ColorObject>(std::move(*named));
    }
    }
    return nullptr;
}

void ColorObject::registerForArchiving() {
    static std::once_flag once;
    // The flag makes registration happen once even when several threads arrive together; the
    // others wait until it is done.
    std::call_once(once, [] { KeyedUnarchiver::registerClass(std::string(kClassName), &ColorObject::initWithCoder); });
}

Data ColorObject::archivedData() const { return KeyedArchiver::archivedDataWithRootObject(*this); }

std::optional<ColorObject> ColorObject::unarchivedColor(const Data& data) {
    // The unarchiver finds the decoder by class name, so registration has to precede the decoding
    // below. Archives read by another route need this call made first.
    registerForArchiving();
    auto color = KeyedUnarchiver::unarchivedObjectOfClass<ColorObject>(kClassName, data);
    if (!color) return std::nullopt;
    // Returns a copy of the decoded object, so the caller holds a plain value and the shared one
    // is released.
    return *color;
}

} // namespace ns
