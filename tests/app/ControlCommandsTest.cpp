// `press` and `type` work the program's controls through the event path.

#include "platform/appkit/Button.h"
#include "platform/appkit/ColorPanel.h"
#include "platform/appkit/ColorWell.h"
#include "platform/appkit/OpenPanel.h"
#include "platform/appkit/TabView.h"
#include "platform/appkit/TextField.h"
#include "tests/support/ControlFixture.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Works real controls in windows with the script commands press, type and pick, then reads the
// result from the controls themselves. Focus, open windows and shown panels outlast a single run,
// so a click made by the test decides where the next script's typing goes.
class ControlCommandsTest : public test::ControlFixture {
protected:
    int run(const std::string& text) {
        return test::parseAndRun(text, out, "/tmp");
    }
    // Nothing here clears it between runs, so a search may also find what an earlier run wrote.
    std::ostringstream out;
};

} // namespace

TEST_F(ControlCommandsTest, PressClicksTheFrontmostControlOfThatTitleAndTypeKeysIntoTheFocusedField) {
    ActionCounter saved;
    auto field = add(ns::TextField::textFieldWithString(""), {20, 100, 150, 22});
    auto save = add(ns::Button::buttonWithTitle("Save", saved.action()), {20, 20, 80, 24});
    // A window in front with a button of the same title takes the press.
    auto front = std::make_shared<ns::Window>(ns::Rect{700, 200, 200, 100}, ns::kWindowStyleMaskTitled);
    ActionCounter frontSaved;
    auto frontSave = ns::Button::buttonWithTitle("Save", frontSaved.action());
    frontSave->setFrame({20, 20, 80, 24});
    front->contentView()->addSubview(frontSave);
    front->orderFront();

    EXPECT_EQ(run("press \"Save\"\n"), 0);
    EXPECT_EQ(frontSaved.count, 1);
    EXPECT_EQ(saved.count, 0);
    // With this window gone, the next press of "Save" reaches the button in the window behind it.
    front->close();

    EXPECT_EQ(run("type \"abc\"\n"), 1) << "no field has the focus yet";
    click(*field);
    EXPECT_EQ(run("type \"Hello, World!\"\npress \"Save\"\n"), 0) << out.str();
    EXPECT_EQ(field->stringValue(), "Hello, World!");
    // Buttons do not take the keyboard focus: the field goes on editing.
    EXPECT_TRUE(field->isEditing());
    // One press, not two: the earlier one went to the front window's button and left this counter
    // at 0.
    EXPECT_EQ(saved.count, 1);

    EXPECT_EQ(run("press \"Nothing\"\n"), 1);
    EXPECT_NE(out.str().find("no control titled \"Nothing\""), std::string::npos) << out.str();
}

TEST_F(ControlCommandsTest, PressReachesTabsAndPickAnswersTheColourAndOpenPanels) {
    auto tabs = add(std::make_shared<ns::TabView>(), {10, 10, 400, 300});
    tabs->addTabViewItem(ns::TabViewItem::make("1", "General", std::make_shared<ns::View>()));
    tabs->addTabViewItem(ns::TabViewItem::make("2", "Snap Areas", std::make_shared<ns::View>()));
    // The tab is found by its label, while the check below reads its identifier.
    EXPECT_EQ(run("press \"Snap Areas\"\n"), 0) << out.str();
    EXPECT_EQ(tabs->selectedTabViewItem()->identifier(), "2");

    EXPECT_EQ(run("pick color 1 0 0\n"), 1) << "no colour panel is shown yet";
    // The tab view ends at x 410 (10 + 400), so the well at 450 is clear of it and takes the
    // click.
    auto well = add(std::make_shared<ns::ColorWell>(), {450, 20, 44, 23});
    click(*well);
    // The fourth number, 0.25, is the opacity; the well still ends up with 1, while the other
    // three arrive unchanged.
    EXPECT_EQ(run("pick color 0 0.5 1 0.25\n"), 0) << out.str();
    EXPECT_EQ(well->color(), ns::ColorObject::calibratedRGB(0, 0.5, 1, 1)) << "the panel shows no opacity";

    std::vector<std::string> chosen;
    // This local name hides the fixture's add from here on, which is why the button's frame and
    // parent view are set by hand.
    auto add = ns::Button::buttonWithTitle("Add", {"selectStartupApplication:", [&](ns::Control&) {
                                                       auto panel = ns::OpenPanel::openPanel();
                                                       panel->setAllowedFileTypes({"app"});
                                                       if (panel->runModal() == ns::ModalResponseOK)
                                                           chosen.push_back(panel->URL()->string());
                                                   }});
    add->setFrame({450, 60, 80, 24});
    window->contentView()->addSubview(add);
    // Each pick stands before its press, because runModal returns its answer inside the button's
    // action, and the script cannot go on to a later line until that action ends.
    EXPECT_EQ(run("pick file \"/Applications/Notes.app\"\npress \"Add\"\npick cancel\npress \"Add\"\n"), 0)
        << out.str();
    EXPECT_EQ(chosen, (std::vector<std::string>{"/Applications/Notes.app"}));
    // The cancelled panel counts as well. The list of chosen files alone could not tell a
    // cancelled panel from one that never opened.
    EXPECT_EQ(desk().user().shownPanels().size(), 2u);
}
