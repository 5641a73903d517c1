// The shortcut store and its registrator: the two modifier encodings, what
// a stored dictionary registers, recording and clearing shortcuts as the
// recorders do, Snap Area entries, and stores that are not as expected.

#include "shell/input/PTHotKeyCenter.h"
#include "shell/input/QLNHotKeyRegistrator.h"
#include "shell/input/ShortcutModifierFlags.h"
#include "tests/shell/HotKeyFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

namespace {

using Lookup = QLNHotKeyRegistrator::SnapAreaLookup;

constexpr std::int64_t kLeft = 123, kRight = 124, kReturn = 36;
// Cocoa: control 0x40000, option 0x80000; Carbon: control 0x1000, option 0x800.
constexpr std::int64_t kCocoaCtrlOpt = 0x40000 | 0x80000;
// The recording calls take Cocoa flags while the store and the hot keys hold Carbon ones, so a
// shortcut recorded with kCocoaCtrlOpt (0xC0000) has to come back as 0x1800, which is this value.
constexpr std::uint64_t kCarbonCtrlOpt = 0x1000 | 0x800;
constexpr sim::EventFlags kCtrlOptFlags = sim::kFlagControl | sim::kFlagOption;

// Snap Area entries share one dictionary with the action entries and are keyed by such a URI.
// Registration follows the text order of the keys, so these come after the entries whose key is a
// number.
const std::string kAreaOne = "x-coredata://STORE/QLNDragPoint/p1";
const std::string kAreaTwo = "x-coredata://STORE/QLNDragPoint/p2";

ns::Value entry(std::int64_t code, std::uint64_t mods) {
    return ns::Value(ns::Dictionary{{"keyCode", code}, {"modifiers", mods}});
}

TEST(ShortcutModifierFlags, ConvertBetweenTheCocoaAndTheCarbonEncoding) {
    struct Case {
        std::uint64_t cocoa;
        std::uint64_t carbon;
    };
    // Each row is checked in both directions, so a row may only hold flags that exist in both
    // encodings. The flags convert one by one: 0x1E0000 is 0x100000 + 0x80000 + 0x40000 + 0x20000
    // and gives 0x100 + 0x800 + 0x1000 + 0x200 = 0x1B00.
    const Case cases[] = {
        {0, 0},
        {0x100000, 0x100},            // command
        {0x20000, 0x200},             // shift
        {0x80000, 0x800},             // option
        {0x40000, 0x1000},            // control
        {0x1E0000, 0x1B00},           // all four
        {0x40000 | 0x80000, 0x1800},  // control-option
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shortcut_flags::carbonFromCocoa(c.cocoa), c.carbon) << std::hex << c.cocoa;
        EXPECT_EQ(shortcut_flags::cocoaFromCarbon(c.carbon), c.cocoa) << std::hex << c.carbon;
    }
    // Caps lock, the numeric pad, help, the function key and stray bits stay behind.
    EXPECT_EQ(shortcut_flags::carbonFromCocoa(0x10000 | 0x200000 | 0x400000 | 0x800000 | 0xFF | 0x100000), 0x100u);
    EXPECT_EQ(shortcut_flags::cocoaFromCarbon(0x400 | 0xFF | 0x1000), 0x40000u);
}

class HotKeyRegistratorTest : public test::HotKeyFixture {
protected:
    PTHotKeyCenter& center() { return PTHotKeyCenter::sharedCenter(); }

    void store(const ns::Dictionary& d) { defaults().setObject_forKey(ns::Value(d), "registeredHotkeys"); }
    ns::Dictionary stored() { return defaults().dictionaryForKey("registeredHotkeys").value_or(ns::Dictionary{}); }

    // (key code, Carbon modifiers, action id, Snap Area URI or "") of each
    // registered hot key, in registration order.
    using Registered = std::tuple<std::int64_t, std::uint64_t, QLNWindowActionID, std::string>;
    // A call also checks the identifier of each hot key it lists. A Snap Area hot key carries
    // action id 0, the same as action 0, so only the URI in the last place tells the two apart.
    std::vector<Registered> registered() {
        std::vector<Registered> out;
        for (const auto& h : center().allHotKeys()) {
            const PTKeyCombo& c = h->keyCombo();
            EXPECT_EQ(h->identifier(), std::optional<std::string>("QLNHotkey"));
            out.emplace_back(c.keyCode(), c.modifiers(), c.actionID(),
                             c.managedObjectID() ? c.managedObjectID()->URIRepresentation() : "");
        }
        return out;
    }
};

