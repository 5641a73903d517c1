// The editor panels' own controls: the frame fields, the predefined action
// and the named trigger, the title filter and the modifier keys, the
// application list, the label text, and the look saved as the default.

#include "tests/snapareas/EditorPanelsFixture.h"

#include "platform/appkit/ArrayController.h"
#include "platform/appkit/Button.h"
#include "platform/appkit/ColorPanel.h"
#include "platform/appkit/FontPanel.h"
#include "platform/appkit/MenuItem.h"
#include "platform/appkit/OpenPanel.h"
#include "platform/appkit/PopUpButton.h"
#include "platform/appkit/Slider.h"
#include "platform/appkit/TableView.h"
#include "platform/appkit/TextView.h"
#include "snapareas/HighlightWindowController.h"
#include "snapareas/NSAttributedStringToNSDataValueTransformer.h"
#include "snapareas/QLNDragPointApp.h"
#include "snapareas/RGBStringAdditions.h"
#include "snapareas/panels/QLNColorButton.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Tag = RubberBandView::ButtonTag;

// Each test takes an area, opens one of its panels with openPanel, works the controls and then
// checks the stored area, the edited view, the editor or the user defaults. The other helpers look
// up panel() or wc anew on each call, so they need a panel that is already open.
class EditorPanelsTest : public test::EditorPanelsFixture {
protected:
    // The area must be in the editor before the bar button is clicked, because openInEditor sets
    // wc and the button's position is read from wc's rubber band. ASSERT_TRUE returns from the
    // function without a value, so this helper has to stay void.
    void openPanel(const std::shared_ptr<QLNDragPoint>& a, Tag tag) {
        openInEditor(a);
        clickBarButton(tag);
        ASSERT_TRUE(panel());
    }
    // Every view of the open panel whose title or text is the one given.
    template <class T>
    T& control(std::string_view title) {
        // The root comes first, then each subtree in subview order, and the first match wins. Two
        // controls of the same type with the same title cannot be told apart here.
        for (ns::View* v : allViews(*panel()->view())) {
            auto* c = dynamic_cast<T*>(v);
            if (!c) continue;
            // A button is matched by its title and a text field by its current text. A field can
            // therefore be found only while it still shows that text, so keep the reference if the
            // test is going to type into it.
            if (auto* b = dynamic_cast<ns::Button*>(v); b && b->title() == title) return *c;
            if (auto* f = dynamic_cast<ns::TextField*>(v); f && f->stringValue() == title) return *c;
        }
        // A missing control throws instead of returning null, since the result is a reference.
        // GoogleTest reports the exception as a failure of the test.
        throw std::runtime_error("no control " + std::string(title));
    }
    // Depth-first walk that puts a view ahead of its subviews. The pointers own nothing and hold
    // only as long as the view tree stays as it is, so collect them again after a panel is
    // reopened.
    static std::vector<ns::View*> allViews(ns::View& root) {
        std::vector<ns::View*> out{&root};
        for (const auto& s : root.subviews())
            for (ns::View* v : allViews(*s)) out.push_back(v);
        return out;
    }
    // The click gives the field the keyboard, then Command-A selects its text, so the next key
    // replaces the whole value instead of adding to it. Command must be released again, or the
    // keys typed afterwards would arrive as shortcuts.
    void selectAllInField(ns::TextField& field) {
        clickCentre(field);
        desk().holdModifiers(sim::kFlagCommand);
        pressKey("a");
        desk().releaseModifiers(sim::kFlagCommand);
    }
    // Picks the item by tag, as a choice made by the user. The tag has to be in the menu: a
    // missing one gives a negative index, which the cast would turn into a huge position.
    void choose(std::int64_t tag) {
        ns::PopUpButton& popup = *panel()->predefinedPopupButton();
        popup.userChoseItem(popup.itemAtIndex(static_cast<std::size_t>(popup.indexOfItemWithTag(tag))));
    }
    // The tests that call this have a single area, so the view created last is the view of the
    // area being edited.
    std::shared_ptr<QLNDragPointView> edited() { return wc->lastCreatedDragpointView(); }
};

// ---- The settings panel -------------------------------------------------------------------

