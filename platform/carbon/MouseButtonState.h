#pragma once
// The mouse-button state: bit 0 the primary button, 1 the secondary, 2 the
// third.

#include <cstdint>

namespace carbon {

// As the event system last saw it.
std::uint32_t getCurrentEventButtonState();
// As the hardware has it now.
std::uint32_t getCurrentButtonState();

} // namespace carbon
