// Drawing a new Snap Area, editing and deleting areas, as the user does it:
// the invitation box of the display that takes the area, the rectangle
// editor, edit mode with its hint box, and what reaches the store and the
// shortcut store.

#include "tests/snapareas/DragPointWindowFixture.h"

#include "platform/appkit/ColorPanel.h"
#include "platform/appkit/Event.h"
#include "tests/support/RecordingContext.h"
#include "platform/appkit/Window.h"
#include "platform/sim/Keyboard.h"
#include "shell/input/PTHotKeyCenter.h"
#include "shell/input/QLNHotKeyRegistrator.h"
#include "snapareas/HighlightWindowController.h"
#include "snapareas/MATrackingArea.h"
#include "snapareas/QLNDragPointAddView.h"
#include "snapareas/QLNMainDragPointView.h"
#include "snapareas/QLNPreviewPictoView.h"
#include "snapareas/editor/RubberBandView.h"
#include "snapareas/editor/ThinButton.h"
#include "snapareas/editor/ThinButtonBar.h"
#include "tests/support/FrameExpectations.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using test::expectFrame;

class SnapAreaEditingTest : public test::DragPointWindowFixture {
protected:
    void SetUp() override {
        DragPointWindowFixture::SetUp();
        left = addDisplay({0, 0, 1920, 1080}, true);
        right = addDisplay({1920, 0, 1920, 1080});
        editor = addApp("Editor", "com.example.editor");
        template_ = addWindow(editor, "Notes", kTemplateFrame);
        desk().focusWindow(template_);
    }
    void TearDown() override {
        MATrackingArea::removeAllTrackingAreas();
        DragPointWindowFixture::TearDown();
    }

    const ns::Rect kTemplateFrame{{0, 25}, {960, 1055}};

    // The global top-left point of a point in a view of a Snap Area window.
    ns::Point globalOf(ns::View& view, ns::Point p) {
        ns::Window* w = view.window();
        return desk().globalFromScreen(w->convertPointToScreen(view.convertPoint_toView(p, nullptr)));
    }
    void click(ns::Point global) {
        desk().moveMouse(global);
        desk().mouseDown();
        desk().mouseUp();
        settle();
    }
    void drag(ns::Point from, ns::Point to) {
        desk().moveMouse(from);
        desk().mouseDown();
        for (int i = 1; i <= 4; ++i)
            desk().moveMouse({from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4});
        desk().mouseUp();
        settle();
    }
    void press(const char* key, sim::EventFlags flags = 0) {
        const int code = *sim::keyCodeForName(key);
        if (flags) desk().holdModifiers(flags);
        desk().keyDown(code);
        desk().keyUp(code);
        if (flags) desk().releaseModifiers(flags);
        settle();
    }
    void clickInvitationOf(sim::DisplayID id) {
        QLNDragPointAddView& box = *controllerOf(id)->addView();
        click(globalOf(box, {box.bounds().midX(), box.bounds().midY()}));
    }
    // The status menu's "Create New Snap Area" with the focused window.
    void beginAdd() {
        desk().focusWindow(template_);
        center().createDragPointFromCurrentlyActiveWindow();
        settle(0.2);
    }
    std::vector<std::shared_ptr<QLNDragPoint>> stored() { return context().fetch<QLNDragPoint>(QLNDragPoint::fetchRequest()); }
    // Every change has reached the store file.
    bool saved() { return !context().hasChanges(); }
    static ns::Rect frameOf(const QLNDragPoint& a) { return ns::rectFromString(a.dragPointFrame().value_or("")); }
    std::shared_ptr<QLNDragPointView> viewOf(QLNDragPointWindowController& wc, const std::shared_ptr<QLNDragPoint>& a) {
        for (const auto& v : wc.dragPointViews())
            if (v->representedDragPoint() == a) return v;
        return nullptr;
    }
    bool highlightShown() { return center().highlightWC && center().highlightWC->window()->isVisible(); }
    bool windowShown(sim::DisplayID id) {
        const auto wc = controllerOf(id);
        return wc->isWindowLoaded() && wc->window()->isVisible();
    }
    // Edit mode with an area open in the editor, through a click on it.
    void openByClick(QLNDragPointWindowController& wc, const std::shared_ptr<QLNDragPoint>& area) {
        const auto view = viewOf(wc, area);
        ASSERT_TRUE(view);
        click(globalOf(*view, {view->bounds().midX(), view->bounds().midY()}));
        ASSERT_EQ(wc.lastCreatedDragpointView(), view);
    }
    // Edit mode with one area on the left display; that display's main view.
    QLNMainDragPointView& editModeWithOneArea() {
        start();
        addArea(Area(left, {100, 100, 200, 200}, {0, 25, 960, 1055}));
        context().save(nullptr);
        center().editSnappingPoints();
        settle();
        return *controllerOf(left)->mainDragpointView();
    }
    // The stored area opened in the editor from edit mode; its display's
    // controller.
    std::shared_ptr<QLNDragPointWindowController> openInEditMode(const std::shared_ptr<QLNDragPoint>& area,
                                                                 sim::DisplayID display) {
        context().save(nullptr);
        center().editSnappingPoints();
        settle();
        const auto wc = controllerOf(display);
        openByClick(*wc, area);
        return wc;
    }

