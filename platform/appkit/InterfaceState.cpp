#include "platform/appkit/InterfaceState.h"

#include "platform/appkit/AnimationContext.h"
#include "platform/appkit/Cursor.h"
#include "platform/appkit/EventMonitor.h"
#include "platform/appkit/Image.h"
#include "platform/appkit/ProgramWindows.h"

namespace ns {

void resetInterfaceStateForTesting() {
    ProgramWindows::shared().resetForTesting();
    EventMonitor::resetForTesting();
    AnimationContext::resetForTesting();
    Image::resetForTesting();
    Cursor::resetForTesting();
}

} // namespace ns
