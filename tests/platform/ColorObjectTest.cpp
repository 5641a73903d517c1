/*
 * Checks how colour objects convert between colour spaces, clamp their components, give drawing a
 * device RGB value and come back from an archive. Conversion and decoding both return an optional,
 * so an empty result is the answer for whatever cannot be done, and expectRGB checks for it before
 * it compares components. Two small Coding classes write archives with fields picked by the tests,
 * to show which damage costs the whole colour and which only a component. The log is shared
 * between tests, so those that look for a message clear it first.
 */
#include "platform/appkit/ColorObject.h"

#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace ns;

namespace {

struct Components {
    double r, g, b, a;
};

// The ASSERT leaves only this helper, so an empty optional is never dereferenced, yet the calling
// test runs on after the failure. The components are compared within a few units in the last
// place, not bit for bit.
void expectRGB(const std::optional<ColorObject>& c, ColorSpace space, Components want) {
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->colorSpace(), space);
    EXPECT_DOUBLE_EQ(c->redComponent(), want.r);
    EXPECT_DOUBLE_EQ(c->greenComponent(), want.g);
    EXPECT_DOUBLE_EQ(c->blueComponent(), want.b);
    EXPECT_DOUBLE_EQ(c->alphaComponent(), want.a);
}

TEST(ColorObject, ConvertsAmongTheRGBAndWhiteSpaces) {
    // Calibrated and generic RGB keep their components in device RGB.
    expectRGB(ColorObject::calibratedRGB(0.466, 0.562, 0.728, 0.38).colorUsingColorSpace(ColorSpace::DeviceRGB),
              ColorSpace::DeviceRGB, {0.466, 0.562, 0.728, 0.38});
    // The alpha is left out here and has to come back as 1.
    expectRGB(ColorObject::genericRGB(0.1, 0.2, 0.3).colorUsingColorSpace(ColorSpace::CalibratedRGB),
              ColorSpace::CalibratedRGB, {0.1, 0.2, 0.3, 1});
    // White is the grey of equal components.
    expectRGB(ColorObject::calibratedWhite(0.25, 0.5).colorUsingColorSpace(ColorSpace::DeviceRGB),
              ColorSpace::DeviceRGB, {0.25, 0.25, 0.25, 0.5});
    // RGB to white by luminance: pure green is mostly bright.
    auto grey = ColorObject::deviceRGB(0, 1, 0, 0.75).colorUsingColorSpace(ColorSpace::DeviceWhite);
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->colorSpaceModel(), ColorSpaceModel::Gray);
    // Luminance weighs red, green and blue by 0.2126, 0.7152 and 0.0722. With only green at 1, the
    // sum is the green weight itself.
    EXPECT_DOUBLE_EQ(grey->whiteComponent(), 0.7152);
    EXPECT_DOUBLE_EQ(grey->alphaComponent(), 0.75);
    EXPECT_EQ(grey->redComponent(), 0); // no RGB components in a grey colour
    // A named colour stands for fixed RGB components.
    expectRGB(ColorObject::textColor().colorUsingColorSpace(ColorSpace::DeviceRGB), ColorSpace::DeviceRGB,
              {0, 0, 0, 1});
}

TEST(ColorObject, PatternsAndNamedColoursConvertOnlyWhereTheyCan) {
    const ColorObject pattern = ColorObject::pattern("stripes");
    // A pattern has no components to compute from, so each space other than its own gives an empty
    // result.
    for (ColorSpace s : {ColorSpace::DeviceRGB, ColorSpace::CalibratedRGB, ColorSpace::GenericRGB,
                         ColorSpace::DeviceWhite, ColorSpace::CalibratedWhite, ColorSpace::Named})
        EXPECT_FALSE(pattern.colorUsingColorSpace(s)) << colorSpaceName(s);
    EXPECT_EQ(pattern.colorUsingColorSpace(ColorSpace::Pattern), pattern);
    EXPECT_EQ(pattern.numberOfComponents(), 0);
    EXPECT_FALSE(pattern.rgba());

    // Going the other way fails as well: a plain white is not turned into a catalogue entry or a
    // pattern, although converting a named colour to RGB works.
    EXPECT_FALSE(ColorObject::whiteColor().colorUsingColorSpace(ColorSpace::Named));
    EXPECT_FALSE(ColorObject::whiteColor().colorUsingColorSpace(ColorSpace::Pattern));
    EXPECT_FALSE(ColorObject::systemColor("noSuchColor"));
    // A system colour is identified by a pair, the catalogue and the name within it.
    EXPECT_EQ(ColorObject::systemPurpleColor().catalogName(), "System");
    EXPECT_EQ(ColorObject::systemPurpleColor().name(), "systemPurpleColor");
}

