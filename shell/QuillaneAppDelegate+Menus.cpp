// The status item in the menu bar, the status menu it pops up and the
// submenu of window actions; the overview menu embeds the status menu.

#include "shell/QuillaneAppDelegate.h"

#include "engine/KDMacWinHandler.h"
#include "engine/MenuShortcuts.h"
#include "platform/appkit/NamedImage.h"
#include "platform/appkit/StatusBar.h"
#include "platform/appkit/Workspace.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/UserDefaults.h"
#include "settings/QLNPreferences.h"
#include "shell/input/QLNSwitchObserver.h"
#include "snapareas/QLNDragPointCenter.h"

#include <array>
#include <string_view>

namespace wa = WindowAction;

namespace {

// Not shown to the user: menuWillOpen and menuDidClose know the status menu by this title. It must
// stay different from the submenu's title, because the submenu has the same delegate.
constexpr const char* kStatusMenuTitle = "MenubarMenu";
constexpr const char* kSubmenuTitle = "Quillane Overview";
// Decides the icon: yellow while this is unset, the plain template image once the menu has been
// opened.
constexpr const char* kDidClickKey = "QLNDidClickHighlightedMenuItem";
constexpr const char* kDidRateKey = "QLNDidClickRateButton1";
// Left and right button down.
constexpr ns::EventMask kStatusItemActionMask = ns::kEventMaskLeftMouseDown | ns::kEventMaskRightMouseDown;
// Given to the images of the Snap Areas submenu in place of their own size, so that they line up.
constexpr ns::Size kSnapAreaImageSize{15, 15};

// One row of the window actions submenu. The key is the setting that switches the item on, and the
// tag serves twice: it is put on the menu item and it finds the action's keyboard shortcut.
struct SubmenuEntry {
    std::string_view key; // empty: the end of a group
    std::string_view title;
    QLNWindowActionID tag;
    std::string_view image;
    bool isTemplate;
};

// Only the empty key and the title of such a row are read; the loop moves on before it reaches the
// other fields.
constexpr SubmenuEntry kGroupEnd{{}, {}, 0, {}, false};

// The order of the rows is the order in the menu. The array size must match their number: too
// small does not compile, and too large fills the rest with empty keys, which would read as
// further group ends. Images marked false keep their own colours; the others are tinted by the
// system.
constexpr std::array<SubmenuEntry, 38> kSubmenuEntries = {{
    {"max_m", "Maximize", wa::Maximize, "max", false},
    {"left_m", "Left half", wa::LeftHalf, "left", true},
    {"right_m", "Right half", wa::RightHalf, "right", true},
    {"top_m", "Top half", wa::TopHalf, "top", true},
    {"bottom_m", "Bottom half", wa::BottomHalf, "bottom", true},
    {"center_m", "Center", wa::Center, "center", true},
    kGroupEnd,
    {"topleft_m", "Top left quarter", wa::TopLeftQuarter, "topleft", true},
    {"topright_m", "Top right quarter", wa::TopRightQuarter, "topright", true},
    {"bottomleft_m", "Bottom left quarter", wa::BottomLeftQuarter, "bottomleft", true},
    {"bottomright_m", "Bottom right quarter", wa::BottomRightQuarter, "bottomright", true},
    kGroupEnd,
    {"centernext_m", "Center on next monitor", wa::CenterOnNextMonitor, "centernext", true},
    {"next_m", "Move to next monitor", wa::MoveToNextMonitor, "next", true},
    {"maxnext_m", "Maximize on next monitor", wa::MaximizeOnNextMonitor, "maxnext", true},
    kGroupEnd,
    {"leftthird_m", "Left third", wa::LeftThird, "leftthird", true},
    {"middlethird_m", "Middle third", wa::MiddleThird, "middlethird", true},
    {"rightthird_m", "Right third", wa::RightThird, "rightthird", true},
    kGroupEnd,
    {"lefttwothird_m", "Left Two Thirds", wa::LeftTwoThirds, "lefttwothird", true},
    {"righttwothird_m", "Right Two Thirds", wa::RightTwoThirds, "righttwothird", true},
    kGroupEnd,
    {"leftwithout_m", "Move to top left, without resizing", wa::TopLeftWithoutResizing, "leftwithoutresizing", true},
    {"rightwithout_m", "Move to top right, without resizing", wa::TopRightWithoutResizing, "rightwithoutresizing",
     true},
    {"", "layouts", 0, {}, false}, // the group end before the layouts, only when one of them is on
    {"2001_m", "Save current window layout as 1", wa::SaveLayout1, "1", true},
    {"2002_m", "Restore saved window layout 1", wa::RestoreLayout1, "1-restore", true},
    {"2003_m", "Save current window layout as 2", wa::SaveLayout2, "2", true},
    {"2004_m", "Restore saved window layout 2", wa::RestoreLayout2, "2-restore", true},
    {"2005_m", "Save current window layout as 3", wa::SaveLayout3, "3", true},
    {"2006_m", "Restore saved window layout 3", wa::RestoreLayout3, "3-restore", true},
    {"2007_m", "Save current window layout as 4", wa::SaveLayout4, "4", true},
    {"2008_m", "Restore saved window layout 4", wa::RestoreLayout4, "4-restore", true},
    kGroupEnd,
    {"oldsize_m", "Restore old size & position", wa::RestoreOldSize, "oldsize", false},
    {"cycle_lrm", "Cycle left half => maximize => right half", wa::Cycle, "cycle", true},
    {"float_on_top_m", "Toggle Float Window On Top", wa::FloatOnTop, "cycle", true},
}};

// The switches whose items make the submenu worth having; the two-thirds,
// the layouts and floating alone do not.
constexpr std::array<std::string_view, 20> kCountedSwitches = {
    "max_m",     "left_m",        "right_m",    "top_m",      "bottom_m",       "center_m",       "topleft_m",
    "topright_m", "bottomleft_m", "bottomright_m", "centernext_m", "next_m",     "maxnext_m",      "leftthird_m",
    "middlethird_m", "rightthird_m", "leftwithout_m", "rightwithout_m", "oldsize_m", "cycle_lrm"};

constexpr std::array<std::string_view, 8> kLayoutSwitches = {"2001_m", "2002_m", "2003_m", "2004_m",
                                                             "2005_m", "2006_m", "2007_m", "2008_m"};

// The English text is itself the key of the translation and is what shows when there is none.
// Changing a title, even the leading space of " Preferences", therefore loses its translations
// until their key is changed too.
std::string localized(std::string_view text) { return ns::Bundle::mainBundle().localizedStringForKey(text); }

bool atLeast(int major, int minor) { return ns::ProcessInfo::isOperatingSystemAtLeastVersion({major, minor, 0}); }

// Gives none when there is no image of that name, and the item then goes without one. The size is
// left alone unless one is passed.
std::optional<ns::NamedImage> templateImage(std::string_view name, std::optional<ns::Size> size = std::nullopt) {
    auto image = ns::imageNamed(name);
    if (!image) return image;
    image->isTemplate = true;
    if (size) image->size = *size;
    return image;
}

// The symbol on macOS 13 and later; none before.
std::optional<ns::NamedImage> symbolFrom13(std::string_view name) {
    // Callers hand the result straight to the item, so on older systems the entry simply has no
    // image.
    return atLeast(13, 0) ? ns::systemSymbolImage(name) : std::nullopt;
}

} // namespace

