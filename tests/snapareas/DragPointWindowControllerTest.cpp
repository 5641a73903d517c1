// One display's Snap Area window during a drag: which areas it offers, what
// a modifier change does, the drop, and what is kept after it.

#include "tests/snapareas/DragPointWindowFixture.h"

#include "platform/appkit/Application.h"
#include "platform/carbon/ProcessManager.h"
#include "snapareas/MATrackingArea.h"
#include "snapareas/QLNDragPointWindow.h"
#include "snapareas/QLNMainDragPointView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using AreaSet = std::set<const QLNDragPoint*>;

// Two displays side by side and one focused window, Notes, as the thing being dragged. The
// controllers come from start(), which each test calls itself; controllerOf(), shownOn() and
// addArea() dereference the coordinator, so they may run after it and not before.
class DragPointWindowControllerTest : public test::DragPointWindowFixture {
protected:
    void SetUp() override {
        DragPointWindowFixture::SetUp();
        main = addDisplay({0, 0, 1440, 900}, true);
        right = addDisplay({1440, 0, 1920, 1080});
        editor = addApp("Editor", "com.example.editor");
        dragged = addWindow(editor, "Notes", {500, 400, 300, 200});
        desk().focusWindow(dragged);
    }

    // Compares areas by identity. A set drops the view order and would hide an area shown twice,
    // so a test that cares about duplicates has to check the number of views as well.
    static AreaSet set(const std::vector<std::shared_ptr<QLNDragPoint>>& areas) {
        AreaSet out;
        for (const auto& a : areas) out.insert(a.get());
        return out;
    }
    AreaSet shownOn(sim::DisplayID id) { return set(shown(*controllerOf(id))); }

    // Null when the area is not offered. Showing the window rebuilds the views, so look the view
    // up again after a showing instead of keeping an earlier result.
    std::shared_ptr<QLNDragPointView> viewOf(QLNDragPointWindowController& wc, const std::shared_ptr<QLNDragPoint>& a) {
        for (const auto& v : wc.dragPointViews())
            if (v->representedDragPoint() == a) return v;
        return nullptr;
    }
    ns::Rect frameOf(sim::WindowNumber n) { return desk().window(n)->frame; }
    // The pointer on a global top-left point.
    void pointAt(ns::Point topLeft) { desk().moveMouse(topLeft); }
    // Polls of the tracking areas, as during a drag.
    void poll() {
        // Inside states follow from polls of the pointer, so the run loop has to turn after a
        // move; a quarter of a second leaves time for them.
        MATrackingArea::startPolling();
        settle(0.25);
    }

    sim::DisplayID main = 0;
    sim::DisplayID right = 0;
    sim::Pid editor = 0;
    sim::WindowNumber dragged = 0;
};

// ---- Which areas are offered -------------------------------------------------------

