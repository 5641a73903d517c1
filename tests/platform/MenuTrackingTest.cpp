/*
 * Opens menus and status items on a simulated desktop and works them with simulated mouse and
 * keyboard input. A test hands the simulated user a handler and then pops a menu up; the handler
 * runs while the menu is tracked, and the pop-up call returns after the menu has closed. Delegate
 * calls and item actions are appended to one shared list, so a single comparison checks both what
 * happened and in which order. The status bar tests build on the same fixture.
 */
#include "platform/appkit/Menu.h"
#include "platform/appkit/MenuTracking.h"
#include "platform/appkit/StatusBar.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "tests/support/SimDesktopFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ns;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Keeps a plain pointer to a list it does not own, so the list must outlive the delegate.
class RecordingDelegate : public MenuDelegate {
public:
    std::vector<std::string>* events;
    explicit RecordingDelegate(std::vector<std::string>* e) : events(e) {}
    void menuWillOpen(Menu& m) override { events->push_back("open " + m.title()); }
    void menuDidClose(Menu& m) override { events->push_back("close " + m.title()); }
};

class MenuTrackingTest : public test::SimDesktopFixture {
protected:
    // The base set-up must run first, because the calls after it need the desktop. The active
    // editor window lies under the point where most menus open, which puts a real window behind
    // them.
    void SetUp() override {
        SimDesktopFixture::SetUp();
        addDisplay({0, 0, 1440, 900}, true);
        editor = addApp("Editor");
        addWindow(editor, "Notes", {100, 100, 600, 400});
        desk().activate(editor);
    }

    // A menu "Main" with "One", a separator, "Two" (its submenu "Sub" holds
    // "Deep"), and a disabled "Off"; each action is recorded.
    std::shared_ptr<Menu> makeMenu() {
        // The main menu and its submenu report to the same delegate, so the order in which they
        // open and close can be read from one list.
        auto menu = Menu::make("Main");
        menu->setDelegate(&delegate);
        menu->addItem(item("One"));
        menu->addItem(MenuItem::separatorItem());
        auto two = item("Two");
        auto sub = Menu::make("Sub");
        sub->setDelegate(&delegate);
        sub->addItem(item("Deep"));
        two->setSubmenu(sub);
        menu->addItem(two);
        auto off = item("Off");
        off->setEnabled(false);
        menu->addItem(off);
        return menu;
    }
    // The action adds " (tracking)" if it runs while a menu is still being tracked. A test that
    // expects plain "action Deep" therefore also proves that the action waited for tracking to
    // end. The title is captured by value because the action runs long after this call returns.
    std::shared_ptr<MenuItem> item(const std::string& title) {
        return MenuItem::make(title, {"pick:", [this, title](MenuItem&) {
                                          events.push_back("action " + title + (MenuTracking::isTracking() ? " (tracking)" : ""));
                                      }});
    }
    // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    // Without a frame the test is marked as failed and the origin is returned, so that nothing
    // empty is dereferenced.
    Point centre(const Menu& m, const std::string& title) {
        const auto f = MenuTracking::itemFrame(*m.itemWithTitle(title));
        EXPECT_TRUE(f) << title;
        return f ? Point{f->midX(), f->midY()} : Point{};
    }
    // The button calls take no position and act where the pointer is, so the move has to come
    // first. Listeners therefore see three events for one click.
    void click(Point p) {
        desk().moveMouse(p);
        desk().mouseDown();
        desk().mouseUp();
    }
    // Pops the menu up at the global point with the handler working it.
    bool popUp(const std::shared_ptr<Menu>& menu, Point at, sim::User::MenuHandler handler) {
        // Must be set before the menu opens: the next call does not return until the menu has
        // closed, so there is no later moment to do it.
        desk().user().setMenuHandler(std::move(handler));
        return MenuTracking::popUpAtGlobalPoint(menu, at);
    }

    sim::Pid editor = 0;
    std::vector<std::string> events;
    // Declared after events, so it is built once the list exists and is destroyed before it.
    RecordingDelegate delegate{&events};
};

