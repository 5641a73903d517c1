// The settings window: the shortcut recorders, the review request, the
// Accessibility warning, the preview colours, the double-click clash and the
// window's and fields' keys.

#include "settings/QLNPreferences.h"
#include "settings/QLNRoundValue.h"
#include "settings/QLNTextField.h"

#include "platform/appkit/Alert.h"
#include "platform/appkit/Button.h"
#include "platform/appkit/ImageView.h"
#include "platform/appkit/KeyCodes.h"
#include "platform/appkit/MenuLayout.h"
#include "platform/appkit/ColorWell.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/PopUpButton.h"
#include "tests/support/RecordingContext.h"
#include "platform/appkit/TextField.h"
#include "platform/sim/Keyboard.h"
#include "platform/sim/Typing.h"
#include "engine/QLNWindowActionID.h"
#include "shell/input/ShortcutModifierFlags.h"
#include "tests/shell/StartUpFixture.h"
#include "tests/support/ViewLayoutExpectations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// These are key codes, not character codes; press() hands them to the simulated keyboard as they
// are.
constexpr int kKeyQ = 12;
constexpr int kKeyK = 40;
constexpr int kKeyV = 9;
constexpr int kKeyC = 8;
constexpr int kKeyW = 13;

class PreferencesWindowTest : public test::StartUpFixture {
protected:
    void SetUp() override {
        StartUpFixture::SetUp();
        // Permission is granted before any launch, so a test that wants the warning shown has to
        // take it back in the callback it gives to open().
        desk().setAccessibilityTrusted(true);
    }
    // Launches the program, with the callback passed on to launch(), and then opens the window
    // through the delegate. The reference is to the controller of this launch's delegate; tests
    // that launch several times take a new one in each round.
    QLNPreferences& open(std::function<void(test::CountingAppDelegate&)> before = {}) {
        launch(std::move(before));
        QLNPreferences& prefs = *delegate->prefController;
        delegate->openPreferences();
        return prefs;
    }
    // Replaces the whole stored table with the first count entries of ids, so count must lie
    // between 0 and 4. With a count of 2, action 2 gets key code 123 and action 4 gets 124, both
    // with modifiers 0x1800. Call it before open(), so that the launch finds the table.
    void storeShortcuts(int count) {
        ns::Dictionary store;
        const int ids[] = {2, 4, 0, 17};
        for (int i = 0; i < count; ++i)
            store[std::to_string(ids[i])] = ns::Dictionary{{"keyCode", ns::Value(std::int64_t{123 + i})},
                                                           {"modifiers", ns::Value(std::int64_t{0x1800})}};
        defaults().setObject_forKey(ns::Value(store), QLNHotKeyRegistrator::kStoreKey);
    }
    // The modifiers are held before the key goes down and released after it is up, so both key
    // events fall under them. With flags of 0 the key is pressed alone.
    void press(int keyCode, sim::EventFlags flags = 0) {
        if (flags) desk().holdModifiers(flags);
        desk().keyDown(keyCode);
        desk().keyUp(keyCode);
        if (flags) desk().releaseModifiers(flags);
    }
    // The view must be in a window, because its middle is converted through that window to the
    // screen and then to the desk's coordinates.
    void clickOn(const ns::View& view) {
        const ns::Rect b = view.bounds();
        const ns::Point p = desk().globalFromScreen(
            view.window()->convertPointToScreen(view.convertPoint_toView({b.midX(), b.midY()}, nullptr)));
        desk().moveMouse(p);
        desk().mouseDown();
        desk().mouseUp();
    }
};

TEST_F(PreferencesWindowTest, WithNoShortcutsEveryRecorderIsEmptyAndNoReviewIsAsked) {
    QLNPreferences& prefs = open();
    ASSERT_EQ(prefs.recorders.size(), 32u);
    for (const auto& [id, recorder] : prefs.recorders) {
        // The recorders are kept under their action number, and the tag must carry the same
        // number, so a recorder can be traced back to its action from either side.
        EXPECT_EQ(recorder->tag(), id);
        EXPECT_TRUE(recorder->keyCombo().isEmpty()) << id;
        EXPECT_EQ(recorder->allowedFlags(), 0x9E0000u);
        EXPECT_TRUE(recorder->canCaptureGlobalHotKeys());
        EXPECT_FALSE(recorder->allowsKeyOnly());
        EXPECT_FALSE(recorder->escapeKeysRecord());
    }
    EXPECT_FALSE(prefs.sr5461b.expired());
    EXPECT_EQ(desk().reviewRequests(), 0);
}

