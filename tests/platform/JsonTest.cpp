/*
 * Checks the way from Value trees to JSON text and back. Both directions return a result that
 * tests false on failure and then carries a message in its error member, so bad input is expected
 * to give an explanation and not an exception. The top level has to be an array or a dictionary,
 * unless the reader is told to allow fragments.
 */
#include "platform/foundation/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ns;

namespace {

TEST(Json, LayoutDescriptionsRoundTripThroughText) {
    // The shape of a saved window layout: an array of string dictionaries.
    Value layout(Array{
        Value(Dictionary{{"size", Value("{800, 600}")}, {"position", Value("{0, 25}")}, {"windowName", Value("Ünïcode “quotes”")}}),
        Value(Dictionary{{"role", Value("AXWindow")}, {"document", Value("file:///tmp/a%20b.txt")}}),
    });
    auto text = JSONSerialization::dataWithJSONObject(layout);
    ASSERT_TRUE(text) << text.error;
    auto back = JSONSerialization::JSONObjectWithData(*text);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back, layout);
}

TEST(Json, NumbersMapAsThePlatformMapsThem) {
    // Widened to a double first, 0.26f would be written as 0.25999999 and more digits. The largest
    // 64-bit integer shows that integers do not pass through a double, which would round it up by
    // one.
    Value v(Dictionary{{"b", Value(true)}, {"i", Value(-3)}, {"f", Value(0.26f)}, {"d", Value(0.1)},
                       {"max", Value(std::numeric_limits<std::int64_t>::max())}});
    // Keys come out in sorted order, not in the order given above, which lets the whole text be
    // compared.
    auto text = JSONSerialization::dataWithJSONObject(v);
    ASSERT_TRUE(text) << text.error;
    // A float is written as the number it holds to its own precision.
    EXPECT_EQ(*text, R"({"b":true,"d":0.1,"f":0.26,"i":-3,"max":9223372036854775807})");
    auto back = JSONSerialization::JSONObjectWithData(*text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back->find("f"), Value(0.26)); // JSON keeps no precision: it reads back as a double
    EXPECT_EQ(*back->find("i"), Value(-3));
    EXPECT_EQ(*back->find("b"), Value(true));

    // The first number is 2^64 - 1, too large for a signed 64-bit integer. It becomes a double
    // instead of wrapping or failing.
    auto huge = JSONSerialization::JSONObjectWithData("[18446744073709551615, 2.5e3]");
    ASSERT_TRUE(huge) << huge.error;
    EXPECT_TRUE(huge->asArray()->at(0).isDouble());
    EXPECT_EQ(huge->asArray()->at(1), Value(2500.0));
}

TEST(Json, WhatJSONCannotHoldIsAnError) {
    // All but the last sit inside an array, so that the element itself is the cause of the error
    // and not the rule about the top level.
    const Value cases[] = {
        Value(Array{Value(Data{1})}),
        Value(Array{Value(Date{0})}),
        Value(Array{Value(std::nan(""))}),
        Value(Array{Value(std::numeric_limits<float>::infinity())}),
        Value(Array{Value(std::string("\xff\xfe"))}), // not UTF-8
        Value("a bare string at the top"),
    };
    for (const auto& v : cases) {
        auto text = JSONSerialization::dataWithJSONObject(v);
        EXPECT_FALSE(text);
        EXPECT_FALSE(text.error.empty());
    }
    EXPECT_FALSE(JSONSerialization::isValidJSONObject(Value(3)));
    EXPECT_TRUE(JSONSerialization::isValidJSONObject(Value(Array{})));
}

TEST(Json, BadTextIsReportedNotThrown) {
    // Some of these are proper JSON and still refused: a bare string because fragments are off,
    // and null at any depth.
    const char* cases[] = {"", "{", "[1,]", "{\"a\" 1}", "nul", "[1] trailing", "\"fragment\"", "[null]",
                           "{\"a\":{\"b\":[1, null]}}", "\xff"};
    for (const char* text : cases) {
        auto v = JSONSerialization::JSONObjectWithData(text);
        EXPECT_FALSE(v) << text;
        EXPECT_FALSE(v.error.empty()) << text;
    }
    auto nested = JSONSerialization::JSONObjectWithData("{\"a\":{\"b\":[1, null]}}");
    // The message gives the path to the bad value: the root, key a, key b, then index 1 counted
    // from zero.
    EXPECT_NE(nested.error.find("$.a.b[1]"), std::string::npos) << nested.error;

    JSONReadingOptions fragments;
    fragments.allowFragments = true;
    EXPECT_EQ(*JSONSerialization::JSONObjectWithData("\"fragment\"", fragments), Value("fragment"));
}

TEST(Json, DeepNestingIsRefused) {
    // The brackets balance, so depth is the only thing wrong. A parser that recursed without a
    // limit could run out of stack here.
    std::string deep(20000, '[');
    deep += std::string(20000, ']');
    auto v = JSONSerialization::JSONObjectWithData(deep);
    EXPECT_FALSE(v);
    EXPECT_NE(v.error.find("nested"), std::string::npos) << v.error;
}

} // namespace
