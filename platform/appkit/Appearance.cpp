/*
 * Answers the appearance name by asking the backend on each call.
 */
#include "platform/appkit/Appearance.h"

#include "platform/appkit/Backend.h"

namespace ns {

std::string Appearance::currentAppearanceName() { return backend().appearanceName(); }

} // namespace ns