    sim::DisplayID left = 0;
    sim::DisplayID right = 0;
    sim::Pid editor = 0;
    sim::WindowNumber template_ = 0;
};

// ---- Adding ---------------------------------------------------------------------------

TEST_F(SnapAreaEditingTest, EveryDisplayOffersItsInvitationAndTheClickedOneDrawsTheArea) {
    start();
    beginAdd();
    for (const auto id : {left, right}) {
        SCOPED_TRACE(id);
        const auto wc = controllerOf(id);
        EXPECT_TRUE(wc->currentlyAdding());
        EXPECT_TRUE(windowShown(id));
        EXPECT_FALSE(wc->addView()->isHidden());
        EXPECT_TRUE(wc->mainDragpointView()->isHidden());
        // Centred in the display's window.
        expectFrame(wc->addView()->frame(), {610, 440, 700, 200});
    }
    ASSERT_TRUE(highlightShown());
    expectFrame(desk().globalFromScreen(center().highlightWC->window()->frame()), kTemplateFrame);

    clickInvitationOf(right);
    EXPECT_TRUE(center().continuedAdding);
    const auto drawing = controllerOf(right);
    EXPECT_TRUE(drawing->currentlyAdding());
    EXPECT_TRUE(drawing->addView()->isHidden());
    EXPECT_FALSE(drawing->mainDragpointView()->isHidden());
    ASSERT_FALSE(drawing->rubberBand()->isHidden());
    // 400 x 130, 150 points left of and 200 points above the middle.
    expectFrame(drawing->rubberBand()->getRubberRect(), {960 - 150, 540 + 200, 400, 130});
    ASSERT_TRUE(drawing->lastCreatedDragpointView());
    EXPECT_TRUE(drawing->lastCreatedDragpointView()->isCurrentlyBeingAdded());

    // The other display shows its own areas with the hint box.
    const auto other = controllerOf(left);
    EXPECT_TRUE(other->currentlyEditing());
    EXPECT_FALSE(other->currentlyAdding());
    EXPECT_TRUE(other->addView()->isHidden());
    EXPECT_FALSE(other->mainDragpointView()->isHidden());
    EXPECT_TRUE(other->mainDragpointView()->currentlyEditing());
    EXPECT_FALSE(other->lastCreatedDragpointView());
    EXPECT_TRUE(stored().empty()) << "nothing is stored while the area is drawn";
}

