#pragma once
// The script commands of the program. Features that bring their own
// commands register them from registerScriptCommands, so the table stays in
// one place.

#include "app/CommandRegistry.h"

namespace quillane {

void registerScriptCommands(CommandRegistry& registry);
// The full table, built once.
const CommandRegistry& scriptCommands();

} // namespace quillane
