// The settings window as its interface file lays it out: a titled window
// whose tab view holds the pages, most controls bound to settings keys, the
// shortcut recorders in a scrolling list, and the controls the controller
// drives itself (the warning, the colour wells, the double-click pop-up).

#include "settings/QLNPreferences.h"

#include "engine/QLNWindowActionID.h"
#include "platform/appkit/Button.h"
#include "platform/appkit/ColorWell.h"
#include "platform/appkit/Font.h"
#include "platform/appkit/Image.h"
#include "platform/appkit/ImageView.h"
#include "platform/appkit/Panel.h"
#include "platform/appkit/PopUpButton.h"
#include "platform/appkit/ScrollView.h"
#include "platform/appkit/TextField.h"
#include "platform/appkit/UserDefaultsController.h"
#include "platform/foundation/Bundle.h"
#include "settings/QLNPrefsWindow.h"
#include "settings/QLNRoundValue.h"
#include "settings/QLNTextField.h"

#include <string_view>

namespace {

// The tab view gets this size less a margin on each side, 600 × 500. Pages are 470 high, which
// leaves 30 points for the tabs, so the two sizes have to change together.
constexpr ns::Size kContentSize{640, 540};
constexpr ns::Size kPageSize{600, 470};
constexpr double kMargin = 20;
// The usual step between rows: a 22-point control and a 4-point gap.
constexpr double kRow = 26;

std::string localized(std::string_view text) { return ns::Bundle::mainBundle().localizedStringForKey(text); }

// The shared defaults controller is bound through key paths under "values", so "snapLeft" becomes
// "values.snapLeft".
std::string defaultsPath(std::string_view key) { return "values." + std::string(key); }

// Where the next control of a page goes: rows from the top down.
struct PageLayout {
    std::shared_ptr<ns::View> view = std::make_shared<ns::View>(ns::Rect{{0, 0}, kPageSize});
    // The bottom edge of the current 22-point row, with y growing upwards: the first row is at 470
    // - 20 - 22 = 428.
    double y = kPageSize.height - kMargin - 22;

