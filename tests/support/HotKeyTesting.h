#pragma once
// Forgets every system-wide shortcut: the Carbon hot keys and event
// handlers, and the hot-key centre with its ids.

namespace test {

void resetHotKeys();

} // namespace test
