// The invitation box's click, which makes this display the one the new Snap
// Area is drawn on, and deleting the area open in the editor together with
// its shortcut.

#include "snapareas/QLNDragPointWindowController.h"

#include "platform/appkit/Window.h"
#include "platform/coredata/ManagedObjectContext.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/input/PTHotKeyCenter.h"
#include "settings/QLNHotKeyRegistering.h"
#include "snapareas/MATrackingArea.h"
#include "snapareas/QLNDragPoint.h"
#include "snapareas/QLNDragPointCenter.h"
#include "snapareas/QLNDragPointView.h"
#include "snapareas/QLNMainDragPointView.h"
#include "snapareas/editor/RubberBandView.h"
#include "snapareas/QLNSnapAreaHost.h"

#include <algorithm>

namespace {

// The first rectangle of a new area, against the middle of the editor.
constexpr double kFirstRectLeftOfMiddle = 150;
constexpr double kFirstRectAboveMiddle = 200;
constexpr double kFirstRectWidth = 400;
constexpr double kFirstRectHeight = 130;

// Takes the area's entry out of the shortcut store and its hot key out of
// the hot-key centre. Only the area's own hot key goes: a combination it
// shares with another shortcut was refused for it, and the one holding it
// keeps working.
void forgetShortcutOf(const QLNDragPoint& area) {
    ns::UserDefaults& defaults = ns::UserDefaults::standard();
    const auto store = defaults.objectForKey(QLNHotKeyRegistering::kStoreKey);
    const ns::Dictionary* entries = store ? store->asDictionary() : nullptr;
    if (!entries) return;
    const cd::ManagedObjectID id = area.objectID();
    const auto entry = entries->find(id.URIRepresentation());
    if (entry == entries->end()) return;

    if (const ns::Dictionary* combo = entry->second.asDictionary()) {
        const auto keyCode = combo->find("keyCode");
        const auto modifiers = combo->find("modifiers");
        if (keyCode != combo->end() && modifiers != combo->end()) {
            const std::int64_t code = keyCode->second.integerValue();
            const auto mods = static_cast<std::uint64_t>(modifiers->second.integerValue());
            PTHotKeyCenter& center = PTHotKeyCenter::sharedCenter();
            for (const auto& hotKey : center.allHotKeys()) {
                const PTKeyCombo& c = hotKey->keyCombo();
                if (c.keyCode() == code && c.modifiers() == mods && c.managedObjectID() == id) {
                    center.unregisterHotKey(hotKey);
                    break;
                }
            }
        }
    }
    ns::Dictionary updated = *entries;
    updated.erase(id.URIRepresentation());
    defaults.setObject_forKey(ns::Value(std::move(updated)), QLNHotKeyRegistering::kStoreKey);
}

} // namespace

void QLNDragPointWindowController::continueDefiningNewDragPoint(const void*) {
    QLNDragPointCenter* center = QLNDragPointCenter::shared();
    if (center) {
        center->continuedAdding = true;
        center->killAllOtherTemporaryDragPoints(*this);
    }
    loadDragPointViewsForCurrentApplication();
    if (mainDragpointView_) mainDragpointView_->setHidden(false);
    if (rubberBand_) {
        if (mainDragpointView_) {
            const std::shared_ptr<RubberBandView> editor = rubberBand_;
            editor->removeFromSuperview();
            mainDragpointView_->addSubview(editor);
        }
        const ns::Rect b = rubberBand_->bounds();
        rubberBand_->addRubberBandRect({{b.midX() - kFirstRectLeftOfMiddle, b.midY() + kFirstRectAboveMiddle},
                                        {kFirstRectWidth, kFirstRectHeight}});
        rubberBand_->setHidden(false);
        rubberBand_->setNeedsDisplay(true);
    }
    if (center) center->dragPointWCStartedDefining(*this);
    MATrackingArea::stopPolling();
}

void QLNDragPointWindowController::deleteCurrentSnapArea() {
    closeAttachedWindow();
    if (lastCreatedDragpointView_ && lastCreatedDragpointView_->isCurrentlyBeingAdded()) finishAdding();
    const std::shared_ptr<QLNDragPointView> view = lastCreatedDragpointView_;
    if (!view) return;

    std::erase(dragPointViews_, view);
    view->setWantsLayer(false);
    view->removeFromSuperview();
    if (mainDragpointView_) mainDragpointView_->setNeedsDisplay(true);

    QLNSnapAreaHost* host = QLNSnapAreaHost::current();
    cd::ManagedObjectContext* context = host ? host->managedObjectContext() : nullptr;
    if (const std::shared_ptr<QLNDragPoint> area = view->representedDragPoint()) {
        forgetShortcutOf(*area);
        if (context) context->deleteObject(area);
    }
    if (rubberBand_) rubberBand_->setHidden(true);
    const std::size_t left = context ? context->countForFetchRequest(QLNDragPoint::fetchRequest()).value_or(0) : 0;

    if (view->trackingArea()) {
        MATrackingArea::removeTrackingArea_fromView(view->trackingArea(), view);
        view->setTrackingArea(nullptr);
    }
    lastCreatedDragpointView_ = nullptr;

    QLNDragPointCenter* center = QLNDragPointCenter::shared();
    if (left < 1) {
        if (center) center->forceEndEditing();
    } else if (center) {
        center->hideHighlightWindow();
        center->finishAddingOrDeleting();
    }
    // Saved at once also after the last area: its shortcut has left the
    // settings already, and the store must not bring the area back.
    if (host) host->saveAction(nullptr);
}
