// Text views typed into through the keyboard: the selection, the delegate,
// the font and colour panels' picks on the selection, and the
// "attributedString" binding through a value transformer.

#include "platform/appkit/ColorPanel.h"
#include "platform/appkit/ColorWell.h"
#include "platform/appkit/FontPanel.h"
#include "platform/appkit/KeyValueObject.h"
#include "platform/appkit/RichText.h"
#include "platform/appkit/TextView.h"
#include "tests/support/ControlFixture.h"

#include <gtest/gtest.h>

using ns::AttributedString;
using ns::TextView;

namespace {

class TextViewTest : public test::ControlFixture {
protected:
    std::shared_ptr<TextView> textView(std::string text = {}) {
        auto view = add(std::make_shared<TextView>(), {20, 20, 300, 200});
        view->setString(text);
        return view;
    }
};

class Delegate : public ns::TextViewDelegate {
public:
    std::vector<std::string> changes;
    void textDidChange(const ns::Notification& n) override { changes.push_back(textViewOf(n)->string()); }
};

// A model object holding the label as data, as a stored area does.
class Label : public ns::KeyValueObject {
public:
    ns::ObjectValue data;
    int writes = 0;
    ns::ObjectValue valueForKey(std::string_view key) const override { return key == "label" ? data : ns::ObjectValue{}; }
    void setValue_forKey(const ns::ObjectValue& value, std::string_view key) override {
        if (key != "label") return;
        data = value;
        ++writes;
        didChangeValueForKey("label");
    }
};

// Data holding rich text to the attributed string and back.
class RichTextTransformer : public ns::ValueTransformer {
public:
    bool allowsReverseTransformation() const override { return true; }
    ns::ObjectValue transformedValue(const ns::ObjectValue& value) const override {
        const auto v = ns::valueFromObject(value);
        if (!v || !v->isData()) return {};
        const auto text = ns::attributedStringFromRTFD(*v->asData());
        return text ? ns::ObjectValue(*text) : ns::ObjectValue{};
    }
    ns::ObjectValue reverseTransformedValue(const ns::ObjectValue& value) const override {
        const auto* text = std::any_cast<AttributedString>(&value);
        return text ? ns::ObjectValue(ns::Value(ns::RTFDFromAttributedString(*text))) : ns::ObjectValue{};
    }
};

} // namespace

TEST_F(TextViewTest, TypingInsertsAtTheSelectionAndTellsTheDelegateOfEachChange) {
    auto view = textView("Hi");
    Delegate delegate;
    view->setDelegate(&delegate);
    int posted = 0;
    [[maybe_unused]] auto token = ns::NotificationCenter::defaultCenter().addObserver(ns::kTextDidChangeNotification, view.get(),
                                                                     [&](const ns::Notification&) { ++posted; });

    type("x");
    EXPECT_EQ(view->string(), "Hi") << "keys reach the view only once it is first responder";
    clickAt(*view, {200, 150}); // below the text: the caret goes to the end
    ASSERT_EQ(window->firstResponder(), view.get());
    EXPECT_EQ(view->selectedRange(), (ns::Range{2, 0}));
    type("!\nOK");
    pressKey("delete");
    view->setSelectedRange({0, 2});
    type("Yo");
    EXPECT_EQ(view->string(), "Yo!\nO");
    EXPECT_EQ(view->selectedRange(), (ns::Range{2, 0}));
    EXPECT_EQ(delegate.changes, (std::vector<std::string>{"Hi!", "Hi!\n", "Hi!\nO", "Hi!\nOK", "Hi!\nO", "Y!\nO",
                                                          "Yo!\nO"}));
    EXPECT_EQ(posted, 7);

    // Text set from code tells nobody; the selection stays within it.
    view->setString("ab");
    EXPECT_EQ(view->selectedRange(), (ns::Range{2, 0}));
    view->setSelectedRange({1, 10});
    EXPECT_EQ(view->selectedRange(), (ns::Range{1, 1}));
    EXPECT_EQ(delegate.changes.size(), 7u);
    EXPECT_EQ(view->uiSummary(), "\"ab\" selection 1+1 editing");

    // Cut and paste through the pasteboard, as the user's keys do.
    desk().holdModifiers(sim::kFlagCommand);
    pressKey("x");
    EXPECT_EQ(view->string(), "a");
    view->setSelectedRange({0, 0});
    pressKey("v");
    desk().releaseModifiers(sim::kFlagCommand);
    EXPECT_EQ(view->string(), "ba");
    EXPECT_EQ(delegate.changes, (std::vector<std::string>{"Hi!", "Hi!\n", "Hi!\nO", "Hi!\nOK", "Hi!\nO", "Y!\nO",
                                                          "Yo!\nO", "a", "ba"}));
}