// ---- The status item --------------------------------------------------------------

void QuillaneAppDelegate::insertOrRemoveMenubarIcon() {
    // Brings the icon in line with the "showMenubarIcon" setting and may be called again at any
    // time: it either takes the item away or replaces it with a new one.
    auto& bar = ns::StatusBar::systemStatusBar();
    auto& defaults = ns::UserDefaults::standard();
    if (!defaults.boolForKey("showMenubarIcon")) {
        // The bar needs the item to remove it, so this comes before the pointer is dropped. An
        // empty pointer is also what tells the menu methods that there is no icon.
        if (statusItem) bar.removeStatusItem(statusItem);
        statusItem.reset();
        return;
    }
    // The item shown before goes first: the bar keeps every item it made,
    // and a second icon would be left behind.
    if (statusItem) bar.removeStatusItem(statusItem);
    statusItem = bar.statusItemWithLength(ns::kSquareStatusItemLength);
    // Under this name the system remembers where the user has moved the icon, so a new name would
    // lose that place.
    statusItem->setAutosaveName("Quillane");
    if (defaults.boolForKey(kDidClickKey)) {
        statusItem->setImage(templateImage("QLNMenubarIcon"));
    } else {
        auto yellow = ns::imageNamed("QLNMenubarIconYellow");
        // As a template only the shape of the image would count and the yellow would be lost.
        if (yellow) yellow->isTemplate = false;
        statusItem->setImage(yellow);
    }
    statusItem->setTarget(this);
    // The action holds a bare pointer to the delegate, so the item must not be used after the
    // delegate is gone.
    statusItem->setAction({"menuClick:", [this](ns::StatusItem& sender) { menuClick(&sender); }});
    // By default a status item acts when the left button is released, and a right click would not
    // open the menu.
    statusItem->sendActionOn(kStatusItemActionMask);
    statusItem->setToolTip("Quillane");
}

