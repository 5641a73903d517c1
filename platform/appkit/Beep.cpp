/*
 * Passes the beep to the installed backend, which must already exist.
 */
#include "platform/appkit/Beep.h"

#include "platform/appkit/Backend.h"

namespace ns {

void beep() { backend().beep(); }

} // namespace ns
