#include "settings/QLNPreferences.h"

#include "platform/accessibility/Accessibility.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Appearance.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/Button.h"
#include "platform/appkit/ColorPanel.h"
#include "platform/appkit/ColorWell.h"
#include "platform/appkit/Image.h"
#include "platform/appkit/ImageView.h"
#include "platform/appkit/Panel.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/PopUpButton.h"
#include "platform/appkit/ScrollView.h"
#include "platform/appkit/StoreReviewController.h"
#include "platform/appkit/TextField.h"
#include "platform/appkit/VisualEffectView.h"
#include "platform/appkit/Workspace.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "engine/KDFrontmostApplication.h"
#include "settings/QLNHotKeyRegistering.h"
#include "settings/QLNSettingsHost.h"
#include "shell/MVLLoginItems.h"
#include "shell/QLNLaunchStamps.h"
#include "shell/input/QLNApp.h"
#include "shell/input/ShortcutModifierFlags.h"
#include "settings/QLNTextField.h"
#include "shell/QLNMakerPages.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kAskedForReviewKey = "QLNAskedForReview";
constexpr const char* kDefaultContact =
    "Mail: help@quillane.example.com\nWeb: https://quillane.example.com/contact\n"
    "Social: @quillane\nForum: https://forum.quillane.example.com";

// Compares against the system running now, with the patch number fixed at 0, so atLeast(13) asks
// for 13.0.0 or later.
bool atLeast(int major, int minor = 0) { return ns::ProcessInfo::isOperatingSystemAtLeastVersion({major, minor, 0}); }

std::string localized(std::string_view text) { return ns::Bundle::mainBundle().localizedStringForKey(text); }

// Both ends are included: range(10, 21) gives twelve ids, and a start above the end gives none.
std::vector<std::int64_t> range(std::int64_t from, std::int64_t to) {
    std::vector<std::int64_t> out;
    for (std::int64_t i = from; i <= to; ++i) out.push_back(i);
    return out;
}

// The comma fold appends the lists from left to right, so the argument order is the visiting
// order. Duplicates are kept.
template <class... Parts>
std::vector<std::int64_t> join(Parts&&... parts) {
    std::vector<std::int64_t> out;
    (out.insert(out.end(), parts.begin(), parts.end()), ...);
    return out;
}

} // namespace

// Built on the first call and shared afterwards. It holds the same 32 ids as recorderFillOrder in
// another sequence, so an id added to one list belongs in the other too; an id missing from the
// fill list would leave its recorder without its stored shortcut.
const std::vector<std::int64_t>& QLNPreferences::recorderSetupOrder() {
    static const std::vector<std::int64_t> order =
        join(std::vector<std::int64_t>{0, 1, 2, 4}, range(10, 21),
             std::vector<std::int64_t>{8, 100, 102, 104, 105, 106, 999}, range(2001, 2008),
             std::vector<std::int64_t>{5461});
    return order;
}

// Differs from the set-up order only near the end: 2001 and 5461 come before 2002 to 2008, and 999
// is filled last.
const std::vector<std::int64_t>& QLNPreferences::recorderFillOrder() {
    static const std::vector<std::int64_t> order =
        join(std::vector<std::int64_t>{0, 1, 2, 4}, range(10, 21),
             std::vector<std::int64_t>{8, 100, 102, 104, 105, 106, 2001, 5461}, range(2002, 2008),
             std::vector<std::int64_t>{999});
    return order;
}

