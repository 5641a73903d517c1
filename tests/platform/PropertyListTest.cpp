/*
 * Checks property list values on three points: what each kind answers when it is read as another
 * kind, when two values count as equal, and whether text written by xmlFromValue comes back
 * through valueFromXML without loss. roundTrip joins writer and reader for the lossless test,
 * while the other XML tests hand the reader fixed text or inspect the writer's text directly. A
 * failed parse is a result that tests false and carries an error text, so a result is checked
 * before it is dereferenced. The tests share no state but the process locale, which one of them
 * changes and puts back.
 */
#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

using namespace ns;

namespace {

// A failed parse is recorded but does not stop the test. The caller gets a default Value to
// compare, so the parser's own message stands in the output ahead of the mismatch it causes.
Value roundTrip(const Value& v) {
    auto parsed = valueFromXML(xmlFromValue(v));
    EXPECT_TRUE(parsed) << parsed.error;
    return parsed ? *parsed : Value();
}

// One value with the answers expected from its five reads. An s without a value means the kind has
// no text form, which differs from the empty text an empty string gives.
struct CoercionCase {
    const char* what;
    Value value;
    bool b;
    std::int64_t i;
    double d;
    float f;
    std::optional<std::string> s;
};

TEST(PropertyList, CoercingReadsAnswerAsThePlatform) {
    // Beyond both the 64-bit integer range and the float range (about 3.4e38), so one value shows
    // the integer read clamping and the float read going to infinity.
    const double big = 1e300;
    // The columns are not derived from one another. "0.5" is true although its integer is 0, "YES"
    // is true although its number is 0, and " 42.5abc" skips the space and stops at the a. The
    // largest unsigned value, 2^64 - 1, reads as a double of 2^63: the clamped integer widened,
    // not the unsigned value itself.
    const CoercionCase cases[] = {
        {"YES", Value(true), true, 1, 1, 1, "1"},
        {"NO", Value(false), false, 0, 0, 0, "0"},
        {"integer", Value(-7), true, -7, -7, -7, "-7"},
        {"zero", Value(0), false, 0, 0, 0, "0"},
        {"unsigned beyond the range clamps", Value(std::numeric_limits<std::uint64_t>::max()), true,
         std::numeric_limits<std::int64_t>::max(), 9223372036854775808.0, 9223372036854775808.0f,
         "9223372036854775807"},
        {"float keeps its precision", Value(0.26f), true, 0, 0.25999999046325684, 0.26f, "0.26"},
        {"double", Value(0.26), true, 0, 0.26, 0.26f, "0.26"},
        {"reals truncate toward zero", Value(-2.9), true, -2, -2.9, -2.9f, "-2.9"},
        {"huge doubles clamp and widen to infinity", Value(big), true, std::numeric_limits<std::int64_t>::max(),
         big, std::numeric_limits<float>::infinity(), "1e+300"},
        {"NaN reads as integer 0", Value(std::nan("")), true, 0, std::nan(""), std::nanf(""), "nan"},
        {"YES text", Value("YES"), true, 0, 0, 0, "YES"},
        {"true text", Value("true"), true, 0, 0, 0, "true"},
        {"yes, any case, after spaces", Value("  yep"), true, 0, 0, 0, "  yep"},
        {"NO text", Value("NO"), false, 0, 0, 0, "NO"},
        {"number text", Value(" 42.5abc"), true, 42, 42.5, 42.5f, " 42.5abc"},
        {"signed zero text", Value("-0"), false, 0, 0, 0, "-0"},
        {"fraction text", Value("0.5"), true, 0, 0.5, 0.5f, "0.5"},
        {"leading zeros", Value("007"), true, 7, 7, 7, "007"},
        {"overflowing integer text clamps", Value("99999999999999999999"), true,
         std::numeric_limits<std::int64_t>::max(), 1e20, 1e20f, "99999999999999999999"},
        {"most negative integer text", Value("-9223372036854775808"), true,
         std::numeric_limits<std::int64_t>::min(), -9223372036854775808.0, -9223372036854775808.0f,
         "-9223372036854775808"},
        {"inf is not number text", Value("inf"), false, 0, 0, 0, "inf"},
        {"empty text", Value(""), false, 0, 0, 0, ""},
        {"data", Value(Data{1, 2}), false, 0, 0, 0, std::nullopt},
        {"date", Value(Date{5}), false, 0, 0, 0, std::nullopt},
        {"array", Value(Array{Value(1)}), false, 0, 0, 0, std::nullopt},
        {"dictionary", Value(Dictionary{{"a", Value(1)}}), false, 0, 0, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.value.boolValue(), c.b);
        EXPECT_EQ(c.value.integerValue(), c.i);
        // NaN is unequal to itself, so EXPECT_EQ would fail even on the right answer.
        if (std::isnan(c.d)) {
            EXPECT_TRUE(std::isnan(c.value.doubleValue()));
            EXPECT_TRUE(std::isnan(c.value.floatValue()));
        } else {
            // Compared without tolerance, because 0.26f has to read as 0.25999999046325684 and not
            // be tidied to 0.26.
            EXPECT_EQ(c.value.doubleValue(), c.d);
            EXPECT_EQ(c.value.floatValue(), c.f);
        }
        EXPECT_EQ(c.value.stringValue(), c.s);
    }
}

TEST(PropertyList, EqualityIsExactInKindAndValue) {
    // 0.5 is exact in both widths, so the two values differ in kind alone.
    EXPECT_NE(Value(0.5f), Value(0.5));
    EXPECT_NE(Value(1), Value(true));
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value("1"), Value(1));
    EXPECT_EQ(Value("a"), Value(std::string("a")));
    EXPECT_EQ(Value(Array{Value(1), Value("x")}), Value(Array{Value(1), Value("x")}));
    EXPECT_NE(Value(Dictionary{{"a", Value(1)}}), Value(Dictionary{{"a", Value(2)}}));
    // A string literal must not turn into a boolean.
    EXPECT_TRUE(Value("text").isString());
}