TEST_F(PreferencesWindowTest, StoredShortcutsFillTheirRecordersInThePlatformsFlags) {
    storeShortcuts(2);
    QLNPreferences& prefs = open();
    const KeyCombo left = prefs.recorders.at(2)->keyCombo();
    EXPECT_EQ(left.code, 123);
    // The flags are checked twice, against the conversion function and against the named flags, so
    // a mistake inside the conversion shows as well.
    EXPECT_EQ(left.flags, shortcut_flags::cocoaFromCarbon(0x1800));
    EXPECT_EQ(left.flags, ShortcutRecorderControl::kControlFlag | ShortcutRecorderControl::kOptionFlag);
    // Two stored shortcuts cover actions 2 and 4 only, the first two of ids, so the recorder of
    // action 0 has to stay empty.
    EXPECT_TRUE(prefs.recorders.at(0)->keyCombo().isEmpty());
}

TEST_F(PreferencesWindowTest, TheReviewIsAskedOnceWithThreeShortcutsAndAnOldLaunchStamp) {
    // The first two cases each miss one condition: two shortcuts are too few even with a stamp
    // 1000 old, and a stamp 100 old is too fresh even with three shortcuts. The third meets both
    // and gives one request.
    struct Case {
        int shortcuts;
        double stampAge;
        int requests;
    } cases[] = {{2, 1000, 0}, {3, 100, 0}, {3, 1000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shortcuts);
        // The mark of an earlier request is removed, so each case starts as if the review had
        // never been asked for.
        defaults().removeObjectForKey("QLNAskedForReview");
        storeShortcuts(c.shortcuts);
        // The desk's counter runs on through the cases, so the difference is compared and not the
        // total.
        const int before = desk().reviewRequests();
        // The stamp of the last successful launch, as an earlier run left it.
        QLNPreferences& prefs = open([&](auto&) {
            defaults().setDouble_forKey(ns::now() - c.stampAge, "QLNDidSucceedLaunchTime");
        });
        // open() has already shown the window, so this shows it a second time; the last case still
        // expects one request.
        prefs.showWindow(nullptr);
        EXPECT_EQ(desk().reviewRequests() - before, c.requests);
    }
    EXPECT_TRUE(defaults().boolForKey("QLNAskedForReview"));
}

TEST_F(PreferencesWindowTest, AChangedShortcutReachesTheRegistrationAndCommandQIsRecordedNotQuit) {
    QLNPreferences& prefs = open();
    // The recorder has to be on the page in view before a click can reach it, so its tab is chosen
    // first and the run loop gets a moment to take that up.
    prefs.container->selectTabViewItemWithIdentifier("shortcuts");
    runFor(0.01);
    const auto recorder = prefs.recorders.at(4);
    clickOn(*recorder);
    ASSERT_TRUE(recorder->isRecording());
    // While the recorder is recording, Command-Q has to reach it before the menu's Quit does;
    // otherwise the program would end here.
    press(kKeyQ, sim::kFlagCommand);
    EXPECT_FALSE(ns::Application::shared().isTerminated());
    EXPECT_EQ(recorder->keyCombo(), (KeyCombo{kKeyQ, ShortcutRecorderControl::kCommandFlag}));
    // The registration keeps its entries under the action number written as text, so action 4 is
    // looked up as "4".
    const auto& store = delegate->hotkeyRegistrator->registeredHotKeys;
    ASSERT_TRUE(store.count("4"));
    const ns::Dictionary* entry = store.at("4").asDictionary();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->at("keyCode").integerValue(), kKeyQ);

    // A key without modifiers is refused; Escape gives up; Delete clears.
    clickOn(*recorder);
    // The refused key leaves the recorder recording, so the Escape that follows still has
    // something to end. The Command-Q combination from before survives both.
    press(kKeyC);
    EXPECT_TRUE(recorder->isRecording());
    press(ns::keycode::kEscape);
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_FALSE(recorder->keyCombo().isEmpty());
    clickOn(*recorder);
    press(ns::keycode::kDelete);
    EXPECT_TRUE(recorder->keyCombo().isEmpty());
    // Clearing takes the entry out of the stored table altogether; it does not leave an empty
    // combination behind.
    EXPECT_FALSE(defaults().dictionaryForKey(QLNHotKeyRegistrator::kStoreKey)->count("4"));
}