// The menu is built anew at each click, so it follows the settings, shortcuts and controllers as
// they are at that moment.
void QuillaneAppDelegate::menuClick(const void*) {
    auto menu = createMenu();
    ns::UserDefaults::standard().setBool_forKey(true, kDidClickKey);
    // Set before the menu pops up, or menuWillOpen would not be told of it. createMenu leaves the
    // delegate unset, so another user of that menu gets these calls only by setting it too.
    menu->setDelegate(this);
    if (statusItem) statusItem->popUpStatusItemMenu(menu);
}

// Opening the menu is what ends the yellow icon: the mark is stored for later launches and the
// image is changed on the spot. The mark is stored even when there is no icon in the menu bar.
void QuillaneAppDelegate::menuWillOpen(ns::Menu& menu) {
    if (menu.title() != kStatusMenuTitle) return;
    ns::UserDefaults::standard().setBool_forKey(true, kDidClickKey);
    if (!statusItem) return;
    statusItem->setImage(templateImage("QLNMenubarIcon"));
    statusItem->highlight(true);
}

// Takes back the highlight only; the template image set at opening stays.
void QuillaneAppDelegate::menuDidClose(ns::Menu& menu) {
    if (menu.title() != kStatusMenuTitle || !statusItem) return;
    statusItem->highlight(false);
}

// ---- The status menu ----------------------------------------------------------------

