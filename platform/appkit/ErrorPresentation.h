#pragma once
// The application's standard error presentation: a modal alert with the
// error's description as its message and its failure reason and recovery
// suggestion as the informative text, with one "OK" button.

#include "platform/foundation/Error.h"

namespace ns {

// Whether a recovery was attempted and succeeded. Errors here carry no
// recovery options, so the answer is always NO.
bool presentError(const Error& error);

} // namespace ns
