// The hot-key classes: combos and their property-list form, the routing of
// a press by id, registration under fresh ids, unregistering, the guards of
// the Carbon handler, and presses that run window actions.

#include "shell/input/MVLShortcutter.h"
#include "shell/input/PTHotKey.h"
#include "shell/input/PTHotKeyCenter.h"
#include "shell/input/PTKeyCodeTranslator.h"
#include "shell/input/PTKeyCombo.h"
#include "tests/shell/HotKeyFixture.h"

#include "platform/foundation/UserDefaults.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Route = PTHotKey::Route;

constexpr std::int64_t kLeft = 123, kReturn = 36;
// These are Carbon modifier bits, control and option, which together make the 0x1800 expected
// below. The next constant names the same two keys as event flags, the form that simulated key
// presses take.
constexpr std::uint64_t kCtrlOpt = 0x1000 | 0x800;
constexpr sim::EventFlags kCtrlOptFlags = sim::kFlagControl | sim::kFlagOption;

// Each call makes a new object with the same identifier and registers nothing. Two calls with
// equal arguments give equal combos but different hot keys, a difference that unregistering
// depends on.
std::shared_ptr<PTHotKey> hotKey(std::int64_t code, std::uint64_t mods, QLNWindowActionID action = 0) {
    PTKeyCombo combo(code, mods);
    combo.setActionID(action);
    return std::make_shared<PTHotKey>(std::string("QLNHotkey"), combo);
}

// No value, a value of another type and an empty dictionary all give the clear combo, key code -1
// without modifiers. A negative key code becomes -1 but keeps its modifiers, and a dictionary with
// modifiers alone reads the key code as 0, which is a real key.
TEST(PTKeyCombo, PlistFormReadsBackAndBadFormsGiveTheClearCombo) {
    struct Case {
        const char* what;
        std::optional<ns::Value> plist;
        std::int64_t keyCode;
        std::uint64_t modifiers;
    };
    const Case cases[] = {
        {"none", std::nullopt, -1, 0},
        {"not a dictionary", ns::Value("123"), -1, 0},
        {"empty", ns::Value(ns::Dictionary{}), -1, 0},
        {"control-left", ns::Value(ns::Dictionary{{"keyCode", 123}, {"modifiers", 4096}}), 123, 4096},
        {"negative key code", ns::Value(ns::Dictionary{{"keyCode", -5}, {"modifiers", 256}}), -1, 256},
        {"modifiers only", ns::Value(ns::Dictionary{{"modifiers", 512}}), 0, 512},
    };
    for (const Case& c : cases) {
        const PTKeyCombo combo = PTKeyCombo::initWithPlistRepresentation(c.plist);
        EXPECT_EQ(combo.keyCode(), c.keyCode) << c.what;
        EXPECT_EQ(combo.modifiers(), c.modifiers) << c.what;
        EXPECT_EQ(combo.actionID(), 0) << c.what;
        EXPECT_FALSE(combo.managedObjectID()) << c.what;
    }
    PTKeyCombo combo(kLeft, kCtrlOpt);
    combo.setActionID(2);
    const ns::Dictionary plist = combo.plistRepresentation();
    EXPECT_EQ(plist, (ns::Dictionary{{"keyCode", 123}, {"modifiers", 0x1800}})); // the action is not part of it
    // The combo read back equals the original although its action is gone, because equality looks
    // at the key code and modifiers alone.
    EXPECT_EQ(PTKeyCombo::initWithPlistRepresentation(ns::Value(plist)), combo);
}

// Clear and valid are not opposites. Key code 0 without modifiers is valid, -1 is the clear combo,
// and -5 is neither clear nor valid.
TEST(PTKeyCombo, EqualityValidityAndTheClearCombo) {
    PTKeyCombo a(kLeft, kCtrlOpt), b(kLeft, kCtrlOpt);
    a.setActionID(2);
    b.setManagedObjectID(cd::ManagedObjectID("x-coredata://S/QLNDragPoint/p1"));
    EXPECT_TRUE(a.isEqual(b)); // neither action nor Snap Area counts
    EXPECT_FALSE(a.isEqual(PTKeyCombo(kLeft, 0x1000)));
    EXPECT_TRUE(PTKeyCombo::clearKeyCombo().isClearCombo());
    EXPECT_FALSE(PTKeyCombo::clearKeyCombo().isValidHotKeyCombo());
    EXPECT_TRUE(PTKeyCombo(0, 0).isValidHotKeyCombo());
    EXPECT_FALSE(PTKeyCombo(-5, 0).isClearCombo());
    EXPECT_FALSE(PTKeyCombo(-5, 0).isValidHotKeyCombo());
    EXPECT_EQ(PTHotKey().keyCombo(), PTKeyCombo::clearKeyCombo());
    PTHotKey h(std::string("QLNHotkey"), a);
    // Setting no combo stores the clear one, so keyCombo() can still be used without a check.
    h.setKeyCombo(std::nullopt);
    EXPECT_TRUE(h.keyCombo().isClearCombo());
    EXPECT_EQ(PTHotKey(std::string("QLNHotkey"), a).description(),
              "<PTHotKey: QLNHotkey, <PTKeyCombo: keyCode 123, modifiers 0x1800>>");
}