// Five entries give three hot keys. Key code 0 is a real key, so it counts as empty only together
// with modifiers 0: "0" is passed over while "4", with 256 (0x100), registers. Code -1 registers
// nothing either. The registrator's own view still holds all five entries.
TEST_F(HotKeyRegistratorTest, AStoreRegistersItsActionShortcutsAtCreation) {
    store({{"2", entry(123, 4096)},      // control-left arrow for the left half
           {"0", entry(0, 0)},           // no key: nothing
           {"4", entry(0, 256)},         // command-A
           {"17", entry(-1, 0)},         // recorded as empty
           {"5461", entry(kReturn, kCarbonCtrlOpt)}});
    QLNHotKeyRegistrator r;
    EXPECT_EQ(registered(), (std::vector<Registered>{{123, 4096, 2, ""}, {0, 256, 4, ""}, {36, 0x1800, 5461, ""}}));
    EXPECT_EQ(r.registeredHotKeys, stored());
}

TEST_F(HotKeyRegistratorTest, WithoutAStoreNothingIsRegisteredAndNothingWritten) {
    QLNHotKeyRegistrator r;
    EXPECT_TRUE(registered().empty());
    EXPECT_TRUE(r.registeredHotKeys.empty());
    // stored() would give an empty dictionary here even if one had been written, so the raw object
    // is asked for.
    EXPECT_FALSE(defaults().objectForKey("registeredHotkeys"));
}

TEST_F(HotKeyRegistratorTest, ARecordedShortcutIsStoredInCarbonFormAndRuns) {
    const auto w = addFocusedWindow("Notes", {100, 100, 800, 600});
    QLNHotKeyRegistrator r;
    r.registerNewHotKeyForAction_keyCodes_modifierKeys(2, kLeft, kCocoaCtrlOpt);
    EXPECT_EQ(stored(), (ns::Dictionary{{"2", entry(123, 0x1800)}}));
    EXPECT_EQ(r.registeredHotKeys, stored());
    EXPECT_EQ(registered(), (std::vector<Registered>{{123, 0x1800, 2, ""}}));

    // The registration has to reach the window: the left half of the 1440 x 900 display under the
    // 25-point menu bar is 720 wide and 900 - 25 = 875 high.
    press("left", kCtrlOptFlags);
    ns::RunLoop::main().runFor(1);
    EXPECT_EQ(desk().window(w)->frame, (ns::Rect{0, 25, 720, 875}));
}

TEST_F(HotKeyRegistratorTest, RecordingAnotherCombinationReplacesTheOldOne) {
    QLNHotKeyRegistrator r;
    r.registerNewHotKeyForAction_keyCodes_modifierKeys(2, kLeft, kCocoaCtrlOpt);
    r.registerNewHotKeyForAction_keyCodes_modifierKeys(2, kRight, kCocoaCtrlOpt);
    EXPECT_EQ(stored(), (ns::Dictionary{{"2", entry(124, 0x1800)}}));
    EXPECT_EQ(registered(), (std::vector<Registered>{{124, 0x1800, 2, ""}}));
}

TEST_F(HotKeyRegistratorTest, ClearingRemovesAnEntryButAnEmptyFirstRecordingIsKept) {
    store({{"2", entry(123, 0x1800)}, {"4", entry(124, 0x1800)}});
    QLNHotKeyRegistrator r;
    // Key code -1 with modifiers 0 clears a shortcut. Action 2 has an entry, so the entry and its
    // hot key go; action 17 further down has none, so the empty pair itself is stored and
    // registers nothing.
    r.registerNewHotKeyForAction_keyCodes_modifierKeys(2, -1, 0);
    EXPECT_EQ(stored(), (ns::Dictionary{{"4", entry(124, 0x1800)}}));
    EXPECT_EQ(registered(), (std::vector<Registered>{{124, 0x1800, 4, ""}}));
    EXPECT_EQ(r.registeredHotKeys, stored());

    r.registerNewHotKeyForAction_keyCodes_modifierKeys(17, -1, 0);
    EXPECT_EQ(stored(), (ns::Dictionary{{"4", entry(124, 0x1800)}, {"17", entry(-1, 0)}}));
    EXPECT_EQ(registered().size(), 1u);
}