// Floating on top needs the system's floating copies; where there are none
// the action is not offered at all.
TEST_F(EditorPanelsTest, FloatOnTopIsOfferedOnlyWhereWindowsCanFloat) {
    // One area serves both passes. Only the system version differs between them.
    const auto a = area({100, 60, 400, 200}, {0, 25, 720, 875});
    for (const char* os : {"14.0", "12.2"}) {
        SCOPED_TRACE(os);
        // The version is set before the panel opens, so that the menu is built under it.
        desk().setOSVersion(os);
        openPanel(a, Tag::SettingsButton);
        // A negative index means that the menu has no item with this tag.
        const bool offered = panel()->predefinedPopupButton()->indexOfItemWithTag(5461) >= 0;
        EXPECT_EQ(offered, std::string(os) == "14.0");
        EXPECT_GE(panel()->predefinedPopupButton()->indexOfItemWithTag(17), 0) << "the others stay";
        // Ending edit mode closes the first pass's panel. The next openPanel then enters edit mode
        // again and gets a panel made under the other version.
        center().forceEndEditing();
        settle();
    }
}

TEST_F(EditorPanelsTest, TheFrameFieldsShowTheTargetAndStoreEachDigitTyped) {
    // The target is given from the top left, while the fields count y from the bottom: on the
    // display 900 high, 900 - 25 - 875 = 0, which is why the y field is expected to show 0.
    const auto a = area({100, 60, 400, 200}, {0, 25, 720, 875});
    openPanel(a, Tag::SettingsButton);
    EXPECT_EQ(panel()->xField()->stringValue(), "0");
    EXPECT_EQ(panel()->yField()->stringValue(), "0");
    EXPECT_EQ(panel()->widthField()->stringValue(), "720");
    EXPECT_EQ(panel()->heightField()->stringValue(), "875");

    // Each key, the width stored after it (none: unchanged), whether it beeps,
    // and the field's text after it.
    struct Step {
        const char* key;
        double storedWidth;
        bool beeps;
        const char* shown;
    };
    // The first key replaces the selected 720, so "120" passes through 1 and 12 before it reaches
    // 120. A refused key beeps and leaves both the text and the stored width alone: "a" after "12"
    // keeps 12, and a leading "-" keeps 720.
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"120", {{"1", 1, false, "1"}, {"2", 12, false, "12"}, {"0", 120, false, "120"}}},
        {"12a", {{"1", 1, false, "1"}, {"2", 12, false, "12"}, {"a", 12, true, "12"}}},
        {"a sign first", {{"-", 720, true, "720"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The target goes back to 720 wide for each case.
        a->setPreviewFrame(ns::stringFromRect({0, 0, 720, 875}));
        // The stored string and the view's own frame are reset separately. The field has to follow
        // as well: the second case leaves it at "12", yet the third expects "720" after its
        // refused key.
        edited()->setSnappingPreviewFrame({0, 0, 720, 875});
        selectAllInField(*panel()->widthField());
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.key);
            // The desktop's beep count runs on through the whole test, so each step compares it
            // with the count just before its key.
            const std::size_t beepsBefore = desk().beepCount();
            type(s.key);
            EXPECT_EQ(storedTarget(*a).size.width, s.storedWidth);
            EXPECT_EQ(desk().beepCount() - beepsBefore, s.beeps ? 1u : 0u);
            EXPECT_EQ(panel()->widthField()->stringValue(), s.shown);
        }
    }
    // The highlight marks the stored target.
    EXPECT_TRUE(center().highlightWC && center().highlightWC->window()->isVisible());

    // Clearing a field stores nothing.
    selectAllInField(*panel()->heightField());
    // Empty text is not taken as zero: the height field goes blank while the stored height stays
    // 875.
    pressKey("delete");
    EXPECT_EQ(panel()->heightField()->stringValue(), "");
    EXPECT_EQ(storedTarget(*a).size.height, 875);
}

