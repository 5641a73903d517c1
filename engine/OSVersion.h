#pragma once
// "Running on macOS X.Y or later" for the engine. The application delegate's
// version flags replace these tests once it computes them at launch; until
// then the engine asks the system each time.

#include "platform/foundation/ProcessInfo.h"

namespace engine {

inline bool runningOnAtLeast(int major, int minor = 0) {
    return ns::ProcessInfo::isOperatingSystemAtLeastVersion({major, minor, 0});
}

} // namespace engine