    // A control taller than a row hangs down from the row's top, so that it
    // never rises into the row above.
    template <class T>
    std::shared_ptr<T> add(std::shared_ptr<T> control, double x, double width, double height = 22) {
        // With y = 402, a control 36 high is placed at 388 and reaches up to 424, the same top as
        // a 22-point control in that row.
        control->setFrame({x, height > 22 ? y + 22 - height : y, width, height});
        view->addSubview(control);
        return control;
    }
    // Moves down without knowing how tall the row's controls were. After a tall one the caller
    // passes a larger step, such as 44 after a 36-point text.
    void next(double by = kRow) { y -= by; }
};

// Adds a full-width checkbox tied to a setting and moves to the next row. The binding carries the
// value both ways; the box is returned so that a caller can also attach an action for work that
// has to follow a change.
std::shared_ptr<ns::Button> boundCheckbox(PageLayout& page, std::string_view title, std::string_view key) {
    auto box = ns::Button::checkboxWithTitle(localized(title));
    box->bind("value", ns::UserDefaultsController::shared(), defaultsPath(key));
    page.add(box, kMargin, kPageSize.width - 2 * kMargin);
    page.next();
    return box;
}

std::shared_ptr<ns::TextField> heading(PageLayout& page, std::string_view text) {
    auto label = ns::TextField::labelWithString(localized(text));
    label->setFont(ns::Font::boldSystemFont(13));
    page.add(label, kMargin, kPageSize.width - 2 * kMargin);
    page.next();
    return label;
}

// A window action that can have a shortcut: its id, which becomes the recorder's tag, and the
// label beside the recorder.
struct RecorderRow {
    std::int64_t id;
    std::string_view title;
};

// The order here is the order in the list, from the top down. Each id may appear once only,
// because the recorders are stored by id and a second row would replace the first one's entry.
constexpr RecorderRow kRecorderRows[] = {
    {WindowAction::LeftHalf, "Left half"},
    {WindowAction::RightHalf, "Right half"},
    {WindowAction::TopHalf, "Top half"},
    {WindowAction::BottomHalf, "Bottom half"},
    {WindowAction::TopLeftQuarter, "Top left quarter"},
    {WindowAction::TopRightQuarter, "Top right quarter"},
    {WindowAction::BottomLeftQuarter, "Bottom left quarter"},
    {WindowAction::BottomRightQuarter, "Bottom right quarter"},
    {WindowAction::LeftThird, "Left third"},
    {WindowAction::MiddleThird, "Middle third"},
    {WindowAction::RightThird, "Right third"},
    {WindowAction::LeftTwoThirds, "Left two thirds"},
    {WindowAction::RightTwoThirds, "Right two thirds"},
    {WindowAction::Maximize, "Maximize"},
    {WindowAction::MaximizeOnNextMonitor, "Maximize on the next display"},
    {WindowAction::Center, "Center"},
    {WindowAction::CenterOnNextMonitor, "Center on the next display"},
    {WindowAction::MoveToNextMonitor, "Move to the next display"},
    {WindowAction::TopLeftWithoutResizing, "Move to the top left"},
    {WindowAction::TopRightWithoutResizing, "Move to the top right"},
    {WindowAction::RestoreOldSize, "Restore the old size and position"},
    {WindowAction::Cycle, "Cycle through the positions"},
    {WindowAction::OverviewMenu, "Overview menu"},
    {WindowAction::SaveLayout1, "Save layout 1"},
    {WindowAction::RestoreLayout1, "Restore layout 1"},
    {WindowAction::SaveLayout2, "Save layout 2"},
    {WindowAction::RestoreLayout2, "Restore layout 2"},
    {WindowAction::SaveLayout3, "Save layout 3"},
    {WindowAction::RestoreLayout3, "Restore layout 3"},
    {WindowAction::SaveLayout4, "Save layout 4"},
    {WindowAction::RestoreLayout4, "Restore layout 4"},
    {WindowAction::FloatOnTop, "Float on top"},
};

// A choice in an action pop-up. The tag is the value that ends up in the setting.
struct DoubleclickItem {
    std::int64_t tag;
    std::string_view title;
};

// Shared by the double-click pop-up and the six pop-ups of the title bar buttons, so a row added
// here appears in all seven.
constexpr DoubleclickItem kDoubleclickItems[] = {
    {QLNNoAction, "No action"},
    {WindowAction::Maximize, "Maximize"},
    {WindowAction::Center, "Center"},
    {WindowAction::LeftHalf, "Left half"},
    {WindowAction::RightHalf, "Right half"},
    {WindowAction::TopHalf, "Top half"},
    {WindowAction::BottomHalf, "Bottom half"},
    {WindowAction::MinimizeWindow, "Minimize"},
};

// A pop-up of the window actions a click can run, bound to the setting
// that holds the chosen action's id.
std::shared_ptr<ns::PopUpButton> actionPopUp(std::string_view key) {
    std::vector<std::string> titles;
    for (const auto& item : kDoubleclickItems) titles.push_back(localized(item.title));
    auto popUp = ns::PopUpButton::popUpButtonWithTitles(titles);
    // Items were made from the same table in the same order, so index i means the same action in
    // both. The tags must be in place before the binding below, which selects an item by its tag.
    for (std::size_t i = 0; i < std::size(kDoubleclickItems); ++i) popUp->itemAtIndex(i)->setTag(kDoubleclickItems[i].tag);
    popUp->bind("selectedTag", ns::UserDefaultsController::shared(), defaultsPath(key));
    return popUp;
}

// The bundle's icon of a window action.
std::string pictogramName(std::int64_t id) {
    switch (id) {
    case WindowAction::Maximize: return "max";
    case WindowAction::MaximizeOnNextMonitor: return "maxnext";
    case WindowAction::LeftHalf: return "left";
    case WindowAction::RightHalf: return "right";
    case WindowAction::MoveToNextMonitor: return "next";
    case WindowAction::RestoreOldSize: return "oldsize";
    case WindowAction::TopLeftQuarter: return "topleft";
    case WindowAction::TopRightQuarter: return "topright";
    case WindowAction::BottomLeftQuarter: return "bottomleft";
    case WindowAction::BottomRightQuarter: return "bottomright";
    case WindowAction::TopHalf: return "top";
    case WindowAction::BottomHalf: return "bottom";
    case WindowAction::Center: return "center";
    case WindowAction::CenterOnNextMonitor: return "centernext";
    case WindowAction::LeftThird: return "leftthird";
    case WindowAction::MiddleThird: return "middlethird";
    case WindowAction::RightThird: return "rightthird";
    default: break;
    }
    // The layout actions are handled as one range. This relies on their ids being consecutive and
    // alternating between save and restore, starting with SaveLayout1.
    if (id >= WindowAction::SaveLayout1 && id <= WindowAction::RestoreLayout4) {
        // Each slot takes two ids. RestoreLayout2 is 3 past SaveLayout1, so its slot is 3 / 2 + 1
        // = 2, and the odd remainder gives "2-restore"; SaveLayout2, 2 past, gives plain "2".
        const std::int64_t slot = (id - WindowAction::SaveLayout1) / 2 + 1;
        return std::to_string(slot) + ((id - WindowAction::SaveLayout1) % 2 ? "-restore" : "");
    }
    // Actions without a picture name of their own, such as the two-thirds ones, get an empty name.
    return {};
}

} // namespace

