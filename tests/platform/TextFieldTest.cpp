// Text fields typed into through the keyboard: editing begins on a click,
// each keystroke reaches the delegate, editing ends on Return, Tab or a
// click elsewhere, and the value reaches its binding.

#include "platform/appkit/TextField.h"
#include "platform/appkit/UserDefaultsController.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/ControlFixture.h"

#include <gtest/gtest.h>

using ns::TextField;

namespace {

class TextFieldTest : public test::ControlFixture {};

class Delegate : public ns::ControlTextEditingDelegate {
public:
    std::vector<std::string> heard;
    bool allowEnd = true;
    void controlTextDidBeginEditing(const ns::Notification& n) override { heard.push_back("begin " + text(n)); }
    void controlTextDidChange(const ns::Notification& n) override { heard.push_back("change " + text(n)); }
    void controlTextDidEndEditing(const ns::Notification& n) override {
        const ns::Value* movement = nullptr;
        if (auto it = n.userInfo.find("NSTextMovement"); it != n.userInfo.end()) movement = &it->second;
        heard.push_back("end " + text(n) + " " + (movement ? std::to_string(movement->integerValue()) : "?"));
    }
    bool control_textShouldEndEditing(ns::Control&) override { return allowEnd; }

private:
    static std::string text(const ns::Notification& n) { return controlOf(n)->stringValue(); }
};

} // namespace

TEST_F(TextFieldTest, TypingReachesTheDelegateAndReturnEndsEditingWithTheAction) {
    ActionCounter counter;
    Delegate delegate;
    auto field = add(TextField::textFieldWithString("10"), {20, 20, 120, 22});
    field->setDelegate(&delegate);
    field->setAction(counter.action());

    click(*field);
    ASSERT_EQ(window->firstResponder(), field.get());
    EXPECT_TRUE(field->isEditing());
    type("5");
    pressKey("delete");
    pressKey("delete");
    type("2a");
    EXPECT_EQ(field->stringValue(), "12a");
    EXPECT_EQ(counter.count, 0);
    pressKey("return");
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(field->stringValue(), "12a");
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(delegate.heard, (std::vector<std::string>{"begin 10", "change 105", "change 10", "change 1",
                                                         "change 12", "change 12a", "end 12a 16"}));
}

TEST_F(TextFieldTest, TabMovesToTheNextFieldAndAClickElsewhereEndsEditing) {
    Delegate delegate;
    auto first = add(TextField::textFieldWithString("a"), {20, 20, 120, 22});
    auto second = add(TextField::textFieldWithString("b"), {20, 60, 120, 22});
    auto label = add(TextField::labelWithString("Width:"), {200, 20, 80, 22});
    first->setDelegate(&delegate);

    click(*first);
    pressKey("tab");
    EXPECT_FALSE(first->isEditing());
    EXPECT_EQ(window->firstResponder(), second.get());
    // Entered by the keyboard, the whole text is selected and typing replaces it.
    type("xy");
    EXPECT_EQ(second->stringValue(), "xy");

    // A click on a label does not take the focus; a click on the first field does.
    click(*label);
    EXPECT_EQ(window->firstResponder(), second.get());
    click(*first);
    EXPECT_FALSE(second->isEditing());
    EXPECT_EQ(window->firstResponder(), first.get());

    // A delegate that refuses to let editing end keeps the focus.
    delegate.allowEnd = false;
    click(*second);
    EXPECT_EQ(window->firstResponder(), first.get());
    EXPECT_TRUE(first->isEditing());
    EXPECT_EQ(delegate.heard.back(), "begin a");
}

TEST_F(TextFieldTest, ABoundFieldWritesWhenEditingEndsOrOnEveryKeystroke) {
    ns::UserDefaults::standard().setObject_forKey(ns::Value("Notes"), "QLNName");
    auto field = add(TextField::textFieldWithString(""), {20, 20, 120, 22});
    field->bind("value", ns::UserDefaultsController::shared(), "values.QLNName");
    EXPECT_EQ(field->stringValue(), "Notes");

    click(*field);
    type("!");
    EXPECT_EQ(ns::UserDefaults::standard().stringForKey("QLNName"), "Notes");
    pressKey("return");
    EXPECT_EQ(ns::UserDefaults::standard().stringForKey("QLNName"), "Notes!");

    auto live = add(TextField::textFieldWithString(""), {20, 60, 120, 22});
    ns::BindingOptions options;
    options.continuouslyUpdatesValue = true;
    live->bind("value", ns::UserDefaultsController::shared(), "values.QLNLive", options);
    click(*live);
    type("ab");
    EXPECT_EQ(ns::UserDefaults::standard().stringForKey("QLNLive"), "ab");
    // The model's echo leaves the caret where it is: typing goes on at the end.
    type("c");
    EXPECT_EQ(live->stringValue(), "abc");
}

TEST_F(TextFieldTest, ANumberFormatterRefusesKeystrokesAndTextThatIsNotANumber) {
    auto formatter = std::make_shared<ns::NumberFormatter>();
    formatter->setMinimum(0);
    formatter->setMaximum(100);
    auto field = add(TextField::textFieldWithString(""), {20, 20, 120, 22});
    field->setFormatter(formatter);
    field->setIntegerValue(5);
    EXPECT_EQ(field->stringValue(), "5");

    click(*field);
    type("0x-");
    EXPECT_EQ(field->stringValue(), "50");
    EXPECT_EQ(desk().beepCount(), 2u);

    type("0");
    pressKey("return"); // 500 is over the maximum: a beep, editing goes on
    EXPECT_TRUE(field->isEditing());
    EXPECT_EQ(desk().beepCount(), 3u);
    pressKey("delete");
    pressKey("return");
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(ns::valueFromObject(field->objectValue()), ns::Value(50));
}

TEST_F(TextFieldTest, AValueSetWhileEditingReplacesTheText) {
    auto field = add(TextField::textFieldWithString("12"), {20, 20, 120, 22});
    // A delegate that puts the old value back on a rejected character, as
    // the frame fields of the Snap Area panel do.
    struct Resetter : ns::ControlTextEditingDelegate {
        void controlTextDidChange(const ns::Notification& n) override {
            auto* f = controlOf(n);
            const std::string text = f->stringValue();
            if (!text.empty() && !std::isdigit(static_cast<unsigned char>(text.back()))) f->setIntegerValue(12);
        }
    } resetter;
    field->setDelegate(&resetter);
    click(*field);
    type("a");
    EXPECT_EQ(field->stringValue(), "12");
    type("3");
    EXPECT_EQ(field->stringValue(), "123");
}
