#pragma once
// The state of a check box, a radio button, a toggle button or a menu item.

namespace ns {

using ControlStateValue = int;
inline constexpr ControlStateValue kControlStateValueMixed = -1;
inline constexpr ControlStateValue kControlStateValueOff = 0;
inline constexpr ControlStateValue kControlStateValueOn = 1;

} // namespace ns
