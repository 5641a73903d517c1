#pragma once
// The settings window controller. The application delegate makes one at
// launch and shows it from the status menu, on reopening, on the first
// launch and from the permission window.
//
// Most controls are bound to settings keys; the controller does what
// bindings cannot: it fills and watches the shortcut recorders of the
// window actions and hands changed shortcuts to the shortcut registration,
// archives the preview colours, warns while the Accessibility permission is
// missing (checked every second while the window is open), and keeps the
// program's title-bar double-click off while the system's own is on.
//
// Spread over files by concern:
//   QLNPreferences.cpp           creation, showing, shortcuts, the checks, actions
//   QLNPreferences+Window.cpp    the window and its tabs, as the interface file lays them out
//
// Main thread only.

#include "platform/appkit/ColorObject.h"
#include "platform/appkit/TabView.h"
#include "platform/appkit/WindowController.h"
#include "platform/appkit/WindowDelegate.h"
#include "platform/foundation/Timer.h"
#include "settings/ShortcutRecorderControl.h"
#include "shell/QLNMakerPages.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ns {
class Button;
class ColorWell;
class Control;
class ImageView;
class Panel;
class PopUpButton;
class ScrollView;
class TextField;
} // namespace ns
class QLNTextField;

class QLNPreferences : public ns::WindowController,
                       public ns::WindowDelegate,
                       public ns::TabViewDelegate,
                       public ShortcutRecorderDelegate {
public:
    static constexpr const char* kWindowTitle = "Preferences";
    static constexpr std::uint64_t kRecorderAllowedFlags = 0x9E0000;
    // Where the settings keep the maker's pages and contact channels.
    static constexpr const char* kWebPageKey = maker_pages::kWebPageKey;
    static constexpr const char* kHelpPageKey = maker_pages::kHelpPageKey;
    static constexpr const char* kContactKey = "QLNMakerContact";

    // Loads the window and reads the preview colours.
    QLNPreferences();
    ~QLNPreferences() override;
    QLNPreferences(const QLNPreferences&) = delete;
    QLNPreferences& operator=(const QLNPreferences&) = delete;

    // ---- Fields ------------------------------------------------------------
    ns::ColorObject backgroundColorP = ns::ColorObject::calibratedRGB(0.466, 0.562, 0.728, 0.38);
    ns::ColorObject borderColorP = ns::ColorObject::whiteColor();
    // The recorders by their window action id (their tag): sr0, sr1, sr2,
    // sr4, sr10 ... sr21, sr102, sr104, sr8, sr999, sr100, sr105, sr106,
    // sr2001 ... sr2008, and sr5461b.
    std::map<std::int64_t, std::shared_ptr<ShortcutRecorderControl>> recorders;
    std::weak_ptr<ShortcutRecorderControl> sr5461b;
    std::shared_ptr<ns::Window> panelSheet;
    std::shared_ptr<ns::Panel> spacesWindow;
    std::string qlnVersion;
    std::shared_ptr<ns::TextField> apiWarning;
    std::shared_ptr<ns::TextField> instructionsLabel;
    std::shared_ptr<ns::Button> apiWarningButton;
    bool hideFloatOnTop = false;
    std::shared_ptr<QLNTextField> dockKillTextField;
    std::shared_ptr<ns::ScrollView> scrollView;
    std::shared_ptr<ns::Timer> accessibilityTimer;
    std::shared_ptr<ns::ImageView> red1, red2, yellow1, yellow2, green1, green2;
    std::shared_ptr<ns::TabView> container;
    std::shared_ptr<ns::Panel> elCapitanSpacesWindow;
    // iv1 ... iv22 and iv2001 ... iv2008, by their number.
    std::map<int, std::shared_ptr<ns::ImageView>> pictogramViews;

    // The recorders in the order the set-up visits them, and the order they
    // are filled in.
    static const std::vector<std::int64_t>& recorderSetupOrder();
    static const std::vector<std::int64_t>& recorderFillOrder();

    // ---- Operations ----------------------------------------------------------
    void showWindow(const void* sender) override;
    // What the delegate sends after showWindow.
    void makeWindowKeyAndOrderFront();
    void centerWindow();
    void setupHotkeys();
    void setupShortcutRecorder(ShortcutRecorderControl& recorder);
    void shortcutRecorder_keyComboDidChange(ShortcutRecorderControl& recorder, KeyCombo newKeyCombo) override;
    void setHotkey(ns::Control& sender);
    void tabView_didSelectTabViewItem(ns::TabView& tabView, ns::TabViewItem& item) override;
    void colorImageViews();
    void checkAPI();
    void accessibilityChanged();
    bool getLaunchOnStartup();
    void setlaunchOnStartup(const void* sender);
    void setColor(ns::ColorWell& sender);
    // Flips snapping for the frontmost application: its record's switch
    // changes, the status item looks disabled exactly while snapping is now
    // off, and the frontmost-application observer takes the record up again.
    void toggleWindowSnappingForCurrentApplication();
    void disableForCurrentApplication(const void* sender);
    void enableDoubleclickToMinimize(ns::PopUpButton& sender);
    bool isDarkMode();
    void windowWillClose(const ns::Notification& notification) override;

    // ---- Actions of the window's controls -----------------------------------
    void showAppSpecificSettings(const void* sender);
    void menubarIconStateChanged(const void* sender);
    void copyText(const void* sender);
    void openTerminal(const void* sender);
    void showSpacesWindow(const void* sender);
    void showOstrevo(const void* sender);
    void showAccessibilityInstructions(const void* sender);
    void showSnapAreaHelp(const void* sender);
    void showHelp(const void* sender);
    void textfieldDone(const void* sender);

    void loadWindow() override;
    // The title-bar double-click pop-up.
    const std::shared_ptr<ns::PopUpButton>& doubleclickPopUp() const { return doubleclickPopUp_; }

private:
    // The review request, with or without the condition on the number of
    // shortcuts stored.
    void askForReviewIfDue(bool requireShortcuts, std::size_t shortcutCount);
    void scrollToTop();

    bool initialized_ = false;
    // Blocks queued on the main queue do nothing once the controller is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::shared_ptr<ns::PopUpButton> doubleclickPopUp_;
};
