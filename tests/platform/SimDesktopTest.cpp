// Displays and screens, the Dock and menu bar, applications and window
// order on the simulated desktop.

#include "platform/appkit/Event.h"
#include "platform/appkit/MenuBarState.h"
#include "platform/appkit/Screen.h"
#include "platform/appkit/Workspace.h"
#include "platform/carbon/ProcessManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UUID.h"
#include "platform/quartz/DisplayServices.h"
#include "tests/support/SimDesktopFixture.h"

#include <gtest/gtest.h>

using ns::Rect;
using sim::DockSide;
using sim::DockSpec;

namespace {

// Two coordinate systems meet in these tests. Display specs and window frames are global, with y
// growing down from the top of the primary display. ns::Screen has y growing up from the primary's
// bottom edge. A rectangle flips as primary height - (y + height): a display at y 0 that is 1080
// high, next to a 900 high primary, gets 900 - 1080 = -180.
class SimDesktopTest : public test::SimDesktopFixture {};

// A 1440 x 900 primary and a 1920 x 1080 display to its right, tops aligned.
struct VisibleCase {
    const char* name;
    // An empty value means that there is no Dock at all, which differs from a hidden one that
    // still takes a strip.
    std::optional<DockSpec> dock; // display 0 means the primary
    bool separateSpaces;
    bool menuBarVisible;
    Rect primary;   // expected visible frames, screen coordinates
    Rect secondary;
};

TEST_F(SimDesktopTest, VisibleFrameLosesMenuBarAndDockByTheRules) {
    // The menu bar takes 25 points off the top and so changes the height alone, while a bottom
    // Dock also raises the origin: 900 - 25 - 70 = 805, from y 70. A hidden Dock still keeps 4
    // points, which gives 900 - 25 - 4 = 871. On the second display a Dock of 70 gives y -180 + 70
    // = -110 and height 1080 - 25 - 70 = 985. Without separate spaces the second display has no
    // menu bar and keeps its 1080.
    const VisibleCase cases[] = {
        {"bottom dock", DockSpec{0, DockSide::Bottom, 70, false}, true, true, {0, 70, 1440, 805}, {1440, -180, 1920, 1055}},
        {"left dock", DockSpec{0, DockSide::Left, 60, false}, true, true, {60, 0, 1380, 875}, {1440, -180, 1920, 1055}},
        {"right dock", DockSpec{0, DockSide::Right, 60, false}, true, true, {0, 0, 1380, 875}, {1440, -180, 1920, 1055}},
        {"hidden bottom dock", DockSpec{0, DockSide::Bottom, 70, true}, true, true, {0, 4, 1440, 871}, {1440, -180, 1920, 1055}},
        {"hidden left dock", DockSpec{0, DockSide::Left, 70, true}, true, true, {4, 0, 1436, 875}, {1440, -180, 1920, 1055}},
        {"no separate spaces", std::nullopt, false, true, {0, 0, 1440, 875}, {1440, -180, 1920, 1080}},
        {"dock on the second display", DockSpec{2, DockSide::Bottom, 70, false}, true, true, {0, 0, 1440, 875},
         {1440, -110, 1920, 985}},
        {"menu bar hidden", DockSpec{0, DockSide::Bottom, 70, false}, true, false, {0, 70, 1440, 830},
         {1440, -180, 1920, 1080}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new desktop, so that display numbering starts over and no Dock or menu
        // bar setting is carried along.
        freshDesktop();
        const sim::DisplayID one = addDisplay({0, 0, 1440, 900});
        const sim::DisplayID two = addDisplay({1440, 0, 1920, 1080});
        // The Dock row for the second display names it by the literal id 2, so the row means
        // nothing unless this holds.
        ASSERT_EQ(two, 2u);
        desk().setDock(c.dock);
        desk().setSeparateSpaces(c.separateSpaces);
        desk().setMenuBarVisible(c.menuBarVisible);
        const auto screens = ns::Screen::screens();
        ASSERT_EQ(screens.size(), 2u);
        EXPECT_EQ(screens[0].displayID(), one);
        EXPECT_EQ(screens[0].visibleFrame(), c.primary);
        EXPECT_EQ(screens[1].visibleFrame(), c.secondary);
        // The full frame does not depend on the Dock or the menu bar.
        EXPECT_EQ(screens[0].frame(), Rect(0, 0, 1440, 900));
    }
}

TEST_F(SimDesktopTest, ScreensLeftOfAndAbovePrimaryHaveFlippedFrames) {
    // Added before the primary: screen order still starts with the primary.
    addDisplay({-1280, -200, 1280, 1024});
    addDisplay({0, -1080, 1920, 1080});
    // The main flag, not the order of adding, makes this the primary. The other two keep the order
    // in which they were added.
    const sim::DisplayID primary = addDisplay({0, 0, 1440, 900}, /*main=*/true);
    const auto screens = ns::Screen::screens();
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_EQ(screens[0].displayID(), primary);
    EXPECT_EQ(screens[0].frame(), Rect(0, 0, 1440, 900));
    // Flipped against the primary's height: 900 - (-200 + 1024) = 76.
    EXPECT_EQ(screens[1].frame(), Rect(-1280, 76, 1280, 1024));
    // A display that ends where the primary begins gets 900 - (-1080 + 1080) = 900, so it sits
    // directly on top of it.
    EXPECT_EQ(screens[2].frame(), Rect(0, 900, 1920, 1080));
    // Each secondary display shows its own menu bar.
    EXPECT_EQ(screens[1].visibleFrame(), Rect(-1280, 76, 1280, 999));

    // A point flips without a height term: 900 - (-150) = 1050. The x value is the same in both
    // systems.
    desk().warpPointer({-100, -150});
    EXPECT_EQ(ns::Event::mouseLocation(), (ns::Point{-100, 1050}));
    EXPECT_EQ(desk().globalFromScreen(ns::Event::mouseLocation()), (ns::Point{-100, -150}));
    // Flipping a rectangle back has to use its height again: 900 - (76 + 1024) = -200.
    EXPECT_EQ(desk().globalFromScreen(screens[1].frame()), Rect(-1280, -200, 1280, 1024));
    EXPECT_EQ(cg::mainDisplayID(), primary);
    EXPECT_EQ(cg::displayBounds(cg::mainDisplayID()), Rect(0, 0, 1440, 900));
}

TEST_F(SimDesktopTest, MainScreenIsTheScreenOfTheKeyWindow) {
    addDisplay({0, 0, 1440, 900});
    const sim::DisplayID right = addDisplay({1440, 0, 1920, 1080});
    ASSERT_TRUE(ns::Screen::mainScreen());
    // With no key window the answer falls back to the primary display.
    EXPECT_EQ(ns::Screen::mainScreen()->displayID(), 1u); // no key window

    const sim::Pid app = addApp("Editor");
    // Mostly on the right display.
    addWindow(app, "Notes", {1300, 100, 800, 600});
    // The window spans x 1300 to 2100, with 140 points on the primary and 660 on the right
    // display. It does not count yet, because its application has to be frontmost before it can
    // hold the key window.
    EXPECT_EQ(ns::Screen::mainScreen()->displayID(), 1u); // not frontmost yet
    desk().activate(app);
    EXPECT_EQ(ns::Screen::mainScreen()->displayID(), right);
    desk().removeDisplay(right);
    // The display under the key window is gone, so the answer is the primary again.
    EXPECT_EQ(ns::Screen::mainScreen()->displayID(), 1u);
    // A Screen made from the id of a removed display can still be asked. It reports itself invalid
    // and gives an empty frame.
    EXPECT_FALSE(ns::Screen(right).isValid());
    EXPECT_EQ(ns::Screen(right).frame(), Rect());
}

TEST_F(SimDesktopTest, RemovingThePrimaryMakesTheNextOneMainAndBringsWindowsHome) {
    addDisplay({0, 0, 1440, 900});
    const sim::DisplayID right = addDisplay({1440, 0, 1920, 1080});
    const sim::Pid app = addApp("Editor");
    const sim::WindowNumber w = addWindow(app, "Far", {1600, 200, 400, 300});
    desk().removeDisplay(right);
    // The window came from x 1600 on the removed display. It keeps its size and lands in the
    // primary's top left corner, just under the 25 point menu bar.
    EXPECT_EQ(desk().window(w)->frame, Rect(0, 25, 400, 300));
    // This was the last display. The screen list is then empty and mainScreen() has no value, so
    // callers have to test it before use.
    desk().removeDisplay(1);
    EXPECT_TRUE(ns::Screen::screens().empty());
    EXPECT_FALSE(ns::Screen::mainScreen());
}

TEST_F(SimDesktopTest, DisplayServicesAnswerIdentityAndCanFail) {
    sim::DisplaySpec spec;
    spec.frame = {0, 0, 1512, 982};
    spec.vendor = 0x610;
    spec.model = 0xA050;
    spec.serial = 0xFD626D62;
    spec.builtIn = true;
    spec.notchLeftWidth = 600;
    spec.menuBarHeight = 37;
    const sim::DisplayID id = desk().addDisplay(spec);
    sim::DisplaySpec second;
    second.frame = {1512, 0, 2560, 1440};
    // A UUID given in the spec is handed back as it is. The first display has none, so its UUID is
    // derived.
    second.uuid = "0F8AB2E6-1B53-4C3B-8B29-3B2F1C9D1E77";
    const sim::DisplayID other = desk().addDisplay(second);

    const auto list = cg::getActiveDisplayList(16);
    ASSERT_EQ(list.error, cg::Error::success);
    EXPECT_EQ(list.displays, (std::vector<cg::DirectDisplayID>{id, other}));
    // The argument caps the number of displays returned, here one of two, like the buffer size of
    // the system call.
    EXPECT_EQ(cg::getActiveDisplayList(1).displays.size(), 1u);
    EXPECT_TRUE(cg::displayIsMain(id));
    EXPECT_FALSE(cg::displayIsMain(other));
    EXPECT_TRUE(cg::displayIsBuiltin(id));
    EXPECT_EQ(cg::displayVendorNumber(id), 0x610u);
    EXPECT_EQ(cg::displayModelNumber(id), 0xA050u);
    // The top bit of this serial number is set, so the value has to travel as unsigned 32 bits.
    EXPECT_EQ(cg::displaySerialNumber(id), 0xFD626D62u);
    EXPECT_EQ(cg::displayUnitNumber(other), 1u);
    EXPECT_EQ(cg::displayPixelsHigh(cg::mainDisplayID()), 982u);
    EXPECT_EQ(*cg::displayCreateUUIDFromDisplayID(other), second.uuid);
    // A derived UUID is well formed and comes from the hardware: the same
    // display on another desktop, under another id, has the same one; another
    // serial number gives another.
    const std::string derived = *cg::displayCreateUUIDFromDisplayID(id);
    EXPECT_TRUE(ns::UUID::fromString(derived));
    freshDesktop();
    // Asks for a particular id, to show that the derived UUID does not depend on it.
    spec.id = 9;
    const sim::DisplayID again = desk().addDisplay(spec);
    EXPECT_EQ(again, 9u);
    EXPECT_EQ(*cg::displayCreateUUIDFromDisplayID(again), derived);
    spec.id = 0;
    spec.serial += 1;
    // Also moves the display out of the way: it spans x -3000 to -1488 and does not overlap the
    // one that starts at 0.
    spec.frame = {-3000, 0, 1512, 982};
    EXPECT_NE(*cg::displayCreateUUIDFromDisplayID(desk().addDisplay(spec)), derived);
    // An unknown id gives no UUID and an empty rectangle, so a caller that dereferences the UUID
    // must know the display exists.
    EXPECT_FALSE(cg::displayCreateUUIDFromDisplayID(77));
    EXPECT_EQ(cg::displayBounds(77), Rect());

    desk().setDisplayListFails(true);
    // A failed query also returns an empty list. The error code is what tells it from a desktop
    // without displays.
    EXPECT_EQ(cg::getActiveDisplayList(16).error, cg::Error::failure);
    EXPECT_TRUE(cg::getActiveDisplayList(16).displays.empty());
}

TEST_F(SimDesktopTest, NotchedDisplayHasAnAuxiliaryTopLeftArea) {
    sim::DisplaySpec spec;
    spec.frame = {0, 0, 1512, 982};
    spec.notchLeftWidth = 650;
    spec.menuBarHeight = 37;
    desk().addDisplay(spec);
    addDisplay({1512, 0, 1920, 1080});
    const auto screens = ns::Screen::screens();
    // The strip lies at the top of the screen and ends at the notch. In screen coordinates it
    // starts at 982 - 37 = 945.
    EXPECT_EQ(screens[0].auxiliaryTopLeftArea(), Rect(0, 945, 650, 37));
    // A display without a notch reports zero width, which callers can use to tell the two kinds
    // apart.
    EXPECT_EQ(screens[1].auxiliaryTopLeftArea().width(), 0);
    EXPECT_EQ(ns::mainMenuBarHeight(), 37);
    // Until now the height came from the primary display's spec. A value set here takes its place.
    desk().setMainMenuBarHeight(24);
    EXPECT_EQ(ns::mainMenuBarHeight(), 24);
    EXPECT_TRUE(ns::menuBarVisible());
}

TEST_F(SimDesktopTest, DockFrameFollowsSideAndHiding) {
    addDisplay({0, 0, 1440, 900});
    EXPECT_FALSE(desk().dockFrame());
    desk().setDock(DockSpec{0, DockSide::Bottom, 70, false});
    // The Dock frame is global, so a bottom Dock starts at 900 - 70 = 830 and covers the full
    // width.
    EXPECT_EQ(*desk().dockFrame(), Rect(0, 830, 1440, 70));
    desk().setDock(DockSpec{0, DockSide::Right, 50, true});
    // A hidden Dock is a strip 4 points wide whatever its size: x is 1440 - 4 = 1436. At the side
    // it starts below the menu bar and is 900 - 25 = 875 high.
    EXPECT_EQ(*desk().dockFrame(), Rect(1436, 25, 4, 875));
}

TEST_F(SimDesktopTest, WorkspaceFollowsActivationHidingAndQuitting) {
    addDisplay({0, 0, 1440, 900});
    const sim::Pid editor = addApp("Editor", "com.example.editor");
    const sim::Pid term = addApp("Terminal", "com.example.terminal");
    const sim::WindowNumber e1 = addWindow(editor, "E1", {10, 40, 400, 300});
    const sim::WindowNumber t1 = addWindow(term, "T1", {20, 50, 400, 300});
    const sim::WindowNumber e2 = addWindow(editor, "E2", {30, 60, 400, 300});
    // The order runs from front to back, and a new window goes behind the existing ones of its
    // layer.
    EXPECT_EQ(desk().windowOrder(), (std::vector<sim::WindowNumber>{e1, t1, e2}));

    std::vector<std::string> notes;
    // Registered once the applications and windows exist, so the notes begin with the first
    // activation below. They are kept in order of arrival, because the sequence is checked too.
    ns::NotificationCenter::workspaceCenter().addObserver("", nullptr, [&](const ns::Notification& n) {
        notes.push_back(n.name + " " + *n.userInfo.at("NSApplicationName").stringValue());
    });

    desk().activate(term);
    EXPECT_EQ(desk().windowOrder(), (std::vector<sim::WindowNumber>{t1, e1, e2}));
    desk().activate(editor, /*allWindows=*/true);
    // Both editor windows come forward together and keep their order among themselves.
    EXPECT_EQ(desk().windowOrder(), (std::vector<sim::WindowNumber>{e1, e2, t1}));
    ASSERT_TRUE(ns::Workspace::shared().frontmostApplication());
    EXPECT_EQ(ns::Workspace::shared().frontmostApplication()->processIdentifier(), editor);
    // The low half of the process serial number carries the process id on this desktop.
    EXPECT_EQ(ns::Workspace::shared().activeApplication().at("NSApplicationProcessSerialNumberLow").integerValue(),
              editor);

    auto running = ns::RunningApplication::withProcessIdentifier(editor);
    ASSERT_TRUE(running);
    EXPECT_TRUE(running->hide());
    EXPECT_TRUE(running->isHidden());
    // Hiding the application takes its windows off the screen, but they still exist until it
    // quits.
    EXPECT_FALSE(desk().isOnScreen(e1));
    // The system hands the front to the owner of the front visible window.
    EXPECT_EQ(desk().frontmostPid(), term);
    EXPECT_TRUE(running->terminate());
    EXPECT_TRUE(running->isTerminated());
    EXPECT_EQ(running->localizedName(), "Editor"); // identity outlives the process
    // Quitting removes the windows themselves, so a lookup by number finds nothing and the order
    // no longer lists them.
    EXPECT_FALSE(desk().window(e1));
    EXPECT_EQ(desk().windowOrder(), (std::vector<sim::WindowNumber>{t1}));

    // The first activation has no deactivation before it, since no application was in front.
    // Hiding the editor brings a hide note and then the terminal's activation, with no
    // deactivation between. Quitting adds one note, because the editor was already in the
    // background.
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "NSWorkspaceDidActivateApplicationNotification Terminal",
                         "NSWorkspaceDidDeactivateApplicationNotification Terminal",
                         "NSWorkspaceDidActivateApplicationNotification Editor",
                         "NSWorkspaceDidHideApplicationNotification Editor",
                         "NSWorkspaceDidActivateApplicationNotification Terminal",
                         "NSWorkspaceDidTerminateApplicationNotification Editor",
                     }));
    // This program cannot be quit from outside.
    EXPECT_FALSE(ns::RunningApplication::currentApplication().terminate());
}