TEST(ColorObject, ClampsComponentsAsTheDeviceConstructorsDo) {
    // 2 comes down to 1 and -1 up to 0. NaN needs a rule of its own, since it compares false with
    // both bounds, and it becomes 0.
    expectRGB(ColorObject::deviceRGB(2, -1, std::nan(""), 0.5), ColorSpace::DeviceRGB, {1, 0, 0, 0.5});
    const ColorObject w = ColorObject::calibratedWhite(-0.0, INFINITY);
    // -0.0 == 0 holds, so an ordinary comparison would pass either way; only the sign bit shows
    // that the negative zero was replaced.
    EXPECT_FALSE(std::signbit(w.whiteComponent()));
    EXPECT_EQ(w.alphaComponent(), 1);
}

TEST(ColorObject, GivesDrawingItsDeviceRGBValue) {
    // Grey 1 with alpha 0.5 is spread over three equal components, and the alpha is kept apart
    // from them.
    EXPECT_EQ(ColorObject::calibratedWhite(1, 0.5).rgba(), Color::rgb(1, 1, 1, 0.5));
    EXPECT_EQ(ColorObject::clearColor().rgba(), Color::clear());
    EXPECT_EQ(ColorObject::blackColor().rgba(), Color::black());
}

TEST(ColorObject, ArchiveRoundTripKeepsSinglePrecision) {
    const ColorObject colours[] = {
        ColorObject::deviceRGB(0.1, 0.2, 0.3, 0.4),
        ColorObject::calibratedRGB(0.466, 0.562, 0.728, 0.38),
        ColorObject::genericRGB(1, 0.5, 0.25, 1),
        ColorObject::deviceWhite(0.3, 0.7),
        ColorObject::calibratedWhite(1, 1),
        ColorObject::pattern("stripes"),
    };
    for (const ColorObject& c : colours) {
        // Names the colour space in a failure message, as the checks below are the same lines for
        // each colour.
        SCOPED_TRACE(std::string(colorSpaceName(c.colorSpace())));
        auto back = ColorObject::unarchivedColor(c.archivedData());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->colorSpace(), c.colorSpace());
        EXPECT_EQ(back->name(), c.name());
        // Exactly the nearest floats, widened: not the doubles written.
        EXPECT_EQ(back->redComponent(), static_cast<double>(static_cast<float>(c.redComponent())));
        // The accessors are asked whatever the space of the colour. Where a grey colour has no
        // green, both sides are 0 and the check still holds.
        EXPECT_EQ(back->greenComponent(), static_cast<double>(static_cast<float>(c.greenComponent())));
        EXPECT_EQ(back->blueComponent(), static_cast<double>(static_cast<float>(c.blueComponent())));
        EXPECT_EQ(back->whiteComponent(), static_cast<double>(static_cast<float>(c.whiteComponent())));
        EXPECT_EQ(back->alphaComponent(), static_cast<double>(static_cast<float>(c.alphaComponent())));
    }
    // A named colour is stored by its name and comes back as it was.
    EXPECT_EQ(ColorObject::unarchivedColor(ColorObject::systemBlueColor().archivedData()),
              ColorObject::systemBlueColor());

    auto back = ColorObject::unarchivedColor(ColorObject::calibratedRGB(0.466, 0.562, 0.728, 0.38).archivedData());
    // 0.466 has no exact binary form, so the nearest float widened to double differs from the
    // nearest double. A component such as 0.5 would come back unchanged and show nothing.
    EXPECT_NE(back->redComponent(), 0.466);
    EXPECT_FLOAT_EQ(static_cast<float>(back->redComponent()), 0.466f);
}