// The colour wells show the colours read here, so the window is built once
// they are known.
QLNPreferences::QLNPreferences() : ns::WindowController(std::string("QLNPreferences")) {
    // True on systems before 12.3.
    hideFloatOnTop = !atLeast(12, 3);
    ns::ColorPanel& panel = ns::ColorPanel::sharedColorPanel();
    // The default background has an alpha of 0.38, so the shared panel must offer opacity for such
    // a colour to be editable.
    panel.setShowsAlpha(true);
    panel.setMode(6);
    qlnVersion = ns::Bundle::mainBundle().shortVersionString();
    backgroundColorP = ns::ColorObject::calibratedRGB(0.466, 0.562, 0.728, 0.38);
    borderColorP = ns::ColorObject::whiteColor();
    ns::UserDefaults& defaults = ns::UserDefaults::standard();
    // A missing key or an archive that can't be decoded leaves the default assigned above in
    // place; the border colour below works the same way.
    if (const auto data = defaults.dataForKey("previewWindowBackgroundColor")) {
        if (auto colour = ns::ColorObject::unarchivedColor(*data)) backgroundColorP = *colour;
    }
    if (const auto data = defaults.dataForKey("previewWindowBorderColor")) {
        if (auto colour = ns::ColorObject::unarchivedColor(*data)) borderColorP = *colour;
    }
    window();
}

// The timer's block holds a bare this, and the tab view, window and recorders hold this object as
// their delegate. They are shared objects that may outlive the controller, so the links are cut
// first. Asking isWindowLoaded beforehand keeps window() from building a window during
// destruction.
QLNPreferences::~QLNPreferences() {
    if (accessibilityTimer) accessibilityTimer->invalidate();
    accessibilityTimer.reset();
    if (container) container->setDelegate(nullptr);
    if (isWindowLoaded()) window()->setDelegate(nullptr);
    for (auto& [id, recorder] : recorders) recorder->setDelegate(nullptr);
}

void QLNPreferences::showWindow(const void* sender) {
    const auto& w = window();
    // The flag lets the background view be added once, however often the window is shown again.
    if (!initialized_ && atLeast(10, 10)) {
        initialized_ = true;
        const auto content = w->contentView();
        auto vibrancy = std::make_shared<ns::VisualEffectView>(ns::Rect{{0, 0}, w->frame().size});
        vibrancy->setBlendingMode(ns::VisualEffectBlendingMode::BehindWindow);
        vibrancy->setState(ns::VisualEffectState::Active);
        vibrancy->setAutoresizingMask(ns::kViewWidthSizable | ns::kViewHeightSizable);
        if (atLeast(10, 14)) vibrancy->setMaterial(ns::VisualEffectMaterial::AppearanceBased);
        // Placed below the tab view so that it acts as a backdrop and doesn't cover the controls.
        content->addSubview_positioned_relativeTo(vibrancy, ns::WindowOrderingMode::Below, container.get());
        w->setMovableByWindowBackground(true);
    }
    w->center();
    ns::WindowController::showWindow(sender);
    setupHotkeys();
    if (!atLeast(13)) {
        // The Stage Manager tab is dropped before macOS 13. On a later showing it is already gone,
        // the lookup gives a negative index and nothing is removed.
        const std::ptrdiff_t index = container->indexOfTabViewItemWithIdentifier("stagemanager");
        if (index >= 0) container->removeTabViewItem(*container->tabViewItemAtIndex(static_cast<std::size_t>(index)));
    }
}

void QLNPreferences::makeWindowKeyAndOrderFront() { window()->makeKeyAndOrderFront(); }

void QLNPreferences::centerWindow() { window()->center(); }

// ---------------------------------------------------------------- shortcuts

void QLNPreferences::setupShortcutRecorder(ShortcutRecorderControl& recorder) {
    recorder.setCanCaptureGlobalHotKeys(true);
    recorder.setAllowsKeyOnly_escapeKeysRecord(false, false);
    recorder.setAllowedFlags(kRecorderAllowedFlags);
}