TEST_F(MenuTrackingTest, TrackingServesCommonModeTimersAndHoldsDefaultModeOnes) {
    int common = 0, tracking = 0, plain = 0;
    auto commonTimer = Timer::timer(0.25, true, [&](Timer&) { ++common; });
    RunLoop::main().addTimer(commonTimer, RunLoopMode::Common);
    auto trackingTimer = Timer::timer(0.5, false, [&](Timer&) { ++tracking; });
    RunLoop::main().addTimer(trackingTimer, RunLoopMode::EventTracking);
    Timer::scheduledTimer(0.25, true, [&](Timer&) { ++plain; });

    auto menu = makeMenu();
    // Starts as another mode than the one expected, so the check below fails if the handler never
    // ran.
    RunLoopMode modeInside = RunLoopMode::Default;
    const bool chosen = popUp(menu, {300, 300}, [&](Menu&) {
        modeInside = RunLoop::main().currentMode();
        // One second at intervals of 0.25 gives four firings, at 0.25, 0.5, 0.75 and 1.0. The
        // one-shot timer fires once, and the default mode's timer is held back although it came
        // due.
        RunLoop::main().runFor(1);
        EXPECT_EQ(common, 4);
        EXPECT_EQ(tracking, 1);
        EXPECT_EQ(plain, 0);
        click(centre(*menu, "One"));
    });

    EXPECT_TRUE(chosen);
    EXPECT_EQ(modeInside, RunLoopMode::EventTracking);
    // The default mode's timer fires once the menu has closed.
    RunLoop::main().runFor(0.01);
    // One firing, although four intervals went by while the menu was open: missed firings are not
    // made up one by one. The run of 0.01 is too short to reach another interval.
    EXPECT_EQ(plain, 1);
    commonTimer->invalidate();
}

TEST_F(MenuTrackingTest, InputPassesTheTapsAndReachesTheMenuNotTheWindows) {
    std::vector<sim::EventType> tapped;
    desk().addInputListener([&](const sim::InputEvent& e) { tapped.push_back(e.type); });
    auto terminal = addApp("Terminal");
    // Covers x from 800 to 1200 and y from 500 to 800, so the click at (1000, 600) lands on it and
    // well away from the menu.
    const auto shell = addWindow(terminal, "shell", {800, 500, 400, 300});
    auto menu = makeMenu();

    const bool chosen = popUp(menu, {300, 300}, [&](Menu&) {
        // A click on a window beside the menu closes the menu and leaves
        // the window alone.
        click({1000, 600});
    });

    EXPECT_FALSE(chosen);
    EXPECT_THAT(tapped, ElementsAre(sim::EventType::MouseMoved, sim::EventType::LeftMouseDown,
                                    sim::EventType::LeftMouseUp));
    // Had the click also gone through to the window, the shell would have become the key window.
    EXPECT_NE(desk().keyWindow(), shell);
    EXPECT_THAT(events, ElementsAre("open Main", "close Main"));
    EXPECT_TRUE(desk().menuServer().shownMenus().empty());
}

TEST_F(MenuTrackingTest, PointingOpensSubmenusAndAReleaseChoosesOnceTheMenusClosed) {
    auto menu = makeMenu();
    std::vector<std::string> shownInside;
    const bool chosen = popUp(menu, {300, 300}, [&](Menu&) {
        // Pointing at "Two" has to come first: it opens "Sub", and the click on "Deep" needs that
        // item's place on screen.
        desk().moveMouse(centre(*menu, "Two"));
        for (const auto& p : desk().menuServer().shownMenus()) shownInside.push_back(p.title);
        click(centre(*menu->itemWithTitle("Two")->submenu(), "Deep"));
    });
    EXPECT_TRUE(chosen);
    EXPECT_THAT(shownInside, ElementsAre("Main", "Sub"));
    // The submenu closes before its parent, and the action comes last, without the tracking mark.
    EXPECT_THAT(events, ElementsAre("open Main", "open Sub", "close Sub", "close Main", "action Deep"));
}

TEST_F(MenuTrackingTest, DisabledItemsSeparatorsAndSubmenuItemsAreNotChosen) {
    auto menu = makeMenu();
    popUp(menu, {300, 300}, [&](Menu&) {
        click(centre(*menu, "Off"));
        click(centre(*menu, "Two"));
        // The separator has no title to look up, so it is found by its place as the second item.
        const auto sep = MenuTracking::itemFrame(*menu->itemAtIndex(1));
        click({sep->midX(), sep->midY()});
        EXPECT_TRUE(MenuTracking::isOpen());
        // Choosing from code follows the same rule as clicking: a disabled item and one that owns
        // a submenu are both turned down.
        EXPECT_FALSE(MenuTracking::choose(menu->itemWithTitle("Off")));
        EXPECT_FALSE(MenuTracking::choose(menu->itemWithTitle("Two")));
    });
    // The handler returned with the menu still open, and it was closed all the same. The click on
    // "Two" did no more than open its submenu.
    EXPECT_THAT(events, ElementsAre("open Main", "open Sub", "close Sub", "close Main"));
}

