// The platform reaches the system only through the backends its application
// object was made with: a program on another desktop reaches that one, a
// destroyed desktop that is not the program's changes nothing, and a call
// with none installed stops with a message.

#include "platform/accessibility/Accessibility.h"
#include "platform/accessibility/Backend.h"
#include "platform/appkit/Backend.h"
#include "platform/appkit/Workspace.h"
#include "platform/carbon/Backend.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/SystemBackend.h"
#include "platform/quartz/Backend.h"
#include "platform/quartz/DisplayServices.h"
#include "platform/sim/Desktop.h"
#include "tests/support/SimDesktopFixture.h"

#include <gtest/gtest.h>

namespace {

using BackendTest = test::SimDesktopFixture;

TEST_F(BackendTest, ReplacingTheDesktopReplacesEveryBackend) {
    // These addresses are kept only for comparison and are not followed later, since replacing the
    // desktop may destroy what they point to.
    ax::Backend* ax0 = &ax::backend();
    ns::Backend* kit0 = &ns::backend();
    carbon::Backend* carbon0 = &carbon::backend();
    cg::Backend* cg0 = &cg::backend();
    ns::SystemBackend* sys0 = &ns::systemBackend();

    auto next = std::make_unique<sim::Desktop>();
    next->setOSVersion("15.1");
    // Read before the hand-over, because next is empty once it has been moved from.
    const ns::ProcessIdentifier nextPid = next->ownPid();
    // A desktop that is not current answers nothing yet.
    EXPECT_EQ(ns::ProcessInfo::operatingSystemVersion().majorVersion, 14);
    freshDesktop(std::move(next));

    EXPECT_NE(&ax::backend(), ax0);
    EXPECT_NE(&ns::backend(), kit0);
    EXPECT_NE(&carbon::backend(), carbon0);
    EXPECT_NE(&cg::backend(), cg0);
    EXPECT_NE(&ns::systemBackend(), sys0);
    EXPECT_EQ(ns::ProcessInfo::operatingSystemVersion().majorVersion, 15);
    EXPECT_EQ(ns::RunningApplication::currentApplication().processIdentifier(), nextPid);
}

TEST_F(BackendTest, DestroyingADesktopThatIsNotCurrentLeavesTheBackendsAlone) {
    // The second desktop lives only inside the braces below. Its destructor must leave alone the
    // backends that belong to the fixture's desktop.
    ns::Backend* kit0 = &ns::backend();
    { sim::Desktop other; }
    EXPECT_EQ(&ns::backend(), kit0);
    // No display was added, so the null display is the right answer. Getting an answer at all
    // shows that the Quartz backend is still installed, as a call without one would stop the
    // process.
    EXPECT_EQ(cg::mainDisplayID(), cg::kNullDirectDisplay);
}

using BackendDeathTest = test::SimDesktopFixture;

TEST_F(BackendDeathTest, ACallWithoutABackendStopsNamingTheFamily) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each entry pairs the family name expected in the message with a lambda that captures nothing
    // and so converts to a plain function pointer. The lambda removes one backend and then makes a
    // call that needs it.
    const struct {
        const char* family;
        void (*call)();
    } cases[] = {
        {"Accessibility", [] {
             ax::installBackend(nullptr);
             ax::isProcessTrusted();
         }},
        {"application framework", [] {
             ns::installBackend(nullptr);
             ns::Workspace::shared().frontmostApplication();
         }},
        {"Carbon", [] {
             carbon::installBackend(nullptr);
             carbon::backend();
         }},
        {"Quartz", [] {
             cg::installBackend(nullptr);
             cg::mainDisplayID();
         }},
        {"Foundation system", [] {
             ns::installSystemBackend(nullptr);
             ns::ProcessInfo::operatingSystemVersion();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        // The call runs in a child process, so the removal does not reach the parent and the next
        // case does not inherit it.
        EXPECT_DEATH(c.call(), std::string("the ") + c.family + " interface was called, but no system backend");
    }
}

} // namespace
