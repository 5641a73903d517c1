/*
 * Checks how the stored user defaults become the settings of the shared handler. A test writes
 * keys into the standard defaults, the handler reads them when it is created and again on each
 * change, and the test looks at the resulting fields. Whether the handler exists before a write
 * therefore decides which of the two paths is exercised, and some tests end the shared instance to
 * get fields without a past. The cases cover missing keys, registered defaults, values read only
 * behind a switch, entries of the wrong type, and finally the keys one by one against their
 * fields.
 */
#include "engine/KDMacWinHandler.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/QLNRegisteredDefaults.h"
#include "shell/input/QLNApp.h"

#include "tests/support/SimDesktopFixture.h"
#include "tests/support/TemporaryHome.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// No registration here: the settings are what the test writes.
class SettingsReaderTest : public test::SimDesktopFixture {
protected:
    // The temporary home is in place before a test touches the defaults. No handler is created
    // here, so a test can still store values that its first read will see.
    void SetUp() override {
        SimDesktopFixture::SetUp();
        home_ = std::make_unique<test::TemporaryHome>();
        addDisplay({0, 0, 1440, 900}, true);
    }
    void TearDown() override {
        // The handler goes first, while the home and the desktop it works with still exist. Ending
        // it also keeps its fields from reaching the next test.
        KDMacWinHandler::endSharedInstance();
        home_.reset();
        SimDesktopFixture::TearDown();
    }
    // Creates the handler on first use, and again after endSharedInstance. A reference taken
    // before that call must not be used after it, so the tests ask anew each time.
    KDMacWinHandler& handler() { return KDMacWinHandler::sharedInstance(); }
    const KDSettings& settings() { return handler().settings; }
    ns::UserDefaults& defaults() { return ns::UserDefaults::standard(); }

private:
    std::unique_ptr<test::TemporaryHome> home_;
};

TEST_F(SettingsReaderTest, WithNothingStoredOrRegisteredEverySwitchIsOffAndEveryNumberZero) {
    const KDSettings& s = settings();
    for (bool flag : {s.QLNDoNotSnapTabs, s.MVLStageManagerHighlightGap, s.QLNBrokenAPICheckEnabled,
                      s.MVLStageManagerSnapOnlyAtEdge, s.MVLStageManagerLeaveGap, s.MVLStageManagerLeftGapAbsolute,
                      s.MVLStageManagerLeaveGapEvenIfHiding, s.MVLStageManagerIncrease, s.QLNBottomScreenGapEnabled,
                      s.QLNBottomScreenGapEnabledEvenIfDockIsVisible, s.QLNDontShowSnapAreasWhileModMoving,
                      s.QLNAllowMicrosoftSnap, s.QLNLeaveGapAboveDock, s.QLNLeaveFourPixelsFreeIfDockIsHiddenOnLefSide,
                      s.QLNLeaveFourPixelsFreeIfDockIsHiddenOnLeftSide, s.QLNDuplicateMenubarMenu,
                      s.QLNIncreaseSnappingArea, s.QLNDelayEnabled, s.QLNDontOverlap, s.doubleclickTitlebarRestore,
                      s.noPaddingForMaximize, s.roundCorners, s.maximizedDontRestore, s.altDontRestore, s.snapRight,
                      s.snapLeft, s.snapTop, s.snapBack, s.windowActionOnMouseMonitor, s.bringMovingWindowToFront})
        EXPECT_FALSE(flag);
    // These switches have no field of their own to name; they are looked up by their key, which is
    // also printed when a check fails.
    for (std::string_view key : KDSettings::kMenuSwitchKeys) EXPECT_FALSE(s.menuSwitch(key)) << key;
    for (float number : {s.QLNWindowSnappingTimeout, s.QLNBrokenAPICheckDelay, s.QLNMoveTreshold,
                         s.MVLStageManagerLeftGapPercentage, s.QLNBottomScreenGap, s.QLNGapAboveDock, s.QLNDelay,
                         s.padding, s.cornerArea})
        EXPECT_EQ(number, 0.0f);
    EXPECT_EQ(s.recognitionArea, 0);
    EXPECT_EQ(handler().borderWidthP, 0);
    EXPECT_EQ(handler().animationDuration, 0);
    EXPECT_FALSE(handler().animatePreviewWindow);
    EXPECT_FALSE(handler().cornerSnapTopLeft || handler().cornerSnapTopRight || handler().cornerSnapBottomLeft ||
                 handler().cornerSnapBottomRight);
    // The rows whose missing key means something else.
    EXPECT_EQ(s.QLNCurrentCursorRect, (ns::Rect{9, 9, 20, 20}));
    // The switch is stored in the negative, so a missing key, read as false, leaves the feature
    // on.
    EXPECT_FALSE(s.QLNDisableEnhancementCheck) << "the enhancement check is on";
    EXPECT_FALSE(s.QLNDisableEnhancementRestore) << "the enhancement restore is on";
    // Missing colours fall back to real colours here; an archive that cannot be decoded gives
    // none, as a later test shows.
    EXPECT_EQ(handler().backgroundColorP, ns::ColorObject::calibratedRGB(0.466, 0.562, 0.728, 0.38));
    EXPECT_EQ(handler().borderColorP, ns::ColorObject::whiteColor());
    EXPECT_EQ(handler().menubarHeight, 25);
}

