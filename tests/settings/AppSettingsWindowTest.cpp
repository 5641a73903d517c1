// The per-application settings window: what it shows of the frontmost
// application's record, and that editing it changes that record.

#include "settings/QLNAppSettingsModel.h"
#include "settings/QLNBlubber.h"

#include "platform/appkit/Application.h"
#include "platform/appkit/Button.h"
#include "platform/appkit/TextField.h"
#include "platform/sim/Keyboard.h"
#include "platform/sim/Typing.h"
#include "tests/shell/SwitchObserverFixture.h"
#include "tests/support/ViewLayoutExpectations.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The control bound to a key of the model, searched through the window.
template <class T>
std::shared_ptr<T> boundTo(const ns::View& root, std::string_view key) {
    // The search goes depth first: a control is tested before its own subviews, and one of another
    // type or bound to another key is still searched inside. The first match in subview order is
    // returned, or null when the tree holds none.
    for (const auto& sub : root.subviews()) {
        if (auto control = std::dynamic_pointer_cast<T>(sub)) {
            const auto info = control->infoForBinding("value");
            // A control without a value binding gives no info, so that is tested before the key
            // path is compared.
            if (info && info->keyPath == key) return control;
        }
        if (auto found = boundTo<T>(*sub, key)) return found;
    }
    return nullptr;
}

class AppSettingsWindowTest : public test::SwitchObserverFixture {
protected:
    void SetUp() override {
        SwitchObserverFixture::SetUp();
        // The editor is in front before the observer is made, so currentQLNApplication is the
        // editor's record when a test begins.
        desk().activate(editor);
        makeObserver();
    }
    void TearDown() override {
        // The windows are closed and the controllers released before the base class takes down
        // what its SetUp() built.
        for (auto& c : controllers)
            if (c->isWindowLoaded()) c->window()->close();
        controllers.clear();
        SwitchObserverFixture::TearDown();
    }
    // The reference is to the controller itself, which the shared pointer keeps in place, so it
    // stays valid when a second open() makes the vector grow. The controller is held until
    // TearDown().
    QLNBlubber& open() {
        controllers.push_back(std::make_shared<QLNBlubber>("QLNAppSettings"));
        controllers.back()->showWindow(nullptr);
        controllers.back()->makeWindowKeyAndOrderFront();
        return *controllers.back();
    }
    // Clicks into the field, replaces its text and ends editing with Return.
    void enter(const std::shared_ptr<ns::TextField>& field, std::string_view text) {
        ns::Window& w = *field->window();
        const ns::Rect b = field->bounds();
        // The middle of the field passes through three systems: field to window (a null view means
        // the window), window to screen, and screen to the desk's global coordinates, in which the
        // mouse moves.
        const ns::Point p = desk().globalFromScreen(w.convertPointToScreen(field->convertPoint_toView({b.midX(), b.midY()}, nullptr)));
        desk().moveMouse(p);
        desk().mouseDown();
        desk().mouseUp();
        // With the whole text selected the typed characters replace the old number; a caret inside
        // it would mix the two.
        field->selectText(nullptr);
        // A failed ASSERT returns from enter() alone, and the calling test goes on to its own
        // checks. The macro also needs a function that returns void.
        ASSERT_TRUE(sim::typeText(desk(), text));
        const int ret = *sim::keyCodeForName("return");
        desk().keyDown(ret);
        desk().keyUp(ret);
    }
    std::vector<std::shared_ptr<QLNBlubber>> controllers;
};