// The action is stored in custom2 as the tag's digits, and a named trigger adds its name straight
// after them, so tag 2001 with the name "Mail" becomes "2001Mail". The name field is visible only
// while the trigger item is the choice.
TEST_F(EditorPanelsTest, ThePredefinedActionAndTheNamedTriggerAreStoredAsTheAreasAction) {
    const auto a = area();
    openPanel(a, Tag::SettingsButton);
    ASSERT_TRUE(panel()->predefinedPopupButton() && panel()->namedTriggerField());
    EXPECT_TRUE(panel()->namedTriggerField()->isHidden());

    choose(7);
    EXPECT_EQ(a->custom2(), "7");
    EXPECT_FALSE(panel()->showNamedTriggerField());
    EXPECT_TRUE(panel()->namedTriggerField()->isHidden());

    // Before a name is entered the tag is stored alone, as "2001".
    choose(QLNDragPointViewController::kNamedTriggerTag);
    EXPECT_EQ(a->custom2(), "2001");
    EXPECT_TRUE(panel()->showNamedTriggerField());
    EXPECT_FALSE(panel()->namedTriggerField()->isHidden());

    clickCentre(*panel()->namedTriggerField());
    // The return at the end finishes the entry in the name field. The checks on the name and on
    // custom2 come after it.
    type("Mail\r");
    EXPECT_EQ(panel()->namedTriggerName(), "Mail");
    EXPECT_EQ(a->custom2(), "2001Mail");
    // A frame typed while the trigger is the choice keeps it.
    selectAllInField(*panel()->xField());
    // Typing a frame must not cut the stored action back to the bare tag, so custom2 is checked
    // again although only x was changed.
    type("5");
    EXPECT_EQ(a->custom2(), "2001Mail");

    // Emptying the name leaves no predefined action.
    selectAllInField(*panel()->namedTriggerField());
    pressKey("delete");
    // With the name gone, custom2 becomes empty altogether and does not fall back to "2001".
    pressKey("return");
    EXPECT_FALSE(panel()->namedTriggerName());
    EXPECT_FALSE(a->custom2());
}

// Guards against a leftover trigger name: once action 4 is chosen, a key in the width field must
// not bring "2001Mail" back.
TEST_F(EditorPanelsTest, AnotherActionChosenAfterATriggerNameIsNotUndoneByTypingAFrame) {
    const auto a = area();
    openPanel(a, Tag::SettingsButton);
    choose(QLNDragPointViewController::kNamedTriggerTag);
    clickCentre(*panel()->namedTriggerField());
    type("Mail\r");
    choose(4);
    // The comparison is made on the integer value, so it does not depend on how the 4 is written
    // in custom2.
    EXPECT_EQ(ns::Value(*a->custom2()).integerValue(), 4);
    selectAllInField(*panel()->widthField());
    type("9");
    EXPECT_EQ(ns::Value(*a->custom2()).integerValue(), 4);
}

TEST_F(EditorPanelsTest, ThePanelOpensWithTheStoredActionSelectedAndTheTriggerFieldHidden) {
    // The selection follows the number at the front of the stored text, so "2001name" selects
    // 2001. Empty text and "-10" both select the no-action item.
    const struct {
        const char* custom2;
        std::int64_t selected;
    } cases[] = {{"", QLNDragPointViewController::kNoActionTag},
                 {"-10", QLNDragPointViewController::kNoActionTag},
                 {"2001", 2001},
                 {"2001name", 2001},
                 {"7", 7},
                 {"105", 105}};
    const auto a = area();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.custom2);
        // The action is stored before the panel opens, because the test is about what a newly
        // opened panel shows.
        a->setCustom2(std::string(c.custom2));
        openPanel(a, Tag::SettingsButton);
        EXPECT_EQ(panel()->predefinedPopupButton()->selectedTag(), c.selected);
        // This holds for "2001name" too: opening the panel neither reveals the trigger field nor
        // fills in the stored name. The field appears when the trigger item is chosen in the menu.
        EXPECT_TRUE(panel()->namedTriggerField()->isHidden());
        EXPECT_EQ(panel()->namedTriggerField()->stringValue(), "");
        // The panel must go before the next case, so that the next one opens with the new stored
        // action.
        wc->forceEndEditing();
    }
}

TEST_F(EditorPanelsTest, TheTitleFilterAndTheModifierCheckBoxesWriteTheArea) {
    const auto a = area();
    // The filter has to be set before the panel opens, since the field is then looked up by this
    // very text.
    a->setCustom1("Inbox");
    openPanel(a, Tag::SettingsButton);
    // The field shows the stored filter; each key is stored at once.
    ns::TextField& title = control<ns::TextField>("Inbox");
    // The reference is taken once and kept. After the "!" the field reads "Inbox!", and a second
    // search for "Inbox" would find nothing.
    clickCentre(title);
    type("!");
    EXPECT_EQ(a->custom1(), "Inbox!");

    // Each check box title is paired with the getter it should change, so a box wired to the wrong
    // modifier fails under its own title.
    const struct {
        const char* title;
        std::optional<bool> (QLNDragPoint::*needs)() const;
    } boxes[] = {{"Option", &QLNDragPoint::needsAlt},
                 {"Command", &QLNDragPoint::needsCmd},
                 {"Control", &QLNDragPoint::needsCtrl},
                 {"Fn", &QLNDragPoint::needsFn},
                 {"Shift", &QLNDragPoint::needsShift}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.title);
        clickCentre(control<ns::Button>(b.title));
        EXPECT_EQ(((*a).*(b.needs))(), true);
    }
    clickCentre(control<ns::Button>("Command"));
    // The getter returns an optional, and an empty one does not equal false. Clearing the box must
    // therefore store false, not remove the value.
    EXPECT_EQ(a->needsCmd(), false);
}