TEST_F(SimDesktopTest, ProcessManagerBringsOnlyTheFrontWindowWhenAsked) {
    addDisplay({0, 0, 1440, 900});
    const sim::Pid a = addApp("A");
    const sim::Pid b = addApp("B");
    const sim::WindowNumber b1 = addWindow(b, "B1", {0, 30, 100, 100});
    const sim::WindowNumber a1 = addWindow(a, "A1", {0, 30, 100, 100});
    const sim::WindowNumber a2 = addWindow(a, "A2", {0, 30, 100, 100});
    carbon::ProcessSerialNumber psn;
    ASSERT_EQ(carbon::getProcessForPID(a, &psn), carbon::noErr);
    EXPECT_EQ(carbon::setFrontProcessWithOptions(psn, carbon::kSetFrontProcessFrontWindowOnly), carbon::noErr);
    // The order was b1, a1, a2. With the front-window option only a1 is raised, and a2 stays
    // behind the other application.
    EXPECT_EQ(desk().windowOrder(), (std::vector<sim::WindowNumber>{a1, b1, a2}));
    EXPECT_EQ(carbon::setFrontProcessWithOptions(psn, 0), carbon::noErr);
    // Without the option a2 follows, and both windows of the application stand before b1.
    EXPECT_EQ(desk().windowOrder(), (std::vector<sim::WindowNumber>{a1, a2, b1}));
    // An unknown process id is reported through the return code, so check that before using the
    // serial number.
    EXPECT_EQ(carbon::getProcessForPID(9999, &psn), carbon::procNotFound);
}

