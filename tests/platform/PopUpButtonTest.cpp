// Pop-up buttons: the menu a click opens, what choosing from it selects,
// and the selection bindings.

#include "platform/appkit/MenuTracking.h"
#include "platform/appkit/PopUpButton.h"
#include "platform/appkit/UserDefaultsController.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/ControlFixture.h"

#include <gtest/gtest.h>

namespace {

class PopUpButtonTest : public test::ControlFixture {};

} // namespace

TEST_F(PopUpButtonTest, APopUpSelectsWhatIsChosenFromItsMenuAndWritesItsBindings) {
    ns::UserDefaults::standard().setInteger_forKey(2, "QLNTitlebarDoubleclick");
    ActionCounter counter;
    auto popup = add(ns::PopUpButton::popUpButtonWithTitles({"None", "Maximize", "Left Half"}, counter.action()),
                     {20, 20, 160, 24});
    const std::int64_t tags[] = {-10, 0, 2};
    for (std::size_t i = 0; i < 3; ++i) popup->itemAtIndex(i)->setTag(tags[i]);
    popup->bind("selectedTag", ns::UserDefaultsController::shared(), "values.QLNTitlebarDoubleclick");
    EXPECT_EQ(popup->titleOfSelectedItem(), "Left Half");
    EXPECT_EQ(popup->selectItemWithTag(99), false);
    EXPECT_EQ(popup->selectedTag(), 2);

    // The person at the desktop picks "Maximize" from the menu the click opens.
    std::vector<std::string> shown;
    desk().user().setMenuHandler([&](ns::Menu& menu) {
        for (const auto& item : menu.itemArray()) shown.push_back(item->title() + (item->state() ? " *" : ""));
        ns::MenuTracking::choose(menu.itemWithTitle("Maximize"));
    });
    click(*popup);
    desk().user().setMenuHandler(nullptr);
    EXPECT_EQ(shown, (std::vector<std::string>{"None", "Maximize", "Left Half *"}));
    EXPECT_EQ(popup->titleOfSelectedItem(), "Maximize");
    EXPECT_EQ(popup->indexOfSelectedItem(), 1);
    EXPECT_EQ(ns::UserDefaults::standard().integerForKey("QLNTitlebarDoubleclick"), 0);
    EXPECT_EQ(counter.count, 1);

    // The setting written elsewhere selects its item; an unknown tag selects none.
    ns::UserDefaults::standard().setInteger_forKey(-10, "QLNTitlebarDoubleclick");
    EXPECT_EQ(popup->titleOfSelectedItem(), "None");
    ns::UserDefaults::standard().setInteger_forKey(77, "QLNTitlebarDoubleclick");
    EXPECT_EQ(popup->indexOfSelectedItem(), -1);

    // Titles stay unique; removing the selected item selects the first.
    popup->selectItemAtIndex(2);
    popup->addItemWithTitle("None");
    EXPECT_EQ(popup->itemTitles(), (std::vector<std::string>{"Maximize", "Left Half", "None"}));
    popup->removeItemWithTitle("Left Half");
    EXPECT_EQ(popup->titleOfSelectedItem(), "Maximize");
}