// The new rectangle is moved, then a click outside it stores the area: its
// rectangle as drawn, the template window's frame on the display that holds
// most of it as its target.
TEST_F(SnapAreaEditingTest, AClickOutsideTheNewRectangleStoresItAndLeavesEditMode) {
    start();
    beginAdd();
    clickInvitationOf(right);
    const auto wc = controllerOf(right);
    RubberBandView& band = *wc->rubberBand();
    const ns::Rect first = band.getRubberRect();
    drag(globalOf(band, {first.midX(), first.midY()}), globalOf(band, {first.midX() - 100, first.midY() - 300}));
    const ns::Rect drawn = band.getRubberRect();
    expectFrame(drawn, {first.minX() - 100, first.minY() - 300, 400, 130});

    click(globalOf(band, {100, 100}));
    const auto areas = stored();
    ASSERT_EQ(areas.size(), 1u);
    const auto& area = areas.front();
    expectFrame(frameOf(*area), drawn);
    EXPECT_EQ(area->sitsOnDisplay(), wc->coreDataDisplay());
    EXPECT_EQ(area->snapsToDisplay(), controllerOf(left)->coreDataDisplay());
    expectFrame(ns::rectFromString(area->previewFrame().value_or("")),
                controllerOf(left)->convertForScreen(kTemplateFrame));
    EXPECT_TRUE(saved());

    // Edit mode: the area in its place, no editor, no target marked.
    EXPECT_TRUE(wc->currentlyEditing());
    EXPECT_TRUE(band.isHidden());
    EXPECT_FALSE(wc->lastCreatedDragpointView());
    EXPECT_FALSE(highlightShown());
    const auto view = viewOf(*wc, area);
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->isHidden());
    EXPECT_EQ(view->superview(), wc->mainDragpointView().get());
}

// A bar button while the new area is drawn stores it first, with the
// rectangle as it is now, and keeps it open in the editor.
TEST_F(SnapAreaEditingTest, ABarButtonWhileDrawingStoresTheAreaAndKeepsItOpen) {
    start();
    beginAdd();
    clickInvitationOf(left);
    const auto wc = controllerOf(left);
    RubberBandView& band = *wc->rubberBand();
    band.setRubberBandFrame({300, 200, 500, 250});
    ASSERT_TRUE(band.buttonBar());
    ThinButtonBar& bar = *band.buttonBar();
    const auto appearance = std::find_if(bar.buttons().begin(), bar.buttons().end(),
                                         [](const auto& b) { return b->tag() == RubberBandView::AppearanceButton; });
    ASSERT_NE(appearance, bar.buttons().end());
    const ns::Rect button = (*appearance)->frame();
    click(globalOf(bar, {button.midX(), button.midY()}));

    const auto areas = stored();
    ASSERT_EQ(areas.size(), 1u);
    expectFrame(frameOf(*areas.front()), {300, 200, 500, 250});
    expectFrame(ns::rectFromString(areas.front()->previewFrame().value_or("")), wc->convertForScreen(kTemplateFrame));
    EXPECT_TRUE(saved());
    ASSERT_TRUE(wc->lastCreatedDragpointView());
    EXPECT_EQ(wc->lastCreatedDragpointView()->representedDragPoint(), areas.front());
    EXPECT_FALSE(wc->lastCreatedDragpointView()->isCurrentlyBeingAdded());
    EXPECT_FALSE(band.isHidden());
    EXPECT_TRUE(highlightShown());
    center().forceEndEditing();
}

// Clicking an area of another display while the new one is drawn: the new
// one is stored and put back, and the clicked one opens with its own target
// marked.
TEST_F(SnapAreaEditingTest, OpeningAnAreaElsewhereWhileDrawingStoresTheNewOne) {
    start();
    const auto b = addArea(Area(left, {100, 100, 300, 200}, {960, 25, 960, 1055}));
    context().save(nullptr);
    beginAdd();
    clickInvitationOf(right);
    openByClick(*controllerOf(left), b);
    ASSERT_EQ(stored().size(), 2u);
    EXPECT_FALSE(controllerOf(right)->lastCreatedDragpointView());
    EXPECT_TRUE(controllerOf(right)->rubberBand()->isHidden());
    EXPECT_FALSE(controllerOf(left)->rubberBand()->isHidden());
    ASSERT_TRUE(highlightShown());
    settle(1);
    expectFrame(desk().globalFromScreen(center().highlightWC->window()->frame()), {960, 25, 960, 1055});
    center().forceEndEditing();
}