// A Snap Area is looked at before the action id, so 100 and 2 go to the Snap Area route once a
// managed object is set. Otherwise 100 is the overview menu, and the values around 2000 fix the
// border: 2000 is still a window action, 2001 is a layout action.
TEST(PTHotKey, PressesAreRoutedByIdOrSnapArea) {
    struct Case {
        QLNWindowActionID action;
        bool snapArea;
        Route route;
    };
    const Case cases[] = {
        {0, false, Route::WindowAction},      {2, false, Route::WindowAction},
        {10, false, Route::WindowAction},     {99, false, Route::WindowAction},
        {100, false, Route::OverviewMenu},    {101, false, Route::WindowAction},
        {999, false, Route::WindowAction},    {1340, false, Route::WindowAction},
        {2000, false, Route::WindowAction},   {2001, false, Route::LayoutAction},
        {2008, false, Route::LayoutAction},   {5461, false, Route::LayoutAction},
        {-10, false, Route::WindowAction},    {100, true, Route::SnapArea},
        {2, true, Route::SnapArea},
    };
    for (const Case& c : cases) {
        PTKeyCombo combo(kLeft, kCtrlOpt);
        combo.setActionID(c.action);
        if (c.snapArea) combo.setManagedObjectID(cd::ManagedObjectID("x-coredata://S/QLNDragPoint/p3"));
        EXPECT_EQ(PTHotKey::routeForKeyCombo(combo), c.route) << c.action << (c.snapArea ? " (Snap Area)" : "");
    }
}

// The tests expect ids to start at 1, so each one needs a center without registrations from the
// test before.
class HotKeyCenterTest : public test::HotKeyFixture {
protected:
    PTHotKeyCenter& center() { return PTHotKeyCenter::sharedCenter(); }
};

// The combination decides whether a registration is refused: the second hot key has another action
// but the same keys. It was given id 2 before the refusal, and the next hot key gets 2 as well, so
// failures leave no gaps in the numbering.
TEST_F(HotKeyCenterTest, EachRegistrationTakesTheNextIdAndAFailedOneDoesNotUseItUp) {
    const auto a = hotKey(kLeft, kCtrlOpt, 2);
    const auto b = hotKey(kLeft, kCtrlOpt, 4); // the same combination
    const auto c = hotKey(kReturn, kCtrlOpt, 0);
    EXPECT_TRUE(center().registerHotKey(a));
    EXPECT_EQ(a->associatedID(), 1u);
    EXPECT_FALSE(center().registerHotKey(b));
    EXPECT_TRUE(center().registerHotKey(c));
    EXPECT_EQ(c->associatedID(), 2u); // reused the id the refused one was given
    // The map is keyed by the id written as decimal text, not by the number.
    EXPECT_EQ(center().mHotKeyIDs.at("2"), c);
    EXPECT_EQ(center().allHotKeys(), (std::vector{a, c}));
    EXPECT_TRUE(center().mEventHandlerInstalled);

    const auto registered = carbon::registeredHotKeys();
    ASSERT_EQ(registered.size(), 2u);
    EXPECT_EQ(registered[0].id, (carbon::EventHotKeyID{0x4843486B, 1}));
    EXPECT_EQ(registered[0].keyCode, 123u);
    EXPECT_EQ(registered[0].modifiers, 0x1800u);
}

// The earlier registration has to go before the new one is made, since the system refuses a
// combination that is already taken. The id moves from 1 to 2, and neither the map nor the system
// keeps an entry for the old one.
TEST_F(HotKeyCenterTest, RegisteringTheSameHotKeyAgainMovesItToANewId) {
    const auto a = hotKey(kLeft, kCtrlOpt, 2);
    ASSERT_TRUE(center().registerHotKey(a));
    ASSERT_TRUE(center().registerHotKey(a));
    EXPECT_EQ(a->associatedID(), 2u);
    EXPECT_EQ(center().allHotKeys().size(), 1u);
    EXPECT_EQ(center().mHotKeyIDs.count("1"), 0u);
    EXPECT_EQ(carbon::registeredHotKeys().size(), 1u);
    EXPECT_EQ(carbon::registeredHotKeys()[0].id.id, 2u);
}