TEST_F(HotKeyRegistratorTest, RecordingStartsFromTheStoredDictionary) {
    QLNHotKeyRegistrator r;
    // Written by a Snap Area editor and by another recording after this
    // registrator read the store.
    store({{kAreaOne, entry(kReturn, 0x100)}, {"4", entry(124, 0x1800)}});
    // The registrator's view is still the empty one from its creation. Writing that view back with
    // the new entry would lose the two others, so the recording has to read the store afresh.
    r.registerNewHotKeyForAction_keyCodes_modifierKeys(2, kLeft, kCocoaCtrlOpt);
    EXPECT_EQ(stored(), (ns::Dictionary{{kAreaOne, entry(kReturn, 0x100)},
                                        {"4", entry(124, 0x1800)},
                                        {"2", entry(123, 0x1800)}}));
}

TEST_F(HotKeyRegistratorTest, UnregisterAllThenRegisterAllGivesBackTheSameRegistrations) {
    store({{"2", entry(123, 0x1800)}, {"4", entry(124, 0x1800)}, {"0", entry(36, 0x1800)}});
    QLNHotKeyRegistrator r;
    const auto before = registered();
    ASSERT_EQ(before.size(), 3u);
    // Only the hot keys and the registrator's view are emptied; registerAll then works from the
    // store, so the same list comes back in the same order. The Carbon list is checked as well,
    // since a hot key left there would still hold its combination.
    r.unregisterAll();
    EXPECT_TRUE(registered().empty());
    EXPECT_TRUE(carbon::registeredHotKeys().empty());
    EXPECT_TRUE(r.registeredHotKeys.empty());
    EXPECT_EQ(stored().size(), 3u); // the store is left as it is
    r.registerAll();
    EXPECT_EQ(registered(), before);
    // Asked again while they are registered, each combination is refused
    // and stays registered once.
    r.registerAll();
    EXPECT_EQ(registered(), before);
    EXPECT_EQ(carbon::registeredHotKeys().size(), 3u);
}

TEST_F(HotKeyRegistratorTest, RecordingWhileEverythingIsUnregisteredChangesOnlyThatEntry) {
    store({{"2", entry(123, 0x1800)}, {"4", entry(124, 0x1800)}, {kAreaOne, entry(kReturn, 0x100)}});
    QLNHotKeyRegistrator r;
    r.unregisterAll();
    // One hot key becomes active and the three other entries stay stored but silent. Were the new
    // entry merged into the emptied view instead of the store, those three would be lost.
    r.registerNewHotKeyForAction_keyCodes_modifierKeys(0, kReturn, kCocoaCtrlOpt);
    EXPECT_EQ(stored(), (ns::Dictionary{{"2", entry(123, 0x1800)},
                                        {"4", entry(124, 0x1800)},
                                        {kAreaOne, entry(kReturn, 0x100)},
                                        {"0", entry(36, 0x1800)}}));
    EXPECT_EQ(registered(), (std::vector<Registered>{{36, 0x1800, 0, ""}}));
}

TEST_F(HotKeyRegistratorTest, ACombinationTakenByAnotherActionStaysWithIt) {
    const auto w = addFocusedWindow("Notes", {100, 100, 800, 600});
    QLNHotKeyRegistrator r;
    r.registerNewHotKeyForAction_keyCodes_modifierKeys(2, kLeft, kCocoaCtrlOpt);
    // Stored, but refused by the system: action 2 holds it.
    r.registerNewHotKeyForAction_keyCodes_modifierKeys(4, kLeft, kCocoaCtrlOpt);
    EXPECT_EQ(stored().size(), 2u);
    EXPECT_EQ(registered(), (std::vector<Registered>{{123, 0x1800, 2, ""}}));
    // Giving action 4 another combination must not take action 2's away.
    r.registerNewHotKeyForAction_keyCodes_modifierKeys(4, kRight, kCocoaCtrlOpt);
    // Dropping action 4's old shortcut has to go by its owner and not by the combination: a search
    // for 123 with 0x1800 would find action 2's hot key and unregister it. The key press then
    // proves that action 2 still answers.
    EXPECT_EQ(registered(), (std::vector<Registered>{{123, 0x1800, 2, ""}, {124, 0x1800, 4, ""}}));
    press("left", kCtrlOptFlags);
    ns::RunLoop::main().runFor(1);
    EXPECT_EQ(desk().window(w)->frame, (ns::Rect{0, 25, 720, 875}));
}