TEST_F(DragPointWindowControllerTest, TheAreasOfferedFollowTitleApplicationAndModifierKeys) {
    start();
    const std::string mailApp = "/Applications/Mail.app";
    // A title matches as a part, whatever the case: "mail" fits "Inbox - Mail" but not "Notes".
    // With no title known the area is still offered, as the last two cases show.
    auto byTitle = addArea(Area(main, {100, 100, 200, 200}, {0, 25, 720, 875}).title("mail"));
    // Paths are compared with case: /Applications/mail.app does not count as Mail.app. An unknown
    // frontmost path does not match either.
    auto byApp = addArea(Area(main, {400, 100, 200, 200}, {0, 25, 720, 875}).app(mailApp));
    // The same application twice must still give one view, which the count of views below checks.
    auto twice = addArea(Area(main, {700, 100, 200, 200}, {0, 25, 720, 875}).app(mailApp).app(mailApp));
    // The held keys have to be exactly the needed ones: with command and shift together this area
    // is left out.
    auto byCmd = addArea(Area(main, {100, 400, 200, 200}, {0, 25, 720, 875}).needs(sim::kFlagCommand));
    // The target is the left half of the second display, x 1440 to 2400 of 1440 to 3360. No
    // condition is set, so each case expects this area.
    auto always = addArea(Area(main, {400, 400, 200, 200}, {1440, 0, 960, 1080}).snapsToDisplay(right));
    // Its target display was never connected: never offered.
    auto away = addArea(Area(main, {700, 400, 200, 200}, {0, 25, 720, 875}));
    // A record put straight into the store, with no display behind it. addArea() has already
    // pointed the area at its own display, so the next line has to replace that.
    auto gone = context().insertNewObject<QLNCDisplay>(QLNCDisplay::kEntityName);
    away->setSnapsToDisplay(gone);

    struct Case {
        const char* name;
        std::optional<std::string> title;
        std::optional<std::string> front;
        sim::EventFlags held;
        AreaSet offered;
    };
    const Case cases[] = {
        {"mail window of Mail with command", "Inbox - Mail", mailApp, sim::kFlagCommand,
         {byTitle.get(), byApp.get(), twice.get(), byCmd.get(), always.get()}},
        {"notes of another application", "Notes", "/Applications/Notes.app", 0, {always.get()}},
        {"no title, no frontmost path", std::nullopt, std::nullopt, 0, {byTitle.get(), always.get()}},
        {"command and shift", std::nullopt, "/Applications/mail.app", sim::kFlagCommand | sim::kFlagShift,
         {byTitle.get(), always.get()}},
    };
    const auto wc = controllerOf(main);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        draggedTitle(c.title);
        frontmostPath(c.front);
        // The keys count at the moment of showing. They are released before the checks, which
        // keeps the next case free of them.
        desk().holdModifiers(c.held);
        wc->showDragpointWindow();
        desk().releaseModifiers(c.held);
        EXPECT_EQ(shownOn(main), c.offered);
        EXPECT_EQ(wc->dragPointViews().size(), c.offered.size()) << "one view per area";
        // Every view is in the main view, above the rectangle editor.
        for (const auto& v : wc->dragPointViews()) EXPECT_EQ(v->superview(), static_cast<ns::View*>(wc->mainDragpointView().get()));
        // The one extra subview is the rectangle editor: five areas in the first case give six
        // subviews.
        EXPECT_EQ(wc->mainDragpointView()->subviews().size(), c.offered.size() + 1);
    }

    // While editing every area of the display is there, but only while its
    // target display is connected.
    draggedTitle("Notes");
    frontmostPath("/Applications/Notes.app");
    // By title, application and keys just one area would be offered here, as in the second case.
    // Editing lifts those three conditions and leaves the one on the target display.
    wc->setCurrentlyEditing(true);
    wc->showDragpointWindow();
    EXPECT_EQ(shownOn(main), (AreaSet{byTitle.get(), byApp.get(), twice.get(), byCmd.get(), always.get()}));
    EXPECT_TRUE(shownOn(right).empty());
}

TEST_F(DragPointWindowControllerTest, AViewTakesTheStoredLook) {
    start();
    auto a = addArea(Area(main, {100, 100, 200, 150}, {0, 25, 720, 875}).duration(0.3f));
    a->setInvisible(true);
    const auto wc = controllerOf(main);
    wc->showDragpointWindow();
    // Held past the rebuild further down, so that the registry can still be asked about the old
    // view.
    const auto v = viewOf(*wc, a);
    ASSERT_NE(v, nullptr);
    // Given with a top-left origin, shown with a bottom-left one: 900 - 100 - 150 = 650 on the 900
    // point high display. The target likewise: 900 - 25 - 875 = 0.
    EXPECT_EQ(v->frame(), ns::Rect(100, 650, 200, 150));
    EXPECT_EQ(v->originalFrame(), v->frame());
    EXPECT_EQ(v->snappingPreviewFrame(), ns::Rect(0, 0, 720, 875));
    EXPECT_EQ(v->borderWidth(), 2);
    EXPECT_EQ(v->cornerRadius(), 4);
    // Compared with the float literal on purpose: 0.3f widened to double is not the double 0.3.
    EXPECT_DOUBLE_EQ(v->animationDuration(), 0.3f);
    EXPECT_TRUE(v->invisible());
    EXPECT_TRUE(v->invisibleSetting());
    ASSERT_TRUE(v->backgroundColor());
    // Colours are stored as text from 0 to 255 and read as components from 0 to 1, so 255 becomes
    // 1.
    EXPECT_NEAR(v->backgroundColor()->redComponent(), 1.0, 1e-6);
    EXPECT_NE(v->trackingArea(), nullptr);

    // Drawn while editing, its setting unchanged.
    wc->setCurrentlyEditing(true);
    // Shown again so that the views are built with editing on; invisible() then gives way while
    // invisibleSetting() keeps what is stored.
    wc->showDragpointWindow();
    EXPECT_FALSE(viewOf(*wc, a)->invisible());
    EXPECT_TRUE(viewOf(*wc, a)->invisibleSetting());
    // The views are rebuilt: the old one's tracking area is gone from the registry.
    EXPECT_FALSE(MATrackingArea::trackingAreasForView(v));
}

