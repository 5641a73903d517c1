/*
 * Hands the reset to the hot-key centre's own testing hook.
 */
#include "tests/support/HotKeyTesting.h"

#include "shell/input/PTHotKeyCenter.h"

namespace test {

void resetHotKeys() {
    PTHotKeyCenter::resetSharedCenterForTesting();
}

} // namespace test