TEST_F(AppSettingsWindowTest, OpeningTwiceGivesTwoCentredWindowsTheNewerInFront) {
    QLNBlubber& first = open();
    QLNBlubber& second = open();
    ASSERT_NE(first.window(), second.window());
    EXPECT_TRUE(first.window()->isVisible());
    EXPECT_TRUE(second.window()->isVisible());
    // Equal frames mean the second window is laid exactly over the first, with no offset.
    EXPECT_EQ(first.window()->frame(), second.window()->frame());
    const ns::Rect screen = first.window()->screen()->frame();
    // One point of slack allows for a frame placed on whole points, whose middle can miss the
    // screen's by a fraction.
    EXPECT_NEAR(first.window()->frame().midX(), screen.midX(), 1);
    EXPECT_TRUE(second.window()->isKeyWindow());
    EXPECT_TRUE(ns::Application::shared().isActive());
    // The newer window is the one a click in the middle reaches.
    const auto hit = desk().windowAt(desk().globalFromScreen({screen.midX(), first.window()->frame().midY()}));
    ASSERT_TRUE(hit);
    // Both windows lie under the tested point, so the window number tells which of them is in
    // front.
    EXPECT_EQ(*hit, second.window()->windowNumber());
}

TEST_F(AppSettingsWindowTest, ShowsAndEditsTheFrontmostApplicationsRecord) {
    // The record is changed before the window opens, so the texts below must come from this record
    // and cannot be the values of a new one.
    observer->currentQLNApplication->leftSnapSize = 0.3;
    observer->currentQLNApplication->minSize = {400, 250};
    QLNBlubber& c = open();
    const auto& content = *c.window()->contentView();

    auto left = boundTo<ns::TextField>(content, "leftSnapSize");
    ASSERT_TRUE(left);
    EXPECT_EQ(left->stringValue(), "0.3");
    EXPECT_EQ(boundTo<ns::TextField>(content, "minSizeWidth")->stringValue(), "400");
    EXPECT_EQ(boundTo<ns::TextField>(content, "applicationName")->stringValue(), "Editor");

    enter(left, "0.6");
    // The record is fetched through the observer again, so the check is on the object the program
    // uses and not on the field's own text.
    EXPECT_DOUBLE_EQ(observer->currentQLNApplication->leftSnapSize, 0.6);
    enter(boundTo<ns::TextField>(content, "minSizeHeight"), "300");
    EXPECT_DOUBLE_EQ(observer->currentQLNApplication->minSize.height, 300);

    auto disable = boundTo<ns::Button>(content, "windowSnappingDisabled");
    ASSERT_TRUE(disable);
    // The box starts off, so one click must set the flag; on a box already on, the same click
    // would clear it.
    EXPECT_EQ(disable->state(), 0);
    disable->performClick();
    EXPECT_TRUE(observer->currentQLNApplication->windowSnappingDisabled);
}

TEST_F(AppSettingsWindowTest, EveryRowLiesInsideTheWindowAndOnNoOther) {
    QLNBlubber& c = open();
    test::expectNothingOverlaps(*c.window()->contentView(), "per-application window");
}

// Every field the user can type into reaches the record's field it names.
TEST_F(AppSettingsWindowTest, EveryFieldWritesItsOwnValue) {
    // The function in stored reads one member back from the record. The expected numbers differ
    // from one another, so a field bound to a neighbour's key fails: were the right field to write
    // leftSnapSize, its check would not find 0.62.
    struct Case {
        const char* key;
        const char* typed;
        std::function<double(const QLNApp&)> stored;
        double expected;
    };
    const Case cases[] = {
        {"leftSnapSize", "0.61", [](const QLNApp& a) { return a.leftSnapSize; }, 0.61},
        {"rightSnapSize", "0.62", [](const QLNApp& a) { return a.rightSnapSize; }, 0.62},
        {"topLeftSnapSize", "0.63", [](const QLNApp& a) { return a.topLeftSnapSize; }, 0.63},
        {"topRightSnapSize", "0.64", [](const QLNApp& a) { return a.topRightSnapSize; }, 0.64},
        {"bottomLeftSnapSize", "0.65", [](const QLNApp& a) { return a.bottomLeftSnapSize; }, 0.65},
        {"bottomRightSnapSize", "0.66", [](const QLNApp& a) { return a.bottomRightSnapSize; }, 0.66},
        {"minSizeWidth", "410", [](const QLNApp& a) { return a.minSize.width; }, 410},
        {"minSizeHeight", "320", [](const QLNApp& a) { return a.minSize.height; }, 320},
    };
    QLNBlubber& c = open();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        auto field = boundTo<ns::TextField>(*c.window()->contentView(), k.key);
        ASSERT_TRUE(field);
        enter(field, k.typed);
        EXPECT_DOUBLE_EQ(k.stored(*observer->currentQLNApplication), k.expected);
    }
}

