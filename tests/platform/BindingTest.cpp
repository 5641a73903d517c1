/*
 * Tests how values travel between models, user defaults and bound controls. A Probe stands in for
 * the control: model changes arrive through applyBoundValue, and a user's edit goes back through
 * pushBoundValue, with a named transformer applied on the way where the binding asks for one. The
 * model side is either the shared defaults controller or a small Model, which announces changes by
 * key so that bindings can follow a key path. The last test covers a menu item's hidden binding,
 * which reads its value on demand and needs no Probe.
 */
#include "platform/appkit/Bindable.h"
#include "platform/appkit/ColorObject.h"
#include "platform/appkit/MenuItem.h"
#include "platform/appkit/UserDefaultsController.h"
#include "platform/appkit/ValueTransformer.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/SimDesktopFixture.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ns;

namespace {

// A model object with two plain keys and one object key.
class Model final : public KeyValueObject {
public:
    // An empty name answers nil and not an empty string, so a binding's null placeholder can stand
    // in for it. Unknown keys answer nil as well.
    ObjectValue valueForKey(std::string_view key) const override {
        if (key == "flag") return ObjectValue(Value(flag));
        if (key == "name") return name.empty() ? ObjectValue() : ObjectValue(Value(name));
        if (key == "child") return objectValueOf(child);
        return {};
    }
    void setValue_forKey(const ObjectValue& value, std::string_view key) override {
        ++writes;
        if (key == "flag") setFlag(boolValueOf(value));
        // Storing the name also announces it, so a value pushed by a control sets off a change
        // notice while the push is still under way.
        if (key == "name") {
            name = stringValueOf(value);
            didChangeValueForKey("name");
        }
    }
    // The notice carries only the key, so the new value has to be in place before it goes out;
    // whoever hears it must read the value back.
    void setFlag(bool on) {
        flag = on;
        didChangeValueForKey("flag");
    }
    void setChild(std::shared_ptr<Model> c) {
        child = std::move(c);
        didChangeValueForKey("child");
    }

    bool flag = false;
    std::string name;
    std::shared_ptr<Model> child;
    int writes = 0;
};

// What a control does with its bindings, without the control.
class Probe final : public Bindable {
public:
    // Plays the part of a control edited by its user: the new value is shown first and then
    // pushed. The probe records it itself because a push is not delivered back to the control it
    // came from.
    void userSets(std::string_view binding, ObjectValue v) {
        shown[std::string(binding)] = v;
        pushBoundValue(binding, v);
    }
    std::map<std::string, ObjectValue> shown;
    int applies = 0;

protected:
    // Counting deliveries lets a test prove that nothing arrived, even where the value would have
    // been the same as the one already shown.
    void applyBoundValue(std::string_view binding, const ObjectValue& value) override {
        ++applies;
        shown[std::string(binding)] = value;
    }
};

class RoundTransformer : public ValueTransformer {
public:
    // lround takes halves away from zero, so -2.5 becomes -3, and 12.6 becomes 13. No reverse is
    // defined here, so the base class decides what happens on a write.
    ObjectValue transformedValue(const ObjectValue& v) const override {
        return ObjectValue(Value(static_cast<std::int64_t>(std::lround(static_cast<float>(doubleValueOf(v))))));
    }
};

class IrreversibleRoundTransformer final : public RoundTransformer {
public:
    // The rounding is inherited unchanged; refusing the reverse is what makes bindings through
    // this type read without ever writing.
    bool allowsReverseTransformation() const override { return false; }
};

class BindingTest : public test::SimDesktopFixture {
protected:
    test::TemporaryHome home;
};

} // namespace

