#pragma once
// The controller of one display's Snap Area window. Display recognition
// makes one per connected display and gives it the remembered display whose
// Snap Areas it shows.
//
// While a window is dragged the coordinator shows the window of the display
// under the pointer; the controller then builds one view per stored Snap
// Area that applies to the dragged window (its title, the frontmost
// application, the modifier keys held, a connected target display). At the
// drop the area under the pointer snaps the window and the window closes; it
// is released then, unless the memory saver keeps it for the next drag.
//
// Stored Snap Area rectangles are in the base coordinates of the display's
// full-screen window: origin at the display's bottom-left corner, y upwards.
// The conversions turn them into global top-left rectangles (origin at the
// top left of the main display, y downwards) and back; the main display's
// height is the one the display services report.
//
// Its operations are spread over files by concern:
//   QLNDragPointWindowController.cpp            construction, the window, conversions
//   QLNDragPointWindowController+Loading.cpp    showing and building the Snap Area views
//   QLNDragPointWindowController+Drop.cpp       the drop, modifier changes, closing, ending the modes
//   QLNDragPointWindowController+Editing.cpp    adding, editing and selecting, and the editor hand-over
//   QLNDragPointWindowController+Preview.cpp    the preview of an area on another display
//   QLNDragPointWindowController+Deleting.cpp   the invitation box's click and deleting an area
//   QLNDragPointWindowController+Panels.cpp     the editor's panels in their callout, the colour panel,
//                                               the pictogram inside the editor, the area's shortcut
//
// Main thread only.

#include "platform/appkit/Event.h"
#include "platform/appkit/WindowController.h"
#include "platform/appkit/WindowDelegate.h"
#include "platform/carbon/ProcessManager.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/NotificationCenter.h"
#include "settings/ShortcutRecorderControl.h"
#include "snapareas/editor/RubberBandDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLNAttachedWindow;
class QLNCDisplay;
class QLNDisplay;
class QLNDragPointAddView;
class QLNDragPointView;
class QLNDragPointViewDouble;
class QLNDragPointViewController;
class QLNMainDragPointView;
class RubberBandView;

namespace ns {
class Button;
class Control;
} // namespace ns