TEST_F(PreferencesWindowTest, GrantingAccessibilityWhileOpenHidesTheWarningWithinASecond) {
    // The callback takes back the permission that SetUp() granted, so this launch begins with the
    // warning on show.
    QLNPreferences& prefs = open([this](auto&) { desk().setAccessibilityTrusted(false); });
    EXPECT_FALSE(prefs.apiWarning->isHidden());
    EXPECT_FALSE(prefs.apiWarningButton->isHidden());
    // The label stands at 260 beside the warning and at 200 without it, so hiding the warning must
    // also move the label by 60 points.
    EXPECT_EQ(prefs.instructionsLabel->frame().origin.y, 260);
    desk().setAccessibilityTrusted(true);
    // A little more than a second is run, so that a check made once a second falls inside the
    // wait.
    runFor(1.05);
    EXPECT_TRUE(prefs.apiWarning->isHidden());
    EXPECT_TRUE(prefs.apiWarningButton->isHidden());
    EXPECT_EQ(prefs.instructionsLabel->frame().origin.y, 200);
    // Closing the window ends the check.
    prefs.window()->performClose();
    EXPECT_FALSE(prefs.accessibilityTimer);
}

TEST_F(PreferencesWindowTest, TheColourWellsStoreTheirColoursByTag) {
    QLNPreferences& prefs = open();
    // The well belongs to no window, so setColor() is called directly with a sender that carries
    // just a tag and a colour.
    ns::ColorWell well;
    const auto red = ns::ColorObject::calibratedRGB(1, 0, 0, 1);
    well.setColor(red);
    for (std::int64_t tag : {1, 2, 7}) {
        well.setTag(tag);
        prefs.setColor(well);
    }
    // The colours are stored as archived data, so they are unarchived before the red component is
    // compared.
    const auto fill = defaults().dataForKey("previewWindowBackgroundColor");
    const auto border = defaults().dataForKey("previewWindowBorderColor");
    ASSERT_TRUE(fill && border);
    EXPECT_EQ(ns::ColorObject::unarchivedColor(*fill)->rgba()->red, 1);
    EXPECT_EQ(ns::ColorObject::unarchivedColor(*border)->rgba()->red, 1);
}

TEST_F(PreferencesWindowTest, ADoubleClickActionWhileTheSystemsIsOnGivesTheAlertAndFallsBackToNone) {
    QLNPreferences& prefs = open();
    // The system's own double-click action lives in the global domain and not among the program's
    // settings; it must be there before the action below is run, or there is no clash to report.
    defaults().setPersistentDomain_forName({{"AppleActionOnDoubleClick", ns::Value("Minimize")}},
                                           ns::UserDefaults::kGlobalDomain);
    for (const char* answer : {"Cancel", "Ok, open the Dock settings for me"}) {
        SCOPED_TRACE(answer);
        // Alerts from the round before are forgotten, so the count of one below belongs to this
        // answer alone.
        desk().user().forget();
        desk().user().scriptAlertAnswer(answer);
        const auto& popUp = prefs.doubleclickPopUp();
        popUp->selectItemAtIndex(1);
        // The pop-up is set by index and its action called by hand, so the chosen tag is written
        // to the setting first, which lets the fall back to -10 be seen as a change.
        defaults().setInteger_forKey(popUp->selectedTag(), "QLNTitlebarDoubleclick");
        prefs.enableDoubleclickToMinimize(*popUp);
        ASSERT_EQ(desk().user().shownAlerts().size(), 1u);
        EXPECT_EQ(desk().user().shownAlerts()[0].title, "Double-click to minimize enabled");
        // Both answers end the same way, with the first item chosen and -10 stored; they differ
        // just in what is opened.
        EXPECT_EQ(popUp->indexOfSelectedItem(), 0);
        EXPECT_EQ(defaults().integerForKey("QLNTitlebarDoubleclick"), -10);
    }
    // Checked after both rounds: a single opened file means that Cancel opened nothing and the
    // other answer opened the Dock pane once.
    EXPECT_EQ(desk().openedFiles(), (std::vector<std::string>{"/System/Library/PreferencePanes/Dock.prefPane"}));
}

