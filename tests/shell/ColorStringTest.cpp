/*
 * Checks the conversions between colours and text, and between colours and Quartz colours, mostly
 * by running tables of inputs and expected results through the static functions of
 * RGBStringAdditions. Text holds components scaled to 0-255, while colour objects hold them as
 * 0-1, so the expected values differ by that factor. The writers and readers are checked apart,
 * then as a round trip, then under a German locale, which would change the decimal sign. The last
 * tests cover luminosity, the choice of black or white for contrast, and the Quartz forms.
 */
#include "snapareas/RGBStringAdditions.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cmath>
#include <locale>
#include <string>

using ns::ColorObject;
using ns::ColorSpace;

namespace {

struct Written {
    ColorObject color;
    const char* text;
};

// The colour is converted to device RGB first, then each component is multiplied by 255 and
// written with six decimals. For example, an alpha of 0.41 becomes 104.550000 and a generic red of
// 0.5 becomes 127.500000. A colour that cannot be converted, such as a pattern, still gives text
// and not an error.
TEST(ColorString, WriterUsesDeviceRGBTimes255) {
    const Written cases[] = {
        {ColorObject::deviceRGB(1, 0, 0, 1), "255.000000, 0.000000, 0.000000, 255.000000"},
        {ColorObject::calibratedWhite(0, 0.5), "0.000000, 0.000000, 0.000000, 127.500000"},
        {ColorObject::blackColor(), "0.000000, 0.000000, 0.000000, 255.000000"},
        {ColorObject::whiteColor(), "255.000000, 255.000000, 255.000000, 255.000000"},
        {ColorObject::clearColor(), "0.000000, 0.000000, 0.000000, 0.000000"},
        // Alpha is scaled too.
        {ColorObject::deviceRGB(0, 0, 0, 0.41), "0.000000, 0.000000, 0.000000, 104.550000"},
        {ColorObject::calibratedRGB(0.444, 0.743, 0.863, 0.41), "113.220000, 189.465000, 220.065000, 104.550000"},
        {ColorObject::genericRGB(0.5, 0.25, 0.125, 1), "127.500000, 63.750000, 31.875000, 255.000000"},
        // Nothing to convert: four zeros.
        {ColorObject::pattern("stripes"), "0.000000, 0.000000, 0.000000, 0.000000"},
        {ColorObject::textColor(), "0.000000, 0.000000, 0.000000, 255.000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(RGBStringAdditions::stringFromColor(c.color), c.text);
}

// The text is on the 0-255 scale and r, g, b, a are the expected components on the 0-1 scale.
struct Read {
    const char* text;
    double r, g, b, a;
};

// The text is split at the commas, the leading number of each part is divided by 255, and the
// result is held within 0 and 1. So 51 gives 0.2, 12.75.3 is read as 12.75 and gives 0.05, and 300
// ends at 1. A missing fourth part means opaque, but a fourth part that is there and empty reads
// as 0, which is transparent.
TEST(ColorString, ReaderTakesOddTextAsThePlatformReadsNumbers) {
    const Read cases[] = {
        {"255.000000, 0.000000, 0.000000, 255.000000", 1, 0, 0, 1},
        {"255.000000, 0.000000, 0.000000", 1, 0, 0, 1}, // three parts: opaque
        {"0,0,0,127.5", 0, 0, 0, 0.5},                 // no spaces after the commas
        {"\t 51 ,  102\n, 153  , 255", 0.2, 0.4, 0.6, 1}, // spaces around the numbers
        {"abc, 255, x, 255", 0, 1, 0, 1},              // a part without a number reads as 0
        {"255px, 12.75.3, +255, 2.55e2", 1, 0.05, 1, 1}, // the leading number of each part
        {"255, 0, 0,", 1, 0, 0, 0},                    // four parts, the last one empty
        {"nan, inf, 0x10, 255", 0, 0, 0, 1},           // no number text: 0
        {"-5, 300, 1e50, 1e-50", 0, 1, 1, 0},          // out of range: clamped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto color = RGBStringAdditions::colorWithRGBAString(c.text);
        // The loop dereferences the result below, so a missing colour has to end the test here.
        ASSERT_TRUE(color);
        EXPECT_EQ(color->colorSpace(), ColorSpace::DeviceRGB);
        // Both sides are narrowed to float because a quotient such as 51/255 need not equal the
        // literal 0.2 to the last bit of a double.
        EXPECT_FLOAT_EQ(static_cast<float>(color->redComponent()), static_cast<float>(c.r));
        EXPECT_FLOAT_EQ(static_cast<float>(color->greenComponent()), static_cast<float>(c.g));
        EXPECT_FLOAT_EQ(static_cast<float>(color->blueComponent()), static_cast<float>(c.b));
        EXPECT_FLOAT_EQ(static_cast<float>(color->alphaComponent()), static_cast<float>(c.a));
    }
}

// A missing value, a number, raw data and an array give no colour, even when the data or the array
// holds usable digits. Text is judged by its number of parts: one, two or five parts give purple,
// where three or four would be read. A lone comma counts as two empty parts.
TEST(ColorString, ReaderAnswersNoColourBlackOrPurpleForTheSpecialCases) {
    EXPECT_FALSE(RGBStringAdditions::colorWithRGBAString(std::nullopt));
    EXPECT_FALSE(RGBStringAdditions::colorWithRGBAString(ns::Value(255)));
    EXPECT_FALSE(RGBStringAdditions::colorWithRGBAString(ns::Value(ns::Data{'2', '5', '5'})));
    EXPECT_FALSE(RGBStringAdditions::colorWithRGBAString(ns::Value(ns::Array{ns::Value("255, 0, 0")})));

    EXPECT_EQ(RGBStringAdditions::colorWithRGBAString(""), ColorObject::blackColor());

    for (const char* text : {"255, 0", "1, 2, 3, 4, 5", "255", ",", "no numbers here"})
        EXPECT_EQ(RGBStringAdditions::colorWithRGBAString(text), ColorObject::systemPurpleColor()) << text;
}

// The written text is on device RGB terms whatever space the colour came from, so the colour read
// back is compared with the converted original and not with the original itself.
TEST(ColorString, WriterAndReaderAreInverseToSinglePrecision) {
    const ColorObject colours[] = {
        ColorObject::deviceRGB(0.1, 0.2, 0.3, 0.41),
        ColorObject::calibratedRGB(0.294, 0.401, 0.566, 0.22),
        ColorObject::calibratedWhite(0.5, 0.75),
        ColorObject::systemBlueColor(),
        ColorObject::deviceRGB(1.0 / 3, 2.0 / 3, 1.0 / 7, 1),
    };
    for (const ColorObject& c : colours) {
        auto device = c.colorUsingColorSpace(ColorSpace::DeviceRGB);
        auto back = RGBStringAdditions::colorWithRGBAString(RGBStringAdditions::stringFromColor(c));
        // Both optionals are dereferenced below, and the conversion to device RGB can also fail.
        ASSERT_TRUE(back && device);
        EXPECT_EQ(back->colorSpace(), ColorSpace::DeviceRGB);
        // Six decimals of a number up to 255 lose nothing a float keeps.
        EXPECT_NEAR(back->redComponent(), device->redComponent(), 1e-6);
        // Rounding to six decimals moves a value by at most 0.0000005, which is about 2e-9 after
        // the division by 255. For example, 1/7 is written as 36.428571 and comes back well within
        // the tolerance.
        EXPECT_NEAR(back->greenComponent(), device->greenComponent(), 1e-6);
        EXPECT_NEAR(back->blueComponent(), device->blueComponent(), 1e-6);
        EXPECT_NEAR(back->alphaComponent(), device->alphaComponent(), 1e-6);
    }
    auto alpha = RGBStringAdditions::colorWithRGBAString("0.000000, 0.000000, 0.000000, 104.550000");
    EXPECT_FLOAT_EQ(static_cast<float>(alpha->alphaComponent()), 0.41f);
}

// Restores the process's locales however the test ends.
class GermanLocale {
public:
    GermanLocale() {
        const char* old = std::setlocale(LC_ALL, nullptr);
        // The pointer from setlocale may refer to storage that a later call overwrites, so the
        // name is copied before the locale is changed.
        saved_ = old ? old : "C";
        // A null result means the locale is not installed, and the current one then stays in
        // force.
        available_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        // The C++ library looks the name up on its own and throws when it does not know it. That
        // counts as unavailable too, so the test is skipped and does not die on the exception.
        try {
            if (available_) std::locale::global(std::locale("de_DE.UTF-8"));
        } catch (...) {
            available_ = false;
        }
    }
    ~GermanLocale() {
        std::setlocale(LC_ALL, saved_.c_str());
        std::locale::global(std::locale::classic());
    }
    bool available() const { return available_; }

private:
    std::string saved_;
    bool available_ = false;
};

TEST(ColorString, TextIsTheSameUnderAGermanLocale) {
    GermanLocale german;
    // A machine without the locale cannot show anything here, so the test is skipped instead of
    // failing.
    if (!german.available()) GTEST_SKIP() << "de_DE.UTF-8 locale not installed";
    // The locale is really in force: the C library would write a comma.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%f", 0.5);
    ASSERT_STREQ(buf, "0,500000");

    EXPECT_EQ(RGBStringAdditions::stringFromColor(ColorObject::calibratedWhite(0, 0.5)),
              "0.000000, 0.000000, 0.000000, 127.500000");
    auto c = RGBStringAdditions::colorWithRGBAString("127.500000, 0.000000, 0.000000, 127.500000");
    ASSERT_TRUE(c);
    // A reader that followed the locale would stop at the point and take 127, giving about 0.498.
    // 127.5 / 255 is exactly 0.5, so a comparison of doubles holds.
    EXPECT_DOUBLE_EQ(c->redComponent(), 0.5);
    EXPECT_DOUBLE_EQ(c->alphaComponent(), 0.5);
    EXPECT_EQ(RGBStringAdditions::cssRgbaStringFromColor(ColorObject::deviceRGB(1, 0.5, 0, 0.25)),
              "rgba(255.000000,127.500000,0.000000, 0.250000)");
}

// Parts after the third are ignored and the result is opaque, so the 10 in the first text does not
// become an alpha. Unlike the four-part reader, this one answers two parts with no colour and not
// with purple.
TEST(ColorString, ThreePartReaderNeedsThreeNumbers) {
    auto red = RGBStringAdditions::colorWithRGBString(ns::Value("255, 0, 0, 10"));
    ASSERT_TRUE(red);
    EXPECT_EQ(*red, ColorObject::deviceRGB(1, 0, 0, 1));
    EXPECT_EQ(RGBStringAdditions::colorWithRGBString(ns::Value("0, 51, 255")), ColorObject::deviceRGB(0, 0.2, 1, 1));
    EXPECT_FALSE(RGBStringAdditions::colorWithRGBString(ns::Value("255, 0")));
    EXPECT_FALSE(RGBStringAdditions::colorWithRGBString(ns::Value(3)));
    EXPECT_FALSE(RGBStringAdditions::colorWithRGBString(std::nullopt));
}

// Red, green and blue are multiplied by 255, while alpha stays on the 0-1 scale, so 0.38 is
// written as 0.380000. A pattern has no components to convert and gives zeros throughout.
TEST(ColorString, CssTextScalesAllButAlpha) {
    EXPECT_EQ(RGBStringAdditions::cssRgbaStringFromColor(ColorObject::calibratedWhite(1, 0.38)),
              "rgba(255.000000,255.000000,255.000000, 0.380000)");
    EXPECT_EQ(RGBStringAdditions::cssRgbaStringFromColor(ColorObject::pattern("p")),
              "rgba(0.000000,0.000000,0.000000, 0.000000)");
}

TEST(ColorString, LuminosityAndContrast) {
    EXPECT_DOUBLE_EQ(RGBStringAdditions::luminosity(ColorObject::whiteColor()), 1);
    EXPECT_DOUBLE_EQ(RGBStringAdditions::luminosity(ColorObject::blackColor()), 0);
    // The gamma is the single-precision 2.2.
    EXPECT_DOUBLE_EQ(RGBStringAdditions::luminosity(ColorObject::deviceRGB(0.5, 0.5, 0.5)),
                     std::pow(0.5, static_cast<double>(2.2f)) * (0.2126 + 0.7152 + 0.0722));
    EXPECT_DOUBLE_EQ(RGBStringAdditions::luminosity(ColorObject::deviceWhite(0.5)), std::pow(0.5, static_cast<double>(2.2f)));
    EXPECT_EQ(RGBStringAdditions::luminosity(ColorObject::pattern("p")), 0);

    // The constant is the float nearest 0.05 widened to double, as a plain double 0.05 would miss
    // the exact comparison. White against black gives about 1.05 / 0.05 = 21, and the order of the
    // arguments does not matter.
    const double flare = 0.05f;
    const double ratio = (1 + flare) / flare;
    EXPECT_DOUBLE_EQ(RGBStringAdditions::luminosityDifference(ColorObject::whiteColor(), ColorObject::blackColor()), ratio);
    EXPECT_DOUBLE_EQ(RGBStringAdditions::luminosityDifference(ColorObject::blackColor(), ColorObject::whiteColor()), ratio);

    struct Case {
        ColorObject background;
        bool black;
    };
    // For the grey of 0.5 the plain ratios are about 5.35 against black and 3.92 against white, so
    // the larger ratio alone would pick black; the weighting turns it to white. At 0.8 they are
    // about 13.2 and 1.6, and black wins in spite of the weighting.
    const Case cases[] = {
        {ColorObject::whiteColor(), true},
        {ColorObject::blackColor(), false},
        {ColorObject::deviceRGB(1, 1, 0), true},     // yellow
        {ColorObject::deviceRGB(0, 0, 0.5), false},  // navy
        {ColorObject::deviceWhite(0.5), false},      // mid grey favours white by the 2.7 factor
        {ColorObject::deviceWhite(0.8), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RGBStringAdditions::blackOrWhiteContrastColor(c.background),
                  c.black ? ColorObject::blackColor() : ColorObject::whiteColor())
            << RGBStringAdditions::stringFromColor(c.background);
}

// OldCGColor turns a white into four generic RGB components, while CGColorX keeps the colour's own
// model, so a device white stays grey with two components. For a pattern the first gives no colour
// and the second a colour without components.
TEST(ColorString, QuartzColours) {
    auto old = RGBStringAdditions::OldCGColor(ColorObject::calibratedWhite(0.5, 1));
    ASSERT_TRUE(old);
    EXPECT_EQ(*old, (cg::Color{cg::ColorSpace::GenericRGB, {0.5, 0.5, 0.5, 1}}));
    EXPECT_FALSE(RGBStringAdditions::OldCGColor(ColorObject::pattern("p")));

    EXPECT_EQ(RGBStringAdditions::CGColorX(ColorObject::deviceWhite(0.25, 0.5)),
              (cg::Color{cg::ColorSpace::DeviceGray, {0.25, 0.5}}));
    EXPECT_EQ(RGBStringAdditions::CGColorX(ColorObject::calibratedRGB(0.1, 0.2, 0.3, 0.4)),
              (cg::Color{cg::ColorSpace::GenericRGB, {0.1, 0.2, 0.3, 0.4}}));
    EXPECT_TRUE(RGBStringAdditions::CGColorX(ColorObject::pattern("p")).components.empty());

    // A clear colour comes back opaque.
    EXPECT_EQ(RGBStringAdditions::colorWithCGColorX({cg::ColorSpace::DeviceRGB, {1, 0, 0, 0}}),
              ColorObject::deviceRGB(1, 0, 0, 1));
    // The first four components are taken over unchanged as device RGB, and the fifth is ignored.
    EXPECT_EQ(RGBStringAdditions::colorWithCGColorX({cg::ColorSpace::GenericRGB, {0.1, 0.2, 0.3, 0.4, 0.9}}),
              ColorObject::deviceRGB(0.1, 0.2, 0.3, 0.4));
    // A grey colour has only two components to read.
    EXPECT_EQ(RGBStringAdditions::colorWithCGColorX({cg::ColorSpace::GenericGray, {0.5, 0.25}}),
              ColorObject::deviceRGB(0.5, 0.5, 0.5, 0.25));
    EXPECT_FALSE(RGBStringAdditions::colorWithCGColorX({cg::ColorSpace::Pattern, {}}));
}

} // namespace
