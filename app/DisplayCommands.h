#pragma once
// The script commands of the displays and the Snap Areas stored for them:
// displays connected, disconnected, moved and given another resolution while
// the program runs, the displays as recognised, and Snap Areas stored as the
// editor stores them.

#include "app/CommandRegistry.h"

namespace quillane {

void registerDisplayCommands(CommandRegistry& registry);

} // namespace quillane