TEST_F(PreferencesWindowTest, BelowThirteenThereIsNoStageManagerTab) {
    for (const char* version : {"12.6", "13.0"}) {
        SCOPED_TRACE(version);
        // The version is set before open(), so the window is built under it. A missing tab is
        // found as a negative index.
        desk().setOSVersion(version);
        QLNPreferences& prefs = open();
        const bool present = prefs.container->indexOfTabViewItemWithIdentifier("stagemanager") >= 0;
        EXPECT_EQ(present, std::string(version) == "13.0");
    }
}

TEST_F(PreferencesWindowTest, CommandVPastesIntoAFieldAndCommandCWithNothingSelectedDoesNothing) {
    QLNPreferences& prefs = open();
    prefs.container->selectTabViewItemWithIdentifier("advanced");
    runFor(0.01);
    // The field starts with the text "killall Dock", which the undo further down has to bring
    // back.
    const auto field = prefs.dockKillTextField;
    // The type is declared before the string is set, since a pasteboard takes data for declared
    // types.
    ns::Pasteboard::generalPasteboard().declareTypes_owner({ns::kPasteboardTypeString});
    ns::Pasteboard::generalPasteboard().setString_forType("pasted", ns::kPasteboardTypeString);
    clickOn(*field);
    ASSERT_TRUE(field->isEditing());
    // The caret is in the text; nothing is selected.
    press(kKeyC, sim::kFlagCommand);
    // A copy without a selection must not empty the pasteboard or put an empty string on it, or
    // the paste that follows would have nothing to give.
    EXPECT_EQ(ns::Pasteboard::generalPasteboard().stringForType(ns::kPasteboardTypeString), "pasted");
    // The whole text is selected so that the paste replaces it; at a bare caret it would be
    // inserted into the command.
    field->selectText(nullptr);
    press(kKeyV, sim::kFlagCommand);
    EXPECT_EQ(field->stringValue(), "pasted");
    press(6, sim::kFlagCommand); // undo
    EXPECT_EQ(field->stringValue(), "killall Dock");
    field->selectText(nullptr);
    press(kKeyC, sim::kFlagCommand);
    // The pasteboard still held "pasted" until this copy, so the command's text can have come from
    // the field alone.
    EXPECT_EQ(ns::Pasteboard::generalPasteboard().stringForType(ns::kPasteboardTypeString), "killall Dock");
}

TEST_F(PreferencesWindowTest, CommandWClosesTheWindowAndCopyTextTakesTheCommand) {
    QLNPreferences& prefs = open();
    // The copy is made with nothing selected and no click in the field, so it does not depend on
    // where the keyboard's focus is.
    prefs.copyText(nullptr);
    EXPECT_EQ(ns::Pasteboard::generalPasteboard().stringForType(ns::kPasteboardTypeString), "killall Dock");
    ASSERT_TRUE(prefs.window()->isVisible());
    // Closing the last window by key must not end the program, which the last check tells apart
    // from a quit.
    press(kKeyW, sim::kFlagCommand);
    EXPECT_FALSE(prefs.window()->isVisible());
    EXPECT_FALSE(ns::Application::shared().isTerminated());
}

TEST_F(PreferencesWindowTest, TheMakersPagesAreSettings) {
    QLNPreferences& prefs = open();
    // The address is set after the window is open, so the two actions have to read it when they
    // run and not at launch.
    defaults().setObject_forKey(ns::Value("https://help.example.com/"), QLNPreferences::kHelpPageKey);
    prefs.showSnapAreaHelp(nullptr);
    prefs.showAccessibilityInstructions(nullptr);
    const auto& urls = desk().openedURLs();
    // The launch may have opened pages of its own, so the two wanted here are counted from the
    // end. With three entries they are at indices 1 and 2.
    ASSERT_GE(urls.size(), 2u);
    EXPECT_EQ(urls[urls.size() - 2], "https://help.example.com/marvoline-snap-areas");
    EXPECT_EQ(urls.back(), "https://help.example.com/accessibility-api/");
}

