#pragma once
// Screens: the displays as the application framework shows them, in screen
// coordinates (origin at the bottom-left of the first screen, y upwards).
// The first screen is the primary display, with the menu bar, at (0, 0).
//
// A screen is a handle on its display: its values are read from the
// desktop at each call, and a screen whose display went away answers zeros.

#include "platform/foundation/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ns {

class Screen {
public:
    static std::vector<Screen> screens();
    // The screen of the key window (the focused window of the frontmost
    // application), else the first screen; none without displays.
    static std::optional<Screen> mainScreen();
    // Each display has its own space and menu bar.
    static bool screensHaveSeparateSpaces();

    Rect frame() const;
    // The frame less the menu bar and a shown Dock (4 points when it hides).
    Rect visibleFrame() const;
    double backingScaleFactor() const;
    std::uint32_t displayID() const; // the device description's screen number
    std::string localizedName() const;
    // The menu-bar area left of a camera housing; the zero rectangle on a
    // display without one.
    Rect auxiliaryTopLeftArea() const;
    // Whether the display is still attached.
    bool isValid() const;

    friend bool operator==(const Screen&, const Screen&) = default;

    explicit Screen(std::uint32_t displayID) : id_(displayID) {}

private:
    std::uint32_t id_ = 0;
};

} // namespace ns