TEST_F(SimDesktopTest, LayersKeepHigherWindowsInFront) {
    addDisplay({0, 0, 1440, 900});
    const sim::Pid a = addApp("A");
    sim::WindowSpec panel;
    panel.title = "Panel";
    panel.frame = {0, 30, 100, 100};
    // A layer above that of the plain windows. Raising a window works within its layer, so w2
    // cannot pass the panel.
    panel.layer = 3;
    const sim::WindowNumber p = addWindow(a, panel);
    const sim::WindowNumber w1 = addWindow(a, "W1", {0, 30, 100, 100});
    const sim::WindowNumber w2 = addWindow(a, "W2", {0, 30, 100, 100});
    desk().focusWindow(w2);
    EXPECT_EQ(desk().windowOrder(), (std::vector<sim::WindowNumber>{p, w2, w1}));
    // Being in front and being the key window are separate: the panel is in front while w2 has the
    // focus.
    EXPECT_EQ(desk().keyWindow(), w2);
    EXPECT_EQ(desk().windowAt({50, 80}), p);
    // The second argument names a window to look through. The point lies in all three frames, so
    // the search goes on to the next one, w2.
    EXPECT_EQ(desk().windowAt({50, 80}, p), w2);
}

TEST_F(SimDesktopTest, SheetsStayInFrontOfTheirWindowAndCloseWithIt) {
    addDisplay({0, 0, 1440, 900});
    const sim::Pid a = addApp("A");
    const sim::Pid b = addApp("B");
    const sim::WindowNumber doc = addWindow(a, "Doc", {0, 30, 600, 400});
    sim::WindowSpec sheet;
    sheet.title = "Save";
    sheet.frame = {100, 58, 400, 200};
    sheet.subrole = "AXDialog";
    // The parent link ties the sheet to the document, both in the window order and when the
    // document closes.
    sheet.parent = doc;
    const sim::WindowNumber save = addWindow(a, sheet);
    const sim::WindowNumber other = addWindow(b, "Other", {0, 30, 600, 400});
    // Brings the other window to the front first, so that focusing the document has to lift both
    // document and sheet over it.
    desk().focusWindow(other);
    desk().focusWindow(doc);
    EXPECT_EQ(desk().windowOrder(), (std::vector<sim::WindowNumber>{save, doc, other}));
    // Only the document is closed here. The sheet goes with it, while the other application's
    // window is untouched.
    desk().closeWindow(doc);
    EXPECT_FALSE(desk().window(save));
    EXPECT_EQ(desk().windowOrder(), (std::vector<sim::WindowNumber>{other}));
}

TEST_F(SimDesktopTest, DisplayChangesAreAnnounced) {
    int changes = 0;
    ns::NotificationCenter::defaultCenter().addObserver("NSApplicationDidChangeScreenParametersNotification", nullptr,
                                                        [&](const ns::Notification&) { ++changes; });
    const sim::DisplayID id = addDisplay({0, 0, 1440, 900});
    desk().setDisplayFrame(id, {0, 0, 1920, 1080});
    desk().removeDisplay(id);
    // One announcement each for adding, resizing and removing. No run loop is turned in between,
    // so the observers are called before each change returns.
    EXPECT_EQ(changes, 3);
}

} // namespace
