// The editor's panels in their callouts, from the display controller's
// side: opening and closing them as a person clicks, the colour panel's
// link to the wells, the pictogram inside the editor, the area's shortcut.

#include "tests/snapareas/EditorPanelsFixture.h"

#include "platform/appkit/Button.h"
#include "platform/appkit/ColorPanel.h"
#include "platform/appkit/FontPanel.h"
#include "platform/appkit/OpenPanel.h"
#include "platform/appkit/WindowLevel.h"
#include "shell/input/QLNHotKeyRegistrator.h"
#include "shell/input/ShortcutModifierFlags.h"
#include "snapareas/HighlightWindowController.h"
#include "snapareas/QLNMainDragPointView.h"
#include "snapareas/QLNPreviewPictoView.h"
#include "snapareas/panels/PanelSetLevel.h"
#include "snapareas/panels/QLNColorButton.h"

#include <gtest/gtest.h>

namespace {

using Tag = RubberBandView::ButtonTag;

// Drives the editor with simulated mouse and keys, or by direct calls to the display controller,
// and checks the callout, the panel in it and the shared colour panel. A typical test opens an
// area in the editor, clicks a button of the bar and reads the result back from the controller,
// the edited view or the store. A click monitor lives as long as the panel: on a press elsewhere
// it closes the callout and the colour panel, yet the press still acts on what it hit. Waiting
// with settle lets pending work run before a closed window is judged.
class EditorCalloutsTest : public test::EditorPanelsFixture {
protected:
    // The level override is installed again for each test, so it has to bear repeated calls; the
    // panel levels checked further down depend on it.
    void SetUp() override {
        EditorPanelsFixture::SetUp();
        PanelSetLevel::install();
    }
    ns::ColorPanel& colorPanel() { return ns::ColorPanel::sharedColorPanel(); }
    std::shared_ptr<QLNDragPointView> edited() { return wc->lastCreatedDragpointView(); }
    // A control of the open panel by its title (check boxes, buttons).
    ns::Button& panelButton(std::string_view title) {
        // The first button with exactly this title wins, in the order in which allViews lists
        // them. A miss throws, because a function that returns a reference can neither return null
        // nor use the ASSERT macros.
        for (ns::View* v : allViews(*panel()->view()))
            if (auto* b = dynamic_cast<ns::Button*>(v); b && b->title() == title) return *b;
        throw std::runtime_error("no button " + std::string(title));
    }
    // Lists the root first, then each child followed by its own descendants. The pointers do not
    // own the views and are good only while the tree stays as it is.
    static std::vector<ns::View*> allViews(ns::View& root) {
        std::vector<ns::View*> out{&root};
        for (const auto& s : root.subviews())
            for (ns::View* v : allViews(*s)) out.push_back(v);
        return out;
    }
};

TEST_F(EditorCalloutsTest, EachBarButtonOpensItsPanelInACalloutOverTheSnapAreaWindow) {
    const auto a = area();
    openInEditor(a);
    ASSERT_TRUE(edited());
    const struct {
        Tag tag;
        const char* nib;
        const char* title;
    } cases[] = {{Tag::SettingsButton, QLNDragPointViewController::kSettingsNib, ""},
                 {Tag::AppearanceButton, QLNDragPointViewController::kAppearanceNib, ""},
                 {Tag::LabelButton, QLNDragPointViewController::kLabelNib, "Label"},
                 {Tag::DeleteButton, QLNDragPointViewController::kDeleteNib, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nib);
        // The previous panel is still open at this click, so the loop also covers swapping one
        // panel for another.
        clickBarButton(c.tag);
        ASSERT_TRUE(callout());
        ASSERT_TRUE(panel());
        EXPECT_EQ(panel()->nibName(), c.nib);
        EXPECT_EQ(panel()->associatedWindowController(), wc.get());
        EXPECT_EQ(panel()->editedView(), edited());
        EXPECT_EQ(callout()->title(), c.title);
        EXPECT_TRUE(callout()->isVisible());
        EXPECT_EQ(callout()->parentWindow(), wc->window().get());
        // Light: a white body, a dark border.
        EXPECT_EQ(callout()->backgroundColor(), ns::ColorObject::calibratedWhite(1, 0.94));
        EXPECT_EQ(callout()->borderColor(), ns::ColorObject::calibratedWhite(0, 0.84));
        EXPECT_EQ(callout()->borderWidth(), 1);
    }
    // No colour well was clicked in the loop. The fill and border wells report 1 and 2, so 3 is
    // neither of them.
    EXPECT_EQ(wc->lastPressedColorButtonTag(), 3);
}

TEST_F(EditorCalloutsTest, AClickInThePanelOrTheColourPanelKeepsItAndAClickElsewhereClosesItAndStillActs) {
    const auto a = area();
    const auto b = area({700, 300, 300, 200});
    openInEditor(a);
    clickBarButton(Tag::SettingsButton);
    ASSERT_TRUE(callout());
    // A weak pointer lets the test look at the old callout later without keeping it alive. Either
    // a destroyed or a hidden window then counts as closed.
    const auto shown = callout()->weak_from_this();

    clickCentre(*panel()->view());
    EXPECT_TRUE(callout());
    colorPanel().makeKeyAndOrderFront(nullptr);
    clickCentre(*colorPanel().contentView());
    EXPECT_TRUE(callout());

    // A click on the other area: the panel and the colour panel go, and the
    // click opens that area in the editor.
    std::shared_ptr<QLNDragPointView> other;
    for (const auto& v : wc->dragPointViews())
        if (v->representedDragPoint() == b) other = v;
    clickCentre(*other);
    EXPECT_FALSE(callout());
    EXPECT_FALSE(panel());
    EXPECT_FALSE(colorPanel().isVisible());
    EXPECT_EQ(edited(), other);
    // The controller lets go of the callout at once, while the window itself may take a moment to
    // disappear, hence the wait.
    settle(0.1);
    EXPECT_TRUE(shown.expired() || !shown.lock()->isVisible());

    // The monitor went with the panel: another click closes nothing new.
    clickBarButton(Tag::SettingsButton);
    ASSERT_TRUE(callout());
    wc->forceEndEditing();
    EXPECT_FALSE(callout());
    EXPECT_FALSE(panel());
}

TEST_F(EditorCalloutsTest, InTheDarkAppearanceTheCalloutIsBlack) {
    // The appearance is switched before the callout opens. Only the body differs from the light
    // one: white 1 becomes 0 at the same opacity of 0.94, while the border keeps its value.
    desk().setAppearanceName("NSAppearanceNameDarkAqua");
    openInEditor(area());
    clickBarButton(Tag::DeleteButton);
    ASSERT_TRUE(callout());
    EXPECT_EQ(callout()->backgroundColor(), ns::ColorObject::calibratedWhite(0, 0.94));
    EXPECT_EQ(callout()->borderColor(), ns::ColorObject::calibratedWhite(0, 0.84));
}

TEST_F(EditorCalloutsTest, AHiddenSnapAreaWindowTakesItsPanelAndTheClickMonitorWithIt) {
    openInEditor(area());
    clickBarButton(Tag::SettingsButton);
    ASSERT_TRUE(callout());
    const auto shown = callout()->weak_from_this();
    wc->hideWindow();
    EXPECT_FALSE(callout());
    settle(0.1);
    EXPECT_TRUE(shown.expired() || !shown.lock()->isVisible());
    // Clicks of the program afterwards leave the colour panel alone.
    auto other = std::make_shared<ns::Window>(ns::Rect{900, 100, 300, 200}, ns::kWindowStyleMaskTitled);
    other->makeKeyAndOrderFront();
    // The colour panel is shown after the callout has gone, so a monitor left behind could be what
    // hides it. The click goes to the centre of the new window: 900 + 150 = 1050 and 100 + 100 =
    // 200.
    colorPanel().orderFront(nullptr);
    clickAt(desk().globalFromScreen({1050, 200}));
    EXPECT_TRUE(colorPanel().isVisible());
    other->close();
}

TEST_F(EditorCalloutsTest, AToggleWhileACalloutIsOpenKeepsTheCalloutWithTheControllerItShows) {
    const auto a = area();
    openInEditor(a);
    clickBarButton(Tag::SettingsButton);
    ASSERT_TRUE(callout());
    QLNAttachedWindow* shown = callout();
    // The toggle changes the controller that panel() returns but leaves the open callout alone,
    // which still shows the settings. From here on the two differ, and the panel on screen is
    // reached through the callout's delegate.
    wc->toggleAppearanceEditor();
    EXPECT_EQ(callout(), shown);
    EXPECT_EQ(panel()->nibName(), QLNDragPointViewController::kAppearanceNib);
    // The settings panel still works: its controller is kept with it.
    auto* settings = dynamic_cast<QLNDragPointViewController*>(callout()->delegate());
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->nibName(), QLNDragPointViewController::kSettingsNib);
    clickCentre(*settings->widthField());
    // Command-A selects what the field holds, so that 300 replaces the old width instead of being
    // added to it. Command is released before typing, or the digits would arrive as shortcuts.
    desk().holdModifiers(sim::kFlagCommand);
    pressKey("a");
    desk().releaseModifiers(sim::kFlagCommand);
    type("300");
    EXPECT_EQ(storedTarget(*a).size.width, 300);
    // No value is compared after this pick; it just has to go through while the callout and
    // panel() belong to different controllers.
    colorPanel().makeKeyAndOrderFront(nullptr);
    colorPanel().userPickedColor(ns::ColorObject::calibratedRGB(0, 1, 0, 1));
}

