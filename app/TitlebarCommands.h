#pragma once
// Script commands for the system's own title-bar setting: what a
// double-click on a window's title bar does.

#include "app/CommandRegistry.h"

namespace quillane {

void registerTitlebarCommands(CommandRegistry& registry);

} // namespace quillane
