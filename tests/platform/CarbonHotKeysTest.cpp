// System-wide hot keys on the simulated keyboard: registration and its
// conflicts, the key events a hot key takes, pressed and released events on
// the main run loop, the event and handler plumbing, the US keyboard.

#include "platform/carbon/CarbonEvents.h"
#include "platform/carbon/HotKeys.h"
#include "platform/carbon/KeyboardLayout.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sim/Keyboard.h"
#include "tests/support/SimDesktopFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace carbon;

// Feeds keys to the simulated keyboard and checks what a hot-key handler receives and what the
// focused application still gets. A test registers a combination, optionally calls listen(), holds
// modifiers and sends keys, then runs the main run loop, because hot-key events wait there until
// it turns. The handler writes to one static list that outlives each fixture object, so SetUp
// empties it. Further tests cover event parameters, the passing of events between handlers, and
// the US keyboard layout.
constexpr OSType kSig = fourCharCode("test");
// The code the layout table further down gives for "left"; the tests use 124 as the other key.
constexpr int kLeft = 123;

// A snapshot taken while the handler runs. Thread and run-loop mode have to be copied then, since
// the tests look at them only after the loop has returned.
struct Received {
    std::uint32_t kind = 0;
    EventHotKeyID id;
    bool onMainThread = false;
    ns::RunLoopMode mode = ns::RunLoopMode::Default;
};

std::vector<Received>& received() {
    static std::vector<Received> r;
    return r;
}

// Returning noErr marks the event as handled, so the dispatcher does not pass it on to the
// application's handlers.
OSStatus recordingHandler(EventHandlerCallRef, EventRef event, void*) {
    Received r;
    r.kind = getEventKind(event);
    // The buffer must hold a whole EventHotKeyID; a shorter one is refused with paramErr rather
    // than partly filled.
    getEventParameter(event, kEventParamDirectObject, typeEventHotKeyID, nullptr, sizeof r.id, nullptr, &r.id);
    r.onMainThread = ns::isMainThread();
    r.mode = ns::RunLoop::main().currentMode();
    received().push_back(r);
    return noErr;
}

// Counts its calls through the user-data pointer and then declines the event, which lets it travel
// on. The int behind the pointer must live for as long as the handler is installed.
OSStatus passingHandler(EventHandlerCallRef, EventRef, void* calls) {
    ++*static_cast<int*>(calls);
    return eventNotHandledErr;
}

// Its length is passed by hand as 2 wherever a handler is installed, so a type added here needs
// those calls changed too.
const EventTypeSpec kHotKeyTypes[] = {{kEventClassKeyboard, kEventHotKeyPressed},
                                      {kEventClassKeyboard, kEventHotKeyReleased}};

class CarbonHotKeysTest : public test::SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        // Events still queued from an earlier test would otherwise be recorded as this test's own.
        ns::RunLoop::main().discardPendingWork();
        received().clear();
        addDisplay({0, 0, 1440, 900});
        // This is the target registerKey names, so the hot keys of the tests report here.
        installEventHandler(getEventDispatcherTarget(), recordingHandler, 2, kHotKeyTypes, nullptr, nullptr);
    }
    void TearDown() override {
        // Some tests end with a press still queued, such as the idle-time one; it is dropped
        // before the base fixture is torn down.
        ns::RunLoop::main().discardPendingWork();
        SimDesktopFixture::TearDown();
    }

    // Checks the result code and returns the reference, which stays null when the registration is
    // refused. A mismatch is reported but does not stop the test.
    EventHotKeyRef registerKey(std::uint32_t code, std::uint32_t mods, std::uint32_t id,
                               OSStatus expected = noErr) {
        EventHotKeyRef ref = nullptr;
        EXPECT_EQ(registerEventHotKey(code, mods, {kSig, id}, getEventDispatcherTarget(), 0, &ref), expected);
        return ref;
    }

    // What the focused application would get.
    std::vector<sim::InputEvent> delivered;
    // The filter leaves out anything but key-down and key-up, so tests can compare exact counts.
    // The listener holds this fixture's address and must not be called after the fixture is gone.
    void listen() {
        desk().addInputListener([this](const sim::InputEvent& e) {
            if (e.type == sim::EventType::KeyDown || e.type == sim::EventType::KeyUp) delivered.push_back(e);
        });
    }
};