// A negative key code stands for a shortcut that is not set, so registering it reports success and
// leaves everything untouched, even the event handler.
TEST_F(HotKeyCenterTest, AComboWithoutAKeyIsAcceptedButNotRegistered) {
    EXPECT_TRUE(center().registerHotKey(hotKey(-1, 0)));
    EXPECT_TRUE(center().registerHotKey(hotKey(-7, kCtrlOpt)));
    EXPECT_TRUE(center().allHotKeys().empty());
    EXPECT_TRUE(carbon::registeredHotKeys().empty());
    EXPECT_FALSE(center().mEventHandlerInstalled);
    // A key code the system cannot take is refused, not wrapped round to a key.
    EXPECT_FALSE(center().registerHotKey(hotKey(std::int64_t{1} << 32, 0)));
    EXPECT_TRUE(carbon::registeredHotKeys().empty());
}

TEST_F(HotKeyCenterTest, UnregisteringByObjectAndByKey) {
    const auto a = hotKey(kLeft, kCtrlOpt, 2);
    const auto b = hotKey(kReturn, kCtrlOpt, 0);
    center().registerHotKey(a);
    center().registerHotKey(b);

    // Removal by object goes by identity, so an equal hot key that was never registered removes
    // nothing.
    center().unregisterHotKey(hotKey(kLeft, kCtrlOpt, 2)); // an equal combo, not this object
    EXPECT_EQ(center().allHotKeys().size(), 2u);
    // The modifiers have to match in full: 0x1000 is just a part of the registered 0x1800.
    center().unregisterHotKeyWithKeyCode_andModifier(kLeft, 0x1000); // other modifiers
    EXPECT_EQ(center().allHotKeys().size(), 2u);

    // The hot key was registered without a keyboard type, and the 42 given here does not keep it
    // from being found.
    center().unregisterHotKeyWithKeyCode_andModifier_andKeyboardType(kLeft, kCtrlOpt, 42);
    EXPECT_EQ(center().allHotKeys(), (std::vector{b}));
    EXPECT_EQ(center().mHotKeyIDs.count("1"), 0u);
    center().unregisterHotKey(b);
    EXPECT_TRUE(center().allHotKeys().empty());
    EXPECT_TRUE(center().mHotKeyIDs.empty());
    EXPECT_TRUE(carbon::registeredHotKeys().empty());
    EXPECT_TRUE(center().mEventHandlerInstalled); // never removed
    EXPECT_EQ(carbon::installedEventHandlerCount(), 1u);

    // The combination given up can be registered again, by another hot key.
    EXPECT_TRUE(center().registerHotKey(hotKey(kLeft, kCtrlOpt, 4)));
    EXPECT_EQ(carbon::installedEventHandlerCount(), 1u);
}

TEST_F(HotKeyCenterTest, HotKeyWithIdentifierFindsTheFirstRegistered) {
    const auto a = hotKey(kLeft, kCtrlOpt);
    const auto b = hotKey(kReturn, kCtrlOpt);
    b->setIdentifier(std::string("other"));
    center().registerHotKey(a);
    center().registerHotKey(b);
    EXPECT_EQ(center().hotKeyWithIdentifier(std::string("QLNHotkey")), a);
    EXPECT_EQ(center().hotKeyWithIdentifier(std::string("other")), b);
    EXPECT_EQ(center().hotKeyWithIdentifier(std::string("none")), nullptr);
    // Asking without an identifier finds nothing, though hot keys are registered.
    EXPECT_EQ(center().hotKeyWithIdentifier(std::nullopt), nullptr);
}