std::shared_ptr<ns::Menu> QuillaneAppDelegate::createMenu() {
    auto menu = ns::Menu::make(kStatusMenuTitle);
    // With automatic enabling AppKit would work out the state of the items from their targets and
    // override the setEnabled calls below.
    menu->setAutoenablesItems(false);
    const bool from13 = atLeast(13, 0);
    // Makes, fills and appends an item, then returns it so that the caller can still add a
    // binding, a submenu or a tool tip. Entries that only open a submenu pass an empty action and
    // no target.
    auto add = [&](std::string_view title, ns::MenuItem::Action action, const void* target,
                   std::optional<ns::NamedImage> image) {
        auto item = ns::MenuItem::make(localized(title), std::move(action), "");
        item->setTarget(target);
        item->setImage(std::move(image));
        item->setEnabled(true);
        menu->addItem(item);
        return item;
    };
    auto separator = [&] { menu->addItem(ns::MenuItem::separatorItem()); };

    add(" Preferences", {"openPreferences", [this](ns::MenuItem&) { openPreferences(); }}, this,
        ns::imageNamed("NSActionTemplate"));
    separator();
    add("Specific Settings For Current Application", {"openAppSettings", [this](ns::MenuItem&) { openAppSettings(); }},
        this, symbolFrom13("slider.horizontal.below.square.filled.and.square"));

    // The two switches follow the frontmost application's record; exactly
    // one of them is shown.
    const ns::MenuItem::Action toggle{"toggleWindowSnappingForCurrentApplication", [this](ns::MenuItem&) {
                                          // The controller is looked up when the item is chosen,
                                          // not when the menu is built. After a start-up error it
                                          // may still be missing, and the choice then does
                                          // nothing.
                                          if (prefController) prefController->toggleWindowSnappingForCurrentApplication();
                                      }};
    // Without an observer or a current application this says false, so the item that disables is
    // the one shown.
    auto snappingDisabled = [] {
        const QLNSwitchObserver* observer = QLNSwitchObserver::current();
        return observer && observer->currentQLNApplication && observer->currentQLNApplication->windowSnappingDisabled;
    };
    constexpr const char* kKeyPath = "self.currentQLNApplication.windowSnappingDisabled";
    auto disable = add("Disable Quillane For Current Application", toggle, prefController.get(),
                       symbolFrom13("rectangle.slash"));
    // Both items read the same flag, the second one negated. With the flag true this item is
    // hidden and the enabling one shows; with false it is the other way round. Binding both the
    // same way would show or hide them together.
    disable->bindHidden(kKeyPath, snappingDisabled);
    auto enable = add(" Enable Quillane For Current Application", toggle, prefController.get(),
                      from13 ? ns::systemSymbolImage("play.rectangle") : std::nullopt);
    enable->setImage(ns::imageNamed("NSGoRightTemplate"));
    enable->bindHidden(kKeyPath, snappingDisabled, "NSNegateBoolean");

    // The separator belongs to the entry, so with Snap Areas off both are left out. With them on,
    // the centre is made here if the start-up has not made it.
    if (dragPointsEnabled) {
        if (!dragPointWC) dragPointWC = makeDragPointCenter();
        separator();
        auto snapAreas = add("Snap Areas (Advanced Feature)", {}, nullptr, symbolFrom13("rectangle.3.group"));
        auto submenu = ns::Menu::make("Snap Areas");
        // This pointer only serves as the target of the items; their actions go through the member
        // and test it again when they run.
        const QLNDragPointCenter* center = dragPointWC.get();
        auto sub = [&](std::string_view title, ns::MenuItem::Action action, const void* target, std::string_view image) {
            auto item = ns::MenuItem::make(localized(title), std::move(action), "");
            item->setTarget(target);
            item->setImage(templateImage(image, kSnapAreaImageSize));
            item->setEnabled(true);
            submenu->addItem(item);
        };
        sub("Create New Snap Area (Use Active Window As Template)",
            {"createDragPointFromCurrentlyActiveWindow",
             [this](ns::MenuItem&) {
                 if (dragPointWC) dragPointWC->createDragPointFromCurrentlyActiveWindow();
             }},
            center, "addimage");
        sub("Edit Snap Areas", {"editSnappingPoints", [this](ns::MenuItem&) {
                                    if (dragPointWC) dragPointWC->editSnappingPoints();
                                }},
            center, "NSActionTemplate");
        sub("Show Snap Area Instructions", {"showSnapAreaHelp:", [this](ns::MenuItem& i) { showSnapAreaHelp(&i); }},
            this, "questionmark");
        submenu->setAutoenablesItems(false);
        snapAreas->setSubmenu(submenu);
    }

    // No submenu means that none of the counted switches is on, and the entry is then left out
    // together with its separator.
    if (auto windowActions = createWindowSnappingSubmenu()) {
        separator();
        auto item = add("Change Window Position / Size", {}, nullptr, symbolFrom13("macwindow.on.rectangle"));
        const ns::Dictionary shortcuts = menu_shortcuts::currentStore();
        // A key is shown only when both parts of the shortcut are there; a mask of 0 counts as no
        // shortcut and the character is not even asked for.
        if (const std::uint64_t mask = getModifierForID_fromDict(wa::OverviewMenu, shortcuts))
            if (const auto key = getCharacterForID_fromDict(wa::OverviewMenu, shortcuts)) {
                item->setKeyEquivalent(*key);
                item->setKeyEquivalentModifierMask(mask);
            }
        item->setSubmenu(windowActions);
    }

    separator();
    auto& defaults = ns::UserDefaults::standard();
    // An unset key reads as false, so the entry shows until it is chosen once; rateQLN sets the
    // key and the next menu is built without it.
    if (!defaults.boolForKey(kDidRateKey)) {
        auto rate = add("Rate Quillane", {"rateQLN", [this](ns::MenuItem&) { rateQLN(); }}, this,
                        symbolFrom13("star.leadinghalf.filled"));
        rate->setToolTip(localized("Rate Quillane"));
        separator();
    }
    auto quit = add("Quit Quillane", {"actionQuit:", [this](ns::MenuItem& i) { actionQuit(&i); }}, this, std::nullopt);
    quit->setToolTip(localized("Click to Quit this App"));
    return menu;
}

