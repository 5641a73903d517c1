// Buttons clicked through the event path: the action on release inside,
// check boxes and their bindings, radio groups, key equivalents.

#include "platform/appkit/Button.h"
#include "platform/appkit/ColorObject.h"
#include "platform/appkit/UserDefaultsController.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/ControlFixture.h"

#include <gtest/gtest.h>

using ns::Button;
using ns::Point;
using ns::Rect;

namespace {

class ButtonTest : public test::ControlFixture {};

// A target whose member functions are the buttons' actions.
struct Target {
    std::vector<std::string> heard;
    void pressed(Button& sender) { heard.push_back("pressed " + sender.title()); }
    void changed() { heard.push_back("changed"); }
};

} // namespace

TEST_F(ButtonTest, APushButtonActsOnAReleaseInsideOnly) {
    Target target;
    auto ok = add(Button::buttonWithTitle("OK"), {20, 20, 80, 24});
    ok->setTarget_action(&target, "pressed:", &Target::pressed);
    EXPECT_EQ(ok->action().selector, "pressed:");
    EXPECT_EQ(ok->target(), &target);

    click(*ok);
    EXPECT_EQ(target.heard, (std::vector<std::string>{"pressed OK"}));

    // Pressed, dragged off and released outside: no action, no highlight left.
    dragIn(*ok, {40, 12}, {200, 12});
    EXPECT_EQ(target.heard.size(), 1u);
    EXPECT_FALSE(ok->isHighlighted());

    // While the button is down it is highlighted; leaving takes that away.
    desk().moveMouse(globalCentre(*ok));
    desk().mouseDown();
    EXPECT_TRUE(ok->isHighlighted());
    desk().moveMouse(globalPoint(*ok, {-30, 12}));
    EXPECT_FALSE(ok->isHighlighted());
    desk().moveMouse(globalCentre(*ok));
    desk().mouseUp();
    EXPECT_EQ(target.heard.size(), 2u);

    // Disabled and hidden buttons take no clicks.
    ok->setEnabled(false);
    click(*ok);
    ok->setEnabled(true);
    ok->setHidden(true);
    click(*ok);
    EXPECT_EQ(target.heard.size(), 2u);
}

TEST_F(ButtonTest, TheActivatingClickActsAtOnce) {
    ActionCounter counter;
    auto ok = add(Button::buttonWithTitle("Continue", counter.action()), {20, 20, 100, 24});
    // Another application comes to the front; the first click on the
    // program's window still presses the button.
    const auto other = addApp("TextEdit");
    desk().activate(other);
    ASSERT_FALSE(ns::Application::shared().isActive());
    click(*ok);
    EXPECT_EQ(counter.count, 1);
}

TEST_F(ButtonTest, CheckBoxesFlipAndWriteTheirSettingThroughTheBinding) {
    ns::UserDefaults::standard().registerDefaults({{"QLNShowIcon", ns::Value(true)}});
    ActionCounter counter;
    auto box = add(Button::checkboxWithTitle("Show icon", counter.action()), {20, 60, 200, 18});
    box->bind("value", ns::UserDefaultsController::shared(), "values.QLNShowIcon");
    EXPECT_EQ(box->state(), ns::kControlStateValueOn);

    // The click turns it off; the setting is written before the action runs.
    bool settingWhenActed = true;
    box->setAction({"toggled:", [&](ns::Control&) {
                        settingWhenActed = ns::UserDefaults::standard().boolForKey("QLNShowIcon");
                        ++counter.count;
                    }});
    click(*box);
    EXPECT_EQ(box->state(), ns::kControlStateValueOff);
    EXPECT_FALSE(ns::UserDefaults::standard().boolForKey("QLNShowIcon"));
    EXPECT_FALSE(settingWhenActed);
    EXPECT_EQ(counter.count, 1);

    // A change of the setting elsewhere shows in the box, with no action.
    ns::UserDefaults::standard().setBool_forKey(true, "QLNShowIcon");
    EXPECT_EQ(box->state(), ns::kControlStateValueOn);
    EXPECT_EQ(counter.count, 1);

    // With the mixed state allowed, clicks go off, on, mixed, off.
    auto tri = add(Button::checkboxWithTitle("All"), {20, 90, 200, 18});
    tri->setAllowsMixedState(true);
    std::vector<ns::ControlStateValue> states;
    for (int i = 0; i < 3; ++i) {
        click(*tri);
        states.push_back(tri->state());
    }
    EXPECT_EQ(states, (std::vector<ns::ControlStateValue>{ns::kControlStateValueOn, ns::kControlStateValueMixed,
                                                          ns::kControlStateValueOff}));
}