TEST_F(HotKeyRegistratorTest, TheStoreSurvivesARestart) {
    {
        QLNHotKeyRegistrator r;
        r.registerNewHotKeyForAction_keyCodes_modifierKeys(2, kLeft, kCocoaCtrlOpt);
        r.registerNewHotKeyForAction_keyCodes_modifierKeys(0, kReturn, 0x100000 | 0x20000); // command-shift
    }
    restartProgram(); // the settings are read from the file again
    QLNHotKeyRegistrator r;
    // Action 0 comes first although it was recorded second, because the fresh registrator goes
    // through the keys in text order. Command-shift, 0x100000 | 0x20000, has become 0x100 | 0x200
    // = 0x300.
    EXPECT_EQ(registered(), (std::vector<Registered>{{36, 0x300, 0, ""}, {123, 0x1800, 2, ""}}));
}

TEST_F(HotKeyRegistratorTest, SnapAreaShortcutsRegisterThroughTheResolverOnly) {
    store({{"2", entry(123, 0x1800)}, {kAreaOne, entry(kReturn, 0x100)}});
    {
        QLNHotKeyRegistrator withoutStore;
        EXPECT_EQ(registered(), (std::vector<Registered>{{123, 0x1800, 2, ""}}));
        EXPECT_EQ(withoutStore.registeredHotKeys.size(), 2u); // the view is the whole store
        // The center is shared, so the hot key is withdrawn before the next registrator asks for
        // the same combination.
        withoutStore.unregisterAll();
    }
    QLNHotKeyRegistrator r([](const std::string& uri) {
        return Lookup{Lookup::Result::Register, cd::ManagedObjectID(uri)};
    });
    EXPECT_EQ(registered(), (std::vector<Registered>{{123, 0x1800, 2, ""}, {36, 0x100, 0, kAreaOne}}));
}

TEST_F(HotKeyRegistratorTest, ADeletedSnapAreaDoesNotEndThePass) {
    store({{kAreaOne, entry(kReturn, 0x100)}, {kAreaTwo, entry(kLeft, 0x100)}, {"2", entry(123, 0x1800)},
           {"x-coredata://STORE/QLNDragPoint/p3", entry(kRight, 0x100)}});
    // The three answers of a resolver: Deleted is logged and passed over, Register gives a hot
    // key, and a default Lookup registers nothing. The deleted area is p1 and so comes before p2,
    // which shows that the pass goes on after it. Key 123 serves twice because the modifiers
    // differ, 0x1800 and 0x100.
    QLNHotKeyRegistrator r([](const std::string& uri) {
        if (uri == kAreaOne) return Lookup{Lookup::Result::Deleted, cd::ManagedObjectID(uri)};
        if (uri == kAreaTwo) return Lookup{Lookup::Result::Register, cd::ManagedObjectID(uri)};
        return Lookup{}; // display not connected
    });
    EXPECT_EQ(registered(), (std::vector<Registered>{{123, 0x1800, 2, ""}, {123, 0x100, 0, kAreaTwo}}));
    EXPECT_TRUE(logged("The shortcut stored for \"" + kAreaOne +
                       "\" belongs to a Snap Area that no longer exists; it is skipped"));
    EXPECT_EQ(stored().size(), 4u); // its entry stays in the store
    EXPECT_EQ(r.registeredHotKeys, stored());
}

TEST_F(HotKeyRegistratorTest, AnExceptionEndsThePassWithALogLine) {
    store({{"2", entry(123, 0x1800)}, {kAreaOne, entry(kReturn, 0x100)}, {kAreaTwo, entry(kLeft, 0x100)}});
    // The keys are taken as "2", p1, p2. Action 2 is registered before the resolver throws at p1
    // and stays so, p2 is not reached, and the view ends up empty although a hot key is active.
    // The view therefore cannot tell which hot keys exist after a failed pass.
    QLNHotKeyRegistrator r([](const std::string& uri) -> Lookup {
        if (uri == kAreaOne) throw std::runtime_error("store unavailable");
        return Lookup{Lookup::Result::Register, cd::ManagedObjectID(uri)};
    });
    EXPECT_TRUE(logged("hotkey exception store unavailable"));
    EXPECT_EQ(registered(), (std::vector<Registered>{{123, 0x1800, 2, ""}}));
    EXPECT_TRUE(r.registeredHotKeys.empty());
}