// Builds the submenu from the table, or gives null when it would not be worth having. With only
// "2001_m" on there is no submenu, while "max_m" and "2001_m" together give one that holds both
// items.
std::shared_ptr<ns::Menu> QuillaneAppDelegate::createWindowSnappingSubmenu() {
    auto& defaults = ns::UserDefaults::standard();
    bool anyCounted = false;
    for (const auto key : kCountedSwitches) anyCounted = anyCounted || defaults.boolForKey(key);
    if (!anyCounted) return nullptr;
    bool anyLayout = false;
    for (const auto key : kLayoutSwitches) anyLayout = anyLayout || defaults.boolForKey(key);
    // Floating needs macOS 12.3 besides its own switch.
    const bool floatAvailable = atLeast(12, 3);

    auto menu = ns::Menu::make(kSubmenuTitle);
    menu->setDelegate(this);
    const ns::Dictionary shortcuts = menu_shortcuts::currentStore();
    KDMacWinHandler& handler = KDMacWinHandler::sharedInstance();
    for (const auto& e : kSubmenuEntries) {
        if (e.key.empty()) {
            const bool layoutsEnd = e.title == "layouts";
            const auto& items = menu->itemArray();
            // A group end adds a separator only after a real item, so a group with all its
            // switches off leaves neither a leading nor a doubled line. With "left_m" and
            // "leftthird_m" alone on, the first group end adds one and the next two find it
            // already last and add none. The end before the layouts is also passed over when no
            // layout is on.
            if ((!layoutsEnd || anyLayout) && !items.empty() && !items.back()->isSeparatorItem()) {
                auto separator = ns::MenuItem::separatorItem();
                separator->setTag(QLNMenuSeparatorTag);
                menu->addItem(separator);
            }
            continue;
        }
        if (!defaults.boolForKey(e.key)) continue;
        const bool isFloat = e.tag == wa::FloatOnTop;
        if (isFloat && !floatAvailable) continue;
        // Floating has an action of its own; the others share one, which receives the item and
        // with it the tag that tells them apart.
        ns::MenuItem::Action action =
            isFloat ? ns::MenuItem::Action{"floatOnTop:", [](ns::MenuItem& i) { KDMacWinHandler::sharedInstance().floatOnTop(&i); }}
                    : ns::MenuItem::Action{"menubarMenuMove:",
                                           [](ns::MenuItem& i) { KDMacWinHandler::sharedInstance().menubarMenuMove(i); }};
        auto item = ns::MenuItem::make(localized(e.title), std::move(action), "");
        item->setTarget(&handler);
        item->setTag(e.tag);
        auto image = ns::imageNamed(e.image);
        // Set from the row for each image, so that the full-colour ones are not tinted.
        if (image) image->isTemplate = e.isTemplate;
        item->setImage(image);
        item->setEnabled(true);
        // The same rule as for the entry in the status menu: no modifier or no character, no key.
        // Both are read from the store fetched before the loop, so the items of one menu agree.
        if (const std::uint64_t mask = getModifierForID_fromDict(e.tag, shortcuts))
            if (const auto key = getCharacterForID_fromDict(e.tag, shortcuts)) {
                item->setKeyEquivalent(*key);
                item->setKeyEquivalentModifierMask(mask);
            }
        menu->addItem(item);
    }
    menu->setAutoenablesItems(false);
    return menu;
}

// A plain pass-through, as is the next method. Callers take 0 here, or no character there, to mean
// that the action has no shortcut to show.
std::uint64_t QuillaneAppDelegate::getModifierForID_fromDict(std::int64_t actionID, const ns::Dictionary& shortcuts) {
    return menu_shortcuts::modifierForID(actionID, shortcuts);
}

std::optional<std::string> QuillaneAppDelegate::getCharacterForID_fromDict(std::int64_t actionID,
                                                                          const ns::Dictionary& shortcuts) {
    return menu_shortcuts::characterForID(actionID, shortcuts);
}

void QuillaneAppDelegate::rateQLN() {
    // Stored before the store page opens and whatever comes of that, so choosing the entry once is
    // enough to remove it.
    ns::UserDefaults::standard().setBool_forKey(true, kDidRateKey);
    ns::Workspace::shared().openURL(kAppStoreURL);
}