TEST(PropertyList, EveryKindSurvivesTheXMLText) {
    Dictionary inner{{"empty array", Value(Array{})}, {"empty dict", Value(Dictionary{})}};
    // Each entry is something text could lose: integer limits, the smallest float, spaces a reader
    // might trim, characters that need escaping, and control characters that XML normalizes or
    // forbids. The explicit length 9 carries the string past the NUL before c and takes in the
    // literal's own closing NUL as well.
    Dictionary d{
        {"yes", Value(true)},
        {"no", Value(false)},
        {"max", Value(std::numeric_limits<std::int64_t>::max())},
        {"min", Value(std::numeric_limits<std::int64_t>::min())},
        {"float", Value(0.1f)},
        {"tiny float", Value(std::numeric_limits<float>::denorm_min())},
        {"double", Value(0.1)},
        {"third", Value(1.0 / 3)},
        {"huge", Value(1.7976931348623157e308)},
        {"infinity", Value(-std::numeric_limits<double>::infinity())},
        {"empty string", Value("")},
        {"spaces only", Value("   ")},
        {"padded", Value("  both ends \n")},
        {"markup", Value("<a href=\"x\">&amp;</a> ]]>")},
        {"unicode", Value("Größe – 大小 😀")},
        {"control characters", Value(std::string("a\r\nb\x01\x1f\0c", 9))},
        {"empty data", Value(Data{})},
        {"data", Value(Data{0, 255, 10, 13, 60})},
        {"date", Value(Date{819277200.125})},
        {"negative date", Value(Date{-1e9})},
        {"array", Value(Array{Value(1), Value("two"), Value(Array{Value(3.5f)})})},
        {"nested", Value(inner)},
        {"", Value("empty key")},
        {"key\rwith\x02odd characters", Value(1)},
    };
    Value v(d);
    Value back = roundTrip(v);
    // Compares the whole tree at once. As equality is exact in kind, an integer that came back as
    // a real would fail here too.
    EXPECT_EQ(back, v);
    // The float came back as a float, not as its widened double.
    ASSERT_NE(back.find("float"), nullptr);
    EXPECT_TRUE(back.find("float")->isFloat());
    EXPECT_TRUE(back.find("double")->isDouble());
}

TEST(PropertyList, RealsAreWrittenWithShortestDecimalsWhateverTheLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied at once, since the next setlocale call may overwrite the text that the pointer refers
    // to.
    std::string saved = old ? old : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // stays "C" where the locale is missing
    // The second number is exactly what 0.26f becomes as a double. The two are numerically equal,
    // yet the float needs two decimals and the double needs seventeen to be read back unchanged.
    std::string text = xmlFromValue(Value(Array{Value(0.26f), Value(0.25999999046325684), Value(1.5)}));
    auto back = valueFromXML(text);
    // Restored before the checks: a failing ASSERT leaves the test at once and would hand the
    // changed locale to the tests that follow.
    std::setlocale(LC_ALL, saved.c_str());

    // The attribute is what tells the reader to make a float again, as the last two checks rely
    // on.
    EXPECT_NE(text.find("<real precision=\"single\">0.26</real>"), std::string::npos) << text;
    EXPECT_NE(text.find("<real>0.25999999046325684</real>"), std::string::npos) << text;
    EXPECT_NE(text.find("<real>1.5</real>"), std::string::npos) << text;
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back->asArray()->at(0), Value(0.26f));
    EXPECT_EQ(back->asArray()->at(0).doubleValue(), 0.25999999046325684);
}