TEST_F(EditorPanelsTest, AnApplicationChosenInTheOpenPanelIsListedWithDotsInItsNameReplaced) {
    const auto a = area();
    openPanel(a, Tag::SettingsButton);
    // The answer is scripted before the click, because the click on "+" is what brings up the open
    // panel. A cancelled panel must add nothing.
    desk().user().scriptPanelCancel();
    clickCentre(control<ns::Button>("+"));
    EXPECT_TRUE(a->belongsToApps().empty());

    desk().user().scriptPanelAnswer({"/Applications/My.Fancy.Editor.app"});
    clickCentre(control<ns::Button>("+"));
    const auto shown = desk().user().shownPanels();
    // The cancelled panel counts as shown too, so there are two, and back() is the one that was
    // answered.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown.back().directory, "/Applications");
    EXPECT_EQ(shown.back().allowedFileTypes, std::vector<std::string>{"app"});
    EXPECT_FALSE(shown.back().allowsMultipleSelection);

    const auto apps = a->belongsToApps();
    ASSERT_EQ(apps.size(), 1u);
    // The ".app" ending is dropped and each remaining dot becomes an underscore:
    // "My.Fancy.Editor.app" gives "My_Fancy_Editor". In this list bundleIdentifier holds the
    // chosen path, not a reverse-domain identifier.
    EXPECT_EQ(apps[0]->name(), "My_Fancy_Editor");
    EXPECT_EQ(apps[0]->bundleIdentifier(), "/Applications/My.Fancy.Editor.app");
    // Saved with the store.
    EXPECT_FALSE(context().hasChanges());
    ns::TableView& table = *panel()->applicationTable();
    EXPECT_EQ(table.numberOfRows(), 1);
    EXPECT_EQ(table.cellText(table.tableColumnWithIdentifier("name"), 0), "My_Fancy_Editor");

    // "-" takes the selected application off the list.
    table.selectRow(0);
    // "-" works on the table's selection, so the row is selected first. Both the area's list and
    // the table must end up empty.
    clickCentre(control<ns::Button>("-"));
    EXPECT_TRUE(a->belongsToApps().empty());
    EXPECT_EQ(table.numberOfRows(), 0);
}

TEST_F(EditorPanelsTest, AListedApplicationShowsItsIconOrTheQuestionMark) {
    EXPECT_EQ(QLNDragPointViewController::applicationNameForPath("/Applications/Editor.app"), "Editor");
    // A slash at the end of the path does not change the name: "A.B.app/" still gives "A_B".
    EXPECT_EQ(QLNDragPointViewController::applicationNameForPath("/Applications/A.B.app/"), "A_B");
    // A path with no known application and no path at all both give the question mark, so the
    // caller gets an image in either case.
    const auto unknown = QLNDragPointViewController::iconForApplicationPath("/Applications/Nowhere.app");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->name(), "questionmark");
    const auto none = QLNDragPointViewController::iconForApplicationPath(std::nullopt);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->name(), "questionmark");
    // A running application's path: its bundle identifier finds its icon.
    const auto known = QLNDragPointViewController::iconForApplicationPath("/Applications/Editor.app");
    ASSERT_TRUE(known);
    EXPECT_EQ(known->name(), "Editor");
}

// ---- The appearance panel ------------------------------------------------------------------