// An object of another class, standing in for data that is not a colour.
class Other : public Coding {
public:
    // The class name the archive will record, so that the same fields can pass for a colour or for
    // something else.
    std::string name;
    std::string className() const override { return name; }
    // The fields have the shape of a named colour, but the name is in no catalogue.
    void encodeWithCoder(KeyedArchiver& c) const override {
        c.encodeString("named", "space");
        c.encodeString("System", "catalog");
        c.encodeString("notASystemColour", "name");
    }
};

// Poses as an archived colour whose space the test picks. Blue is not written in either form, so a
// decoder also meets a missing component.
class Fields : public Coding {
public:
    std::string space;
    bool stringsForComponents = false;
    std::string className() const override { return "NSColor"; }
    void encodeWithCoder(KeyedArchiver& c) const override {
        c.encodeString(space, "space");
        if (stringsForComponents) {
            c.encodeString("1", "red");
            // Alpha stays a proper number, so that red is the one field of the wrong type.
            c.encodeFloat(1, "alpha");
        } else {
            c.encodeFloat(1e30f, "red");
            c.encodeFloat(-4, "green");
            c.encodeFloat(0.5f, "alpha");
        }
    }
};

TEST(ColorObject, DamagedArchivesDecodeAsNoColour) {
    clearLog();
    Other unknownNamed;
    unknownNamed.name = "NSColor";
    EXPECT_FALSE(ColorObject::unarchivedColor(KeyedArchiver::archivedDataWithRootObject(unknownNamed)));
    // The message shows that decoding got as far as looking up the name, and did not stop earlier.
    EXPECT_TRUE(logContains("is not a system colour"));

    Other otherClass;
    otherClass.name = "QLNApp";
    EXPECT_FALSE(ColorObject::unarchivedColor(KeyedArchiver::archivedDataWithRootObject(otherClass)));

    Fields unknownSpace;
    unknownSpace.space = "CMYK";
    EXPECT_FALSE(ColorObject::unarchivedColor(KeyedArchiver::archivedDataWithRootObject(unknownSpace)));
    EXPECT_TRUE(logContains("no known colour space (CMYK)"));

    const std::string text = "not an archive at all";
    EXPECT_FALSE(ColorObject::unarchivedColor(Data(text.begin(), text.end())));
    EXPECT_FALSE(ColorObject::unarchivedColor(Data{}));
    Data cut = ColorObject::whiteColor().archivedData();
    // Half an archive begins like a real one, unlike the plain text above, and ends too early.
    cut.resize(cut.size() / 2);
    EXPECT_FALSE(ColorObject::unarchivedColor(cut));
}

TEST(ColorObject, OutOfRangeArchivedComponentsAreClamped) {
    Fields wild;
    wild.space = "deviceRGB";
    auto c = ColorObject::unarchivedColor(KeyedArchiver::archivedDataWithRootObject(wild));
    // Red 1e30 becomes 1, green -4 becomes 0, the missing blue reads as 0, and alpha 0.5 is kept.
    expectRGB(c, ColorSpace::DeviceRGB, {1, 0, 0, 0.5});

    clearLog();
    Fields strings;
    strings.space = "calibratedRGB";
    strings.stringsForComponents = true;
    c = ColorObject::unarchivedColor(KeyedArchiver::archivedDataWithRootObject(strings));
    // A component of the wrong type costs only itself: red reads as 0 although the string says
    // "1", the event is logged, and the colour is still made with its space and alpha.
    expectRGB(c, ColorSpace::CalibratedRGB, {0, 0, 0, 1});
    EXPECT_TRUE(logContains("\"red\" of NSColor is a string"));
}

} // namespace