TEST_F(BindingTest, FrameworkTransformersAnswerByName) {
    struct Case {
        std::string_view name;
        ObjectValue in;
        bool out;
    };
    // Nil, zero and the empty string are kept apart: nil negates to true just as 0 does, but an
    // empty string is a value and so is not nil.
    const Case cases[] = {
        {kNegateBooleanTransformerName, ObjectValue(Value(true)), false},
        {kNegateBooleanTransformerName, ObjectValue(Value(0)), true},
        {kNegateBooleanTransformerName, ObjectValue(), true},
        {kIsNilTransformerName, ObjectValue(), true},
        {kIsNilTransformerName, ObjectValue(Value("")), false},
        {kIsNotNilTransformerName, ObjectValue(), false},
        {kIsNotNilTransformerName, ObjectValue(Value(1)), true},
    };
    for (const auto& c : cases) {
        auto t = ValueTransformer::valueTransformerForName(c.name);
        ASSERT_TRUE(t) << c.name;
        const auto out = valueFromObject(t->transformedValue(c.in));
        ASSERT_TRUE(out) << c.name;
        EXPECT_EQ(*out, Value(c.out)) << c.name;
    }
    EXPECT_TRUE(ValueTransformer::valueTransformerForName(kNegateBooleanTransformerName)->allowsReverseTransformation());
    EXPECT_FALSE(ValueTransformer::valueTransformerForName(kIsNilTransformerName)->allowsReverseTransformation());
    // An unregistered name gives a null pointer, so a caller has to test the result before using
    // it.
    EXPECT_EQ(ValueTransformer::valueTransformerForName("NoSuchTransformer"), nullptr);
}

TEST_F(BindingTest, ColourArchiveTransformerRoundTripsAndRejectsJunk) {
    auto t = ValueTransformer::valueTransformerForName(kKeyedUnarchiveFromDataTransformerName);
    ASSERT_TRUE(t);
    const auto colour = ColorObject::calibratedRGB(0.5, 0.25, 1, 0.5);
    // The forward direction decodes archived bytes, so the reverse direction is used first to
    // produce some.
    const ObjectValue data = t->reverseTransformedValue(ObjectValue(colour));
    ASSERT_TRUE(valueFromObject(data) && valueFromObject(data)->asData());
    const ObjectValue decoded = t->transformedValue(data);
    const auto* back = colorFromObject(decoded);
    ASSERT_TRUE(back);
    // Exact comparison is possible because 0.5, 0.25 and 1 have exact binary forms, so storing
    // them costs no precision.
    EXPECT_EQ(*back, colour);
    // Bytes that are no archive and a value that is not data at all both give nil, not an error.
    EXPECT_TRUE(isNil(t->transformedValue(ObjectValue(Value(Data{1, 2, 3})))));
    EXPECT_TRUE(isNil(t->transformedValue(ObjectValue(Value("text")))));
}

TEST_F(BindingTest, DefaultsBindingRoundTripsBothWaysThroughNegation) {
    UserDefaults::standard().registerDefaults({{"QLNHideIcon", Value(false)}});
    Probe checkbox;
    checkbox.bind(std::string(kValueBinding), UserDefaultsController::shared(), "values.QLNHideIcon",
                  BindingOptions::transformedBy(std::string(kNegateBooleanTransformerName)));
    // The registered default, negated, is shown at once.
    EXPECT_EQ(valueFromObject(checkbox.shown["value"]), Value(true));

    // Control to defaults: the user turns the box off, the setting reads YES.
    checkbox.userSets(kValueBinding, ObjectValue(Value(0)));
    // The pushed 0 is negated on its way back, so what gets stored is true.
    EXPECT_EQ(UserDefaults::standard().objectForKey("QLNHideIcon"), Value(true));

    // Defaults to control: a write made anywhere else shows, negated.
    UserDefaults::standard().setBool_forKey(false, "QLNHideIcon");
    EXPECT_EQ(valueFromObject(checkbox.shown["value"]), Value(true));
    // Writes to other keys leave the control alone.
    const int applies = checkbox.applies;
    UserDefaults::standard().setBool_forKey(true, "SomethingElse");
    EXPECT_EQ(checkbox.applies, applies);

    // Removing the key falls back to the registered default.
    UserDefaults::standard().setBool_forKey(true, "QLNHideIcon");
    // The setting is made true first so that the box shows false; otherwise falling back to the
    // registered default would change nothing visible.
    EXPECT_EQ(valueFromObject(checkbox.shown["value"]), Value(false));
    UserDefaults::standard().removeObjectForKey("QLNHideIcon");
    EXPECT_EQ(valueFromObject(checkbox.shown["value"]), Value(true));
}