void QLNPreferences::setupHotkeys() {
    ns::UserDefaults& defaults = ns::UserDefaults::standard();
    const ns::Dictionary store = defaults.dictionaryForKey(QLNHotKeyRegistering::kStoreKey).value_or(ns::Dictionary{});
    for (std::int64_t id : recorderSetupOrder())
        if (auto it = recorders.find(id); it != recorders.end()) setupShortcutRecorder(*it->second);

    askForReviewIfDue(true, store.size());

    for (std::int64_t id : recorderFillOrder()) {
        const auto it = recorders.find(id);
        if (it == recorders.end()) continue;
        KeyCombo combo;
        if (const auto entry = store.find(std::to_string(id)); entry != store.end()) {
            if (const ns::Dictionary* fields = entry->second.asDictionary()) {
                const ns::Value* code = fields->count("keyCode") ? &fields->at("keyCode") : nullptr;
                const ns::Value* modifiers = fields->count("modifiers") ? &fields->at("modifiers") : nullptr;
                if (code && code->integerValue() >= 0) {
                    combo.code = code->integerValue();
                    combo.flags = shortcut_flags::cocoaFromCarbon(
                        modifiers ? static_cast<std::uint64_t>(modifiers->integerValue()) : 0);
                }
            }
        }
        it->second->setKeyCombo(combo);
    }

    accessibilityChanged();
    if (!accessibilityTimer)
        accessibilityTimer = ns::Timer::scheduledTimer(1.0, true, [this](ns::Timer&) { accessibilityChanged(); });

    if (atLeast(10, 10)) {
        const auto red = ns::Image::artworkNamed("redyose");
        const auto yellow = ns::Image::artworkNamed("yellowyose");
        const auto green = ns::Image::artworkNamed("greenyose");
        for (const auto& view : {red1, red2})
            if (view) view->setImage(red);
        for (const auto& view : {yellow1, yellow2})
            if (view) view->setImage(yellow);
        for (const auto& view : {green1, green2})
            if (view) view->setImage(green);
        container->setDelegate(this);
    }
    colorImageViews();
    scrollToTop();
}

// Each test must pass in turn: at least three shortcuts if required, a recorded launch stamp, more
// than 200 elapsed since it, and no earlier request. With a stamp of 1000, a clock at 1200 is
// still too early and 1201 is enough. An absent stamp reads as 0 and ends the check.
void QLNPreferences::askForReviewIfDue(bool requireShortcuts, std::size_t shortcutCount) {
    ns::UserDefaults& defaults = ns::UserDefaults::standard();
    if (requireShortcuts && shortcutCount < 3) return;
    const float stamp = defaults.floatForKey(QLNLaunchStamps::kDidSucceedLaunchTime);
    if (!(stamp > 1.0f)) return;
    if (!(ns::now() - static_cast<double>(stamp) > 200)) return;
    if (defaults.boolForKey(kAskedForReviewKey)) return;
    // Stored before the request is made, so later calls stop at the test above.
    defaults.setBool_forKey(true, kAskedForReviewKey);
    if (atLeast(10, 14) && ns::StoreReviewController::isAvailable()) ns::StoreReviewController::requestReview();
}

void QLNPreferences::shortcutRecorder_keyComboDidChange(ShortcutRecorderControl& recorder, KeyCombo newKeyCombo) {
    QLNSettingsHost* host = QLNSettingsHost::current();
    QLNHotKeyRegistering* registrator = host ? host->hotKeyRegistering() : nullptr;
    if (!registrator) return;
    registrator->registerNewHotKeyForAction_keyCodes_modifierKeys(
        static_cast<QLNWindowActionID>(recorder.tag()), newKeyCombo.code, static_cast<std::int64_t>(newKeyCombo.flags));
}

// Entry point for a control's action; it joins the same path as the delegate callback, and senders
// that aren't recorders are ignored.
void QLNPreferences::setHotkey(ns::Control& sender) {
    if (auto* recorder = dynamic_cast<ShortcutRecorderControl*>(&sender))
        shortcutRecorder_keyComboDidChange(*recorder, recorder->keyCombo());
}

// ------------------------------------------------------------------- checks