// ---- Modifier changes ----------------------------------------------------------------

TEST_F(DragPointWindowControllerTest, AModifierChangeOverAnAreaSnapsUnlessAButtonIsHeld) {
    // The rule behind the cases: a modifier change snaps when no button is held, or when the
    // setting allows it during a drag. All four combinations are tried.
    struct Case {
        const char* name;
        bool buttonDown;
        bool snapOnFlagsChange;
        bool snaps;
    };
    const Case cases[] = {
        {"drag without the setting", true, false, false},
        {"drag with the setting", true, true, true},
        {"modifier move", false, false, true},
        {"modifier move with the setting", false, true, true},
    };
    start();
    auto a = addArea(Area(main, {100, 100, 400, 300}, {0, 25, 720, 875}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the start frame, as an earlier case may have snapped the window.
        desk().setWindowFrame(dragged, {500, 400, 300, 200});
        ns::UserDefaults::standard().setBool_forKey(c.snapOnFlagsChange, QLNDragPointWindowController::kSnapOnFlagsChangeKey);
        const auto wc = controllerOf(main);
        wc->showDragpointWindow();
        pointAt({300, 250});
        if (c.buttonDown) desk().mouseDown();
        // Set by hand in place of a poll; changedFlags() snaps for a view that is inside.
        viewOf(*wc, a)->setInside(true);
        wc->changedFlags();
        if (c.buttonDown) desk().mouseUp();
        settle(1);
        EXPECT_EQ(frameOf(dragged) == ns::Rect(0, 25, 720, 875), c.snaps);
        EXPECT_EQ(wc->isWindowLoaded(), !c.snaps) << "a snap ends the drag: the window is released";
        // Without a snap the window is still up. An ordinary drop ends this drag, so the next case
        // starts like the others.
        if (!c.snaps) center().checkInsideView(nullptr);
    }
}


// Over the shared edge of two areas a modifier change snaps once; the
// first snap closes the window and lets the views go while the others are
// still to be looked at.
TEST_F(DragPointWindowControllerTest, AModifierChangeOverTwoAreasSnapsOnce) {
    start();
    // The widths tell the two snaps apart: 700 by 500 for this area, 600 by 400 for the other.
    auto left = addArea(Area(main, {100, 100, 300, 300}, {0, 25, 700, 500}));
    auto rightOne = addArea(Area(main, {400, 100, 300, 300}, {700, 25, 600, 400}));
    const auto wc = controllerOf(main);
    wc->showDragpointWindow();
    // x = 400 is where the left area ends and the right one begins. A rectangle holds its left
    // edge but not its right one, so the point belongs to the right area.
    pointAt({400, 250});
    viewOf(*wc, left)->setInside(true);
    viewOf(*wc, rightOne)->setInside(true);
    // Sizes set before this point would spoil the search below.
    desk().clearTrace();
    wc->changedFlags();
    settle(1);
    EXPECT_EQ(frameOf(dragged), ns::Rect(700, 25, 600, 400));
    // The final frame alone is no proof: a left snap followed by a right one would end the same
    // way. The recorded size changes would still show the 700.
    for (const std::string& size : desk().trace("AX set AXSize "))
        EXPECT_EQ(size.find("700"), std::string::npos) << "the other area snapped too: " << size;
    EXPECT_FALSE(wc->isWindowLoaded());
}

TEST_F(DragPointWindowControllerTest, AModifierChangeElsewhereRebuildsTheAreasShown) {
    start();
    auto plain = addArea(Area(main, {100, 100, 200, 200}, {0, 25, 720, 875}));
    auto option = addArea(Area(main, {400, 100, 200, 200}, {0, 25, 720, 875}).needs(sim::kFlagOption));
    const auto wc = controllerOf(main);
    const auto other = controllerOf(right);

    // Hidden: nothing happens.
    other->changedFlags();
    EXPECT_FALSE(other->isWindowLoaded());

    wc->showDragpointWindow();
    EXPECT_EQ(shownOn(main), AreaSet{plain.get()});
    // changedFlags() is given no keys and works from those held at the time, so they have to be
    // down before the call.
    desk().holdModifiers(sim::kFlagOption);
    wc->changedFlags();
    // An area that needs no key is there whatever is held.
    EXPECT_EQ(shownOn(main), (AreaSet{plain.get(), option.get()}));
    desk().releaseModifiers(sim::kFlagOption);
    wc->changedFlags();
    EXPECT_EQ(shownOn(main), AreaSet{plain.get()});
    // With no view under the pointer the change rebuilds the views and leaves the drag running; a
    // snap would have released the window.
    EXPECT_TRUE(wc->window()->isVisible());
}

// ---- The drop ------------------------------------------------------------------------------

TEST_F(DragPointWindowControllerTest, TheDropTakesTheTargetOrRunsTheAction) {
    struct Case {
        std::string custom2;
        ns::Rect frame;
    };
    // 100 points into the second display, so a drop that takes the target cannot be mistaken for
    // an action on the area's own display.
    const ns::Rect target{1540, 100, 800, 600};
    // An empty action, -10, and 2001 with or without text after it leave the drop to the stored
    // target; 2 and 4 run an action in its place.
    const Case cases[] = {
        {"", target},
        {"-10", target},
        {"2001", target},
        {"2001Dock trigger", target},
        // Left half of the display the area sits on, not of the target's.
        {"2", {0, 25, 720, 875}},
        {"4", {720, 25, 720, 875}},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE("custom2 \"" + c.custom2 + "\"");
        desk().setWindowFrame(dragged, {500, 400, 300, 200});
        auto a = addArea(Area(main, {100, 100, 400, 300}, target).snapsToDisplay(right).action(c.custom2));
        const auto wc = controllerOf(main);
        wc->showDragpointWindow();
        viewOf(*wc, a)->setInside(true);
        // Asks without dropping: the window is still there for the drop that follows.
        EXPECT_TRUE(wc->justCheckInside());
        center().checkInsideView(nullptr);
        settle(1);
        EXPECT_EQ(frameOf(dragged), c.frame);
        EXPECT_FALSE(wc->isWindowLoaded());
        // The next case puts its area on the same spot; without the removal both would be offered.
        context().deleteObject(a);
    }
}

TEST_F(DragPointWindowControllerTest, ADropOnTheSharedEdgeOfTwoAreasSnapsOnce) {
    start();
    auto left = addArea(Area(main, {100, 100, 300, 300}, {0, 25, 700, 500}));
    auto rightOne = addArea(Area(main, {400, 100, 300, 300}, {700, 25, 600, 400}));
    // Starts away from both areas and polls once there, so that the move to the edge is an entry
    // into each.
    pointAt({1000, 800});
    const auto wc = controllerOf(main);
    wc->showDragpointWindow();
    poll();
    // Both tracking rectangles, a point larger than their areas, hold the edge.
    pointAt({400, 250});
    desk().mouseDown();
    poll();
    // Both have to be inside, otherwise a single snap would prove nothing.
    ASSERT_TRUE(viewOf(*wc, left)->inside());
    ASSERT_TRUE(viewOf(*wc, rightOne)->inside());
    desk().clearTrace();
    center().checkInsideView(nullptr);
    desk().mouseUp();
    settle(1);
    // Both views are inside, so the areas' own frames decide: 100 to 400 leaves x = 400 out, 400
    // to 700 takes it in.
    EXPECT_EQ(frameOf(dragged), ns::Rect(700, 25, 600, 400)) << "the area whose own frame holds the pointer";
    for (const std::string& size : desk().trace("AX set AXSize "))
        EXPECT_EQ(size.find("700"), std::string::npos) << "the other area snapped too: " << size;
}

TEST_F(DragPointWindowControllerTest, ADropWhileEditingDoesNothing) {
    start();
    auto a = addArea(Area(main, {100, 100, 400, 300}, {0, 25, 720, 875}));
    const auto wc = controllerOf(main);
    wc->setCurrentlyEditing(true);
    wc->showDragpointWindow();
    viewOf(*wc, a)->setInside(true);
    // Outside editing the same call closes the window. Here even a view that is inside must not
    // matter, and the window stays for further editing.
    wc->checkInsideView(nullptr);
    settle(1);
    EXPECT_EQ(frameOf(dragged), ns::Rect(500, 400, 300, 200));
    EXPECT_TRUE(wc->window()->isVisible());
}

// ---- What closing keeps ----------------------------------------------------------------

TEST_F(DragPointWindowControllerTest, TheMemorySaverKeepsTheWindowAndDoesNotRefocus) {
    // A second application, so that giving back the focus can be told from leaving it with the
    // editor.
    const sim::Pid mail = addApp("Mail", "com.example.mail");
    addWindow(mail, "Inbox", {100, 100, 400, 300});
    carbon::ProcessSerialNumber mailPSN;
    ASSERT_EQ(carbon::getProcessForPID(mail, &mailPSN), 0);
    ns::UserDefaults::standard().setBool_forKey(true, QLNDragPointWindowController::kRefocusAfterDragKey);
    start();
    // Its view is not marked inside, so the drop closes the window without a snap.
    addArea(Area(main, {100, 100, 400, 300}, {0, 25, 720, 875}));

    for (bool saver : {true, false}) {
        SCOPED_TRACE(saver ? "memory saver" : "no memory saver");
        // Changed after start(), so the running controller has to take it over.
        ns::UserDefaults::standard().setBool_forKey(saver, QLNDragPointWindowController::kMemorySaverKey);
        desk().activate(editor);
        const auto wc = controllerOf(main);
        EXPECT_EQ(wc->memorySaver(), saver) << "read again at every change of the settings";
        wc->setLastActivePSN(mailPSN);
        wc->showDragpointWindow();
        // Keeps the first window alive after a release, so that a new window cannot get the same
        // address and pass for the old one.
        const std::shared_ptr<ns::Window> first = wc->window();
        wc->checkInsideView(nullptr);
        EXPECT_FALSE(first->isVisible());
        EXPECT_EQ(wc->isWindowLoaded(), saver);
        // With the memory saver the editor stays in front even though refocusing is on; without it
        // Mail comes back.
        EXPECT_EQ(desk().frontmostPid(), saver ? std::optional<sim::Pid>(editor) : std::optional<sim::Pid>(mail));
        wc->showDragpointWindow();
        EXPECT_EQ(wc->window() == first, saver) << "the next showing builds no new window";
        wc->hideWindow();
    }
}

// Storing an area again and again changes the one stored record: the next
// showing has one view for it, with the latest settings and one pictogram.
TEST_F(DragPointWindowControllerTest, ARepeatedSaveKeepsOneAreaWithTheLatestSettings) {
    start();
    auto a = addArea(Area(main, {100, 100, 400, 300}, {0, 25, 720, 875}));
    a->setShowPictogram(true);
    a->setPictogramSize(0.5f);
    const auto wc = controllerOf(main);
    wc->showDragpointWindow();
    // Three saves through the view. If each added a record, the count below would be 4.
    for (std::int64_t width : {3, 5, 7}) {
        const auto v = viewOf(*wc, a);
        v->setBorderWidth(width);
        v->saveToCoreData();
    }
    wc->hideWindow();
    // A failed fetch counts as 0 and fails the test too.
    EXPECT_EQ(context().countForFetchRequest(QLNDragPoint::fetchRequest()).value_or(0), 1u);
    wc->showDragpointWindow();
    ASSERT_EQ(wc->dragPointViews().size(), 1u);
    const auto v = wc->dragPointViews().front();
    EXPECT_EQ(v->borderWidth(), 7);
    // Counted by class name, since a second pictogram left by a repeated save would look the same
    // in the other checks.
    EXPECT_EQ(std::count_if(v->subviews().begin(), v->subviews().end(),
                            [](const auto& s) { return s->className() == "QLNPreviewPictoView"; }),
              1);
}

} // namespace
