// The interface commands of scripts: clicks through the event path into the
// program's windows, "print ui", and the permission grants.

#include "platform/appkit/Window.h"
#include "platform/foundation/NotificationCenter.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/SimDesktopFixture.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <sstream>

namespace {

using ::testing::HasSubstr;

// A view that records the clicks it gets, and whose name and summary appear in the "print ui"
// listing.
class Button : public ns::View {
public:
    using View::View;
    std::string className() const override { return "NSButton"; }
    std::string uiSummary() const override { return "\"OK\" state=" + std::to_string(state); }
    // The window is ordered front without being made key, so the button has to accept a click that
    // arrives in a window without the keys.
    bool acceptsFirstMouse(const ns::Event&) const override { return true; }
    void mouseDown(const ns::Event& e) override { clicks.push_back(e.clickCount()); }
    void rightMouseDown(const ns::Event&) override { ++rightClicks; }
    std::vector<std::int64_t> clicks;
    int rightClicks = 0;
    int state = 1;
};

class InterfaceCommandsTest : public test::SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        addDisplay({0, 0, 1440, 900});
    }
    int run(const std::string& text) {
        // The status is returned unchecked, and the output gathers in out for the test to read.
        return test::parseAndRun(text, out, "/tmp");
    }
    std::ostringstream out;
};

TEST_F(InterfaceCommandsTest, ClicksReachTheProgramsViewsAndPrintUIListsThem) {
    auto w = std::make_shared<ns::Window>(ns::Rect{100, 500, 300, 200}, ns::kWindowStyleMaskTitled);
    w->setTitle("Settings");
    w->setLevel(ns::kFloatingWindowLevel);
    auto button = std::make_shared<Button>(ns::Rect{20, 20, 80, 30});
    w->contentView()->addSubview(button);
    w->orderFront();
    // The button's centre: window (60, 35), screen (160, 535), global (160, 365).
    EXPECT_EQ(run("click 160 365\nwait 1\ndoubleclick 160 365\nrightclick 160 365\nprint ui\n"), 0);
    // The one-second wait keeps the first click apart from the double click, which arrives as
    // counts 1 and 2. The right click goes to its own handler and adds nothing here.
    EXPECT_EQ(button->clicks, (std::vector<std::int64_t>{1, 1, 2}));
    EXPECT_EQ(button->rightClicks, 1);
    const std::string text = out.str();
    // The title bar adds 28 points to the content height of 200. From the top of the 900-point
    // display the window then starts at 900 - 500 - 228 = 172.
    EXPECT_THAT(text, HasSubstr("NSWindow \"Settings\" level 3 frame 100 172 300 228 alpha 1 visible yes"));
    // Two more spaces than the content view's line mark the button as its subview.
    EXPECT_THAT(text, HasSubstr("\n    NSButton 20 20 80 30 \"OK\" state=1\n"));
    EXPECT_THAT(text, HasSubstr("\n  NSView 0 0 300 200\n"));
}

TEST_F(InterfaceCommandsTest, GrantsAreTheUsersInTheSystemSettings) {
    // Both start out refused, so the checks below can only pass through the grants.
    desk().setAccessibilityTrusted(false);
    desk().setScreenRecordingGranted(false);
    int told = 0;
    ns::NotificationCenter::distributedCenter().addObserver("com.apple.accessibility.api", nullptr,
                                                            [&](const ns::Notification&) { ++told; });
    EXPECT_EQ(run("grant accessibility\ngrant screen-recording\n"), 0);
    EXPECT_TRUE(desk().accessibilityTrusted());
    EXPECT_TRUE(desk().screenRecordingGranted());
    // Two grants give one notification under this name.
    EXPECT_EQ(told, 1);
}

} // namespace