TEST_F(SettingsReaderTest, TheRegisteredDefaultsReadAsAFreshInstallation) {
    // Registered before the first access to the handler, so that its first read already finds
    // these values. They count for keys that have no stored value.
    defaults().registerDefaults(QLNRegisteredDefaults::dictionary());
    const KDSettings& s = settings();
    EXPECT_TRUE(s.snapBack);
    EXPECT_TRUE(s.snapLeft && s.snapRight && s.snapTop && s.roundCorners && s.QLNDuplicateMenubarMenu);
    EXPECT_TRUE(handler().cornerSnapTopLeft && handler().cornerSnapBottomRight && handler().animatePreviewWindow);
    EXPECT_EQ(s.cornerArea, 30.0f);
    EXPECT_EQ(s.QLNGapAboveDock, 3.0f);
    // Compared with a float literal, because the field has single precision and 0.1 as a double
    // would not be equal.
    EXPECT_EQ(s.QLNDelay, 0.1f);
    EXPECT_EQ(handler().borderWidthP, 7);
    // A float registration read as a double keeps its single precision.
    EXPECT_EQ(handler().animationDuration, 0.25999999046325684);
    EXPECT_TRUE(s.menuSwitch("left_m"));
    EXPECT_TRUE(s.menuSwitch("float_on_top_m"));
    // Not all menu switches are registered as on.
    EXPECT_FALSE(s.menuSwitch("2001_m"));
    EXPECT_TRUE(s.MVLStageManagerLeaveGap && s.MVLStageManagerIncrease && s.MVLStageManagerIncreaseEvenIfHiding);
    EXPECT_EQ(s.MVLStageManagerLeftGapPercentage, 0.1f);
    EXPECT_EQ(s.MVLStageManagerLeftSnappingAreaIncreasePercentage, 0.125f);
    // The archived registration colours, at the archive's single precision.
    ASSERT_TRUE(handler().backgroundColorP);
    // 0.466 has no exact binary form, so its single-precision value differs from the double 0.466;
    // the expected value takes the same way through float.
    EXPECT_EQ(handler().backgroundColorP->redComponent(), static_cast<double>(0.466f));
    EXPECT_EQ(handler().borderColorP, ns::ColorObject::whiteColor());
}

TEST_F(SettingsReaderTest, EveryChangeOfTheDefaultsIsReadAtOnce) {
    // Creates the handler before the first write. Without this, the first value would be picked up
    // by the initial read and would not show that a change is noticed.
    handler();
    defaults().setFloat_forKey(12, "padding");
    EXPECT_EQ(settings().padding, 12.0f);
    defaults().setObject_forKey(ns::Value(std::int64_t{9}), "recognitionArea");
    EXPECT_EQ(settings().recognitionArea, 9);
    defaults().setBool_forKey(true, "lefttwothird_m");
    EXPECT_TRUE(settings().menuSwitch("lefttwothird_m"));
    // A removed key goes back to its fallback of 0; the former 12 is not kept.
    defaults().removeObjectForKey("padding");
    EXPECT_EQ(settings().padding, 0.0f);
}