TEST_F(EditorCalloutsTest, AControllerThatGoesTakesItsClickMonitorWithIt) {
    openInEditor(area());
    clickBarButton(Tag::SettingsButton);
    ASSERT_TRUE(callout());
    // The display arrangement changes: the controllers are made anew.
    wc.reset();
    // The fixture and the center both refer to the controller, so both references must go before
    // it can be destroyed and take its monitor along.
    center().dragPointWCs.clear();
    settle(0.1);
    auto other = std::make_shared<ns::Window>(ns::Rect{900, 100, 300, 200}, ns::kWindowStyleMaskTitled);
    other->makeKeyAndOrderFront();
    colorPanel().orderFront(nullptr);
    clickAt(desk().globalFromScreen({1050, 200}));
    EXPECT_TRUE(colorPanel().isVisible());
    other->close();
}

TEST_F(EditorCalloutsTest, APressClosesThePanelInTheSnapAreaWindowAndWindowsApartFromItOnly) {
    openInEditor(area());
    const auto onDisplay = std::make_shared<ns::Window>(ns::Rect{900, 100, 300, 200}, ns::kWindowStyleMaskTitled);
    const auto elsewhere = std::make_shared<ns::Window>(ns::Rect{3000, 100, 300, 200}, ns::kWindowStyleMaskTitled);
    ns::ColorPanel::sharedColorPanel();
    ns::FontPanel::sharedFontPanel();
    // Each row puts the question for a press in one window. The window at x 900 overlaps the Snap
    // Area window and keeps the panel open; the one at x 3000 lies apart from it and closes the
    // panel. A press that belongs to no window closes it too.
    const struct {
        const char* name;
        std::shared_ptr<ns::Window> window;
        bool closes;
    } cases[] = {{"colour panel", ns::ColorPanel::sharedColorPanel().weak_from_this().lock(), false},
                 {"font panel", ns::FontPanel::sharedFontPanel().weak_from_this().lock(), false},
                 {"Snap Area window", wc->window(), true},
                 {"a window over the display", onDisplay, false},
                 {"a window apart from it", elsewhere, true},
                 {"no window", nullptr, true}};
    for (const auto& c : cases) {
        // The events are made by hand and passed straight to the controller's decision, so the
        // rows do not depend on real clicks or on one another.
        ns::Event press(ns::EventType::LeftMouseDown, {10, 10});
        press.setWindow(c.window);
        EXPECT_EQ(wc->shouldAttachedWindowBeClosedAfterEvent(press), c.closes) << c.name;
    }
}

