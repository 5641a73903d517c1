#pragma once
// What the application framework needs from the system behind it: the
// screens and the menu bar, the input state, the running applications and
// the default browser.

#include "platform/appkit/ApplicationActivationPolicy.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/ProcessIdentifier.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ns {

class SystemEventClient;

using ScreenID = std::uint32_t; // the display's identifier

struct ScreenDescription {
    Rect frame;                // screen coordinates
    Rect visibleFrame;         // screen coordinates, without menu bar and Dock
    double backingScaleFactor = 1;
    std::string localizedName;
    // The display's own menu-bar height (whether or not the bar shows now).
    double menuBarHeight = 0;
    // Width of the area left of a camera housing at the top; 0 for none.
    double notchLeftWidth = 0;
};

struct ApplicationDescription {
    ProcessIdentifier pid = 0;
    std::optional<std::string> bundleIdentifier;
    std::string localizedName;
    std::string bundlePath;
    AbsoluteTime launchDate = 0;
    ApplicationActivationPolicy activationPolicy = ApplicationActivationPolicy::Regular;
    bool hidden = false;
};

class Backend {
public:
    virtual ~Backend() = default;

    // -------------------------------------------------------------- screens
    // The primary screen first.
    virtual std::vector<ScreenID> screens() const = 0;
    virtual std::optional<ScreenDescription> screen(ScreenID id) const = 0;
    virtual bool screensHaveSeparateSpaces() const = 0;
    // The screen the key window is mostly on; none without a key window.
    virtual std::optional<ScreenID> screenOfKeyWindow() const = 0;
    virtual bool menuBarVisible() const = 0;
    virtual double mainMenuBarHeight() const = 0;

    // ---------------------------------------------------------------- input
    virtual Point mouseLocation() const = 0; // screen coordinates
    // Bit n set while button n is down (bit 0 left, 1 right, 2 other).
    virtual std::uint64_t pressedMouseButtons() const = 0;
    virtual std::uint64_t modifierFlags() const = 0; // every bit the system keeps
    virtual double doubleClickInterval() const = 0;

    // --------------------------------------------------------- applications
    virtual ProcessIdentifier ownProcess() const = 0;
    virtual std::vector<ProcessIdentifier> runningApplications() const = 0; // launch order
    // None for a process that does not run.
    virtual std::optional<ApplicationDescription> application(ProcessIdentifier pid) const = 0;
    virtual std::optional<ProcessIdentifier> frontmostApplication() const = 0;
    // allWindows brings all of its windows forward, else only its front one.
    virtual bool activate(ProcessIdentifier pid, bool allWindows) = 0;
    virtual bool hide(ProcessIdentifier pid) = 0;
    virtual bool unhide(ProcessIdentifier pid) = 0;
    virtual bool terminate(ProcessIdentifier pid) = 0;
    // Hands a web address to the default browser.
    virtual void openURL(const std::string& url) = 0;
    // Opens a file or bundle by its path with the application the system
    // gives it; false when there is nothing at the path.
    virtual bool openFile(const std::string& path) = 0;
    // Launches (or brings forward) the application of that name.
    virtual bool launchApplication(const std::string& name) = 0;
    // Where the application with that bundle identifier lies; none when the
    // system knows no such application.
    virtual std::optional<std::string> applicationPathForBundleIdentifier(const std::string& identifier) const = 0;

    // The general pasteboard, one text a type; declaring types empties it.
    virtual void declarePasteboardTypes(const std::vector<std::string>& types) = 0;
    virtual bool setPasteboardString(const std::string& text, const std::string& type) = 0;
    virtual std::optional<std::string> pasteboardString(const std::string& type) const = 0;

    // Asks the system to show its rating prompt for this program; false
    // where the system has no such prompt.
    virtual bool requestReview() = 0;

    // The session's login items, in order; none when the list cannot be
    // opened. An item whose volume is not mounted has no path.
    struct LoginItem {
        std::uint64_t id = 0;
        std::optional<std::string> path;
    };
    virtual std::optional<std::vector<LoginItem>> sessionLoginItems() const = 0;
    virtual bool appendLoginItem(const std::string& path) = 0;
    virtual bool removeLoginItem(std::uint64_t id) = 0;

    // The name of the system's current appearance ("NSAppearanceNameAqua").
    virtual std::string appearanceName() const = 0;

    // Sounds the system's alert sound.
    virtual void beep() = 0;

    // Where the system's own events go (SystemEvents.h); null: nowhere.
    virtual void setSystemEventClient(SystemEventClient* client) = 0;
};

// The installed backend; stops the process with a message when there is none.
Backend& backend();
// Null uninstalls.
void installBackend(Backend* backend);

} // namespace ns