TEST_F(EditorPanelsTest, TheLookSavedAsDefaultIsTheLookOfTheNextNewAreaButNotItsHoverColour) {
    // Follows the look from the panel's controls through the user defaults to a newly created
    // area. The hover colour is the exception and keeps its own value.
    const auto a = area();
    openPanel(a, Tag::AppearanceButton);
    // The well is clicked first so that the colour picked next in the shared colour panel goes to
    // the background.
    clickCentre(*panel()->backgroundWell());
    const auto fill = ns::ColorObject::calibratedRGB(0.2, 0.4, 0.6, 0.8);
    ns::ColorPanel::sharedColorPanel().userPickedColor(fill);
    panel()->borderWidthSlider()->setDoubleValue(6);
    panel()->cornerRadiusSlider()->setDoubleValue(9);
    clickCentre(*panel()->dashedBorderCheckbox());
    clickCentre(*panel()->showPictogramCheckbox());
    panel()->sizeSlider()->setDoubleValue(0.5);
    clickCentre(control<ns::Button>("Save As Default"));

    ns::UserDefaults& defaults = ns::UserDefaults::standard();
    EXPECT_EQ(defaults.stringForKey("QLNSnapAreaDefaultBackgroundColor"), RGBStringAdditions::stringFromColor(fill));
    EXPECT_EQ(defaults.floatForKey("QLNSnapAreaDefaultBorderWidth"), 6);
    EXPECT_EQ(defaults.floatForKey("QLNSnapAreaDefaultCornerRadius"), 9);
    EXPECT_EQ(defaults.floatForKey("QLNSnapAreaDefaultDashedBorder"), 1);
    EXPECT_TRUE(defaults.boolForKey("QLNSnapAreaDefaultShowPictogram"));
    EXPECT_FLOAT_EQ(defaults.floatForKey("QLNSnapAreaDefaultPictoSize"), 0.5f);
    // Editing of the first area ends before the new one is made, so the view read below belongs to
    // the new area.
    wc->forceEndEditing();

    // A new area takes the saved look.
    wc->createDragPointFromCurrentlyActiveWindow({500, 400, 300, 200});
    const auto fresh = wc->lastCreatedDragpointView();
    ASSERT_TRUE(fresh);
    ASSERT_TRUE(fresh->backgroundColor());
    // Colours are saved as text, so the components are compared within a small tolerance. Blue 0.6
    // and alpha 0.8 are those of the fill picked above.
    EXPECT_NEAR(fresh->backgroundColor()->blueComponent(), 0.6, 1e-4);
    EXPECT_NEAR(fresh->backgroundColor()->alphaComponent(), 0.8, 1e-4);
    EXPECT_EQ(fresh->borderWidth(), 6);
    EXPECT_EQ(fresh->cornerRadius(), 9);
    EXPECT_TRUE(fresh->dashedBorder());
    EXPECT_TRUE(fresh->showPictogram());
    EXPECT_FLOAT_EQ(static_cast<float>(fresh->pictogramSize()), 0.5f);
    ASSERT_TRUE(fresh->highlightedColor());
    // The saved fill has red 0.2 and alpha 0.8. Finding 0.294 and 0.22 here shows that the hover
    // colour was not taken from it.
    EXPECT_NEAR(fresh->highlightedColor()->redComponent(), 0.294, 1e-4);
    EXPECT_NEAR(fresh->highlightedColor()->alphaComponent(), 0.22, 1e-4);
}

