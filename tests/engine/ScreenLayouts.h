#pragma once
// Screens as the platform would report them, built from the parts a person
// sees: a frame, a menu bar, a Dock on one side.

#include "engine/ScreenGeometry.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace testscreens {

enum class Dock { None, Bottom, Left, Right };

// A Dock of 4 points is an auto-hidden one.
inline engine::ScreenValue screen(ns::Rect frame, double menuBar = 0, Dock dock = Dock::None,
                                  double dockSize = 0, double notch = 0) {
    ns::Rect vf = frame;
    vf.size.height -= menuBar;
    switch (dock) {
    case Dock::Bottom:
        vf.origin.y += dockSize;
        vf.size.height -= dockSize;
        break;
    case Dock::Left:
        vf.origin.x += dockSize;
        vf.size.width -= dockSize;
        break;
    case Dock::Right:
        vf.size.width -= dockSize;
        break;
    case Dock::None:
        break;
    }
    return engine::ScreenValue{frame, vf, notch};
}

// Every screen has its own 25-point menu bar, as on current systems.
inline engine::ScreenLayout layout(std::initializer_list<engine::ScreenValue> screens) {
    engine::ScreenLayout l;
    l.screens = screens;
    l.menuBar.mainMenuBarHeight = 25;
    l.menuBar.menubarHeight = 25;
    return l;
}

// The first screen of the examples: 1440 x 900 with a 25-point menu bar.
inline engine::ScreenValue laptop(Dock dock = Dock::None, double dockSize = 0) {
    return screen({0, 0, 1440, 900}, 25, dock, dockSize);
}

// Component by component, so a failure names the one that is off.
inline void expectRectNear(const ns::Rect& actual, const ns::Rect& expected, double eps = 1e-6) {
    const std::string got = ns::stringFromRect(actual), want = ns::stringFromRect(expected);
    EXPECT_NEAR(actual.minX(), expected.minX(), eps) << "x of " << got << ", expected " << want;
    EXPECT_NEAR(actual.minY(), expected.minY(), eps) << "y of " << got << ", expected " << want;
    EXPECT_NEAR(actual.width(), expected.width(), eps) << "width of " << got << ", expected " << want;
    EXPECT_NEAR(actual.height(), expected.height(), eps) << "height of " << got << ", expected " << want;
}

} // namespace testscreens
