/*
 * Compares the dictionary of default settings with a hand-written table, then reads it back
 * through the user defaults. expected() turns a table row into a typed value, and because values
 * compare by kind as well as by size, a right number of the wrong type fails. The two archived
 * colours are not in the table; they are unarchived and compared by component. The last tests
 * register the dictionary in a temporary home and show how user values cover the registered ones
 * and how these come back.
 */
#include "shell/QLNRegisteredDefaults.h"

#include "platform/foundation/UserDefaults.h"
#include "tests/support/SimDesktopFixture.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <locale>
#include <sstream>
#include <string>

using ns::ColorObject;
using ns::Value;

namespace {

// The registration as the table of registered defaults gives it: key, type
// and default in the table's own words. The two archived colours (data) are
// checked apart.
struct Row {
    const char* key;
    const char* type;
    const char* value;
};

// A new default needs a row here, and the count of 92 in the tests has to rise with it: 90 rows
// plus the two archived colours.
const Row kTable[] = {
    {"padding", "float", "0"},
    {"leftMaxWidth", "float", "0.5"},
    {"rightMaxWidth", "float", "0.5"},
    {"leftCornersMaxWidth", "float", "0.5"},
    {"rightCornersMaxWidth", "float", "0.5"},
    {"snapBack", "bool", "YES"},
    {"QLNCornerRoundness", "float", "35"},
    {"IsQuillane", "bool", "YES"},
    {"cornerArea", "float", "30"},
    {"previewAnimated", "bool", "YES"},
    {"previewAnimationDuration", "float", "0.26"},
    {"previewBorderWidth", "float", "7"},
    {"roundCorners", "bool", "YES"},
    {"snapTop", "bool", "YES"},
    {"snapRight", "bool", "YES"},
    {"snapLeft", "bool", "YES"},
    {"snapTopLeft", "bool", "YES"},
    {"snapTopRight", "bool", "YES"},
    {"snapBottomLeft", "bool", "YES"},
    {"snapBottomRight", "bool", "YES"},
    {"showMenubarIcon", "bool", "YES"},
    {"yellowButton", "integer", "-10"},
    {"redButton", "integer", "-10"},
    {"greenButton", "integer", "-10"},
    {"yellowButtonOther", "integer", "-10"},
    {"redButtonOther", "integer", "-10"},
    {"greenButtonOther", "integer", "-10"},
    {"QLNDelay", "float", "0.1"},
    {"QLNDelayEnabled", "bool", "NO"},
    {"QLNTitlebarDoubleclick", "integer", "-10"},
    {"max_m", "bool", "YES"},
    {"left_m", "bool", "YES"},
    {"right_m", "bool", "YES"},
    {"bottom_m", "bool", "YES"},
    {"top_m", "bool", "YES"},
    {"bottomleft_m", "bool", "YES"},
    {"bottomright_m", "bool", "YES"},
    {"topright_m", "bool", "YES"},
    {"topleft_m", "bool", "YES"},
    {"center_m", "bool", "YES"},
    {"centernext_m", "bool", "YES"},
    {"next_m", "bool", "YES"},
    {"QLNDuplicateMenubarMenu", "bool", "YES"},
    {"QLNGapAboveDock", "float", "3"},
    {"QLNTopMissionControlTreshold", "float", "2"},
    {"QLNPreventTopMissionControl", "bool", "YES"},
    {"QLNLeftHalfBlock", "bool", "YES"},
    {"QLNRightHalfBlock", "bool", "YES"},
    {"QLNWindowGrabPosY", "int", "10"},
    {"QLNWindowGrabPosX", "int", "67"},
    {"QLNDisableEnhancementCheck", "bool", "NO"},
    {"QLNSnapAreaDefaultInvisible", "bool", "NO"},
    {"QLNSnapAreaDefaultBorderWidth", "float", "2"},
    {"QLNSnapAreaDefaultCornerRadius", "float", "15"},
    {"QLNSnapAreaDefaultAnimationDuration", "float", "0.3"},
    {"QLNSnapAreaDefaultPictoDistanceFromLeft", "float", "0.1"},
    {"QLNSnapAreaDefaultPictoDistanceFromBottom", "float", "0.1"},
    {"QLNSnapAreaDefaultPictoSize", "float", "0.7"},
    {"QLNSnapAreaDefaultBorderColor", "text", "0.000000, 0.000000, 0.000000, 255.000000"},
    {"QLNSnapAreaDefaultShowPictogram", "bool", "NO"},
    {"QLNSnapAreaDefaultDashedBorder", "bool", "NO"},
    {"QLNSnapAreaDefaultHighlightColor", "colour", "0.294 0.401 0.566 0.22"},
    {"QLNSnapAreaDefaultBackgroundColor", "colour", "0.444 0.743 0.863 0.41"},
    {"QLNDisableSnapAreas", "bool", "NO"},
    {"QLNDontShowSnapAreasWhileModMoving", "integer", "0"},
    {"leftwithout_m", "bool", "YES"},
    {"rightwithout_m", "bool", "YES"},
    {"maxnext_m", "bool", "YES"},
    {"leftthird_m", "bool", "YES"},
    {"rightthird_m", "bool", "YES"},
    {"middlethird_m", "bool", "YES"},
    {"oldsize_m", "bool", "YES"},
    {"cycle_lrm", "bool", "YES"},
    {"lefttwothird_m", "bool", "YES"},
    {"righttwothird_m", "bool", "YES"},
    {"float_on_top_m", "bool", "YES"},
    {"MVLStageManagerLeaveGap", "bool", "YES"},
    {"MVLStageManagerLeftGapAbsolute", "bool", "NO"},
    {"MVLStageManagerLeaveGapEvenIfHiding", "bool", "NO"},
    {"MVLStageManagerLeftGap", "int", "0"},
    {"MVLStageManagerLeftGapPercentage", "double", "0.1"},
    {"MVLStageManagerIncrease", "bool", "YES"},
    {"MVLStageManagerSnappingIncreaseAbsolute", "bool", "NO"},
    {"MVLStageManagerLeftSnappingAreaIncrease", "int", "0"},
    {"MVLStageManagerLeftSnappingAreaIncreasePercentage", "double", "0.125"},
    {"MVLStageManagerIncreaseEvenIfHiding", "bool", "YES"},
    {"MVLStageManagerHighlightGap", "bool", "YES"},
    {"MVLStageManagerSnapOnlyAtEdge", "bool", "YES"},
    {"doubleclickTitlebarRestore", "bool", "YES"},
    {"minSizeDict", "dictionary", "com.apple.appstore {1000, 471}"},
};

// Reads the whole text as one number of type T. Text left over, as in "0.5x", or a number out of
// T's range records a failure. The parser takes no account of the locale, so the point is the
// decimal sign everywhere.
template <class T>
T number(std::string_view text) {
    // A failed parse leaves this zero untouched, and it is what the caller then gets, next to the
    // recorded failure.
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    EXPECT_TRUE(ec == std::errc() && end == text.data() + text.size()) << text;
    return v;
}

// A colour string: each component times 255 with six decimals.
std::string colourString(std::string_view components) {
    std::istringstream in{std::string(components)};
    // Keeps the point as the decimal sign whatever the global locale is; otherwise reading could
    // stop inside the first component.
    in.imbue(std::locale::classic());
    std::string out;
    double c = 0;
    char buf[32];
    while (in >> c) {
        // The separator goes in front of a component, and the first one gets none because the
        // output is still empty.
        std::snprintf(buf, sizeof buf, "%s%.6f", out.empty() ? "" : ", ", c * 255);
        out += buf;
    }
    return out;
}

// The value a row stands for, typed as the table's type column says: a
// float holds a single-precision number, an int a 32-bit one.
Value expected(const Row& r) {
    const std::string_view type = r.type, text = r.value;
    if (type == "bool") return Value(text == "YES");
    // Parsed straight to single precision, so "0.26" gives the same number as the literal 0.26f. A
    // value parsed as a double would be of another kind and would not compare equal.
    if (type == "float") return Value(number<float>(text));
    if (type == "double") return Value(number<double>(text));
    if (type == "integer") return Value(number<std::int64_t>(text));
    // Parsed within the 32-bit range and then widened, so "int" and "integer" rows give values of
    // the same kind. They differ in the range that the table text may have.
    if (type == "int") return Value(static_cast<std::int64_t>(number<std::int32_t>(text)));
    if (type == "text") return Value(std::string(text));
    if (type == "colour") return Value(colourString(text));
    if (type == "dictionary") {
        // Split at the first space, since the size has a space of its own: "com.apple.appstore
        // {1000, 471}" gives the key com.apple.appstore and the string "{1000, 471}".
        const auto space = text.find(' ');
        return Value(ns::Dictionary{{std::string(text.substr(0, space)), Value(std::string(text.substr(space + 1)))}});
    }
    // Reached by a type word that is not handled above, such as a misspelt one in a new row. The
    // failure names it and the comparison goes on with an empty value.
    ADD_FAILURE() << "no type " << type;
    return Value();
}

TEST(RegisteredDefaults, HoldsEveryKeyWithItsTypeAndValue) {
    const ns::Dictionary d = QLNRegisteredDefaults::dictionary();
    EXPECT_EQ(std::size(kTable) + 2, 92u);
    // The loop below finds keys that are absent from the dictionary; this count finds keys that
    // the table does not know.
    EXPECT_EQ(d.size(), 92u);
    for (const auto& row : kTable) {
        auto it = d.find(row.key);
        // Has to stop the test, because the next check dereferences the iterator.
        ASSERT_NE(it, d.end()) << row.key;
        // Value equality is exact in kind: a float never equals a double.
        EXPECT_EQ(it->second, expected(row)) << row.key << " is " << ns::typeName(it->second.type()) << " "
                                             << it->second.stringValue().value_or("?");
    }
}

TEST(RegisteredDefaults, PreviewColoursAreArchivedColourObjects) {
    // Must stay alive through the test, as the data pointers below point into its values.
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
    // The expected components are single-precision numbers widened to double. A plain 0.466 is a
    // slightly different double, and the comparison is exact.
    EXPECT_EQ(blue->redComponent(), static_cast<double>(0.466f));
    EXPECT_EQ(blue->greenComponent(), static_cast<double>(0.562f));
    EXPECT_EQ(blue->blueComponent(), static_cast<double>(0.728f));
    EXPECT_EQ(blue->alphaComponent(), static_cast<double>(0.38f));

    // The start-up may make the archives itself; they are taken as given.
    const ns::Data a{1, 2, 3}, b{4, 5};
    const ns::Dictionary given = QLNRegisteredDefaults::dictionaryWithArchivedColors(a, b);
    EXPECT_EQ(given.at("previewWindowBorderColor"), Value(a));
    EXPECT_EQ(given.at("previewWindowBackgroundColor"), Value(b));
    // The given archives stand in the place of the two made by dictionary(), so the total is
    // unchanged.
    EXPECT_EQ(given.size(), 92u);
}

class RegisteredDefaultsReading : public test::SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        // The tests below rely on this registration; it comes after the base set-up and before a
        // test reads its first key.
        defaults().registerDefaults(QLNRegisteredDefaults::dictionary());
    }
    ns::UserDefaults& defaults() { return ns::UserDefaults::standard(); }
    // A member, so it is constructed before SetUp runs and the defaults are first used here with
    // the temporary home in place.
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
    // Registered as a double, and 0.125 is a power of two, so it is exact in either precision.
    EXPECT_EQ(defaults().doubleForKey("MVLStageManagerLeftSnappingAreaIncreasePercentage"), 0.125);
    // Nothing of the registration reaches the file.
    EXPECT_FALSE(std::filesystem::exists(defaults().pathForDomain(ns::UserDefaults::applicationDomain())));
}

TEST_F(RegisteredDefaultsReading, UserValuesWinAndRemovingThemBringsTheRegistrationBack) {
    defaults().setBool_forKey(false, "showMenubarIcon");
    EXPECT_FALSE(defaults().boolForKey("showMenubarIcon"));
    // Removes the user's value and leaves the registered one, which shows through again instead of
    // the NO of an unknown key.
    defaults().removeObjectForKey("showMenubarIcon");
    EXPECT_TRUE(defaults().boolForKey("showMenubarIcon"));

    auto minSizes = defaults().dictionaryForKey("minSizeDict");
    ASSERT_TRUE(minSizes);
    EXPECT_EQ(minSizes->size(), 1u);
    // A user-written dictionary replaces the registered one whole.
    defaults().setObject_forKey(Value(ns::Dictionary{{"com.example.Editor", Value("{640, 480}")}}), "minSizeDict");
    minSizes = defaults().dictionaryForKey("minSizeDict");
    ASSERT_TRUE(minSizes);
    // A merge of the two dictionaries would give two entries here, the registered one and the
    // user's.
    EXPECT_EQ(minSizes->size(), 1u);
    EXPECT_EQ(minSizes->count("com.apple.appstore"), 0u);
}

} // namespace
