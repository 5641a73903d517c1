#pragma once
// The one integer vocabulary of window actions. Menu tags, shortcut keys,
// title-bar settings and Snap Areas all store these numbers, and unknown
// numbers do reach the engine, so the id stays a plain integer and the
// names below are constants rather than an enum. What the engine does with
// each id is in WindowActionTable.

#include <cstdint>

using QLNWindowActionID = std::int32_t;

// A setting or a Snap Area that names no action.
inline constexpr QLNWindowActionID QLNNoAction = -10;

namespace WindowAction {

inline constexpr QLNWindowActionID Maximize = 0;
inline constexpr QLNWindowActionID MaximizeOnNextMonitor = 1;
inline constexpr QLNWindowActionID LeftHalf = 2;
inline constexpr QLNWindowActionID LeftHalfOnNextMonitor = 3; // records no new size
inline constexpr QLNWindowActionID RightHalf = 4;
inline constexpr QLNWindowActionID RightHalfUnrecorded = 5;   // records no new size
inline constexpr QLNWindowActionID FullHeight = 6;            // usable height, width kept
inline constexpr QLNWindowActionID FullHeightAlternate = 7;   // same frame as 6
inline constexpr QLNWindowActionID MoveToNextMonitor = 8;     // no resizing
inline constexpr QLNWindowActionID MoveToNextMonitorFromSecond = 9; // 8 once the first screen is passed
inline constexpr QLNWindowActionID RestoreOldSize = 10;
inline constexpr QLNWindowActionID TopLeftQuarter = 11;
inline constexpr QLNWindowActionID TopRightQuarter = 12;
inline constexpr QLNWindowActionID BottomLeftQuarter = 13;
inline constexpr QLNWindowActionID BottomRightQuarter = 14;
inline constexpr QLNWindowActionID TopHalf = 15;
inline constexpr QLNWindowActionID BottomHalf = 16;
inline constexpr QLNWindowActionID Center = 17;
inline constexpr QLNWindowActionID CenterOnNextMonitor = 18;
inline constexpr QLNWindowActionID LeftThird = 19;
inline constexpr QLNWindowActionID MiddleThird = 20;
inline constexpr QLNWindowActionID RightThird = 21;
inline constexpr QLNWindowActionID OverviewMenu = 100;
inline constexpr QLNWindowActionID TopLeftWithoutResizing = 102;
inline constexpr QLNWindowActionID TopRightWithoutResizing = 104;
inline constexpr QLNWindowActionID LeftTwoThirds = 105;
inline constexpr QLNWindowActionID RightTwoThirds = 106;
inline constexpr QLNWindowActionID Cycle = 999;
inline constexpr QLNWindowActionID QuitApplication = 1337;
inline constexpr QLNWindowActionID HideApplication = 1338;
inline constexpr QLNWindowActionID CloseWindow = 1339;
inline constexpr QLNWindowActionID MinimizeWindow = 1340;
// Layouts: odd ids save slot (id - 2001) / 2 + 1, even ids restore it.
inline constexpr QLNWindowActionID SaveLayout1 = 2001;
inline constexpr QLNWindowActionID RestoreLayout1 = 2002;
inline constexpr QLNWindowActionID SaveLayout2 = 2003;
inline constexpr QLNWindowActionID RestoreLayout2 = 2004;
inline constexpr QLNWindowActionID SaveLayout3 = 2005;
inline constexpr QLNWindowActionID RestoreLayout3 = 2006;
inline constexpr QLNWindowActionID SaveLayout4 = 2007;
inline constexpr QLNWindowActionID RestoreLayout4 = 2008;
inline constexpr QLNWindowActionID FloatOnTop = 5461;
// Two ids a Snap Area entry takes that place no window: the entry only
// leaves the pointer-picks-the-screen mark set for the action that follows.
inline constexpr QLNWindowActionID MarkPointerScreenOnly = 2010;
inline constexpr QLNWindowActionID MarkPointerScreenOnlyAlternate = 2011;

} // namespace WindowAction