void QLNPreferences::tabView_didSelectTabViewItem(ns::TabView&, ns::TabViewItem&) {
    scrollToTop();
    colorImageViews();
    if (!atLeast(10, 14)) return;
    // The block captures this as a bare pointer, so the weak token has to be tested before any
    // member is touched. The token expires together with the controller.
    std::weak_ptr<int> alive = alive_;
    ns::dispatchMain([this, alive] {
        // A window closed in the meantime stays closed.
        if (alive.expired() || !isWindowLoaded() || !window()->isVisible()) return;
        ns::Application::shared().activateIgnoringOtherApps(true);
        setupHotkeys();
        window()->makeKeyAndOrderFront();
        ns::Application::shared().activateIgnoringOtherApps(true);
    });
}

// AppKit's default coordinates start at the bottom left, so the top of the document is at y equal
// to its height: a document 900 high scrolls to 900.
void QLNPreferences::scrollToTop() {
    if (!scrollView || !scrollView->documentView()) return;
    ns::View& document = *scrollView->documentView();
    ns::scrollPoint(document, {0, document.frame().height()});
}

// A template image is drawn as a tinted mask; turning that off makes the pictograms appear in
// their own colours.
void QLNPreferences::colorImageViews() {
    for (auto& [number, view] : pictogramViews)
        if (view && view->image()) view->image()->setTemplate(false);
}

// Passes true so that the system may prompt for the permission. The recurring check in
// accessibilityChanged passes false, as it would otherwise prompt every second.
void QLNPreferences::checkAPI() { ax::isProcessTrustedWithOptions(true); }

// Sets every state outright instead of toggling, so the timer can call it endlessly. The
// instructions sit at y 260 while the warning shows and at 200 once the permission is granted.
void QLNPreferences::accessibilityChanged() {
    const bool trusted = ax::isProcessTrustedWithOptions(false);
    if (apiWarning) apiWarning->setHidden(trusted);
    if (apiWarningButton) apiWarningButton->setHidden(trusted);
    if (instructionsLabel) {
        ns::Rect frame = instructionsLabel->frame();
        frame.origin.y = trusted ? 200 : 260;
        instructionsLabel->setFrame(frame);
    }
}

bool QLNPreferences::getLaunchOnStartup() { return MVLLoginItems::isLoginItem(); }

void QLNPreferences::setlaunchOnStartup(const void*) { MVLLoginItems::synchronizeLoginItem(); }

// Tag 2 is the background and tag 1 the border; another tag stores nothing. The archive and the
// field change together, so the field matches what the constructor would read next time. The
// review check runs for any tag, without the shortcut minimum.
void QLNPreferences::setColor(ns::ColorWell& sender) {
    const char* key = sender.tag() == 2 ? "previewWindowBackgroundColor"
                      : sender.tag() == 1 ? "previewWindowBorderColor"
                                          : nullptr;
    if (key) {
        ns::UserDefaults::standard().setObject_forKey(ns::Value(sender.color().archivedData()), key);
        (sender.tag() == 2 ? backgroundColorP : borderColorP) = sender.color();
    }
    askForReviewIfDue(false, 0);
}

void QLNPreferences::toggleWindowSnappingForCurrentApplication() {
    KDFrontmostApplication* observer = KDFrontmostApplication::current();
    const std::shared_ptr<QLNApp> record = observer ? observer->currentApplication() : nullptr;
    if (!record) return;
    const bool disabled = !record->windowSnappingDisabled;
    record->windowSnappingDisabled = disabled;
    if (QLNSettingsHost* host = QLNSettingsHost::current(); host && atLeast(10, 10))
        host->setStatusItemAppearsDisabled(disabled);
    observer->changedApp(nullptr);
}

void QLNPreferences::disableForCurrentApplication(const void*) { toggleWindowSnappingForCurrentApplication(); }

