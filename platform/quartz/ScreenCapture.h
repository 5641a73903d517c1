#pragma once
// The Screen Recording permission.

namespace cg {

// Whether this process may capture the screen (and read window names).
bool preflightScreenCaptureAccess();
// Asks the user (the desktop counts the request) and answers the preflight.
bool requestScreenCaptureAccess();

} // namespace cg