TEST_F(CarbonHotKeysTest, APressIsTakenFromTheKeyboardAndArrivesOnTheMainRunLoop) {
    registerKey(kLeft, controlKey | optionKey, 7);
    listen();
    desk().holdModifiers(sim::kFlagControl | sim::kFlagOption);
    desk().keyDown(kLeft);
    EXPECT_TRUE(received().empty()) << "delivered before the run loop ran";
    // A run of zero seconds is enough to serve what is already queued.
    ns::RunLoop::main().runFor(0);
    desk().keyUp(kLeft);
    ns::RunLoop::main().runFor(0);

    ASSERT_EQ(received().size(), 2u);
    EXPECT_EQ(received()[0].kind, kEventHotKeyPressed);
    EXPECT_EQ(received()[1].kind, kEventHotKeyReleased);
    // Press and release both carry the ID given at registration, which is how a handler can pair
    // them.
    for (const Received& r : received()) {
        EXPECT_EQ(r.id, (EventHotKeyID{kSig, 7}));
        EXPECT_TRUE(r.onMainThread);
    }
    EXPECT_TRUE(delivered.empty()) << "the focused application saw the hot key";
}

TEST_F(CarbonHotKeysTest, OtherCombinationsReachTheApplication) {
    registerKey(kLeft, controlKey | optionKey, 1);
    listen();
    desk().keyDown(kLeft); // no modifiers
    desk().keyUp(kLeft);
    // The modifiers must match exactly: Control and Option with Shift added is not the registered
    // combination.
    desk().holdModifiers(sim::kFlagControl | sim::kFlagOption | sim::kFlagShift); // one more
    desk().keyDown(kLeft);
    desk().keyUp(kLeft);
    desk().releaseModifiers(sim::kFlagShift);
    // Only Shift was released, so Control and Option are still held and the key code alone makes
    // the difference.
    desk().keyDown(124); // another key
    desk().keyUp(124);
    ns::RunLoop::main().runFor(0);
    EXPECT_TRUE(received().empty());
    // Three keystrokes of a down and an up each, none of them taken: 3 x 2 = 6.
    EXPECT_EQ(delivered.size(), 6u);
}

TEST_F(CarbonHotKeysTest, CapsLockDoesNotStopAHotKey) {
    registerKey(kLeft, cmdKey, 1);
    // Caps Lock is left out of the comparison, unlike Shift, which makes another combination.
    desk().holdModifiers(sim::kFlagCapsLock | sim::kFlagCommand);
    desk().keyDown(kLeft);
    ns::RunLoop::main().runFor(0);
    ASSERT_EQ(received().size(), 1u);
}

TEST_F(CarbonHotKeysTest, PressesAreServedInsideAModalSession) {
    registerKey(kLeft, cmdKey, 1);
    desk().holdModifiers(sim::kFlagCommand);
    desk().keyDown(kLeft);
    // The press is queued before the modal loop starts and is served within it, without waiting
    // for the default mode to return.
    ns::RunLoop::main().runMode(ns::RunLoopMode::ModalPanel, {}, 0);
    ASSERT_EQ(received().size(), 1u);
    EXPECT_EQ(received()[0].mode, ns::RunLoopMode::ModalPanel);
}

