#pragma once
#include "SimulatorOnly.h"
// The settings other programs of the simulated system keep in their own
// user-defaults domains, as a program reads them: the Dock's side and
// hiding ("com.apple.dock"), Stage Manager ("com.apple.WindowManager") and
// keys of the global domain. The desktop itself knows nothing of user
// defaults, so whoever builds a desktop (a test fixture, the quillane
// program) writes them with these helpers; tests do so under a temporary
// home folder. Each helper changes only its own keys of the domain. As on
// the platform, a change another program makes posts no defaults-changed
// notification in this one.

#include "platform/foundation/PropertyList.h"
#include "platform/sim/Desktop.h"

#include <optional>
#include <string_view>

namespace sim {

// "orientation" ("bottom", "left" or "right") and "autohide" from the
// desktop's Dock; both keys are removed when the desktop has no Dock.
void writeDockDefaults(const Desktop& desktop);
// "GloballyEnabled" and "AutoHide".
void writeStageManagerDefaults(bool enabled, bool autoHide);
// A key of the global domain; none removes it.
void writeGlobalDefault(std::string_view key, const std::optional<ns::Value>& value);
// The user switches the automatic hiding of the menu bar in the system's
// settings: the desktop shows or hides its menu bar, the global domain's
// "_HIHideMenuBar" follows, and the system tells every program with the
// distributed "AppleInterfaceMenuBarHidingChangedNotification".
void setMenuBarAutoHide(Desktop& desktop, bool hidden);

// The user picks what a double-click on a window's title bar does in the
// system's settings: the desktop's windows answer it, and the global
// domain's "AppleActionOnDoubleClick" follows ("Maximize", "Minimize" or
// "None").
void setTitleBarDoubleClickAction(Desktop& desktop, TitleBarDoubleClick action);

} // namespace sim