// The minimum size the user typed stays when the application comes to the
// front again, and is kept with the stored sizes.
TEST_F(AppSettingsWindowTest, ATypedMinimumSizeOutlivesTheNextSwitch) {
    QLNBlubber& c = open();
    enter(boundTo<ns::TextField>(*c.window()->contentView(), "minSizeWidth"), "480");
    enter(boundTo<ns::TextField>(*c.window()->contentView(), "minSizeHeight"), "260");
    // changedApp() is called after both activations, so the observer has handled the switch away
    // and the switch back before the record is read again.
    desk().activate(browser);
    observer->changedApp(nullptr);
    desk().activate(editor);
    observer->changedApp(nullptr);
    EXPECT_EQ(observer->currentQLNApplication->minSize, (ns::Size{480, 260}));
    const auto stored = ns::UserDefaults::standard().dictionaryForKey("minSizeDict");
    ASSERT_TRUE(stored);
    ASSERT_TRUE(stored->count("com.example.Editor"));
    // The table is keyed by application identifier and holds the size as text, so the comparison
    // is with the string form of 480 by 260.
    EXPECT_EQ(stored->at("com.example.Editor"), ns::Value(ns::stringFromSize({480, 260})));
}

TEST_F(AppSettingsWindowTest, AFractionOutsideTheScreenIsRefusedAndTheRecordKeepsItsValue) {
    QLNBlubber& c = open();
    auto right = boundTo<ns::TextField>(*c.window()->contentView(), "rightSnapSize");
    ASSERT_TRUE(right);
    enter(right, "1.5");
    // The record held 0.5 before the typing; nothing in this test sets it. A value clipped to 1
    // instead of refused would fail here too.
    EXPECT_DOUBLE_EQ(observer->currentQLNApplication->rightSnapSize, 0.5);
}

TEST_F(AppSettingsWindowTest, BecomingKeyAgainShowsTheRecordOfTheApplicationNowFrontmost) {
    QLNBlubber& c = open();
    // The field is found before the switch and read after it, so the same control has to take up
    // the new record.
    auto left = boundTo<ns::TextField>(*c.window()->contentView(), "leftSnapSize");
    desk().activate(browser);
    observer->changedApp(nullptr);
    // Asserted first because the next line writes to currentQLNApplication: with the editor still
    // current, 0.7 would go into the wrong record.
    ASSERT_EQ(observer->frontmostApp.value_or(""), "com.example.Browser");
    observer->currentQLNApplication->leftSnapSize = 0.7;
    ns::Application::shared().activateIgnoringOtherApps(true);
    c.window()->makeKeyAndOrderFront();
    EXPECT_EQ(left->stringValue(), "0.7");
    EXPECT_EQ(boundTo<ns::TextField>(*c.window()->contentView(), "applicationName")->stringValue(), "Browser");
}

TEST(AppSettingsModelTest, WithoutAnObserverKeysReadAsNilAndWritesChangeNothing) {
    // No fixture runs here, so the test makes no observer for the model to ask. The second read
    // shows that the model did not keep the written value itself.
    QLNAppSettingsModel model;
    EXPECT_TRUE(ns::isNil(model.valueForKey("leftSnapSize")));
    model.setValue_forKey(ns::objectFromValue(ns::Value(0.2)), "leftSnapSize");
    EXPECT_TRUE(ns::isNil(model.valueForKey("leftSnapSize")));
}

} // namespace
