#pragma once
// Window levels: the layer a window is ordered in. A window stays in front
// of every window of a lower level; within a level the order is the order
// of the last ordering requests. The numbers are the window list's layers.

#include <climits>
#include <functional>
#include <mutex>

namespace ns {

using WindowLevel = int;

inline constexpr WindowLevel kNormalWindowLevel = 0;
inline constexpr WindowLevel kFloatingWindowLevel = 3;
inline constexpr WindowLevel kSubmenuWindowLevel = 3;
inline constexpr WindowLevel kTornOffMenuWindowLevel = 3;
inline constexpr WindowLevel kModalPanelWindowLevel = 8;
inline constexpr WindowLevel kDockWindowLevel = 20;
inline constexpr WindowLevel kMainMenuWindowLevel = 24;
inline constexpr WindowLevel kStatusWindowLevel = 25;
inline constexpr WindowLevel kPopUpMenuWindowLevel = 101;
inline constexpr WindowLevel kScreenSaverWindowLevel = 1000;
// The level of the window that shields the displays (CGShieldingWindowLevel):
// above everything else.
inline constexpr WindowLevel kShieldingWindowLevel = INT_MAX - 19;

inline WindowLevel shieldingWindowLevel() { return kShieldingWindowLevel; }

// What a class of panels makes of a level asked for (the level it takes
// instead); none: the level asked for.
using WindowLevelPolicy = std::function<WindowLevel(WindowLevel requested)>;

// The level policy of one class of panels, which may be set from another
// thread than the one making panels.
class PanelLevelPolicySlot {
public:
    // Null takes the level asked for.
    void set(WindowLevelPolicy policy);
    // The policy's answer for the level asked for.
    WindowLevel apply(WindowLevel requested) const;

private:
    mutable std::mutex mutex_;
    WindowLevelPolicy policy_;
};

} // namespace ns
