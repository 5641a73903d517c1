#include "tests/support/ApplicationState.h"

#include "engine/KDMacWinHandler.h"
#include "platform/foundation/RunLoop.h"
#include "snapareas/MATrackingArea.h"

namespace test {

void resetApplicationState() {
    // The handler first: it removes its observers and timers as it goes.
    KDMacWinHandler::resetSharedInstanceForTesting();
    MATrackingArea::removeAllTrackingAreas();
    ns::RunLoop::main().discardPendingWork();
}

} // namespace test
