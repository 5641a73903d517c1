/*
 * Clears the shared handler and the main run loop's queue before and after each test, while the
 * base fixture's program is still there.
 */
#include "tests/support/ScriptFixture.h"

#include "engine/KDMacWinHandler.h"
#include "platform/foundation/RunLoop.h"

namespace test {

void ScriptFixture::SetUp() {
    SimDesktopFixture::SetUp();
    home_ = std::make_unique<TemporaryHome>();
    ns::RunLoop::main().discardPendingWork();
    KDMacWinHandler::endSharedInstance();
}

void ScriptFixture::TearDown() {
    KDMacWinHandler::endSharedInstance();
    ns::RunLoop::main().discardPendingWork();
    home_.reset();
    SimDesktopFixture::TearDown();
}

} // namespace test