TEST_F(SettingsReaderTest, StageManagerValuesFollowTheirSwitches) {
    // No handler exists yet, so these four writes are read together when settings() is first
    // called. The absolute switch selects the 40 points, and the stored fraction of 0.3 is passed
    // over.
    defaults().setBool_forKey(true, "MVLStageManagerIncrease");
    defaults().setBool_forKey(true, "MVLStageManagerSnappingIncreaseAbsolute");
    defaults().setFloat_forKey(40, "MVLStageManagerLeftSnappingAreaIncrease");
    defaults().setFloat_forKey(0.3f, "MVLStageManagerLeftSnappingAreaIncreasePercentage");
    EXPECT_TRUE(settings().MVLStageManagerIncrease);
    EXPECT_EQ(settings().MVLStageManagerLeftSnappingAreaIncrease, 40.0f);
    EXPECT_EQ(settings().MVLStageManagerLeftSnappingAreaIncreasePercentage, 0.125f) << "not the selected one";

    // Switched off, the flag goes and the values stay as they were.
    defaults().setBool_forKey(false, "MVLStageManagerIncrease");
    // From here on each write is read by itself. The main switch has gone off first, so neither
    // this 99 nor the change of the absolute switch is taken over. In the opposite order the 99
    // would have arrived.
    defaults().setFloat_forKey(99, "MVLStageManagerLeftSnappingAreaIncrease");
    defaults().setBool_forKey(false, "MVLStageManagerSnappingIncreaseAbsolute");
    EXPECT_FALSE(settings().MVLStageManagerIncrease);
    EXPECT_EQ(settings().MVLStageManagerLeftSnappingAreaIncrease, 40.0f);
    // Still true although false has just been stored, since this flag too is read only while the
    // main switch is on.
    EXPECT_TRUE(settings().MVLStageManagerSnappingIncreaseAbsolute);

    // The strip width: points only while absolute, else the fraction.
    defaults().setObject_forKey(ns::Value(std::int64_t{150}), "MVLStageManagerLeftGap");
    // Stored as a double and read into a single-precision field, hence the comparison with 0.2f.
    defaults().setObject_forKey(ns::Value(0.2), "MVLStageManagerLeftGapPercentage");
    EXPECT_EQ(settings().MVLStageManagerLeftGapPercentage, 0.2f);
    // The 150 is already stored, but without the absolute switch it is not read and the field
    // stays at 0.
    EXPECT_EQ(settings().MVLStageManagerLeftGap, 0.0f);
    defaults().setBool_forKey(true, "MVLStageManagerLeftGapAbsolute");
    // Turning the switch on is enough: the change makes the handler read again, and it finds the
    // 150 stored before.
    EXPECT_EQ(settings().MVLStageManagerLeftGap, 150.0f);
    // The leave-gap flag is off unless its key says YES.
    EXPECT_FALSE(settings().MVLStageManagerLeaveGap);
    defaults().setBool_forKey(true, "MVLStageManagerLeaveGap");
    EXPECT_TRUE(settings().MVLStageManagerLeaveGap);
}