class QLNDragPointWindowController : public ns::WindowController,
                                     public ns::WindowDelegate,
                                     public RubberBandDelegate,
                                     public ShortcutRecorderDelegate {
public:
    static constexpr const char* kMemorySaverKey = "QLNMemorySaver";
    static constexpr const char* kRefocusAfterDragKey = "QLNRefocusAfterDrag";
    static constexpr const char* kSnapOnFlagsChangeKey = "QLNSnapOnFlagsChange";

    // initWithDisplay: the window is built on first need; the display id is
    // the recognised display's.
    explicit QLNDragPointWindowController(std::shared_ptr<QLNDisplay> display);
    // initWithFrame: no display and no settings; the window is built at once.
    static std::shared_ptr<QLNDragPointWindowController> initWithFrame(const ns::Rect& frame);
    ~QLNDragPointWindowController() override;
    QLNDragPointWindowController(const QLNDragPointWindowController&) = delete;
    QLNDragPointWindowController& operator=(const QLNDragPointWindowController&) = delete;

    // Re-reads the memory saver and the refocus setting.
    void userDefaultsChanged();
    // The window with its views, hidden.
    void createWindow();

    // ---- Showing -----------------------------------------------------------------
    void showDragpointWindow();
    void showDragpointWindowTriggeredByFlagChange(bool flagChange);
    void loadDragPointViewsForCurrentApplication();
    // A reload that comes from a modifier change does nothing while hidden.
    void loadDragPointViewsForCurrentApplication(bool flagChange);

    // ---- The drop and closing --------------------------------------------------------
    // The drop: the area under the pointer snaps the window; the argument is
    // ignored. One drop snaps at most once, also on the shared edge of two
    // adjacent areas.
    void checkInsideView(const void* sender);
    // The pointer is over one of the areas.
    bool justCheckInside() const;
    // The modifier keys changed: an area under the pointer may snap at once,
    // and the areas shown follow the keys.
    void changedFlags();
    void flagsChanged(const ns::Event& event) override;
    // Ends adding or editing at once and closes the window.
    void forceEndEditing();
    // After the window was hidden: releases what is not kept, and brings the
    // previously active application back when asked to.
    void windowClose();
    void hideWindow();
    void reactivatePreviouslyActiveWindow();
    void removeTrackingAreas();
    void stopDefiningNewDragPoint();

    // ---- Conversions -------------------------------------------------------------------
    // Global top-left to display-window coordinates, and back; they build
    // the window when there is none.
    ns::Rect convertForScreen(const ns::Rect& global);
    ns::Rect convertBack(const ns::Rect& stored);

    // The same conversions for a display window at a given screen frame.
    static ns::Rect convertForScreen(const ns::Rect& global, const ns::Rect& windowFrame, double mainHeight);
    static ns::Rect convertBack(const ns::Rect& stored, const ns::Rect& windowFrame, bool isMain, double mainHeight);

    // ---- Ending adding and editing ----------------------------------------------------
    // The main view's edit mode off; adding, editing and selecting off.
    void disableAddingAndEditing();
    // Stores the area being added; it stays open in the editor.
    void finishAdding();
    // Opens the rectangle editor on an area.
    void showEditorForView(QLNDragPointView& view);
    // Puts the edited area back at the editor's rectangle and stores it.
    void finishEditing(const std::shared_ptr<QLNDragPointView>& view);
    // Closes the open editor panel.
    void closeAttachedWindow();

    // ---- Fields ----------------------------------------------------------------------------
    std::int64_t lastPressedColorButtonTag() const { return lastPressedColorButtonTag_; }
    void setLastPressedColorButtonTag(std::int64_t tag) { lastPressedColorButtonTag_ = tag; }
    bool currentlyEditing() const { return currentlyEditing_; }
    void setCurrentlyEditing(bool on) { currentlyEditing_ = on; }
    bool currentlyAdding() const { return currentlyAdding_; }
    void setCurrentlyAdding(bool on) { currentlyAdding_ = on; }
    bool memorySaver() const { return memorySaver_; }
    void setMemorySaver(bool on) { memorySaver_ = on; }
    bool refocusAfterDrag() const { return refocusAfterDrag_; }
    void setRefocusAfterDrag(bool on) { refocusAfterDrag_ = on; }
    bool currentlySelecting() const { return currentlySelecting_; }
    void setCurrentlySelecting(bool on) { currentlySelecting_ = on; }
    std::vector<std::shared_ptr<QLNDragPointView>>& dragPointViews() { return dragPointViews_; }
    void setDragPointViews(std::vector<std::shared_ptr<QLNDragPointView>> views) { dragPointViews_ = std::move(views); }
    const std::shared_ptr<QLNMainDragPointView>& mainDragpointView() const { return mainDragpointView_; }
    void setMainDragpointView(std::shared_ptr<QLNMainDragPointView> view) { mainDragpointView_ = std::move(view); }
    const std::shared_ptr<QLNDragPointView>& lastCreatedDragpointView() const { return lastCreatedDragpointView_; }
    void setLastCreatedDragpointView(std::shared_ptr<QLNDragPointView> view) { lastCreatedDragpointView_ = std::move(view); }
    const std::shared_ptr<RubberBandView>& rubberBand() const { return rubberBand_; }
    void setRubberBand(std::shared_ptr<RubberBandView> editor) { rubberBand_ = std::move(editor); }
    // The display's graphics-system id.
    std::optional<std::uint32_t> displayID() const { return displayID_; }
    void setDisplayID(std::optional<std::uint32_t> id) { displayID_ = id; }
    const std::shared_ptr<QLNDragPointAddView>& addView() const { return addView_; }
    void setAddView(std::shared_ptr<QLNDragPointAddView> view) { addView_ = std::move(view); }
    // The callout of the open editor panel, if any.
    const std::shared_ptr<QLNAttachedWindow>& attachedWindow() const { return attachedWindow_; }
    void setAttachedWindow(std::shared_ptr<QLNAttachedWindow> window) { attachedWindow_ = std::move(window); }
    const std::shared_ptr<QLNDisplay>& correspondingDisplay() const { return correspondingDisplay_; }
    void setCorrespondingDisplay(std::shared_ptr<QLNDisplay> display) { correspondingDisplay_ = std::move(display); }
    const std::shared_ptr<QLNCDisplay>& coreDataDisplay() const { return coreDataDisplay_; }
    void setCoreDataDisplay(std::shared_ptr<QLNCDisplay> display) { coreDataDisplay_ = std::move(display); }
    // The process that was active when the window was last shown.
    carbon::ProcessSerialNumber lastActivePSN() const { return lastActivePSN_; }
    void setLastActivePSN(carbon::ProcessSerialNumber psn) { lastActivePSN_ = psn; }
    // A copied string that nothing reads.
    const std::string& currentApplication() const { return currentApplication_; }
    void setCurrentApplication(std::string name) { currentApplication_ = std::move(name); }

    // ---- Adding and editing ----------------------------------------------------------------
    // Begins an add on this display with the focused window's frame (global
    // top left) as the target; the coordinator has marked it and let the
    // window take clicks.
    void createDragPointFromCurrentlyActiveWindow(const ns::Rect& frame);
    // Add mode with the invitation box.
    void enableAdding();
    void startDefiningNewDragPoint();
    // Edit and select mode show every area of the display.
    void editSnappingPoints();
    void selectSnappingPoints();
    void enableEditing();
    void enableSelecting();
    // Another display took the new area: this one leaves add mode for edit mode.
    void closeAddorOnNonAddingScreens();
    // Forgets the edited view.
    void killTemporaryDragPoint();
    // Puts the edited area back at the editor's rectangle and stores it.
    // The area open in the editor goes to the store as the editor shows it,
    // for a window that is about to go (its display was disconnected).
    void storeEditedArea();
    void finishEditingCurrentDragPoint();
    // Ends edit mode on this display.
    void closeEditor();
    // Ends add mode on this display, storing the area being added.
    void closeAddor();
    // A button of the editor's bar: the bar, then the button. Only the
    // display whose window holds the bar acts.
    void clickedAtButton(const std::vector<std::shared_ptr<ns::View>>& barAndButton);

    // ---- The invitation box and deleting (+Deleting.cpp) ---------------------------------
    // This display's invitation box was clicked: the new area is drawn here.
    void continueDefiningNewDragPoint(const void* sender);
    // The delete panel's button: the open area goes, with its shortcut.
    void deleteCurrentSnapArea();

    // ---- The editor's panels (+Panels.cpp) -----------------------------------------------
    // Each opens its panel in a callout beside the pointer.
    void toggleSettingsEditor();
    void toggleAppearanceEditor();
    void toggleLabelEditor();
    void toggleDelete();
    // A mouse-down in one of the program's windows: does it close the open panel?
    bool shouldAttachedWindowBeClosedAfterEvent(const ns::Event& event);
    // The editor's rectangle changed (RubberBandDelegate): the pictogram follows it.
    void changedFrame(const ns::Rect& rect) override;
    void changedFrame() override;
    // The panels' actions: the edited view already holds the new value, the
    // action carries it to the editor.
    void changedBorderWidth(const void* sender);
    void changedCornerRadius(const void* sender);
    void changedDash(const void* sender);
    void changedLabel(const void* sender);
    void shadowCheckboxChanged(ns::Button& checkbox);
    void showPictogram(ns::Button& checkbox);
    void changedPictogramPixelsFromLeft(const void* sender);
    void changedPictogramPixelsFromRight(const void* sender);
    void changedPictogramSize(const void* sender);
    // A colour well of the appearance panel (tag 1 fill, 2 border).
    void showColorPicker(ns::Button& well);
    // Every colour change of the shared colour panel.
    void changeColorWhenActive(const ns::Notification& note);
    // The settings panel's recorder: the shortcut is registered for the area.
    void setHotkey(ShortcutRecorderControl& recorder);
    void shortcutRecorder_keyComboDidChange(ShortcutRecorderControl& recorder, KeyCombo newKeyCombo) override;
    void removePictogram();
    void insertPictogram();
    // An alert over the Snap Area windows: they step down, and back.
    void willShowAlert();
    void didShowAlert();
    // The panel controller of the open panel.
    const std::shared_ptr<QLNDragPointViewController>& currentDragPointVC() const { return currentDragPointVC_; }
    void setCurrentDragPointVC(std::shared_ptr<QLNDragPointViewController> vc) { currentDragPointVC_ = std::move(vc); }

    // ---- A preview for a Snap Area on another display (+Preview.cpp) -------------
    // The preview this display shows for an area whose target lies here.
    std::shared_ptr<QLNDragPointViewDouble> externalDoubleView;
    // Replaces the shown preview with one at the view's target, at once;
    // nothing while this display's window is not built.
    void showPreviewForDragPointView(QLNDragPointView& view);
    void removeExternalDoubleView();

private:
    QLNDragPointWindowController() = default;
    void createWindowWithFrame(const ns::Rect& frame);

    std::int64_t lastPressedColorButtonTag_ = 0;
    bool currentlyEditing_ = false;
    bool currentlyAdding_ = false;
    bool memorySaver_ = false;
    bool refocusAfterDrag_ = false;
    bool currentlySelecting_ = false;
    std::vector<std::shared_ptr<QLNDragPointView>> dragPointViews_;
    std::shared_ptr<QLNMainDragPointView> mainDragpointView_;
    std::shared_ptr<QLNDragPointView> lastCreatedDragpointView_;
    std::shared_ptr<RubberBandView> rubberBand_;
    std::optional<std::uint32_t> displayID_;
    std::shared_ptr<QLNDragPointAddView> addView_;
    std::shared_ptr<QLNAttachedWindow> attachedWindow_;
    std::shared_ptr<QLNDisplay> correspondingDisplay_;
    std::shared_ptr<QLNCDisplay> coreDataDisplay_;
    carbon::ProcessSerialNumber lastActivePSN_;
    std::string currentApplication_;
    std::shared_ptr<QLNDragPointViewController> currentDragPointVC_;
    // The panel controller whose view the callout shows. A toggle while a
    // callout is open makes a new current controller but leaves the callout
    // as it is, so the one it shows is kept as long as the callout.
    std::shared_ptr<QLNDragPointViewController> calloutViewController_;
    // The colour panel's change notification, for every controller.
    void observeColorPanel();

    enum class EditorPanel { Settings, Appearance, Label, Delete };
    void openPanel(EditorPanel panel);
    // At the end of the controller: its callout goes, and its click monitor
    // if the slot still holds it.
    void releasePanel();
};
