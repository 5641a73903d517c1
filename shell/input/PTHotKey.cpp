/*
 * Ties a key combination to the action that a press of it runs. The combination alone decides the
 * route, and invokeQLNAction follows it to the Snap Area coordinator or to one of the window
 * handler's entries.
 */
#include "shell/input/PTHotKey.h"

#include "engine/KDMacWinHandler.h"
#include "shell/QuillaneAppDelegate.h"
#include "snapareas/QLNDragPointCenter.h"
#include "platform/quartz/EventSource.h"

// The Snap Area test comes first, so a combination with a managed object ID goes there whatever
// its action ID; invokeQLNAction relies on this when it dereferences that ID. Otherwise 2001 gives
// LayoutAction, 100 OverviewMenu and 2000 WindowAction.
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
        // Without Snap Areas (switched off) there is no coordinator to ask.
        if (QuillaneAppDelegate* delegate = QuillaneAppDelegate::shared(); delegate && delegate->dragPointWC)
            delegate->dragPointWC->snapWithDraggingArea(*keyCombo_.managedObjectID());
        break;
    case Route::OverviewMenu:
        // The menu opens where the pointer is (a fresh event's location, global).
        KDMacWinHandler::sharedInstance().showOverviewMenu(cg::eventLocation());
        break;
    case Route::WindowAction: KDMacWinHandler::sharedInstance().moveWindow(keyCombo_.actionID()); break;
    case Route::LayoutAction: KDMacWinHandler::sharedInstance().performWindowLayoutAction(keyCombo_.actionID()); break;
    }
    // True even when no coordinator took the press, so PTHotKeyCenter::hotKeyPressed keeps the
    // shortcut registered.
    return true;
}

std::string PTHotKey::description() const {
    return "<PTHotKey: " + identifier_.value_or("(null)") + ", " + keyCombo_.description() + ">";
}
