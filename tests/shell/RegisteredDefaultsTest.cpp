#include "shell/QLNRegisteredDefaults.h"

#include "platform/foundation/UserDefaults.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using ns::ColorObject;
using ns::Value;

namespace {

struct Expected {
    const char* key;
    Value value;
};

Value i64(std::int64_t v) { return Value(v); }

// Every key of the registration with its value, typed as the platform keeps
// it: floats single precision, doubles double, integers and ints integers.
// The two archived colours are checked apart.
const Expected kTable[] = {
    {"padding", 0.0f},
    {"leftMaxWidth", 0.5f},
    {"rightMaxWidth", 0.5f},
    {"leftCornersMaxWidth", 0.5f},
    {"rightCornersMaxWidth", 0.5f},
    {"snapBack", true},
    {"QLNCornerRoundness", 35.0f},
    {"IsQuillane", true},
    {"cornerArea", 30.0f},
    {"previewAnimated", true},
    {"previewAnimationDuration", 0.26f},
    {"previewBorderWidth", 7.0f},
    {"roundCorners", true},
    {"snapTop", true},
    {"snapRight", true},
    {"snapLeft", true},
    {"snapTopLeft", true},
    {"snapTopRight", true},
    {"snapBottomLeft", true},
    {"snapBottomRight", true},
    {"showMenubarIcon", true},
    {"yellowButton", i64(-10)},
    {"redButton", i64(-10)},
    {"greenButton", i64(-10)},
    {"yellowButtonOther", i64(-10)},
    {"redButtonOther", i64(-10)},
    {"greenButtonOther", i64(-10)},
    {"QLNDelay", 0.1f},
    {"QLNDelayEnabled", false},
    {"QLNTitlebarDoubleclick", i64(-10)},
    {"max_m", true},
    {"left_m", true},
    {"right_m", true},
    {"bottom_m", true},
    {"top_m", true},
    {"bottomleft_m", true},
    {"bottomright_m", true},
    {"topright_m", true},
    {"topleft_m", true},
    {"center_m", true},
    {"centernext_m", true},
    {"next_m", true},
    {"QLNDuplicateMenubarMenu", true},
    {"QLNGapAboveDock", 3.0f},
    {"QLNTopMissionControlTreshold", 2.0f},
    {"QLNPreventTopMissionControl", true},
    {"QLNLeftHalfBlock", true},
    {"QLNRightHalfBlock", true},
    {"QLNWindowGrabPosY", i64(10)},
    {"QLNWindowGrabPosX", i64(67)},
    {"QLNDisableEnhancementCheck", false},
    {"QLNSnapAreaDefaultInvisible", false},
    {"QLNSnapAreaDefaultBorderWidth", 2.0f},
    {"QLNSnapAreaDefaultCornerRadius", 15.0f},
    {"QLNSnapAreaDefaultAnimationDuration", 0.3f},
    {"QLNSnapAreaDefaultPictoDistanceFromLeft", 0.1f},
    {"QLNSnapAreaDefaultPictoDistanceFromBottom", 0.1f},
    {"QLNSnapAreaDefaultPictoSize", 0.7f},
    {"QLNSnapAreaDefaultBorderColor", "0.000000, 0.000000, 0.000000, 255.000000"},
    {"QLNSnapAreaDefaultShowPictogram", false},
    {"QLNSnapAreaDefaultDashedBorder", false},
    {"QLNSnapAreaDefaultHighlightColor", "74.970000, 102.255000, 144.330000, 56.100000"},
    {"QLNSnapAreaDefaultBackgroundColor", "113.220000, 189.465000, 220.065000, 104.550000"},
    {"QLNDisableSnapAreas", false},
    {"QLNDontShowSnapAreasWhileModMoving", i64(0)},
    {"leftwithout_m", true},
    {"rightwithout_m", true},
    {"maxnext_m", true},
    {"leftthird_m", true},
    {"rightthird_m", true},
    {"middlethird_m", true},
    {"oldsize_m", true},
    {"cycle_lrm", true},
    {"lefttwothird_m", true},
    {"righttwothird_m", true},
    {"float_on_top_m", true},
    {"MVLStageManagerLeaveGap", true},
    {"MVLStageManagerLeftGapAbsolute", false},
    {"MVLStageManagerLeaveGapEvenIfHiding", false},
    {"MVLStageManagerLeftGap", i64(0)},
    {"MVLStageManagerLeftGapPercentage", 0.1},
    {"MVLStageManagerIncrease", true},
    {"MVLStageManagerSnappingIncreaseAbsolute", false},
    {"MVLStageManagerLeftSnappingAreaIncrease", i64(0)},
    {"MVLStageManagerLeftSnappingAreaIncreasePercentage", 0.125},
    {"MVLStageManagerIncreaseEvenIfHiding", true},
    {"MVLStageManagerHighlightGap", true},
    {"MVLStageManagerSnapOnlyAtEdge", true},
    {"doubleclickTitlebarRestore", true},
    {"minSizeDict", ns::Dictionary{{"com.apple.appstore", Value("{1000, 471}")}}},
};

TEST(RegisteredDefaults, HoldsEveryKeyWithItsTypeAndValue) {
    const ns::Dictionary d = QLNRegisteredDefaults::dictionary();
    EXPECT_EQ(std::size(kTable) + 2, 92u);
    EXPECT_EQ(d.size(), 92u);
    for (const auto& e : kTable) {
        auto it = d.find(e.key);
        ASSERT_NE(it, d.end()) << e.key;
        // Value equality is exact in kind: a float never equals a double.
        EXPECT_EQ(it->second, e.value) << e.key << " is " << ns::typeName(it->second.type()) << " "
                                       << it->second.stringValue().value_or("?");
    }
}

TEST(RegisteredDefaults, PreviewColoursAreArchivedColourObjects) {
    const ns::Dictionary d = QLNRegisteredDefaults::dictionary();
    const ns::Data* border = d.at("previewWindowBorderColor").asData();
    const ns::Data* fill = d.at("previewWindowBackgroundColor").asData();
    ASSERT_TRUE(border && fill);

    auto white = ColorObject::unarchivedColor(*border);
    ASSERT_TRUE(white);
    EXPECT_EQ(*white, ColorObject::whiteColor());

    auto blue = ColorObject::unarchivedColor(*fill);
    ASSERT_TRUE(blue);
    EXPECT_EQ(blue->colorSpace(), ns::ColorSpace::CalibratedRGB);
    EXPECT_EQ(blue->redComponent(), static_cast<double>(0.466f));
    EXPECT_EQ(blue->greenComponent(), static_cast<double>(0.562f));
    EXPECT_EQ(blue->blueComponent(), static_cast<double>(0.728f));
    EXPECT_EQ(blue->alphaComponent(), static_cast<double>(0.38f));

    // The start-up may make the archives itself; they are taken as given.
    const ns::Data a{1, 2, 3}, b{4, 5};
    const ns::Dictionary given = QLNRegisteredDefaults::dictionaryWithArchivedColors(a, b);
    EXPECT_EQ(given.at("previewWindowBorderColor"), Value(a));
    EXPECT_EQ(given.at("previewWindowBackgroundColor"), Value(b));
    EXPECT_EQ(given.size(), 92u);
}

class RegisteredDefaultsReading : public ::testing::Test {
protected:
    void SetUp() override { defaults().registerDefaults(QLNRegisteredDefaults::dictionary()); }
    ns::UserDefaults& defaults() { return ns::UserDefaults::standard(); }
    test::TemporaryHome home;
};

TEST_F(RegisteredDefaultsReading, AFreshDomainReadsTheRegistration) {
    EXPECT_TRUE(defaults().boolForKey("snapBack"));
    EXPECT_EQ(defaults().floatForKey("cornerArea"), 30.0f);
    EXPECT_EQ(defaults().integerForKey("QLNTitlebarDoubleclick"), -10);
    // Unregistered keys read as NO, 0 or nil.
    EXPECT_FALSE(defaults().boolForKey("2001_m"));
    EXPECT_EQ(defaults().integerForKey("recognitionArea"), 0);
    EXPECT_FALSE(defaults().objectForKey("registeredHotkeys"));
    EXPECT_FALSE(defaults().boolForKey("QLNDontShowNews"));
    // A float read as a double shows its single precision.
    EXPECT_EQ(defaults().doubleForKey("previewAnimationDuration"), 0.25999999046325684);
    EXPECT_EQ(defaults().floatForKey("previewAnimationDuration"), 0.26f);
    EXPECT_EQ(defaults().doubleForKey("MVLStageManagerLeftSnappingAreaIncreasePercentage"), 0.125);
    // Nothing of the registration reaches the file.
    EXPECT_FALSE(std::filesystem::exists(defaults().pathForDomain(ns::UserDefaults::applicationDomain())));
}

TEST_F(RegisteredDefaultsReading, UserValuesWinAndRemovingThemBringsTheRegistrationBack) {
    defaults().setBool_forKey(false, "showMenubarIcon");
    EXPECT_FALSE(defaults().boolForKey("showMenubarIcon"));
    defaults().removeObjectForKey("showMenubarIcon");
    EXPECT_TRUE(defaults().boolForKey("showMenubarIcon"));

    auto minSizes = defaults().dictionaryForKey("minSizeDict");
    ASSERT_TRUE(minSizes);
    EXPECT_EQ(minSizes->size(), 1u);
    // A user-written dictionary replaces the registered one whole.
    defaults().setObject_forKey(Value(ns::Dictionary{{"com.example.Editor", Value("{640, 480}")}}), "minSizeDict");
    minSizes = defaults().dictionaryForKey("minSizeDict");
    ASSERT_TRUE(minSizes);
    EXPECT_EQ(minSizes->size(), 1u);
    EXPECT_EQ(minSizes->count("com.apple.appstore"), 0u);
}

} // namespace