void QLNPreferences::enableDoubleclickToMinimize(ns::PopUpButton& sender) {
    QLNSettingsHost* host = QLNSettingsHost::current();
    if (!host || !host->getMinimizeOnDoubleclick()) return;
    if (sender.selectedTag() == -10) return;
    const std::string text =
        atLeast(13) ? "It seems like you have enabled double-click to minimize or doubleclick to zoom in your System "
                      "Settings => Desktop & Dock. You should deactivate this if you want to use the double-click "
                      "feature."
                    : "It seems like you have enabled double-click to minimize or double-click to zoom in your System "
                      "Preferences => Dock. You should deactivate this if you want to use the double-click feature.";
    const ns::ModalResponse answer =
        ns::runInformationalAlertPanel(localized("Double-click to minimize enabled"), localized(text),
                                       localized("Ok, open the Dock settings for me"), localized("Cancel"));
    if (answer == ns::AlertDefaultReturn)
        ns::Workspace::shared().openFile("/System/Library/PreferencePanes/Dock.prefPane");
    sender.selectItemAtIndex(0);
    ns::UserDefaults::standard().setInteger_forKey(-10, "QLNTitlebarDoubleclick");
}

bool QLNPreferences::isDarkMode() {
    if (!atLeast(10, 14)) return false;
    std::string name = ns::Appearance::currentAppearanceName();
    // Lower-casing lets one search match any spelling, such as "DarkAqua". The lambda takes
    // unsigned char because tolower is undefined for negative values other than EOF.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.find("dark") != std::string::npos;
}

void QLNPreferences::windowWillClose(const ns::Notification&) {
    if (accessibilityTimer) accessibilityTimer->invalidate();
    // Clearing the pointer matters as much as stopping the timer: setupHotkeys schedules a new one
    // only when it is null, so a reopened window would otherwise go unpolled.
    accessibilityTimer.reset();
}

// ------------------------------------------------------------------ actions

void QLNPreferences::showAppSpecificSettings(const void*) {
    if (QLNSettingsHost* host = QLNSettingsHost::current()) host->openAppSettings();
}

void QLNPreferences::menubarIconStateChanged(const void*) {
    if (QLNSettingsHost* host = QLNSettingsHost::current()) host->insertOrRemoveMenubarIcon();
}

void QLNPreferences::copyText(const void*) {
    if (!dockKillTextField) return;
    ns::Pasteboard& board = ns::Pasteboard::generalPasteboard();
    // Declaring the types clears the pasteboard and has to come before the string is set. Without
    // a text field the method has already returned, leaving the user's clipboard as it was.
    board.declareTypes_owner({ns::kPasteboardTypeString}, this);
    board.setString_forType(dockKillTextField->stringValue(), ns::kPasteboardTypeString);
}

void QLNPreferences::openTerminal(const void*) { ns::Workspace::shared().launchApplication("Terminal"); }

void QLNPreferences::showSpacesWindow(const void*) {
    if (!elCapitanSpacesWindow) return;
    elCapitanSpacesWindow->center();
    elCapitanSpacesWindow->makeKeyAndOrderFront();
    elCapitanSpacesWindow->setDelegate(this);
}

void QLNPreferences::showOstrevo(const void*) { maker_pages::open(maker_pages::Page::Website); }

void QLNPreferences::showAccessibilityInstructions(const void*) {
    maker_pages::open(maker_pages::Page::AccessibilityHelp);
}

void QLNPreferences::showSnapAreaHelp(const void*) { maker_pages::open(maker_pages::Page::SnapAreaHelp); }

void QLNPreferences::showHelp(const void*) {
    std::string contact = ns::UserDefaults::standard().stringForKey(kContactKey).value_or("");
    // The stored or default text then serves as a localization key, and text without a translation
    // is shown unchanged.
    if (contact.empty()) contact = kDefaultContact;
    ns::runInformationalAlertPanel(localized("Contact / Help"), localized(contact), localized("OK"));
}

void QLNPreferences::textfieldDone(const void*) {}