// Creates the window and its pages, keeping in members the controls that the controller has to
// reach later. The colours and hideFloatOnTop are read while building, so they must hold their
// values before this runs.
void QLNPreferences::loadWindow() {
    // The corner size field below refers to this transformer by name, so it is registered before
    // any control is bound.
    QLNRoundValue::registerTransformer();
    auto w = std::make_shared<QLNPrefsWindow>(ns::Rect{{0, 0}, kContentSize}, ns::kWindowStyleMaskTitled |
                                                                                 ns::kWindowStyleMaskClosable |
                                                                                 ns::kWindowStyleMaskMiniaturizable);
    w->setTitle(localized(kWindowTitle));
    container = std::make_shared<ns::TabView>(ns::Rect{{kMargin, kMargin}, {kContentSize.width - 2 * kMargin,
                                                                             kContentSize.height - 2 * kMargin}});
    // The identifier names the tab in code and stays untranslated; only the label is localized.
    auto addPage = [&](const char* identifier, const char* label, std::shared_ptr<ns::View> view) {
        container->addTabViewItem(ns::TabViewItem::make(identifier, localized(label), std::move(view)));
    };

    // ---- General
    {
        PageLayout page;
        heading(page, "General");
        // The warning is 600 - 40 - 170 = 390 points wide and ends at x = 410, which leaves 10
        // points before the button at 420. Both are kept in members because whether they show
        // depends on the permission, not on a bound setting.
        apiWarning = page.add(ns::TextField::wrappingLabelWithString(
                                  localized("Quillane cannot move or resize windows: it does not have the "
                                            "Accessibility permission.")),
                              kMargin, kPageSize.width - 2 * kMargin - 170, 36);
        apiWarning->setTextColor(ns::Color::rgb(0.8, 0.1, 0.1));
        apiWarningButton = page.add(ns::Button::buttonWithTitle(localized("Grant Access…"), {}, this),
                                    kPageSize.width - kMargin - 160, 160, 30);
        apiWarningButton->setTarget_action(this, "checkAPI:", &QLNPreferences::checkAPI);
        // A step of 44 instead of 26 clears the 36-point warning, whose lower edge lies 14 points
        // below its row.
        page.next(44);
        // The binding stores the setting and the action lets the controller respond to the change.
        // The launch-at-login box below works the same way.
        boundCheckbox(page, "Show the menu bar icon", "showMenubarIcon")
            ->setTarget_action(this, "menubarIconStateChanged:", &QLNPreferences::menubarIconStateChanged);
        boundCheckbox(page, "Launch Quillane at login", "launchOnStartup")
            ->setTarget_action(this, "setlaunchOnStartup:", &QLNPreferences::setlaunchOnStartup);
        // The instructions stand at 260 while the warning shows and at 200
        // without it: the two buttons go below both places.
        auto specific = ns::Button::buttonWithTitle(localized("Specific Settings For Current Application"), {}, this);
        specific->setTarget_action(this, "showAppSpecificSettings:", &QLNPreferences::showAppSpecificSettings);
        specific->setFrame({kMargin, 150, 300, 30});
        page.view->addSubview(specific);
        auto disable = ns::Button::buttonWithTitle(localized("Disable Quillane For Current Application"), {}, this);
        disable->setTarget_action(this, "disableForCurrentApplication:", &QLNPreferences::disableForCurrentApplication);
        disable->setFrame({kMargin, 110, 300, 30});
        page.view->addSubview(disable);
        instructionsLabel = page.add(
            ns::TextField::wrappingLabelWithString(localized(
                "Drag a window to an edge or a corner of the screen to snap it there, or use the shortcuts.")),
            kMargin, kPageSize.width - 2 * kMargin, 40);
        // Replaces the frame that add has just given with a fixed place, from 200 to 240, above
        // the button whose top is at 180. Nothing calls next() afterwards, as the rest of the page
        // is placed by absolute frames.
        instructionsLabel->setFrame({kMargin, 200, kPageSize.width - 2 * kMargin, 40});
        auto version = ns::TextField::labelWithString(localized("Version") + " " +
                                                      ns::Bundle::mainBundle().shortVersionString());
        version->setFrame({kMargin, kMargin, 130, 20});
        page.view->addSubview(version);
        auto help = ns::Button::buttonWithTitle(localized("Contact / Help"), {}, this);
        help->setTarget_action(this, "showHelp:", &QLNPreferences::showHelp);
        // The bottom row is measured from the right edge: help starts at 430, the website button
        // at 320 and the accessibility help at 160, each 10 points from its neighbour. The version
        // text on the left ends at 150.
        help->setFrame({kPageSize.width - kMargin - 150, kMargin, 150, 30});
        page.view->addSubview(help);
        auto web = ns::Button::buttonWithTitle(localized("Website"), {}, this);
        web->setTarget_action(this, "showOstrevo:", &QLNPreferences::showOstrevo);
        web->setFrame({kPageSize.width - kMargin - 260, kMargin, 100, 30});
        page.view->addSubview(web);
        auto instructions = ns::Button::buttonWithTitle(localized("Accessibility Help"), {}, this);
        instructions->setTarget_action(this, "showAccessibilityInstructions:",
                                       &QLNPreferences::showAccessibilityInstructions);
        instructions->setFrame({kPageSize.width - kMargin - 420, kMargin, 150, 30});
        page.view->addSubview(instructions);
        addPage("general", "General", page.view);
    }

    // ---- Snapping
    {
        PageLayout page;
        heading(page, "Snap a dragged window at");
        // Pairs of a checkbox title and the setting that switches that snap zone on or off. They
        // fill the two columns row by row, so neighbours in the list stand side by side.
        const std::pair<std::string_view, std::string_view> zones[] = {
            {"The left edge", "snapLeft"},       {"The right edge", "snapRight"},
            {"The top edge", "snapTop"},         {"The top left corner", "snapTopLeft"},
            {"The top right corner", "snapTopRight"}, {"The bottom left corner", "snapBottomLeft"},
            {"The bottom right corner", "snapBottomRight"}};
        // Two columns, so that the title-bar buttons' choices fit below.
        const double column = (kPageSize.width - 2 * kMargin) / 2;
        for (std::size_t i = 0; i < std::size(zones); ++i) {
            auto box = ns::Button::checkboxWithTitle(localized(zones[i].first));
            box->bind("value", ns::UserDefaultsController::shared(), defaultsPath(zones[i].second));
            page.add(box, kMargin + (i % 2) * column, column - 10);
            // Moves down after the right-hand box, and also after the last one. With seven zones,
            // the box at index 6 stands alone on the left, and without the second test the next
            // checkbox would be drawn over it.
            if (i % 2 == 1 || i + 1 == std::size(zones)) page.next();
        }
        boundCheckbox(page, "Give a window its old size back when it is dragged away", "snapBack");
        boundCheckbox(page, "Animate the preview", "previewAnimated");
        boundCheckbox(page, "Round the preview's corners", "roundCorners");
        // A little extra space, so that the 24-point colour wells do not touch the checkbox above.
        page.next(4);
        page.add(ns::TextField::labelWithString(localized("Preview colour")), kMargin, 140);
        auto fill = page.add(std::make_shared<ns::ColorWell>(), kMargin + 150, 50, 24);
        // Both colour wells send the same action to the same target; the tag, 2 for the preview
        // and 1 for its border, is what differs between them.
        fill->setTag(2);
        // The wells are not bound to the defaults: they start with the colour the controller holds
        // at this moment, and later choices arrive through the action.
        fill->setColor(backgroundColorP);
        fill->setTarget_action(this, "setColor:", &QLNPreferences::setColor);
        page.add(ns::TextField::labelWithString(localized("Border colour")), kMargin + 230, 120);
        auto border = page.add(std::make_shared<ns::ColorWell>(), kMargin + 360, 50, 24);
        border->setTag(1);
        border->setColor(borderColorP);
        border->setTarget_action(this, "setColor:", &QLNPreferences::setColor);
        page.next(32);
        page.add(ns::TextField::labelWithString(localized("Corner size (points)")), kMargin, 180);
        auto corner = page.add(ns::TextField::textFieldWithString(""), kMargin + 190, 60);
        // The transformer stands between the stored number and the text, so the field shows the
        // converted value and not the raw setting.
        corner->bind("value", ns::UserDefaultsController::shared(), defaultsPath("cornerArea"),
                     ns::BindingOptions::transformedBy(QLNRoundValue::kName));
        page.next(32);
        page.add(ns::TextField::labelWithString(localized("Double-click on a title bar")), kMargin, 180);
        // The binding stores the chosen action's id, and the action set below also tells the
        // controller about the choice.
        doubleclickPopUp_ = page.add(actionPopUp("QLNTitlebarDoubleclick"), kMargin + 190, 200, 24);
        doubleclickPopUp_->setTarget_action(this, "enableDoubleclickToMinimize:",
                                            &QLNPreferences::enableDoubleclickToMinimize);
        page.next(34);
        // Each button's picture, then the action that button runs.
        const double group = (kPageSize.width - 2 * kMargin) / 3;
        // Adds a title line and, under it, a picture and an action pop-up for each of the three
        // buttons. The image views are passed by reference, so the ones made here land in the
        // controller's members; they are created without an image.
        auto buttonRow = [&](std::string_view title, std::shared_ptr<ns::ImageView>& red,
                             std::shared_ptr<ns::ImageView>& yellow, std::shared_ptr<ns::ImageView>& green,
                             std::string_view suffix) {
            page.add(ns::TextField::labelWithString(localized(title)), kMargin, kPageSize.width - 2 * kMargin);
            page.next();
            // Pointers to the caller's members, so that the loop can fill each of them.
            const std::pair<std::shared_ptr<ns::ImageView>*, std::string_view> buttons[] = {
                {&red, "redButton"}, {&yellow, "yellowButton"}, {&green, "greenButton"}};
            for (std::size_t i = 0; i < std::size(buttons); ++i) {
                const double x = kMargin + static_cast<double>(i) * group;
                *buttons[i].first = std::make_shared<ns::ImageView>(ns::Rect{x, page.y + 5, 14, 14});
                page.view->addSubview(*buttons[i].first);
                // The setting's key is the button's name plus the suffix: "redButton" for the
                // first row and "redButtonOther" for the second. The two rows therefore store
                // their choices separately.
                page.add(actionPopUp(std::string(buttons[i].second) + std::string(suffix)), x + 20, group - 30, 24);
            }
            page.next(30);
        };
        buttonRow("Right-click on the title bar buttons runs their actions", red1, yellow1, green1, "");
        // This second row is the last thing that fits: its title is at y = 62 and its pop-ups
        // reach down to 34. Another row on this page would need space taken from the ones above.
        buttonRow("Other clicks on the title bar buttons run their actions", red2, yellow2, green2, "Other");
        addPage("snapping", "Snapping", page.view);
    }

    // ---- Shortcuts: one recorder a window action, in a scrolling list
    {
        const double rowHeight = 30;
        // Room for every row of the table and a margin at the bottom: 32 × 30 + 20 = 980 points,
        // more than twice the page's height, hence the scroll view.
        const double docHeight = rowHeight * static_cast<double>(std::size(kRecorderRows)) + kMargin;
        auto document = std::make_shared<ns::View>(ns::Rect{0, 0, kPageSize.width - 20, docHeight});
        // Rows are placed from the top down: the first is at 980 - 30 = 950 and the last of the 32
        // at 20.
        double y = docHeight - rowHeight;
        for (const auto& row : kRecorderRows) {
            // With hideFloatOnTop set, its row is skipped altogether and y does not move. As it is
            // the last row, this only leaves more empty space at the end of the list.
            if (row.id != WindowAction::FloatOnTop || !hideFloatOnTop) {
                const int number = static_cast<int>(row.id);
                // Only actions in these two id ranges get an image view. The label's position does
                // not depend on it, so rows without a picture still line up with the others.
                if ((number >= 1 && number <= 22) || (number >= 2001 && number <= 2008)) {
                    auto picto = std::make_shared<ns::ImageView>(ns::Rect{kMargin, y + 3, 22, 22});
                    picto->setImage(ns::Image::artworkNamed(pictogramName(row.id)));
                    document->addSubview(picto);
                    // Kept by action id, so that the view of a given action can be found again
                    // later.
                    pictogramViews[number] = picto;
                }
            }
            auto label = ns::TextField::labelWithString(localized(row.title));
            label->setFrame({kMargin + 30, y + 4, 280, 20});
            document->addSubview(label);
            auto recorder = std::make_shared<ShortcutRecorderControl>(ns::Rect{kMargin + 320, y + 2, 200, 24});
            // All recorders share one delegate and one action, so the tag is how the controller
            // can tell which window action a recorded shortcut belongs to.
            recorder->setTag(row.id);
            recorder->setDelegate(this);
            recorder->setTarget_action(this, "setHotkey:", &QLNPreferences::setHotkey);
            if (row.id == WindowAction::FloatOnTop) {
                label->setHidden(hideFloatOnTop);
                recorder->setHidden(hideFloatOnTop);
                sr5461b = recorder;
            }
            document->addSubview(recorder);
            // Lets the controller find a recorder from its action's id, for instance to update the
            // shortcut it shows.
            recorders[row.id] = recorder;
            y -= rowHeight;
        }
        // The scroll view itself serves as the page here, at the full page size, so this page uses
        // no PageLayout.
        scrollView = std::make_shared<ns::ScrollView>(ns::Rect{{0, 0}, kPageSize});
        scrollView->setHasVerticalScroller(true);
        scrollView->setDocumentView(document);
        addPage("shortcuts", "Shortcuts", scrollView);
    }

    // ---- Snap Areas
    {
        PageLayout page;
        heading(page, "Snap Areas");
        // The setting is stored in the negative: a ticked box means that Snap Areas are off.
        boundCheckbox(page, "Switch Snap Areas off", "QLNDisableSnapAreas");
        boundCheckbox(page, "New Snap Areas are invisible until a window is dragged over them",
                      "QLNSnapAreaDefaultInvisible");
        auto help = ns::Button::buttonWithTitle(localized("Snap Area Help"), {}, this);
        help->setTarget_action(this, "showSnapAreaHelp:", &QLNPreferences::showSnapAreaHelp);
        page.add(help, kMargin, 160, 30);
        addPage("snapareas", "Snap Areas", page.view);
    }

    // ---- Stage Manager
    {
        PageLayout page;
        heading(page, "Stage Manager");
        boundCheckbox(page, "Leave room for the strip of recent applications", "MVLStageManagerLeaveGap");
        addPage("stagemanager", "Stage Manager", page.view);
    }

    // ---- Advanced
    {
        PageLayout page;
        heading(page, "When the Dock stops answering");
        page.add(ns::TextField::wrappingLabelWithString(
                     localized("Copy this command, paste it into Terminal and press Return to restart the Dock.")),
                 kMargin, kPageSize.width - 2 * kMargin, 36);
        // As on the first page, the larger step makes room for a 36-point text.
        page.next(44);
        // Kept in a member so that the controller can read the command from the field after this
        // method has returned.
        dockKillTextField = std::make_shared<QLNTextField>();
        dockKillTextField->setStringValue("killall Dock");
        dockKillTextField->setEditable(true);
        dockKillTextField->setTarget_action(this, "textfieldDone:", &QLNPreferences::textfieldDone);
        // The field, the copy button and the terminal button share one row: 20 to 320, 330 to 410
        // and 420 to 550. The 28-point buttons hang 6 points below the field, and the step of 40
        // further down allows for that.
        page.add(dockKillTextField, kMargin, 300);
        auto copy = ns::Button::buttonWithTitle(localized("Copy"), {}, this);
        copy->setTarget_action(this, "copyText:", &QLNPreferences::copyText);
        page.add(copy, kMargin + 310, 80, 28);
        auto terminal = ns::Button::buttonWithTitle(localized("Open Terminal"), {}, this);
        terminal->setTarget_action(this, "openTerminal:", &QLNPreferences::openTerminal);
        page.add(terminal, kMargin + 400, 130, 28);
        page.next(40);
        auto spaces = ns::Button::buttonWithTitle(localized("Windows and Spaces…"), {}, this);
        // This button's action is for the separate panel that is built just below, not for another
        // page of the tab view.
        spaces->setTarget_action(this, "showSpacesWindow:", &QLNPreferences::showSpacesWindow);
        page.add(spaces, kMargin, 200, 30);
        addPage("advanced", "Advanced", page.view);
    }

    // The panel is made together with the main window but is not put on screen here. It has no
    // delegate set and is kept in a member, so it stays available after this method returns.
    elCapitanSpacesWindow = std::make_shared<ns::Panel>(
        ns::Rect{0, 0, 420, 160}, ns::kWindowStyleMaskTitled | ns::kWindowStyleMaskClosable |
                                      ns::kWindowStyleMaskUtilityWindow);
    elCapitanSpacesWindow->setTitle(localized("Windows and Spaces"));
    auto spacesText = ns::TextField::wrappingLabelWithString(
        localized("Windows snap on the Space they are on. To move a window to another Space, drag it there in "
                  "Mission Control, then snap it."));
    // The text fills the panel inside an even margin: 380 × 120 points of the 420 × 160.
    spacesText->setFrame({kMargin, kMargin, 420 - 2 * kMargin, 160 - 2 * kMargin});
    elCapitanSpacesWindow->contentView()->addSubview(spacesText);

    w->contentView()->addSubview(container);
    w->setDelegate(this);
    // Handed over last, when the tab view is in place and the delegate is set, so that the
    // controller never holds a half-built window.
    setWindow(w);
}