// Each key of the default look comes from its control or from the edited
// area; none is left out.
TEST_F(EditorPanelsTest, SaveAsDefaultWritesEveryKeyOfTheLook) {
    // The numbers below differ from one another, so a value saved under the wrong key makes the
    // check fail.
    const auto a = area();
    openPanel(a, Tag::AppearanceButton);
    const auto fill = ns::ColorObject::calibratedRGB(0.2, 0.4, 0.6, 0.8);
    const auto line = ns::ColorObject::calibratedRGB(0.9, 0.1, 0.3, 1);
    clickCentre(*panel()->backgroundWell());
    ns::ColorPanel::sharedColorPanel().userPickedColor(fill);
    // Clicking the second well moves the shared colour panel over to it. The next pick must change
    // the border and leave the fill as it was.
    clickCentre(*panel()->borderWell());
    ns::ColorPanel::sharedColorPanel().userPickedColor(line);
    panel()->borderWidthSlider()->setDoubleValue(7);
    panel()->cornerRadiusSlider()->setDoubleValue(11);
    clickCentre(*panel()->dashedBorderCheckbox());
    clickCentre(*panel()->showPictogramCheckbox());
    panel()->pixelsFromLeftSlider()->setDoubleValue(0.25);
    // This slider's value is expected under the key ending in PictoDistanceFromBottom, so 0.35 is
    // looked for there.
    panel()->pixelsFromRightSlider()->setDoubleValue(0.35);
    panel()->sizeSlider()->setDoubleValue(0.45);
    // The animation duration and the invisible setting are set on the edited view itself, not
    // through a control of the panel.
    edited()->setAnimationDuration(0.75);
    edited()->setInvisibleSetting(true);
    clickCentre(control<ns::Button>("Save As Default"));

    ns::UserDefaults& defaults = ns::UserDefaults::standard();
    const struct {
        const char* key;
        std::string text;
    } colours[] = {{"QLNSnapAreaDefaultBackgroundColor", RGBStringAdditions::stringFromColor(fill)},
                   {"QLNSnapAreaDefaultBorderColor", RGBStringAdditions::stringFromColor(line)}};
    for (const auto& c : colours) EXPECT_EQ(defaults.stringForKey(c.key), c.text) << c.key;
    const struct {
        const char* key;
        float value;
    } numbers[] = {{"QLNSnapAreaDefaultBorderWidth", 7},
                   {"QLNSnapAreaDefaultCornerRadius", 11},
                   {"QLNSnapAreaDefaultAnimationDuration", 0.75f},
                   {"QLNSnapAreaDefaultDashedBorder", 1},
                   {"QLNSnapAreaDefaultPictoDistanceFromLeft", 0.25f},
                   {"QLNSnapAreaDefaultPictoDistanceFromBottom", 0.35f},
                   {"QLNSnapAreaDefaultPictoSize", 0.45f}};
    // The dashed border is checked here as the number 1, whereas the invisible and pictogram
    // settings are read as booleans below.
    for (const auto& n : numbers) EXPECT_FLOAT_EQ(defaults.floatForKey(n.key), n.value) << n.key;
    for (const char* key : {"QLNSnapAreaDefaultInvisible", "QLNSnapAreaDefaultShowPictogram"})
        EXPECT_TRUE(defaults.boolForKey(key)) << key;
}

TEST_F(EditorPanelsTest, TheAppearanceControlsShowAndChangeTheAreaAndTheEditor) {
    const auto a = area();
    openPanel(a, Tag::AppearanceButton);
    // The wells show the area's colours, the sliders its border.
    EXPECT_EQ(panel()->backgroundWell()->innerBackgroundColor(), *edited()->backgroundColor());
    EXPECT_EQ(panel()->borderWell()->innerBackgroundColor(), *edited()->borderColor());
    // The area was given no look of its own, so 2 and 4 are the border width and corner radius it
    // starts with.
    EXPECT_EQ(panel()->borderWidthSlider()->doubleValue(), 2);
    EXPECT_EQ(panel()->cornerRadiusSlider()->doubleValue(), 4);

    // One click must reach both the area's view and the rubber band, which draw the same look side
    // by side in the editor.
    clickCentre(*panel()->dashedBorderCheckbox());
    EXPECT_TRUE(edited()->dashedBorder());
    EXPECT_TRUE(wc->rubberBand()->dashedBorder());
    // A click at the slider's right end: the widest border.
    const ns::Rect b = panel()->borderWidthSlider()->bounds();
    // One point inside the right end, because a point at maxX itself lies outside the bounds and
    // would miss the slider.
    clickAt(globalPoint(*panel()->borderWidthSlider(), {b.maxX() - 1, b.midY()}));
    EXPECT_GT(edited()->borderWidth(), 15);
    EXPECT_EQ(wc->rubberBand()->borderWidth(), edited()->borderWidth());

    // Stored when editing ends.
    const std::int64_t width = edited()->borderWidth();
    // Ending the edit carries the view's look over to the stored area, so the width is noted
    // beforehand and compared afterwards.
    wc->forceEndEditing();
    EXPECT_EQ(a->dashedBorder(), true);
    EXPECT_EQ(a->previewBorderWidth(), width);
}

// ---- The label panel -----------------------------------------------------------------------