TEST_F(CarbonHotKeysTest, ACombinationHeldAlreadyCannotBeRegisteredAgain) {
    const EventHotKeyRef first = registerKey(kLeft, controlKey | optionKey, 1);
    // A different ID does not help: the conflict is judged by key and modifiers.
    EXPECT_EQ(registerKey(kLeft, controlKey | optionKey, 2, eventHotKeyExistsErr), nullptr);
    // Bits a hot key is not told apart by make no new combination.
    registerKey(kLeft, controlKey | optionKey | alphaLock, 3, eventHotKeyExistsErr);
    // Other modifiers or another key are another combination.
    registerKey(kLeft, controlKey, 4);
    registerKey(124, controlKey | optionKey, 5);
    // IDs 1, 4 and 5 stand; the refused 2 and 3 left no entry behind.
    EXPECT_EQ(registeredHotKeys().size(), 3u);

    // One press, one event: the first registration's.
    desk().holdModifiers(sim::kFlagControl | sim::kFlagOption);
    desk().keyDown(kLeft);
    ns::RunLoop::main().runFor(0);
    ASSERT_EQ(received().size(), 1u);
    EXPECT_EQ(received()[0].id.id, 1u);

    // Once given up, the combination can be had again.
    EXPECT_EQ(unregisterEventHotKey(first), noErr);
    registerKey(kLeft, controlKey | optionKey, 6);
}

TEST_F(CarbonHotKeysTest, UnregisteringStopsPressesAndStaleReferencesAreRefused) {
    const EventHotKeyRef ref = registerKey(kLeft, cmdKey, 1);
    EXPECT_EQ(unregisterEventHotKey(ref), noErr);
    // A reference given up earlier and a null one get different errors, so a caller can tell a
    // double release from a missing reference.
    EXPECT_EQ(unregisterEventHotKey(ref), eventHotKeyInvalidErr);
    EXPECT_EQ(unregisterEventHotKey(nullptr), paramErr);
    // A later registration never gets the address of the one given up.
    const EventHotKeyRef next = registerKey(kLeft, cmdKey, 2);
    // If addresses were reused, the stale ref would name the new hot key and the next call would
    // remove it.
    EXPECT_NE(next, ref);
    EXPECT_EQ(unregisterEventHotKey(ref), eventHotKeyInvalidErr);
    EXPECT_EQ(registeredHotKeys().size(), 1u);

    EXPECT_EQ(unregisterEventHotKey(next), noErr);
    listen();
    desk().holdModifiers(sim::kFlagCommand);
    desk().keyDown(kLeft);
    ns::RunLoop::main().runFor(0);
    EXPECT_TRUE(received().empty());
    // Only a key-down was sent, and with no registration left it goes to the application.
    EXPECT_EQ(delivered.size(), 1u);
}

TEST_F(CarbonHotKeysTest, TheReleaseFollowsThePressEvenWhenTheModifiersGoFirst) {
    registerKey(kLeft, cmdKey, 1);
    listen();
    desk().holdModifiers(sim::kFlagCommand);
    desk().keyDown(kLeft);
    desk().releaseModifiers(sim::kFlagCommand);
    // Command is already up here, so the release cannot be matched by modifiers. It belongs to the
    // press that was taken, and the application must not see a key-up without its key-down.
    desk().keyUp(kLeft);
    ns::RunLoop::main().runFor(0);
    ASSERT_EQ(received().size(), 2u);
    EXPECT_EQ(received()[1].kind, kEventHotKeyReleased);
    EXPECT_TRUE(delivered.empty());
}

TEST_F(CarbonHotKeysTest, BadArgumentsAreRefused) {
    EventHotKeyRef ref = nullptr;
    EXPECT_EQ(registerEventHotKey(kLeft, cmdKey, {kSig, 1}, nullptr, 0, &ref), paramErr);
    EXPECT_EQ(registerEventHotKey(kLeft, cmdKey, {kSig, 1}, getEventDispatcherTarget(), 0, nullptr), paramErr);
    // Neither refused call, the one without a target or the one without a place for the reference,
    // leaves a registration behind.
    EXPECT_TRUE(registeredHotKeys().empty());
}

TEST_F(CarbonHotKeysTest, AProgramOnANewDesktopWatchesOnlyItsOwnRegistrations) {
    registerKey(kLeft, cmdKey, 1);
    freshDesktop();
    addDisplay({0, 0, 1440, 900});
    // SetUp installed the handler for the earlier desktop; the new one gets its own display and
    // handler.
    installEventHandler(getEventDispatcherTarget(), recordingHandler, 2, kHotKeyTypes, nullptr, nullptr);
    registerKey(124, cmdKey, 2);
    desk().holdModifiers(sim::kFlagCommand);
    desk().keyDown(kLeft);
    desk().keyDown(124);
    ns::RunLoop::main().runFor(0);
    // Left was registered only on the earlier desktop, so of the two presses just the one of key
    // 124 reports.
    ASSERT_EQ(received().size(), 1u);
    EXPECT_EQ(received()[0].id.id, 2u);
}

