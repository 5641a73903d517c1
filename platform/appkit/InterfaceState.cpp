/*
 * Clears interface state shared across the process by calling one class after another, so that a
 * test does not start with what an earlier one left behind.
 */
#include "platform/appkit/InterfaceState.h"

#include "platform/appkit/AnimationContext.h"
#include "platform/appkit/ColorPanel.h"
#include "platform/appkit/FontPanel.h"
#include "platform/appkit/OpenPanel.h"
#include "platform/appkit/Cursor.h"
#include "platform/appkit/EventMonitor.h"
#include "platform/appkit/Image.h"
#include "platform/appkit/MenuTracking.h"
#include "platform/appkit/ProgramWindows.h"
#include "platform/appkit/StatusBar.h"
#include "platform/appkit/UserDefaultsController.h"
#include "platform/appkit/ValueTransformer.h"

namespace ns {

// A class that comes to hold such state needs its own call here, or its leftovers reach the next
// test. The status bar and the windows are reset through their shared instances.
void resetInterfaceStateForTesting() {
    ProgramWindows::shared().resetForTesting();
    EventMonitor::resetForTesting();
    AnimationContext::resetForTesting();
    Image::resetForTesting();
    Cursor::resetForTesting();
    MenuTracking::resetForTesting();
    StatusBar::systemStatusBar().resetForTesting();
    UserDefaultsController::resetForTesting();
    ValueTransformer::resetForTesting();
    ColorPanel::resetForTesting();
    FontPanel::resetForTesting();
    OpenPanel::resetForTesting();
}

} // namespace ns
