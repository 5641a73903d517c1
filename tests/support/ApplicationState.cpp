#include "tests/support/ApplicationState.h"

#include "engine/KDMacWinHandler.h"
#include "floating/MVLFloatOnTopManager.h"
#include "platform/foundation/RunLoop.h"
#include "shell/QuillaneAppDelegate.h"
#include "shell/input/QLNSwitchObserver.h"
#include "snapareas/MATrackingArea.h"
#include "tests/support/HotKeyTesting.h"

namespace test {

void resetApplicationState() {
    // The handler first: it removes its observers and timers as it goes.
    KDMacWinHandler::resetSharedInstanceForTesting();
    MVLFloatOnTopManager::resetForTesting();
    MATrackingArea::removeAllTrackingAreas();
    resetHotKeys();
    QLNSwitchObserver::resetForTesting();
    ns::RunLoop::main().discardPendingWork();
    QuillaneAppDelegate::resetStoreStateForTesting();
}

} // namespace test