TEST(CarbonEvents, ParametersAreReadOnlyAsTheirOwnTypeAndSize) {
    Event e(kEventClassKeyboard, kEventHotKeyPressed);
    const EventHotKeyID id{kSig, 9};
    e.setParameter(kEventParamDirectObject, typeEventHotKeyID, id);

    EventHotKeyID out;
    OSType type = 0;
    std::size_t size = 0;
    EXPECT_EQ(getEventParameter(&e, kEventParamDirectObject, typeEventHotKeyID, &type, sizeof out, &size, &out), noErr);
    EXPECT_EQ(out, id);
    EXPECT_EQ(type, typeEventHotKeyID);
    EXPECT_EQ(size, sizeof id);

    std::uint32_t small = 0;
    // The stored type is compared before the size: this 4-byte buffer is also too short for the
    // ID, yet the answer is the type error. No conversion is tried.
    EXPECT_EQ(getEventParameter(&e, kEventParamDirectObject, typeUInt32, nullptr, sizeof small, nullptr, &small),
              errAECoercionFail);
    // With the right type, 4 bytes are still too few for the ID, and small is not written past its
    // end.
    EXPECT_EQ(getEventParameter(&e, kEventParamDirectObject, typeEventHotKeyID, nullptr, 4, nullptr, &small), paramErr);
    EXPECT_EQ(getEventParameter(&e, fourCharCode("none"), typeEventHotKeyID, nullptr, sizeof out, nullptr, &out),
              eventParameterNotFoundErr);
    EXPECT_EQ(getEventParameter(nullptr, kEventParamDirectObject, typeEventHotKeyID, nullptr, 8, nullptr, &out), paramErr);
    // The first character lands in the highest byte: H, C, H, k are 0x48, 0x43, 0x48, 0x6B.
    EXPECT_EQ(fourCharCode("HCHk"), 0x4843486Bu);
    EXPECT_EQ(fourCharText(kEventClassKeyboard), "keyb");
}

TEST_F(CarbonHotKeysTest, TheDispatcherPassesWhatItsHandlersLeaveToTheApplication) {
    // The fixture's handler answers noErr at the dispatcher, so with it in place the event might
    // never reach the application target.
    restartProgram(); // without the fixture's handler
    int passes = 0;
    EventHandlerRef passer = nullptr;
    installEventHandler(getApplicationEventTarget(), recordingHandler, 2, kHotKeyTypes, nullptr, nullptr);
    installEventHandler(getEventDispatcherTarget(), passingHandler, 2, kHotKeyTypes, &passes, &passer);
    Event e(kEventClassKeyboard, kEventHotKeyPressed);
    e.setParameter(kEventParamDirectObject, typeEventHotKeyID, EventHotKeyID{kSig, 1});

    // The passer runs first and declines, then the recording handler on the application target
    // takes the event; its noErr is the result.
    EXPECT_EQ(sendEventToEventTarget(&e, getEventDispatcherTarget()), noErr);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(received().size(), 1u);
    // Events of types no handler asked for are not handled.
    Event other(kEventClassMouse, 1);
    EXPECT_EQ(sendEventToEventTarget(&other, getEventDispatcherTarget()), eventNotHandledErr);

    EXPECT_EQ(removeEventHandler(passer), noErr);
    EXPECT_EQ(removeEventHandler(passer), paramErr);
    // With no handler left on the dispatcher the same event goes straight to the application's, so
    // the list grows to two while passes stays at 1.
    sendEventToEventTarget(&e, getEventDispatcherTarget());
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(received().size(), 2u);
}