TEST_F(TextViewTest, AnEmptyViewTypesInItsFontAndNewTextTakesTheAttributesBeforeTheCaret) {
    auto view = textView();
    view->setFont(ns::Font::systemFont(25));
    click(*view);
    type("A");
    EXPECT_EQ(view->attributedString().attributesAtIndex(0).font, ns::Font::systemFont(25));

    ns::TextAttributes red;
    red.foregroundColor = ns::Color::rgb(1, 0, 0);
    view->setSelectedRange({0, 1});
    view->applyAttributesToSelection(red);
    view->setSelectedRange({1, 0});
    type("B");
    EXPECT_EQ(view->attributedString().attributesAtIndex(1).foregroundColor, ns::Color::rgb(1, 0, 0));
    EXPECT_EQ(view->attributedString().attributesAtIndex(1).font, ns::Font::systemFont(25));
}

// The label panel's case: the whole text selected, a font and a colour
// picked in the panels; only the text view that is first responder of a
// shown window takes them, and a colour well that is active keeps the
// colour to itself.
TEST_F(TextViewTest, FontAndColourPicksApplyToTheSelectionOfTheFirstResponder) {
    auto view = textView("Label");
    auto other = add(std::make_shared<TextView>(), {340, 20, 200, 100});
    other->setString("Other");
    Delegate delegate;
    view->setDelegate(&delegate);

    ns::FontPanel::sharedFontPanel().userPickedFont(ns::Font::boldSystemFont(30));
    EXPECT_EQ(view->attributedString().attributesAtIndex(0).font, ns::Font::systemFont(12)) << "not first responder";

    click(*view);
    view->selectAll();
    ns::FontPanel::sharedFontPanel().userPickedFont(ns::Font::boldSystemFont(30));
    ns::ColorPanel::sharedColorPanel().userPickedColor(ns::ColorObject::calibratedRGB(0, 0, 1, 1));
    const ns::TextAttributes a = view->attributedString().attributesAtIndex(4);
    EXPECT_EQ(a.font, ns::Font::boldSystemFont(30));
    EXPECT_EQ(a.foregroundColor, ns::Color::rgb(0, 0, 1));
    EXPECT_EQ(delegate.changes.size(), 2u);
    EXPECT_EQ(other->attributedString().attributesAtIndex(0).font, ns::Font::systemFont(12));

    // Picks while a colour well is active go to the well only.
    auto well = add(std::make_shared<ns::ColorWell>(), {20, 300, 44, 24});
    well->activate(true);
    ns::ColorPanel::sharedColorPanel().userPickedColor(ns::ColorObject::calibratedRGB(0, 1, 0, 1));
    EXPECT_EQ(view->attributedString().attributesAtIndex(0).foregroundColor, ns::Color::rgb(0, 0, 1));
    well->deactivate();

    // Out of a window that is shown, a text view takes no picks.
    window->orderOut();
    EXPECT_EQ(TextView::activeTextView(), nullptr);
}

TEST_F(TextViewTest, TheAttributedStringBindingShowsTheModelAndWritesEveryChangeBack) {
    Label label;
    label.data = ns::ObjectValue(ns::Value(ns::RTFDFromAttributedString(AttributedString("Stored"))));
    auto view = textView();
    ns::BindingOptions options;
    options.valueTransformer = std::make_shared<RichTextTransformer>();
    view->bind(std::string(ns::kAttributedStringBinding), label, "label", options);
    EXPECT_EQ(view->string(), "Stored");

    click(*view);
    type("!");
    EXPECT_EQ(label.writes, 1);
    const auto back = ns::attributedStringFromRTFD(*ns::valueFromObject(label.data)->asData());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->string(), "Stored!");

    // Nil, or data that does not decode, shows no text.
    label.setValue_forKey(ns::ObjectValue{}, "label");
    EXPECT_EQ(view->string(), "");
    EXPECT_EQ(view->selectedRange(), (ns::Range{0, 0}));
}