// The event is checked step by step: its class, the id parameter, the signature and a nonzero id,
// the kind, and last whether the id is registered. An event that fails one of the early checks
// returns an error status, while a press with an unknown id and a release both return noErr.
TEST_F(HotKeyCenterTest, EventsThatAreNotOurHotKeysAreIgnoredWithALogLine) {
    const auto w = addFocusedWindow("Notes", {100, 100, 800, 600});
    center().registerHotKey(hotKey(kLeft, kCtrlOpt, 2));
    // Builds an event by hand; leaving out the id gives one without the parameter that the handler
    // asks for first.
    auto event = [](carbon::OSType cls, std::uint32_t kind, std::optional<carbon::EventHotKeyID> id) {
        carbon::Event e(cls, kind);
        if (id) e.setParameter(carbon::kEventParamDirectObject, carbon::typeEventHotKeyID, *id);
        return e;
    };
    // The signature must be the center's own in the cases that are meant to get past that check.
    constexpr carbon::OSType sig = PTHotKeyCenter::kHotKeySignature;
    struct Case {
        const char* what;
        carbon::Event event;
        carbon::OSStatus status;
        const char* log;
    };
    const Case cases[] = {
        {"mouse class", event(carbon::kEventClassMouse, 5, carbon::EventHotKeyID{sig, 1}), carbon::eventNotHandledErr,
         "Unknown event class"},
        {"no id", event(carbon::kEventClassKeyboard, 5, std::nullopt), carbon::eventParameterNotFoundErr, nullptr},
        {"foreign signature", event(carbon::kEventClassKeyboard, 5, carbon::EventHotKeyID{carbon::fourCharCode("xxxx"), 1}),
         carbon::eventNotHandledErr, "Invalid hot key id"},
        {"id 0", event(carbon::kEventClassKeyboard, 5, carbon::EventHotKeyID{sig, 0}), carbon::eventNotHandledErr,
         "Invalid hot key id"},
        {"unknown kind", event(carbon::kEventClassKeyboard, 7, carbon::EventHotKeyID{sig, 1}),
         carbon::eventNotHandledErr, "Unknown event kind"},
        {"unknown id", event(carbon::kEventClassKeyboard, 5, carbon::EventHotKeyID{sig, 77}), carbon::noErr,
         "No hot key is registered under id 77; the press is ignored"},
        {"release", event(carbon::kEventClassKeyboard, 6, carbon::EventHotKeyID{sig, 1}), carbon::noErr, nullptr},
    };
    for (const Case& c : cases) {
        // The log is emptied for each case, so a line from an earlier event cannot satisfy a later
        // check, and the cases without a message can require an empty log.
        ns::clearLog();
        EXPECT_EQ(center().sendCarbonEvent(&c.event), c.status) << c.what;
        if (c.log) EXPECT_TRUE(logged(c.log)) << c.what;
        else EXPECT_TRUE(ns::logLines().empty()) << c.what;
    }
    // A press runs its action from the run loop, so a second has to pass before an unchanged frame
    // proves anything.
    ns::RunLoop::main().runFor(1);
    EXPECT_EQ(desk().window(w)->frame, (ns::Rect{100, 100, 800, 600})) << "an ignored event ran the action";
    EXPECT_EQ(center().allHotKeys().size(), 1u);
}

// Action 2 gives the left half of the 1440-point screen below the 25-point menu bar, and action 0
// the whole of that area. Each press has to pick the action of its own combination.
TEST_F(HotKeyCenterTest, APressRunsTheWindowActionOnTheFocusedWindow) {
    const auto w = addFocusedWindow("Notes", {100, 100, 800, 600});
    center().registerHotKey(hotKey(kLeft, kCtrlOpt, 2));
    center().registerHotKey(hotKey(kReturn, kCtrlOpt, 0));
    press("left", kCtrlOptFlags);
    ns::RunLoop::main().runFor(1);
    EXPECT_EQ(desk().window(w)->frame, (ns::Rect{0, 25, 720, 875}));
    press("return", kCtrlOptFlags);
    ns::RunLoop::main().runFor(1);
    EXPECT_EQ(desk().window(w)->frame, (ns::Rect{0, 25, 1440, 875}));
}

TEST_F(HotKeyCenterTest, OverviewLayoutAndSnapAreaShortcutsDoNotReachTheActionEntry) {
    const auto w = addFocusedWindow("Notes", {100, 100, 800, 600});
    center().registerHotKey(hotKey(kLeft, kCtrlOpt, 100));
    center().registerHotKey(hotKey(kReturn, kCtrlOpt, 5461));
    PTKeyCombo area(sim::keyCodeForName("a").value(), kCtrlOpt);
    // Action 2 would move the window to the left half, so the unchanged frame at the end shows
    // that the Snap Area took precedence.
    area.setActionID(2); // a Snap Area shortcut's action id is not looked at
    area.setManagedObjectID(cd::ManagedObjectID("x-coredata://S/QLNDragPoint/p1"));
    center().registerHotKey(std::make_shared<PTHotKey>(std::string("QLNHotkey"), area));
    // The overview shortcut goes to the handler's overview menu; the handler
    // logs its set-up when it is made.
    KDMacWinHandler::sharedInstance();
    ns::clearLog();
    press("left", kCtrlOptFlags);
    press("return", kCtrlOptFlags);
    press("a", kCtrlOptFlags);
    ns::RunLoop::main().runFor(1);
    EXPECT_EQ(desk().window(w)->frame, (ns::Rect{100, 100, 800, 600}));
    // 5461 pins the window as a floating copy instead, which logs its number.
    for (const std::string& line : ns::logLines())
        EXPECT_THAT(line, ::testing::AnyOf(::testing::StartsWith("menubar height"),
                                           ::testing::StartsWith("setting number")))
            << line;
}

