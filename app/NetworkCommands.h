#pragma once
// The script commands of the desktop's network (what its web servers
// answer) and of the news notice that Quillane downloads at launch.

#include "app/CommandRegistry.h"

namespace quillane {

void registerNetworkCommands(CommandRegistry& registry);

} // namespace quillane
