/*
 * Writes system settings into the user-defaults domains where a program looks them up. Each writer
 * hands a small change to updateDomain, which loads the domain, applies the change and passes the
 * whole dictionary back. The two setters that take a changeable Desktop alter the desktop first
 * and then the global domain, so that both agree.
 */
#include "platform/sim/SystemDefaults.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/sim/Desktop.h"

#include <string>

namespace sim {

namespace {

// Read, change, write back: the domain's other keys are kept. The domain
// belongs to another program, so this program hears of the change only as
// that program announces it.
template <class Change>
void updateDomain(std::string_view name, Change change) {
    ns::UserDefaults& defaults = ns::UserDefaults::standard();
    // A domain that holds nothing yet starts as an empty dictionary, so a first write needs no
    // special case.
    ns::Dictionary domain = defaults.persistentDomainForName(name).value_or(ns::Dictionary{});
    change(domain);
    defaults.persistentDomainChangedElsewhere(domain, name);
}

const char* sideName(DockSide side) {
    switch (side) {
    case DockSide::Bottom: return "bottom";
    case DockSide::Left: return "left";
    case DockSide::Right: return "right";
    }
    return "bottom";
}

} // namespace

void writeDockDefaults(const Desktop& desktop) {
    const std::optional<DockSpec>& dock = desktop.dock();
    updateDomain("com.apple.dock", [&](ns::Dictionary& d) {
        // Without a Dock there is no side to read, so the lambda leaves before dock is
        // dereferenced.
        if (!dock) {
            d.erase("orientation");
            d.erase("autohide");
            return;
        }
        d["orientation"] = ns::Value(sideName(dock->side));
        d["autohide"] = ns::Value(dock->autoHide);
    });
}

void writeStageManagerDefaults(bool enabled, bool autoHide) {
    updateDomain("com.apple.WindowManager", [&](ns::Dictionary& d) {
        d["GloballyEnabled"] = ns::Value(enabled);
        d["AutoHide"] = ns::Value(autoHide);
    });
}

void writeGlobalDefault(std::string_view key, const std::optional<ns::Value>& value) {
    updateDomain(ns::UserDefaults::kGlobalDomain, [&](ns::Dictionary& d) {
        if (value) d[std::string(key)] = *value;
        else d.erase(std::string(key));
    });
}

void setMenuBarAutoHide(Desktop& desktop, bool hidden) {
    desktop.setMenuBarVisible(!hidden);
    writeGlobalDefault("_HIHideMenuBar", ns::Value(hidden));
    // Sent last, so a program that reads the default on hearing it finds the new value; without an
    // events client only the desktop and the default change.
    if (ns::SystemEventClient* events = desktop.systemEvents()) events->menuBarHidingChanged();
}

void setTitleBarDoubleClickAction(Desktop& desktop, TitleBarDoubleClick action) {
    desktop.setTitleBarDoubleClick(action);
    // An action other than Zoom or Minimize is stored as "None".
    const char* text = action == TitleBarDoubleClick::Zoom       ? "Maximize"
                       : action == TitleBarDoubleClick::Minimize ? "Minimize"
                                                                 : "None";
    writeGlobalDefault("AppleActionOnDoubleClick", ns::Value(text));
}

} // namespace sim