TEST_F(MenuTrackingTest, KeyEquivalentsChooseTheirItemWhileTheMenuIsOpen) {
    struct Case {
        const char* name;
        int keyCode;
        sim::EventFlags held;
        const char* chosen; // null: none, the menu stays open
    };
    // Modifiers must match exactly apart from the function flag, so one too few and one too many
    // are both tried. The last three cases turn on the item's state and not on its keys.
    const Case cases[] = {
        {"left arrow with control and option", 123, sim::kFlagControl | sim::kFlagOption, "Left"},
        {"the function flag of an arrow key is not compared", 123,
         sim::kFlagControl | sim::kFlagOption | sim::kFlagFunction, "Left"},
        {"a missing modifier", 123, sim::kFlagControl, nullptr},
        {"an extra modifier", 123, sim::kFlagControl | sim::kFlagOption | sim::kFlagCommand, nullptr},
        {"an item of a closed submenu", 12, sim::kFlagCommand, "Quit"},
        {"a disabled item", 1, sim::kFlagCommand, nullptr},
        {"a hidden item", 2, sim::kFlagCommand, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        auto menu = Menu::make("Keys");
        auto left = item("Left");
        // Key code 123 in the table has to be matched to this character for "Left" to be chosen.
        left->setKeyEquivalent("\x1c");
        left->setKeyEquivalentModifierMask(kEventModifierFlagControl | kEventModifierFlagOption);
        menu->addItem(left);
        auto sub = Menu::make("More");
        auto quit = item("Quit");
        // No modifier mask is set here, yet the case that chooses "Quit" holds command, so command
        // is the mask an item starts with.
        quit->setKeyEquivalent("q");
        sub->addItem(quit);
        menu->addItem(MenuItem::make("More"));
        menu->itemWithTitle("More")->setSubmenu(sub);
        auto disabled = item("Disabled");
        disabled->setKeyEquivalent("s");
        disabled->setEnabled(false);
        menu->addItem(disabled);
        auto hidden = item("Hidden");
        hidden->setKeyEquivalent("d");
        hidden->setHidden(true);
        menu->addItem(hidden);

        bool openAfterKey = false;
        popUp(menu, {300, 300}, [&](Menu&) {
            // Held before the key goes down, so that the key event carries them, and let go
            // afterwards so that the next case starts with none.
            desk().holdModifiers(c.held);
            desk().keyDown(c.keyCode);
            desk().keyUp(c.keyCode);
            desk().releaseModifiers(c.held);
            // Read inside the handler because the menu is closed by the time popUp returns,
            // whether or not the key chose anything.
            openAfterKey = MenuTracking::isOpen();
        });
        if (c.chosen) {
            EXPECT_FALSE(openAfterKey);
            // This menu has no delegate, so an action is the one kind of entry the list can hold.
            EXPECT_THAT(events, ElementsAre(std::string("action ") + c.chosen));
        } else {
            EXPECT_TRUE(openAfterKey);
            EXPECT_TRUE(events.empty());
        }
    }
}

TEST_F(MenuTrackingTest, KeysMoveThroughTheMenusAndEscapeCloses) {
    auto menu = makeMenu();
    popUp(menu, {300, 300}, [&](Menu&) {
        desk().keyDown(125); // down: "One"
        EXPECT_EQ(MenuTracking::highlightedItem(), menu->itemWithTitle("One"));
        desk().keyDown(125); // down: over the separator to "Two"
        EXPECT_EQ(MenuTracking::highlightedItem(), menu->itemWithTitle("Two"));
        desk().keyDown(125); // down: "Off" is disabled, so round to "One"
        EXPECT_EQ(MenuTracking::highlightedItem(), menu->itemWithTitle("One"));
        // Key code 53 is Escape. "One" is highlighted at this point, and still no action is
        // recorded.
        desk().keyDown(53);
        EXPECT_FALSE(MenuTracking::isOpen());
    });
    // "Sub" is missing from the list: moving the highlight onto "Two" with the arrow key did not
    // open its submenu, as pointing with the mouse does.
    EXPECT_THAT(events, ElementsAre("open Main", "close Main"));
}

TEST_F(MenuTrackingTest, ASecondPopUpWhileOneIsOpenDoesNotOpen) {
    auto menu = makeMenu();
    auto other = Menu::make("Other");
    // Starts as true, so the false below must come from the refused call.
    bool second = true;
    popUp(menu, {300, 300}, [&](Menu&) { second = MenuTracking::popUpAtGlobalPoint(other, {10, 10}); });
    EXPECT_FALSE(second);
    EXPECT_THAT(ns::logLines(), testing::Contains(HasSubstr("Menu \"Other\" did not open: menu \"Main\" is open")));
}

TEST_F(MenuTrackingTest, WithoutAHandlerTheMenuClosesAtOnce) {
    auto menu = makeMenu();
    // With no handler nobody could choose or dismiss anything, so the pop-up must not wait. The
    // delegate still hears a matching open and close.
    desk().user().setMenuHandler({});
    EXPECT_FALSE(MenuTracking::popUpAtGlobalPoint(menu, {300, 300}));
    EXPECT_THAT(events, ElementsAre("open Main", "close Main"));
    EXPECT_FALSE(MenuTracking::isTracking());
}

TEST_F(MenuTrackingTest, MenusStayOnTheirDisplayAndPositionTheirItemAtTheLocation) {
    auto menu = makeMenu();
    std::optional<Rect> nearEdge, positioned;
    // The point is 10 short of the right and bottom edges, so the menu must be moved to fit. The
    // frame is copied out while the menu is still open.
    popUp(menu, {1430, 890}, [&](Menu& m) { nearEdge = MenuTracking::menuFrame(m); });
    ASSERT_TRUE(nearEdge);
    EXPECT_LE(nearEdge->maxX(), 1440);
    EXPECT_LE(nearEdge->maxY(), 900);

    // Screen coordinates: (300, 600) is 300 points below the top.
    desk().user().setMenuHandler([&](Menu& m) { positioned = MenuTracking::itemFrame(*m.itemWithTitle("Two")); });
    menu->popUpMenuPositioningItem_atLocation_inView(menu->itemWithTitle("Two"), {300, 600});
    ASSERT_TRUE(positioned);
    // Screen coordinates count up from the bottom and these count down from the top, so y becomes
    // 900 - 600 = 300. It is the item "Two" that lands there, not the corner of the menu.
    EXPECT_EQ(positioned->origin, (Point{300, 300}));
}

// A suite name of its own for the status bar tests, with the menu fixture's helpers unchanged.
class StatusBarTest : public MenuTrackingTest {};

TEST_F(StatusBarTest, ItemsStandRightToLeftFromTheClockAndLeaveWhenRemoved) {
    auto& bar = StatusBar::systemStatusBar();
    auto first = bar.statusItemWithLength(kSquareStatusItemLength);
    auto second = bar.statusItemWithLength(30);
    const double clockEdge = 1440 - sim::MenuServer::kClockWidth;
    // The square length comes out 25 wide, so the first item starts 25 left of the clock and the
    // second another 30 further on, at 55.
    EXPECT_EQ(first->frame(), (Rect{clockEdge - 25, 0, 25, 25}));
    EXPECT_EQ(second->frame(), (Rect{clockEdge - 55, 0, 30, 25}));

    bar.removeStatusItem(first);
    EXPECT_FALSE(first->frame());
    // The second item closes the gap the first one left: its left edge moves from 55 to 30 short
    // of the clock.
    EXPECT_EQ(second->frame(), (Rect{clockEdge - 30, 0, 30, 25}));
    EXPECT_EQ(desk().menuServer().statusItemCount(), 1u);
}

TEST_F(StatusBarTest, TheActionIsSentFromTheRunLoopForTheEventsOfItsMask) {
    struct Case {
        EventMask mask;
        sim::MouseButton button;
        int expected;
    };
    // A click is both a press and a release, yet a mask naming one of them sends a single action.
    // In the last case the mask names no event of the button used.
    const Case cases[] = {
        {kEventMaskLeftMouseUp, sim::MouseButton::Left, 1},
        {kEventMaskLeftMouseDown | kEventMaskRightMouseDown, sim::MouseButton::Left, 1},
        {kEventMaskLeftMouseDown | kEventMaskRightMouseDown, sim::MouseButton::Right, 1},
        {kEventMaskLeftMouseDown, sim::MouseButton::Right, 0},
    };
    for (const Case& c : cases) {
        auto item = StatusBar::systemStatusBar().statusItemWithLength(kSquareStatusItemLength);
        int sent = 0;
        item->setAction({"click:", [&](StatusItem&) { ++sent; }});
        item->sendActionOn(c.mask);
        const Rect f = *item->frame();
        desk().moveMouse({f.midX(), f.midY()});
        desk().mouseDown(c.button);
        desk().mouseUp(c.button);
        // The action is queued and not run inside mouseUp. The pass of the run loop below, which
        // adds no waiting time, is enough to send it.
        EXPECT_EQ(sent, 0) << "sent from inside the delivery";
        RunLoop::main().runFor(0);
        EXPECT_EQ(sent, c.expected);
        StatusBar::systemStatusBar().removeStatusItem(item);
    }
}

TEST_F(StatusBarTest, TheStatusItemMenuOpensBeneathTheItem) {
    auto item = StatusBar::systemStatusBar().statusItemWithLength(kSquareStatusItemLength);
    auto menu = makeMenu();
    std::optional<Rect> frame;
    desk().user().setMenuHandler([&](Menu& m) { frame = MenuTracking::menuFrame(m); });
    item->popUpStatusItemMenu(menu);
    ASSERT_TRUE(frame);
    // Status items stand at the top of the display and are 25 high, so the menu's top edge touches
    // the item's bottom edge.
    EXPECT_EQ(frame->minY(), 25);
    EXPECT_LE(frame->maxX(), 1440);
}

} // namespace
