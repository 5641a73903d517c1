#pragma once
// The frame of every window action on the laptop of the examples (1440 x
// 900, a 25-point menu bar, no Dock, no padding, fractions 0.5) for a
// window at {100, 100, 600, 400}: once as the planner computes it, once as
// the engine places it on the desktop.

#include "engine/QLNWindowActionID.h"
#include "platform/foundation/Geometry.h"

#include <vector>

namespace test {

struct ActionFrameCase {
    QLNWindowActionID action;
    ns::Rect frame;
};

inline const ns::Rect kEveryActionWindow{100, 100, 600, 400};

inline std::vector<ActionFrameCase> everyActionOnTheLaptop() {
    namespace wa = WindowAction;
    return {
        {wa::Maximize, {0, 25, 1440, 875}},
        {wa::MaximizeOnNextMonitor, {0, 25, 1440, 875}}, // the only screen is the next one
        {wa::LeftHalf, {0, 25, 720, 875}},
        {wa::LeftHalfOnNextMonitor, {0, 25, 720, 875}},
        {wa::RightHalf, {720, 25, 720, 875}},
        {wa::RightHalfUnrecorded, {720, 25, 720, 875}},
        {wa::FullHeight, {100, 25, 600, 875}},
        {wa::FullHeightAlternate, {100, 25, 600, 875}},
        {wa::MoveToNextMonitor, {100, 100, 600, 400}},
        {wa::MoveToNextMonitorFromSecond, {100, 100, 600, 400}},
        {wa::TopLeftQuarter, {0, 25, 720, 437.5}},
        {wa::TopRightQuarter, {720, 25, 720, 437.5}},
        {wa::BottomLeftQuarter, {0, 462.5, 720, 437.5}},
        {wa::BottomRightQuarter, {720, 462.5, 720, 437.5}},
        {wa::TopHalf, {0, 25, 1440, 437.5}},
        {wa::BottomHalf, {0, 462.5, 1440, 437.5}},
        {wa::Center, {420, 262.5, 600, 400}},
        {wa::CenterOnNextMonitor, {420, 262.5, 600, 400}},
        {wa::LeftThird, {0, 25, 480, 875}},
        {wa::MiddleThird, {480, 25, 480, 875}},
        {wa::RightThird, {960, 25, 480, 875}},
        {wa::TopLeftWithoutResizing, {0, 25, 600, 400}},
        {wa::TopRightWithoutResizing, {840, 25, 600, 400}},
        {wa::LeftTwoThirds, {0, 25, 960, 875}},
        {wa::RightTwoThirds, {480, 25, 960, 875}},
    };
}

} // namespace test
