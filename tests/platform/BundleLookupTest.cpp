// Bundles on the simulated disk, looked up by path and by identifier, and
// the workspace's icons for them.

#include "platform/appkit/Image.h"
#include "platform/appkit/Workspace.h"
#include "platform/foundation/Bundle.h"
#include "tests/support/SimDesktopFixture.h"

#include <gtest/gtest.h>

namespace {

// Prepares one running application and two installed ones, one of them without an identifier, and
// looks them up through the bundle and workspace calls. The path test walks a table of running,
// installed, own and unknown bundles. The workspace test goes from identifier to path, quits the
// running application to see its path disappear, and then asks for an icon by path. Both tests
// rely on the desktop that SetUp fills.
class BundleLookupTest : public test::SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        addDisplay({0, 0, 1440, 900});
        addApp("Editor", "com.example.editor");
        desk().installApplication({"Mail", "com.example.mail", "/Applications/Mail.app"});
        desk().installApplication({"Bare", std::nullopt, "/Applications/Utilities/Bare.app"});
    }
};

TEST_F(BundleLookupTest, PathsOfRunningAndInstalledApplicationsAnswerTheirBundle) {
    struct Case {
        std::string path;
        // Bare is found and still has no identifier, so a missing identifier cannot stand for a
        // miss; that is why the outcome has a field of its own.
        std::optional<std::string> identifier; // of the bundle found
        bool found;
    };
    const Case cases[] = {
        {"/Applications/Editor.app", "com.example.editor", true},
        {"/Applications/Editor.app/", "com.example.editor", true},
        {"/Applications/Mail.app", "com.example.mail", true},
        {"/Applications/Utilities/Bare.app", std::nullopt, true},
        {"/Applications/Quillane.app", ns::Bundle::mainBundle().bundleIdentifier(), true},
        {"/Applications/Missing.app", std::nullopt, false},
        {"/Applications", std::nullopt, false},
        {"", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto info = ns::Bundle::bundleInfoWithPath(c.path);
        // This has to be fatal: after a mismatch, the check below could read an info that holds
        // nothing.
        ASSERT_EQ(info.has_value(), c.found);
        if (c.found) {
            EXPECT_EQ(info->bundleIdentifier, c.identifier);
        }
    }
    EXPECT_EQ(ns::Bundle::bundleInfoWithPath("/Applications/Mail.app")->name, "Mail");
}

TEST_F(BundleLookupTest, TheWorkspaceFindsApplicationsByIdentifierAndDrawsTheirIcons) {
    auto& workspace = ns::Workspace::shared();
    EXPECT_EQ(workspace.absolutePathForAppBundleWithIdentifier("com.example.editor"), "/Applications/Editor.app");
    EXPECT_EQ(workspace.absolutePathForAppBundleWithIdentifier("com.example.mail"), "/Applications/Mail.app");
    EXPECT_EQ(workspace.absolutePathForAppBundleWithIdentifier("com.example.none"), std::nullopt);
    EXPECT_EQ(workspace.absolutePathForAppBundleWithIdentifier(""), std::nullopt);

    // Quit, the application is no longer found unless it is installed.
    desk().terminateApplication(*desk().findApplication("Editor"));
    EXPECT_EQ(workspace.absolutePathForAppBundleWithIdentifier("com.example.editor"), std::nullopt);

    // The path ends in a slash here, and the icon must still be the one named after the
    // application.
    const auto icon = workspace.iconForFile("/Applications/Mail.app/");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->name(), "Mail");
    EXPECT_EQ(icon->size(), ns::Size(32, 32));
    EXPECT_NE(ns::Image::artworkNamed("questionmark"), nullptr);
}

} // namespace