// A shortcut reads the same in a recorder as beside its menu item.
TEST_F(PreferencesWindowTest, RecordersAndMenusShowShortcutsWithTheSameSymbols) {
    using R = ShortcutRecorderControl;
    // A case names the same key in two ways, by key code for the recorder and by character for the
    // menu item. The symbols are expected in the order Control, Option, Shift, Command, and then
    // the key.
    const struct {
        KeyCombo combo;
        std::string menuKey;
        std::string shown;
    } cases[] = {
        {{ns::keycode::kLeftArrow, R::kControlFlag | R::kOptionFlag}, "\x1c", "\u2303\u2325\u2190"},
        {{kKeyK, R::kControlFlag | R::kOptionFlag | R::kShiftFlag | R::kCommandFlag}, "k",
         "\u2303\u2325\u21e7\u2318K"},
        {{ns::keycode::kReturn, R::kCommandFlag}, "\r", "\u2318\u21a9"},
        {{ns::keycode::kDelete, R::kOptionFlag}, "\x7f", "\u2325\u232b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(R::stringForKeyCombo(c.combo), c.shown);
        ns::MenuItem item;
        item.setKeyEquivalent(c.menuKey);
        // The recorder's flags serve as the menu's mask without conversion, so both sides use the
        // same bits.
        item.setKeyEquivalentModifierMask(c.combo.flags);
        EXPECT_EQ(ns::MenuLayout::keyEquivalentGlyphs(item), c.shown);
    }
}

// Typed into the field, a number reaches its setting, rounded as it shows.
TEST_F(PreferencesWindowTest, TheCornerSizeFieldWritesItsSetting) {
    QLNPreferences& prefs = open();
    prefs.container->selectTabViewItemWithIdentifier("snapping");
    runFor(0.01);
    // The field is found by its binding and not by its position, among the direct subviews of the
    // page in view; a field deeper down would not be seen.
    std::shared_ptr<ns::TextField> corner;
    for (const auto& view : prefs.container->selectedTabViewItem()->view()->subviews())
        if (auto field = std::dynamic_pointer_cast<ns::TextField>(view))
            if (const auto info = field->infoForBinding("value"); info && info->keyPath == "values.cornerArea") corner = field;
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->stringValue(), "30");
    clickOn(*corner);
    corner->selectText(nullptr);
    // The newline ends editing, which sends 42.6 on to the setting. It is stored as the whole
    // number 43, not as 42.6.
    ASSERT_TRUE(sim::typeText(desk(), "42.6\n"));
    EXPECT_EQ(defaults().objectForKey("cornerArea"), ns::Value(43));
}

// The control bound through a binding to that settings key, searched
// through the view and everything in it.
template <class T>
std::shared_ptr<T> boundTo(const ns::View& root, std::string_view binding, const std::string& key) {
    // Searches depth first like a plain tree walk, but the caller names the binding, since a box
    // is bound by its value and a pop-up by its selected tag. The key is given bare: "snapTop"
    // matches the key path "values.snapTop".
    for (const auto& sub : root.subviews()) {
        if (auto control = std::dynamic_pointer_cast<T>(sub)) {
            const auto info = control->infoForBinding(binding);
            if (info && info->keyPath == "values." + key) return control;
        }
        if (auto found = boundTo<T>(*sub, binding, key)) return found;
    }
    return nullptr;
}

std::shared_ptr<ns::View> page(QLNPreferences& prefs, const std::string& identifier) {
    const auto index = prefs.container->indexOfTabViewItemWithIdentifier(identifier);
    // The negative index is caught before the cast, which would turn it into a huge position.
    // Callers get null for a tab that does not exist.
    return index < 0 ? nullptr : prefs.container->tabViewItems()[static_cast<std::size_t>(index)]->view();
}

// A box of a yes-or-no setting writes a yes or no, both ways.
TEST_F(PreferencesWindowTest, CheckBoxesWriteBooleans) {
    QLNPreferences& prefs = open();
    for (const char* key : {"snapTop", "snapBack", "showMenubarIcon", "QLNDisableSnapAreas"}) {
        SCOPED_TRACE(key);
        std::shared_ptr<ns::Button> box;
        // The pages are searched through the tab items and not through the window, because a tab
        // view holds just the chosen page among its subviews. The first page with a match wins.
        for (const auto& item : prefs.container->tabViewItems())
            if (!box) box = boundTo<ns::Button>(*item->view(), "value", key);
        ASSERT_TRUE(box);
        // Two clicks take the box through both states and back to where it began, so storing is
        // checked for on and for off.
        for (int i = 0; i < 2; ++i) {
            box->performClick();
            const auto stored = defaults().objectForKey(key);
            ASSERT_TRUE(stored);
            // The type is checked apart from the value, because a stored integer 1 would also read
            // as true.
            EXPECT_TRUE(stored->isBool()) << ns::typeName(stored->type());
            EXPECT_EQ(stored->boolValue(), box->state() == ns::kControlStateValueOn);
        }
    }
}