TEST_F(ButtonTest, RadioButtonsOfOneSuperviewAndActionFormAGroup) {
    Target target;
    std::vector<std::shared_ptr<Button>> group;
    for (int i = 0; i < 3; ++i) {
        auto r = add(Button::radioButtonWithTitle("Option " + std::to_string(i)), {20, 20 + 24.0 * i, 150, 18});
        r->setTarget_action(&target, "changed:", &Target::changed);
        group.push_back(r);
    }
    // Same superview, other action: not in the group.
    auto loner = add(Button::radioButtonWithTitle("Elsewhere"), {220, 20, 150, 18});
    loner->setState(ns::kControlStateValueOn);

    click(*group[0]);
    click(*group[2]);
    EXPECT_EQ(group[0]->state(), ns::kControlStateValueOff);
    EXPECT_EQ(group[1]->state(), ns::kControlStateValueOff);
    EXPECT_EQ(group[2]->state(), ns::kControlStateValueOn);
    EXPECT_EQ(loner->state(), ns::kControlStateValueOn);
    // Clicking the selected one keeps it on, and still acts.
    click(*group[2]);
    EXPECT_EQ(group[2]->state(), ns::kControlStateValueOn);
    EXPECT_EQ(target.heard.size(), 3u);
}

TEST_F(ButtonTest, TheDefaultButtonTakesReturnInItsWindow) {
    ActionCounter counter;
    auto ok = add(Button::buttonWithTitle("OK", counter.action()), {20, 20, 80, 24});
    ok->setKeyEquivalent("\r");
    auto cancel = add(Button::buttonWithTitle("Cancel"), {120, 20, 80, 24});
    cancel->setKeyEquivalent("\x1b");
    pressKey("return");
    EXPECT_EQ(counter.count, 1);
    // With Command held, Return is another key.
    desk().holdModifiers(sim::kFlagCommand);
    pressKey("return");
    desk().releaseModifiers(sim::kFlagCommand);
    EXPECT_EQ(counter.count, 1);
}

TEST_F(ButtonTest, TheTextColourIsTheTitlesFirstCharacterColourAndCoversTheWholeTitle) {
    auto button = add(Button::buttonWithTitle("Delete"), {20, 20, 80, 24});
    // No colour on the title: the control text colour.
    EXPECT_EQ(button->textColor(), *ns::ColorObject::controlTextColor().rgba());
    const ns::Color red = ns::Color::rgb(1, 0, 0);
    button->setTextColor(red);
    EXPECT_EQ(button->textColor(), red);
    const ns::AttributedString title = button->attributedTitle();
    EXPECT_EQ(title.string(), "Delete");
    ASSERT_EQ(title.runs().size(), 1u);
    EXPECT_EQ(title.runs()[0].attributes.foregroundColor, red);
    // A title given with attributes: its first character's colour counts.
    ns::TextAttributes blueText, redText;
    blueText.foregroundColor = ns::Color::rgb(0, 0, 1);
    redText.foregroundColor = red;
    ns::AttributedString mixed("Go", blueText);
    mixed.append(ns::AttributedString(" on", redText));
    button->setAttributedTitle(mixed);
    EXPECT_EQ(button->title(), "Go on");
    EXPECT_EQ(button->textColor(), ns::Color::rgb(0, 0, 1));
    button->setTextColor(std::nullopt);
    EXPECT_EQ(button->textColor(), *ns::ColorObject::controlTextColor().rgba());
}