TEST_F(HotKeyRegistratorTest, SnapAreaShortcutsAreRecordedAndClearedUnderTheirURI) {
    store({{"2", entry(123, 0x1800)}});
    QLNHotKeyRegistrator r;
    const cd::ManagedObjectID area(kAreaOne);
    // No resolver was given, yet the hot key is registered: a recording gets the object ID from
    // its caller and has nothing to look up. The entry is stored under the ID's URI.
    r.registerNewHotKeyForManagedObjectID_keyCodes_modifierKeys(area, kReturn, 0x100000);
    EXPECT_EQ(stored(), (ns::Dictionary{{"2", entry(123, 0x1800)}, {kAreaOne, entry(36, 0x100)}}));
    EXPECT_EQ(registered(), (std::vector<Registered>{{123, 0x1800, 2, ""}, {36, 0x100, 0, kAreaOne}}));
    r.registerNewHotKeyForManagedObjectID_keyCodes_modifierKeys(area, -1, 0);
    EXPECT_EQ(stored(), (ns::Dictionary{{"2", entry(123, 0x1800)}}));
    EXPECT_EQ(registered(), (std::vector<Registered>{{123, 0x1800, 2, ""}}));
}

TEST_F(HotKeyRegistratorTest, MalformedEntriesAreSkippedWithALogLine) {
    store({{"2", entry(123, 0x1800)},
           {"4", ns::Value("ctrl+right")},
           {"ab", entry(36, 0x1800)},          // no action id; not action 0
           {"12", ns::Value(ns::Dictionary{{"keyCode", "x"}, {"modifiers", 0x1800}})},
           {"17", entry(124, 0x1800)}});
    // Text order puts "17" before "2", hence the order of the two hot keys. A lenient number parse
    // would turn "ab" into 0 and give its shortcut to action 0. Skipped entries stay in the view,
    // so it has five.
    QLNHotKeyRegistrator r;
    EXPECT_EQ(registered(), (std::vector<Registered>{{124, 0x1800, 17, ""}, {123, 0x1800, 2, ""}}));
    EXPECT_TRUE(logged("The stored shortcut \"4\" is not a key code with modifiers; it is skipped"));
    EXPECT_TRUE(logged("The stored shortcut \"12\" is not a key code with modifiers; it is skipped"));
    EXPECT_TRUE(logged("The stored shortcut \"ab\" names no window action; it is skipped"));
    EXPECT_EQ(r.registeredHotKeys.size(), 5u);
}

TEST_F(HotKeyRegistratorTest, AStoreThatIsNoDictionaryIsKeptAsideWhenANewOneIsStarted) {
    defaults().setObject_forKey(ns::Value("garbage"), "registeredHotkeys");
    QLNHotKeyRegistrator r;
    EXPECT_TRUE(registered().empty());
    EXPECT_TRUE(logged("are not a dictionary; no shortcut is registered"));
    // Starting a new dictionary overwrites the key, so the value found there is first copied to a
    // second key. Later copies are numbered, so that they do not overwrite the first one.
    r.registerNewHotKeyForAction_keyCodes_modifierKeys(2, kLeft, kCocoaCtrlOpt);
    EXPECT_EQ(stored(), (ns::Dictionary{{"2", entry(123, 0x1800)}}));
    EXPECT_EQ(defaults().objectForKey("registeredHotkeys.unreadable"), std::optional<ns::Value>(ns::Value("garbage")));

    // A second damaged store gets a copy of its own.
    defaults().setObject_forKey(ns::Value(7), "registeredHotkeys");
    r.registerNewHotKeyForAction_keyCodes_modifierKeys(4, kLeft, kCocoaCtrlOpt);
    EXPECT_EQ(defaults().objectForKey("registeredHotkeys.unreadable"), std::optional<ns::Value>(ns::Value("garbage")));
    EXPECT_EQ(defaults().objectForKey("registeredHotkeys.unreadable-2"), std::optional<ns::Value>(ns::Value(7)));
}

} // namespace
