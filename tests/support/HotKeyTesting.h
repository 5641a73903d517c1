#pragma once
// Forgets the hot-key centre with its ids; the Carbon hot keys and event
// handlers go with the application object.

namespace test {

void resetHotKeys();

} // namespace test
