#pragma once
// The script commands that open and close windows while the program runs,
// as the applications themselves would.

#include "app/CommandRegistry.h"

namespace quillane {

void registerWindowCommands(CommandRegistry& registry);

} // namespace quillane