TEST_F(BindingTest, OneWayBindingsAndIrreversibleTransformersNeverWrite) {
    // Two separate reasons for not writing are covered: the value binding has a transformer that
    // cannot be reversed, and the enabled binding has no transformer but goes one way only.
    ValueTransformer::setValueTransformer_forName(std::make_shared<IrreversibleRoundTransformer>(), "QLNRoundValue");
    UserDefaults::standard().setDouble_forKey(-2.5, "QLNNumber");
    Probe slider;
    slider.bind(std::string(kValueBinding), UserDefaultsController::shared(), "values.QLNNumber",
                BindingOptions::transformedBy("QLNRoundValue"));
    slider.bind(std::string(kEnabledBinding), UserDefaultsController::shared(), "values.QLNNumber");
    // The stored -2.5 is shown as -3. Rounding affects what is shown, and the setting keeps its
    // fraction.
    EXPECT_EQ(valueFromObject(slider.shown["value"]), Value(-3));

    slider.userSets(kValueBinding, ObjectValue(Value(7)));
    slider.userSets(kEnabledBinding, ObjectValue(Value(false)));
    // Neither the 7 nor the false may reach the defaults.
    EXPECT_EQ(UserDefaults::standard().objectForKey("QLNNumber"), Value(-2.5));
}

// A transformer that says nothing of reversing reverses through its own
// forward transformation, as the system's do.
TEST_F(BindingTest, ATransformerWithoutAReverseOfItsOwnWritesItsForwardValueBack) {
    ValueTransformer::setValueTransformer_forName(std::make_shared<RoundTransformer>(), "Round");
    UserDefaults::standard().setDouble_forKey(30, "QLNNumber");
    Probe field;
    field.bind(std::string(kValueBinding), UserDefaultsController::shared(), "values.QLNNumber",
               BindingOptions::transformedBy("Round"));
    field.userSets(kValueBinding, ObjectValue(Value(12.6)));
    // The reverse runs the rounding again on the pushed 12.6, so 13 is stored.
    EXPECT_EQ(UserDefaults::standard().objectForKey("QLNNumber"), Value(13));
}

TEST_F(BindingTest, KeyPathFollowsReplacedObjectsAndUnbindStops) {
    Model root;
    auto first = std::make_shared<Model>();
    first->flag = true;
    // Assigned directly and without a notice, as nothing is bound to root yet.
    root.child = first;
    Probe item;
    // The leading "self" is root itself, so the binding depends on two links: root's child and
    // that child's flag.
    item.bind(std::string(kHiddenBinding), root, "self.child.flag");
    EXPECT_EQ(valueFromObject(item.shown["hidden"]), Value(true));

    first->setFlag(false);
    EXPECT_EQ(valueFromObject(item.shown["hidden"]), Value(false));

    // A new object on the way: its value shows, the old one is no longer heard.
    auto second = std::make_shared<Model>();
    second->flag = true;
    root.setChild(second);
    EXPECT_EQ(valueFromObject(item.shown["hidden"]), Value(true));
    // The replaced object is about to announce true, which is also what the new one shows. Only
    // the count of deliveries can reveal whether the old object is still being heard.
    const int applies = item.applies;
    first->setFlag(true);
    EXPECT_EQ(item.applies, applies);

    // The path breaking off shows nil; the null placeholder stands in for it.
    item.bind(std::string(kValueBinding), root, "child.name", BindingOptions::withNullPlaceholder(ObjectValue(Value("none"))));
    // The second model's name is empty and reads as nil, so the placeholder already shows while
    // the path is whole.
    EXPECT_EQ(valueFromObject(item.shown["value"]), Value("none"));
    root.setChild(nullptr);
    EXPECT_EQ(valueFromObject(item.shown["value"]), Value("none"));

    // The hidden binding was made without a placeholder, so the same break in the path shows there
    // as plain nil.
    EXPECT_TRUE(isNil(item.shown["hidden"]));

    // The child is put back before unbinding. With the path whole again, the later change of the
    // flag would be delivered if the binding were still alive.
    root.setChild(second);
    item.unbind(kHiddenBinding);
    EXPECT_FALSE(item.isBound(kHiddenBinding));
    const int beforeUnboundChange = item.applies;
    second->setFlag(false);
    EXPECT_EQ(item.applies, beforeUnboundChange);
}