// Each title-bar button's picture has the pop-up that chooses what a right
// click, and another click, on that button runs.
TEST_F(PreferencesWindowTest, TheTitleBarButtonsPopUpsWriteTheirActions) {
    QLNPreferences& prefs = open();
    const auto snapping = page(prefs, "snapping");
    ASSERT_TRUE(snapping);
    const char* keys[] = {"redButton",      "yellowButton",      "greenButton",
                          "redButtonOther", "yellowButtonOther", "greenButtonOther"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        // The pop-up is bound by tag, so the setting holds an action's number and not the item's
        // place in the list.
        const auto popUp = boundTo<ns::PopUpButton>(*snapping, "selectedTag", key);
        ASSERT_TRUE(popUp);
        EXPECT_EQ(popUp->selectedTag(), -10);
        // The item is chosen as a user would choose it, so the setting must be written through the
        // binding; the test itself writes nothing.
        popUp->userChoseItem(popUp->itemAtIndex(3));
        ASSERT_EQ(popUp->selectedTag(), WindowAction::LeftHalf);
        EXPECT_EQ(defaults().integerForKey(key), WindowAction::LeftHalf);
    }
    for (const auto& picture : {prefs.red1, prefs.yellow1, prefs.green1, prefs.red2, prefs.yellow2, prefs.green2})
        EXPECT_TRUE(picture && picture->image());
}

// Every control a person is to reach lies inside its page and on nothing
// else, with the Accessibility warning shown and without it.
TEST_F(PreferencesWindowTest, NoControlOfAnyTabOverlapsAnotherInEitherPermissionState) {
    QLNPreferences& prefs = open([&](auto&) { desk().setAccessibilityTrusted(false); });
    // Untrusted comes first, so the second round tests the layout after it has changed in an open
    // window and not one built without the warning.
    for (const bool trusted : {false, true}) {
        // Granted while the window is open, the warning goes within a second.
        desk().setAccessibilityTrusted(trusted);
        runFor(1.05);
        ASSERT_EQ(prefs.apiWarning->isHidden(), trusted);
        for (const auto& item : prefs.container->tabViewItems()) {
            // Each tab is brought into view before the check, because the page has to be in the
            // window for its controls to be compared.
            prefs.container->selectTabViewItemWithIdentifier(item->identifier());
            runFor(0.01);
            test::expectNothingOverlaps(*prefs.window()->contentView(),
                                        std::string(trusted ? "trusted, " : "untrusted, ") + item->identifier());
        }
    }
}

// The command is there to be read and copied: its field draws it.
TEST(QLNTextFieldTest, TheFieldDrawsItsText) {
    // The field is drawn straight into a recording context, so neither a window nor a screen is
    // needed.
    QLNTextField field(ns::Rect{0, 0, 300, 22});
    field.setStringValue("killall Dock");
    test::RecordingContext context({300, 22});
    field.drawRect(field.bounds(), context);
    const auto texts = context.operations(test::DrawOperation::Kind::Text);
    // Asserted because front() on an empty list is undefined.
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front().text, "killall Dock");
}

TEST(QLNRoundValueTest, RoundsHalvesAwayFromZero) {
    const QLNRoundValue round;
    // Converting a double outside the range of int64 is undefined in C++, so the limits have to be
    // applied before the conversion. Infinity ends at the limit of its sign, and NaN, which has no
    // place in any order, gives 0.
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    // Numbers past the integers stand at the end of the range, of their own sign.
    const std::pair<double, std::int64_t> cases[] = {
        {2.5, 3},     {-2.5, -3},     {2.4, 2},     {0.0, 0},
        {-0.4, 0},    {1e30, kMax},   {-1e30, kMin}, {9.2233720368547e18, kMax},
        {1e300, kMax}, {std::numeric_limits<double>::infinity(), kMax},
        {-std::numeric_limits<double>::infinity(), kMin}, {std::nan(""), 0}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ns::integerValueOf(round.transformedValue(ns::objectFromValue(ns::Value(in)))), out) << in;
}

} // namespace