// The first shortcut saves the layout as text in the user defaults under its own action number,
// and the second brings it back. This shows that 2001 and 2002 are used as a pair.
TEST_F(HotKeyCenterTest, LayoutShortcutsReachTheLayoutEntry) {
    const auto w = addFocusedWindow("Notes", {100, 100, 800, 600});
    center().registerHotKey(hotKey(kLeft, kCtrlOpt, 2001));
    center().registerHotKey(hotKey(kReturn, kCtrlOpt, 2002));
    press("left", kCtrlOptFlags);
    ns::RunLoop::main().runFor(1);
    const auto saved = ns::UserDefaults::standard().stringForKey("2001");
    // The text is dereferenced next, so a layout that was not saved has to end the test here.
    ASSERT_TRUE(saved);
    EXPECT_THAT(*saved, ::testing::HasSubstr("\"windowName\":\"Notes\""));
    // The window is moved and made smaller, so the old frame can come back only through the
    // restore.
    desk().setWindowFrame(w, {300, 300, 400, 300});
    press("return", kCtrlOptFlags);
    ns::RunLoop::main().runFor(1);
    EXPECT_EQ(desk().window(w)->frame, (ns::Rect{100, 100, 800, 600}));
}

TEST_F(HotKeyCenterTest, ASystemDefinedEventWithTheReferenceRunsTheHotKey) {
    const auto w = addFocusedWindow("Notes", {100, 100, 800, 600});
    center().registerHotKey(hotKey(kLeft, kCtrlOpt, 4));
    // An event names its hot key by the registration reference, which is the first member of the
    // pairs in mHotKeys, taken here as an integer.
    const auto ref = reinterpret_cast<std::intptr_t>(center().mHotKeys.at(0).first);
    // Subtype 6 is the press and 9 the release. These three events each have one thing wrong, so
    // the window must still be in its place after all of them.
    center().sendEvent({ns::SystemDefinedEvent::kSystemDefinedType, 9, ref, 0}); // released
    center().sendEvent({ns::SystemDefinedEvent::kSystemDefinedType, 6, ref + 1, 0}); // no such reference
    center().sendEvent({15, 6, ref, 0}); // another event type
    ns::RunLoop::main().runFor(1);
    EXPECT_EQ(desk().window(w)->frame, (ns::Rect{100, 100, 800, 600}));
    center().sendEvent({ns::SystemDefinedEvent::kSystemDefinedType, 6, ref, 0});
    ns::RunLoop::main().runFor(1);
    // Action 4 is the right half: it starts at x = 720 and is 720 points wide.
    EXPECT_EQ(desk().window(w)->frame, (ns::Rect{720, 25, 720, 875}));
}

// The layout is the desktop's: a fixture makes one current.
using PTKeyCodeTranslatorTest = test::SimDesktopFixture;

// Key codes outside the layout, such as -1 and 300, give an empty text and no error. Return types
// a carriage return, not a newline.
TEST_F(PTKeyCodeTranslatorTest, KeyCodesTypeTheirCharactersOfTheCurrentLayout) {
    const auto translator = PTKeyCodeTranslator::currentTranslator();
    ASSERT_TRUE(translator);
    EXPECT_EQ(PTKeyCodeTranslator::currentTranslator(), translator); // one per layout
    EXPECT_EQ(translator->translateKeyCode(0), "a");
    EXPECT_EQ(translator->translateKeyCode(18), "1");
    EXPECT_EQ(translator->translateKeyCode(36), "\r");
    EXPECT_EQ(translator->translateKeyCode(-1), "");
    EXPECT_EQ(translator->translateKeyCode(300), "");
    // Asking for the shared instance does not create one, so callers have to be ready for null.
    EXPECT_EQ(MVLShortcutter::sharedInstance(), nullptr);
}

} // namespace
