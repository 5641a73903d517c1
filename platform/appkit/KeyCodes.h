#pragma once
// Virtual key codes of the keys the program's own controls and menus answer
// to; they name physical keys, whatever the keyboard layout.

namespace ns::keycode {

inline constexpr int kReturn = 36;
inline constexpr int kTab = 48;
inline constexpr int kDelete = 51;
inline constexpr int kEscape = 53;
inline constexpr int kEnter = 76;
inline constexpr int kForwardDelete = 117;
inline constexpr int kLeftArrow = 123;
inline constexpr int kRightArrow = 124;
inline constexpr int kDownArrow = 125;
inline constexpr int kUpArrow = 126;

} // namespace ns::keycode