TEST_F(EditorCalloutsTest, APressThatClosesThePanelStillActsOnTheEditorAndTheHintBox) {
    openInEditor(area());
    // On the editor's rectangle: the panel goes, the drag moves the rectangle.
    clickBarButton(Tag::SettingsButton);
    ASSERT_TRUE(callout());
    // Press and release are sent apart to look in between: the callout must already be gone on the
    // press, and that same press must have started the drag, so moving by 40 points shifts the
    // rectangle by 40.
    const ns::Rect before = editorRect();
    const ns::Point from = globalPoint(*wc->rubberBand(), {before.midX(), before.midY()});
    desk().moveMouse(from);
    desk().mouseDown();
    settle();
    EXPECT_FALSE(callout());
    desk().moveMouse({from.x + 40, from.y});
    desk().mouseUp();
    settle();
    EXPECT_EQ(editorRect().origin.x, before.origin.x + 40);

    // On the hint box: the panel goes, and edit mode ends.
    clickBarButton(Tag::LabelButton);
    ASSERT_TRUE(callout());
    // The view class computes the box from the view's bounds, so the click follows the layout
    // instead of relying on fixed numbers.
    const ns::Rect hint = QLNMainDragPointView::hintBoxFrame(wc->mainDragpointView()->bounds());
    clickAt(globalPoint(*wc->mainDragpointView(), {hint.midX(), hint.midY()}));
    EXPECT_FALSE(callout());
    EXPECT_FALSE(center().currentlyEditing());
}

