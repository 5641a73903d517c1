#pragma once
// The script commands of keyboard shortcuts: recording and clearing a
// window action's shortcut as the settings window's recorders do.

#include "app/CommandRegistry.h"

namespace quillane {

void registerShortcutCommands(CommandRegistry& registry);

} // namespace quillane
