#pragma once
// Screens as the platform would report them, built from the parts a person
// sees: a frame, a menu bar, a Dock on one side.

#include "engine/ScreenGeometry.h"
#include "tests/support/FrameExpectations.h"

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

using test::expectFrame;
// Frames computed without the desktop come out exact but for rounding.
inline constexpr double kExactFrame = 1e-6;

} // namespace testscreens