TEST_F(EditorCalloutsTest, ABarButtonClosesTheOpenPanelOnThePressAndOpensItsOwnOnTheRelease) {
    openInEditor(area());
    clickBarButton(Tag::SettingsButton);
    ASSERT_TRUE(callout());
    // A whole click would hide the moment in between, when no callout is open: the press has
    // closed the settings panel, and the button acts on the release.
    desk().moveMouse(barButtonPoint(Tag::AppearanceButton));
    desk().mouseDown();
    settle();
    EXPECT_FALSE(callout());
    desk().mouseUp();
    settle();
    ASSERT_TRUE(callout());
    EXPECT_EQ(panel()->nibName(), QLNDragPointViewController::kAppearanceNib);
}

TEST_F(EditorCalloutsTest, ThePictogramMakesTheAppearanceCallout80PointsTallerAndStaysInsideTheRectangle) {
    const auto a = area();
    a->setPictogramDistanceFromLeft(0.9f);
    a->setPictogramDistanceFromBottom(0.9f);
    a->setPictogramSize(0.5f);
    openInEditor(a);
    clickBarButton(Tag::AppearanceButton);
    ASSERT_TRUE(callout());
    // The pictogram is still off, so this is the height to which 80 points are added and to which
    // the callout must return.
    const double plain = callout()->viewFrame().size.height;

    clickCentre(panelButton("Show pictogram"));
    EXPECT_TRUE(edited()->showPictogram());
    EXPECT_EQ(callout()->viewFrame().size.height, plain + 80);
    const auto picto = wc->rubberBand()->pictoView();
    ASSERT_TRUE(picto);
    EXPECT_EQ(picto->superview(), wc->rubberBand().get());
    // Starting at 0.9 of the width and height, a pictogram larger than the last tenth would stick
    // out. It is pushed back until its far sides meet those of the rectangle.
    const ns::Rect r = editorRect();
    EXPECT_DOUBLE_EQ(picto->frame().maxX(), r.maxX());
    EXPECT_DOUBLE_EQ(picto->frame().maxY(), r.maxY());

    // Resizing the rectangle lays the pictogram out again.
    wc->rubberBand()->setRubberBandFrame({200, 200, 600, 300});
    // The pictogram is fetched again rather than through picto, as a new layout may bring a new
    // view. The far sides are now 200 + 600 = 800 and 200 + 300 = 500.
    ASSERT_TRUE(wc->rubberBand()->pictoView());
    EXPECT_DOUBLE_EQ(wc->rubberBand()->pictoView()->frame().maxX(), 800);
    EXPECT_DOUBLE_EQ(wc->rubberBand()->pictoView()->frame().maxY(), 500);

    clickCentre(panelButton("Show pictogram"));
    EXPECT_EQ(callout()->viewFrame().size.height, plain);
    EXPECT_FALSE(wc->rubberBand()->pictoView() && wc->rubberBand()->pictoView()->superview());

    // An area that shows its pictogram opens the panel taller at once.
    edited()->setShowPictogram(true);
    // The flag was set on the view directly, not through the check box, so the taller callout
    // after reopening shows that the height is also worked out on opening.
    wc->closeAttachedWindow();
    clickBarButton(Tag::AppearanceButton);
    ASSERT_TRUE(callout());
    EXPECT_EQ(callout()->viewFrame().size.height, plain + 80);
}