TEST(PropertyList, ReadsHandWrittenText) {
    // Layout a person might type: a comment, blanks between elements, a plus sign and spaces
    // around a number, and base64 split over lines. AAEC holds the bytes 0, 1, 2 and Aw== the byte
    // 3; the line break between them is skipped.
    auto v = valueFromXML(R"(<?xml version="1.0"?>
<!-- written by hand -->
<plist version="1.0">
  <dict>
    <key>n</key> <integer> +12 </integer>
    <key>r</key> <real>2.5</real>
    <key>list</key>
    <array>
    </array>
    <key>d</key> <data>
      AAEC
      Aw==
    </data>
    <key>n</key> <integer>13</integer>
  </dict>
</plist>)");
    ASSERT_TRUE(v) << v.error;
    EXPECT_EQ(*v, Value(Dictionary{{"n", Value(13)}, // a repeated key keeps the last value
                                   {"r", Value(2.5)},
                                   {"list", Value(Array{})},
                                   {"d", Value(Data{0, 1, 2, 3})}}));
}

TEST(PropertyList, BadTextIsAnErrorNeverACrash) {
    // The reader is stricter than the coercing reads. "12x" and 9223372036854775808, one above the
    // largest integer, are errors here, while integerValue on a string takes leading digits and
    // clamps. AAE fails because base64 comes in groups of four characters.
    const char* cases[] = {
        "",
        "garbage",
        "<plist version=\"1.0\"><dict><key>a</key><integer>1</integer>",  // truncated
        "<dict><key>a</key><true/></dict>",                                 // no plist element
        "<plist></plist>",
        "<plist><true/><false/></plist>",
        "<plist>text<true/></plist>",
        "<plist><integer>12x</integer></plist>",
        "<plist><integer></integer></plist>",
        "<plist><integer>9223372036854775808</integer></plist>",
        "<plist><real>1.5.5</real></plist>",
        "<plist><real precision=\"half\">1</real></plist>",
        "<plist><date>yesterday</date></plist>",
        "<plist><data>***</data></plist>",
        "<plist><data>AAE</data></plist>",
        "<plist><string encoding=\"rot13\">nop</string></plist>",
        "<plist><string>a<b/>c</string></plist>",
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><true/></dict></plist>",
        "<plist><array>loose text</array></plist>",
        "<plist><object/></plist>",
        "<plist><true>yes</true></plist>",
    };
    for (const char* text : cases) {
        auto v = valueFromXML(text);
        EXPECT_FALSE(v) << text;
        EXPECT_FALSE(v.error.empty()) << text;
    }
}

TEST(PropertyList, LimitsBoundDepthAndSize) {
    std::string deep = "<plist>";
    for (int i = 0; i < 20000; ++i) deep += "<array>";
    for (int i = 0; i < 20000; ++i) deep += "</array>";
    deep += "</plist>";
    auto v = valueFromXML(deep);
    EXPECT_FALSE(v);
    // Ties the refusal to depth; a size error would also make the result false.
    EXPECT_NE(v.error.find("nested"), std::string::npos) << v.error;

    // 45 characters with two arrays inside each other; the plist element does not count as a
    // level. A depth limit of 2 therefore passes and 1 fails, and the last call has depth to spare
    // but allows only 10 characters.
    std::string ok = "<plist><array><array></array></array></plist>";
    EXPECT_TRUE(valueFromXML(ok, PlistLimits{1024, 2}));
    EXPECT_FALSE(valueFromXML(ok, PlistLimits{1024, 1}));
    EXPECT_FALSE(valueFromXML(ok, PlistLimits{10, 256}));

    // The depth is counted before the text is read, without being fooled by
    // markup that is not an element.
    std::string many;
    for (int i = 0; i < 300; ++i) many += "<array>";
    // The real nesting is an array with plain elements inside, two levels at most. Counting the
    // 600 array tags in the comment and the CDATA section, or missing that true and false close
    // themselves, would exceed the limit of 2.
    const std::string tricky = "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY x \"y\">]><plist version=\"1.0\"><!-- " +
                               many + " --><array><string><![CDATA[" + many +
                               "]]></string><true /><false/></array></plist>";
    // The size limit of 1048576 is far above this text, so only the depth count could refuse it.
    // The second parse runs just on failure, to fetch the message.
    EXPECT_TRUE(valueFromXML(tricky, PlistLimits{1u << 20, 2})) << valueFromXML(tricky, PlistLimits{1u << 20, 2}).error;
}

} // namespace
