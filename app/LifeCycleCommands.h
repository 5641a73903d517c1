#pragma once
// The script commands of the program's life and settings: the frontmost
// application, waking from sleep, settings written and read as the user
// would, and quitting.

#include "app/CommandRegistry.h"

namespace quillane {

void registerLifeCycleCommands(CommandRegistry& registry);

} // namespace quillane