TEST_F(EditorCalloutsTest, AColourPickedForAWellGoesToTheAreaAndTheEditorButNotWhileTheLabelPanelIsOpen) {
    openInEditor(area());
    clickBarButton(Tag::AppearanceButton);
    ASSERT_TRUE(panel());
    // The click decides where later picks go: the colour panel delivers just a colour, and the
    // controller's tag, 1 for the fill and 2 for the border, picks the target.
    clickCentre(*panel()->backgroundWell());
    EXPECT_EQ(wc->lastPressedColorButtonTag(), 1);
    ASSERT_TRUE(colorPanel().isVisible());
    EXPECT_EQ(colorPanel().level(), ns::kShieldingWindowLevel);
    EXPECT_TRUE(colorPanel().showsAlpha());
    EXPECT_EQ(colorPanel().mode(), ns::ColorPanelMode::RGB);

    const auto red = ns::ColorObject::calibratedRGB(1, 0, 0, 1);
    colorPanel().userPickedColor(red);
    EXPECT_EQ(edited()->backgroundColor(), red);
    EXPECT_EQ(wc->rubberBand()->backgroundColor(), red);
    EXPECT_EQ(panel()->backgroundWell()->innerBackgroundColor(), red);

    clickCentre(*panel()->borderWell());
    EXPECT_EQ(wc->lastPressedColorButtonTag(), 2);
    const auto blue = ns::ColorObject::calibratedRGB(0, 0, 1, 1);
    colorPanel().userPickedColor(blue);
    EXPECT_EQ(edited()->borderColor(), blue);
    EXPECT_EQ(wc->rubberBand()->borderColor(), blue);
    EXPECT_EQ(edited()->backgroundColor(), red);

    // The label panel takes colours for its text only.
    clickBarButton(Tag::LabelButton);
    ASSERT_TRUE(callout());
    clickCentre(panelButton("Colors"));
    ASSERT_TRUE(colorPanel().isVisible());
    colorPanel().userPickedColor(ns::ColorObject::calibratedRGB(0, 1, 0, 1));
    // The border's well was the last one clicked, so without the exception for the label panel the
    // green could end up in the border.
    EXPECT_EQ(edited()->backgroundColor(), red);
    EXPECT_EQ(edited()->borderColor(), blue);
    EXPECT_EQ(wc->rubberBand()->borderColor(), blue);
}

TEST_F(EditorCalloutsTest, TheColourPanelOpensLeftOfTheAreaOrRightOfItAtTheDisplaysLeftEdge) {
    // The gap is 5 points either way. For the area at x 600 the panel's right side is at 595; at x
    // 0 there is no room on the left, so it starts at 0 + 400 + 5 = 405.
    const struct {
        ns::Rect area;
        bool atLeftEdge;
    } cases[] = {{{600, 300, 400, 200}, false}, {{0, 300, 400, 200}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area.origin.x);
        openInEditor(area(c.area));
        clickBarButton(Tag::AppearanceButton);
        ASSERT_TRUE(panel());
        clickCentre(*panel()->backgroundWell());
        const ns::Rect r = editorRect();
        const ns::Rect f = colorPanel().frame();
        EXPECT_EQ(f.origin.x, c.atLeftEdge ? r.maxX() + 5 : r.origin.x - f.size.width - 5);
        EXPECT_EQ(f.origin.y, r.origin.y);
        // The panel's colour is the area's fill.
        EXPECT_EQ(colorPanel().color(), *edited()->backgroundColor());
        wc->forceEndEditing();
    }
}