TEST_F(EditorPanelsTest, TheLabelTextGoesToTheEditorAndIsStoredWithTheArea) {
    // Text typed in the panel has to arrive in three places: the editor's label, the view's label
    // and the stored area. The stored label is encoded data, so the value transformer turns it
    // back into text before the comparison.
    const auto a = area();
    openPanel(a, Tag::LabelButton);
    ns::TextView& text = *panel()->textView();
    EXPECT_TRUE(text.isRulerVisible());
    EXPECT_EQ(text.font().size, 25);
    EXPECT_EQ(text.typesetterBehavior(), 1);
    clickCentre(text);
    type("Mail");
    EXPECT_EQ(wc->rubberBand()->label()->string(), "Mail");
    EXPECT_EQ(edited()->label()->string(), "Mail");
    const auto stored = NSAttributedStringToNSDataValueTransformer().transformedValue(a->label());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->string(), "Mail");

    // The shadow has a check box of its own and must reach both the view and the editor, as the
    // text does.
    clickCentre(*panel()->shadowCheckbox());
    EXPECT_TRUE(edited()->textShadow());
    EXPECT_TRUE(wc->rubberBand()->textShadow());

    // A panel opened again shows the stored text.
    wc->closeAttachedWindow();
    clickBarButton(Tag::LabelButton);
    // panel() is asked again here, because the reference taken above belongs to the panel that was
    // closed.
    EXPECT_EQ(panel()->textView()->string(), "Mail");
}

TEST_F(EditorPanelsTest, TheLabelsColourAndFontPanelsOpenBesideTheAreaForAllOfItsText) {
    // The two panels need at least 450 + 300 = 750 points side by side. The first area leaves 700
    // on its left and 1440 - 1100 = 340 on its right, so neither side will do. The second leaves
    // 1040 on its right, which is enough.
    const struct {
        ns::Rect area;
        bool leftEdge;
    } cases[] = {{{700, 300, 400, 200}, false}, {{0, 300, 400, 200}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area.origin.x);
        // Each pass adds another area, and the first stays on the display. The two do not overlap,
        // so the click that opens the second cannot land on the first.
        openPanel(area(c.area), Tag::LabelButton);
        clickCentre(*panel()->textView());
        type("Hi");
        clickCentre(control<ns::Button>("Colors"));
        // The button selects the whole text by itself, here the 2 characters of "Hi", so that a
        // colour or font applies to all of it.
        EXPECT_EQ(panel()->textView()->selectedRange().length, 2u);
        const ns::Rect r = editorRect();
        const ns::Rect fonts = ns::FontPanel::sharedFontPanel().frame();
        const ns::Rect colors = ns::ColorPanel::sharedColorPanel().frame();
        EXPECT_GE(fonts.size.width, 450);
        // Too wide for either side of the middle area: the row goes below it.
        if (c.leftEdge) {
            EXPECT_EQ(fonts.origin.x, r.maxX() + 10);
        } else {
            // The y axis points up, so below the area means under its minY. The two panels may
            // differ in height, and the taller one's top edge sets the gap of 5.
            EXPECT_EQ(std::max(fonts.maxY(), colors.maxY()), r.minY() - 5);
        }
        // The colour panel starts exactly where the font panel ends, with no gap and no overlap.
        EXPECT_EQ(colors.origin.x, fonts.maxX());
        for (const ns::Rect& p : {fonts, colors}) {
            EXPECT_TRUE(ns::intersection(p, r).isEmpty()) << ns::stringFromRect(p) << " covers the area";
        }
        EXPECT_EQ(colors.size, (ns::Size{300, 300}));
        EXPECT_TRUE(ns::ColorPanel::sharedColorPanel().isVisible());
        if (c.leftEdge) {
            EXPECT_GT(colors.origin.x, r.maxX());
        }
        // "Fonts" shows the font panel at the same place.
        clickCentre(control<ns::Button>("Fonts"));
        EXPECT_TRUE(ns::FontPanel::sharedFontPanel().isVisible());
        EXPECT_EQ(ns::FontPanel::sharedFontPanel().frame().origin, fonts.origin);
        // Editing ends before the next pass, which opens a different area and must place the
        // panels afresh.
        wc->forceEndEditing();
    }
}

// ---- The delete panel ----------------------------------------------------------------------

TEST_F(EditorPanelsTest, TheDeletePanelsButtonDeletesTheArea) {
    const auto a = area();
    openPanel(a, Tag::DeleteButton);
    clickCentre(control<ns::Button>("Delete"));
    // Deleting the area also closes the callout that held the button.
    EXPECT_FALSE(callout());
    // A count that could not be fetched becomes -1 here, which does not equal 0, so a failed fetch
    // is not mistaken for an empty store.
    EXPECT_EQ(context().countForFetchRequest(QLNDragPoint::fetchRequest()).value_or(-1), 0u);
}

} // namespace