TEST(SimKeyboard, NamesCodesAndCharactersOfTheUSLayout) {
    struct Case {
        const char* name;
        sim::KeyCode code;
        const char* plain;
        const char* shifted;
    };
    // The "Z" row shows that names are found in capitals too. "enter" and "esc" are second names
    // for codes 36 and 53, and the way back from 36 gives "return".
    const Case cases[] = {
        {"a", 0, "a", "A"},       {"Z", 6, "z", "Z"},       {"1", 18, "1", "!"},      {"0", 29, "0", ")"},
        {"return", 36, "\r", "\r"}, {"enter", 36, "\r", "\r"}, {"space", 49, " ", " "}, {"escape", 53, "\x1b", "\x1b"},
        {"esc", 53, "\x1b", "\x1b"}, {"left", 123, "\x1c", "\x1c"}, {"up", 126, "\x1e", "\x1e"},
        {"f1", 122, "\x10", "\x10"}, {"f12", 111, "\x10", "\x10"}, {"slash", 44, "/", "?"},
    };
    const auto& layout = sim::currentKeyboardLayout();
    for (const Case& c : cases) {
        ASSERT_EQ(sim::keyCodeForName(c.name), c.code) << c.name;
        EXPECT_EQ(layout.characters(c.code, false), c.plain) << c.name;
        EXPECT_EQ(layout.characters(c.code, true), c.shifted) << c.name;
    }
    EXPECT_EQ(sim::keyNameForCode(36), "return");
    EXPECT_FALSE(sim::keyCodeForName("f13"));
    EXPECT_FALSE(sim::keyCodeForName(""));
    EXPECT_FALSE(layout.characters(10, false)); // no such key on the layout
    // Every key has one code and every code one key.
    const auto keys = sim::usKeyboard();
    // Compares each pair once. A second name such as "enter" cannot be a row of its own in this
    // table, because its code would repeat that of "return".
    for (std::size_t i = 0; i < keys.size(); ++i)
        for (std::size_t j = i + 1; j < keys.size(); ++j) {
            EXPECT_NE(keys[i].code, keys[j].code) << keys[i].name << " " << keys[j].name;
            EXPECT_NE(keys[i].name, keys[j].name);
        }
}

// The layout is the desktop's: a fixture makes one current.
using CarbonKeyboardLayout = test::SimDesktopFixture;

TEST_F(CarbonKeyboardLayout, TranslatesWithShiftOnly) {
    const KeyboardLayoutRef layout = currentKeyboardLayout();
    ASSERT_NE(layout, nullptr);
    std::string s;
    EXPECT_EQ(translateKey(layout, 0, 0, &s), noErr);
    EXPECT_EQ(s, "a");
    // Command changes nothing here; Shift alone turns "a" into "A".
    EXPECT_EQ(translateKey(layout, 0, shiftKey | cmdKey, &s), noErr);
    EXPECT_EQ(s, "A");
    EXPECT_EQ(translateKey(layout, 0, cmdKey | optionKey | controlKey, &s), noErr);
    EXPECT_EQ(s, "a");
    // A code without a key is no error: the call succeeds and empties the string, which still held
    // "a".
    EXPECT_EQ(translateKey(layout, 200, 0, &s), noErr);
    EXPECT_EQ(s, "");
    EXPECT_EQ(translateKey(nullptr, 0, 0, &s), paramErr);
    EXPECT_EQ(translateKey(layout, 0, 0, nullptr), paramErr);
}

TEST_F(CarbonHotKeysTest, IdleTimeCountsFromTheLastKeyEvenWhenAHotKeyTookIt) {
    // No modifiers at all, so the bare key is the hot key.
    registerKey(kLeft, 0, 1);
    ns::RunLoop::main().runFor(30);
    EXPECT_NEAR(desk().secondsSinceLastInput(), 30, 1e-9);
    // The hot key takes this press, yet it counts as user input and sets the idle time back from
    // 30 seconds to 0.
    desk().keyDown(kLeft);
    EXPECT_NEAR(desk().secondsSinceLastInput(), 0, 1e-9);
}

} // namespace