// The callouts open from the bar; none may cover the rectangle or the bar,
// so the bar's other buttons stay in reach to swap panels. Near the bottom
// of the display the bar stands above the rectangle and the callout above
// both.
TEST_F(EditorCalloutsTest, ACalloutCoversNeitherTheRectangleNorTheBar) {
    const struct {
        const char* name;
        ns::Rect area;
    } cases[] = {{"in the middle", {500, 200, 400, 200}}, {"near the bottom", {500, 690, 400, 180}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openInEditor(area(c.area));
        const ns::Window& w = *wc->window();
        const auto& bar = wc->rubberBand()->buttonBar();
        // The frames are compared in screen coordinates. The rectangle is already in those of the
        // window, while the bar's bounds must first be converted to them, which is what the null
        // view asks for.
        const ns::Rect rect = w.convertRectToScreen(editorRect());
        const ns::Rect barFrame = w.convertRectToScreen(bar->convertRect_toView(bar->bounds(), nullptr));
        for (const Tag tag : {Tag::SettingsButton, Tag::AppearanceButton, Tag::LabelButton, Tag::DeleteButton}) {
            SCOPED_TRACE(static_cast<int>(tag));
            clickBarButton(tag);
            ASSERT_TRUE(callout());
            const ns::Rect body = callout()->frame();
            EXPECT_TRUE(ns::intersection(body, rect).isEmpty()) << ns::stringFromRect(body);
            EXPECT_TRUE(ns::intersection(body, barFrame).isEmpty()) << ns::stringFromRect(body);
            EXPECT_TRUE(ns::containsRect(w.screen()->frame(), body));
            // The arrow still points at the column of the button pressed.
            EXPECT_NEAR(callout()->attachedPoint().x, w.convertPointToScreen(barButtonPointInWindow(tag)).x, 1);
        }
        wc->forceEndEditing();
        settle();
    }
}

// Every display's controller hears a bar click; only the bar's own display
// opens a callout.
TEST_F(EditorCalloutsTest, ABarClickOpensACalloutOnTheBarsDisplayOnly) {
    const auto second = addDisplay({1440, 0, 1440, 900});
    settle();
    openInEditor(area());
    const auto other = controllerOf(second);
    // The second controller must be in edit mode too; otherwise its missing callout would say
    // nothing about how it treats the click.
    ASSERT_TRUE(other && other->currentlyEditing());
    clickBarButton(Tag::SettingsButton);
    EXPECT_TRUE(callout());
    EXPECT_FALSE(other->attachedWindow());
    EXPECT_FALSE(other->currentDragPointVC());
}

// The colour panel is a titled window: wholly on the display below the menu
// bar, and beside the area it recolours, also for an area at the top.
TEST_F(EditorCalloutsTest, TheColourPanelStaysBelowTheMenuBarBesideAnAreaAtTheTop) {
    // The area is just 120 points high and close to the menu bar, so a taller colour panel lined
    // up with its lower edge would reach into the bar.
    openInEditor(area({600, 25, 400, 120}));
    clickBarButton(Tag::AppearanceButton);
    ASSERT_TRUE(panel());
    clickCentre(*panel()->backgroundWell());
    const ns::Rect f = colorPanel().frame();
    const ns::Rect visible = wc->window()->screen()->visibleFrame();
    EXPECT_LE(f.maxY(), visible.maxY());
    EXPECT_GE(f.minY(), visible.minY());
    EXPECT_TRUE(ns::intersection(f, wc->window()->convertRectToScreen(editorRect())).isEmpty());
    // The simulated desk counts y downwards from the top, unlike the AppKit frames above, so minY
    // is the panel's upper edge here.
    EXPECT_EQ(desk().window(static_cast<sim::WindowNumber>(colorPanel().windowNumber()))->frame.minY(), 25);
}

TEST_F(EditorCalloutsTest, AShortcutRecordedInTheSettingsPanelIsRegisteredForTheAreaAndShownAgain) {
    delegate->hotkeyRegistrator = std::make_shared<QLNHotKeyRegistrator>();
    const auto a = area();
    openInEditor(a);
    clickBarButton(Tag::SettingsButton);
    ASSERT_TRUE(panel() && panel()->dragPointRecorderControl());
    ShortcutRecorderControl& recorder = *panel()->dragPointRecorderControl();
    EXPECT_TRUE(recorder.allowsKeyOnly());
    EXPECT_FALSE(recorder.escapeKeysRecord());
    EXPECT_EQ(recorder.allowedFlags(), 0x9E0000u);
    EXPECT_TRUE(recorder.keyCombo().isEmpty());

    clickCentre(recorder);
    desk().holdModifiers(sim::kFlagControl | sim::kFlagOption);
    pressKey("k");
    desk().releaseModifiers(sim::kFlagControl | sim::kFlagOption);
    // With nothing stored, an empty dictionary takes its place, so the lookup ends in a failed
    // assertion. Entries are keyed by the URI of the area's object ID.
    const ns::Dictionary store =
        ns::UserDefaults::standard().dictionaryForKey(QLNHotKeyRegistrator::kStoreKey).value_or(ns::Dictionary{});
    const auto entry = store.find(a->objectID().URIRepresentation());
    ASSERT_NE(entry, store.end());
    const ns::Dictionary& fields = *entry->second.asDictionary();
    // The store holds the modifiers as Carbon bits while the recorder works with Cocoa flags. The
    // expected value is converted likewise, and the reopened panel has to show the Cocoa flags
    // again.
    EXPECT_EQ(fields.at("keyCode").integerValue(), *sim::keyCodeForName("k"));
    EXPECT_EQ(static_cast<std::uint64_t>(fields.at("modifiers").integerValue()),
              shortcut_flags::carbonFromCocoa(ShortcutRecorderControl::kControlFlag | ShortcutRecorderControl::kOptionFlag));

    // The panel is closed and opened again, so the recorder must get its combination from what was
    // registered. The earlier reference belongs to the closed panel and is not used after this.
    wc->closeAttachedWindow();
    clickBarButton(Tag::SettingsButton);
    const KeyCombo shown = panel()->dragPointRecorderControl()->keyCombo();
    EXPECT_EQ(shown.code, *sim::keyCodeForName("k"));
    EXPECT_EQ(shown.flags, ShortcutRecorderControl::kControlFlag | ShortcutRecorderControl::kOptionFlag);
    delegate->hotkeyRegistrator.reset();
}

TEST_F(EditorCalloutsTest, AnAlertStepsTheSnapAreaWindowAndTheTargetHighlightDownAndBack) {
    openInEditor(area());
    ASSERT_TRUE(center().highlightWC);
    // Both windows step down to 0 for the alert, and each has to return to its own level, 1500 and
    // 25, so one shared remembered value would not do.
    wc->willShowAlert();
    EXPECT_EQ(wc->window()->level(), 0);
    EXPECT_EQ(center().highlightWC->window()->level(), 0);
    wc->didShowAlert();
    EXPECT_EQ(wc->window()->level(), 1500);
    EXPECT_EQ(center().highlightWC->window()->level(), 25);
}

TEST_F(EditorCalloutsTest, TheLookOfThePanelsReachesTheEditorWithoutAnEditedViewItTakesEmptyValues) {
    openInEditor(area());
    const auto view = edited();
    view->setBorderWidth(7);
    view->setCornerRadius(12);
    view->setDashedBorder(true);
    // The sender may be null here because the new values are read from the edited view, not from
    // the control that changed.
    wc->changedBorderWidth(nullptr);
    wc->changedCornerRadius(nullptr);
    wc->changedDash(nullptr);
    EXPECT_EQ(wc->rubberBand()->borderWidth(), 7);
    EXPECT_EQ(wc->rubberBand()->cornerRadius(), 12);
    EXPECT_TRUE(wc->rubberBand()->dashedBorder());
    view->setLabel(ns::AttributedString("Mail"));
    wc->changedLabel(nullptr);
    EXPECT_EQ(wc->rubberBand()->label(), ns::AttributedString("Mail"));

    // Without an edited view the callbacks set empty values instead of keeping the old look: the
    // width goes from 7 to 0, the dashes go and the label is absent.
    wc->setLastCreatedDragpointView(nullptr);
    wc->changedBorderWidth(nullptr);
    wc->changedDash(nullptr);
    wc->changedLabel(nullptr);
    EXPECT_EQ(wc->rubberBand()->borderWidth(), 0);
    EXPECT_FALSE(wc->rubberBand()->dashedBorder());
    EXPECT_FALSE(wc->rubberBand()->label());
    wc->insertPictogram();
    EXPECT_FALSE(wc->rubberBand()->pictoView() && wc->rubberBand()->pictoView()->superview());
}

TEST_F(EditorCalloutsTest, EveryColourFontAndOpenPanelTakesTheShieldingLevel) {
    // Whatever level is asked for, the override puts the shielding level in its place. That keeps
    // these panels above the Snap Area window with its level of 1500.
    ns::ColorPanel::sharedColorPanel().setLevel(0x7FFFFFEF);
    EXPECT_EQ(ns::ColorPanel::sharedColorPanel().level(), ns::kShieldingWindowLevel);
    ns::FontPanel::sharedFontPanel().setLevel(ns::kNormalWindowLevel);
    EXPECT_EQ(ns::FontPanel::sharedFontPanel().level(), ns::kShieldingWindowLevel);
    const auto open = ns::OpenPanel::openPanel();
    open->setLevel(ns::kModalPanelWindowLevel);
    EXPECT_EQ(open->level(), ns::kShieldingWindowLevel);
}

} // namespace