TEST_F(BindingTest, PushedValueIsNotEchoedAndAModelThatGoesStopsTheBinding) {
    Probe field;
    auto model = std::make_unique<Model>();
    field.bind(std::string(kValueBinding), *model, "name");
    const int applies = field.applies;
    field.userSets(kValueBinding, ObjectValue(Value("Ann")));
    EXPECT_EQ(model->name, "Ann");
    // Storing the name sent out a notice during the push; the unchanged count shows that it was
    // not handed back to the control that caused it.
    EXPECT_EQ(field.applies, applies);

    model.reset();
    field.userSets(kValueBinding, ObjectValue(Value("Bob"))); // no write to the dead model
    // Getting here is the check itself: the binding outlived its model, and the push found nothing
    // to write to.
    SUCCEED();
}

// A menu item's hidden binding reads its value each time and passes it
// through the same registry of transformers as every other binding.
TEST_F(BindingTest, AMenuItemHidesThroughTheRegisteredTransformerOfItsBinding) {
    bool disabled = true;
    // The variable is captured by reference, so the item sees each new value without being sent a
    // notice.
    auto read = [&disabled] { return disabled; };

    // A program's own transformer under its name is applied too, which a
    // comparison with the framework's one name would miss.
    class Always final : public ValueTransformer {
    public:
        ObjectValue transformedValue(const ObjectValue&) const override { return ObjectValue(Value(true)); }
    };
    ValueTransformer::setValueTransformer_forName(std::make_shared<Always>(), "QLNAlwaysHidden");

    struct Case {
        const char* transformer;
        bool hiddenWhileDisabled;
        bool hiddenWhileEnabled;
    };
    const Case cases[] = {
        {"", true, false},
        {"NSNegateBoolean", false, true},
        {"QLNAlwaysHidden", true, true},
        {"NSIsNil", false, false},           // the value is never nil
        {"NoSuchTransformer", true, false},  // refused: the value as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transformer);
        // Emptied for each case, so that the check at the end of the loop sees only what this
        // transformer name caused.
        clearLog();
        auto item = MenuItem::make("Enable");
        // Hidden is set by hand first, so a case that expects false shows that the binding
        // outranks the item's own flag.
        item->setHidden(true);
        disabled = true;
        item->bindHidden("self.current.disabled", read, c.transformer);
        EXPECT_EQ(item->isHidden(), c.hiddenWhileDisabled);
        disabled = false;
        EXPECT_EQ(item->isHidden(), c.hiddenWhileEnabled) << "read again when asked";
        ASSERT_TRUE(item->hiddenBinding());
        EXPECT_EQ(item->hiddenBinding()->keyPath, "self.current.disabled");
        EXPECT_EQ(item->hiddenBinding()->valueTransformerName, c.transformer);
        // An empty name asks for no transformer and counts as known, so only a name that is not
        // registered may leave a line in the log.
        const bool known = std::string_view(c.transformer).empty() || ValueTransformer::valueTransformerForName(c.transformer);
        EXPECT_EQ(logLines().empty(), known) << "an unknown name is said in the log";
    }

    auto unbound = MenuItem::make("Plain");
    // Without a binding the item answers from its own flag.
    EXPECT_FALSE(unbound->hiddenBinding());
    unbound->setHidden(true);
    EXPECT_TRUE(unbound->isHidden());
}
