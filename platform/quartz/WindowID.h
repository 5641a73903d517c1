#pragma once
// The window server's number of a window; never 0 for a real window.

#include <cstdint>

namespace cg {

using WindowID = std::uint32_t;
inline constexpr WindowID kNullWindowID = 0;

} // namespace cg
