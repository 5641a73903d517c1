#pragma once
// The one comparison of frames the tests use: component by component within
// a tolerance, so that a failure names the component that is off and shows
// both frames.

#include "platform/foundation/Geometry.h"

#include <gtest/gtest.h>

#include <string>

namespace test {

// Frames placed through the desktop are compared to a hundredth of a point;
// pure arithmetic may ask for less.
inline constexpr double kFrameTolerance = 0.01;

inline void expectFrame(const ns::Rect& actual, const ns::Rect& expected, double eps = kFrameTolerance) {
    const std::string got = ns::stringFromRect(actual), want = ns::stringFromRect(expected);
    EXPECT_NEAR(actual.minX(), expected.minX(), eps) << "x of " << got << ", expected " << want;
    EXPECT_NEAR(actual.minY(), expected.minY(), eps) << "y of " << got << ", expected " << want;
    EXPECT_NEAR(actual.width(), expected.width(), eps) << "width of " << got << ", expected " << want;
    EXPECT_NEAR(actual.height(), expected.height(), eps) << "height of " << got << ", expected " << want;
}

} // namespace test
