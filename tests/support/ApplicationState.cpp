#include "tests/support/ApplicationState.h"

#include "engine/KDMacWinHandler.h"
#include "floating/MVLFloatOnTopManager.h"
#include "platform/sim/Desktop.h"
#include "platform/appkit/Application.h"
#include "platform/foundation/Exception.h"
#include "platform/appkit/InterfaceState.h"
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
    ns::resetInterfaceStateForTesting();
    MATrackingArea::removeAllTrackingAreas();
    resetHotKeys();
    QLNSwitchObserver::resetForTesting();
    ns::Application::shared().resetForTesting();
    ns::setUncaughtExceptionHandler(nullptr);
    ns::RunLoop::main().resetForTesting();
    sim::Desktop::current().user().forget();
    QuillaneAppDelegate::resetStoreStateForTesting();
}

} // namespace test
