#pragma once
// The script commands of the program's menus: clicking the status item,
// opening the overview menu at a point, choosing an item of the open menu,
// listing it, and pressing a menu item where a person would click it.

#include "app/CommandRegistry.h"

#include <cstdint>
#include <string>

namespace quillane {

class ScriptRunner;

void registerMenuCommands(CommandRegistry& registry);

// Clicks the item of that title in the open menu (pointing at the submenus
// on its way), through the desktop's input. False when no menu is open or
// none of its items has that title; the menu stays open then.
bool pressMenuItem(ScriptRunner& runner, const std::string& title);

// "ctrl+opt+left": a key equivalent as scripts write key chords; empty for
// an item without one.
std::string keyEquivalentText(const std::string& key, std::uint64_t modifierMask);

} // namespace quillane
