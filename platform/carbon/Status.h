#pragma once
// Result codes of the Carbon-style interfaces and the four-character codes
// that name event classes, parameters and types.

#include <cstdint>
#include <string>
#include <string_view>

namespace carbon {

using OSStatus = std::int32_t;
using OSType = std::uint32_t;

inline constexpr OSStatus noErr = 0;
inline constexpr OSStatus paramErr = -50;
inline constexpr OSStatus procNotFound = -600;
inline constexpr OSStatus eventInternalErr = -9868;
inline constexpr OSStatus eventParameterNotFoundErr = -9870;
inline constexpr OSStatus eventNotHandledErr = -9874;
inline constexpr OSStatus eventHotKeyExistsErr = -9878;
inline constexpr OSStatus eventHotKeyInvalidErr = -9879;

// 'keyb' -> 0x6B657962: the first character in the highest byte.
constexpr OSType fourCharCode(std::string_view code) {
    OSType v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(i < code.size() ? code[i] : ' ');
    return v;
}

// The four characters again, for log lines.
std::string fourCharText(OSType code);

} // namespace carbon
