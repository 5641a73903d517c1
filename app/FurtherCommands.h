#pragma once
// The script commands of the window handler's further operations and of the
// Dock's items they reach.

#include "app/CommandRegistry.h"

namespace quillane {

void registerFurtherCommands(CommandRegistry& registry);

} // namespace quillane