// The editor shows the pictogram of an area that has one, and drops it
// when an area without one opens.
TEST_F(SnapAreaEditingTest, TheEditorShowsTheOpenedAreasPictogram) {
    start();
    const auto withPicto = addArea(Area(left, {100, 100, 300, 200}, {0, 25, 960, 1055}).action("2"));
    withPicto->setShowPictogram(true);
    withPicto->setPictogramSize(0.5);
    const auto plain = addArea(Area(left, {900, 500, 300, 200}, {960, 25, 960, 1055}));
    context().save(nullptr);
    center().editSnappingPoints();
    settle();
    const auto wc = controllerOf(left);
    RubberBandView& band = *wc->rubberBand();
    openByClick(*wc, withPicto);
    ASSERT_TRUE(band.pictoView());
    EXPECT_EQ(band.pictoView()->superview(), &band);
    const auto shown = band.pictoView();
    openByClick(*wc, plain);
    EXPECT_NE(shown->superview(), &band);
    center().forceEndEditing();
}

// With the colour panel last opened from the border well, the next area
// opened brings its border colour to the panel, which stays above the
// Snap Area windows.
TEST_F(SnapAreaEditingTest, TheColourPanelFollowsTheOpenedArea) {
    start();
    const auto a = addArea(Area(left, {100, 100, 300, 200}, {0, 25, 960, 1055}));
    a->setPreviewBorderColor("0.000000, 0.000000, 255.000000, 255.000000");
    context().save(nullptr);
    center().editSnappingPoints();
    settle();
    const auto wc = controllerOf(left);
    wc->setLastPressedColorButtonTag(2);
    openByClick(*wc, a);
    ns::ColorPanel& panel = ns::ColorPanel::sharedColorPanel();
    ASSERT_TRUE(viewOf(*wc, a)->borderColor());
    EXPECT_EQ(panel.color(), *viewOf(*wc, a)->borderColor());
    EXPECT_EQ(panel.level(), 0x7FFFFFEF);
    center().forceEndEditing();
}

// Ending the add before a display was chosen stores nothing, also when the
// kept window's editor still holds the rectangle of an earlier edit.
TEST_F(SnapAreaEditingTest, EndingBeforeADisplayWasChosenStoresNothing) {
    for (const bool memorySaver : {false, true}) {
        SCOPED_TRACE(memorySaver);
        ns::UserDefaults::standard().setBool_forKey(memorySaver, QLNDragPointWindowController::kMemorySaverKey);
        start();
        const auto earlier = addArea(Area(left, {100, 100, 300, 200}, {0, 25, 960, 1055}));
        context().save(nullptr);
        center().editSnappingPoints();
        settle();
        openByClick(*controllerOf(left), earlier);
        center().closeEditor();
        settle();

        beginAdd();
        ASSERT_TRUE(controllerOf(left)->rubberBand());
        EXPECT_EQ(controllerOf(left)->rubberBand()->getRubberRect().isEmpty(), !memorySaver);
        press("w", sim::kFlagCommand);
        EXPECT_FALSE(center().currentlyAdding());
        EXPECT_FALSE(windowShown(left));
        // Not even inserted, so that no later save stores it.
        ASSERT_EQ(stored().size(), 1u);
        EXPECT_EQ(stored().front(), earlier);
        context().deleteObject(earlier);
        context().save(nullptr);
        delegate->dragPointWC.reset();
    }
}

// ---- Editing ------------------------------------------------------------------------

// Opening A, moving it, then clicking B: A is stored with its new frame and
// B opens, its target highlighted.
TEST_F(SnapAreaEditingTest, OpeningAnotherAreaStoresTheOpenOneFirst) {
    start();
    const auto a = addArea(Area(left, {100, 100, 300, 200}, {0, 25, 960, 1055}));
    const auto b = addArea(Area(left, {900, 500, 300, 200}, {960, 25, 960, 1055}));
    context().save(nullptr);
    center().editSnappingPoints();
    settle();
    const auto wc = controllerOf(left);
    const ns::Rect before = frameOf(*a);
    openByClick(*wc, a);
    RubberBandView& band = *wc->rubberBand();
    drag(globalOf(band, {before.midX(), before.midY()}), globalOf(band, {before.midX() + 50, before.midY() + 40}));
    const ns::Rect moved = band.getRubberRect();
    expectFrame(moved, {before.minX() + 50, before.minY() + 40, 300, 200});
    expectFrame(frameOf(*a), before);

    openByClick(*wc, b);
    expectFrame(frameOf(*a), moved);
    expectFrame(band.getRubberRect(), frameOf(*b));
    EXPECT_TRUE(viewOf(*wc, b)->isHidden());
    EXPECT_FALSE(viewOf(*wc, a)->isHidden());
    ASSERT_TRUE(highlightShown());
    settle(1);
    expectFrame(desk().globalFromScreen(center().highlightWC->window()->frame()), {960, 25, 960, 1055});

    // Opened straight from the coordinator while B is open, B is put back
    // and stored even before the user has drawn anything (no add going on).
    center().continuedAdding = false;
    band.setRubberBandFrame({800, 400, 320, 220});
    center().showEditorForView(*viewOf(*wc, a));
    expectFrame(frameOf(*b), {800, 400, 320, 220});
    EXPECT_EQ(wc->lastCreatedDragpointView(), viewOf(*wc, a));
}

