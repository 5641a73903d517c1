// The permission window as its interface files describe it: a titled
// window whose tab view holds the three pages, each a heading, a text and
// the buttons wired to the controller's actions. The file for macOS 13 and
// later names the system's "System Settings", the other "System Preferences".

#include "shell/QLNAccessibilityWarningWC.h"

#include "platform/appkit/Button.h"
#include "platform/appkit/Font.h"
#include "platform/appkit/TabView.h"
#include "platform/appkit/TextField.h"
#include "platform/foundation/Bundle.h"

#include <functional>
#include <string_view>
#include <vector>

namespace {

// Shared by the window, the tab view and each page, so the fixed positions below fit together
// without any resizing.
constexpr ns::Size kContentSize{520, 250};
constexpr double kMargin = 20;

std::string localized(std::string_view text) { return ns::Bundle::mainBundle().localizedStringForKey(text); }

// The title is a key for localization; the selector is the name given to the button's action, and
// the member function is what a click runs.
struct PageButton {
    const char* title;
    const char* selector;
    void (QLNAccessibilityWarningWC::*action)(const void*);
};

// Lays a page out in coordinates that start at the bottom left. The heading takes y 208 to 230
// (250 - 20 - 22 = 208), the text 70 to 200 and the buttons 20 to 50, so a change to one height
// has to be matched in the others.
std::shared_ptr<ns::View> page(QLNAccessibilityWarningWC& controller, std::string_view heading, std::string_view text,
                               const std::vector<PageButton>& buttons) {
    auto view = std::make_shared<ns::View>(ns::Rect{{0, 0}, kContentSize});
    auto title = ns::TextField::labelWithString(localized(heading));
    title->setFont(ns::Font::boldSystemFont(15));
    title->setFrame({kMargin, kContentSize.height - kMargin - 22, kContentSize.width - 2 * kMargin, 22});
    view->addSubview(title);
    auto body = ns::TextField::wrappingLabelWithString(localized(text));
    body->setFrame({kMargin, 70, kContentSize.width - 2 * kMargin, kContentSize.height - 70 - kMargin - 30});
    view->addSubview(body);
    // Buttons are placed from the right margin leftwards, starting at 520 - 20 = 500. A last
    // button 90 wide sits at x 410, and the next one ends at 400, leaving a gap of 10.
    double right = kContentSize.width - kMargin;
    // Goes backwards so that the list reads from left to right on screen, with its last entry at
    // the far right.
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        // Copied out of the list because the click comes long after the list is gone. The
        // controller is captured by reference and so has to outlive any click on the button.
        const auto method = it->action;
        auto button = ns::Button::buttonWithTitle(
            localized(it->title),
            {it->selector, [&controller, method](ns::Control& sender) { (controller.*method)(&sender); }},
            &controller);
        // The fitted width is read just below, so this has to come first. Long translations widen
        // the button; short titles still get 90.
        button->sizeToFit();
        const double width = std::max(90.0, button->frame().width());
        button->setFrame({right - width, kMargin, width, 30});
        right -= width + 10;
        view->addSubview(button);
    }
    return view;
}

} // namespace

// Builds the window in code and leaves its placing, level and delegate to windowDidLoad.
void QLNAccessibilityWarningWC::loadWindow() {
    // The wording follows the name the controller was made with, not a fresh look at the system
    // version. Any other name gives the older wording.
    const bool from13 = windowNibName() == "QLNAccessibilityWarningWC13";
    const std::string settings = from13 ? "System Settings" : "System Preferences";

    auto w = std::make_shared<ns::Window>(ns::Rect{{0, 0}, kContentSize},
                                          ns::kWindowStyleMaskTitled | ns::kWindowStyleMaskClosable);
    w->setTitle(localized("Quillane Permissions"));
    // The member has to be set before the permission check in windowDidLoad, because selectPage
    // does nothing while it is null.
    tabView = std::make_shared<ns::TabView>(ns::Rect{{0, 0}, kContentSize});
    // With no tabs to click, the user cannot skip a page; the controller alone decides which one
    // shows.
    tabView->setTabViewType(ns::TabViewType::NoTabsNoBorder);

    // The identifier is what selectPage looks for and selectedPage returns, so it must match the
    // strings used in the controller exactly. It is not localized, unlike the label.
    auto add = [&](const char* identifier, const char* label, std::shared_ptr<ns::View> view) {
        auto item = std::make_shared<ns::TabViewItem>(identifier);
        item->setLabel(localized(label));
        item->setView(std::move(view));
        tabView->addTabViewItem(item);
    };
    // The two texts differ in the path through the settings as well as in the name, so each is a
    // whole string with its own localization key.
    add("1", "Accessibility",
        page(*this, "Quillane needs the Accessibility permission",
             from13 ? "To move and resize the windows of other applications, Quillane needs the Accessibility "
                      "permission. Open System Settings and switch Quillane on under Privacy & Security > "
                      "Accessibility. This window moves aside and follows along."
                    : "To move and resize the windows of other applications, Quillane needs the Accessibility "
                      "permission. Open System Preferences and switch Quillane on under Security & Privacy > "
                      "Privacy > Accessibility. This window moves aside and follows along.",
             {{"Help", "showAccessibilityDocumentation:", &QLNAccessibilityWarningWC::showAccessibilityDocumentation},
              {from13 ? "Open System Settings" : "Open System Preferences", "openAccessibilityPane:",
               &QLNAccessibilityWarningWC::openAccessibilityPane}}));
    // The text is joined before it is looked up, so there are two localization keys, one ending in
    // each settings name. The joined string is a temporary, which is enough because page()
    // finishes using its view of it within this statement.
    add("Screenrecording", "Screen Recording",
        page(*this, "One more step: Screen Recording",
             "Floating copies of windows and window titles need the Screen Recording permission. The system asks "
             "for it when you continue; you can also switch Quillane on under Screen Recording in " +
                 std::string(settings) + ".",
             {{"Open Screen Recording Settings", "openScreenRecordingSettings:",
               &QLNAccessibilityWarningWC::openScreenRecordingSettings},
              {"Continue", "screenRecordingContinue:", &QLNAccessibilityWarningWC::screenRecordingContinue}}));
    // The last page; its single button opens the settings and closes this window.
    add("2", "Done",
        page(*this, "Quillane is ready",
             "Drag a window to an edge or a corner of the screen to snap it, or use the menu in the menu bar. "
             "The settings open next.",
             {{"Start Using Quillane", "startUsingMVL:", &QLNAccessibilityWarningWC::startUsingMVL}}));
    w->contentView()->addSubview(tabView);
    // Handed over only when complete, so the controller never holds a half-built window.
    setWindow(w);
}
