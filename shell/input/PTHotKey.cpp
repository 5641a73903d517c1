#include "shell/input/PTHotKey.h"

#include "engine/KDMacWinHandler.h"
#include "platform/quartz/EventSource.h"

PTHotKey::Route PTHotKey::routeForKeyCombo(const PTKeyCombo& combo) {
    if (combo.managedObjectID()) return Route::SnapArea;
    const QLNWindowActionID a = combo.actionID();
    if (a >= WindowAction::SaveLayout1) return Route::LayoutAction;
    if (a == WindowAction::OverviewMenu) return Route::OverviewMenu;
    return Route::WindowAction;
}

PTHotKey::PTHotKey(std::optional<std::string> identifier, std::optional<PTKeyCombo> combo)
    : identifier_(std::move(identifier)) {
    setKeyCombo(std::move(combo));
}

void PTHotKey::setKeyCombo(std::optional<PTKeyCombo> combo) {
    keyCombo_ = combo ? std::move(*combo) : PTKeyCombo::clearKeyCombo();
}

bool PTHotKey::invokeQLNAction() {
    switch (routeForKeyCombo(keyCombo_)) {
    case Route::SnapArea:
        // The delegate's Snap Area coordinator (dragPointWC) runs
        // snapWithDraggingArea: with the identifier; until the coordinator
        // exists a Snap Area's shortcut does nothing.
        break;
    case Route::OverviewMenu: {
        // The menu opens where the pointer is (a fresh event's location,
        // global). Seam: KDMacWinHandler::showOverviewMenu(at) comes with the
        // overview menu; until then the shortcut does nothing.
        [[maybe_unused]] const ns::Point at = cg::eventLocation();
        break;
    }
    case Route::WindowAction: KDMacWinHandler::sharedInstance().moveWindow(keyCombo_.actionID()); break;
    case Route::LayoutAction: KDMacWinHandler::sharedInstance().performWindowLayoutAction(keyCombo_.actionID()); break;
    }
    return true;
}

std::string PTHotKey::description() const {
    return "<PTHotKey: " + identifier_.value_or("(null)") + ", " + keyCombo_.description() + ">";
}
