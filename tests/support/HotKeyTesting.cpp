/*
 * Resets the Carbon layer first, hot keys before event handlers, and then the shared
 * PTHotKeyCenter.
 */
#include "tests/support/HotKeyTesting.h"

#include "platform/carbon/CarbonEvents.h"
#include "platform/carbon/HotKeys.h"
#include "shell/input/PTHotKeyCenter.h"

namespace test {

void resetHotKeys() {
    carbon::resetHotKeysForTesting();
    carbon::resetEventHandlersForTesting();
    PTHotKeyCenter::resetSharedCenterForTesting();
}

} // namespace test