TEST_F(SettingsReaderTest, EitherFourPointsKeyTurnsTheBehaviourOn) {
    const struct {
        bool misspelt, correct, on;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    // Both keys are written in each round, so nothing is left over from the row before.
    for (const auto& c : cases) {
        defaults().setBool_forKey(c.misspelt, "QLNLeaveFourPixelsFreeIfDockIsHiddenOnLefSide");
        defaults().setBool_forKey(c.correct, "QLNLeaveFourPixelsFreeIfDockIsHiddenOnLeftSide");
        const bool on = settings().QLNLeaveFourPixelsFreeIfDockIsHiddenOnLefSide ||
                        settings().QLNLeaveFourPixelsFreeIfDockIsHiddenOnLeftSide;
        EXPECT_EQ(on, c.on) << c.misspelt << c.correct;
        // The reader joins both keys in this one field. In the row false, true only the other
        // spelling is stored, and the field still reads true.
        EXPECT_EQ(settings().QLNLeaveFourPixelsFreeIfDockIsHiddenOnLefSide, c.on) << "the reader's single value";
    }
}

TEST_F(SettingsReaderTest, ListsAreExtendedOrReplacedAndBadEntriesLeftOut) {
    // The 7 is not a text. It is dropped and logged, while the valid entry beside it is kept.
    defaults().setObject_forKey(ns::Value(ns::Array{ns::Value("com.example.Browser"), ns::Value(7)}), "MVLChromeLikeApps");
    defaults().setObject_forKey(ns::Value(ns::Array{ns::Value("^Dock-"), ns::Value("Helper$")}),
                                "MVLWindowSwitcherIgnoreList");
    // The stored names are added behind the six built-in ones, in that order. The ignore list
    // works differently: a stored list takes the place of the built-in pattern.
    EXPECT_EQ(handler().chromeLikeApps,
              (std::vector<std::string>{"com.bookry.wavebox", "com.google.Chrome", "com.brave.Browser",
                                        "com.microsoft.edgemac", "com.microsoft.teams", "com.tinyspeck.slackmacgap",
                                        "com.example.Browser"}));
    EXPECT_EQ(handler().windowSwitcherIgnoreList, (std::vector<std::string>{"^Dock-", "Helper$"}));
    EXPECT_TRUE(ns::logContains("MVLChromeLikeApps holds integer, not a text"));

    // A new handler starts again from the built-in lists, so the entry added above cannot be
    // mistaken for one read now.
    KDMacWinHandler::endSharedInstance();
    defaults().setObject_forKey(ns::Value("com.example.Browser"), "MVLChromeLikeApps");
    defaults().removeObjectForKey("MVLWindowSwitcherIgnoreList");
    // A single text in place of an array adds nothing, even though it names an application; the
    // six built-in entries remain.
    EXPECT_EQ(handler().chromeLikeApps.size(), 6u);
    // With the key removed the built-in pattern is back.
    EXPECT_EQ(handler().windowSwitcherIgnoreList, (std::vector<std::string>{".*-Window$"}));
    EXPECT_TRUE(ns::logContains("MVLChromeLikeApps is string, not an array"));
}

TEST_F(SettingsReaderTest, PreviewColoursDecodeOnlyAsColours) {
    handler();
    const auto green = ns::ColorObject::deviceRGB(0, 1, 0, 0.5);
    defaults().setObject_forKey(ns::Value(green.archivedData()), "previewWindowBackgroundColor");
    // Exact equality works here because 0, 1 and 0.5 survive single precision unchanged, unlike
    // the 0.466 of the registered colour.
    EXPECT_EQ(handler().backgroundColorP, green);

    // An archive of another class is refused by the allow-list: no colour.
    QLNApp::registerForArchiving();
    // This makes an archive that is intact but holds an object of the wrong class, so the refusal
    // comes from the class and not from broken data.
    const QLNApp app(std::string("com.example.x"));
    defaults().setObject_forKey(ns::Value(ns::KeyedArchiver::archivedDataWithRootObject(app)),
                                "previewWindowBackgroundColor");
    // A refused archive empties the colour. The green read before is not kept, and the standard
    // colour does not come back.
    EXPECT_FALSE(handler().backgroundColorP);
    // Damaged data: no colour either.
    defaults().setObject_forKey(ns::Value(ns::Data{'<', 'p', 'l'}), "previewWindowBorderColor");
    EXPECT_FALSE(handler().borderColorP);

    // A value that is not data leaves the colour as it is, and so does absence.
    defaults().setObject_forKey(ns::Value(green.archivedData()), "previewWindowBorderColor");
    // The green stored just before gives the field a value to keep; after the damaged data it was
    // empty, and keeping it could not have been seen.
    defaults().setObject_forKey(ns::Value("green"), "previewWindowBorderColor");
    EXPECT_EQ(handler().borderColorP, green);
    EXPECT_TRUE(ns::logContains("previewWindowBorderColor is string, not an archived colour"));
    // Removing the key also leaves the last colour in place. The standard colours seen without
    // stored keys belong to a new handler.
    defaults().removeObjectForKey("previewWindowBorderColor");
    EXPECT_EQ(handler().borderColorP, green);
}

TEST_F(SettingsReaderTest, TheCursorRectangleFromItsTextOrTheStandardOne) {
    defaults().setObject_forKey(ns::Value("{{4, 5}, {17, 23}}"), "QLNCurrentCursorRect");
    EXPECT_EQ(settings().QLNCurrentCursorRect, (ns::Rect{4, 5, 17, 23}));
    defaults().setObject_forKey(ns::Value("large"), "QLNCurrentCursorRect");
    // A text that is not a rectangle gives the standard one, not the rectangle read before it.
    EXPECT_EQ(settings().QLNCurrentCursorRect, (ns::Rect{9, 9, 20, 20}));
    EXPECT_TRUE(ns::logContains("QLNCurrentCursorRect is not a rectangle text"));
}

TEST_F(SettingsReaderTest, PreviewsAreKeptPerDisplayOnlyInTheHighPerformanceMode) {
    defaults().setBool_forKey(true, "MVLWindowSnappingHighPerformanceMode");
    // An entry without a window is enough, as only the number of entries is checked.
    handler().previousHighlightWindows["{{0, 0}, {1440, 900}}"] = nullptr;
    // An unrelated key, written only to make the handler read its settings again. The entry must
    // outlive that while the mode is on.
    defaults().setFloat_forKey(1, "padding");
    EXPECT_EQ(handler().previousHighlightWindows.size(), 1u);
    defaults().setBool_forKey(false, "MVLWindowSnappingHighPerformanceMode");
    // Leaving the mode drops the kept previews during the same read.
    EXPECT_TRUE(handler().previousHighlightWindows.empty());
}

// Every key of the reader, by the names the settings file uses, written with
// a value other than its fallback, arrives in its own field; a key read
// under another spelling, or into another field, stays at its fallback.
TEST_F(SettingsReaderTest, EveryKeyArrivesInItsField) {
    using Flag = std::function<bool(KDMacWinHandler&)>;
    // Pairs the stored key with the field it must reach. The names often differ: previewAnimated
    // goes to animatePreviewWindow, and snapTopLeft to cornerSnapTopLeft.
    const std::vector<std::pair<const char*, Flag>> flags = {
        {"QLNDisableEnhancementCheck", [](auto& h) { return h.settings.QLNDisableEnhancementCheck; }},
        {"QLNDoNotSnapTabs", [](auto& h) { return h.settings.QLNDoNotSnapTabs; }},
        {"MVLStageManagerHighlightGap", [](auto& h) { return h.settings.MVLStageManagerHighlightGap; }},
        {"QLNDisableEnhancementRestore", [](auto& h) { return h.settings.QLNDisableEnhancementRestore; }},
        {"QLNBrokenAPICheckEnabled", [](auto& h) { return h.settings.QLNBrokenAPICheckEnabled; }},
        {"MVLStageManagerSnapOnlyAtEdge", [](auto& h) { return h.settings.MVLStageManagerSnapOnlyAtEdge; }},
        {"MVLStageManagerLeaveGap", [](auto& h) { return h.settings.MVLStageManagerLeaveGap; }},
        {"MVLStageManagerLeftGapAbsolute", [](auto& h) { return h.settings.MVLStageManagerLeftGapAbsolute; }},
        {"MVLStageManagerLeaveGapEvenIfHiding",
         [](auto& h) { return h.settings.MVLStageManagerLeaveGapEvenIfHiding; }},
        {"MVLStageManagerIncrease", [](auto& h) { return h.settings.MVLStageManagerIncrease; }},
        {"QLNBottomScreenGapEnabled", [](auto& h) { return h.settings.QLNBottomScreenGapEnabled; }},
        {"QLNBottomScreenGapEnabledEvenIfDockIsVisible",
         [](auto& h) { return h.settings.QLNBottomScreenGapEnabledEvenIfDockIsVisible; }},
        {"QLNDontShowSnapAreasWhileModMoving",
         [](auto& h) { return h.settings.QLNDontShowSnapAreasWhileModMoving; }},
        {"QLNAllowMicrosoftSnap", [](auto& h) { return h.settings.QLNAllowMicrosoftSnap; }},
        {"QLNLeaveGapAboveDock", [](auto& h) { return h.settings.QLNLeaveGapAboveDock; }},
        {"QLNLeaveFourPixelsFreeIfDockIsHiddenOnLefSide",
         [](auto& h) { return h.settings.QLNLeaveFourPixelsFreeIfDockIsHiddenOnLefSide; }},
        {"QLNLeaveFourPixelsFreeIfDockIsHiddenOnLeftSide",
         [](auto& h) { return h.settings.QLNLeaveFourPixelsFreeIfDockIsHiddenOnLeftSide; }},
        {"QLNDuplicateMenubarMenu", [](auto& h) { return h.settings.QLNDuplicateMenubarMenu; }},
        {"QLNIncreaseSnappingArea", [](auto& h) { return h.settings.QLNIncreaseSnappingArea; }},
        {"QLNDelayEnabled", [](auto& h) { return h.settings.QLNDelayEnabled; }},
        {"QLNDontOverlap", [](auto& h) { return h.settings.QLNDontOverlap; }},
        {"doubleclickTitlebarRestore", [](auto& h) { return h.settings.doubleclickTitlebarRestore; }},
        {"noPaddingForMaximize", [](auto& h) { return h.settings.noPaddingForMaximize; }},
        {"roundCorners", [](auto& h) { return h.settings.roundCorners; }},
        {"maximizedDontRestore", [](auto& h) { return h.settings.maximizedDontRestore; }},
        {"altDontRestore", [](auto& h) { return h.settings.altDontRestore; }},
        {"snapRight", [](auto& h) { return h.settings.snapRight; }},
        {"snapLeft", [](auto& h) { return h.settings.snapLeft; }},
        {"snapTop", [](auto& h) { return h.settings.snapTop; }},
        {"snapBack", [](auto& h) { return h.settings.snapBack; }},
        {"previewAnimated", [](auto& h) { return h.animatePreviewWindow; }},
        {"windowActionOnMouseMonitor", [](auto& h) { return h.settings.windowActionOnMouseMonitor; }},
        {"snapTopLeft", [](auto& h) { return h.cornerSnapTopLeft; }},
        {"snapTopRight", [](auto& h) { return h.cornerSnapTopRight; }},
        {"snapBottomLeft", [](auto& h) { return h.cornerSnapBottomLeft; }},
        {"snapBottomRight", [](auto& h) { return h.cornerSnapBottomRight; }},
        {"bringMovingWindowToFront", [](auto& h) { return h.settings.bringMovingWindowToFront; }},
        {"cycle_quarters", [](auto& h) { return h.settings.cycle_quarters; }},
        {"nextMonitorMoveWarningShowed", [](auto& h) { return h.settings.nextMonitorMoveWarningShowed; }},
    };
    // The menu switches are in the table above only by their list.
    for (const auto& [key, field] : flags) {
        SCOPED_TRACE(key);
        // A new handler for each row, so that a field set in an earlier row cannot pass for this
        // one.
        KDMacWinHandler::endSharedInstance();
        // This check also creates the handler, so the write that follows arrives as a change. Were
        // the field already on, the check after the write would prove nothing.
        EXPECT_FALSE(field(handler())) << "off before it is written";
        defaults().setBool_forKey(true, key);
        EXPECT_TRUE(field(handler()));
        // Removed again, so that the next row starts without it.
        defaults().removeObjectForKey(key);
    }
    for (std::string_view key : KDSettings::kMenuSwitchKeys) {
        SCOPED_TRACE(key);
        // These keys stay stored and the handler is kept, so the loop shows that a switch is on
        // after its own key has been written; the first test shows them off.
        defaults().setBool_forKey(true, key);
        EXPECT_TRUE(settings().menuSwitch(key));
    }

    using Number = std::function<double(KDMacWinHandler&)>;
    // The fields are float, double or integer; returning double lets one table hold them all.
    const std::vector<std::pair<const char*, Number>> numbers = {
        {"QLNWindowSnappingTimeout", [](auto& h) { return h.settings.QLNWindowSnappingTimeout; }},
        {"QLNBrokenAPICheckDelay", [](auto& h) { return h.settings.QLNBrokenAPICheckDelay; }},
        {"QLNMoveTreshold", [](auto& h) { return h.settings.QLNMoveTreshold; }},
        {"MVLStageManagerLeftGapPercentage", [](auto& h) { return h.settings.MVLStageManagerLeftGapPercentage; }},
        {"QLNBottomScreenGap", [](auto& h) { return h.settings.QLNBottomScreenGap; }},
        {"QLNGapAboveDock", [](auto& h) { return h.settings.QLNGapAboveDock; }},
        {"recognitionArea", [](auto& h) { return static_cast<double>(h.settings.recognitionArea); }},
        {"QLNDelay", [](auto& h) { return h.settings.QLNDelay; }},
        {"previewBorderWidth", [](auto& h) { return h.borderWidthP; }},
        {"previewAnimationDuration", [](auto& h) { return h.animationDuration; }},
        {"padding", [](auto& h) { return h.settings.padding; }},
        {"cornerArea", [](auto& h) { return h.settings.cornerArea; }},
        {"windowToMove", [](auto& h) { return static_cast<double>(h.settings.windowToMove); }},
    };
    for (const auto& [key, field] : numbers) {
        SCOPED_TRACE(key);
        KDMacWinHandler::endSharedInstance();
        // Written before the new handler exists, so the numbers are tested through the initial
        // read, where the flags above use the change. 17 is exact in all the field types and can
        // be compared without a tolerance.
        defaults().setInteger_forKey(17, key);
        EXPECT_EQ(field(handler()), 17);
        defaults().removeObjectForKey(key);
    }

    // The values read only behind their switches.
    const struct {
        // The switch that has to be on before the key beside it is read.
        const char* gate;
        const char* key;
        Number field;
    } gated[] = {
        {"MVLStageManagerLeftGapAbsolute", "MVLStageManagerLeftGap",
         [](auto& h) { return h.settings.MVLStageManagerLeftGap; }},
        {"MVLStageManagerIncrease", "MVLStageManagerLeftSnappingAreaIncreasePercentage",
         [](auto& h) { return h.settings.MVLStageManagerLeftSnappingAreaIncreasePercentage; }},
    };
    for (const auto& g : gated) {
        SCOPED_TRACE(g.key);
        KDMacWinHandler::endSharedInstance();
        // Without the gate the field would keep its starting value. The absolute switch for the
        // snapping area stays unset in this table, so the fraction is the value that gets read.
        defaults().setBool_forKey(true, g.gate);
        defaults().setInteger_forKey(17, g.key);
        EXPECT_EQ(g.field(handler()), 17);
        // Both keys go, so that an open gate does not reach the next row.
        defaults().removeObjectForKey(g.gate);
        defaults().removeObjectForKey(g.key);
    }
    // The points of the snapping area need two switches at once, more than a row of the table can
    // hold, so they are checked separately with a new handler.
    KDMacWinHandler::endSharedInstance();
    defaults().setBool_forKey(true, "MVLStageManagerIncrease");
    defaults().setBool_forKey(true, "MVLStageManagerIncreaseEvenIfHiding");
    defaults().setBool_forKey(true, "MVLStageManagerSnappingIncreaseAbsolute");
    defaults().setInteger_forKey(17, "MVLStageManagerLeftSnappingAreaIncrease");
    EXPECT_TRUE(settings().MVLStageManagerIncreaseEvenIfHiding);
    EXPECT_TRUE(settings().MVLStageManagerSnappingIncreaseAbsolute);
    EXPECT_EQ(settings().MVLStageManagerLeftSnappingAreaIncrease, 17);
    // The rectangle is stored as text and parsed. Four different numbers would reveal an exchange
    // of origin and size or of two coordinates.
    defaults().setObject_forKey(ns::Value("{{1, 2}, {3, 4}}"), "QLNCurrentCursorRect");
    EXPECT_EQ(settings().QLNCurrentCursorRect, (ns::Rect{1, 2, 3, 4}));
}

} // namespace