TEST_F(SnapAreaEditingTest, AnEditMadeBeforeTheDisplayGoesIsStored) {
    start();
    const auto a = addArea(Area(right, {2100, 100, 300, 200}, {1920, 25, 960, 1055}));
    const auto wc = openInEditMode(a, right);
    const ns::Rect before = frameOf(*a);
    RubberBandView& band = *wc->rubberBand();
    drag(globalOf(band, {before.midX(), before.midY()}), globalOf(band, {before.midX() + 50, before.midY() + 40}));
    const ns::Rect moved = band.getRubberRect();
    viewOf(*wc, a)->setDashedBorder(true);
    band.setDashedBorder(true);
    ASSERT_FALSE(a->dashedBorder().value_or(false));

    desk().removeDisplay(right);
    settle(0.1);
    EXPECT_TRUE(a->dashedBorder().value_or(false));
    expectFrame(frameOf(*a), moved);
    EXPECT_TRUE(saved());
    relaunch();
    const auto again = stored();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(again[0]->dashedBorder().value_or(false));
}

// The hint box is drawn 320 points wide but takes clicks over its first 300.
TEST_F(SnapAreaEditingTest, OnlyTheReactingPartOfTheHintBoxEndsEditing) {
    struct Case {
        const char* name;
        double dx;
        bool ends;
    };
    const Case cases[] = {
        {"in the reacting part", 150, true},
        {"drawn, but beyond 300 points", 210, false},
        {"left of the box", -150, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLNMainDragPointView& main = editModeWithOneArea();
        const ns::Rect b = main.bounds();
        ASSERT_TRUE(ns::pointInRect({b.midX() + 210, b.midY()}, QLNMainDragPointView::hintBoxFrame(b)));
        click(globalOf(main, {b.midX() + c.dx, b.midY()}));
        EXPECT_EQ(center().currentlyEditing(), !c.ends);
        EXPECT_EQ(windowShown(left), !c.ends);
        EXPECT_EQ(windowShown(right), !c.ends);
        center().forceEndEditing();
        settle();
        delegate->dragPointWC.reset();
    }
}

TEST_F(SnapAreaEditingTest, TheHintBoxShowsInEditModeWithTheTextOfTheMode) {
    start();
    addArea(Area(left, {100, 100, 200, 200}, {0, 25, 960, 1055}));
    context().save(nullptr);
    const auto texts = [&] {
        QLNMainDragPointView& main = *controllerOf(left)->mainDragpointView();
        test::RecordingContext ctx(main.bounds().size);
        main.drawRect(main.bounds(), ctx);
        std::string all;
        for (const auto& t : ctx.texts()) all += t + "|";
        return all;
    };
    center().editSnappingPoints();
    settle();
    EXPECT_NE(texts().find("exit"), std::string::npos);
    center().forceEndEditing();
    settle();

    center().selectSnapArea([](const std::shared_ptr<QLNDragPoint>&) {});
    settle();
    EXPECT_NE(texts().find("Select a Snap Area"), std::string::npos);
    controllerOf(left)->mainDragpointView()->setCurrentlyEditing(false);
    EXPECT_EQ(texts(), "") << "no box outside edit mode";
    center().forceEndEditing();
}

// The box stands left of the middle; its white text must be on it, whatever
// part of the view is redrawn.
TEST_F(SnapAreaEditingTest, TheHintTextIsCentredInItsBox) {
    QLNMainDragPointView& main = editModeWithOneArea();
    const ns::Rect b = main.bounds();
    for (const ns::Rect dirty : {b, ns::Rect{0, 0, b.size.width / 3, b.size.height}}) {
        test::RecordingContext ctx(b.size);
        main.drawRect(dirty, ctx);
        const auto fills = ctx.operations(test::DrawOperation::Kind::GradientFill);
        ASSERT_EQ(fills.size(), 1u);
        const ns::Rect box = fills[0].deviceBounds();
        ns::Rect text;
        for (const auto& op : ctx.operations(test::DrawOperation::Kind::Text))
            text = text.size.width == 0 ? op.deviceBounds() : ns::unionRect(text, op.deviceBounds());
        ASSERT_GT(text.size.width, 0);
        EXPECT_TRUE(ns::containsRect(box, text)) << ns::stringFromRect(text) << " in " << ns::stringFromRect(box);
        EXPECT_NEAR(text.midX(), box.midX(), 1);
        EXPECT_NEAR(text.midY(), box.midY(), 10);
    }
    center().forceEndEditing();
}

// In select mode a click on an area only ends the mode, on every display;
// no editor opens.
TEST_F(SnapAreaEditingTest, AClickInSelectModeEndsItWithoutOpeningTheArea) {
    start();
    const auto a = addArea(Area(left, {100, 100, 300, 200}, {0, 25, 960, 1055}));
    context().save(nullptr);
    center().selectSnapArea([](const std::shared_ptr<QLNDragPoint>&) {});
    settle();
    const auto wc = controllerOf(left);
    const auto view = viewOf(*wc, a);
    ASSERT_TRUE(view);
    click(globalOf(*view, {view->bounds().midX(), view->bounds().midY()}));
    EXPECT_FALSE(center().currentlySelecting());
    EXPECT_FALSE(center().currentlyEditing());
    EXPECT_FALSE(wc->lastCreatedDragpointView());
    EXPECT_FALSE(highlightShown());
    EXPECT_FALSE(windowShown(left));
    EXPECT_FALSE(windowShown(right));
}

// Once an area is open, the keys reach the editor through the main view:
// an arrow nudges the area, another key ends editing on every display.
TEST_F(SnapAreaEditingTest, KeysGoToTheEditorOnceAnAreaIsOpen) {
    start();
    const auto a = addArea(Area(left, {100, 100, 300, 200}, {0, 25, 960, 1055}));
    const auto wc = openInEditMode(a, left);
    const ns::Rect open = wc->rubberBand()->getRubberRect();
    press("down");
    expectFrame(wc->rubberBand()->getRubberRect(), {open.minX(), open.minY() - 1, 300, 200});
    press("a");
    EXPECT_FALSE(center().currentlyEditing());
    EXPECT_FALSE(windowShown(left));
    EXPECT_FALSE(windowShown(right));
    expectFrame(frameOf(*a), {open.minX(), open.minY() - 1, 300, 200});
}

// ---- Deleting -------------------------------------------------------------------------

TEST_F(SnapAreaEditingTest, DeletingKeepsEditModeUnlessTheLastAreaWent) {
    struct Case {
        const char* name;
        int areas;
    };
    for (const Case& c : {Case{"one of three", 3}, Case{"the only one", 1}}) {
        SCOPED_TRACE(c.name);
        start();
        std::vector<std::shared_ptr<QLNDragPoint>> areas;
        for (int i = 0; i < c.areas; ++i)
            areas.push_back(addArea(Area(left, {100.0 + 400 * i, 100, 300, 200}, {0, 25, 960, 1055})));
        context().save(nullptr);
        center().editSnappingPoints();
        settle();
        const auto wc = controllerOf(left);
        openByClick(*wc, areas.front());
        const auto view = wc->lastCreatedDragpointView();
        wc->deleteCurrentSnapArea();
        settle();

        EXPECT_EQ(stored().size(), static_cast<std::size_t>(c.areas - 1));
        EXPECT_TRUE(saved()) << "saved at once";
        EXPECT_FALSE(view->superview());
        EXPECT_FALSE(view->trackingArea());
        const bool last = c.areas == 1;
        EXPECT_EQ(center().currentlyEditing(), !last);
        EXPECT_EQ(windowShown(left), !last);
        EXPECT_EQ(windowShown(right), !last);
        EXPECT_FALSE(highlightShown());
        if (!last) {
            EXPECT_FALSE(wc->lastCreatedDragpointView());
            EXPECT_TRUE(wc->rubberBand()->isHidden());
            EXPECT_EQ(std::count(wc->dragPointViews().begin(), wc->dragPointViews().end(), view), 0);
        }
        center().forceEndEditing();
        settle();
        for (const auto& a : stored()) context().deleteObject(a);
        context().save(nullptr);
        delegate->dragPointWC.reset();
    }
}

// The deleted area's shortcut leaves the shortcut store and the hot-key
// centre; a window action's shortcut on the same keys keeps working, and
// so does another area's shortcut.
TEST_F(SnapAreaEditingTest, DeletingAnAreaTakesItsShortcutAlong) {
    start();
    const auto doomed = addArea(Area(left, {100, 100, 300, 200}, {0, 25, 960, 1055}));
    const auto kept = addArea(Area(left, {500, 100, 300, 200}, {960, 25, 960, 1055}));
    context().save(nullptr);
    QLNHotKeyRegistrator registrator(
        [this](const std::string& uri) { return delegate->lookUpSnapAreaShortcut(uri); });
    constexpr std::int64_t kKeyJ = 38;
    constexpr std::int64_t kKeyK = 40;
    const auto cmdOpt = static_cast<std::int64_t>(ns::kEventModifierFlagCommand | ns::kEventModifierFlagOption);
    // The action holds the keys first: the area's own registration is refused.
    registrator.registerNewHotKeyForAction_keyCodes_modifierKeys(2, kKeyK, cmdOpt);
    registrator.registerNewHotKeyForManagedObjectID_keyCodes_modifierKeys(doomed->objectID(), kKeyJ, 0);
    registrator.registerNewHotKeyForManagedObjectID_keyCodes_modifierKeys(kept->objectID(), kKeyK, cmdOpt);
    const auto registered = [] {
        std::vector<std::string> out;
        for (const auto& h : PTHotKeyCenter::sharedCenter().allHotKeys()) {
            const auto& id = h->keyCombo().managedObjectID();
            out.push_back(id ? id->URIRepresentation() : std::to_string(h->keyCombo().actionID()));
        }
        return out;
    };
    ASSERT_EQ(registered(), (std::vector<std::string>{"2", doomed->objectID().URIRepresentation()}));
    const auto doomedKey = doomed->objectID().URIRepresentation();
    const auto keptKey = kept->objectID().URIRepresentation();

    center().editSnappingPoints();
    settle();
    openByClick(*controllerOf(left), doomed);
    controllerOf(left)->deleteCurrentSnapArea();
    EXPECT_EQ(registered(), (std::vector<std::string>{"2"}));
    const auto store = ns::UserDefaults::standard().dictionaryForKey(QLNHotKeyRegistrator::kStoreKey).value();
    EXPECT_EQ(store.count(doomedKey), 0u);
    EXPECT_EQ(store.count(keptKey), 1u);
    EXPECT_EQ(store.count("2"), 1u);

    // Deleting the area whose registration was refused leaves the action's.
    openByClick(*controllerOf(left), kept);
    controllerOf(left)->deleteCurrentSnapArea();
    settle();
    EXPECT_EQ(registered(), (std::vector<std::string>{"2"}));
    EXPECT_EQ(ns::UserDefaults::standard().dictionaryForKey(QLNHotKeyRegistrator::kStoreKey)->count(keptKey), 0u);
}

// The delete panel's button while the new area is still being drawn: it is
// stored first, then deleted.
TEST_F(SnapAreaEditingTest, DeletingTheAreaBeingDrawnLeavesNothing) {
    start();
    const auto other = addArea(Area(left, {100, 100, 300, 200}, {0, 25, 960, 1055}));
    context().save(nullptr);
    beginAdd();
    clickInvitationOf(left);
    controllerOf(left)->deleteCurrentSnapArea();
    settle();
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored().front(), other);
    EXPECT_TRUE(saved());
    EXPECT_TRUE(center().currentlyEditing() || center().currentlyAdding());
    center().forceEndEditing();
}

} // namespace
