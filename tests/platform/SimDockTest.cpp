/*
 * Exercises the simulated dock through the accessibility calls: its process has one application
 * element, which holds one list, which holds one element per dock entry. The test sets three
 * entries, launches the process, walks down that tree, then reads attributes and performs actions
 * on the items found. The same item elements are used again after the entries are cleared, when
 * they must be refused.
 */
#include "platform/accessibility/Accessibility.h"
#include "tests/support/SimDesktopFixture.h"

namespace {

class SimDockTest : public test::SimDesktopFixture {
protected:
    std::vector<ax::Element> children(const ax::Element& e) {
        const auto v = ax::copyAttributeValue(e, "AXChildren");
        // A failed read and a value that is not a list of elements both give an empty vector, so a
        // caller checks the size before indexing.
        return v.ok() ? v.value.asElements().value_or(std::vector<ax::Element>{}) : std::vector<ax::Element>{};
    }
    std::string text(const ax::Element& e, const char* attribute) {
        const auto v = ax::copyAttributeValue(e, attribute);
        return v.ok() ? v.value.asString().value_or("") : "";
    }
};

TEST_F(SimDockTest, TheDockProcessShowsItsListAndItems) {
    addDisplay({0, 0, 1440, 900}, true);
    const auto editor = addApp("Editor", "com.example.editor");
    desk().setDockItems({{"Editor", "file:///Applications/Editor.app/"}, {"Documents", "file:///Users/me/Documents/"}, {"", ""}});
    const auto dock = desk().launchDockProcess();
    // Launching again returns the running process instead of a second one.
    EXPECT_EQ(desk().launchDockProcess(), dock);
    EXPECT_EQ(desk().dockProcess(), dock);

    const auto top = children(ax::application(dock));
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(text(top[0], "AXRole"), "AXList");
    const auto items = children(top[0]);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(text(items[0], "AXSubrole"), "AXApplicationDockItem");
    EXPECT_EQ(text(items[1], "AXSubrole"), "AXURLDockItem");
    EXPECT_EQ(text(items[2], "AXSubrole"), "AXSeparatorDockItem");
    const auto url = ax::copyAttributeValue(items[1], "AXURL");
    ASSERT_TRUE(url.ok());
    EXPECT_EQ(url.value.asURL(), ax::URL{"file:///Users/me/Documents/"});
    // A separator has no URL and does nothing; only applications show Exposé.
    EXPECT_EQ(ax::copyAttributeValue(items[2], "AXURL").error, ax::Error::attributeUnsupported);
    EXPECT_EQ(ax::performAction(items[2], "AXPress"), ax::Error::actionUnsupported);
    EXPECT_EQ(ax::performAction(items[1], "AXShowExpose"), ax::Error::actionUnsupported);

    // A press of an application's item brings it forward.
    EXPECT_EQ(ax::performAction(items[0], "AXPress"), ax::Error::success);
    EXPECT_EQ(desk().frontmostPid(), editor);
    // One entry only: the refused press of the separator and the refused Exposé left no record.
    ASSERT_EQ(desk().dockItemActions().size(), 1u);
    EXPECT_EQ(desk().dockItemActions()[0].action, "AXPress");

    // Items removed, or another application: invalid elements.
    desk().setDockItems({});
    EXPECT_EQ(ax::performAction(items[0], "AXPress"), ax::Error::invalidUIElement);
    // An item element built by hand with the editor's pid; items exist only under the dock's
    // process.
    const ax::Element foreign(ax::ElementRef{ax::ElementKind::Item, editor, 0, 1});
    EXPECT_EQ(ax::copyAttributeValue(foreign, "AXRole").error, ax::Error::invalidUIElement);
    // Other applications list their windows as children, as before.
    EXPECT_TRUE(children(ax::application(editor)).empty());
}

} // namespace
