// The shortcut script commands: recording and clearing as the settings
// window's recorders do, what a recorder refuses, and key presses that go
// through the hot-key path.

#include "app/Script.h"
#include "app/ScriptCommands.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/ScriptFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace quillane;

// Fixture with one display and one focused window. The expected frames follow from its size: below
// the menu bar of 25, a height of 900 leaves 875.
class ShortcutCommandsTest : public test::ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        addDisplay({0, 0, 1440, 900}, true);
        window_ = addWindow(addApp("Editor", "com.example.editor"), "Notes", {100, 100, 600, 400});
        // The shortcuts under test act on the focused window, so "Notes" has to have the focus
        // before a script runs.
        desk().focusWindow(window_);
    }
    void TearDown() override {
        ScriptFixture::TearDown();
    }

    // What the settings hold for shortcuts. Nothing stored counts as an empty dictionary, so tests
    // can compare the result directly.
    ns::Dictionary stored() {
        return ns::UserDefaults::standard().dictionaryForKey("registeredHotkeys").value_or(ns::Dictionary{});
    }
    // Builds one stored shortcut in the form the settings keep: a key code and a modifier mask. In
    // the tests below ctrl+opt is stored as 0x1800, and adding cmd makes it 0x1900.
    static ns::Value entry(std::int64_t code, std::uint64_t mods) {
        return ns::Value(ns::Dictionary{{"keyCode", code}, {"modifiers", mods}});
    }

    sim::WindowNumber window_ = 0;
};

TEST_F(ShortcutCommandsTest, ARecordedShortcutIsStoredAndItsKeyRunsTheActionWithoutReachingTheApplication) {
    int keyDownsSeen = 0;
    desk().addInputListener([&](const sim::InputEvent& e) { keyDownsSeen += e.type == sim::EventType::KeyDown; });
    // The first chord belongs to shortcut 2 and puts the window in the left half of the display:
    // 1440 / 2 = 720 wide, from y 25 down. The second chord belongs to no shortcut and goes on to
    // the listener.
    EXPECT_EQ(run("shortcut 2 ctrl+opt+left\n"
                  "key ctrl+opt+left\n"
                  "expect window \"Notes\" 0 25 720 875\n"
                  "key ctrl+opt+right\n"),
              0)
        << out_.str();
    // The whole dictionary is compared, so recording one shortcut must not store others beside it.
    // Its key is the action's id as text.
    EXPECT_EQ(stored(), (ns::Dictionary{{"2", entry(123, 0x1800)}}));
    EXPECT_EQ(keyDownsSeen, 1); // only the key no shortcut holds
    EXPECT_NE(out_.str().find("shortcut 2: ctrl+opt+left\n"), std::string::npos) << out_.str();
}

TEST_F(ShortcutCommandsTest, NoneClearsAndAHeldCombinationIsReported) {
    // Shortcuts 2 and 17 ask for the same keys, with the modifiers written in a different order,
    // while 4 differs by cmd. After 2 is cleared the chord must leave the window at its starting
    // frame, although 17 is still stored with that combination.
    EXPECT_EQ(run("shortcut 2 ctrl+opt+left\n"
                  "shortcut 4 cmd+ctrl+opt+left\n"
                  "shortcut 17 opt+ctrl+left\n"
                  "shortcut 2 none\n"
                  "key ctrl+opt+left\n"
                  "expect window \"Notes\" 100 100 600 400\n"),
              0)
        << out_.str();
    // Clearing removes the entry for 2 altogether. The one for 17 was stored even though it was
    // not active.
    EXPECT_EQ(stored(), (ns::Dictionary{{"4", entry(123, 0x1900)}, {"17", entry(123, 0x1800)}}));
    // The script says opt+ctrl and the report says ctrl+opt: modifiers are printed in a fixed
    // order, whatever order they were typed in.
    EXPECT_NE(out_.str().find("shortcut 17: ctrl+opt+left (stored, but not active: another shortcut holds the "
                              "combination)"),
              std::string::npos)
        << out_.str();
    EXPECT_NE(out_.str().find("shortcut 2: none\n"), std::string::npos) << out_.str();
}

TEST_F(ShortcutCommandsTest, ShortcutsStoredBeforeTheRunAreActiveForItsFirstKey) {
    // Written straight to the settings, with no shortcut command in the script. The chord can work
    // only if stored shortcuts are registered before the first command runs.
    ns::UserDefaults::standard().setObject_forKey(ns::Value(ns::Dictionary{{"0", entry(36, 0x1800)}}),
                                                  "registeredHotkeys");
    EXPECT_EQ(run("key ctrl+opt+return\nexpect window \"Notes\" 0 25 1440 875\n"), 0) << out_.str();
}

TEST_F(ShortcutCommandsTest, WhatTheRecorderRefusesIsBadInput) {
    // Each line fails for its own reason: no modifier, the fn modifier, the escape key, modifiers
    // without a key, a fractional id, no chord, an id that is not a number, an unknown key, and an
    // id of 1e12.
    for (const char* text : {"shortcut 2 left\n", "shortcut 2 fn+left\n", "shortcut 2 ctrl+escape\n",
                             "shortcut 2 ctrl+opt\n", "shortcut 2.5 ctrl+left\n", "shortcut 2\n",
                             "shortcut left ctrl+left\n", "shortcut 2 ctrl+nokey\n", "shortcut 1e12 ctrl+a\n"}) {
        SCOPED_TRACE(text);
        // Only parsed, never run: the refusal has to come before a script has changed anything.
        EXPECT_FALSE(parseScript(text, "t.qls", scriptCommands()).ok());
    }
    // The other side of the rule: shift alone is enough of a modifier, ids may be negative, and
    // none takes the place of a chord.
    EXPECT_TRUE(parseScript("shortcut 2 shift+a\nshortcut -10 cmd+f1\nshortcut 5461 none\n", "t.qls", scriptCommands())
                    .ok());
}

} // namespace
